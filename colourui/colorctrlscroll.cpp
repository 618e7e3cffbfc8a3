// The palette list of the colour control once it is set up: scrolling, the palette slider and
// its auto-repeating buttons, hit testing, selecting, and rearranging or extending a user palette
// by dropping colours on it. The blend grid's press shares the press entry point.
#include "colourui/colorctrl.h"

#include "platform/gdi/dcscope.h"

#include <algorithm>

namespace {

// The auto-repeat delay shared by all colour controls: 0 while no repeat runs, then 400 and 50.
int& repeatDelay()
{
    static int delay = 0;
    return delay;
}

bool isVertical(const ColorCtrlState* s)
{
    return s->setup.horizontal == 0;
}

bool namesMode(const ColorCtrlState* s)
{
    return s->setup.namesMode != 0;
}

// The scroll position rounded down to a page of names.
int roundToPage(const ColorCtrlState* s, int position)
{
    return namesMode(s) && s->palRows > 0 ? position - position % s->palRows : position;
}

// The first palette row (or column) the list shows.
int firstUnit(const ColorCtrlState* s)
{
    return roundToPage(s, s->palScrollPos);
}

void sliderFollowsScroll(ColorCtrlState* s)
{
    s->palSliderPos = s->palCount - s->palScrollPos * ClrCtrlEntriesPerUnit(s);
}

void gridPress(ColorCtrlState* s, POINT point)
{
    const int e = ClrCtrlGridHitTest(s, point.x, point.y);
    if (e < 0 || s->gridColors == nullptr)
        return;
    if (e != s->gridSelection) {
        const int old = s->gridSelection;
        s->gridSelection = e;
        ClrCtrlInvalidateCell(s, old);
        ClrCtrlInvalidateCell(s, e);
    }
    ClrCtrlApplyColor(s, &s->gridColors[e], TRUE, 0, TRUE, FALSE);
    s->trackPart = 1;
}

// The selection moved to a new place: the slider, count, range and scroll bar follow.
void selectionMoved(ColorCtrlState* s, int index)
{
    s->palSelection = index;
    if (ClrCtrlHasPalSlider(s))
        s->palSliderPos = s->palCount - index;
    ClrCtrlRefreshCount(s);
    ClrCtrlUpdateScrollRange(s);
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(s->hwnd, nullptr, FALSE);
}

} // namespace

int ClrCtrlEntriesPerUnit(const ColorCtrlState* s)
{
    return std::max<int>(1, isVertical(s) ? s->palColumns : s->palRows);
}

void ClrCtrlRefreshCount(ColorCtrlState* s)
{
    s->palCount = s->palContext != nullptr ? PalGetCount(s->palContext, s->palType) : 0;
}

