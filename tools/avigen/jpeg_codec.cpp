#include "tools/avigen/jpeg_codec.h"

#include "tools/avigen/frame_mark.h"

#include "platform/com.h"

#include <cstring>
#include <cwchar>

namespace vexo::avigen {

namespace {
bool FindEncoder(const wchar_t* mimeType, CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (gp::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

bool StreamBytes(IStream* stream, std::string* out) {
    HGLOBAL memory = nullptr;
    STATSTG stat{};
    if (FAILED(::GetHGlobalFromStream(stream, &memory)) ||
        FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    const void* data = ::GlobalLock(memory);
    if (!data) return false;
    out->assign(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
    ::GlobalUnlock(memory);
    return true;
}
}  // namespace

bool EncodeJpeg(Gdiplus::GpImage* image, int quality, std::string* out) {
    CLSID jpeg{};
    if (!FindEncoder(L"image/jpeg", &jpeg)) return false;

    ComRef<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return false;
    ULONG value = static_cast<ULONG>(quality);
    Gdiplus::EncoderParameters params;
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &value;
    if (gp::GdipSaveImageToStream(image, stream.get(), &jpeg, &params) != Gdiplus::Ok)
        return false;
    return StreamBytes(stream.get(), out);
}

bool DecodePicture(const std::string& bytes, Picture* out) {
    GdiplusSession session;
    if (!session.Start() || bytes.empty()) return false;
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory) return false;
    void* data = ::GlobalLock(memory.get());
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    ::GlobalUnlock(memory.get());
    ComRef<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return false;
    memory.release();  // the stream frees it now

    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.get(), &raw) != Gdiplus::Ok) return false;
    GdipBitmap bitmap(raw);
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(bitmap.get(), &width);
    gp::GdipGetImageHeight(bitmap.get(), &height);
    if (width == 0 || height == 0) return false;

    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData locked{};
    if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead,
                               PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        return false;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->argb.resize(static_cast<size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
        const auto* row = static_cast<const unsigned char*>(locked.Scan0) +
                          static_cast<ptrdiff_t>(locked.Stride) * y;
        std::memcpy(&out->argb[static_cast<size_t>(y) * width], row, width * 4);
    }
    gp::GdipBitmapUnlockBits(bitmap.get(), &locked);
    return true;
}

int ReadFrameMark(const Picture& picture) {
    if (picture.argb.empty()) return -1;
    return ReadFrameMark(reinterpret_cast<const uint8_t*>(picture.argb.data()),
                         static_cast<ptrdiff_t>(picture.width) * 4, picture.width, picture.height,
                         4);
}

}  // namespace vexo::avigen
