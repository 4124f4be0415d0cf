// A C++ object bound to one window, in place of a class library's window
// template: made with Create or attached to a window someone else made with
// Subclass. Messages reach the object's message map, ProcessWindowMessage.
#pragma once

#include <windows.h>

namespace vexo {

class WindowImpl {
public:
    WindowImpl() = default;
    WindowImpl(const WindowImpl&) = delete;
    WindowImpl& operator=(const WindowImpl&) = delete;
    // Destroys a window made by Create that is still alive and gives a
    // subclassed window its own procedure back. A window someone else already
    // destroyed is not touched: the object forgot it at WM_NCDESTROY.
    virtual ~WindowImpl();

    // Null when the object has no window (never had one, or it is gone).
    HWND hwnd() const { return hwnd_; }

    // Makes a window of a class whose procedure is StaticProcedure. A null
    // rect means CW_USEDEFAULT position and a zero size.
    bool Create(const wchar_t* className, HWND parent, DWORD style, DWORD exStyle = 0,
                const RECT* rect = nullptr, const wchar_t* title = nullptr, UINT_PTR id = 0);
    // Routes an existing window's messages through this object; the window's
    // own procedure remains the default for what the map leaves alone.
    bool Subclass(HWND window);
    // Gives a subclassed window its own procedure back; false when there is
    // nothing to give back or another procedure was put on top of ours.
    bool Unsubclass();
    // Destroys a window this object made (a subclassed one is given back).
    bool DestroyWindow();

    // The procedure of every class whose windows are made by Create.
    static LRESULT CALLBACK StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The object bound to a window, or null.
    static WindowImpl* FromHandle(HWND hwnd);

protected:
    // The message map: true when the message was handled (result holds the
    // answer); false passes it to DefaultProcedure.
    virtual bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) = 0;
    // Called once after WM_NCDESTROY, when the object has let go of the
    // window. The object may delete itself here.
    virtual void OnFinalMessage(HWND) {}
    // The window's procedure below this object: the subclassed window's own
    // one, or DefWindowProcW.
    LRESULT DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Bind(HWND hwnd);
    // Forgets the window and gives back a subclassed one's procedure.
    void Unbind();
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    WNDPROC previous_ = nullptr;  // set only for subclassed windows
    bool created_ = false;        // the window is ours to destroy
};

}  // namespace vexo
