// The engine contract: everything the player and the engine libraries it loads
// at run time (media engine, network engine, statistics, image-task and HTTP
// libraries) share. Nothing else passes between them, so any library written
// against this header can take the place of the product's own.
//
// Binary rules (32-bit Windows only):
// - The engine, callback and HTTP-object interfaces are ordered slot tables:
//   plain virtual functions, called __thiscall (this in ECX, the callee pops
//   the arguments) in the table layout MSVC uses too, so libraries built by
//   either compiler fit.
//   The slot number of every operation is fixed; a slot the player never calls
//   is a placeholder "ReservedN" that a library implements by returning
//   kEngineUnsupported. No interface declares a destructor: a virtual one
//   would take two slots under GCC and move every slot after it.
// - The feature interfaces handed out by IMediaEngine::QueryFeature are COM
//   interfaces (IUnknown first, __stdcall methods). The engine adds a
//   reference to what it hands out; the receiver releases it.
// - Exported functions are __cdecl (see "Library exports" below).
// - Every argument and result is 32 bits wide unless it is a 64-bit time or
//   size, which is passed by value as one 64-bit argument (two stack words).
// - Text: task hashes, links and page addresses for the network engine are
//   ANSI (the current code page); everything for the media engine is UTF-16.
// - Info blocks are byte-packed; their sizes and offsets are checked below.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <uuids.h>  // TIME_FORMAT_MEDIA_TIME (link strmiids)

#include <cstddef>

#include "controller/engine_events.h"

static_assert(sizeof(void*) == 4, "the engine contract is 32-bit only");
static_assert(sizeof(wchar_t) == 2, "UTF-16 text in the info blocks");
static_assert(sizeof(int) == 4 && sizeof(long long) == 8, "contract widths");

