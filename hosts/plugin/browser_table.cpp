/*
 * Keeps the one table copy: KeepBrowser overwrites it, Browser returns it by reference.
 */
#include "hosts/plugin/browser_table.h"

namespace vexo::plugin {

namespace {
NPNetscapeFuncs g_browser;
}  // namespace

const NPNetscapeFuncs& Browser() { return g_browser; }
void KeepBrowser(const NPNetscapeFuncs& table) { g_browser = table; }

}  // namespace vexo::plugin
