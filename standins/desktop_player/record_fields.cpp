/*
 * Turns raw record fields into text for the log. The text readers stop at the first zero or at the
 * field's end, so a completely filled field without a terminator is never read past its size.
 */
#include "standins/desktop_player/record_fields.h"

#include "platform/text.h"
#include "standins/common/json_writer.h"

namespace vexo::desktop {

std::string WideField(const wchar_t* field, size_t chars) {
    size_t n = 0;
    while (n < chars && field[n]) ++n;
    return ToBytes(std::wstring(field, n), CP_UTF8);
}

std::string AnsiField(const char* field, size_t bytes) {
    size_t n = 0;
    while (n < bytes && field[n]) ++n;
    // Goes through wide text because the code page conversions only run to and from UTF-16.
    return ToBytes(ToWide(std::string(field, n), CP_ACP), CP_UTF8);
}

std::string HexWithoutZeroTail(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes > 0 && p[bytes - 1] == 0) --bytes;
    return standin::HexOf(p, bytes);
}

bool AllZero(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        if (p[i]) return false;
    return true;
}

}  // namespace vexo::desktop
