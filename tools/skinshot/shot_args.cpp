/*
 * Turns the command line into a ShotArgs. Settings for the whole picture go straight into its
 * fields, while whatever is aimed at an element becomes an ElementChange appended to one list, so
 * repeated changes to an element keep their order. Parsing stops at the first argument it cannot
 * take and leaves a message in error; fields filled before that keep their new values. Only the
 * form of the arguments is checked here, not whether an id exists in the skin.
 */
#include "tools/skinshot/shot_args.h"

#include <cwchar>

namespace vexo::skinshot {

const wchar_t kUsage[] =
    L"usage: skinshot [--skin DIR] [--size WxH] [--out FILE.png] [--fullscreen]\n"
    L"                [--state id=code] [--hide id] [--show id] [--text id=TEXT]\n"
    L"                [--pos id=0..1] [--map id=PATTERN] [--big id]\n";

namespace {

// "id=value" split at the first '='.
bool SplitAssignment(const std::wstring& text, std::wstring& id, std::wstring& value) {
    // The value may hold further '=' signs: "title=a=b" gives the id "title" and the value "a=b".
    // An empty id is refused, an empty value is not.
    size_t eq = text.find(L'=');
    if (eq == std::wstring::npos || eq == 0) return false;
    id = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

bool ParseSize(const std::wstring& text, int& width, int& height) {
    wchar_t extra = 0;
    // The extra character exists to catch trailing text: "640x360" converts two items and passes,
    // "640x360p" converts three and fails. Each side must lie in 1 to 8192.
    return std::swscanf(text.c_str(), L"%dx%d%lc", &width, &height, &extra) == 2 && width > 0 && height > 0 &&
           width <= 8192 && height <= 8192;
}

}  // namespace

// Trailing separators go, because a skin folder is later matched by how it ends. Three characters
// are always left alone, so "/work/" becomes "Z:\work" but "/" stays the drive root "Z:\".
std::wstring WindowsPath(const std::wstring& path) {
    std::wstring out = (!path.empty() && path[0] == L'/') ? L"Z:" + path : path;
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    while (out.size() > 3 && out.back() == L'\\') out.pop_back();
    return out;
}

bool ParseShotArgs(int argc, wchar_t** argv, ShotArgs& args, std::wstring& error) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring opt = argv[i];
        if (opt == L"--fullscreen") {
            args.fullScreen = true;
            continue;
        }
        // Every option except --fullscreen takes the next argument, and this is tested before the
        // name is looked at, so an unknown option in last place is reported as needing a value.
        if (i + 1 >= argc) {
            error = opt + L" needs a value";
            return false;
        }
        const std::wstring value = argv[++i];
        ElementChange change{ElementChange::kState, L"", L"", 0};
        if (opt == L"--skin") {
            args.skinDir = WindowsPath(value);
        } else if (opt == L"--out") {
            args.out = WindowsPath(value);
        } else if (opt == L"--size") {
            if (!ParseSize(value, args.width, args.height)) {
                error = L"bad size: " + value;
                return false;
            }
        } else if (opt == L"--big") {
            change.kind = ElementChange::kBig;
            change.id = value;
            args.changes.push_back(change);
        } else if (opt == L"--hide" || opt == L"--show") {
            change.id = value;
            // The kind stays kState from the initialiser, so "--hide id" is the same change as
            // "--state id=7", and "--show id" the same as "--state id=6".
            change.state = opt == L"--hide" ? 7 : 6;
            args.changes.push_back(change);
        } else if (opt == L"--state" || opt == L"--text" || opt == L"--pos" || opt == L"--map") {
            if (!SplitAssignment(value, change.id, change.value)) {
                error = opt + L" wants id=value: " + value;
                return false;
            }
            if (opt == L"--state") {
                wchar_t* end = nullptr;
                change.state = static_cast<int>(std::wcstol(change.value.c_str(), &end, 10));
                // An end pointer still at the start means no digits were read, and a character
                // left over means trailing text, so "id=" and "id=3x" both fail.
                if (end == change.value.c_str() || *end || change.state < 0 || change.state > 7) {
                    error = L"a state is 0 to 7: " + value;
                    return false;
                }
            }
            change.kind = opt == L"--state" ? ElementChange::kState
                          : opt == L"--text" ? ElementChange::kText
                          : opt == L"--pos"  ? ElementChange::kPos
                                             : ElementChange::kMap;
            args.changes.push_back(change);
        } else {
            error = L"unknown option " + opt;
            return false;
        }
    }
    return true;
}

}  // namespace vexo::skinshot
