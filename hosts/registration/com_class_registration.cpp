/*
 * Applies or undoes two registry scripts, read from the module's resources, and the type library
 * read from the module's file. Registering and removing share RunScript and RunTypeLibrary, with
 * Direction choosing between them, so both work from the same script text and placeholder values.
 * The public functions put a SystemLocaleScope on the stack before their first step, which covers
 * the steps after it. The application id script comes first when registering and last when
 * removing.
 */
#include "hosts/registration/com_class_registration.h"

#include "hosts/registration/registration_ids.h"
#include "hosts/registration/registry_keys.h"
#include "hosts/registration/registry_script_apply.h"
#include "hosts/registration/script_resource.h"
#include "platform/com.h"
#include "resources/registry/script_ids.h"
#include "vexo_insert.h"

#include <oleauto.h>

namespace vexo {
namespace {

// Registration runs under the system default locale, so that what the
// platform does by locale below it (type library, registry text) comes out
// the same for every user who registers.
class SystemLocaleScope {
public:
    SystemLocaleScope() : saved_(::GetThreadLocale()) { ::SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;
    ~SystemLocaleScope() { ::SetThreadLocale(saved_); }

private:
    // The thread's locale from before the switch; the destructor puts it back on the early failure
    // returns too.
    LCID saved_;
};

std::vector<Placeholder> Placeholders(const std::wstring& modulePath) {
    wchar_t classId[39];
    wchar_t libraryId[39];
    BracedGuid(CLSID_VexoCtrl, classId);
    BracedGuid(LIBID_VexoInsertLib, libraryId);
    return {{L"MODULE", modulePath}, {L"APPID", kAppId},       {L"OLEMISC", kOleMiscStatus},
            {L"CLSID", classId},     {L"LIBID", libraryId}};
}

enum class Direction { Register, Unregister };

HRESULT RunScript(HMODULE module, int id, const std::wstring& modulePath, Direction direction) {
    RegistryScript script;
    const HRESULT hr = LoadRegistryScript(module, id, Placeholders(modulePath), &script);
    if (FAILED(hr)) return hr;
    return direction == Direction::Register ? RegisterScript(script) : UnregisterScript(script);
}

// The type library is the module's resource 1, registered under the module path.
HRESULT RunTypeLibrary(const std::wstring& modulePath, Direction direction) {
    ComRef<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it as a side effect; that is left to the
    // explicit call below.
    HRESULT hr = ::LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.put());
    if (FAILED(hr)) return hr;
    if (direction == Direction::Register) {
        return ::RegisterTypeLib(library.get(), const_cast<wchar_t*>(modulePath.c_str()), nullptr);
    }
    // Removal is keyed by the library's id, version, locale and platform, so these are read from
    // the library itself.
    TLIBATTR* attributes = nullptr;
    hr = library->GetLibAttr(&attributes);
    if (FAILED(hr)) return hr;
    hr = ::UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                             attributes->syskind);
    // The attributes belong to the library object and go back to it after their last use; hr keeps
    // the result of the unregistration.
    library->ReleaseTLibAttr(attributes);
    return hr;
}

}  // namespace

HRESULT RegisterComClass(HMODULE module, const std::wstring& modulePath) {
    SystemLocaleScope locale;
    HRESULT hr = RunScript(module, VEXO_APPID_SCRIPT, modulePath, Direction::Register);
    if (FAILED(hr)) return hr;
    hr = RunScript(module, VEXO_CONTROL_SCRIPT, modulePath, Direction::Register);
    if (FAILED(hr)) return hr;
    return RunTypeLibrary(modulePath, Direction::Register);
}

HRESULT UnregisterComClass(HMODULE module, const std::wstring& modulePath) {
    SystemLocaleScope locale;
    HRESULT hr = RunScript(module, VEXO_CONTROL_SCRIPT, modulePath, Direction::Unregister);
    // Runs even when the control script failed, so that failure does not keep the type library
    // registered. If both fail, the script's failure is the one returned.
    const HRESULT library = RunTypeLibrary(modulePath, Direction::Unregister);
    if (SUCCEEDED(hr)) hr = library;
    if (FAILED(hr)) return hr;
    return RunScript(module, VEXO_APPID_SCRIPT, modulePath, Direction::Unregister);
}

}  // namespace vexo
