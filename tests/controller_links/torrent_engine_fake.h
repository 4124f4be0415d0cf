// A network engine whose AddTorrentTask follows a script of answers and
// records each call (the room given, and the torrent file's bytes as they
// were at that moment).
#pragma once

#include "tests/support/unsupported_net_engine.h"

#include <string>
#include <vector>

namespace vexo::test {

struct TorrentAnswer {
    int result;             // what AddTorrentTask returns
    int size;               // what it puts into *resultSize
    // Written on 0: the task hash, and the finished-item text (zero-terminated).
    std::string hash = "0123456789ABCDEF0123456789ABCDEF01234567";
    std::string item = "ITEM0123456789ABCDEF0123456789ABCDEF0123";
};

struct TorrentCall {
    std::wstring path;
    int size;             // *resultSize on entry
    std::string content;  // the file's bytes during the call
};

class TorrentEngineFake final : public UnsupportedNetEngine {
public:
    // After the script ends, every call answers kNetAddRefused.
    explicit TorrentEngineFake(std::vector<TorrentAnswer> script) : script_(std::move(script)) {}

    const std::vector<TorrentCall>& calls() const { return calls_; }

    int AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result, int* resultSize) override;


private:
    std::vector<TorrentAnswer> script_;
    std::vector<TorrentCall> calls_;
};

}  // namespace vexo::test
