/*
 * Drives an XML DOM object through late-bound calls by member name. Create must succeed first: it
 * picks a class, starts COM if needed and sets the parser options before any document is loaded.
 * The other methods wrap their text in BSTRs, send it through InvokeByName and unpack the answer;
 * without an object that call yields E_INVALIDARG, so they report failure.
 */
#include "services/xml/xml_doc.h"

#include "platform/text.h"
#include "services/xml/dispatch_answer.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/dom_classes.h"

namespace vexo {

namespace {

constexpr DWORD kInProcess = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

HRESULT CreateDom(const CLSID& id, ComRef<IDispatch>& object) {
    return ::CoCreateInstance(id, nullptr, kInProcess, IID_IDispatch, object.put_void());
}

// Pages and servers hand us XML; a document must never make the parser read
// other files or URLs (external DTDs and entities), and loads are synchronous.
// Versions that do not know a property simply refuse it; that is not an error.
void MakeParsingSafe(IDispatch* dom) {
    // With async off, load returns only after parsing ends, so its boolean answer is the real
    // outcome.
    PutProperty(dom, L"async", BoolArg(false));
    PutProperty(dom, L"resolveExternals", BoolArg(false));
    PutProperty(dom, L"validateOnParse", BoolArg(false));
    Bstr prohibitDtd(L"ProhibitDTD");
    CallMethod(dom, L"setProperty", {BstrArg(prohibitDtd.get()), BoolArg(true)}, nullptr);
}

}  // namespace

bool CXmlDoc::Create() {
    object_.reset();
    classId_ = GUID_NULL;
    std::vector<CLSID> order = DomCreationOrder();
    lastResult_ = CreateDom(order[0], object_);
    // Only this error means the thread has no COM yet, so the same class gets a second try before
    // any fallback.
    if (lastResult_ == CO_E_NOTINITIALIZED) {
        // Deliberately never paired with CoUninitialize: the thread keeps COM
        // for as long as it may hold documents.
        ::CoInitialize(nullptr);
        lastResult_ = CreateDom(order[0], object_);
    }
    if (SUCCEEDED(lastResult_)) {
        classId_ = order[0];
    } else {
        // Starts at 1 because order[0] has just failed. When every class fails, lastResult_ holds
        // the error of the last one tried, not of the preferred one.
        for (size_t i = 1; i < order.size(); ++i) {
            lastResult_ = CreateDom(order[i], object_);
            if (SUCCEEDED(lastResult_)) {
                classId_ = order[i];
                break;
            }
        }
    }
    if (FAILED(lastResult_) || !object_) {
        object_.reset();
        return false;
    }
    MakeParsingSafe(object_.get());
    return true;
}

bool CXmlDoc::Load(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    Bstr file(path);
    Variant answer;
    HRESULT hr = CallMethod(object_.get(), L"load", {BstrArg(file.get())}, answer.get());
    // The call can succeed while the parse fails, so both the HRESULT and the boolean answer
    // count. A failed load leaves the earlier filePath_ in place.
    if (FAILED(hr) || !AnswerTrue(answer)) return false;
    filePath_ = path;
    return true;
}

// Leaves filePath_ alone: after an earlier Load, Save without a path writes this new content to
// that file.
bool CXmlDoc::LoadXml(const std::wstring& text) {
    Bstr xml(text);
    Variant answer;
    HRESULT hr = CallMethod(object_.get(), L"loadXml", {BstrArg(xml.get())}, answer.get());
    return SUCCEEDED(hr) && AnswerTrue(answer);
}

bool CXmlDoc::LoadXmlBytes(const char* text) {
    if (!text) return false;
    // Only a mark directly followed by "<" is dropped; anything else after it
    // goes to the parser as it is.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The tests stop at the first mismatch, so a text shorter than four bytes is not read past its
    // terminator.
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF && bytes[3] == '<') text += 3;
    return LoadXml(ToWide(text, CP_THREAD_ACP));
}

bool CXmlDoc::Save(const wchar_t* path) {
    // Null falls back to the loaded path, but an empty string does not: it ends in false below.
    std::wstring target = path ? std::wstring(path) : filePath_;
    if (target.empty() || !object_) return false;
    Bstr file(target);
    return CallMethod(object_.get(), L"Save", {BstrArg(file.get())}, nullptr) == S_OK;
}

std::wstring CXmlDoc::GetXml() {
    Variant answer;
    lastResult_ = GetProperty(object_.get(), L"xml", answer.get());
    return SUCCEEDED(lastResult_) ? AnswerString(answer) : std::wstring();
}

bool CXmlDoc::GetDocumentElement(CXmlNode& out) {
    // Cleared up front, so the caller never keeps a node from an earlier call when this one fails.
    out.Reset();
    Variant answer;
    ComRef<IDispatch> element;
    lastResult_ = AnswerObject(GetProperty(object_.get(), L"documentElement", answer.get()), answer,
                               element);
    out.Assign(element.get());
    return static_cast<bool>(element);
}

bool CXmlDoc::CreateElement(const std::wstring& tagName, CXmlNode& out) {
    out.Reset();
    Bstr tag(tagName);
    Variant answer;
    ComRef<IDispatch> element;
    lastResult_ = AnswerObject(CallMethod(object_.get(), L"createElement", {BstrArg(tag.get())},
                                          answer.get()),
                               answer, element);
    out.Assign(element.get());
    return static_cast<bool>(element);
}

bool CXmlDoc::SelectSingleNode(const std::wstring& pattern, CXmlNode& out) {
    out.Reset();
    Bstr text(pattern);
    Variant answer;
    ComRef<IDispatch> node;
    // No match is reported as failure too: AnswerObject turns a success without an object into
    // E_FAIL, so lastResult_ alone does not separate the two.
    lastResult_ = AnswerObject(CallMethod(object_.get(), L"selectSingleNode", {BstrArg(text.get())},
                                          answer.get()),
                               answer, node);
    out.Assign(node.get());
    return static_cast<bool>(node);
}

}  // namespace vexo
