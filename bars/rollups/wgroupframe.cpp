// WGroup: the non-client area the group draws and handles itself (a thin three-dimensional
// frame, a sizing frame for a single resizable member, a caption band 20 pixels high with the
// pin, roll and close buttons), the Ctrl-caption drag that merges groups, and the system
// commands that move and size a group. The window system's own caption painting is never used.
#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wgroup_internal.h"
#include "bars/rollups/wrollup.h"
#include "bars/rollups/wrollupmanager.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The style bit that makes every sizing zone of the frame a caption (the group cannot be sized).
constexpr DWORD kSizingAsCaption = 0x0800;
// The style bit that keeps the caption colours as they are when activation changes.
constexpr DWORD kKeepActivationLook = 0x0100;
constexpr int kCornerWidth = 20;
// A docked group moved less than this far sideways (and at most kUndockDy down or up) springs
// back into its column.
constexpr int kUndockDx = 11;
constexpr int kUndockDy = 20;
constexpr int kFaceNameLimit = 32;

HBITMAP loadBitmap(UINT id)
{
    return ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof info, &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The caption font: string 62003 ("face\npoints") overrides the face of strings 21550/21551.
HFONT createCaptionFont(int logPixelsY)
{
    LOGFONT lf{};
    lf.lfHeight = 9 - WGroup::kCaptionHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const bool dbcs = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
    std::strncpy(lf.lfFaceName, ResLoadString(dbcs ? IDS_ROLLUP_FONT_DBCS : IDS_ROLLUP_FONT), LF_FACESIZE - 1);
    CString custom = ResLoadString(IDS_ROLLUP_CAPTION_FONT);
    if (!custom.IsEmpty()) {
        int newline = custom.Find('\n');
        CString face = newline >= 0 ? custom.Left(newline) : custom;
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::strncpy(lf.lfFaceName, face.Left(std::min(kFaceNameLimit, LF_FACESIZE - 1)), LF_FACESIZE - 1);
        if (newline >= 0) {
            int points = std::atoi(custom.Mid(newline + 1));
            lf.lfHeight = ::MulDiv(points, logPixelsY, 72);
        }
    } else {
        lf.lfPitchAndFamily = FF_SWISS;
    }
    HFONT font = ::CreateFontIndirect(&lf);
    if (font == nullptr)
        return nullptr;
    // A font that does not fit the caption band shows no text at all.
    CClientDC screen(nullptr);
    TEXTMETRIC tm{};
    BOOL measured = FALSE;
    {
        DcSelect select(screen.GetSafeHdc(), font);
        measured = ::GetTextMetrics(screen.GetSafeHdc(), &tm);
    }
    if (!measured || tm.tmHeight - tm.tmInternalLeading > WGroup::kCaptionHeight) {
        ::DeleteObject(font);
        return nullptr;
    }
    return font;
}

struct ButtonPlaces {
    int pin;
    int roll;
    int close;
};

// The buttons' left edges in window coordinates for a window rectangle R whose frame was
// taken off already.
ButtonPlaces buttonPlaces(const RECT& r, int w)
{
    return ButtonPlaces{r.right - 3 * w - 9, r.right - 2 * w - 8, r.right - w - 4};
}

void fill(HDC dc, const RECT& r, int colour)
{
    ::FillRect(dc, &r, ::GetSysColorBrush(colour));
}

// A one-pixel three-dimensional rectangle: topLeft on the top and left, bottomRight on the
// bottom and right.
void frameRect3d(HDC dc, const RECT& r, int topLeft, int bottomRight)
{
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void drawButton(HDC dc, HBITMAP bitmap, int srcX, int x, int y, int w, int h)
{
    if (bitmap == nullptr)
        return;
    HDC memory = ::CreateCompatibleDC(dc);
    {
        DcSelect select(memory, bitmap);
        ::BitBlt(dc, x, y, w, h, memory, srcX, 0, SRCCOPY);
    }
    ::DeleteDC(memory);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared resources

RollupCaptionResources& RollupCaptionState()
{
    static RollupCaptionResources state;
    if (!state.loaded) {
        state.loaded = true;
        {
            CClientDC screen(nullptr);
            state.logPixelsY = ::GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSY);
        }
        state.rollDown = loadBitmap(IDB_ROLLUP_ROLLDOWN);
        state.rollUp = loadBitmap(IDB_ROLLUP_ROLLUP);
        state.close = loadBitmap(IDB_ROLLUP_CLOSE);
        state.pin = loadBitmap(IDB_ROLLUP_PIN);
        SIZE size = bitmapSize(state.rollDown);
        state.buttonWidth = size.cx / 2;
        state.buttonHeight = size.cy;
        state.font = createCaptionFont(state.logPixelsY);
    }
    return state;
}

void RollupReleaseCaptionResources()
{
    RollupCaptionResources& state = RollupCaptionState();
    for (HBITMAP* bitmap : {&state.rollDown, &state.rollUp, &state.close, &state.pin}) {
        if (*bitmap != nullptr)
            ::DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
    if (state.font != nullptr)
        ::DeleteObject(state.font);
    state = RollupCaptionResources{};
}

RECT RollupSharedCaptionRect(const WGroup* group)
{
    RollupCaptionResources& state = RollupCaptionState();
    if (::IsRectEmpty(&state.captionRect) && group != nullptr && group->HasWindow()) {
        RECT window{};
        group->GetWindowRect(&window);
        const int border = ::GetSystemMetrics(SM_CXBORDER);
        RECT r{0, 0, window.right - window.left, window.bottom - window.top};
        ::InflateRect(&r, -2 * border, -2 * border);
        if (group->GetStyle() & WS_THICKFRAME) {
            int band = std::max(::GetSystemMetrics(SM_CXFRAME) - 2, 2) - 2 * border;
            ::InflateRect(&r, -band, -band);
        }
        RECT caption{r.left, r.top, r.right, r.top + WGroup::kCaptionHeight};
        ::InflateRect(&caption, border + 1, border + 1);
        state.captionRect = caption;
    }
    return state.captionRect;
}

// ---------------------------------------------------------------------------------------------
// Metrics

SIZE WGroup::borderSize() const
{
    if (GetStyle() & WS_THICKFRAME)
        return SIZE{std::max(::GetSystemMetrics(SM_CXFRAME) - 2, 2), std::max(::GetSystemMetrics(SM_CYFRAME) - 2, 2)};
    return SIZE{::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER)};
}

LRESULT WGroup::onNcCalcSize(WPARAM, LPARAM lParam)
{
    // Both forms of the message begin with the proposed window rectangle.
    RECT* r = reinterpret_cast<RECT*>(lParam);
    SIZE border = borderSize();
    ::InflateRect(r, -border.cx, -border.cy);
    if ((GetStyle() & WS_CAPTION) == WS_CAPTION)
        r->top += kCaptionHeight;
    if (r->bottom < r->top)
        r->bottom = r->top;
    if (r->right < r->left)
        r->right = r->left;
    return 0;
}

void WGroup::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    SIZE border = borderSize();
    ::InflateRect(lpClientRect, border.cx, border.cy);
    if ((GetStyle() & WS_CAPTION) == WS_CAPTION)
        lpClientRect->top -= kCaptionHeight;
}

void WGroup::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    Default();
    RECT window{};
    RECT client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    const int w = RollupCaptionState().buttonWidth;
    lpMMI->ptMinTrackSize.x = 3 * w + 12 + (window.right - window.left) - (client.right - client.left);
    lpMMI->ptMinTrackSize.y = (window.bottom - window.top) - (client.bottom - client.top);
}