int ClrCtrlUpdateScrollRange(ColorCtrlState* s)
{
    const int lastRow = std::max(0, (static_cast<int>(s->palCount) - 1) / std::max<int>(s->palColumns, 1));
    const int lastCol = std::max(0, (static_cast<int>(s->palCount + s->palRows) - 1) / std::max<int>(s->palRows, 1) -
                                        static_cast<int>(s->palColumns));
    int result = 0;
    if (s->setup.noScrollBar) {
        result = isVertical(s) ? lastRow : lastCol;
    } else if (!isVertical(s)) {
        const bool enable = lastCol > 0;
        ::EnableScrollBar(s->hwnd, SB_HORZ, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        ::SetScrollRange(s->hwnd, SB_HORZ, 0, enable ? lastCol : 1, FALSE);
        result = lastCol;
    } else {
        const bool enable = lastRow > s->palRows - 1;
        result = enable ? lastRow - s->palRows + 1 : 0;
        ::EnableScrollBar(s->hwnd, SB_VERT, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        ::SetScrollRange(s->hwnd, SB_VERT, 0, enable ? result : 1, FALSE);
    }
    s->palScrollMax = result;
    return result;
}

void ClrCtrlSetScrollPos(ColorCtrlState* s)
{
    s->palScrollPos = roundToPage(s, s->palScrollPos);
    if (!s->setup.noScrollBar)
        ::SetScrollPos(s->hwnd, isVertical(s) ? SB_VERT : SB_HORZ, s->palScrollPos, TRUE);
}

void ClrCtrlScrollChanged(ColorCtrlState* s)
{
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(s->hwnd, nullptr, FALSE);
}

int ClrCtrlScrollToSelection(ColorCtrlState* s, BOOL centre)
{
    const int u = s->palSelection / ClrCtrlEntriesPerUnit(s);
    int position = u;
    if (centre)
        position -= isVertical(s) ? s->palRows / 2 : s->palColumns / 2;
    s->palScrollPos = std::clamp(position, 0, std::max<int>(0, s->palScrollMax));
    sliderFollowsScroll(s);
    return s->palSliderPos;
}

void ClrCtrlScrollLine(ColorCtrlState* s, BOOL down)
{
    int limit = s->palScrollMax;
    if (ClrCtrlHasPalSlider(s))
        limit = std::max(0, (static_cast<int>(s->palCount) - 1) / std::max<int>(s->palColumns, 1));
    s->palScrollPos = firstUnit(s);
    const int before = s->palScrollPos;
    if (down) {
        if (s->palScrollPos >= limit)
            return;
        if (namesMode(s)) {
            if (s->palScrollPos + s->palRows < limit)
                s->palScrollPos += s->palRows;
        } else {
            s->palScrollPos += 1;
        }
    } else {
        if (s->palScrollPos == 0)
            return;
        s->palScrollPos = namesMode(s) ? std::max(0, static_cast<int>(s->palScrollPos - s->palRows)) : s->palScrollPos - 1;
    }
    if (s->palScrollPos == before)
        return;
    sliderFollowsScroll(s);
    ::InvalidateRect(s->hwnd, nullptr, FALSE);
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const RECT area = {client.left + 1, client.top + 1, client.left + s->palColumns * s->palCellWidth,
                       client.top + s->palRows * s->palCellHeight};
    const int step = s->palScrollPos > before ? -1 : 1;
    ::ScrollWindow(s->hwnd, isVertical(s) ? 0 : step * s->palCellWidth, isVertical(s) ? step * s->palCellHeight : 0,
                   &area, &area);
    ::UpdateWindow(s->hwnd);
    ClrCtrlSetScrollPos(s);
}

void ClrCtrlScrollRequest(ColorCtrlState* s, int code, int position)
{
    ClrCtrlRefreshCount(s);
    ClrCtrlUpdateScrollRange(s);
    const int maximum = std::max<int>(0, s->palScrollMax);
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        ClrCtrlScrollLine(s, code == SB_LINEDOWN);
        return;
    case SB_PAGEUP:
        if (s->palScrollPos <= 0)
            return;
        s->palScrollPos -= isVertical(s) ? s->palRows : s->palColumns - 1;
        break;
    case SB_PAGEDOWN:
        if (s->palScrollPos >= maximum)
            return;
        s->palScrollPos += isVertical(s) ? s->palRows : s->palColumns - 1;
        break;
    case SB_THUMBPOSITION: {
        const int clamped = std::clamp(position, 0, maximum);
        if (clamped == s->palScrollPos)
            return;
        s->palScrollPos = roundToPage(s, clamped);
        break;
    }
    case SB_ENDSCROLL:
        ::KillTimer(s->hwnd, CLR_CTRL_REPEAT_TIMER);
        repeatDelay() = 0;
        return;
    default:
        return;
    }
    s->palScrollPos = std::clamp<int>(s->palScrollPos, 0, maximum);
    ClrCtrlScrollChanged(s);
}

int ClrCtrlListHitTest(const ColorCtrlState* s, int x, int y)
{
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int dy = y - (client.top + 1);
    if (dy < 0 || s->palCellHeight <= 0)
        return -1;
    const int row = dy / s->palCellHeight;
    if (row >= s->palRows)
        return s->palCount;
    if (x <= client.left || s->palCellWidth <= 0)
        return -1;
    const int col = (x - client.left - 1) / s->palCellWidth;
    if (col >= s->palColumns)
        return -1;
    const int first = firstUnit(s);
    const int index = isVertical(s) ? col + s->palColumns * (row + first) : row + s->palRows * (col + first);
    return index < s->palCount ? index : -1;
}

void ClrCtrlInvalidateCell(ColorCtrlState* s, int index)
{
    if (index < 0)
        return;
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int left = client.left + 1;
    const int top = client.top + 1;
    RECT cell{};
    if (s->mode == 13) {
        if (s->gridColumns <= 0)
            return;
        cell.left = left + (index % s->gridColumns) * s->gridCellWidth;
        cell.top = top + index / s->gridColumns * s->gridCellHeight;
        cell.right = cell.left + s->gridCellWidth;
        cell.bottom = cell.top + s->gridCellHeight;
    } else if (!isVertical(s)) {
        const int column = index / std::max<int>(s->palRows, 1);
        if (column < s->palScrollPos || column >= s->palScrollPos + s->palColumns)
            return;
        cell.left = left + (column - s->palScrollPos) * s->palCellWidth;
        cell.top = top + index % std::max<int>(s->palRows, 1) * s->palCellHeight;
    } else {
        const int row = index / std::max<int>(s->palColumns, 1);
        if (row < s->palScrollPos || row >= s->palScrollPos + s->palRows)
            return;
        if (ClrCtrlHasPalSlider(s) && namesMode(s)) {
            ::InvalidateRect(s->hwnd, nullptr, FALSE);
            return;
        }
        cell.left = left + index % std::max<int>(s->palColumns, 1) * s->palCellWidth;
        cell.top = top + (row - s->palScrollPos) * s->palCellHeight;
    }
    if (s->mode != 13) {
        cell.right = cell.left + s->palCellWidth;
        cell.bottom = cell.top + s->palCellHeight;
    }
    ::InvalidateRect(s->hwnd, &cell, FALSE);
}

void ClrCtrlSelectEntry(ColorCtrlState* s, int index)
{
    if (index < 0 || index >= s->palCount || s->palContext == nullptr)
        return;
    if (index == s->palSelection && index != 0 && s->palContext->userPalette.loadResult == 0)
        return;
    s->palSelection = index;
    ColorValue colour{};
    PalGetEntry(s->palContext, s->palType, index, &colour, nullptr, 0);
    if (s->convertColors)
        ClrCtrlConvertColor(s->colorContext, &s->curColor, s->curColor.model, &colour);
    else
        s->curColor = colour;
    ClrCtrlScrollToSelection(s, !namesMode(s));
    ClrCtrlSetScrollPos(s);
}

void ClrCtrlClearSelection(HWND hwnd)
{
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || s->mode != 4 || s->palSelection < 0)
        return;
    ClrCtrlInvalidateCell(s, s->palSelection);
    s->palSelection = -1;
}

