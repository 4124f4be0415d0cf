/*
 * Builds what a control test needs around the control host: a registered control library, an
 * installed player with a seed server behind it, and pages to run. ControlWorld::Prepare must
 * succeed before RunPage is of use, as it starts the server, lays out the installation and names
 * its folder in the registry that RunPage hands to the host. ObjectElement and ScriptString
 * produce the element and the quoted strings from which a test makes the page.
 */
#include "tests/controlhost/control_world.h"

#include "platform/text.h"
#include "tools/controlhost/control_page.h"

#include "vexo_insert.h"

#include <windows.h>

namespace vexo::test {

namespace {

int RunRegsvr32(const std::wstring& flags, const std::wstring& library, const std::wstring& output) {
    return RunProcess(L"regsvr32.exe " + flags + L" \"" + library + L"\"", output);
}

}  // namespace

// The library is expected beside the running test program: for C:\t\a.exe the result is
// C:\t\npVexoInsert.dll. The + 1 keeps the backslash.
std::wstring ControlLibraryPath() {
    wchar_t self[MAX_PATH];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npVexoInsert.dll";
}

ControlRegistration::ControlRegistration(const std::wstring& library) : library_(library) {
    // /s keeps regsvr32 from showing message boxes, which would hold up an unattended run.
    registered_ = RunRegsvr32(L"/s", library_, dir_.File(L"register.txt"));
}

int ControlRegistration::Unregister() {
    // A negative value means not run yet, so later calls return the first result without starting
    // regsvr32 again.
    if (unregistered_ < 0) unregistered_ = RunRegsvr32(L"/u /s", library_, dir_.File(L"unregister.txt"));
    return unregistered_;
}

std::string ScriptString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ObjectElement(const std::vector<std::pair<std::string, std::string>>& params, int width, int height) {
    const std::string braced = controlhost::ClassIdText(CLSID_VexoCtrl);
    // ClassIdText puts braces around the id. Dropping the first and last character leaves the bare
    // form used after clsid:.
    std::string element = "<object id=\"player\" classid=\"clsid:" + braced.substr(1, braced.size() - 2) +
                          "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
    // Names and values go in unchanged, so the caller writes characters such as & and " as HTML
    // references.
    for (const auto& [name, value] : params) element += "  <param name=\"" + name + "\" value=\"" + value + "\">\n";
    return element + "</object>";
}

// The order is fixed: the server needs the clip, the installation needs the server's address, and
// the registry needs the installation's folder. The first step that fails ends the work with its
// reason in *failed, which must not be null. The comma in the early returns sets the reason and
// then yields false.
bool ControlWorld::Prepare(PlayerInstall& install, std::string* failed) {
    if (!data_.ready()) return *failed = "data folder", false;
    if (!clip_.ok()) return *failed = "clip", false;
    std::wstring error;
    if (!seed_.Start(clip_, {}, &error)) return *failed = "seed server: " + ToBytes(error, CP_UTF8), false;
    if (!install.WithSeeds({seed_.BaseUrl()}).LayOut(failed)) return false;
    return registry_.NameInstallation(install.folder(), failed);
}

ControlHostRun ControlWorld::RunPage(const std::string& element, const std::string& script,
                                     std::vector<std::wstring> options) {
    const std::string html = "<!DOCTYPE html>\n<html><body>\n" + element +
                             "\n<script type=\"text/x-controlhost\">\n" + script + "</script>\n</body></html>\n";
    // Counts up first, so the first run uses page-1.html and output-1.txt. Each run keeps its own
    // pair, and the output name below relies on this increment having happened.
    const std::wstring page = dir_.File(L"page-" + std::to_wstring(++runs_) + L".html");
    WriteFileBytes(page, html);
    std::vector<std::wstring> args{page, L"--registry-root", registry_.path()};
    args.insert(args.end(), options.begin(), options.end());
    return RunControlHost(args, dir_.File(L"output-" + std::to_wstring(runs_) + L".txt"));
}

}  // namespace vexo::test
