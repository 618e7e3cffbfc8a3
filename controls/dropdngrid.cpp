#include "controls/dropdngrid.h"

#include "controls/griddropdn.h"
#include "controls/mrudropdn.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/msgmap.h"
#include "platform/window/resload.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(WDropDnGrid, CWnd)

BEGIN_MESSAGE_MAP(WDropDnGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_NCDESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_SETTINGCHANGE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace {

// What every drop-down grid shares: the one popup open at a time.
struct DropDnGridModule {
    // The process's open drop-down.
    WMruDropDn* openDropDown = nullptr;
};

DropDnGridModule& dropDnGridModule()
{
    static DropDnGridModule state;
    return state;
}

// The style bits the set-up passes on to the drop-down grid.
constexpr DWORD kGridStyleBits = 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x800;

// One downward triangle of horizontal lines in the colour.
void dropArrow(HDC hdc, int x, int y, int width, COLORREF colour)
{
    UiPen pen(hdc, colour);
    for (int w = width; w > 0; w -= 2, ++x, ++y)
        UiLine(hdc, x, y, x + w, y);
}

} // namespace

WDropDnGrid::WDropDnGrid() = default;

WDropDnGrid::~WDropDnGrid()
{
    WMruDropDn* open = dropDnGridModule().openDropDown;
    if (open != nullptr && open->GetControl() == this)
        CloseDropDown();
}

WMruDropDn* WDropDnGrid::GetOpenDropDown()
{
    return dropDnGridModule().openDropDown;
}

void WDropDnGrid::Notify(UINT code)
{
    ::SendMessage(m_hNotifyWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---------------------------------------------------------------------------------------------
// Creation, set-up and values

BOOL WDropDnGrid::Create(LPCSTR, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         CCreateContext*)
{
    m_hNotifyWnd = AfxGetSafeHwnd(parent);
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, className, windowName, style, rect, parent, id))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    SetWindowText(ResLoadString(IDS_MRU_OTHER));
    return TRUE;
}

BOOL WDropDnGrid::CreateChild(const RECT& rect, CWnd* parent, UINT id)
{
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int WDropDnGrid::Init(const MruSetup& setup)
{
    if (m_hNotifyWnd == nullptr)
        m_hNotifyWnd = ::GetParent(m_hWnd);
    if (GetWindowTextLength() == 0)
        SetWindowText(ResLoadString(IDS_MRU_OTHER));
    m_setup = setup;
    m_maximumRows = setup.rows;
    if (setup.style & 0x20) {
        m_zoomEnabled = TRUE;
        m_zoomPercent = 100;
    }
    m_dropDownStyle = setup.style & kGridStyleBits;
    GetArrowRect(&m_paintRect);
    return 1;
}

void WDropDnGrid::SetValues(const int* values, int n)
{
    m_recent.assign(values, values + std::max(n, 0));
    Invalidate(TRUE);
}

void WDropDnGrid::releaseValueData(int id)
{
    auto it = m_valueData.find(id);
    if (it == m_valueData.end())
        return;
    m_releasedId = id;
    DWORD data = it->second;
    OnValueDataReleased(&data);
    m_valueData.erase(id);
}

void WDropDnGrid::SetValue(int v, BOOL notify)
{
    m_currentValue = v;
    if (notify) {
        if (v == MRU_NONE)
            OnNoneChosen();
        else
            OnValueChosen();
    }
    if (std::find(m_recent.begin(), m_recent.end(), v) != m_recent.end()) {
        if (v == MRU_OTHER)
            Invalidate(TRUE);
        return;
    }
    if (!m_recent.empty()) {
        releaseValueData(m_recent.front());
        m_recent.erase(m_recent.begin());
    }
    m_recent.push_back(v);
    Invalidate(TRUE);
}

int WDropDnGrid::AddValueData(DWORD data)
{
    if (m_lastId == 0)
        m_lastId = m_setup.count;
    const int id = ++m_lastId;
    m_currentValue = id;
    m_valueData.emplace(id, data);
    return id;
}

DWORD WDropDnGrid::GetValueData(int id) const
{
    if (id < 0 || id > m_lastId)
        return 0xFFFFFFFF;
    auto it = m_valueData.find(id);
    return it == m_valueData.end() ? 0 : it->second;
}

void WDropDnGrid::SetValueCount(int n)
{
    m_setup.count = n;
    WMruDropDn* open = dropDnGridModule().openDropDown;
    if (open != nullptr && open->GetControl() == this && open->GetGrid() != nullptr)
        open->GetGrid()->SetCount(n);
}

void WDropDnGrid::OnNcDestroy()
{
    // The owner frees what it attached to the values still held.
    while (!m_valueData.empty())
        releaseValueData(m_valueData.begin()->first);
    CWnd::OnNcDestroy();
}

void WDropDnGrid::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

// ---------------------------------------------------------------------------------------------
// The drop-down

BOOL WDropDnGrid::OpenDropDown()
{
    OnDropDownOpening();
    const int cell = std::max(m_setup.cellSize, 1);
    const int columns = std::max(m_setup.columns, 1);
    const int needed = std::max(1, (m_setup.count + columns - 1) / columns);
    m_setup.rows = std::min(m_maximumRows, needed);
    const int width = (columns + 1) * cell + 3 * ::GetSystemMetrics(SM_CXDLGFRAME) + ::GetSystemMetrics(SM_CXVSCROLL);
    int height = m_setup.rows * cell + ::GetSystemMetrics(SM_CXDLGFRAME) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
    if (m_setup.style & MRUS_OTHERBUTTON)
        height += 22;
    RECT window;
    GetWindowRect(&window);
    RECT client;
    GetClientRect(&client);
    RECT rect{window.left, window.bottom, window.left + width, window.bottom + height};
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (rect.right >= screenWidth)
        rect.left = screenWidth - width - 1;
    rect.left = std::max<LONG>(rect.left, 0);
    if (rect.bottom >= screenHeight)
        rect.top = window.bottom - height - (client.bottom - client.top);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;

    auto* popup = new WMruDropDn;
    dropDnGridModule().openDropDown = popup;
    const BOOL created = popup->Create(m_setup, m_dropDownStyle, rect, this, WMruDropDn::IDD_DROPDOWN);
    if (!created) {
        dropDnGridModule().openDropDown = nullptr;
        delete popup;
        return FALSE;
    }
    if (popup->GetGrid() != nullptr)
        popup->GetGrid()->SelectCell(m_currentValue);
    return created;
}

int WDropDnGrid::CloseDropDown()
{
    WMruDropDn* popup = dropDnGridModule().openDropDown;
    if (popup != nullptr) {
        dropDnGridModule().openDropDown = nullptr;
        if (popup->m_hWnd != nullptr)
            popup->DestroyWindow();
        delete popup;
        OnDropDownClosed();
    }
    return 1;
}

BOOL WDropDnGrid::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_MRU_OTHERCHOSEN:
        m_currentValue = MRU_OTHER;
        CloseDropDown();
        OnOtherChosen();
        SetValue(MRU_OTHER, FALSE);
        return TRUE;
    case IDC_MRU_DROPDOWNGONE: {
        // Only this control's drop-down whose window is gone: a newer one stays open.
        WMruDropDn* open = dropDnGridModule().openDropDown;
        if (open != nullptr && open->GetControl() == this && open->m_hWnd == nullptr)
            CloseDropDown();
        return TRUE;
    }
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry and painting

void WDropDnGrid::GetArrowRect(RECT* rect)
{
    GetClientRect(rect);
    rect->left = std::max<LONG>(rect->left, rect->right - ::GetSystemMetrics(SM_CYVSCROLL));
}

void WDropDnGrid::GetButtonRect(RECT* rect)
{
    GetClientRect(rect);
}

void WDropDnGrid::GetSwatchArea(RECT* rect)
{
    GetClientRect(rect);
    rect->right -= ::GetSystemMetrics(SM_CYVSCROLL);
    rect->left += 3;
    rect->top += 3;
    rect->bottom -= 3;
}

int WDropDnGrid::ValueFromPoint(POINT pt)
{
    RECT area;
    GetSwatchArea(&area);
    if (!::PtInRect(&area, pt) || m_setup.cellSize <= 0)
        return MRU_NOVALUE;
    const size_t i = static_cast<size_t>(pt.x / m_setup.cellSize);
    return i < m_recent.size() ? m_recent[i] : MRU_NOVALUE;
}

void WDropDnGrid::DrawNoneSwatch(HDC hdc, int left, int top, int right, int bottom)
{
    HPEN wide = CreatePen(PS_INSIDEFRAME, 2, GetSysColor(COLOR_BTNFACE));
    HPEN thin = CreatePen(PS_INSIDEFRAME, 1, GetSysColor(COLOR_BTNTEXT));
    {
        DcSelect brush(hdc, GetStockObject(WHITE_BRUSH));
        DcSelect nullPen(hdc, GetStockObject(NULL_PEN));
        Rectangle(hdc, left, top, right, bottom);
        for (HPEN pen : {wide, thin}) {
            // The guard above puts the first pen back.
            SelectObject(hdc, pen);
            MoveToEx(hdc, left + 1, top + 1, nullptr);
            LineTo(hdc, right - 2, bottom - 2);
            MoveToEx(hdc, left + 1, bottom - 2, nullptr);
            LineTo(hdc, right - 2, top + 1);
        }
    }
    DeleteObject(wide);
    DeleteObject(thin);
}

void WDropDnGrid::DrawDropButton(HDC hdc, const RECT& rect, int state)
{
    RECT edge = rect;
    DrawEdge(hdc, &edge, state == 2 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    HBITMAP combo = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_COMBO));
    if (combo == nullptr)
        return;
    BITMAP info{};
    GetObject(combo, sizeof(info), &info);
    DeleteObject(combo);
    int lineWidth = info.bmWidth / 2;
    if (lineWidth % 2 == 0)
        ++lineWidth;
    const int x = rect.left + 2 * ((rect.right - rect.left - info.bmWidth) / 2);
    const int y = rect.top + (rect.bottom - rect.top - lineWidth / 2) / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    switch (state) {
    case 2:
        dropArrow(hdc, x, y, lineWidth, face);
        dropArrow(hdc, x + 1, y + 1, lineWidth, text);
        break;
    case 3:
        dropArrow(hdc, x + 1, y + 1, lineWidth, GetSysColor(COLOR_BTNHIGHLIGHT));
        dropArrow(hdc, x, y, lineWidth, GetSysColor(COLOR_BTNSHADOW));
        break;
    default:
        dropArrow(hdc, x + 1, y + 1, lineWidth, face);
        dropArrow(hdc, x, y, lineWidth, text);
        break;
    }
}

void WDropDnGrid::DrawButtonState(int state)
{
    DcWindow hdc(m_hWnd);
    DrawDropButton(hdc, m_paintRect, state);
}

void WDropDnGrid::DrawValue(HDC, int, int, int, int, int)
{
}

void WDropDnGrid::DrawSwatch(HDC hdc, int value, int left, int top, int right, int bottom)
{
    DrawValue(hdc, value, left, top, right, bottom);
}

void WDropDnGrid::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    GetButtonRect(&m_paintRect);
    const bool enabled = IsWindowEnabled() != FALSE;
    if (enabled)
        DrawDropButton(hdc, m_paintRect, 1);
    RECT area;
    GetSwatchArea(&area);
    const int n = static_cast<int>(m_recent.size());
    const int w = n > 0 ? (area.right - area.left) / n : 0;
    for (int i = 0; i < n; ++i) {
        const int x = 3 + i * w;
        ::Rectangle(hdc, x, area.top, x + w, area.bottom);
        if (m_recent[static_cast<size_t>(i)] == MRU_NONE)
            DrawNoneSwatch(hdc, x + 1, area.top + 1, x + w, area.bottom);
        else
            DrawSwatch(hdc, m_recent[static_cast<size_t>(i)], x + 1, area.top + 1, x + w - 1, area.bottom - 1);
    }
    if (!enabled)
        DrawDropButton(hdc, m_paintRect, 3);
    ::EndPaint(m_hWnd, &ps);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void WDropDnGrid::OnLButtonDown(UINT, CPoint point)
{
    GetButtonRect(&m_buttonRect);
    if (::PtInRect(&m_buttonRect, point)) {
        SetCapture();
        if (dropDnGridModule().openDropDown != nullptr) {
            CloseDropDown();
        } else {
            DrawButtonState(2);
            OpenDropDown();
        }
    }
    Default();
}

void WDropDnGrid::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DrawButtonState(IsWindowEnabled() ? 1 : 3);
    if (!::PtInRect(&m_buttonRect, point)) {
        m_currentValue = ValueFromPoint(point);
        if (m_currentValue == MRU_NONE)
            OnNoneChosen();
        else if (m_currentValue != MRU_NOVALUE)
            OnValueChosen();
    }
    Default();
}

