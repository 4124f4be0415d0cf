// ISkin: the skin element interface, 30 operations in a fixed slot order
// (slot numbers in the comments). Slot 0 deletes the element: the interface
// has no destructor of its own, which under GCC would take two slots.
#pragma once

#include "platform/gdi/gdiplus_api.h"
#include "services/xml/xml_node.h"
#include "skin/skin_rect.h"

#include <string>

namespace vexo {

class IVexoCallBack;

class ISkin {
public:
    virtual void Destroy() = 0;                                             // 0  deletes the element
    virtual int Parse(CXmlNode& node, IVexoCallBack* owner) = 0;             // 1  owner: of the children built
    virtual void Unload() = 0;                                               // 2
    virtual void Broadcast() = 0;                                            // 3
    virtual int Layout(int parentWidth, int parentHeight) = 0;               // 4  0: same parent size as last time
    virtual ISkin* FindChild(const std::wstring& id) = 0;                    // 5
    virtual void Paint(Gdiplus::GpGraphics* graphics) = 0;                   // 6
    virtual void SetState(int code) = 0;                                     // 7  kSkinState...
    virtual int DoCommand(const wchar_t* name, int wParam, int lParam) = 0;  // 8  names in skin_command.h
    virtual int GetKind() = 0;                                               // 9  kSkinKind...
    virtual void GetId(std::wstring& id) = 0;                                // 10
    virtual bool HitTest(int x, int y) = 0;                                  // 11
    virtual bool GetChildRect(const std::wstring& id, SkinRect& rect) = 0;   // 12
    virtual bool IsVisible() = 0;                                            // 13
    virtual bool IsEnabled() = 0;                                            // 14
    virtual bool Tick() = 0;                                                 // 15 true asks for a repaint
    virtual bool OnMouseEnter(int x, int y) = 0;                             // 16
    virtual bool OnMouseLeave() = 0;                                         // 17
    virtual bool OnLButtonDown(int x, int y) = 0;                            // 18
    virtual bool OnLButtonUp(int x, int y) = 0;                              // 19
    virtual bool OnCaptureMove(int x, int y) = 0;                            // 20 move while this element holds the capture
    virtual bool OnRButtonUp(int x, int y) = 0;                              // 21
    virtual bool OnRButtonDown(int x, int y) = 0;                            // 22
    virtual bool OnMouseMove(int x, int y) = 0;                              // 23 move inside the hovered element
    virtual bool OnLButtonDblClk(int x, int y) = 0;                          // 24
    virtual bool OnMouseWheel(int steps) = 0;                                // 25 wheel delta / 120
    virtual bool OnKeyDown(int virtualKey) = 0;                              // 26
    virtual void Relayout() = 0;                                             // 27
    virtual void Redraw(int mode) = 0;                                       // 28 0: repaint at once
    virtual void EnableChildren(bool enable) = 0;                            // 29

protected:
    ~ISkin() = default;
};

}  // namespace vexo
