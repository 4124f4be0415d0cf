// A media engine for the play-window tests: a picture size and a play state
// the test sets, and a count of the transport and repaint calls it gets.
#pragma once

#include "controller/engine_interfaces.h"

namespace vexo::test {

// Calls the play-window tests depend on succeed with 0. The other overrides answer 1 and do
// nothing, except CanSeek and IsEnhanceOn, whose 0 is itself the answer "no".
class FakeMediaEngine final : public IMediaEngine {
public:
    // Play sets this to 3 and Pause to 2; tests set 1 for "nothing open". The default is 3, so the
    // first click on a fresh fake has something to pause.
    int state = 3;              // what GetState reports
    int stateResult = 0;        // what GetState returns (non-zero: cannot be read)
    int videoWidth = 640, videoHeight = 480;
    // The fake never resets these, so a test compares them with the total since the engine was
    // made, over every window that shares it.
    int plays = 0, pauses = 0, repaints = 0;

    // The state is written even when the result says it cannot be read. A caller that ignores the
    // result would see 3 and pause, which is how a test can catch it.
    int GetState(int* s) override {
        *s = state;
        return stateResult;
    }
    // This succeeds at any size, so a test says "no picture" by setting a dimension to 0, not by
    // an error code.
    int GetVideoSize(int* w, int* h) override {
        *w = videoWidth;
        *h = videoHeight;
        return 0;
    }
    // Moving the state along with the count lets a following click read "playing" and choose
    // Pause, with no help from the test.
    int Play() override {
        ++plays;
        state = 3;
        return 0;
    }
    // State 2 makes the next toggle choose Play.
    int Pause() override {
        ++pauses;
        state = 2;
        return 0;
    }
    // It counts whatever the state is, so the check for open media has to be made by the caller
    // and shows up as a missing count.
    int RefreshAfterSeek(RECT*) override {
        ++repaints;
        return 0;
    }

    // From here on, output parameters are left untouched unless a body says otherwise, so a caller
    // may read them only after a 0.
    int HandleMessage(int, int, int) override { return 1; }
    int Open(const wchar_t*, int, MediaTime) override { return 1; }
    int Close() override { return 1; }
    int GetPosition(MediaTime*) override { return 1; }
    int SetPosition(MediaTime) override { return 1; }
    unsigned char CanSeek() override { return 0; }
    int SetFlag12(int) override { return 1; }
    int GetDuration(MediaTime*) override { return 1; }
    int SetMute(int) override { return 1; }
    int GetVolume(int*) override { return 1; }
    int SetVolume(int) override { return 1; }
    int GetViewFrame(int*, int*) override { return 1; }
    int SetAspect(int, int) override { return 1; }
    int GetSoundChannel(int*) override { return 1; }
    int SetSoundChannel(int) override { return 1; }
    int GetRate(int*) override { return 1; }
    int GetSnapshot(unsigned char**, int, int*) override { return 1; }
    int GetBufferPercent(int*) override { return 1; }
    int GetMediaInfo(MediaStreamInfo*, MediaStreamInfo*) override { return 1; }
    int SetVideoWindow(HWND) override { return 1; }
    int AttachNet(INetEngine**) override { return 1; }
    int SetEventSink(IVexoCallBack*) override { return 1; }
    int SelectAudioStream(int) override { return 1; }
    // Null is stored besides the failure code, so a caller that looks only at the pointer also
    // finds no feature.
    int QueryFeature(IMediaEngine*, const GUID*, void** object) override {
        *object = nullptr;
        return 1;
    }
    int Configure(int) override { return 1; }
    int EnableEnhance(int, int) override { return 1; }
    int GetSourceKind(int*) override { return 1; }
    int IsEnhanceOn() override { return 0; }
    int Init3D() override { return 1; }
    int Reserved2() override { return 1; }
    int Reserved3() override { return 1; }
    int Reserved4() override { return 1; }
    int Reserved14() override { return 1; }
    int Reserved18() override { return 1; }
    int Reserved19() override { return 1; }
    int Reserved20() override { return 1; }
    int Reserved25() override { return 1; }
    int Reserved26() override { return 1; }
    int Reserved27() override { return 1; }
    int Reserved28() override { return 1; }
    int Reserved29() override { return 1; }
    int Reserved34() override { return 1; }
    int Reserved35() override { return 1; }
    int Reserved36() override { return 1; }
    int Reserved38() override { return 1; }
    int Reserved39() override { return 1; }
    int Reserved40() override { return 1; }
    int Reserved43() override { return 1; }
    int Reserved44() override { return 1; }
    int Reserved47() override { return 1; }
    int Reserved49() override { return 1; }
    int Reserved51() override { return 1; }
    int Reserved52() override { return 1; }
    int Reserved53() override { return 1; }
    int Reserved54() override { return 1; }
    int Reserved55() override { return 1; }
    int Reserved56() override { return 1; }
    int Reserved57() override { return 1; }
    int Reserved58() override { return 1; }
    int Reserved59() override { return 1; }
    int Reserved62() override { return 1; }
    int Reserved63() override { return 1; }
    int Reserved64() override { return 1; }
    int Reserved66() override { return 1; }
    int Reserved67() override { return 1; }
};

}  // namespace vexo::test
