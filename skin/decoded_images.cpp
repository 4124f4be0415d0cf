#include "skin/decoded_images.h"

#include "platform/com.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/handle.h"

#include <wincodec.h>

#include <cstring>
#include <map>
#include <mutex>

namespace vexo {

namespace {

// Far above any skin picture; the limit keeps a stray huge file out of memory.
constexpr LONGLONG kMaxImageFileBytes = 64 * 1024 * 1024;

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<BYTE>& bytes) {
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The whole file in one read: the imaging component then decodes from
// memory instead of reading a file through many small reads of its own.
bool ReadWholeFile(const std::wstring& path, std::vector<BYTE>& bytes) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size = {};
    // Skin images are small; a file too big to be one is not read at all.
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxImageFileBytes) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
           read == bytes.size();
}

// What the imaging component needs, made once for all decodes: making the
// factory costs as much as decoding a small image, and asking COM for a
// decoder by class reads the registry each time, so the PNG decoder's class
// object (the skin's own format) is kept as well. Both are free-threaded.
struct ImagingComponent {
    ComRef<IWICImagingFactory> factory;
    ComRef<IClassFactory> pngDecoders;
    bool tried = false;

    void Make() {
        if (tried) return;
        tried = true;
        ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.put_void());
        ::CoGetClassObject(CLSID_WICPngDecoder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                           pngDecoders.put_void());
    }
    void Reset() {
        factory.reset();
        pngDecoders.reset();
        tried = false;
    }
    // At the end of the process COM may be gone already: what nobody
    // released in time is left alone.
    ~ImagingComponent() {
        factory.detach();
        pngDecoders.detach();
    }
};

// A decoder for the bytes: the PNG decoder straight from its class object,
// any other format by the imaging component's own search.
bool MakeDecoder(ImagingComponent& wic, const std::vector<BYTE>& bytes, IWICStream* stream,
                 ComRef<IWICBitmapDecoder>& decoder) {
    if (IsPng(bytes) && wic.pngDecoders &&
        SUCCEEDED(wic.pngDecoders->CreateInstance(nullptr, IID_IWICBitmapDecoder, decoder.put_void())) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)))
        return true;
    decoder.reset();
    return SUCCEEDED(wic.factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                          decoder.put()));
}

// The imaging component decodes straight into 32-bit BGRA, which is the byte
// order of GDI+'s 32-bit ARGB; going through a GDI+ bitmap of the file costs
// more (it reads the file's metadata and keeps a bitmap of its own format).
bool DecodeWithImagingComponent(ImagingComponent& wic, const std::wstring& path, DecodedImage& image) {
    wic.Make();
    if (!wic.factory) return false;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    ComRef<IWICStream> stream;
    if (FAILED(wic.factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))))
        return false;
    ComRef<IWICBitmapDecoder> decoder;
    if (!MakeDecoder(wic, bytes, stream.get(), decoder)) return false;
    ComRef<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return false;
    ComRef<IWICBitmapSource> converted;
    if (FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.put()))) return false;
    UINT width = 0, height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return false;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return true;
}

// GDI+ reads formats the imaging component may not (and works when COM was
// not started on the first decoding thread).
bool DecodeWithGdiplus(const std::wstring& path, DecodedImage& image) {
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromFile(path.c_str(), &raw) != Ok) return false;
    GdipBitmap file(raw);  // released here, which closes the file
    ImageSize size = GetImageSize(file.get());
    if (size.width == 0 || size.height == 0) return false;
    Gdiplus::GpRect all(0, 0, static_cast<INT>(size.width), static_cast<INT>(size.height));
    Gdiplus::BitmapData data = {};
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
    data.Width = size.width;
    data.Height = size.height;
    data.Stride = static_cast<INT>(size.width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels.data();
    if (gp::GdipBitmapLockBits(file.get(), &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                               PixelFormat32bppARGB, &data) != Ok)
        return false;
    gp::GdipBitmapUnlockBits(file.get(), &data);
    image.width = size.width;
    image.height = size.height;
    image.pixels = std::move(pixels);
    return true;
}

// A file as it is on disk: a rewritten file is another image.
struct FileStamp {
    FILETIME written = {};
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;

    bool operator==(const FileStamp& o) const {
        return std::memcmp(&written, &o.written, sizeof(written)) == 0 && sizeLow == o.sizeLow &&
               sizeHigh == o.sizeHigh;
    }
};

bool StampOf(const std::wstring& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    stamp.written = data.ftLastWriteTime;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.sizeHigh = data.nFileSizeHigh;
    return true;
}

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const DecodedImage> image;
};

struct DecodedImageCache {
    std::mutex lock;
    std::map<std::wstring, Entry> entries;
    // Images of files that changed on disk since: bitmaps may still show them.
    std::vector<std::shared_ptr<const DecodedImage>> replaced;
    unsigned decoded = 0;
    ImagingComponent imaging;
};

DecodedImageCache& Cache() {
    static DecodedImageCache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const DecodedImage> DecodedSkinImage(const std::wstring& path) {
    FileStamp stamp;
    if (path.empty() || !StampOf(path, stamp)) return nullptr;
    DecodedImageCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.entries.find(path);
    if (it != cache.entries.end() && it->second.stamp == stamp) return it->second.image;
    auto image = std::make_shared<DecodedImage>();
    if (!DecodeWithImagingComponent(cache.imaging, path, *image) && !DecodeWithGdiplus(path, *image))
        return nullptr;
    // Drawing the file onto a transparent bitmap, as images have always been
    // loaded, leaves nothing of a fully transparent pixel, not even its colour.
    for (uint32_t& pixel : image->pixels)
        if ((pixel >> 24) == 0) pixel = 0;
    ++cache.decoded;
    if (it != cache.entries.end()) {
        cache.replaced.push_back(it->second.image);
        it->second = Entry{stamp, image};
    } else {
        cache.entries.emplace(path, Entry{stamp, image});
    }
    return image;
}

unsigned DecodedImageFileCount() {
    DecodedImageCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return cache.decoded;
}

void ReleaseImageDecoder() {
    DecodedImageCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.imaging.Reset();
}

}  // namespace vexo
