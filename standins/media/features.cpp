/*
 * Hands out small COM objects, one interface each, that let the player reach parts of a shared
 * EngineCore. CreateFeature matches the requested GUID, checks for an open medium where the
 * feature depends on one, and creates the object through Hand. The Feature base supplies reference
 * counting and interface lookup, while the classes derived from it check arguments and turn the
 * core's answers into HRESULTs. Their calls into the core go through NoThrow with E_FAIL as the
 * fallback, so that C++ exceptions do not cross the COM boundary.
 */
#include "standins/media/features.h"

#include "standins/media/no_throw.h"

#include <algorithm>

namespace vexo::media {

namespace {

// IUnknown for one feature interface; Derived is the final class.
template <typename Derived, typename Interface, const GUID& kIid>
class Feature : public Interface {
public:
    // Sharing ownership keeps the core alive until the last feature object is released.
    explicit Feature(std::shared_ptr<EngineCore> core) : core_(std::move(core)) {}

    // IUnknown and the feature's own IID yield the same pointer, as COM identity requires. A
    // successful lookup adds a reference the caller must release; an unknown IID sets the output
    // to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == kIid) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    // The count is kept in a local because the object, refs_ included, may be gone by the return.
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = ::InterlockedDecrement(&refs_);
        // Deleting as Derived runs the final class's destructor without needing a virtual one in
        // the interface.
        if (left == 0) delete static_cast<Derived*>(this);
        return static_cast<ULONG>(left);
    }

protected:
    EngineCore& core() { return *core_; }

private:
    std::shared_ptr<EngineCore> core_;
    // Starts at 1 for the creator, so Hand passes the object on without an AddRef.
    LONG refs_ = 1;
};

// A caller normally asks for the count, allocates an array of that size and then fetches the
// times. S_FALSE differs between the two methods: every frame is a key frame in the first, the
// array was too short in the second.
class KeyFrameInfo final : public Feature<KeyFrameInfo, IKeyFrameInfo, IID_IKeyFrameInfo> {
public:
    using Feature::Feature;

