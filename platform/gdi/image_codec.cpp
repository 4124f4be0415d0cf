/*
 * Saves GDI+ images as PNG files or JPEG bytes. Both paths first look up the encoder's class id by
 * MIME type among the installed codecs, then hand it to the flat GDI+ save call. JPEG output goes
 * through a memory stream whose contents are copied into the caller's string.
 */
#include "platform/gdi/image_codec.h"

#include "platform/com.h"

#include <cwchar>
#include <vector>

namespace vexo {

bool FindImageEncoder(const wchar_t* mimeType, CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (gp::GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0) return false;
    // Sized by the reported bytes, not by count structures, because the strings that MimeType and
    // its neighbours point to lie in the same block.
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, bytes, codecs) != Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

bool SavePng(Gdiplus::GpImage* image, const std::wstring& path) {
    CLSID png;
    return image && FindImageEncoder(L"image/png", &png) &&
           gp::GdipSaveImageToFile(image, path.c_str(), &png, nullptr) == Ok;
}

bool EncodeJpeg(Gdiplus::GpImage* image, int quality, std::string* out) {
    CLSID jpeg;
    if (!image || !FindImageEncoder(L"image/jpeg", &jpeg)) return false;
    ComRef<IStream> stream;
    // TRUE ties the memory block to the stream: the last release of the stream frees it, so memory
    // is only borrowed below.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return false;
    ULONG value = static_cast<ULONG>(quality);
    Gdiplus::EncoderParameters params;
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &value;
    if (gp::GdipSaveImageToStream(image, stream.get(), &jpeg, &params) != Ok) return false;
    HGLOBAL memory = nullptr;
    STATSTG stat{};
    if (FAILED(::GetHGlobalFromStream(stream.get(), &memory)) ||
        FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    const void* data = ::GlobalLock(memory);
    if (!data) return false;
    out->assign(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
    ::GlobalUnlock(memory);
    return true;
}

}  // namespace vexo
