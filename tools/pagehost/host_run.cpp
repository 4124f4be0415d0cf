/*
 * Runs one page from its HTML file to the leak report and turns the outcome into an exit code. The
 * page, its elements and its commands are read first, so a mistake in them ends the run before a
 * plug-in is loaded. Then the plug-in is located, the session, window and plug-in page are built
 * on each other, and a ScriptRunner carries out the commands. Once the script phase is reached,
 * success and failure share one teardown, and the leak count is taken after it.
 */
#include "tools/pagehost/host_run.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "tools/pagehost/host_object.h"
#include "tools/pagehost/page_scanner.h"
#include "tools/pagehost/page_window.h"
#include "tools/pagehost/plugin_element.h"
#include "tools/pagehost/plugin_locator.h"
#include "tools/pagehost/plugin_page.h"
#include "tools/pagehost/registry_redirect.h"
#include "tools/pagehost/script_commands.h"
#include "tools/pagehost/script_runner.h"
#include "tools/pagehost/stall_probe.h"

#include <windows.h>

#include <optional>

namespace vexo::pagehost {

// An empty file succeeds without a read. The 64 MiB limit also keeps the size within the DWORD
// that ReadFile takes, and a read that comes back short counts as a failure. Opening fails while
// another handle has the file open for writing, since only reading is shared.
bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) return false;
    bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    return bytes->empty() ||
           (::ReadFile(file.get(), &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr) &&
            read == bytes->size());
}

namespace {

std::string Utf8(const std::wstring& text) { return ToBytes(text, CP_UTF8); }

// The commands: the script file's, or those of the page's script blocks;
// errors name the line of the file or of the page.
bool LoadCommands(const HostOptions& options, const Page& page, const LineSink& say, std::vector<Command>* out) {
    std::vector<ScriptBlock> blocks;
    if (!options.script.empty()) {
        ScriptBlock file;
        if (!ReadWholeFile(options.script, &file.text)) {
            say("error: the script " + Utf8(options.script) + " cannot be read");
            return false;
        }
        blocks.push_back(std::move(file));
    } else {
        blocks = page.scripts;
    }
    out->clear();
    for (const ScriptBlock& block : blocks) {
        ScriptParse parse = ParseScript(block.text, block.firstLine);
        if (!parse.ok()) {
            say("error: script line " + std::to_string(parse.errorLine) + ": " + parse.error);
            return false;
        }
        out->insert(out->end(), parse.commands.begin(), parse.commands.end());
    }
    return true;
}

// A library named in the options wins without a registry lookup; its key is then the text
// "--plugin", which the caller prints as the source.
std::optional<PluginLocation> LocatePlugin(const HostOptions& options, const LineSink& say) {
    if (!options.plugin.empty()) {
        PluginLocation location{options.plugin, L"--plugin"};
        return location;
    }
    auto found = FindRegisteredPlugin(ToWide(std::string(kPluginMimeType), CP_UTF8));
    if (!found) say("error: no plug-in is registered for " + std::string(kPluginMimeType));
    return found;
}

// The objects still alive once the page is gone, one line each.
size_t ReportLeaks(BrowserSession& session, const LineSink& say) {
    std::vector<NPObject*> live = session.objects().Live();
    say("leaked objects: " + std::to_string(live.size()));
    for (NPObject* object : live) {
        HostObject* host = AsHostObject(object);
        say("leaked " + (host ? host->Describe() : std::string("plug-in object")) + " with " +
            std::to_string(object->referenceCount) + " reference(s)");
    }
    size_t violations = session.violations();
    say("rule violations: " + std::to_string(violations));
    return live.size() + violations;
}

}  // namespace

// The temporary clock starts at this call and lives until the inner run returns, so passing it by
// reference is fine.
int RunPageHost(const HostOptions& options, const LineSink& say) { return RunPageHost(options, say, HostClock()); }

