// The factory from skin-file tags to elements. Element classes register a
// maker for their tag before the first skin load; "subview", "container",
// "list" and "videoview" are answered by the owner instead (message 4269).
#pragma once

#include "skin/skin_ctrl.h"

#include <string>

namespace vexo {

constexpr wchar_t kTagSubview[] = L"subview";
constexpr wchar_t kTagContainer[] = L"container";
constexpr wchar_t kTagList[] = L"list";
constexpr wchar_t kTagVideoView[] = L"videoview";

using SkinElementMaker = CSkinCtrl* (*)();

// Registers (or, with a null maker, removes) the class made for a tag.
void RegisterSkinElement(const std::wstring& tag, SkinElementMaker make);
// A new element for a registered tag; null for any other tag.
CSkinCtrl* MakeSkinElement(const std::wstring& tag);

// Asks the owner for the element it keeps under the id (message 4269).
ISkin* AskOwnerForElement(IVexoCallBack* owner, const std::wstring& id);

// The factory step for one child node of parent. Returns the element to
// append (owned tells whether the factory made it) or null when the node
// gives none: unknown tags, comments, an owner without that element, an
// element whose Parse failed, or a re-parse that finds no element by id.
ISkin* BuildSkinElement(CSkinCtrl& parent, CXmlNode& node, IVexoCallBack* owner, bool& owned);

}  // namespace vexo
