// Builds the byte blocks the plug-in sends the desktop player, field by
// field at the offsets the plug-in writes them, independently of the
// stand-in's own record declarations.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace vexo::test {

// A zero-filled block of fixed size whose setters overwrite bytes in place and return the object
// for chaining. Fields not set stay zero. Offsets count bytes, and the setters check no bounds, so
// offset plus length must stay within the size.
class RecordBytes {
public:
    explicit RecordBytes(size_t size) : bytes_(size, '\0') {}

    RecordBytes& Wide(size_t offset, const std::wstring& text) {
        // Copies no terminator; the zero fill supplies one when the text is shorter than its
        // field. Three characters take 6 bytes on Windows.
        std::memcpy(&bytes_[offset], text.data(), text.size() * sizeof(wchar_t));
        return *this;
    }
    RecordBytes& Ansi(size_t offset, const std::string& text) {
        std::memcpy(&bytes_[offset], text.data(), text.size());
        return *this;
    }
    RecordBytes& Int32(size_t offset, int32_t value) { return Raw(offset, &value, 4); }
    RecordBytes& Int64(size_t offset, int64_t value) { return Raw(offset, &value, 8); }
    RecordBytes& Byte(size_t offset, uint8_t value) { return Raw(offset, &value, 1); }

    const std::string& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

private:
    RecordBytes& Raw(size_t offset, const void* value, size_t n) {
        std::memcpy(&bytes_[offset], value, n);
        return *this;
    }
    std::string bytes_;
};

// Sizes and offsets of the plug-in's records.
namespace play_info {
// The hash's 40 bytes run from 2600 to kDuration at 2640, and the last 4-byte field, at 2660, ends
// at kSize.
constexpr size_t kSize = 2664, kPage = 0, kLink = 2080, kHash = 2600, kDuration = 2640,
                 kRate = 2648, kWidth = 2652, kHeight = 2656, kMsSinceAdded = 2660;
}
namespace hand_off {
constexpr size_t kSize = 1120, kLink = 0, kHash = 520, kLastUrl = 560, kPosition = 1080,
                 kMute = 1092, kAspect = 1096, kVolume = 1100, kChannel = 1104,
                 kAudioMenu = 1108, kEnhance = 1112;
}
namespace snapshot {
// kLastUrl and kPicture take 520 bytes each: 12 to 532, then 532 to 1052, which is kSize.
constexpr size_t kSize = 1052, kFullScreen = 4, kNetworkTask = 5, kTorrent = 6,
                 kVideoWindow = 8, kLastUrl = 12, kPicture = 532;
}
constexpr size_t kTextBlockSize = 1024;
constexpr size_t kTaskHashSize = 40;
constexpr size_t kTagRecordHead = 3167;

}  // namespace vexo::test