void WDropDnGrid::OnLButtonDblClk(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    OnValueDoubleClick();
    Default();
}

void WDropDnGrid::OnMouseMove(UINT, CPoint point)
{
    m_hoverValue = ValueFromPoint(point);
    if (m_hoverValue != MRU_NOVALUE && m_hoverValue != MRU_NONE)
        OnValueHover();
    Default();
}

void WDropDnGrid::OnRButtonUp(UINT, CPoint point)
{
    if (m_setup.style & MRUS_RIGHTCLICK) {
        m_rightClickedValue = m_currentValue = ValueFromPoint(point);
        if (m_currentValue == MRU_NONE)
            OnNoneRightClick();
        else if (m_currentValue != MRU_NOVALUE)
            OnValueRightClick();
    }
    Default();
}

void WDropDnGrid::TrackContextMenu(CPoint pos)
{
    HMENU popup = ::GetSubMenu(m_setup.contextMenu->GetSafeHmenu(), 0);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, pos.x, pos.y, 0, m_hNotifyWnd, nullptr);
}

void WDropDnGrid::OnContextMenu(CWnd*, CPoint pos)
{
    if (::GetCapture() != nullptr)
        return;
    if (m_setup.contextMenu == nullptr) {
        Default();
        return;
    }
    TrackContextMenu(pos);
}

void WDropDnGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE)
        OpenDropDown();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void WDropDnGrid::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DOWN)
        OpenDropDown();
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

UINT WDropDnGrid::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void WDropDnGrid::ToggleFocusRect()
{
    RECT area;
    GetSwatchArea(&area);
    DcWindow hdc(m_hWnd);
    ::DrawFocusRect(hdc, &area);
}

void WDropDnGrid::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    ToggleFocusRect();
}

void WDropDnGrid::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    ToggleFocusRect();
}

void WDropDnGrid::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate(TRUE);
}

void WDropDnGrid::OnSettingChange(UINT, LPCSTR)
{
    Invalidate(TRUE);
}

void WDropDnGrid::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (pWndOther != nullptr && pWndOther->m_hWnd != nullptr)
        SetActiveWindow();
}

// ---------------------------------------------------------------------------------------------
// Notifications

void WDropDnGrid::OnValueChosen()
{
    Notify(MRUN_CHOSEN);
}

void WDropDnGrid::OnValueRightClick()
{
    Notify(MRUN_RIGHTCLICK);
}

void WDropDnGrid::OnValueHover()
{
    Notify(MRUN_HOVER);
}

void WDropDnGrid::OnValueDoubleClick()
{
    Notify(MRUN_DOUBLECLICK);
}

void WDropDnGrid::OnDropDownClosed()
{
    Notify(MRUN_CLOSED);
}

void WDropDnGrid::OnDropDownOpening()
{
    Notify(MRUN_OPENING);
}

void WDropDnGrid::SendCode6()
{
    Notify(MRUN_CODE6);
}

void WDropDnGrid::SendCode7()
{
    Notify(MRUN_CODE7);
}

void WDropDnGrid::OnNoneRightClick()
{
    Notify(MRUN_NONERIGHTCLICK);
}

void WDropDnGrid::OnNoneChosen()
{
    Notify(MRUN_NONECHOSEN);
}

void WDropDnGrid::OnOtherChosen()
{
    Notify(MRUN_OTHER);
}

void WDropDnGrid::OnValueDataReleased(const DWORD*)
{
    m_notifying = TRUE;
    Notify(MRUN_DATARELEASED);
    m_notifying = FALSE;
}