int ClrCtrlGetFirstVisible(HWND hwnd)
{
    const ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || s->mode != 4)
        return -1;
    return s->palScrollPos * ClrCtrlEntriesPerUnit(s);
}

int ClrCtrlSetFirstVisible(HWND hwnd, int index)
{
    const int previous = ClrCtrlGetFirstVisible(hwnd);
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || s->mode != 4)
        return previous;
    s->palScrollPos = std::clamp(roundToPage(s, index / ClrCtrlEntriesPerUnit(s)), 0, std::max<int>(0, s->palScrollMax));
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

void ClrCtrlListPress(ColorCtrlState* s, HWND, UINT keys, POINT point)
{
    if (s->mode == 13) {
        gridPress(s, point);
        return;
    }
    const bool slider = ClrCtrlHasPalSlider(s) != FALSE;
    const bool needed = slider && ClrCtrlNeedsPalSlider(s);
    const RECT& r = s->palSliderRect;
    if (needed && ::PtInRect(&r, point)) {
        const int y = std::clamp<int>(point.y, r.top, r.bottom);
        s->palSliderPos = ClrCtrlValueAlong(r.left, r.bottom, r.left, r.top, r.left, y, 0, s->palCount);
        const int g = s->palCount - s->palSliderPos;
        if (isVertical(s)) {
            s->palScrollPos = g / std::max<int>(s->palColumns, 1);
        } else {
            s->palScrollPos = g / std::max<int>(s->palRows, 1);
            if (s->palScrollMax < s->palScrollPos + s->palColumns - 1)
                s->palScrollPos = std::min(s->palScrollPos, s->palScrollMax);
        }
        s->palScrollPos = roundToPage(s, s->palScrollPos);
        ClrCtrlScrollChanged(s);
        s->trackPart = 2;
        return;
    }
    if (slider) {
        for (int part : {2, 5, 6}) {
            if (ClrCtrlHitPart(s, part, point.x, point.y)) {
                s->trackPart = 2;
                return;
            }
        }
    }
    if (needed) {
        for (int part : {3, 4}) {
            if (ClrCtrlHitPart(s, part, point.x, point.y)) {
                s->trackPart = part;
                ClrCtrlDrawListArrow(s, part, TRUE);
                ClrCtrlStartAutoRepeat(s);
                return;
            }
        }
    }
    const int f = ClrCtrlListHitTest(s, point.x, point.y);
    if (f < 0 || f > s->palCount)
        return;
    s->palPressedIndex = f;
    if (f != s->palSelection) {
        const int old = s->palSelection;
        s->palSliderPos = s->palCount - f;
        s->palSelection = f == s->palCount ? s->palCount - 1 : f;
        ClrCtrlInvalidateCell(s, old);
        ClrCtrlInvalidateCell(s, s->palSelection);
    }
    if (f < s->palCount) {
        ColorValue colour{};
        PalGetEntry(s->palContext, s->palType, f, &colour, nullptr, 0);
        ClrCtrlApplyColor(s, &colour, TRUE, static_cast<LPARAM>(keys), TRUE, FALSE);
    }
    s->trackPart = s->palType == PalTypeUser && f == s->palCount ? 0 : 1;
}