namespace vexo {

class IMediaEngine;
class INetEngine;

// A time or length of the media engine: a signed count of 100 ns units
// (DirectShow's media time). -1 means "none" where the player keeps one.
using MediaTime = long long;

// ---------------------------------------------------------------------------
// Results

constexpr int kEngineOk = 0;            // every operation: success
constexpr int kEngineUnsupported = -1;  // what a placeholder slot returns

// Results of the network engine that the player tells apart.
constexpr int kNetBusy = -7;             // BufferAdQuery: not known yet, ask again after 50 ms
constexpr int kNetNotReady = -10;        // GetPieceMap, GetTaskInfo: no data yet (three in a row: restart)
constexpr int kNetAddRefused = -13;      // AddTask, AddLiveTask: refused (a note of its own)
constexpr int kNetBufferTooSmall = -15;  // the size argument now holds the size needed; ask again
constexpr int kNetTaskKnown = -16;       // AddTask, AddLiveTask: the task exists already; counts as success
constexpr int kNetTaskRunning = -17;     // AddTask, AddLiveTask: the task runs already; counts as success
constexpr int kNetAddUnavailable = -22;  // AddTask, AddLiveTask: not available now (a note of its own)
constexpr int kNetNotKnownYet = -23;     // BufferAdQuery: not known yet, ask again after 50 ms
// GetPieceMap: after -15 and -10 are handled, any result below this one ends
// the player's monitoring of the task.
constexpr int kNetPieceMapStopBelow = -5;

// ---------------------------------------------------------------------------
// Fixed values passed to or reported by the media engine

constexpr int kMediaConfigureValue = 0xC000C;  // Configure: the one value the player passes (786444)

constexpr int kAspectDefault = 0;  // SetAspect codes
constexpr int kAspect4x3 = 2;
constexpr int kAspect16x9 = 4;

constexpr int kSoundStereo = 0;  // SetSoundChannel / GetSoundChannel channels
constexpr int kSoundLeft = 1;
constexpr int kSoundRight = 2;
constexpr int kSoundMixed = 3;
constexpr int kSoundSurround51 = 4;

constexpr int kSourceKindNoPicture = 1;    // GetSourceKind: sound only, never ask for a picture size
constexpr int kSourceKindMaybePicture = 5; // GetSourceKind: a picture only when GetVideoSize reports one

constexpr int kStreamKindVideo = 1;  // kinds in MediaStreamInfo and AudioStreamRecord
constexpr int kStreamKindAudio = 2;

// ---------------------------------------------------------------------------
// Fixed values of the network engine

// A task hash is 40 ANSI characters. Buffers the engine fills hold exactly 40
// bytes and need not end in a zero; an engine reads a hash argument up to 40
// characters or up to a zero, whichever comes first.
constexpr int kTaskHashLength = 40;
// The finished-item text: a task hash and its terminating zero.
constexpr int kFinishedItemLength = 41;

constexpr int kAdQueryBufferAd = 1;  // BufferAdQuery modes: buffer-ad page address
constexpr int kAdQueryPauseAd = 2;   // pause-ad page address
constexpr int kAdQueryTextAd = 3;    // text-ad file address

constexpr int kTaskKindSingleFile = 0;  // TaskInfo::kind; 2, 3 and 4 are further kinds of the engine's
constexpr int kTaskKindFolder = 1;

// TaskInfo::mode: modes 1 and 4 set the player's task-mode flag, every other
// value clears it.
constexpr bool TaskModeSetsFlag(unsigned char mode) { return mode == 1 || mode == 4; }

// EngineFlags::flags: announce a task that starts playing with TaskOpening.
constexpr unsigned char kEngineFlagAnnounceOpening = 0x10;

// ---------------------------------------------------------------------------
// Info blocks

#pragma pack(push, 1)

// INetEngine::GetTaskInfo.
struct TaskInfo {
    unsigned int downloadRate;            // 0   bytes per second
    unsigned long long totalSize;         // 4   bytes; 0 while unknown
    unsigned long long downloadedSize;    // 12  bytes
    unsigned int progressPermille;        // 20  0..1000; 1000 = the task is complete
    unsigned int accelerationSpeed;       // 24  extra bytes per second from acceleration
    unsigned int fileCount;               // 28  files of the task (1 for a single file)
    unsigned char accelerationActive;     // 32  1 = acceleration is working on this task
    unsigned char mode;                   // 33  see TaskModeSetsFlag
    unsigned char kind;                   // 34  kTaskKind...
    unsigned char noSave;                 // 35  1 = not to be kept in the task list
    unsigned char shared;                 // 36  1 = the task is shared
    unsigned char reserved[11];           // 37
};
static_assert(sizeof(TaskInfo) == 48, "TaskInfo layout");
static_assert(offsetof(TaskInfo, totalSize) == 4 && offsetof(TaskInfo, downloadedSize) == 12 &&
                  offsetof(TaskInfo, accelerationActive) == 32 && offsetof(TaskInfo, kind) == 34,
              "TaskInfo layout");

// INetEngine::GetPieceMap fills its buffer with this head followed by the
// piece bits: one bit per piece, most significant bit first, pieceCount bits
// in PieceMapBitBytes(pieceCount) bytes.
struct PieceMapHeader {
    unsigned int pieceSize;   // 0  bytes per piece
    unsigned int pieceCount;  // 4  pieces of the task = bits in the map
};
static_assert(sizeof(PieceMapHeader) == 8, "PieceMapHeader layout");

constexpr unsigned int PieceMapBitBytes(unsigned int pieceCount) { return (pieceCount + 7) / 8; }
// The buffer size GetPieceMap needs for a task of pieceCount pieces.
constexpr unsigned int PieceMapBufferSize(unsigned int pieceCount) {
    return sizeof(PieceMapHeader) + PieceMapBitBytes(pieceCount);
}
// Piece k is bit 7 - (k mod 8) of byte k / 8.
inline bool PieceMapHasPiece(const unsigned char* bits, unsigned int k) {
    return (bits[k / 8] >> (7 - k % 8)) & 1;
}
inline void PieceMapSetPiece(unsigned char* bits, unsigned int k) {
    bits[k / 8] = static_cast<unsigned char>(bits[k / 8] | (0x80u >> (k % 8)));
}

// INetEngine::GetEngineFlags.
struct EngineFlags {
    unsigned char flags;         // 0  kEngineFlag... bits
    unsigned char reserved[15];  // 1
};
static_assert(sizeof(EngineFlags) == 16, "EngineFlags layout");

// INetEngine::QueryCloudStatus. The player relies only on the result (0: the
// task may be added to the cloud storage); the state is the engine's own.
struct CloudStatus {
    int state;            // 0
    int reserved[3];      // 4
};
static_assert(sizeof(CloudStatus) == 16, "CloudStatus layout");

// INetEngine::AddTorrentTask fills its buffer with this head followed by the
// names of the torrent's items (itemCount zero-terminated UTF-16 texts, for
// the engine's own use). When the names do not fit the engine returns
// kNetBufferTooSmall with the size needed.
struct TorrentTaskResult {
    char taskHash[kTaskHashLength];          // 0   the task made from the torrent
    char finishedItem[kFinishedItemLength];  // 40  zero-terminated; reported when play ends
    unsigned char reserved[3];               // 81
    unsigned int itemCount;                  // 84  items of the torrent
};
static_assert(sizeof(TorrentTaskResult) == 88, "TorrentTaskResult layout");
static_assert(offsetof(TorrentTaskResult, finishedItem) == 40 &&
                  offsetof(TorrentTaskResult, itemCount) == 84,
              "TorrentTaskResult layout");

// IMediaEngine::GetMediaInfo fills two of these: the picture stream, then the
// sound stream (kind 0 when the media has no such stream).
struct MediaStreamInfo {
    unsigned int kind;           // 0  kStreamKind...
    unsigned int bitsPerSecond;  // 4  data rate of the stream
    unsigned int reserved[2];    // 8
};
static_assert(sizeof(MediaStreamInfo) == 16, "MediaStreamInfo layout");

// One stream of the list the media engine sends with kEngineEventAudioStreams.
constexpr unsigned int kAudioStreamSelected = 1;  // AudioStreamRecord::flags: the stream now playing
struct AudioStreamRecord {
    int streamNumber;    // 0   what SelectAudioStream takes
    int kind;            // 4   kStreamKindAudio for a sound track; other kinds are listed too
    unsigned int flags;  // 8   kAudioStreamSelected
    wchar_t name[128];   // 12  zero-terminated
};
static_assert(sizeof(AudioStreamRecord) == 268, "AudioStreamRecord layout");
static_assert(offsetof(AudioStreamRecord, name) == 12, "AudioStreamRecord layout");

// IMediaEngine::GetSnapshot hands out one block: this head, the pixel bits
// (info.biSizeImage bytes, starting kSnapshotPixelOffset bytes after the head's
// start), then the play position of the picture (MediaTime, kSnapshotTrailerSize
// bytes). The engine allocates the block with CoTaskMemAlloc; the receiver frees
// it with CoTaskMemFree.
struct SnapshotHeader {
    BITMAPINFOHEADER info;  // 0   a packed device-independent bitmap's header
    unsigned int reserved;  // 40  0
};
constexpr int kSnapshotPixelOffset = 44;
constexpr int kSnapshotTrailerSize = 8;
static_assert(sizeof(SnapshotHeader) == kSnapshotPixelOffset, "SnapshotHeader layout");
constexpr unsigned int SnapshotBlockSize(unsigned int pixelBytes) {
    return kSnapshotPixelOffset + pixelBytes + kSnapshotTrailerSize;
}

// GetImageTaskInfo (VexoImageInfo.dll) fills this block for a file in the
// browser's download cache. The player reads the three named fields.
constexpr int kImageTaskInfoLevel = 2;  // the third argument of GetImageTaskInfo: this block
struct ImageTaskInfo {
    unsigned long long fileSize;    // 0    bytes
    unsigned char reserved0[12];    // 8
    char hash[46];                  // 20   ANSI task hash, zero-terminated (empty: not a task)
    wchar_t name[260];              // 66   file name, zero-terminated
    unsigned char reserved1[2046];  // 586
};
static_assert(sizeof(ImageTaskInfo) == 2632, "ImageTaskInfo layout");
static_assert(offsetof(ImageTaskInfo, hash) == 20 && offsetof(ImageTaskInfo, name) == 66,
              "ImageTaskInfo layout");

// One field of a statistics event (SendStat).
constexpr unsigned short kStatTypeUInt32 = 19;    // value.u32
constexpr unsigned short kStatTypeAnsiText = 30;  // value.text: zero-terminated ANSI text
struct StatEntry {
    unsigned int field;   // 0  field number (kStatField...)
    unsigned short type;  // 4  kStatType...
    union {
        unsigned int u32;
        const char* text;
        unsigned char raw[8];
    } value;              // 6  the rest of the 8 bytes is zero
};
static_assert(sizeof(StatEntry) == 14 && offsetof(StatEntry, value) == 6, "StatEntry layout");

// The request record of the HTTP object of NetUtil.dll.
constexpr unsigned int kHttpMethodGet = 0;
constexpr unsigned int kHttpFlagNoCache = 0x1;          // always fetch from the server
constexpr unsigned int kHttpFlagFollowRedirects = 0x2;  // follow redirections
struct HttpRequestRecord {
    unsigned int size;      // 0   sizeof(HttpRequestRecord)
    const wchar_t* url;     // 4   the full address
    unsigned int timeoutMs; // 8   whole request, in milliseconds
    unsigned int method;    // 12  kHttpMethodGet
    unsigned int flags;     // 16  kHttpFlag... bits
};
static_assert(sizeof(HttpRequestRecord) == 20, "HttpRequestRecord layout");

#pragma pack(pop)

// Statistics events and the fields each carries (SendStat's event number and
// StatEntry::field).
constexpr int kStatEventStart = 9;       // fields 26, 27; arguments 2000, 5000
constexpr int kStatEventBuffering = 6;   // fields 20, 22, 23; arguments 1, 5000
constexpr int kStatEventPlayEnd = 11;    // fields 20, 28..31; arguments 0 or 1, 5000
constexpr unsigned int kStatFieldTaskHash = 20;       // text
constexpr unsigned int kStatFieldBufferCause = 22;    // 1 first open, 2 after a seek, 3 stall
constexpr unsigned int kStatFieldBufferMs = 23;       // milliseconds of buffering
constexpr unsigned int kStatFieldHostName = 26;       // text: host executable without folder and ".exe"
constexpr unsigned int kStatFieldHostVersion = 27;    // text: its product or file version
constexpr unsigned int kStatFieldTaskType = 28;       // 2 network task, 1 other
constexpr unsigned int kStatFieldVideoRate = 29;      // picture stream rate / 1000
constexpr unsigned int kStatFieldAudioRate = 30;      // sound stream rate / 1000
constexpr unsigned int kStatFieldPlaySeconds = 31;    // seconds played

// ---------------------------------------------------------------------------
// The upward interface

// Everything below the player reports to it through this one operation: the
// media engine's events (engine_events.h), the skin elements' and windows'
// notifications, the tag module's and the 3D panel's requests.
class IVexoCallBack {
public:
    // 0: one event or request; the result depends on the code (0 when unhandled).
    virtual int OnEngineEvent(int code, int wParam, int lParam) = 0;

protected:
    ~IVexoCallBack() = default;
};

// ---------------------------------------------------------------------------
// Features of the media engine (IMediaEngine::QueryFeature)

// Key frames of the open media. MinGW's headers lack this DirectShow splitter
// interface; it is declared here with its published identifier and shape
// (a reference parameter is a pointer in the binary interface).
inline constexpr GUID IID_IKeyFrameInfo = {
    0x01A5BBD3, 0xFE71, 0x487C, {0xA2, 0xEC, 0xF5, 0x85, 0x91, 0x8A, 0x87, 0x24}};
class IKeyFrameInfo : public IUnknown {
public:
    // 3: number of key frames; S_FALSE when every frame is a key frame.
    virtual HRESULT STDMETHODCALLTYPE GetKeyFrameCount(UINT& count) = 0;
    // 4: key-frame times in timeFormat (the player asks TIME_FORMAT_MEDIA_TIME);
    //    count: in, the room in keyFrames; out, the number written.
    virtual HRESULT STDMETHODCALLTYPE GetKeyFrames(const GUID* timeFormat, MediaTime* keyFrames,
                                                   UINT& count) = 0;

protected:
    ~IKeyFrameInfo() = default;
};

// Byte offsets of key frames in the media file, for the download map.
// {A3600B7E-A6F8-49A5-A987-7C5693ED9704}
inline constexpr GUID IID_IKeyFrameOffsets = {
    0xA3600B7E, 0xA6F8, 0x49A5, {0xA9, 0x87, 0x7C, 0x56, 0x93, 0xED, 0x97, 0x04}};
class IKeyFrameOffsets : public IUnknown {
public:
    // 3: converts count key-frame times given in timeFormat
    //    (TIME_FORMAT_MEDIA_TIME) into their byte offsets in the file.
    virtual HRESULT STDMETHODCALLTYPE GetKeyFrameOffsets(const GUID* timeFormat, UINT count,
                                                         const MediaTime* times,
                                                         long long* byteOffsets) = 0;

protected:
    ~IKeyFrameOffsets() = default;
};

// Sound output: channel mode and speaker level. Its presence also tells the
// player that the media offers the audio-stream menu.
// {E5B8BBDC-538E-4A72-9923-83C41E6498B6}
inline constexpr GUID IID_ISoundChannel = {
    0xE5B8BBDC, 0x538E, 0x4A72, {0x99, 0x23, 0x83, 0xC4, 0x1E, 0x64, 0x98, 0xB6}};
constexpr int kChannelModeMixed = 0;   // both sides mixed into one
constexpr int kChannelModeNormal = 3;  // every channel as the source has it (stereo, 5.1)
constexpr int kChannelModeLeft = 4;    // the left channel on both sides
constexpr int kChannelModeRight = 5;   // the right channel on both sides
constexpr int kOutputLevelStereo = 20; // speaker levels in tenths: 2.0
constexpr int kOutputLevel51 = 51;     // 5.1 surround
class ISoundChannel : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE GetChannelMode(int* mode) = 0;   // 3
    virtual HRESULT STDMETHODCALLTYPE SetChannelMode(int mode) = 0;    // 4: kChannelMode...
    virtual HRESULT STDMETHODCALLTYPE GetOutputLevel(int* level) = 0;  // 5
    virtual HRESULT STDMETHODCALLTYPE SetOutputLevel(int level) = 0;   // 6: kOutputLevel...

protected:
    ~ISoundChannel() = default;
};

