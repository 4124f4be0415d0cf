// The browser's identifiers: one record per distinct name or integer, kept
// for the life of the process, so that the same name always gives the same
// NPIdentifier and a plug-in may compare identifiers with ==. Safe to use
// from any thread (some plug-ins make identifiers on their own threads).
#pragma once

#include "hosts/npapi/np_runtime.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vexo::pagehost {

class IdentifierTable {
public:
    IdentifierTable() = default;
    IdentifierTable(const IdentifierTable&) = delete;
    IdentifierTable& operator=(const IdentifierTable&) = delete;

    NPIdentifier FromString(std::string_view name);
    NPIdentifier FromInt(int32_t value);

    // Whether the identifier is one this table gave out.
    bool Known(NPIdentifier id) const;
    // False for integer identifiers and for identifiers not from this table.
    bool IsString(NPIdentifier id) const;
    // The name of a string identifier; false for anything else.
    bool Text(NPIdentifier id, std::string* text) const;
    // The value of an integer identifier; false for anything else.
    bool Int(NPIdentifier id, int32_t* value) const;

    size_t size() const;

private:
    struct Entry {
        bool isString = false;
        std::string text;
        int32_t number = 0;
    };
    const Entry* Find(NPIdentifier id) const;  // caller holds the lock

    mutable std::mutex lock_;
    std::deque<Entry> entries_;  // a deque never moves its elements: an identifier is an entry's address
    std::map<std::string, Entry*, std::less<>> byName_;
    std::map<int32_t, Entry*> byNumber_;
    std::set<const void*> known_;
};

}  // namespace vexo::pagehost
