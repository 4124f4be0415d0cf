/*
 * Reports play-state changes to the page by evaluating a small script that dispatches an event,
 * and moves the top window on by setting its location's href. Both take values that end up in the
 * page, so the element name must be a plain identifier and the address must start with a web
 * scheme.
 */
#include "hosts/plugin/state_event.h"

#include "hosts/script/script_text_decoder.h"
#include "platform/text.h"

#include <cwchar>

namespace vexo::plugin {

namespace {

bool IdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$'; }
bool IdentifierPart(char c) { return IdentifierStart(c) || (c >= '0' && c <= '9'); }

constexpr char kEventScriptFormat[] =
    "var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('%s', true, true);\t\t\t\t\t "
    "evt.state = %d;%s.dispatchEvent(evt);";
constexpr char kStateEventType[] = "statechanged";

}  // namespace

bool IsScriptIdentifier(const std::string& name) {
    // The empty test must precede name[0]. A name of 128 characters passes, one of 129 does not.
    if (name.empty() || name.size() > kMaxElementNameLength || !IdentifierStart(name[0])) return false;
    for (char c : name)
        if (!IdentifierPart(c)) return false;
    return true;
}

std::string StateEventScript(int state, const std::string& elementName) {
    return FormatA(kEventScriptFormat, kStateEventType, state, elementName.c_str());
}

void FireStateChanged(const PluginInstanceData& data, int state) {
    if (!IsScriptIdentifier(data.elementName)) return;
    ObjectRef element;
    if (Browser().getvalue(data.instance, NPNVPluginElementNPObject, element.put()) != NPERR_NO_ERROR || !element) {
        element.release();
        return;
    }
    const std::string script = StateEventScript(state, data.elementName);
    // Borrows the characters of `script`, which must outlive the evaluate call.
    NPString text{script.c_str(), static_cast<uint32_t>(script.size())};
    VariantValue result;
    // A page that refuses the event changes nothing here.
    Browser().evaluate(data.instance, element.get(), &text, result.put());
}

bool IsNavigableAddress(const std::wstring& address) {
    return _wcsnicmp(address.c_str(), L"http://", 7) == 0 || _wcsnicmp(address.c_str(), L"https://", 8) == 0;
}

void OpenNextPage(const PluginInstanceData& data, const std::wstring& address) {
    if (!data.topLocation || !IsNavigableAddress(address)) return;
    const std::string utf8 = script::EncodeScriptText(address);
    NPVariant value;
    // The variant points into `utf8` and must not be released through the browser, whose allocator
    // does not own that memory.
    STRINGN_TO_NPVARIANT(utf8.c_str(), static_cast<uint32_t>(utf8.size()), value);
    Browser().setproperty(data.instance, data.topLocation.get(), Browser().getstringidentifier("href"), &value);
}

}  // namespace vexo::plugin
