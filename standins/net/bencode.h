// A bencode reader for torrent files: integers, byte strings, lists and
// dictionaries, with each value's place in the source kept so that the
// info-hash can be taken over the exact bytes of the info dictionary.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexo::net {

class BValue {
public:
    enum class Kind { Integer, Bytes, List, Dict };

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    const std::string& bytes() const { return bytes_; }
    const std::vector<BValue>& list() const { return list_; }
    // Dictionary members in source order.
    const std::vector<std::pair<std::string, BValue>>& dict() const { return dict_; }
    // The member of that key, or null (also when this is not a dictionary).
    const BValue* Find(const std::string& key) const;

    // Where the value's encoding lies in the parsed text.
    size_t begin() const { return begin_; }
    size_t end() const { return end_; }

private:
    friend class BencodeParser;
    Kind kind_ = Kind::Integer;
    long long integer_ = 0;
    std::string bytes_;
    std::vector<BValue> list_;
    std::vector<std::pair<std::string, BValue>> dict_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

// Parses exactly one value filling the whole text. Strict: canonical
// integers, dictionary keys in strictly rising order, nesting at most 32
// deep. False for anything else.
bool ParseBencode(const std::string& text, BValue* out);

}  // namespace vexo::net
