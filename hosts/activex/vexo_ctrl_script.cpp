// IVexoCtrl and IDispatch. Each member forwards through its row of the
// script table (by DISPID) to the controller operation the row carries; the
// rules of this binding sit around the row: a null out pointer answers
// S_FALSE, a closing controller leaves outputs untouched and ignores
// writes, and a row without an operation answers E_NOTIMPL.
#include "hosts/activex/vexo_ctrl.h"

#include "hosts/script/script_members.h"

#include <algorithm>

namespace vexo::activex {

namespace {

// The DISPIDs whose rows this binding reaches directly.
constexpr int kSoundTrackId = 21;

// The copy is counted by length, so embedded zero characters survive. An empty string still gives
// a non-null BSTR, which lets callers take null to mean out of memory.
BSTR AllocText(const std::wstring& text) {
    return ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// A null BSTR counts as an empty string: SysStringLen gives 0 for it, and L"" takes its place
// because a wstring may not be built from a null pointer.
std::wstring TextOf(BSTR value) { return std::wstring(value ? value : L"", ::SysStringLen(value)); }

}  // namespace

// The checks run in a fixed order: a row without a getter answers E_NOTIMPL even for a null out,
// and a null out answers S_FALSE even while closing. GetText, CallForNumber and CallForText keep
// the same order.
HRESULT CVexoCtrl::GetNumber(int dispid, LONG* out) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->get) return E_NOTIMPL;
    if (!out) return S_FALSE;
    if (Closing()) return S_OK;
    script::ScriptData value;
    // Seeded with the caller's number, so a getter that succeeds without setting value.number
    // leaves *out as it was: 5 in, 5 out.
    value.number = static_cast<int>(*out);
    const HRESULT hr = row->get(*this, &value);
    if (SUCCEEDED(hr)) *out = value.number;
    return hr;
}

// The dispid must name a row whose put reads a number: only data.number is filled here, and the
// kind is not checked.
HRESULT CVexoCtrl::PutNumber(int dispid, LONG value) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->put) return E_NOTIMPL;
    if (Closing()) return S_OK;
    script::ScriptData data;
    data.number = static_cast<int>(value);
    return row->put(*this, data);
}

// *out is written once, after both the getter and the allocation have succeeded; its old value is
// neither read nor freed. The new BSTR then belongs to the caller, who releases it with
// SysFreeString.
HRESULT CVexoCtrl::GetText(int dispid, BSTR* out) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->get) return E_NOTIMPL;
    if (!out) return S_FALSE;
    if (Closing()) return S_OK;
    script::ScriptData value;
    const HRESULT hr = row->get(*this, &value);
    if (FAILED(hr)) return hr;
    BSTR text = AllocText(value.text);
    if (!text) return E_OUTOFMEMORY;
    *out = text;
    return hr;
}

// The row gets a copy of the text, so the caller keeps ownership of value, and a null value
// arrives as an empty string.
HRESULT CVexoCtrl::PutText(int dispid, BSTR value) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->put) return E_NOTIMPL;
    if (Closing()) return S_OK;
    script::ScriptData data;
    data.text = TextOf(value);
    return row->put(*this, data);
}

HRESULT CVexoCtrl::CallRow(int dispid, const script::ScriptData& argument, script::ScriptData* result) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->call) return E_NOTIMPL;
    if (Closing()) return S_OK;
    // Gives the row somewhere to write when the caller wants no result, as Play, Pause and Stop
    // do, so row->call is not handed a null pointer.
    script::ScriptData ignored;
    return row->call(*this, argument, result ? result : &ignored);
}

// Serves members that the interface presents as property reads but that run the row's call
// operation with an empty argument: get_Rate, get_CurTaskProcess and get_AudioStreamNum. Moving
// one to GetNumber would make it depend on the row's get instead.
HRESULT CVexoCtrl::CallForNumber(int dispid, LONG* out) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->call) return E_NOTIMPL;
    if (!out) return S_FALSE;
    if (Closing()) return S_OK;
    script::ScriptData value;
    value.number = static_cast<int>(*out);
    const HRESULT hr = row->call(*this, script::ScriptData(), &value);
    if (SUCCEEDED(hr)) *out = value.number;
    return hr;
}

