// The slot table the player calls (IMediaEngine): thin, exception-proof
// forwarding to the engine core; unused slots answer kEngineUnsupported.
#pragma once

#include "standins/media/engine_core.h"

#include "controller/engine_interfaces.h"

#include <memory>

namespace vexo::media {

// One object per player engine, holding nothing but its reference to the core. The methods follow
// the slot numbers counted from 0: HandleMessage is 0, Open 1, Play 5, and the number in a
// Reserved name is that method's slot. The positions themselves come from IMediaEngine, so its
// declaration is the one whose order must not change; override makes the compiler reject a
// signature that no longer matches.
class MediaEngine final : public IMediaEngine {
public:
    // Creating the core is not wrapped in NoThrow, so an exception from it, such as a failed
    // allocation, reaches whoever constructs the engine.
    MediaEngine() : core_(std::make_shared<EngineCore>()) {}
    ~MediaEngine();
    // A copy would share the same core, and the first of the two to be destroyed would shut it
    // down under the other. Declaring these also leaves the class without move operations.
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    int HandleMessage(int message, int wParam, int lParam) override;
    int Open(const wchar_t* link, int reserved, MediaTime start) override;
    // The Reserved slots answer at once and never touch the core, so calling one changes nothing.
    int Reserved2() override { return kEngineUnsupported; }
    int Reserved3() override { return kEngineUnsupported; }
    int Reserved4() override { return kEngineUnsupported; }
    int Play() override;
    int Close() override;
    int Pause() override;
    int GetState(int* state) override;
    int GetPosition(MediaTime* position) override;
    int SetPosition(MediaTime position) override;
    unsigned char CanSeek() override;
    // Slot 12. Reports kEngineOk although it does nothing, unlike the Reserved slots, so the
    // player sees the call succeed.
    int SetFlag12(int value) override;
    int GetDuration(MediaTime* duration) override;
    int Reserved14() override { return kEngineUnsupported; }

    int SetMute(int mute) override;
    int GetVolume(int* volume) override;
    int SetVolume(int volume) override;
    int Reserved18() override { return kEngineUnsupported; }
    int Reserved19() override { return kEngineUnsupported; }
    int Reserved20() override { return kEngineUnsupported; }

    // Slot 21; scratch is accepted but left untouched.
    int GetViewFrame(int* mode, int* scratch) override;
    int SetAspect(int aspect, int stretch) override;
    int GetSoundChannel(int* channel) override;
    int SetSoundChannel(int channel) override;
    int Reserved25() override { return kEngineUnsupported; }
    int Reserved26() override { return kEngineUnsupported; }
    int Reserved27() override { return kEngineUnsupported; }
    int Reserved28() override { return kEngineUnsupported; }
    int Reserved29() override { return kEngineUnsupported; }
    int GetVideoSize(int* width, int* height) override;
    int GetRate(int* bytesPerSecond) override;
    int GetSnapshot(unsigned char** picture, int reserved, int* size) override;
    int GetBufferPercent(int* percent) override;
    int Reserved34() override { return kEngineUnsupported; }
    int Reserved35() override { return kEngineUnsupported; }
    int Reserved36() override { return kEngineUnsupported; }
    int GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound) override;
    int Reserved38() override { return kEngineUnsupported; }
    int Reserved39() override { return kEngineUnsupported; }
    int Reserved40() override { return kEngineUnsupported; }

    // Slot 41, after the run of reserved slots 38 to 40.
    int SetVideoWindow(HWND window) override;
    int AttachNet(INetEngine** net) override;
    int Reserved43() override { return kEngineUnsupported; }
    int Reserved44() override { return kEngineUnsupported; }
    int SetEventSink(IVexoCallBack* sink) override;
    int RefreshAfterSeek(RECT* rect) override;
    int Reserved47() override { return kEngineUnsupported; }
    int SelectAudioStream(int streamNumber) override;
    int Reserved49() override { return kEngineUnsupported; }
    // Slot 50. self is ignored: the feature is built on this object's core, whichever interface
    // pointer is passed.
    int QueryFeature(IMediaEngine* self, const GUID* feature, void** object) override;
    int Reserved51() override { return kEngineUnsupported; }
    int Reserved52() override { return kEngineUnsupported; }
    int Reserved53() override { return kEngineUnsupported; }
    int Reserved54() override { return kEngineUnsupported; }
    int Reserved55() override { return kEngineUnsupported; }
    int Reserved56() override { return kEngineUnsupported; }
    int Reserved57() override { return kEngineUnsupported; }
    int Reserved58() override { return kEngineUnsupported; }
    int Reserved59() override { return kEngineUnsupported; }
    int Configure(int value) override;

    int EnableEnhance(int enable, int mode) override;
    int Reserved62() override { return kEngineUnsupported; }
    int Reserved63() override { return kEngineUnsupported; }
    int Reserved64() override { return kEngineUnsupported; }
    // Slot 65. The kinds are the kSourceKind constants of media.h; a live feed, for example, is 3.
    int GetSourceKind(int* kind) override;
    int Reserved66() override { return kEngineUnsupported; }
    int Reserved67() override { return kEngineUnsupported; }
    // Slot 68. Unlike GetSourceKind it has no output pointer: the return value is the answer.
    int IsEnhanceOn() override;
    int Init3D() override;

private:
    // Set in the constructor and never replaced, so the methods use it without a null check.
    // Ownership is shared with feature objects, which is why the core can outlive the engine.
    std::shared_ptr<EngineCore> core_;
};

}  // namespace vexo::media