void ClrCtrlStartAutoRepeat(ColorCtrlState* s)
{
    repeatDelay() = 0;
    ::SendMessage(s->hwnd, WM_TIMER, CLR_CTRL_REPEAT_TIMER, 0);
}

void ClrCtrlAutoRepeat(HWND hwnd)
{
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || (s->trackPart != 3 && s->trackPart != 4))
        return;
    ::SendMessage(hwnd, WM_VSCROLL, MAKEWPARAM(s->trackPart == 3 ? SB_LINEUP : SB_LINEDOWN, 0),
                  reinterpret_cast<LPARAM>(hwnd));
    // The first step follows the press at once, the second 400 ms later, the rest every 50 ms.
    int& delay = repeatDelay();
    if (delay == 50)
        return;
    delay = delay == 0 ? 400 : 50;
    ::SetTimer(hwnd, CLR_CTRL_REPEAT_TIMER, static_cast<UINT>(delay), nullptr);
}

BOOL ClrCtrlDropColor(ColorCtrlState* s, int x, int y)
{
    if (s->mode != 4 || s->palType != PalTypeUser)
        return FALSE;
    POINT point{x, y};
    ::ScreenToClient(s->hwnd, &point);
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    if (!::PtInRect(&client, point))
        return FALSE;
    PaletteEntry dragged{};
    ::SendMessage(::GetParent(s->hwnd), CCM_GETNAMEDCOLOR, 0, reinterpret_cast<LPARAM>(&dragged));
    dragged.name[PAL_NAME_SIZE - 1] = '\0';
    if (!::IsWindow(s->hwnd))
        return FALSE;
    const int f = ClrCtrlListHitTest(s, point.x, point.y);
    const int held = PalFindColorAndName(s->colorContext, PalTypeUser, &dragged.colour, dragged.name);
    if (held < 0 && (f < 0 || f >= s->palCount)) {
        ::SendMessage(s->hwnd, CCM_ADDHOSTCOLOR, 0, 0);
        return TRUE;
    }
    if (held < 0) {
        if (ClrCtrlHasPalSlider(s)) {
            DcWindow dc(s->hwnd);
            ClrCtrlDrawPalSlider(s, dc, TRUE);
        }
        PalInsertEntry(s->palContext, &dragged.colour, dragged.name, f);
        selectionMoved(s, f);
        return TRUE;
    }
    // A colour the palette already holds is moved there instead of added again.
    s->palSelection = held;
    ClrCtrlMoveEntry(s, point.x, point.y);
    return TRUE;
}

BOOL ClrCtrlMoveEntry(ColorCtrlState* s, int x, int y)
{
    if (s->mode != 4 || s->palType != PalTypeUser)
        return FALSE;
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int left = client.left + 1;
    const int top = client.top + 1;
    if (x < left || x > left + s->palColumns * s->palCellWidth || y < top || y > top + s->palRows * s->palCellHeight)
        return FALSE;
    int t = ClrCtrlListHitTest(s, x, y);
    if (t < 0 || t >= s->palCount)
        t = s->palCount - 1;
    if (t == s->palSelection || t < 0)
        return FALSE;
    if (!PalMoveEntry(s->palContext, s->palSelection, t))
        return FALSE;
    selectionMoved(s, t);
    return TRUE;
}
