// The standard and common control classes in one place, and the behaviour and drawing they share.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"
#include "platform/window/dialog_internal.h"
#include "platform/window/wnd_internal.h"
#include "platform/window/wndclass.h"

#include "platform/system/codepage.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

void registerControl(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor)
{
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    WndRegisterSystemClass(wc);
}

// What a label edit keeps beside its window: the edit class's procedure and whom to tell.
struct LabelEdit {
    WNDPROC base = nullptr;
    CtlLabelEditDone done = nullptr;
};

constexpr const char* kLabelEditProp = "CtlLabelEdit";

LRESULT CALLBACK labelEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* edit = static_cast<LabelEdit*>(GetProp(hwnd, kLabelEditProp));
    if (!edit)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    WNDPROC base = edit->base;
    switch (msg) {
    case WM_GETDLGCODE: return CallWindowProc(base, hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            edit->done(GetParent(hwnd), hwnd, wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 27)
            return 0;
        break;
    case WM_KILLFOCUS: {
        LRESULT result = CallWindowProc(base, hwnd, msg, wParam, lParam);
        edit->done(GetParent(hwnd), hwnd, true);
        return result;
    }
    case WM_NCDESTROY:
        RemoveProp(hwnd, kLabelEditProp);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        delete edit;
        return CallWindowProc(base, hwnd, msg, wParam, lParam);
    default: break;
    }
    return CallWindowProc(base, hwnd, msg, wParam, lParam);
}

} // namespace

HWND CtlBeginLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font, CtlLabelEditDone done)
{
    HWND hwnd = CreateWindowEx(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    auto* edit = new LabelEdit;
    edit->done = done;
    SetProp(hwnd, kLabelEditProp, edit);
    edit->base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(labelEditProc)));
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SendMessage(hwnd, EM_SETSEL, 0, -1);
    SetFocus(hwnd);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