// Picture enhancement, switched after IMediaEngine::EnableEnhance.
// {4862285A-9BF7-469A-B2FB-E6FEE55FEC75}
inline constexpr GUID IID_IImageEnhance = {
    0x4862285A, 0x9BF7, 0x469A, {0xB2, 0xFB, 0xE6, 0xFE, 0xE5, 0x5F, 0xEC, 0x75}};
class IImageEnhance : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE GetEnhance(int* on) = 0;  // 3: 1 on, 0 off
    virtual HRESULT STDMETHODCALLTYPE SetEnhance(int on) = 0;   // 4

protected:
    ~IImageEnhance() = default;
};

// 2D-to-3D conversion of the picture.
// {0259E717-5992-449E-ADFE-1CA942BC383A}
inline constexpr GUID IID_IStereo3D = {
    0x0259E717, 0x5992, 0x449E, {0xAD, 0xFE, 0x1C, 0xA9, 0x42, 0xBC, 0x38, 0x3A}};
class IStereo3D : public IUnknown {
public:
    // 3..23: not used by the player; an engine returns E_NOTIMPL.
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;  virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;  virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved17() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0; virtual HRESULT STDMETHODCALLTYPE Reserved22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved23() = 0;
    // 24: mode code 0 (off) to 22, and the parallax of the current format.
    virtual HRESULT STDMETHODCALLTYPE SetMode3D(int code, float parallax) = 0;

protected:
    ~IStereo3D() = default;
};

