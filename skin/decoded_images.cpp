#include "skin/decoded_images.h"

#include "platform/com.h"
#include "platform/gdi/gdiplus_object.h"

#include <wincodec.h>

#include <cstring>
#include <map>
#include <mutex>

namespace vexo {

namespace {

// The imaging component reads the file straight into 32-bit BGRA, which is
// the byte order of GDI+'s 32-bit ARGB; going through a GDI+ bitmap of the
// file costs more (it reads the file's metadata and keeps a bitmap of its
// own format).
bool DecodeWithImagingComponent(IWICImagingFactory* factory, const std::wstring& path, DecodedImage& image) {
    if (!factory) return false;
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.put())))
        return false;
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
    // Made once for all decodes: making it costs as much as decoding a
    // small image. Free-threaded, so any thread may use it.
    ComRef<IWICImagingFactory> factory;
    bool factoryTried = false;

    // At the end of the process COM may be gone already: a factory nobody
    // released in time is left alone.
    ~DecodedImageCache() { factory.detach(); }

    IWICImagingFactory* Factory() {
        if (!factoryTried) {
            factoryTried = true;
            ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               factory.put_void());
        }
        return factory.get();
    }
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
    if (!DecodeWithImagingComponent(cache.Factory(), path, *image) && !DecodeWithGdiplus(path, *image))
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
    cache.factory.reset();
    cache.factoryTried = false;
}

}  // namespace vexo
