/*
 * Performs one GET through NetUtil.dll, loading the library anew for each call. The order is
 * fixed: create the object, send the request, wait for its result, ask for the body's length, then
 * read it. The caller's string is assigned only after the last check.
 */
#include "controller/links/netutil_get.h"

#include "controller/engine_interfaces.h"
#include "controller/links/folder_module.h"

namespace vexo {

namespace {

// The resolver's answers change with the link and the time: always ask the
// server, and follow it when it has moved.
constexpr unsigned int kRequestFlags = kHttpFlagNoCache | kHttpFlagFollowRedirects;

// One HTTP object of the library, destroyed through the library's own export.
class HttpObject {
public:
    HttpObject(NetUtilCreateHttpFn create, NetUtilDestroyHttpFn destroy) : destroy_(destroy) {
        // A failed create counts as having made nothing, whatever it wrote to the pointer, so the
        // destructor then skips destroy_.
        if (create(&http_) != kEngineOk) http_ = nullptr;
    }
    // A copy would destroy the same library object twice.
    HttpObject(const HttpObject&) = delete;
    HttpObject& operator=(const HttpObject&) = delete;
    ~HttpObject() {
        if (http_) destroy_(http_);
    }

    INetUtilHttp* get() const { return http_; }

private:
    NetUtilDestroyHttpFn destroy_;
    INetUtilHttp* http_ = nullptr;
};

}  // namespace

bool NetUtilGet(const std::wstring& folder, const std::wstring& url, std::string& body) {
    UniqueModule module = LoadModuleFrom(folder, kNetUtilModule);
    if (!module) return false;
    auto create = FindExport<NetUtilCreateHttpFn>(module, kExportNetUtilCreateHttp);
    auto destroy = FindExport<NetUtilDestroyHttpFn>(module, kExportNetUtilDestroyHttp);
    if (!create || !destroy) return false;

    // Declared after the module and so destroyed before it: destroy is code of that library and
    // must run while it is loaded.
    HttpObject http(create, destroy);
    if (!http.get()) return false;
    // Zero-filled, so that the fields not set below are null or zero.
    HttpRequestRecord request{};
    request.size = sizeof request;
    request.url = url.c_str();
    request.timeoutMs = kNetUtilTimeoutMs;
    request.method = kHttpMethodGet;
    request.flags = kRequestFlags;
    if (http.get()->Request(&request) != kEngineOk || http.get()->WaitResult() != kEngineOk)
        return false;
    const int length = http.get()->GetBodyLength();
    // Checked before the allocation, where a negative length would convert to a huge size.
    if (length <= 0 || length > kNetUtilMaxBodyBytes) return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    const int copied = http.get()->ReadBody(&bytes[0], length);
    if (copied <= 0) return false;
    // The smaller count wins: 480 bytes copied of 500 announced leave 480, and a larger count
    // cannot lengthen the string.
    bytes.resize(static_cast<size_t>(copied < length ? copied : length));
    body = std::move(bytes);
    return true;
}

}  // namespace vexo