// The object through which the tag module draws over the picture. The player
// only hands it on to the tag module; it is an IUnknown to the player.
// {706C07A9-5518-427A-824C-E167703ADFAE}
inline constexpr GUID IID_ITagOverlay = {
    0x706C07A9, 0x5518, 0x427A, {0x82, 0x4C, 0xE1, 0x67, 0x70, 0x3A, 0xDF, 0xAE}};

// ---------------------------------------------------------------------------
// The media engine (VexoPlayMedia.dll): decodes and draws into a window.

class IMediaEngine {
public:
    // Window messages
    // 0: message 0x500 that reached the host window, passed on unchanged.
    virtual int HandleMessage(int message, int wParam, int lParam) = 0;

    // Opening and transport
    virtual int Open(const wchar_t* link, int reserved, MediaTime start) = 0;  // 1: reserved 0; 0 = accepted
    virtual int Reserved2() = 0; virtual int Reserved3() = 0; virtual int Reserved4() = 0;  // 2..4
    virtual int Play() = 0;                          // 5: starts or resumes
    virtual int Close() = 0;                         // 6: stops and unloads the media
    virtual int Pause() = 0;                         // 7
    virtual int GetState(int* state) = 0;            // 8: play state; 0 or 1 = nothing open
    virtual int GetPosition(MediaTime* position) = 0;// 9
    virtual int SetPosition(MediaTime position) = 0; // 10: seeks
    virtual unsigned char CanSeek() = 0;             // 11: non-zero when seeking is possible
    virtual int SetFlag12(int value) = 0;            // 12: the player passes 0
    virtual int GetDuration(MediaTime* duration) = 0;// 13
    virtual int Reserved14() = 0;                    // 14