// The argument may be null, as VxmReadMovieList passes it, and then reaches the row as empty text.
// Ownership of *out follows GetText.
HRESULT CVexoCtrl::CallForText(int dispid, BSTR argument, BSTR* out) {
    const script::ScriptMember* row = script::FindMemberById(dispid);
    if (!row || !row->call) return E_NOTIMPL;
    if (!out) return S_FALSE;
    if (Closing()) return S_OK;
    script::ScriptData request;
    request.text = TextOf(argument);
    script::ScriptData value;
    const HRESULT hr = row->call(*this, request, &value);
    if (FAILED(hr)) return hr;
    BSTR text = AllocText(value.text);
    if (!text) return E_OUTOFMEMORY;
    *out = text;
    return hr;
}

// The number is the DISPID that picks the row, and a getter shares it with its setter. A wrong
// number would still compile and reach another member's row.
STDMETHODIMP CVexoCtrl::get_URL(BSTR* out) { return GetText(1, out); }
STDMETHODIMP CVexoCtrl::put_URL(BSTR value) { return PutText(1, value); }
STDMETHODIMP CVexoCtrl::get_Autoplay(LONG* out) { return GetNumber(2, out); }

// Stored as given, without the script setter's side effects.
STDMETHODIMP CVexoCtrl::put_Autoplay(LONG value) {
    // This bypasses the put of row 2, so the Closing() test that PutNumber would make is repeated
    // here; a dropped write still answers S_OK.
    if (!Closing()) SetAutoplay(static_cast<int>(value));
    return S_OK;
}

STDMETHODIMP CVexoCtrl::get_Mute(LONG* out) { return GetNumber(3, out); }
STDMETHODIMP CVexoCtrl::put_Mute(LONG value) { return PutNumber(3, value); }
STDMETHODIMP CVexoCtrl::get_Showcontrol(LONG* out) { return GetNumber(4, out); }
STDMETHODIMP CVexoCtrl::put_Showcontrol(LONG value) { return PutNumber(4, value); }
STDMETHODIMP CVexoCtrl::get_Full(LONG* out) { return GetNumber(5, out); }
STDMETHODIMP CVexoCtrl::put_Full(LONG value) { return PutNumber(5, value); }
STDMETHODIMP CVexoCtrl::get_Volume(LONG* out) { return GetNumber(6, out); }
STDMETHODIMP CVexoCtrl::put_Volume(LONG value) { return PutNumber(6, value); }
STDMETHODIMP CVexoCtrl::get_Duration(LONG* out) { return GetNumber(7, out); }
STDMETHODIMP CVexoCtrl::get_Downrate(LONG* out) { return GetNumber(8, out); }
STDMETHODIMP CVexoCtrl::get_Canseek(LONG* out) { return GetNumber(9, out); }
STDMETHODIMP CVexoCtrl::get_Currentpos(LONG* out) { return GetNumber(10, out); }
STDMETHODIMP CVexoCtrl::put_Currentpos(LONG value) { return PutNumber(10, value); }
STDMETHODIMP CVexoCtrl::get_NumLoop(LONG* out) { return GetNumber(11, out); }

// A repeat count below zero is none.
STDMETHODIMP CVexoCtrl::put_NumLoop(LONG value) {
    // Bypasses its row as well. A value of -3 is passed on as 0 and 4 as 4; the cast comes first
    // because std::max needs both arguments to be of one type.
    if (!Closing()) SetNumLoop(std::max(static_cast<int>(value), 0));
    return S_OK;
}

// Whatever the row puts in its result is dropped, but its HRESULT still reaches the caller.
STDMETHODIMP CVexoCtrl::Play() { return CallRow(12, script::ScriptData(), nullptr); }
STDMETHODIMP CVexoCtrl::Pause() { return CallRow(13, script::ScriptData(), nullptr); }
STDMETHODIMP CVexoCtrl::Stop() { return CallRow(14, script::ScriptData(), nullptr); }
STDMETHODIMP CVexoCtrl::get_Version(BSTR* out) { return GetText(15, out); }
STDMETHODIMP CVexoCtrl::get_PlayState(LONG* out) { return GetNumber(16, out); }
STDMETHODIMP CVexoCtrl::get_hWnd(LONG* out) { return GetNumber(17, out); }
STDMETHODIMP CVexoCtrl::get_MainInfo(BSTR* out) { return GetText(18, out); }
STDMETHODIMP CVexoCtrl::get_ViewFrame(LONG* out) { return GetNumber(19, out); }
STDMETHODIMP CVexoCtrl::put_ViewFrame(LONG value) { return PutNumber(19, value); }
STDMETHODIMP CVexoCtrl::get_Rate(LONG* out) { return CallForNumber(20, out); }
STDMETHODIMP CVexoCtrl::get_SoundTrack(LONG* out) { return GetNumber(kSoundTrackId, out); }
STDMETHODIMP CVexoCtrl::put_SoundTrack(LONG value) { return PutNumber(kSoundTrackId, value); }

