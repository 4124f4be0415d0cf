/*
 * Runs one page from file to exit code. RunControlHost reads the page, finds the <object>, parses
 * the commands, sets up the registry redirection and the page window, and then hands the control
 * to a ControlRunner. Afterwards it destroys the control, counts what is still referenced and
 * closes the window. The order of the local objects matters, because the control uses the window,
 * browser and event recorder and has to go before them.
 */
#include "tools/controlhost/control_run.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "tools/controlhost/control_instance.h"
#include "tools/controlhost/control_page.h"
#include "tools/controlhost/control_runner.h"
#include "tools/controlhost/page_browser.h"
#include "tools/pagehost/host_options.h"
#include "tools/pagehost/host_run.h"
#include "tools/pagehost/message_wait.h"
#include "tools/pagehost/page_window.h"
#include "tools/pagehost/plugin_element.h"
#include "tools/pagehost/registry_redirect.h"

#include "vexo_insert.h"

#include <windows.h>

namespace vexo::controlhost {

namespace {

using pagehost::HostExit;
using pagehost::ReadWholeFile;

std::string Utf8(const std::wstring& text) { return ToBytes(text, CP_UTF8); }

// The commands: the script file's, or those of the page's control-host
// blocks; errors name the line of the file or of the page.
bool LoadCommands(const ControlOptions& options, const std::string& html, const LineSink& say,
                  std::vector<ControlCommand>* out) {
    // Both sources end up as blocks, so one loop parses them and the line numbers in errors work
    // the same way.
    std::vector<pagehost::ScriptBlock> blocks;
    if (!options.script.empty()) {
        pagehost::ScriptBlock file;
        if (!ReadWholeFile(options.script, &file.text)) {
            say("error: the script " + Utf8(options.script) + " cannot be read");
            return false;
        }
        blocks.push_back(std::move(file));
    } else {
        blocks = FindScriptBlocks(html, kControlHostScriptType);
    }
    out->clear();
    for (const pagehost::ScriptBlock& block : blocks) {
        // Blocks are parsed one by one, each with its own starting line, and their commands are
        // joined in page order. On an error, out may already hold the commands of earlier blocks,
        // so the caller must not run it.
        ControlScriptParse parse = ParseControlScript(block.text, block.firstLine);
        if (!parse.ok()) {
            say("error: script line " + std::to_string(parse.errorLine) + ": " + parse.error);
            return false;
        }
        out->insert(out->end(), parse.commands.begin(), parse.commands.end());
    }
    return true;
}

}  // namespace

int RunControlHost(const ControlOptions& options, const LineSink& say) {
    std::string html;
    if (!ReadWholeFile(options.page, &html)) {
        say("error: the page " + Utf8(options.page) + " cannot be read");
        return pagehost::kExitPageFailed;
    }
    std::optional<ControlElement> element =
        FindControlElement(pagehost::ScanPage(html), CLSID_VexoCtrl, pagehost::kPluginMimeType);
    if (!element) {
        // The text form is 38 characters with braces; substr(1, 36) leaves the bare id, as it is
        // written after "clsid:".
        say("error: the page has no <object> with classid \"clsid:" + ClassIdText(CLSID_VexoCtrl).substr(1, 36) +
            "\" or type " + std::string(pagehost::kPluginMimeType));
        return pagehost::kExitPageFailed;
    }
    say("element <object> name \"" + element->name + "\" " + std::to_string(element->width) + "x" +
        std::to_string(element->height) + ", " + std::to_string(element->params.size()) + " param(s)");
    std::vector<ControlCommand> commands;
    // Parsing comes before the window and the control are made, so a mistake in the script ends
    // the run before any command has had an effect.
    if (!LoadCommands(options, html, say, &commands)) return pagehost::kExitUsage;

    // Declared ahead of the control so that it outlives it, and begun before the control is
    // created, as the control may read the registry while it starts.
    pagehost::RegistryRedirect redirect;
    if (!options.registryRoot.empty() && !redirect.Begin(options.registryRoot)) {
        say("error: the registry cannot be redirected to " + Utf8(options.registryRoot));
        return pagehost::kExitUsage;
    }
    pagehost::PageWindow window;
    if (!window.Create(element->width, element->height, L"controlhost - " + options.page)) {
        say("error: the page window cannot be made");
        return pagehost::kExitPageFailed;
    }
    const std::string pageUrl = options.pageUrl.empty() ? pagehost::FileUrl(options.page) : options.pageUrl;
    say("page " + pageUrl);

    int exit = pagehost::kExitOk;
    // The browser and the recorder live outside the inner block: the browser's count is read after
    // the control is destroyed, and the sink records into events.
    ComRef<PageBrowser> browser = ComRef<PageBrowser>::adopt(PageBrowser::Create(pageUrl, say));
    pagehost::EventRecorder events;
    {
        ControlInstance control(say);
        const RECT place{0, 0, element->width, element->height};
        auto site = ComRef<ControlSite>::adopt(ControlSite::Create(window.pluginWindow(), window.frame(), place,
                                                                     browser.get()));
        auto bag = ComRef<ParamBag>::adopt(ParamBag::Create(element->params));
        if (!control.Create(kControlProgId)) {
            say("error: no control of class " + Utf8(kControlProgId) + " (is it registered with regsvr32?)");
            return pagehost::kExitPageFailed;
        }
        // The references are moved, not copied. A copy left in this function would later be
        // counted as one held by the control.
        if (!control.Activate(std::move(site), std::move(bag), events)) {
            exit = pagehost::kExitPageFailed;
        } else {
            // Lets messages posted during activation be handled before the first command runs.
            pagehost::PumpPending();
            ControlRunner runner(control, events, window.frame(), say);
            // A stopped script still goes through the teardown and the reference report below.
            if (!runner.Run(commands)) {
                say("script stopped at line " + std::to_string(runner.failedLine()));
                exit = pagehost::kExitScriptFailed;
            }
        }
        // The page goes: the control first, while its parent window still exists.
        ULONG left = control.Destroy();
        // Lets work the control has posted finish before the page references are counted. The
        // browser's share leaves out this function's reference and the site's: a live count of 3
        // means 1 held elsewhere.
        pagehost::PumpPending();
        // The site still holds its one reference to the browser.
        ULONG held = control.heldPageReferences() + (browser->live() - 2);
        say("control references left: " + std::to_string(left));
        say("page references held by the control: " + std::to_string(held));
        // Leaks change the exit code just for a run that was fine so far, so a failed activation
        // or script keeps its own code. The two counts are printed either way.
        if (exit == pagehost::kExitOk && options.expectNoLeaks && (left || held)) exit = pagehost::kExitLeaks;
    }
    window.Close();
    return exit;
}

}  // namespace vexo::controlhost