    // Sound
    virtual int SetMute(int mute) = 0;               // 15: 1 mutes, 0 unmutes
    virtual int GetVolume(int* volume) = 0;          // 16: 0..100
    virtual int SetVolume(int volume) = 0;           // 17: 0..100
    virtual int Reserved18() = 0; virtual int Reserved19() = 0; virtual int Reserved20() = 0;  // 18..20

    // Picture and sound channel
    virtual int GetViewFrame(int* mode, int* scratch) = 0;  // 21: frame mode 0..3
    virtual int SetAspect(int aspect, int stretch) = 0;     // 22: kAspect..., stretch = cinema flag
    virtual int GetSoundChannel(int* channel) = 0;          // 23: kSound...
    virtual int SetSoundChannel(int channel) = 0;           // 24: kSound...
    virtual int Reserved25() = 0; virtual int Reserved26() = 0; virtual int Reserved27() = 0;  // 25..27
    virtual int Reserved28() = 0; virtual int Reserved29() = 0;                                // 28..29
    virtual int GetVideoSize(int* width, int* height) = 0;  // 30: picture size in pixels; 0 = known
    virtual int GetRate(int* bytesPerSecond) = 0;           // 31: current data rate
    // 32: the current picture as one block (SnapshotHeader); *picture receives
    //     it, *size its length in bytes; 0 = taken. reserved is 0.
    virtual int GetSnapshot(unsigned char** picture, int reserved, int* size) = 0;
    virtual int GetBufferPercent(int* percent) = 0;         // 33: buffer fill 0..100
    virtual int Reserved34() = 0; virtual int Reserved35() = 0; virtual int Reserved36() = 0;  // 34..36
    virtual int GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound) = 0;  // 37: 0 = filled
    virtual int Reserved38() = 0; virtual int Reserved39() = 0; virtual int Reserved40() = 0;  // 38..40

    // Wiring
    virtual int SetVideoWindow(HWND window) = 0;            // 41: draws into that window
    virtual int AttachNet(INetEngine** net) = 0;            // 42: the player's pointer's address; 0 = attached
    virtual int Reserved43() = 0; virtual int Reserved44() = 0;                                // 43..44
    virtual int SetEventSink(IVexoCallBack* sink) = 0;      // 45: events start to flow
    // 46: repaints the current picture; rect is a four-int buffer of the
    //     engine's own use, or null (right after a seek).
    virtual int RefreshAfterSeek(RECT* rect) = 0;
    virtual int Reserved47() = 0;                           // 47
    virtual int SelectAudioStream(int streamNumber) = 0;    // 48: a record's streamNumber; 0 = switched
    virtual int Reserved49() = 0;                           // 49
    // 50: self is this engine, feature one of the IID_... above; 0 = the
    //     feature exists and *object holds its interface with a reference
    //     added; otherwise *object is null.
    virtual int QueryFeature(IMediaEngine* self, const GUID* feature, void** object) = 0;
    virtual int Reserved51() = 0; virtual int Reserved52() = 0; virtual int Reserved53() = 0;  // 51..53
    virtual int Reserved54() = 0; virtual int Reserved55() = 0; virtual int Reserved56() = 0;  // 54..56
    virtual int Reserved57() = 0; virtual int Reserved58() = 0; virtual int Reserved59() = 0;  // 57..59
    virtual int Configure(int value) = 0;                   // 60: kMediaConfigureValue after start-up

    // Enhancement, source, 3D
    virtual int EnableEnhance(int enable, int mode) = 0;    // 61: the player passes 1, 1; 0 = enabled
    virtual int Reserved62() = 0; virtual int Reserved63() = 0; virtual int Reserved64() = 0;  // 62..64
    virtual int GetSourceKind(int* kind) = 0;               // 65: kSourceKind... or another kind
    virtual int Reserved66() = 0; virtual int Reserved67() = 0;                                // 66..67
    virtual int IsEnhanceOn() = 0;                          // 68: non-zero while enhancement is on
    virtual int Init3D() = 0;                               // 69: prepares 2D-to-3D conversion

