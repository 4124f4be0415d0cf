// A network task's file read while the network engine still downloads it:
// the piece map and the task information say which bytes are on disk, the
// private export says where the file is (it is renamed when complete).
// Not thread-safe: its owner serialises every call.
#pragma once

#include "standins/media/byte_source.h"

#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "standins/common/net_task_file.h"

#include <string>
#include <vector>

namespace vexo::media {

class NetTaskSource : public ByteSource {
public:
    NetTaskSource(INetEngine* net, std::string taskHash, VexoNetTaskFilePathFn pathOf);

    uint64_t Size() override { return total_; }
    bool Complete() override { return complete_; }
    bool Has(uint64_t offset, uint64_t length) override;
    uint64_t ContiguousFrom(uint64_t offset) override;
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) override;
    void Refresh() override;

private:
    bool HasPiece(uint64_t piece) const;
    bool OpenFile();
    void ReadPieceMap();
    void ReadTaskInfo();

    INetEngine* net_;
    std::string hash_;
    VexoNetTaskFilePathFn pathOf_;
    UniqueFile file_;

    uint64_t total_ = 0;  // from the task information; 0 while unknown
    bool complete_ = false;
    uint32_t pieceSize_ = 0;
    uint32_t pieceCount_ = 0;
    std::vector<unsigned char> map_;  // the engine's answer: head and bits
    DWORD lastPoll_ = 0;
    bool polled_ = false;
};

}  // namespace vexo::media