// ---------------------------------------------------------------------------------------------
// Hit testing

LRESULT WGroup::onNcHitTest(CPoint screen)
{
    RECT w{};
    GetWindowRect(&w);
    if (!::PtInRect(&w, screen))
        return HTNOWHERE;
    RECT client = w;
    onNcCalcSize(0, reinterpret_cast<LPARAM>(&client));
    if (::PtInRect(&client, screen))
        return HTCLIENT;
    const DWORD style = GetStyle();
    if (style & WS_THICKFRAME) {
        const int fx = ::GetSystemMetrics(SM_CXFRAME);
        const int fy = ::GetSystemMetrics(SM_CYFRAME);
        const int cw = fx - 3 * ::GetSystemMetrics(SM_CXBORDER) + kCornerWidth;
        const int ch = fy + kCornerWidth;
        LRESULT zone = HTNOWHERE;
        if (screen.y < w.top + fy)
            zone = screen.x <= w.left + cw ? HTTOPLEFT : screen.x >= w.right - cw ? HTTOPRIGHT : HTTOP;
        else if (screen.y >= w.bottom - fy)
            zone = screen.x <= w.left + cw ? HTBOTTOMLEFT : screen.x >= w.right - cw ? HTBOTTOMRIGHT : HTBOTTOM;
        else if (screen.x < w.left + fx)
            zone = screen.y <= w.top + ch ? HTTOPLEFT : screen.y >= w.bottom - ch ? HTBOTTOMLEFT : HTLEFT;
        else if (screen.x >= w.right - fx)
            zone = screen.y <= w.top + ch ? HTTOPRIGHT : screen.y >= w.bottom - ch ? HTBOTTOMRIGHT : HTRIGHT;
        if (zone != HTNOWHERE)
            return (style & kSizingAsCaption) ? HTCAPTION : zone;
        ::InflateRect(&w, -fx, -fy);
    }
    if (screen.y >= w.top + kCaptionHeight || screen.y < w.top)
        return HTERROR;
    const int bw = RollupCaptionState().buttonWidth;
    const int dx = screen.x - w.right;
    if (-3 * bw - 9 < dx && dx < -2 * bw - 9)
        return HTROLLUP_PIN;
    if (-2 * bw - 8 < dx && dx < -bw - 8)
        return m_rolledUp != 0 ? HTMAXBUTTON : HTMINBUTTON;
    if (-bw - 4 < dx && dx < -4)
        return HTSYSMENU;
    return HTCAPTION;
}