protected:
    ~IMediaEngine() = default;
};

// ---------------------------------------------------------------------------
// The network engine (VexoNet.dll): downloads tasks named by task hashes.

class INetEngine {
public:
    virtual int Reserved0() = 0; virtual int Reserved1() = 0;                                  // 0..1
    virtual int TaskOpening(const char* taskHash) = 0;                  // 2: the player starts opening it
    virtual int Reserved3() = 0; virtual int Reserved4() = 0;                                  // 3..4
    virtual int SetTaskPaused(const char* taskHash, int paused) = 0;    // 5: 1 holds downloading, 0 releases
    virtual int Reserved6() = 0; virtual int Reserved7() = 0;                                  // 6..7
    virtual int QueryCloudStatus(CloudStatus* status) = 0;              // 8: 0 = cloud storage offered
    virtual int Start() = 0;                                            // 9: engine running; also a restart
    // 10: adds a task for a link; fills the 40-byte hash buffer; 0 = added.
    //     pageAddress is the referring page; the player passes flag 1.
    virtual int AddTask(const char* link, char* taskHash, const char* pageAddress, int flag) = 0;
    virtual int Reserved11() = 0; virtual int Reserved12() = 0; virtual int Reserved13() = 0;  // 11..13
    virtual int GetEngineFlags(EngineFlags* flags) = 0;                 // 14
    virtual int Reserved15() = 0; virtual int Reserved16() = 0; virtual int Reserved17() = 0;  // 15..17
    virtual int StopTask(const char* taskHash, int reserved) = 0;       // 18: stops downloading; reserved 0
    virtual int SetPlayingTask(const char* taskHash, int reserved) = 0; // 19: the one being played; reserved 0
    virtual int Reserved20() = 0; virtual int Reserved21() = 0; virtual int Reserved22() = 0;  // 20..22
    virtual int Reserved23() = 0; virtual int Reserved24() = 0;                                // 23..24
    // 25: PieceMapHeader and bits into buffer; *bufferSize: in, bytes of the
    //     buffer; out, bytes written, or bytes needed with kNetBufferTooSmall.
    //     kNetNotReady while the map is not known.
    virtual int GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) = 0;
    virtual int Reserved26() = 0;                                       // 26
    virtual int GetTaskInfo(const char* taskHash, TaskInfo* info) = 0;  // 27: 0 = filled
    virtual int Reserved28() = 0; virtual int Reserved29() = 0;                                // 28..29
    // 30: adds the task of a torrent file (UTF-16 path); TorrentTaskResult into
    //     result; *resultSize as in GetPieceMap (kNetBufferTooSmall: ask again).
    virtual int AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result, int* resultSize) = 0;
    virtual int Reserved31() = 0; virtual int Reserved32() = 0; virtual int Reserved33() = 0;  // 31..33
    virtual int Reserved34() = 0; virtual int Reserved35() = 0;                                // 34..35
    // 36: an ad address for the task (kAdQuery... mode) as zero-terminated
    //     UTF-16 text in result; *size: in, characters of room; out, characters
    //     of the address without its zero (kNetBufferTooSmall: ask again with
    //     one more than that). kNetNotKnownYet or kNetBusy: ask again later.
    virtual int BufferAdQuery(int mode, const char* taskHash, int* size, wchar_t* result) = 0;
    virtual int Reserved37() = 0; virtual int Reserved38() = 0;                                // 37..38
    // 39: adds a live channel; taskHash holds the live identifier (40 bytes),
    //     which the engine may rewrite; the player passes flag 1.
    //     0, kNetTaskKnown and kNetTaskRunning are success, as for AddTask.
    virtual int AddLiveTask(const char* channel, char* taskHash, int flag) = 0;
    virtual int Reserved40() = 0;                                       // 40
    virtual int DeleteTask(const char* taskHash) = 0;                   // 41: removes the task
    virtual int Reserved42() = 0;                                       // 42
    virtual int ReportPlayRate(const char* taskHash, int kilobytesPerSecond) = 0;  // 43: when playing starts

