// What the standard controls share: the state record behind each control window, notifications
// and colours asked of the parent, the font, press tracking and the drawing of focus rectangles,
// 3-D faces and arrow glyphs, so that every control looks and behaves the same way.
#pragma once

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <string>

namespace platform {

// The window procedures of the control classes.
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The class of a combo box's drop-down list: a list box that is a pop-up owned by the combo box.
inline constexpr const char* kComboListClass = "ComboLBox";

// The dropped list of `combo` was closed by the mouse: `ok` when an item was chosen, else it was
// dismissed by a press outside.
void ComboListDone(HWND combo, bool ok);

// LB_DIR and CB_DIR: adds the entries of `pattern` selected by the DDL_ flags to the list box
// `box` with LB_ADDSTRING; returns the index of the last one added, or LB_ERR when none.
LRESULT ListBoxDir(HWND box, UINT fileType, LPCSTR pattern);

// The window that receives a control's notifications: its parent, or its owner for a pop-up.
HWND CtlNotifyTarget(HWND hwnd);

// The state of one control window, kept behind the first pointer of its extra bytes, created at
// WM_NCCREATE and deleted at WM_NCDESTROY.
struct Control {
    explicit Control(HWND h) : hwnd(h) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND hwnd;
    HFONT font = nullptr; // null: the system font

    DWORD style() const { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
    int id() const { return GetDlgCtrlID(hwnd); }
    HFONT currentFont() const;
    // The window that hears the control's notifications and is asked for its colours: its
    // parent, or its owner for a pop-up.
    virtual HWND notifyTarget() const { return CtlNotifyTarget(hwnd); }
    // Sends WM_COMMAND with `code` to the notify target.
    void notify(int code) const;
};

// The control state of `hwnd` (null when it has none yet).
template <class T>
T* CtlGet(HWND hwnd)
{
    return static_cast<T*>(reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0)));
}

// Creates the control state at WM_NCCREATE and keeps it with the window.
template <class T>
T* CtlAttach(HWND hwnd)
{
    T* state = new T(hwnd);
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(static_cast<Control*>(state)));
    return state;
}

// The body of a control's window procedure: the state is created at WM_NCCREATE and every
// message after that goes to `handler` with it.
template <class T>
LRESULT CtlDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                    LRESULT (*handler)(T&, UINT, WPARAM, LPARAM))
{
    T* state = CtlGet<T>(hwnd);
    if (!state) {
        if (msg != WM_NCCREATE)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        state = CtlAttach<T>(hwnd);
    }
    return handler(*state, msg, wParam, lParam);
}

// WM_PAINT of a control: `paint` draws the whole client area into the paint DC.
template <class T>
LRESULT CtlPaint(T& ctl, void (*paint)(T&, HDC))
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(ctl.hwnd, &ps);
    paint(ctl, dc);
    EndPaint(ctl.hwnd, &ps);
    return 0;
}

// What every control does with the messages it does not handle itself: WM_SETFONT and
// WM_GETFONT, repainting on WM_ENABLE, deleting the state at WM_NCDESTROY, else
// DefWindowProc.
LRESULT CtlDefault(Control* ctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sends WM_NOTIFY with `code` to the notify target of `ctl`, filling `header` (the first member
// of the record sent) with the control's window and id. Returns the target's answer, 0 when there
// is none. The target may destroy the control: check IsWindow after.
LRESULT CtlNotify(const Control& ctl, UINT code, NMHDR* header);

// Asks the notify target for the colours of the control (WM_CTLCOLORxxx), setting the DC's
// colours; falls back to the default colours when it answers no brush.
HBRUSH CtlColor(const Control& ctl, HDC dc, UINT ctlColorMsg);

// The height of a line of text in the control's font.
int CtlLineHeight(HWND hwnd, HFONT font);
// The width of `text` in `font` (null: the system font) as drawn in `hwnd`.
int CtlTextWidth(HWND hwnd, HFONT font, const std::string& text);
// Copies `text` into the caller's buffer of `size` bytes, cut to fit and terminated; returns the
// number of characters copied (0 when there is no room).
int CtlCopyText(const std::string& text, LPSTR buffer, int size);

// A press of the left button on a part of a control: the control takes the capture and the
// part shows pressed while the pointer is over it; releasing over it completes the press.
struct CtlPress {
    bool tracking = false;
    bool inside = false;
    RECT part{0, 0, 0, 0};

    void start(HWND hwnd, const RECT& partRect);
    // The pointer moved to `pt` (client coordinates); TRUE when the pressed look changes.
    bool move(POINT pt);
    // Ends the press (releasing the capture); TRUE when it ended over the part.
    bool finish(HWND hwnd);
};

// Drawing shared by the controls.
void CtlDrawFace(HDC dc, const RECT& rect, bool pressed);
void CtlDrawFocus(HDC dc, const RECT& rect);
// A solid triangle centred in `rect` pointing up (0), down (1), left (2) or right (3).
enum class CtlArrow { Up, Down, Left, Right };
void CtlDrawArrowGlyph(HDC dc, const RECT& rect, CtlArrow direction, bool enabled);

// Case-insensitive comparisons used by list and combo boxes.
bool CtlStartsWithNoCase(const std::string& text, const char* prefix);

} // namespace platform
