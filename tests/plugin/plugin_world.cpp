/*
 * Lays out an installation that a private registry tree names, then writes a numbered HTML page
 * and runs the page host on it. Prepare has to succeed before RunPage, which hands that registry
 * tree to the host. The run counter gives each page and its output file a name of their own.
 */
#include "tests/plugin/plugin_world.h"

#include "platform/text.h"

#include <windows.h>

namespace vexo::test {

std::wstring PluginLibraryPath() {
    wchar_t self[MAX_PATH];
    // The returned length sizes the string. Should it be 0, find_last_of gives npos, adding 1
    // wraps to 0, and the bare file name is left.
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npVexoInsert.dll";
}

std::string ScriptString(const std::wstring& text) {
    std::string out = "\"";
    // Only backslashes are escaped, so C:\a.avi becomes "C:\\a.avi"; a quotation mark in the text
    // would pass through unchanged.
    for (char c : ToBytes(text, CP_UTF8)) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

bool PluginWorld::Prepare(PlayerInstall& install, std::string* failed) {
    if (!data_.ready()) return *failed = "data folder", false;
    if (!clip_.ok()) return *failed = "clip", false;
    if (!install.LayOut(failed)) return false;
    return registry_.NameInstallation(install.folder(), failed);
}

PageHostRun PluginWorld::RunPage(const std::string& element, const std::string& script,
                                 std::vector<std::wstring> options) {
    const std::string html = "<!DOCTYPE html>\n<html><body>\n" + element + "\n<script type=\"text/x-pagehost\">\n" +
                             script + "</script>\n</body></html>\n";
    const std::wstring page = dir_.File(L"page-" + std::to_wstring(++runs_) + L".html");
    WriteFileBytes(page, html);
    std::vector<std::wstring> args{page, L"--plugin", PluginLibraryPath(), L"--registry-root", registry_.path()};
    args.insert(args.end(), options.begin(), options.end());
    return RunPageHost(args, dir_.File(L"output-" + std::to_wstring(runs_) + L".txt"));
}

}  // namespace vexo::test
