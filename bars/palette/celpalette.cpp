#include "bars/palette/celpalette.h"

#include "bars/toolbar/bararrange.h"
#include "controls/celbar.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/frameworkids.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WCelPalette, WToolBar)

namespace {

constexpr DWORD kBarStyle = 0x40002800;
// The separator that reserves the grid's room along the bar.
constexpr UINT kGridSeparatorId = 12;

// Orientation codes of the settings and the dock bar ids.
UINT sideOfOrientation(int orientation)
{
    switch (orientation) {
    case 1: return AFX_IDW_DOCKBAR_LEFT;
    case 2: return AFX_IDW_DOCKBAR_RIGHT;
    case 3: return AFX_IDW_DOCKBAR_TOP;
    default: return AFX_IDW_DOCKBAR_BOTTOM;
    }
}

int orientationOfSide(UINT side)
{
    switch (side) {
    case AFX_IDW_DOCKBAR_LEFT: return 1;
    case AFX_IDW_DOCKBAR_RIGHT: return 2;
    case AFX_IDW_DOCKBAR_TOP: return 3;
    default: return 4;
    }
}

bool isVerticalSide(UINT side) { return side == AFX_IDW_DOCKBAR_LEFT || side == AFX_IDW_DOCKBAR_RIGHT; }

// Rows (or columns) that cells fill along the other direction: the count over the lines across,
// rounded up, at least 1; never more than asked for.
int linesNeeded(int asked, int count, int across)
{
    const int q = count / std::max(across, 1);
    const int r = count % std::max(across, 1) != 0 ? 1 : 0;
    return std::min(asked, std::max(q, 1) + r);
}

} // namespace

WCelPalette::WCelPalette() = default;
WCelPalette::~WCelPalette() = default;

int WCelPalette::dialogFrame() { return ::GetSystemMetrics(SM_CXDLGFRAME); }

