/*
 * Uses the system's component category manager to create the control's categories and to mark the
 * class as implementing them. Both public functions obtain the manager anew and walk the same
 * table, so a category added there is registered and unmarked without further changes. They need
 * COM to be initialised on the calling thread.
 */
#include "hosts/registration/safety_categories.h"

#include "platform/com.h"
#include "vexo_insert.h"

#include <comcat.h>
#include <objsafe.h>

#include <cwchar>

namespace vexo {
namespace {

struct SafetyCategory {
    // A reference, not a copy: the GUID it is bound to must live as long as the table.
    const GUID& id;
    const wchar_t* description;
};

const SafetyCategory kCategories[] = {
    {CATID_SafeForInitializing, L"Controls safely initializable from persistent data!"},
    {CATID_SafeForScripting, L"Controls safely scriptable!"},
};

constexpr LCID kDescriptionLocale = 0x0409;

HRESULT CategoryManager(ComRef<ICatRegister>* manager) {
    return ::CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                              manager->put_void());
}

}  // namespace

HRESULT RegisterSafetyCategories() {
    ComRef<ICatRegister> manager;
    HRESULT hr = CategoryManager(&manager);
    if (FAILED(hr)) return hr;
    for (const SafetyCategory& c : kCategories) {
        CATEGORYINFO info{};
        info.catid = c.id;
        info.lcid = kDescriptionLocale;
        // Copies at most 127 characters into the 128-character field; the zeroed structure
        // supplies the terminating null if the text is cut.
        std::wcsncpy(info.szDescription, c.description, 127);
        hr = manager->RegisterCategories(1, &info);
        if (FAILED(hr)) return hr;
        // A local copy, because the call takes a pointer to a non-const id.
        CATID id = c.id;
        hr = manager->RegisterClassImplCategories(CLSID_VexoCtrl, 1, &id);
        if (FAILED(hr)) return hr;
    }
    return hr;
}

void UnregisterSafetyCategories() {
    ComRef<ICatRegister> manager;
    if (FAILED(CategoryManager(&manager))) return;
    for (const SafetyCategory& c : kCategories) {
        CATID id = c.id;
        manager->UnRegisterClassImplCategories(CLSID_VexoCtrl, 1, &id);
    }
}

}  // namespace vexo