    HRESULT STDMETHODCALLTYPE GetKeyFrameCount(UINT& count) override {
        return NoThrow<HRESULT>(E_FAIL, [&] {
            std::vector<MediaTime> times;
            bool everyFrame = false;
            // On failure count keeps the caller's value.
            if (!core().KeyFrames(&times, &everyFrame)) return E_FAIL;
            count = static_cast<UINT>(times.size());
            return everyFrame ? S_FALSE : S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetKeyFrames(const GUID* timeFormat, MediaTime* keyFrames,
                                           UINT& count) override {
        return NoThrow<HRESULT>(E_FAIL, [&] {
            if (!timeFormat || *timeFormat != TIME_FORMAT_MEDIA_TIME) return E_INVALIDARG;
            // A null array is accepted when count is 0, as nothing is copied then.
            if (!keyFrames && count) return E_POINTER;
            std::vector<MediaTime> times;
            bool everyFrame = false;
            if (!core().KeyFrames(&times, &everyFrame)) return E_FAIL;
            // On input count is the array's capacity, on output the number copied. With 10 key
            // frames, a capacity of 4 gives 4 times and S_FALSE; a capacity of 20 gives 10 times
            // and S_OK.
            UINT n = std::min<UINT>(count, static_cast<UINT>(times.size()));
            std::copy(times.begin(), times.begin() + n, keyFrames);
            count = n;
            return n < times.size() ? S_FALSE : S_OK;
        });
    }
};

class KeyFrameOffsets final
    : public Feature<KeyFrameOffsets, IKeyFrameOffsets, IID_IKeyFrameOffsets> {
public:
    using Feature::Feature;

    HRESULT STDMETHODCALLTYPE GetKeyFrameOffsets(const GUID* timeFormat, UINT count,
                                                 const MediaTime* times,
                                                 long long* byteOffsets) override {
        return NoThrow<HRESULT>(E_FAIL, [&] {
            if (!timeFormat || *timeFormat != TIME_FORMAT_MEDIA_TIME) return E_INVALIDARG;
            if (count && (!times || !byteOffsets)) return E_POINTER;
            // Stops at the first time without an offset: if the third of five fails, the first two
            // results are already written and the call returns E_FAIL. Each lookup fetches the
            // current playback anew.
            for (UINT i = 0; i < count; ++i)
                if (!core().KeyFrameOffset(times[i], &byteOffsets[i])) return E_FAIL;
            return S_OK;
        });
    }
};

// Creation needs a selected sound track, but the methods work on settings stored in the core and
// keep working after the medium is closed.
class SoundChannel final : public Feature<SoundChannel, ISoundChannel, IID_ISoundChannel> {
public:
    using Feature::Feature;

    HRESULT STDMETHODCALLTYPE GetChannelMode(int* mode) override {
        if (!mode) return E_POINTER;
        return NoThrow<HRESULT>(E_FAIL, [&] {
            *mode = core().ChannelMode();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetChannelMode(int mode) override {
        // The core refuses an unknown mode by returning false, reported here as a bad argument.
        return NoThrow<HRESULT>(E_FAIL, [&] { return core().SetChannelMode(mode) ? S_OK : E_INVALIDARG; });
    }
    HRESULT STDMETHODCALLTYPE GetOutputLevel(int* level) override {
        if (!level) return E_POINTER;
        return NoThrow<HRESULT>(E_FAIL, [&] {
            *level = core().OutputLevel();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetOutputLevel(int level) override {
        return NoThrow<HRESULT>(E_FAIL, [&] { return core().SetOutputLevel(level) ? S_OK : E_INVALIDARG; });
    }
};

// Acts on the renderer rather than on a medium, so it can be created and used with nothing open.
class ImageEnhance final : public Feature<ImageEnhance, IImageEnhance, IID_IImageEnhance> {
public:
    using Feature::Feature;

    HRESULT STDMETHODCALLTYPE GetEnhance(int* on) override {
        if (!on) return E_POINTER;
        return NoThrow<HRESULT>(E_FAIL, [&] {
            *on = core().IsEnhanceOn();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetEnhance(int on) override {
        return NoThrow<HRESULT>(E_FAIL, [&] {
            core().SetEnhance(on != 0);
            return S_OK;
        });
    }
};

// Only SetMode3D does any work; the reserved methods report E_NOTIMPL without touching the core.
class Stereo3D final : public Feature<Stereo3D, IStereo3D, IID_IStereo3D> {
public:
    using Feature::Feature;

    HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved23() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMode3D(int code, float parallax) override {
        // A code outside 0 to 22 becomes E_INVALIDARG, and the renderer keeps its current mode.
        return NoThrow<HRESULT>(E_FAIL, [&] { return core().SetMode3D(code, parallax) ? S_OK : E_INVALIDARG; });
    }
};

// The cast goes through IUnknown before void, so the caller can treat the untyped result as an
// interface pointer. The caller owns the object's first reference.
template <typename T>
int Hand(const std::shared_ptr<EngineCore>& core, void** object) {
    *object = static_cast<void*>(static_cast<IUnknown*>(new T(core)));
    return kEngineOk;
}

}  // namespace

// The output is cleared before the GUID is examined, so a refusal after that leaves null behind.
int CreateFeature(const std::shared_ptr<EngineCore>& core, const GUID* feature, void** object) {
    if (!object) return kEngineUnsupported;
    *object = nullptr;
    if (!feature) return kEngineUnsupported;
    const GUID& id = *feature;
    // Key frame features need a seekable medium. If that condition fails, a matching GUID still
    // runs on through the later tests to the final refusal.
    if (id == IID_IKeyFrameInfo && core->HasOpenMedia(true, false)) return Hand<KeyFrameInfo>(core, object);
    if (id == IID_IKeyFrameOffsets && core->HasOpenMedia(true, false))
        return Hand<KeyFrameOffsets>(core, object);
    // Needs a selected sound track, but not a seekable medium.
    if (id == IID_ISoundChannel && core->HasOpenMedia(false, true)) return Hand<SoundChannel>(core, object);
    if (id == IID_IImageEnhance) return Hand<ImageEnhance>(core, object);
    if (id == IID_IStereo3D) return Hand<Stereo3D>(core, object);
    return kEngineUnsupported;
}

}  // namespace vexo::media
