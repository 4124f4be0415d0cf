// Loading the skin file into a tree root: the views, the windows made for
// "subview" elements, and the view applied to the root.
#pragma once

#include "skin/skin_ctrl.h"
#include "skin/window_registry.h"

#include <windows.h>

#include <string>

namespace vexo {

class CSkinWindow;

// Element ids the loader hides once a view is applied.
constexpr const wchar_t* kHiddenAtLoad[] = {L"pause", L"noteBar", L"closeAdWnd", L"SkipWnd"};

// Window ids that make their own classes (the play and video windows).
constexpr wchar_t kPlayWindowId[] = L"playWnd";
constexpr wchar_t kVideoWindowId[] = L"videownd";

// Registers the class made for a window id ("playWnd", "videownd"); a null
// maker removes it. Without one, such an id makes what any other id makes.
using SkinWindowMaker = CSkinWindow* (*)();
void RegisterSkinWindow(const std::wstring& id, SkinWindowMaker make);

// What a root brings to a skin load.
struct SkinRoot {
    CSkinCtrl* element = nullptr;     // the root of the tree (the controller's element part)
    IVexoCallBack* owner = nullptr;   // owner of the root's children (the controller's callback)
    CWindowRegistry* registry = nullptr;
    HWND parentWindow = nullptr;      // parent of the windows made for subviews (the host window)
};

// Loads the skin file of the installation into the root: sets the skin
// location, keeps "template" on the first load, makes the windows of the
// view whose id is the root's id and applies that view. False when the file,
// "template" (first load), "views" or the view is missing.
bool LoadSkin(const std::wstring& installDir, const SkinRoot& root);

// The view under root's "views" whose "id" equals the id (the first one;
// nodes without a tag name are never views).
bool FindView(CXmlNode& documentElement, const std::wstring& id, CXmlNode& view);

// A "subview" view gives the root its own attributes and kind 21; any other
// view only its children. Returns 1.
int ApplyView(CSkinCtrl& root, CXmlNode& view, IVexoCallBack* owner);

// Makes the windows of the "subview" and "list" children of node, nested as
// in the file, and registers them. Returns 1.
int CreateSubviewWindows(CWindowRegistry& registry, HWND parent, CXmlNode& node);

// The window for one "subview" or "list" element: the registered one when
// the id is registered (0 if that is not a window), else a new one. Returns
// its handle, or 0 when none is made.
HWND CreateWindowForElement(CWindowRegistry& registry, HWND parent, const std::wstring& id,
                            const std::wstring& tag, bool initiallyVisible);

}  // namespace vexo
