// What the page learns of a play-state change: the "statechanged" event on
// the element named by its "id", and, when playback has finished, the page
// named by NextWebPage opened in the top window.
#pragma once

#include "hosts/plugin/plugin_instance_data.h"

#include <string>

namespace vexo::plugin {

// Play state of a finished playback: the next page is opened then.
constexpr int kPlayStateFinished = 6;
// A longer element name is not used in an event script.
constexpr std::size_t kMaxElementNameLength = 128;

// True for a script identifier ([A-Za-z_$][A-Za-z0-9_$]*) of bounded length:
// only such a name is put into the event script.
bool IsScriptIdentifier(const std::string& name);

// The event script for `state` dispatched on the element `elementName`.
std::string StateEventScript(int state, const std::string& elementName);

// Fires the page event; nothing when the element has no usable name.
void FireStateChanged(const PluginInstanceData& data, int state);

// Opens `address` in the top window when it is an http:// or https:// address.
bool IsNavigableAddress(const std::wstring& address);
void OpenNextPage(const PluginInstanceData& data, const std::wstring& address);

}  // namespace vexo::plugin