protected:
    ~INetEngine() = default;
};

// ---------------------------------------------------------------------------
// The HTTP object of NetUtil.dll (NetUtil_CreateHttp): one GET at a time.

class INetUtilHttp {
public:
    virtual int Request(const HttpRequestRecord* request) = 0;  // 0: sets up and sends; 0 = sent
    virtual int WaitResult() = 0;                              // 1: waits for the end; 0 = succeeded
    virtual int Reserved2() = 0; virtual int Reserved3() = 0;                                  // 2..3
    virtual int Reserved4() = 0; virtual int Reserved5() = 0;                                  // 4..5
    virtual int GetBodyLength() = 0;                           // 6: bytes of the response body
    virtual int ReadBody(char* buffer, int length) = 0;        // 7: copies the body; bytes copied

protected:
    ~INetUtilHttp() = default;
};

}  // namespace vexo

// ---------------------------------------------------------------------------
// Library exports
//
// Every export is __cdecl: the caller removes the arguments, so a library and
// a caller that disagree about an argument the library ignores (_ClearVexoNet
// gets a second one) still leave the stack as it was, and the names need no
// stdcall fix-up. A library defines the functions below (extern "C") and pins
// each export name in its .def file:
//     _InitVexoMedia = InitVexoMedia      _ClearVexoMedia = ClearVexoMedia
//     _InitVexoNet = InitVexoNet          _ClearVexoNet = ClearVexoNet
//     SendStat    GetImageTaskInfo    NetUtil_CreateHttp    NetUtil_DestroyHttp
// The player never links them: it finds them by name (GetProcAddress with the
// kExport... texts) and calls them through the ...Fn types.
extern "C" {
// Fills *engine and returns a handle for ClearVexoMedia; success is judged by *engine alone.
int __cdecl InitVexoMedia(vexo::IMediaEngine** engine);
int __cdecl ClearVexoMedia(int handle);
// Fills *engine and returns a handle for ClearVexoNet.
int __cdecl InitVexoNet(vexo::INetEngine** engine);
int __cdecl ClearVexoNet(int handle, int reserved);  // reserved 0
// One statistics event: count entries; argA and argB as listed at kStatEvent...
int __cdecl SendStat(int event, const vexo::StatEntry* entries, int count, int argA, int argB);
// Fills info for a file of the browser's download cache; level kImageTaskInfoLevel.
int __cdecl GetImageTaskInfo(const wchar_t* path, vexo::ImageTaskInfo* info, int level);
// Fills *http with a new HTTP object; 0 = created.
int __cdecl NetUtil_CreateHttp(vexo::INetUtilHttp** http);
int __cdecl NetUtil_DestroyHttp(vexo::INetUtilHttp* http);
}

