/*
 * Drives a plug-in's function table through the life of one embedded instance. New fills the
 * argument arrays and creates the instance; SetWindow, RemoveWindow, ScriptableObject and Destroy
 * give NPERR_INVALID_INSTANCE_ERROR until New has succeeded, and again after Destroy. Both window
 * calls fill the same window_ member, so the plug-in sees one NPWindow address throughout.
 */
#include "tools/pagehost/plugin_instance.h"

#include "tools/pagehost/browser_memory.h"

namespace vexo::pagehost {

NPError PluginInstance::New(const std::string& mimeType, const std::vector<Attribute>& arguments) {
    if (created_) return NPERR_GENERIC_ERROR;
    mimeType_ = mimeType;
    names_.clear();
    values_.clear();
    for (const Attribute& a : arguments) {
        names_.push_back(a.name);
        values_.push_back(a.value);
    }
    argn_.clear();
    argv_.clear();
    // Pointers are taken in a second pass, once names_ and values_ have stopped growing: a
    // push_back that reallocates moves the strings and would leave earlier pointers dangling.
    for (size_t i = 0; i < names_.size(); ++i) {
        argn_.push_back(names_[i].data());
        argv_.push_back(values_[i].data());
    }
    // The closing nulls are not counted: two attributes pass a count of 2 with three pointers in
    // each array.
    argn_.push_back(nullptr);
    argv_.push_back(nullptr);
    npp_ = NPP_t{};
    NPError result = functions_.newp(mimeType_.data(), &npp_, NP_EMBED, static_cast<int16_t>(names_.size()),
                                     argn_.data(), argv_.data(), nullptr);
    created_ = result == NPERR_NO_ERROR;
    return result;
}

NPError PluginInstance::SetWindow(HWND window, const RECT& placement) {
    if (!created_) return NPERR_INVALID_INSTANCE_ERROR;
    window_.window = window;
    window_.x = placement.left;
    window_.y = placement.top;
    window_.width = static_cast<uint32_t>(placement.right - placement.left);
    window_.height = static_cast<uint32_t>(placement.bottom - placement.top);
    window_.clipRect.left = static_cast<uint16_t>(placement.left);
    window_.clipRect.top = static_cast<uint16_t>(placement.top);
    window_.clipRect.right = static_cast<uint16_t>(placement.right);
    window_.clipRect.bottom = static_cast<uint16_t>(placement.bottom);
    window_.type = NPWindowTypeWindow;
    return functions_.setwindow(&npp_, &window_);
}

NPError PluginInstance::RemoveWindow() {
    if (!created_) return NPERR_INVALID_INSTANCE_ERROR;
    window_ = NPWindow{};
    window_.type = NPWindowTypeWindow;
    return functions_.setwindow(&npp_, &window_);
}

NPObject* PluginInstance::ScriptableObject(NPError* error) {
    NPObject* object = nullptr;
    NPError result = created_ ? functions_.getvalue(&npp_, NPPVpluginScriptableNPObject, &object)
                              : NPERR_INVALID_INSTANCE_ERROR;
    if (error) *error = result;
    // An object written alongside a failing result is not handed on.
    return result == NPERR_NO_ERROR ? object : nullptr;
}

NPError PluginInstance::Destroy() {
    if (!created_) return NPERR_INVALID_INSTANCE_ERROR;
    NPSavedData* saved = nullptr;
    NPError result = functions_.destroy(&npp_, &saved);
    // Cleared whatever the plug-in returned, so a second Destroy stops at the guard above.
    created_ = false;
    window_ = NPWindow{};
    // Nothing reopens this page, so saved data (browser memory) has no taker.
    if (saved) {
        // buf is read out of saved, so it has to go first.
        BrowserFree(saved->buf);
        BrowserFree(saved);
    }
    return result;
}

}  // namespace vexo::pagehost
