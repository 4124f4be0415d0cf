// NetUtil.dll's exports: the player's HTTP objects, made and released here.
#include "standins/netutil/http_object.h"

#include <new>
#include <type_traits>

extern "C" int __cdecl NetUtil_CreateHttp(vexo::INetUtilHttp** http) {
    if (!http) return -1;
    *http = new (std::nothrow) vexo::netutil::HttpObject();
    return *http ? 0 : -1;
}

// Deletes through the concrete class, whose destructor cancels and joins a running request, so
// this call can wait for the worker.
extern "C" int __cdecl NetUtil_DestroyHttp(vexo::INetUtilHttp* http) {
    if (!http) return -1;
    delete static_cast<vexo::netutil::HttpObject*>(http);
    return 0;
}

// Breaks the build when an export no longer matches the function pointer type declared for its
// callers.
static_assert(std::is_same<decltype(&NetUtil_CreateHttp), vexo::NetUtilCreateHttpFn>::value &&
                  std::is_same<decltype(&NetUtil_DestroyHttp), vexo::NetUtilDestroyHttpFn>::value,
              "export signatures");
