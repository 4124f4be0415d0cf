/*
 * Passes the player's calls on to the shared engine core. Nearly every method takes the same path:
 * it runs one core call inside NoThrow and supplies the result to return should that call throw,
 * so that exceptions do not cross into the player. A few slots are answered here without reaching
 * the core. This layer adds no locking and no argument checks, and hands output pointers on as it
 * got them.
 */
#include "standins/media/media_engine.h"

#include "standins/media/features.h"
#include "standins/media/no_throw.h"

namespace vexo::media {

namespace {
// The fallback for methods that return a status; a call that throws thus looks to the player like
// an unsupported one.
constexpr int kFail = kEngineUnsupported;
}  // namespace

// Shutdown is called explicitly because feature objects may still hold the core, so dropping this
// reference need not destroy it. Destructors are noexcept by default, so an escaping exception
// would end the process; the 0 returned is unused.
MediaEngine::~MediaEngine() {
    NoThrow(0, [&] {
        core_->Shutdown();
        return 0;
    });
}

// Messages the player passes on (0x500) carry nothing this engine acts on.
int MediaEngine::HandleMessage(int, int, int) { return kEngineOk; }

// The reserved middle argument is dropped; only the link and the start position reach the core.
int MediaEngine::Open(const wchar_t* link, int, MediaTime start) {
    return NoThrow(kFail, [&] { return core_->Open(link, start); });
}
int MediaEngine::Play() {
    return NoThrow(kFail, [&] { return core_->Play(); });
}
int MediaEngine::Close() {
    return NoThrow(kFail, [&] { return core_->Close(); });
}
int MediaEngine::Pause() {
    return NoThrow(kFail, [&] { return core_->Pause(); });
}
int MediaEngine::GetState(int* state) {
    return NoThrow(kFail, [&] { return core_->GetState(state); });
}
int MediaEngine::GetPosition(MediaTime* position) {
    return NoThrow(kFail, [&] { return core_->GetPosition(position); });
}
int MediaEngine::SetPosition(MediaTime position) {
    return NoThrow(kFail, [&] { return core_->SetPosition(position); });
}
// The result is the answer itself and not a status, so the fallback is 0, "cannot seek". The
// template argument is spelled out because a plain 0 is an int.
unsigned char MediaEngine::CanSeek() {
    return NoThrow<unsigned char>(0, [&] { return static_cast<unsigned char>(core_->CanSeek()); });
}
// The player's one use of slot 12 (event 0x4010) has no effect on playing.
int MediaEngine::SetFlag12(int) { return kEngineOk; }
int MediaEngine::GetDuration(MediaTime* duration) {
    return NoThrow(kFail, [&] { return core_->GetDuration(duration); });
}
int MediaEngine::SetMute(int mute) {
    return NoThrow(kFail, [&] { return core_->SetMute(mute); });
}
int MediaEngine::GetVolume(int* volume) {
    return NoThrow(kFail, [&] { return core_->GetVolume(volume); });
}
int MediaEngine::SetVolume(int volume) {
    return NoThrow(kFail, [&] { return core_->SetVolume(volume); });
}
// Only mode is passed on. The second pointer is never written, so a caller must not read a result
// from it.
int MediaEngine::GetViewFrame(int* mode, int*) {
    return NoThrow(kFail, [&] { return core_->GetViewFrame(mode); });
}
int MediaEngine::SetAspect(int aspect, int stretch) {
    return NoThrow(kFail, [&] { return core_->SetAspect(aspect, stretch); });
}
int MediaEngine::GetSoundChannel(int* channel) {
    return NoThrow(kFail, [&] { return core_->GetSoundChannel(channel); });
}
int MediaEngine::SetSoundChannel(int channel) {
    return NoThrow(kFail, [&] { return core_->SetSoundChannel(channel); });
}
int MediaEngine::GetVideoSize(int* width, int* height) {
    return NoThrow(kFail, [&] { return core_->GetVideoSize(width, height); });
}
int MediaEngine::GetRate(int* bytesPerSecond) {
    return NoThrow(kFail, [&] { return core_->GetRate(bytesPerSecond); });
}
// The reserved argument between the two output pointers is ignored.
int MediaEngine::GetSnapshot(unsigned char** picture, int, int* size) {
    return NoThrow(kFail, [&] { return core_->GetSnapshot(picture, size); });
}
int MediaEngine::GetBufferPercent(int* percent) {
    return NoThrow(kFail, [&] { return core_->GetBufferPercent(percent); });
}
int MediaEngine::GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound) {
    return NoThrow(kFail, [&] { return core_->GetMediaInfo(picture, sound); });
}
int MediaEngine::SetVideoWindow(HWND window) {
    return NoThrow(kFail, [&] { return core_->SetVideoWindow(window); });
}
int MediaEngine::AttachNet(INetEngine** net) {
    return NoThrow(kFail, [&] { return core_->AttachNet(net); });
}
int MediaEngine::SetEventSink(IVexoCallBack* sink) {
    return NoThrow(kFail, [&] { return core_->SetEventSink(sink); });
}
int MediaEngine::RefreshAfterSeek(RECT* rect) {
    return NoThrow(kFail, [&] { return core_->RefreshAfterSeek(rect); });
}
// Takes the file's stream number, as in AudioTrack::streamNumber, not an index into the track
// list.
int MediaEngine::SelectAudioStream(int streamNumber) {
    return NoThrow(kFail, [&] { return core_->SelectAudioStream(streamNumber); });
}
// Hands over the shared pointer itself, so that the feature can keep the core alive after this
// engine is gone. The interface pointer passed as the first argument is not used.
int MediaEngine::QueryFeature(IMediaEngine*, const GUID* feature, void** object) {
    return NoThrow(kFail, [&] { return CreateFeature(core_, feature, object); });
}
int MediaEngine::Configure(int value) {
    return NoThrow(kFail, [&] { return core_->Configure(value); });
}
// Only the on/off value counts; the mode is ignored.
int MediaEngine::EnableEnhance(int enable, int) {
    return NoThrow(kFail, [&] { return core_->EnableEnhance(enable); });
}
int MediaEngine::GetSourceKind(int* kind) {
    return NoThrow(kFail, [&] { return core_->GetSourceKind(kind); });
}
// Returns the answer directly, so a failure reads as "off" and cannot be told apart from it.
int MediaEngine::IsEnhanceOn() {
    return NoThrow(0, [&] { return core_->IsEnhanceOn(); });
}
int MediaEngine::Init3D() {
    return NoThrow(kFail, [&] { return core_->Init3D(); });
}

}  // namespace vexo::media
