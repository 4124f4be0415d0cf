/*
 * Answers the page's script by turning a browser identifier into a row of the member table and
 * calling that row's get, put or call function on this object. Values are converted to ScriptData
 * on the way in and to an NPVariant on the way out. A negative status from the controller becomes
 * false for the browser.
 */
#include "hosts/plugin/scriptable_plugin_object.h"

#include "hosts/plugin/browser_table.h"
#include "hosts/script/script_text_decoder.h"
#include "hosts/script/value_conversions.h"

#include <cstring>

namespace vexo::plugin {

using script::Kind;
using script::ScriptData;
using script::ScriptMember;

// Slot i holds the identifier of table row i, which Lookup relies on. The browser's table must be
// in place before an object is constructed.
ScriptablePluginObject::ScriptablePluginObject(NPP npp) : ScriptablePluginObjectBase(npp) {
    for (std::size_t i = 0; i < script::kScriptMemberCount; ++i)
        identifiers_[i] = Browser().getstringidentifier(script::kScriptMembers[i].pluginName);
}

// The browser gives equal strings the same identifier, so after lower-casing a pointer comparison
// is enough. Case in the page's spelling is therefore ignored, provided the table's plug-in names
// are lower case. Integer identifiers, as in obj[0], match nothing.
const ScriptMember* ScriptablePluginObject::Lookup(NPIdentifier name) const {
    if (!name || !Browser().identifierisstring(name)) return nullptr;
    NPUTF8* utf8 = Browser().utf8fromidentifier(name);
    if (!utf8) return nullptr;
    const std::string lower = script::LowerAnsi(utf8);
    // The name came from the browser's allocator and goes back to it; the lower-cased copy is used
    // from here on.
    Browser().memfree(utf8);
    const NPIdentifier lowered = Browser().getstringidentifier(lower.c_str());
    for (std::size_t i = 0; i < script::kScriptMemberCount; ++i)
        if (identifiers_[i] == lowered) return &script::kScriptMembers[i];
    return nullptr;
}

// The caller must have set the result to void first: an empty string or any other kind writes
// nothing and reaches the page as undefined.
bool ScriptablePluginObject::SetResult(Kind kind, const ScriptData& data, NPVariant* result) const {
    if (kind == Kind::Integer) {
        INT32_TO_NPVARIANT(data.number, *result);
    } else if (kind == Kind::String && !data.text.empty()) {
        // The browser frees the characters, so they come from its allocator.
        const std::string utf8 = script::EncodeScriptText(data.text);
        auto* copy = static_cast<NPUTF8*>(Browser().memalloc(static_cast<uint32_t>(utf8.size())));
        if (!copy) return false;
        std::memcpy(copy, utf8.data(), utf8.size());
        STRINGN_TO_NPVARIANT(copy, static_cast<uint32_t>(utf8.size()), *result);
    }
    return true;
}

bool ScriptablePluginObject::hasMethod(NPIdentifier name) {
    const ScriptMember* member = Lookup(name);
    return member && member->method;
}

// True for a write-only property as well, though reading it then fails in getProperty.
bool ScriptablePluginObject::hasProperty(NPIdentifier name) {
    const ScriptMember* member = Lookup(name);
    return member && member->property != Kind::None;
}

bool ScriptablePluginObject::getProperty(NPIdentifier name, NPVariant* result) {
    if (!result) return false;
    VOID_TO_NPVARIANT(*result);
    const ScriptMember* member = Lookup(name);
    if (!member || !member->readable || !member->get) return false;
    ScriptData data;
    if (member->get(*this, &data) < 0) return false;
    return SetResult(member->property, data, result);
}

bool ScriptablePluginObject::setProperty(NPIdentifier name, const NPVariant* value) {
    const ScriptMember* member = Lookup(name);
    if (!member || !member->writable || !member->put) return false;
    ScriptData data;
    if (!script::ConvertPropertyValue(member->property, value, &data)) return false;
    return member->put(*this, data) >= 0;
}

bool ScriptablePluginObject::invoke(NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result) {
    if (result) VOID_TO_NPVARIANT(*result);
    const ScriptMember* member = Lookup(name);
    if (!member || !member->method || !member->call) return false;
    ScriptData argument, data;
    // Arguments after the first are ignored, and a call without any passes null for
    // ConvertArgument to judge.
    if (!script::ConvertArgument(member->argument, argCount > 0 ? &args[0] : nullptr, &argument)) return false;
    if (member->call(*this, argument, &data) < 0) return false;
    // A false here can follow a call that already took effect, when copying its text result ran
    // out of memory.
    return !result || SetResult(member->result, data, result);
}

}  // namespace vexo::plugin