namespace vexo {

using InitVexoMediaFn = decltype(&::InitVexoMedia);
using ClearVexoMediaFn = decltype(&::ClearVexoMedia);
using InitVexoNetFn = decltype(&::InitVexoNet);
using ClearVexoNetFn = decltype(&::ClearVexoNet);
using SendStatFn = decltype(&::SendStat);
using GetImageTaskInfoFn = decltype(&::GetImageTaskInfo);
using NetUtilCreateHttpFn = decltype(&::NetUtil_CreateHttp);
using NetUtilDestroyHttpFn = decltype(&::NetUtil_DestroyHttp);

constexpr char kExportInitVexoMedia[] = "_InitVexoMedia";
constexpr char kExportClearVexoMedia[] = "_ClearVexoMedia";
constexpr char kExportInitVexoNet[] = "_InitVexoNet";
constexpr char kExportClearVexoNet[] = "_ClearVexoNet";
constexpr char kExportSendStat[] = "SendStat";
constexpr char kExportGetImageTaskInfo[] = "GetImageTaskInfo";
constexpr char kExportNetUtilCreateHttp[] = "NetUtil_CreateHttp";
constexpr char kExportNetUtilDestroyHttp[] = "NetUtil_DestroyHttp";

// The libraries and the terminal, by file name in the install folder.
constexpr wchar_t kMediaEngineModule[] = L"VexoPlayMedia.dll";
constexpr wchar_t kNetEngineModule[] = L"VexoNet.dll";
constexpr wchar_t kStatisticsModule[] = L"VexoStatistic.dll";
constexpr wchar_t kImageInfoModule[] = L"VexoImageInfo.dll";  // next to the player's own library
constexpr wchar_t kNetUtilModule[] = L"NetUtil.dll";
constexpr wchar_t kTerminalExecutable[] = L"VexoTerminal.exe";
// The network engine needs the terminal process; its window has this title.
constexpr wchar_t kTerminalWindowTitle[] = L"Vexo Terminal";

}  // namespace vexo
