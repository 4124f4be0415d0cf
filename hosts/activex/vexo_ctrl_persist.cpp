// The control's persisted property list, the page's <param> elements: the
// extent, then the start-up parameters in this order. Integers are stored
// into the controller's fields directly and strings go through their
// setters, both as the start-up parameter table applies them; a name the
// page leaves out keeps the controller's default.
#include "hosts/activex/vexo_ctrl.h"

#include "hosts/script/script_members.h"
#include "hosts/script/startup_parameters.h"

namespace vexo::activex {

namespace {

const com::PersistedProperty kPersistedProperties[] = {
    {L"_cx", VT_UI4},          {L"_cy", VT_UI4},         {L"URL", VT_BSTR},        {L"Autoplay", VT_I4},
    {L"Mute", VT_I4},          {L"Showcontrol", VT_I4},  {L"Volume", VT_I4},       {L"NumLoop", VT_I4},
    {L"SoundTrack", VT_I4},    {L"SkipBegin", VT_I4},    {L"SkipEnd", VT_I4},      {L"EnableTextAd", VT_I4},
    {L"NextWebPage", VT_BSTR}, {L"VexoAdUrl", VT_BSTR},  {L"VexoTextAdUrl", VT_BSTR},
};
constexpr std::size_t kPersistedCount = sizeof kPersistedProperties / sizeof *kPersistedProperties;
constexpr std::size_t kWidthIndex = 0;
constexpr std::size_t kHeightIndex = 1;

// The controller fields the direct parameters are stored in, read back.
struct StoredField {
    const char* name;
    int (CVexoCtrlBase::*read)() const;
};
const StoredField kStoredFields[] = {
    {"Autoplay", &CVexoCtrlBase::Autoplay},
    {"Mute", &CVexoCtrlBase::StartupMute},
    {"Showcontrol", &CVexoCtrlBase::StartupShowcontrol},
    {"Volume", &CVexoCtrlBase::StartupVolume},
    {"NumLoop", &CVexoCtrlBase::NumLoop},
    {"SoundTrack", &CVexoCtrlBase::StartupSoundTrack},
    {"SkipBegin", &CVexoCtrlBase::SkipBegin},
    {"SkipEnd", &CVexoCtrlBase::SkipEnd},
};

// The parameter's default when the controller keeps no field for it yet.
int StoredValue(const CVexoCtrlBase& ctrl, const script::StartupParameter& parameter) {
    for (const StoredField& field : kStoredFields)
        if (::lstrcmpiA(field.name, parameter.name) == 0) return (ctrl.*field.read)();
    return parameter.defaultNumber;
}

const script::StartupParameter* ParameterOf(std::size_t index) {
    char name[32];
    ::WideCharToMultiByte(CP_ACP, 0, kPersistedProperties[index].name, -1, name, sizeof name, nullptr, nullptr);
    return script::FindStartupParameter(name);
}

}  // namespace

HRESULT CVexoCtrl::WriteProperty(std::size_t index, const VARIANT& value) {
    if (index == kWidthIndex || index == kHeightIndex) {
        (index == kWidthIndex ? extent_.cx : extent_.cy) = static_cast<LONG>(value.ulVal);
        return S_OK;
    }
    const script::StartupParameter* parameter = ParameterOf(index);
    if (!parameter) return E_UNEXPECTED;
    script::ScriptData data;
    if (value.vt == VT_BSTR) {
        data.text.assign(value.bstrVal ? value.bstrVal : L"", ::SysStringLen(value.bstrVal));
        if (parameter->ignoreEmpty && data.text.empty()) return S_OK;
    } else {
        data.number = static_cast<int>(value.lVal);
    }
    // A parameter the controller has no field for yet is read and dropped.
    if (parameter->apply) parameter->apply(*this, data);
    dirty_ = true;
    return S_OK;
}

// What is saved is what a later load gives back: the extent, the fields as
// stored, and the strings as their getters read them. A value the
// controller keeps nowhere yet is saved as its default.
HRESULT CVexoCtrl::ReadProperty(std::size_t index, VARIANT* value) {
    const com::PersistedProperty& property = kPersistedProperties[index];
    value->vt = property.type;
    if (index == kWidthIndex || index == kHeightIndex) {
        value->ulVal = static_cast<ULONG>(index == kWidthIndex ? extent_.cx : extent_.cy);
        return S_OK;
    }
    const script::StartupParameter* parameter = ParameterOf(index);
    if (!parameter) return E_UNEXPECTED;
    if (property.type == VT_BSTR) {
        std::wstring text;
        for (const script::ScriptMember& member : script::kScriptMembers)
            if (member.get && ::lstrcmpiA(member.comName, parameter->name) == 0) {
                script::ScriptData data;
                member.get(*this, &data);
                text = data.text;
            }
        value->bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    value->lVal = StoredValue(*this, *parameter);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = CLSID_VexoCtrl;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP CVexoCtrl::InitNew() { return S_OK; }

STDMETHODIMP CVexoCtrl::Load(IStream* stream) {
    return com::LoadFromStream(stream, kPersistedProperties, kPersistedCount, *this);
}

STDMETHODIMP CVexoCtrl::Save(IStream* stream, BOOL clearDirty) {
    const HRESULT hr = com::SaveToStream(stream, kPersistedProperties, kPersistedCount, *this);
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

STDMETHODIMP CVexoCtrl::GetSizeMax(ULARGE_INTEGER*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::InitNew(IStorage* storage) { return storage ? S_OK : E_POINTER; }

STDMETHODIMP CVexoCtrl::Load(IStorage* storage) {
    return com::LoadFromStorage(storage, kPersistedProperties, kPersistedCount, *this);
}

STDMETHODIMP CVexoCtrl::Save(IStorage* storage, BOOL) {
    const HRESULT hr = com::SaveToStorage(storage, kPersistedProperties, kPersistedCount, *this);
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
}

STDMETHODIMP CVexoCtrl::SaveCompleted(IStorage*) { return S_OK; }

STDMETHODIMP CVexoCtrl::HandsOffStorage() { return S_OK; }

STDMETHODIMP CVexoCtrl::Load(IPropertyBag* bag, IErrorLog* log) {
    return com::LoadFromPropertyBag(bag, log, kPersistedProperties, kPersistedCount, *this);
}

STDMETHODIMP CVexoCtrl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    const HRESULT hr = com::SaveToPropertyBag(bag, kPersistedProperties, kPersistedCount, *this);
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

}  // namespace vexo::activex