BOOL WCelPalette::Create(CFrameWnd* frame, const CelPaletteDescriptor& descriptor, UINT windowId, BOOL noNullFill)
{
    m_frame = frame;
    m_noNullFill = noNullFill;
    m_grid = std::make_unique<WCelBar>();
    m_layout = std::make_unique<PaletteLayout>();

    // The defaults, then the stored section (or the defaults written as the section).
    m_settings = std::make_unique<PaletteSettings>();
    PaletteSettings& s = *m_settings;
    s.floatX = 0;
    s.floatY = 0;
    s.floatRows = 2;
    s.floatColumns = 2;
    s.showNullFill = noNullFill ? 0 : 1;
    s.wells = 1;
    s.largeSwatches = 0;
    s.dockPosition = descriptor.dockBarId;
    s.rowsDocked = 1;
    s.popupMenu = 0;
    s.show = 1;
    s.firstCell = 0;
    s.orientation = 4;
    const PaletteProfilePath path;
    if (PalSettingsExist(path))
        PalSettingsRead(path, &s);
    else
        PalSettingsWrite(path, s);
    // Stored values outside what the bar can show are brought back into range.
    s.rowsDocked = std::min(std::max(s.rowsDocked, 1), 7);
    s.floatRows = std::max(s.floatRows, 1);
    s.floatColumns = std::max(s.floatColumns, 1);

    m_dockBarId = sideOfOrientation(s.orientation);
    m_layout->orientation = isVerticalSide(m_dockBarId) ? 2 : 1;
    m_dockedRows = s.rowsDocked;
    m_dockedColumns = s.rowsDocked;

    const bool sized = descriptor.cellWidth != 0 && descriptor.cellHeight != 0;
    m_cellWidth = sized ? descriptor.cellWidth : 16;
    m_cellHeight = sized ? descriptor.cellHeight : 16;
    if (s.largeSwatches) {
        m_cellWidth *= 2;
        m_cellHeight *= 2;
    }
    m_drawProc = descriptor.drawProc;
    m_callbackData = descriptor.userData;
    m_reserved = descriptor.reserved;
    PaletteLayout& layout = *m_layout;
    layout.cellCount = std::max(descriptor.cellCount, 0);
    layout.dockBarId = s.dockPosition;
    layout.swatchWidth = layout.cellWidth = m_cellWidth;
    layout.swatchHeight = layout.cellHeight = m_cellHeight;
    m_currentSide = s.dockPosition;

    CRect client(0, 0, 0, 0);
    if (frame != nullptr)
        frame->GetClientRect(&client);
    const bool floating = s.dockPosition == AFX_IDW_DOCKBAR_FLOAT;
    if (floating) {
        layout.length = s.floatRows * m_cellHeight + ::GetSystemMetrics(SM_CYHSCROLL);
        layout.columns = s.floatColumns;
        layout.rows = s.floatRows;
    } else if (!isVerticalSide(m_dockBarId)) {
        layout.orientation = 1;
        layout.length = client.Width();
        layout.columns = std::max((layout.length - 2 * m_cellHeight - 2) / m_cellHeight, 1);
        layout.rows = m_dockedRows;
    } else {
        layout.orientation = 2;
        layout.length = client.Height();
        layout.rows = std::max((layout.length - 2 * m_cellWidth - 2) / m_cellWidth, 1);
        layout.columns = m_dockedColumns;
    }
    layout.visibleLength = layout.length;
    const BOOL noFill = !noNullFill && s.showNullFill;
    layout.style = 128 | (noFill ? DWORD{GPS_LEADINGCELL} : DWORD{0}) | (s.wells ? DWORD{GPS_WELLS} : DWORD{GPS_FLATFRAMES});

    m_showAtStart = s.show;
    DWORD style = kBarStyle;
    if (s.show && !floating)
        style |= WS_VISIBLE;
    if (!WToolBar::Create(frame, style, windowId))
        return FALSE;

    BarSetPalette(this);
    SetButtons(nullptr, 2);
    SetButtonInfo(0, kGridSeparatorId, TBBS_SEPARATOR, std::max(layout.length - 2, 0));
    SetButtonInfo(1, 0, TBBS_SEPARATOR, 2);
    const int d = dialogFrame();
    CellBarInit init{};
    init.style = layout.style & ~static_cast<DWORD>(128);
    init.length = layout.length - 2;
    init.visibleLength = layout.visibleLength - 2;
    init.buttonWidth = layout.swatchWidth;
    init.buttonHeight = layout.swatchHeight;
    init.cellWidth = layout.cellWidth;
    init.cellHeight = layout.cellHeight;
    init.rows = layout.rows;
    init.columns = layout.columns;
    init.count = layout.cellCount;
    init.origin = 2 * d;
    init.orientation = layout.orientation;
    if (!m_grid->Create(this, init))
        return FALSE;
    m_grid->SetDockSide(m_dockBarId);
    EnableDocking(CBRS_ALIGN_ANY);

    if (floating) {
        computeDockedSizes();
        FloatAt(s.floatX, s.floatY, CBRS_ALIGN_TOP);
        // Shown by Refit once the main window is on the screen.
        Show(0);
        m_settings->show = m_showAtStart;
    } else {
        m_firstShowPending = 0;
        DockAt(m_dockBarId, nullptr);
    }
    m_grid->SetCellSize(m_cellWidth, s.popupMenu, noFill);
    m_grid->SetFirstCell(s.firstCell + (noFill ? 1 : 0));
    placeGrid();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Sizes and placement

void WCelPalette::computeDockedSizes()
{
    CRect client(0, 0, 0, 0);
    if (m_frame != nullptr)
        m_frame->GetClientRect(&client);
    const int d = dialogFrame();
    // A side bar gets only the height between the bars at the top and the bottom, which its
    // dock bar spans; the grid keeps the room for its arrow buttons or scroll bar inside it.
    int sideHeight = client.Height();
    if (m_pDockBar != nullptr && isVerticalSide(m_currentSide)) {
        CRect dock;
        m_pDockBar->GetWindowRect(&dock);
        if (dock.Height() > 0)
            sideHeight = std::min(sideHeight, dock.Height());
    }
    m_vertHeight = std::max(sideHeight - 4 * d, m_cellHeight);
    m_vertWidth = m_dockedColumns * m_cellWidth;
    // The whole bar spans the client width.
    m_horzWidth = std::max(client.Width() - 4 * d, m_cellWidth);
    m_horzHeight = m_dockedRows * m_cellHeight;
    if (m_grid != nullptr && m_grid->m_hWnd != nullptr) {
        const CSize own = m_grid->GetPreferredSize();
        m_floatWidth = own.cx;
        m_floatHeight = own.cy;
    }
}

CSize WCelPalette::CalcVertSize()
{
    computeDockedSizes();
    const int d = dialogFrame();
    return CSize(m_vertWidth + 4 * d, m_vertHeight + 4 * d);
}

CSize WCelPalette::CalcHorzSize()
{
    computeDockedSizes();
    const int d = dialogFrame();
    return CSize(m_horzWidth + 4 * d, m_horzHeight + 4 * d);
}

CSize WCelPalette::CalcFloatSize(BOOL)
{
    const int d = dialogFrame();
    const CSize own = m_grid != nullptr && m_grid->m_hWnd != nullptr ? m_grid->GetPreferredSize() : CSize(m_cellWidth, m_cellHeight);
    return CSize(own.cx + 4 * d, own.cy + 4 * d);
}

void WCelPalette::FitFloatRect(CRect& rect, BOOL measureOnly)
{
    const int d = dialogFrame();
    if (!measureOnly && m_grid != nullptr && m_grid->m_hWnd != nullptr)
        m_grid->SetWindowPos(nullptr, 2 * d, 2 * d, std::max(rect.Width() - 4 * d, m_cellWidth),
                             std::max(rect.Height() - 4 * d, m_cellHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    // Never smaller than one cell.
    if (rect.Width() < m_cellWidth + 4 * d)
        rect.right = rect.left + m_cellWidth + 4 * d;
    if (rect.Height() < m_cellHeight + 4 * d)
        rect.bottom = rect.top + m_cellHeight + 4 * d;
}

void WCelPalette::placeGrid()
{
    if (m_grid == nullptr || m_grid->m_hWnd == nullptr)
        return;
    const int d = dialogFrame();
    if (IsFloating()) {
        const CSize own = m_grid->GetPreferredSize();
        m_grid->SetWindowPos(nullptr, 2 * d, 2 * d, own.cx, own.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    computeDockedSizes();
    const bool vertical = isVerticalSide(m_dockBarId);
    m_grid->SetWindowPos(nullptr, 2 * d, 2 * d, vertical ? m_vertWidth : m_horzWidth,
                         vertical ? m_vertHeight : m_horzHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WCelPalette::DockAt(UINT dockBarId, LPCRECT)
{
    computeDockedSizes();
    const UINT side = dockBarId != 0 ? dockBarId : m_dockBarId;
    const bool wasFloating = IsFloating() || m_currentSide == AFX_IDW_DOCKBAR_FLOAT;
    const UINT before = m_pDockBar != nullptr ? static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) : 0;
    bool redo = IsFloating() || side != before;
    if (!redo && m_frame != nullptr) {
        // Still along the outer edge of that side's dock bar?
        CRect bar, dock;
        GetWindowRect(&bar);
        m_pDockBar->GetWindowRect(&dock);
        switch (side) {
        case AFX_IDW_DOCKBAR_TOP: redo = bar.top != dock.top; break;
        case AFX_IDW_DOCKBAR_BOTTOM: redo = bar.bottom != dock.bottom; break;
        case AFX_IDW_DOCKBAR_LEFT: redo = bar.left - 2 != dock.left && bar.left != dock.left; break;
        default: redo = bar.right + 2 != dock.right && bar.right != dock.right; break;
        }
    }
    m_layout->orientation = isVerticalSide(side) ? 2 : 1;
    // Set first: docking lays the frame out, whose owner may fit the bar again at its side.
    m_currentSide = side;
    m_layout->dockBarId = side;
    if (redo) {
        m_grid->SetDockSide(side);
        const int d = dialogFrame();
        const bool vertical = isVerticalSide(side);
        const CSize size(vertical ? m_vertWidth + 4 * d : m_horzWidth + 4 * d,
                         vertical ? m_vertHeight + 4 * d : m_horzHeight + 4 * d);
        // Far beyond the frame's corner on that side, so that the bar goes into the outermost row
        // at its start.
        CPoint at(-10000, -10000);
        if (side == AFX_IDW_DOCKBAR_RIGHT)
            at = CPoint(10000, -10000);
        else if (side == AFX_IDW_DOCKBAR_BOTTOM)
            at = CPoint(-10000, 10000);
        const CRect rect(at, size);
        WToolBar::DockAt(side, &rect);
    }
    placeGrid();
    if (redo && (wasFloating || side != before))
        BarRegisterPalette(this);
}

void WCelPalette::FloatAt(int x, int y, DWORD style)
{
    const bool wasDocked = !IsFloating() && m_pDockBar != nullptr;
    m_currentSide = AFX_IDW_DOCKBAR_FLOAT;
    m_layout->dockBarId = AFX_IDW_DOCKBAR_FLOAT;
    WToolBar::FloatAt(x, y, style);
    placeGrid();
    if (wasDocked)
        BarRegisterPalette(this);
}

int WCelPalette::Show(int flag)
{
    if (m_frame != nullptr && m_hWnd != nullptr)
        m_frame->ShowControlBar(this, flag != 0, FALSE);
    if (m_settings != nullptr)
        m_settings->show = flag;
    return flag;
}

void WCelPalette::Refit(LPCRECT rect)
{
    if (m_firstShowPending && m_frame != nullptr) {
        CWnd* main = AfxGetMainWnd();
        if (main == nullptr)
            main = m_frame;
        if (main->IsWindowVisible()) {
            m_firstShowPending = 0;
            if (IsFloating())
                Show(m_showAtStart);
        }
    }
    // Docking again lays the frame out, which may call here again.
    if (IsFloating() || m_pDockBar == nullptr || m_refitting)
        return;
    m_refitting = TRUE;
    const int selected = m_grid->GetSelectedItem();
    DockAt(m_currentSide, rect);
    m_grid->SelectItem(std::min(selected, m_layout->cellCount - 1));
    m_refitting = FALSE;
}

void WCelPalette::SetColorCount(int n)
{
    n = std::max(n, 0);
    m_grid->SetCount(n);
    m_layout->cellCount = n;
    if (IsFloating()) {
        placeGrid();
    } else {
        computeDockedSizes();
        placeGrid();
    }
    RecalcFrame(TRUE);
}

void WCelPalette::Repaint()
{
    Invalidate(TRUE);
    if (m_grid != nullptr && m_grid->m_hWnd != nullptr)
        m_grid->Invalidate(TRUE);
}

int WCelPalette::ScrollToStart()
{
    m_grid->ScrollToEnd(TRUE);
    return 1;
}

int WCelPalette::ScrollToEnd()
{
    m_grid->ScrollToEnd(FALSE);
    return 1;
}

int WCelPalette::GetLeftChoice() const { return choiceOf(m_grid->GetSelectedCell()); }
int WCelPalette::GetRightChoice() const { return choiceOf(m_grid->GetRightClickedCell()); }

int WCelPalette::choiceOf(int cell) const
{
    if (m_grid->IsLeadingChosen())
        return -2;
    // No cell (a press beside the cells) must not read as the no-fill cell.
    return std::max(cell, -1);
}

BOOL WCelPalette::IsHorizontalSide() const
{
    return m_dockBarId == AFX_IDW_DOCKBAR_TOP || m_dockBarId == AFX_IDW_DOCKBAR_BOTTOM;
}

int WCelPalette::GetWellsState() const
{
    if (m_hWnd == nullptr || m_settings == nullptr)
        return -1;
    return m_settings->wells;
}

int WCelPalette::ApplySettings(const PaletteSettings& settings)
{
    m_cellWidth = m_cellHeight = settings.largeSwatches ? 32 : 16;
    const int count = m_layout->cellCount;
    const int asked = std::max(settings.rowsDocked, 1);
    m_dockedRows = linesNeeded(asked, count, m_grid->GetColumnCount());
    m_dockedColumns = linesNeeded(asked, count, m_grid->GetRowCount());
    PaletteSettings& s = *m_settings;
    // The stored value is the one of the side the bar lies on, so that it is not widened again.
    s.rowsDocked = m_layout->orientation == 2 ? m_dockedColumns : m_dockedRows;
    s.showNullFill = settings.showNullFill;
    s.popupMenu = settings.popupMenu;
    s.largeSwatches = settings.largeSwatches;
    s.wells = settings.wells;
    const BOOL noFill = !m_noNullFill && s.showNullFill;
    m_grid->SetCellSize(m_cellWidth, s.popupMenu, noFill);
    m_layout->cellWidth = m_layout->swatchWidth = m_cellWidth;
    m_layout->cellHeight = m_layout->swatchHeight = m_cellHeight;
    m_layout->style = 128 | (noFill ? DWORD{GPS_LEADINGCELL} : DWORD{0}) | (s.wells ? DWORD{GPS_WELLS} : DWORD{GPS_FLATFRAMES});
    m_grid->SetWellsStyle(s.wells);
    if (IsFloating())
        placeGrid();
    else
        DockAt(m_currentSide, nullptr);
    RecalcFrame(TRUE);
    m_grid->Invalidate(TRUE);
    return 1;
}

BOOL WCelPalette::SaveSettings(CFrameWnd*)
{
    PaletteSettings& s = *m_settings;
    s.dockPosition = m_currentSide;
    s.orientation = orientationOfSide(m_dockBarId);
    s.firstCell = std::max(m_grid->GetFirstCell() - (m_grid->HasNoFillCell() ? 1 : 0), 0);
    if (IsFloating()) {
        CRect window;
        m_pDockBar->GetParent()->GetWindowRect(&window);
        s.floatX = window.left;
        s.floatY = window.top;
        s.show = m_pDockBar->GetParent()->IsWindowVisible() ? 1 : 0;
    } else {
        s.show = IsWindowVisible() ? 1 : 0;
    }
    // A bar that has never been shown keeps the stored flag.
    if (m_firstShowPending)
        s.show = m_showAtStart;
    s.floatRows = m_grid->GetRowCount();
    s.floatColumns = m_grid->GetColumnCount();
    return PalSettingsWrite(PaletteProfilePath(), s);
}

// ---------------------------------------------------------------------------------------------
// Drawing, menu, notifications

void WCelPalette::DrawCell(CDC* dc, int cell, const RECT& rect)
{
    if (m_drawProc != nullptr)
        m_drawProc(dc->GetSafeHdc(), &rect, cell, m_callbackData);
}

void WCelPalette::ContextMenu(int x, int y) { TrackMenu(IDM_CELPALETTE, x, y, TPM_RIGHTALIGN | TPM_RIGHTBUTTON); }

void WCelPalette::TrackMenu(UINT menuId, int x, int y, UINT flags)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (popup == nullptr)
        return;
    CPoint point(x, y);
    ClientToScreen(&point);
    ::TrackPopupMenu(popup, flags, point.x, point.y, 0, m_hWnd, nullptr);
}

LRESULT WCelPalette::Notify(int code, LPARAM value)
{
    CWnd* owner = GetOwner();
    if (owner == nullptr || owner == this)
        owner = m_frame;
    if (owner == nullptr)
        return 0;
    return owner->SendMessage(WM_CELPALETTE, static_cast<WPARAM>(code), value);
}

void WCelPalette::chooseByCommand(BOOL left)
{
    PaletteChoice choice{0, left ? 1 : 0, left ? GetLeftChoice() : GetRightChoice()};
    if (choice.cell == -2)
        choice = PaletteChoice{1, -1, 0};
    Notify(CPN_CHOICE, reinterpret_cast<LPARAM>(&choice));
}

LRESULT WCelPalette::onGridNote(WPARAM code, LPARAM lParam)
{
    switch (code) {
    case GPN_MOVED:
        Notify(CPN_MOVED, lParam);
        m_grid->Invalidate(TRUE);
        break;
    case GPN_HOVER:
        Notify(CPN_HOVER, lParam);
        break;
    case GPN_CLICKED: {
        const int cell = static_cast<short>(LOWORD(lParam));
        const int button = static_cast<short>(HIWORD(lParam));
        PaletteChoice choice{0, button, cell};
        if (cell == -1 && m_grid->HasNoFillCell())
            choice = PaletteChoice{1, button, 0};
        else if (cell < 0)
            break;  // a release beside the cells chose nothing
        Notify(CPN_CHOICE, reinterpret_cast<LPARAM>(&choice));
        break;
    }
    case CBN_DRAWCELL: {
        auto* item = reinterpret_cast<CelBarDrawItem*>(lParam);
        if (m_drawProc != nullptr) {
            m_drawProc(item->hdc, &item->rect, item->index, m_callbackData);
        } else {
            CDC dc;
            dc.Attach(item->hdc);
            DrawCell(&dc, item->index, item->rect);
            dc.Detach();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

BOOL WCelPalette::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_CELPAL_CMD7: Notify(CPN_COMMAND7, 0); m_grid->Invalidate(TRUE); return TRUE;
    case ID_CELPAL_CMD8: Notify(CPN_COMMAND8, 0); m_grid->Invalidate(TRUE); return TRUE;
    case ID_CELPAL_CMD6: Notify(CPN_COMMAND6, 0); m_grid->Invalidate(TRUE); return TRUE;
    case ID_CELPAL_CMD5: Notify(CPN_COMMAND5, 0); m_grid->Invalidate(TRUE); return TRUE;
    case ID_CELPAL_CMD17: Notify(CPN_SELECTED17, m_grid->GetSelectedItem()); return TRUE;
    case ID_CELPAL_CMD4: Notify(CPN_SELECTED, m_grid->GetSelectedItem()); Repaint(); return TRUE;
    case ID_CELPAL_SCROLL_END: ScrollToEnd(); return TRUE;
    case ID_CELPAL_CHOOSE_LEFT: chooseByCommand(TRUE); return TRUE;
    case ID_CELPAL_CHOOSE_RIGHT: chooseByCommand(FALSE); return TRUE;
    case ID_CELPAL_SCROLL_START: ScrollToStart(); return TRUE;
    default: return WToolBar::OnCommand(wParam, lParam);
    }
}

LRESULT WCelPalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GRIDPICKER:
        return onGridNote(wParam, lParam);
    case WM_RBUTTONDOWN:
        if (!(wParam & MK_LBUTTON)) {
            ContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        }
        break;
    case WM_CLOSE:
        Show(0);
        return 0;
    case WM_HELPHITTEST:
        return HELP_CONTEXT_ID;
    case WM_SIZE: {
        const LRESULT result = WToolBar::WindowProc(message, wParam, lParam);
        placeGrid();
        return result;
    }
    default:
        break;
    }
    return WToolBar::WindowProc(message, wParam, lParam);
}