// ---------------------------------------------------------------------------------------------
// Painting

CString WGroup::captionText() const
{
    CString title = m_pCurrent != nullptr ? m_pCurrent->m_title : CString();
    // The group's name leads when the member list does not show it.
    if (GetMemberCount() < 2 || (m_showList != 0 && m_rolledUp == 0 && hasTree()))
        return title;
    return m_title + ResLoadString(IDS_ROLLUP_TITLE_SEPARATOR) + title;
}

void WGroup::drawFrame(HDC dc)
{
    RollupCaptionResources& state = RollupCaptionState();
    RECT window{};
    GetWindowRect(&window);
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    frameRect3d(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    ::InflateRect(&r, -border, -border);
    frameRect3d(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    ::InflateRect(&r, -border, -border);
    const DWORD style = GetStyle();
    if (style & WS_THICKFRAME) {
        int band = std::max(::GetSystemMetrics(SM_CXFRAME) - 2, 2) - 2 * border;
        for (int i = 0; i < band; ++i) {
            frameRect3d(dc, r, COLOR_BTNFACE, COLOR_BTNFACE);
            ::InflateRect(&r, -1, -1);
        }
    }
    if ((style & WS_CAPTION) != WS_CAPTION) {
        frameRect3d(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
        return;
    }
    RECT caption{r.left, r.top, r.right, r.top + kCaptionHeight};
    if (::IsRectEmpty(&state.captionRect)) {
        state.captionRect = caption;
        ::InflateRect(&state.captionRect, border + 1, border + 1);
    }
    fill(dc, caption, COLOR_BTNFACE);
    RECT band = caption;
    ::InflateRect(&band, -(border + 1), -(border + 1));
    fill(dc, band, m_active != 0 ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);

    const int w = state.buttonWidth;
    if (state.font != nullptr) {
        DcSelect select(dc, state.font);
        TEXTMETRIC tm{};
        ::GetTextMetrics(dc, &tm);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(m_active != 0 ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT clip = caption;
        clip.right -= 3 * w + 8;
        const int y = caption.top + (kCaptionHeight - (tm.tmAscent + tm.tmDescent + tm.tmInternalLeading) + 1) / 2;
        CString text = captionText();
        ::ExtTextOut(dc, caption.left + 2, y, ETO_CLIPPED, &clip, text, static_cast<UINT>(text.GetLength()), nullptr);
    }
    const ButtonPlaces at = buttonPlaces(r, w);
    const int top = r.top + 4;
    drawButton(dc, state.pin, m_pinned != 0 ? w : 0, at.pin, top, w, state.buttonHeight);
    drawButton(dc, m_rolledUp != 0 ? state.rollDown : state.rollUp, 0, at.roll, top, w, state.buttonHeight);
    drawButton(dc, state.close, 0, at.close, top, w, state.buttonHeight);
}

void WGroup::PaintFrame()
{
    if (!HasWindow())
        return;
    CWindowDC dc(this);
    if (dc.GetSafeHdc() != nullptr)
        drawFrame(dc.GetSafeHdc());
}

LRESULT WGroup::onNcActivate(BOOL active)
{
    if ((GetStyle() & kKeepActivationLook) == 0) {
        int state = active ? 1 : 0;
        if (state != m_active) {
            m_active = state;
            PaintFrame();
        }
    }
    // The window system never paints a caption of its own over the group's.
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Caption buttons

void WGroup::invertButton(int hit)
{
    RECT window{};
    GetWindowRect(&window);
    const int ww = window.right - window.left;
    const int w = RollupCaptionState().buttonWidth;
    const int b = ::GetSystemMetrics(SM_CYBORDER);
    const int cb = RollupSharedCaptionRect(this).bottom;
    RECT r{};
    switch (hit) {
    case HTMINBUTTON:
    case HTMAXBUTTON: r = RECT{ww - 2 * w - 9, b + 6, ww - w - 11, cb - 7}; break;
    case HTSYSMENU: r = RECT{ww - w - 5, b + 6, ww - 7, cb - 7}; break;
    case HTROLLUP_PIN: r = RECT{ww - 3 * w - 10, b + 6, ww - 2 * w - 12, cb - 7}; break;
    default: return;
    }
    CWindowDC dc(this);
    if (dc.GetSafeHdc() != nullptr)
        ::InvertRect(dc.GetSafeHdc(), &r);
}

void WGroup::onNcLButtonDown(UINT hit)
{
    switch (hit) {
    case HTCAPTION:
        if (::GetKeyState(VK_CONTROL) < 0) {
            m_captionDrag = 1;
            SetCapture();
            return;
        }
        Default();
        return;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTSYSMENU:
    case HTROLLUP_PIN: {
        ButtonState& button = hit == HTMINBUTTON   ? m_rollButton
                              : hit == HTMAXBUTTON ? m_rollDownButton
                              : hit == HTSYSMENU   ? m_closeButton
                                                   : m_pinButton;
        button.pressed = 1;
        button.inside = 1;
        SetCapture();
        invertButton(static_cast<int>(hit));
        return;
    }
    default:
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            Default();
        return;
    }
}

BOOL WGroup::buttonMouseMove(CPoint screen)
{
    ButtonState* buttons[] = {&m_rollButton, &m_rollDownButton, &m_pinButton, &m_closeButton};
    const int codes[] = {HTMINBUTTON, HTMAXBUTTON, HTROLLUP_PIN, HTSYSMENU};
    bool anyPressed = false;
    for (ButtonState* button : buttons)
        anyPressed = anyPressed || button->pressed != 0;
    if (!anyPressed)
        return FALSE;
    if (::GetCapture() != m_hWnd) {
        for (ButtonState* button : buttons)
            *button = ButtonState{};
        PaintFrame();
        return TRUE;
    }
    const LRESULT hit = onNcHitTest(screen);
    for (int i = 0; i < 4; ++i) {
        if (buttons[i]->pressed == 0)
            continue;
        const int on = hit == codes[i] ? 1 : 0;
        if (buttons[i]->inside != on) {
            buttons[i]->inside = on;
            invertButton(codes[i]);
            break;
        }
    }
    return TRUE;
}

BOOL WGroup::buttonLButtonUp(CPoint screen)
{
    ButtonState* buttons[] = {&m_rollButton, &m_rollDownButton, &m_pinButton, &m_closeButton};
    bool anyPressed = false;
    for (ButtonState* button : buttons)
        anyPressed = anyPressed || button->pressed != 0;
    if (!anyPressed)
        return FALSE;
    for (ButtonState* button : buttons)
        *button = ButtonState{};
    ::ReleaseCapture();
    // The button under the pointer at release acts, whichever was pressed; the inverted look
    // of the pressed button is painted over.
    const LRESULT hit = onNcHitTest(screen);
    PaintFrame();
    switch (hit) {
    case HTSYSMENU: PostMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0); break;
    case HTMINBUTTON: RollUpCommand(); break;
    case HTMAXBUTTON: RollDown(); break;
    case HTROLLUP_PIN:
        m_pinned = m_pinned != 0 ? 0 : 1;
        PaintFrame();
        break;
    default: break;
    }
    return TRUE;
}

void WGroup::onNcLButtonDblClk(UINT hit)
{
    if (hit != HTCAPTION) {
        Default();
        return;
    }
    if (m_rolledUp != 0)
        RollDown();
    else
        RollUpCommand();
}

// ---------------------------------------------------------------------------------------------
// Merging by a Ctrl-drag of the caption

WGroup* RollupGroupUnder(WRollupManager* manager, POINT screen)
{
    if (manager == nullptr)
        return nullptr;
    HWND under = ::WindowFromPoint(screen);
    for (int i = 0; i < 2 && under != nullptr; ++i, under = ::GetParent(under)) {
        WGroup* group = manager->IsGroup(CWnd::FromHandlePermanent(under));
        if (group != nullptr)
            return group;
    }
    return nullptr;
}

void WGroup::captionDragMove(CPoint screen)
{
    const bool many = GetMemberCount() >= 2;
    WGroup* target = RollupGroupUnder(m_pManager, screen);
    UINT cursor = target != nullptr ? (many ? IDC_ROLLUP_DROP_MANY : IDC_ROLLUP_DROP)
                                    : (many ? IDC_ROLLUP_DRAG_MANY : IDC_ROLLUP_DRAG);
    HCURSOR shape = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor));
    if (shape != nullptr)
        ::SetCursor(shape);
}

void WGroup::captionDragEnd(CPoint screen)
{
    m_captionDrag = 0;
    ::ReleaseCapture();
    WGroup* target = RollupGroupUnder(m_pManager, screen);
    if (target == nullptr || target == this)
        return;
    target->MergeFrom(this);
    Dissolve();
}

// ---------------------------------------------------------------------------------------------
// System commands

void WGroup::OnSysCommand(UINT nID, LPARAM lParam)
{
    const UINT command = nID & 0xFFF0;
    const bool altF4 = ::GetKeyState(VK_MENU) < 0 && ::GetKeyState(VK_F4) < 0;
    if ((GetStyle() & WS_POPUP) == 0 || (command == SC_CLOSE && !altF4)) {
        Default();
        return;
    }
    if (command == SC_SIZE) {
        if (m_rolledUp != 0)
            return;
        if (m_pCurrent != nullptr && m_pCurrent->m_open != 0 && m_pCurrent->OnGroupSysCommand(nID, lParam) != 0)
            return;
        Default();
        return;
    }
    if (command == SC_MOVE) {
        RECT before{};
        GetWindowRect(&before);
        Default();
        if (!HasWindow() || m_docked == 0)
            return;
        RECT after{};
        GetWindowRect(&after);
        if (::EqualRect(&before, &after))
            return;
        if (std::abs(after.left - before.left) < kUndockDx && std::abs(after.top - before.top) <= kUndockDy) {
            SetWindowPos(nullptr, before.left, before.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            m_docked = 0;
            if (m_pManager != nullptr)
                m_pManager->ArrangeSide(this);
        }
        return;
    }
    if (m_rolledUp == 0)
        Default();
}

// ---------------------------------------------------------------------------------------------
// Dispatch of the non-client messages

LRESULT WGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: return onNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return onNcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCPAINT: PaintFrame(); return 0;
    case WM_NCACTIVATE: return onNcActivate(static_cast<BOOL>(wParam));
    case WM_NCLBUTTONDOWN:
        onNcLButtonDown(static_cast<UINT>(wParam));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        onNcLButtonDblClk(static_cast<UINT>(wParam));
        return 0;
    case WM_HELP: return FALSE;
    default: return WDialog::WindowProc(message, wParam, lParam);
    }
}
