// The basic types of the browser plug-in interface on 32-bit Windows: error
// and reason codes, the instance record, the window record, streams, saved
// data, printing and events, and the variables either side may ask about.
#pragma once

#include <cstddef>
#include <cstdint>

typedef unsigned char NPBool;
typedef int16_t NPError;
typedef int16_t NPReason;
typedef char* NPMIMEType;

// Error codes every entry point and instance function returns.
constexpr NPError NPERR_NO_ERROR = 0;
constexpr NPError NPERR_GENERIC_ERROR = 1;
constexpr NPError NPERR_INVALID_INSTANCE_ERROR = 2;
constexpr NPError NPERR_INVALID_FUNCTABLE_ERROR = 3;
constexpr NPError NPERR_MODULE_LOAD_FAILED_ERROR = 4;
constexpr NPError NPERR_OUT_OF_MEMORY_ERROR = 5;
constexpr NPError NPERR_INVALID_PLUGIN_ERROR = 6;
constexpr NPError NPERR_INVALID_PLUGIN_DIR_ERROR = 7;
constexpr NPError NPERR_INCOMPATIBLE_VERSION_ERROR = 8;
constexpr NPError NPERR_INVALID_PARAM = 9;
constexpr NPError NPERR_INVALID_URL = 10;
constexpr NPError NPERR_FILE_NOT_FOUND = 11;
constexpr NPError NPERR_NO_DATA = 12;
constexpr NPError NPERR_STREAM_NOT_SEEKABLE = 13;

// Why a stream or a URL request ended.
constexpr NPReason NPRES_DONE = 0;
constexpr NPReason NPRES_NETWORK_ERR = 1;
constexpr NPReason NPRES_USER_BREAK = 2;

// How an instance is shown (NPP_New's mode).
constexpr uint16_t NP_EMBED = 1;  // inside a page, from <embed> or <object>
constexpr uint16_t NP_FULL = 2;   // the whole window

// Stream delivery kinds (NPP_NewStream's stype).
constexpr uint16_t NP_NORMAL = 1;
constexpr uint16_t NP_SEEK = 2;
constexpr uint16_t NP_ASFILE = 3;
constexpr uint16_t NP_ASFILEONLY = 4;

// One plug-in instance: pdata is the plug-in's, ndata the browser's.
typedef struct _NPP {
    void* pdata;
    void* ndata;
} NPP_t;
typedef NPP_t* NPP;

typedef struct _NPRect {
    uint16_t top;
    uint16_t left;
    uint16_t bottom;
    uint16_t right;
} NPRect;

typedef enum {
    NPWindowTypeWindow = 1,    // window is an HWND
    NPWindowTypeDrawable = 2,  // window is an HDC (windowless instances)
} NPWindowType;

// What NPP_SetWindow hands the plug-in. A null `window` means the browser
// takes the window away. On Windows the record ends there.
typedef struct _NPWindow {
    void* window;
    int32_t x;  // top-left corner relative to the page
    int32_t y;
    uint32_t width;
    uint32_t height;
    NPRect clipRect;  // the visible part, in the same coordinates as x and y
    NPWindowType type;
} NPWindow;

// Data an instance leaves behind for its successor on the same page.
typedef struct _NPSavedData {
    int32_t len;
    void* buf;
} NPSavedData;

typedef struct _NPStream {
    void* pdata;  // the plug-in's
    void* ndata;  // the browser's
    const char* url;
    uint32_t end;  // length in bytes, 0 when unknown
    uint32_t lastmodified;
    void* notifyData;
    const char* headers;  // response headers, null for non-HTTP streams
} NPStream;

typedef struct _NPByteRange {
    int32_t offset;
    uint32_t length;
    struct _NPByteRange* next;
} NPByteRange;

typedef struct _NPFullPrint {
    NPBool pluginPrinted;
    NPBool printOne;
    void* platformPrint;
} NPFullPrint;

typedef struct _NPEmbedPrint {
    NPWindow window;
    void* platformPrint;
} NPEmbedPrint;

typedef struct _NPPrint {
    uint16_t mode;  // NP_FULL or NP_EMBED
    union {
        NPFullPrint fullPrint;
        NPEmbedPrint embedPrint;
    } print;
} NPPrint;

// A window message for a windowless instance (NPP_HandleEvent).
typedef struct _NPEvent {
    uint16_t event;
    uintptr_t wParam;
    uintptr_t lParam;
} NPEvent;

// A region for NPN_InvalidateRegion: an HRGN on Windows.
typedef void* NPRegion;

// What the plug-in asks the browser (NPN_GetValue) and tells it (NPP_SetValue).
typedef enum {
    NPNVxDisplay = 1,
    NPNVxtAppContext = 2,
    NPNVnetscapeWindow = 3,  // the HWND the plug-in's window lives in
    NPNVjavascriptEnabledBool = 4,
    NPNVasdEnabledBool = 5,
    NPNVisOfflineBool = 6,
    NPNVserviceManager = 10,
    NPNVDOMElement = 11,
    NPNVDOMWindow = 12,
    NPNVToolkit = 13,
    NPNVSupportsXEmbedBool = 14,
    NPNVWindowNPObject = 15,         // the page's window object, retained for the caller
    NPNVPluginElementNPObject = 16,  // the <embed>/<object> element, retained for the caller
    NPNVSupportsWindowless = 17,
    NPNVprivateModeBool = 18,
} NPNVariable;

// What the browser asks the plug-in (NPP_GetValue) and is told (NPN_SetValue).
typedef enum {
    NPPVpluginNameString = 1,
    NPPVpluginDescriptionString = 2,
    NPPVpluginWindowBool = 3,
    NPPVpluginTransparentBool = 4,
    NPPVjavaClass = 5,
    NPPVpluginWindowSize = 6,
    NPPVpluginTimerInterval = 7,
    NPPVpluginScriptableInstance = 10,
    NPPVpluginScriptableIID = 11,
    NPPVjavascriptPushCallerBool = 12,
    NPPVpluginKeepLibraryInMemory = 13,
    NPPVpluginNeedsXEmbed = 14,
    NPPVpluginScriptableNPObject = 15,  // the instance's script object, retained for the caller
    NPPVformValue = 16,
    NPPVpluginUrlRequestsDisplayedBool = 17,
    NPPVpluginWantsAllNetworkStreams = 18,
} NPPVariable;

// Per-address values (NPN_GetValueForURL / NPN_SetValueForURL).
typedef enum {
    NPNURLVCookie = 501,
    NPNURLVProxy = 502,
} NPNURLVariable;

// The layout both sides rely on (32-bit Windows).
static_assert(sizeof(void*) == 4, "these declarations describe the 32-bit interface");
static_assert(sizeof(NPP_t) == 8, "NPP_t");
static_assert(sizeof(NPRect) == 8, "NPRect");
static_assert(sizeof(NPWindowType) == 4, "NPWindowType is an int-sized enum");
static_assert(sizeof(NPWindow) == 32, "NPWindow");
static_assert(offsetof(NPWindow, width) == 12 && offsetof(NPWindow, clipRect) == 20 &&
                  offsetof(NPWindow, type) == 28,
              "NPWindow fields");
static_assert(sizeof(NPSavedData) == 8, "NPSavedData");
static_assert(sizeof(NPStream) == 28 && offsetof(NPStream, end) == 12 &&
                  offsetof(NPStream, headers) == 24,
              "NPStream");
static_assert(sizeof(NPEvent) == 12 && offsetof(NPEvent, wParam) == 4, "NPEvent");
static_assert(sizeof(NPNVariable) == 4 && sizeof(NPPVariable) == 4, "variables are int-sized");