int RunPageHost(const HostOptions& options, const LineSink& say, const HostClock& clock) {
    std::string html;
    if (!ReadWholeFile(options.page, &html)) {
        say("error: the page " + Utf8(options.page) + " cannot be read");
        return kExitPageFailed;
    }
    Page page = ScanPage(html);
    std::vector<PluginElement> elements = FindPluginElements(page, kPluginMimeType);
    if (elements.empty()) {
        say("error: the page has no <embed> or <object> of type " + std::string(kPluginMimeType));
        return kExitPageFailed;
    }
    for (const PluginElement& element : elements)
        say("element <" + element.tag + "> name \"" + element.name + "\" " + std::to_string(element.width) + "x" +
            std::to_string(element.height) + ", " + std::to_string(element.arguments.size()) + " argument(s)");
    std::vector<Command> commands;
    if (!LoadCommands(options, page, say, &commands)) return kExitUsage;

    // The redirection has to begin before LocatePlugin, whose registry lookup would otherwise read
    // the machine's real keys.
    RegistryRedirect redirect;
    if (!options.registryRoot.empty() && !redirect.Begin(options.registryRoot)) {
        say("error: the registry cannot be redirected to " + Utf8(options.registryRoot));
        return kExitUsage;
    }
    std::optional<PluginLocation> location = LocatePlugin(options, say);
    if (!location) return kExitPageFailed;
    say("plugin " + Utf8(location->path) + " from " + Utf8(location->key));

    PageSetup setup;
    setup.topUrl = options.pageUrl.empty() ? FileUrl(options.page) : options.pageUrl;
    setup.frames = options.frames;
    std::vector<SIZE> sizes;
    for (const PluginElement& element : elements) {
        const std::string* type = nullptr;
        // The first type attribute counts, in any letter case; later duplicates are ignored.
        for (const Attribute& a : element.arguments)
            if (!type && EqualsNoCase(a.name, "type")) type = &a.value;
        setup.elements.push_back({element.tag, element.name, type ? *type : std::string(kPluginMimeType)});
        sizes.push_back(SIZE{element.width, element.height});
    }
    // front() is valid because a page without elements has already returned above.
    setup.elementTag = setup.elements.front().tag;
    setup.elementName = setup.elements.front().name;
    setup.elementType = setup.elements.front().type;
    BrowserSession session(setup, say);
    say("page " + setup.topUrl + (setup.frames ? " (" + std::to_string(setup.frames) + " frame(s) deep)" : ""));

    PageWindow window;
    PluginPage plugins(session, window, elements, location->path, say);
    if (!plugins.Load()) return kExitPageFailed;
    if (!window.Create(sizes, L"pagehost - " + options.page)) {
        say("error: the page window cannot be made");
        return kExitPageFailed;
    }
    session.SetBrowserWindow(window.frame());
    StallProbe probe;
    if (options.stallProbe && !probe.Start(window.frame())) {
        say("error: the stall probe cannot start");
        return kExitPageFailed;
    }

    int exit = kExitOk;
    // A failed start skips the script but not the teardown below, so whatever was started before
    // the failure is still taken down and reported.
    if (!plugins.Start()) {
        exit = kExitPageFailed;
    } else {
        ScriptRunner runner(session, plugins, say, clock, options.stallProbe ? &probe : nullptr);
        if (!runner.Run(commands)) {
            say("script stopped at line " + std::to_string(runner.failedLine()));
            exit = kExitScriptFailed;
        }
    }
    // The order matters: the plug-in page comes down before the session releases the page's own
    // objects, the probe stops before the window it was started on closes, and the library is shut
    // down last. Counting leaks any earlier would list objects that are still about to be
    // released.
    plugins.TakeDown();
    session.ReleasePage();
    probe.Stop();
    window.Close();
    plugins.Shutdown();
    size_t leaks = ReportLeaks(session, say);
    // Leaks change the code only when the run succeeded so far; a failed start or script keeps its
    // own code, though the leaks are printed all the same.
    if (exit == kExitOk && options.expectNoLeaks && leaks) exit = kExitLeaks;
    return exit;
}

}  // namespace vexo::pagehost
