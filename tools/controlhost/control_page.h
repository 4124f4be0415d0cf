// What the control host takes from a page: the <object> element the control
// is made for, and the control-host script blocks
// (<script type="text/x-controlhost">). Elements come from the page host's
// tag scanner; script blocks of this type are found here, as that scanner
// keeps only its own.
#pragma once

#include "tools/pagehost/page_scanner.h"

#include <guiddef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::controlhost {

// The script type the control host runs; other script blocks are skipped.
constexpr std::string_view kControlHostScriptType = "text/x-controlhost";

struct ControlElement {
    std::string name;  // "id", else "name"; may be empty
    int width = 0;     // pixels (the HTML default when the page gives none)
    int height = 0;
    std::vector<pagehost::Attribute> params;  // the <param> children, in order
};

// "{8AE959F1-...}" form of a class id, as the registry writes it.
std::string ClassIdText(const GUID& classId);

// Whether a classid attribute names that class: "clsid:" (any letter case)
// then the id with or without braces, letter case ignored.
bool NamesClass(std::string_view classidAttribute, const GUID& classId);

// The first <object> whose classid names `classId` or whose type is
// `mimeType`.
std::optional<ControlElement> FindControlElement(const pagehost::Page& page, const GUID& classId,
                                                 std::string_view mimeType);

// The bodies of the page's <script> blocks of `type` (letter case and
// surrounding blanks of the attribute ignored), with the page line each
// body starts on. Comments are skipped; other scripts' bodies are never
// read as tags.
std::vector<pagehost::ScriptBlock> FindScriptBlocks(std::string_view html, std::string_view type);

}  // namespace vexo::controlhost