std::string CtlWindowText(HWND hwnd)
{
    int length = std::max(GetWindowTextLength(hwnd), 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string CtlCloseLabelEdit(HWND owner, HWND edit)
{
    std::string text = CtlWindowText(edit);
    if (GetFocus() == edit)
        SetFocus(owner);
    ShowWindow(edit, SW_HIDE);
    return text;
}

HIMAGELIST CtlCreateDragImage(HWND hwnd, HFONT font, HIMAGELIST images, int image, const std::string& text)
{
    // The colour around the picture, which the mask makes transparent.
    constexpr COLORREF kKey = RGB(255, 0, 255);
    constexpr int kPad = 2;
    SIZE icon = image >= 0 ? CtlImageSize(images) : SIZE{0, 0};
    int textWidth = CtlTextWidth(hwnd, font, text) + 2 * kPad;
    int cx = icon.cx + textWidth;
    int cy = std::max<int>(icon.cy, CtlLineHeight(hwnd, font) + 2 * kPad);
    HBITMAP bitmap = CreateBitmap(cx, cy, 1, 32, nullptr);
    if (!bitmap)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    {
        DcSelect selectBitmap(dc, bitmap);
        RECT all{0, 0, cx, cy};
        HBRUSH key = CreateSolidBrush(kKey);
        FillRect(dc, &all, key);
        DeleteObject(key);
        if (icon.cx > 0)
            ImageList_Draw(images, image, dc, 0, (cy - icon.cy) / 2, ILD_TRANSPARENT);
        DcSelect selectFont(dc, font ? font : GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT label{icon.cx + kPad, 0, cx, cy};
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    DeleteDC(dc);
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (list && ImageList_AddMasked(list, bitmap, kKey) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    DeleteObject(bitmap);
    return list;
}

SIZE CtlImageSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{0, 0};
    return SIZE{cx, cy};
}

std::string CtlDispText(LPCSTR answered, char* buffer, size_t size)
{
    if (!answered || answered == LPSTR_TEXTCALLBACK || size == 0)
        return std::string();
    if (answered != buffer)
        return std::string(answered);
    buffer[size - 1] = '\0';
    return std::string(buffer);
}

bool CtlBeyondDrag(POINT from, POINT to)
{
    return std::abs(static_cast<int>(to.x - from.x)) > GetSystemMetrics(SM_CXDRAG) ||
           std::abs(static_cast<int>(to.y - from.y)) > GetSystemMetrics(SM_CYDRAG);
}

int CtlScrollRow(WPARAM wParam, int top, int page, int rows)
{
    switch (LOWORD(wParam)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<short>(HIWORD(wParam));
    case SB_TOP: return 0;
    case SB_BOTTOM: return rows;
    default: return top;
    }
}

void WndRegisterControlClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    registerControl("Button", ButtonWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl("Static", StaticWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl("Edit", EditWndProc, CS_DBLCLKS, IDC_IBEAM);
    registerControl("ListBox", ListBoxWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl(kComboListClass, ListBoxWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
    registerControl("ComboBox", ComboBoxWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl("ScrollBar", ScrollBarWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    (void)DlgClassName();
}

HFONT Control::currentFont() const
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HWND CtlNotifyTarget(HWND hwnd)
{
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)
        return GetParent(hwnd);
    return GetWindow(hwnd, GW_OWNER);
}

void Control::notify(int code) const
{
    HWND target = notifyTarget();
    if (target)
        SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id()), static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CtlNotify(const Control& ctl, UINT code, NMHDR* header)
{
    header->hwndFrom = ctl.hwnd;
    header->idFrom = static_cast<UINT_PTR>(ctl.id());
    header->code = code;
    HWND target = ctl.notifyTarget();
    return target ? SendMessage(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

LRESULT CtlDefault(Control* ctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETFONT:
        if (ctl) {
            ctl->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT: return ctl ? reinterpret_cast<LRESULT>(ctl->font) : 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1; // the controls paint their whole client area
    case WM_NCDESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        delete ctl;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HBRUSH CtlColor(const Control& ctl, HDC dc, UINT ctlColorMsg)
{
    HWND hwnd = ctl.hwnd;
    HWND target = ctl.notifyTarget();
    HBRUSH brush = nullptr;
    if (target)
        brush = reinterpret_cast<HBRUSH>(SendMessage(target, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    return brush;
}

int CtlLineHeight(HWND hwnd, HFONT font)
{
    TEXTMETRIC tm{};
    {
        DcWindow dc(hwnd);
        DcSelect select(dc, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
    }
    return std::max<int>(tm.tmHeight, 1);
}

int CtlTextWidth(HWND hwnd, HFONT font, const std::string& text)
{
    SIZE size{0, 0};
    {
        DcWindow dc(hwnd);
        DcSelect select(dc, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    return size.cx;
}

int CtlCopyText(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void CtlPress::start(HWND hwnd, const RECT& partRect)
{
    part = partRect;
    tracking = true;
    inside = true;
    SetCapture(hwnd);
}

bool CtlPress::move(POINT pt)
{
    if (!tracking)
        return false;
    bool now = PtInRect(&part, pt) != FALSE;
    bool changed = now != inside;
    inside = now;
    return changed;
}

bool CtlPress::finish(HWND hwnd)
{
    bool wasInside = tracking && inside;
    tracking = false;
    inside = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return wasInside;
}

void CtlDrawFace(HDC dc, const RECT& rect, bool pressed)
{
    WndDrawButtonFace(dc, rect, pressed);
}

void CtlDrawFocus(HDC dc, const RECT& rect)
{
    // DrawFocusRect inverts; text colours must not tint it.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &rect);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

void CtlDrawArrowGlyph(HDC dc, const RECT& rect, CtlArrow direction, bool enabled)
{
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    bool vertical = direction == CtlArrow::Up || direction == CtlArrow::Down;
    bool pointsBack = direction == CtlArrow::Up || direction == CtlArrow::Left;
    // Four rows, the tip row one pixel wide.
    for (int i = 0; i < 4; ++i) {
        int half = pointsBack ? i : 3 - i;
        RECT row = vertical ? RECT{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}
                            : RECT{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1};
        FillRect(dc, &row, brush);
    }
}

bool CtlStartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && AnsiCompareNoCase(std::string_view(text).substr(0, n), prefix) == 0;
}

} // namespace platform

void InitCommonControls()
{
    using namespace platform;
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    registerControl(WC_TABCONTROL, TabCtrlWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl(TOOLTIPS_CLASS, ToolTipWndProc, CS_SAVEBITS, IDC_ARROW);
    registerControl(WC_HEADER, HeaderWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl(WC_LISTVIEW, ListViewWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl(WC_TREEVIEW, TreeViewWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl(TRACKBAR_CLASS, TrackBarWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl(UPDOWN_CLASS, UpDownWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl(PROGRESS_CLASS, ProgressWndProc, redraw, IDC_ARROW);
    registerControl(TOOLBARCLASSNAME, ToolbarWndProc, 0, IDC_ARROW);
}
