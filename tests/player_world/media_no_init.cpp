// A media engine library that loads but has no _InitVexoMedia: what the
// player meets when VexoPlayMedia.dll in the install folder is damaged or of
// another product. Only the clearing export is there, and it does nothing.
#include "controller/engine_interfaces.h"

extern "C" int __cdecl ClearVexoMedia(int /*handle*/) { return 0; }
