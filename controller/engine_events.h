// Numbers that travel from the media engine to the player: the event codes it
// sends through IVexoCallBack::OnEngineEvent and the play states it reports.
// Part of the engine contract (controller/engine_interfaces.h includes it).
#pragma once

namespace vexo {

// Play states, as the media engine reports them (GetState, event 1) and as the
// page sees them in the state-change event.
constexpr int kPlayStateNothing = 0;     // nothing loaded
constexpr int kPlayStateStopped = 1;     // stopped; also the resting state after "finished"
constexpr int kPlayStatePaused = 2;      // paused
constexpr int kPlayStatePlaying = 3;     // playing
constexpr int kPlayStateBuffering = 4;   // buffering
constexpr int kPlayStateFinished = 6;    // end of media (reported to the page, then stored as 1)
constexpr int kPlayStateOpening = 10;    // connecting to the source

// Event codes the media engine sends (all below 0x1000). The engine may send
// them on its own threads; each line says what wParam and lParam carry.
constexpr int kEngineEventStateChanged = 0x01;    // lParam = new play state; wParam not used
constexpr int kEngineEventAudioStreams = 0x04;    // wParam = record count, lParam = AudioStreamRecord array
constexpr int kEngineEventQueryHostWindow = 0x08; // no arguments; the answer is the host window
constexpr int kEngineEventBufferingStart = 0x0B;  // buffering began
constexpr int kEngineEventBufferingEnd = 0x0C;    // buffering ended; wParam 0 asks for the "buffered" note
constexpr int kEngineEventCreditsLengths = 0x0E;  // wParam = opening credits, lParam = end credits (s; < 1: none)
constexpr int kEngineEventStreamEnded = 0x13;     // end of media, second form; same arguments as 0x409
constexpr int kEngineEventSource3D = 0x1F;        // lParam describes the source's 3D arrangement (below)
constexpr int kEngineEventEndOfMedia = 0x409;     // the media played to its end

// lParam of kEngineEventSource3D for a source whose two views are stacked one
// above the other; any other value means side by side.
constexpr int kSource3DOverUnder = 13;

// Requests that the tag module, the sliders and the 3D panel send to the
// controller, which answers them from the media engine.
constexpr int kRequestMediaDuration = 0x4009;  // GetDuration into the 64-bit value at wParam
constexpr int kRequestMediaPosition = 0x400A;  // GetPosition into the 64-bit value at wParam
constexpr int kRequestMediaFlag12 = 0x4010;    // SetFlag12(0)

// The player keeps at most this many of the records an audio-stream event delivers.
constexpr int kMaxAudioStreamRecords = 50;

}  // namespace vexo
