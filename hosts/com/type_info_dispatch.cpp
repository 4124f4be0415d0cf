/*
 * Loads the module's type library once at construction and answers the IDispatch questions from
 * one interface's type information. If loading fails the object still exists: the count is 0 and
 * the other calls fail.
 */
#include "hosts/com/type_info_dispatch.h"

#include "hosts/com/com_module.h"

#include <oleauto.h>

namespace vexo::com {

ComRef<ITypeLib> LoadModuleTypeLib() {
    ComRef<ITypeLib> library;
    // A null handle would make GetModuleFileNameW name the process's executable, so
    // SetModuleInstance must have run first.
    if (!ModuleInstance()) return library;
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(ModuleInstance(), path, MAX_PATH);
    // A result equal to MAX_PATH means the path was cut off, and a cut path could name another
    // file.
    if (length == 0 || length >= MAX_PATH) return library;
    ::LoadTypeLibEx(path, REGKIND_NONE, library.put());
    return library;
}

TypeInfoDispatch::TypeInfoDispatch(REFIID iid) : library_(LoadModuleTypeLib()) {
    if (library_) library_->GetTypeInfoOfGuid(iid, info_.put());
}

HRESULT TypeInfoDispatch::GetTypeInfoCount(UINT* count) const {
    if (!count) return E_POINTER;
    *count = info_ ? 1 : 0;
    return S_OK;
}

HRESULT TypeInfoDispatch::GetTypeInfo(UINT index, ITypeInfo** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!info_) return E_UNEXPECTED;
    *out = info_.get();
    // The caller owns this reference; info_ keeps its own.
    info_->AddRef();
    return S_OK;
}

HRESULT TypeInfoDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
    if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!info_) return E_UNEXPECTED;
    return ::DispGetIDsOfNames(info_.get(), names, count, ids);
}

HRESULT TypeInfoDispatch::Invoke(void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* exception, UINT* argError) const {
    if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!info_) return E_UNEXPECTED;
    return info_->Invoke(self, id, flags, params, result, exception, argError);
}

}  // namespace vexo::com