// The picture adjustment of this binding is the sound channel's write.
STDMETHODIMP CVexoCtrl::AdjustVideo(LONG type) { return PutNumber(kSoundTrackId, type); }

// The media engine's picture size, when the engines are usable.
STDMETHODIMP CVexoCtrl::GetClipSize(LONG* width, LONG* height) {
    if (!width || !height) return S_FALSE;
    // Local ints carry the values because LONG* does not convert to int*, though both are 32 bits
    // wide on Windows. They start from the caller's values and are copied back whatever hr says,
    // so a base call that sets nothing leaves the outputs unchanged.
    int w = static_cast<int>(*width);
    int h = static_cast<int>(*height);
    // The qualified name is needed: this class's own GetClipSize hides the base one.
    const HRESULT hr = CVexoCtrlBase::GetClipSize(&w, &h);
    *width = w;
    *height = h;
    return hr;
}

STDMETHODIMP CVexoCtrl::get_DownPercent(LONG* out) { return GetNumber(24, out); }
STDMETHODIMP CVexoCtrl::get_BufferPercent(LONG* out) { return GetNumber(25, out); }
STDMETHODIMP CVexoCtrl::get_CurTaskProcess(LONG* out) { return CallForNumber(26, out); }
STDMETHODIMP CVexoCtrl::get_ParentWnd(LONG* out) { return GetNumber(27, out); }
STDMETHODIMP CVexoCtrl::put_ParentWnd(LONG value) { return PutNumber(27, value); }
STDMETHODIMP CVexoCtrl::CallFunction(BSTR request, BSTR* out) { return CallForText(28, request, out); }
STDMETHODIMP CVexoCtrl::get_NextWebPage(BSTR* out) { return GetText(29, out); }
STDMETHODIMP CVexoCtrl::put_NextWebPage(BSTR value) { return PutText(29, value); }

STDMETHODIMP CVexoCtrl::StartNextDown(BSTR url) {
    script::ScriptData argument;
    argument.text = TextOf(url);
    return CallRow(30, argument, nullptr);
}

STDMETHODIMP CVexoCtrl::get_VexoAdUrl(BSTR* out) { return GetText(31, out); }
STDMETHODIMP CVexoCtrl::put_VexoAdUrl(BSTR value) { return PutText(31, value); }
STDMETHODIMP CVexoCtrl::put_VexoTextAdUrl(BSTR value) { return PutText(32, value); }
STDMETHODIMP CVexoCtrl::put_EnableTextAd(LONG value) { return PutNumber(33, value); }
STDMETHODIMP CVexoCtrl::get_AudioStreamNum(LONG* out) { return CallForNumber(34, out); }

// A write in the shape of a method: the number travels as the argument of the row's call
// operation, where PutNumber would look for a put.
STDMETHODIMP CVexoCtrl::set_AudioStream(LONG stream) {
    script::ScriptData argument;
    argument.number = static_cast<int>(stream);
    return CallRow(35, argument, nullptr);
}

STDMETHODIMP CVexoCtrl::set_VxmPlus_TagID(LONG tag) {
    script::ScriptData argument;
    argument.number = static_cast<int>(tag);
    return CallRow(36, argument, nullptr);
}

STDMETHODIMP CVexoCtrl::VxmReadMovieList(BSTR* out) { return CallForText(37, nullptr, out); }
STDMETHODIMP CVexoCtrl::VxmReadTag(BSTR query, BSTR* out) { return CallForText(38, query, out); }

STDMETHODIMP CVexoCtrl::GetTypeInfoCount(UINT* count) { return dispatch_.GetTypeInfoCount(count); }

STDMETHODIMP CVexoCtrl::GetTypeInfo(UINT index, LCID, ITypeInfo** out) { return dispatch_.GetTypeInfo(index, out); }

// The LCID is dropped here, as in GetTypeInfo and Invoke, so the caller's locale has no influence
// on how names resolve.
STDMETHODIMP CVexoCtrl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return dispatch_.GetIDsOfNames(riid, names, count, ids);
}

STDMETHODIMP CVexoCtrl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError) {
    // The cast hands over the IVexoCtrl part of the object. In a class with several base
    // interfaces that address can differ from plain this, and a call through the wrong one would
    // use another interface's method table.
    return dispatch_.Invoke(static_cast<IVexoCtrl*>(this), id, riid, flags, params, result, exception, argError);
}

}  // namespace vexo::activex
