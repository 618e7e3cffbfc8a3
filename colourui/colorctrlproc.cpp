// The window procedure of the colour control: painting, the routing of the mouse to the mode's
// picker, and the private messages through which a host drives it.
#include "colourui/colorctrl.h"

#include "colour/cms.h"
#include "colourui/colourui.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"

#include <cstring>

namespace {

bool isPickerMode(int mode)
{
    return mode == 3 || mode == 7 || mode == 9 || mode == 10;
}

bool isCubeMode(int mode)
{
    return mode == 1 || mode == 2 || mode == 5;
}

bool isRampMode(int mode)
{
    return mode == 6 || mode == 8 || mode == 15;
}

bool isUserList(const ColorCtrlState* s)
{
    return s->mode == 4 && s->setup.palType == PalTypeUser && s->palContext != nullptr;
}

void setCursor(HCURSOR cursor)
{
    ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

void drawSliderAndMarker(ColorCtrlState* s, HDC dc)
{
    ClrCtrlDrawSlider(s, dc, &s->curColor);
    ClrCtrlDrawSliderMarker(s, dc, &s->curColor);
}

void paint(HWND hwnd, ColorCtrlState* s)
{
    if (s->colorContext != nullptr)
        CmsOverrideIfUnset(s->colorContext->dialogSwitchOff ? 1 : 2);
    ClrCtrlUpdatePicture(s);
    if (s->colorContext != nullptr)
        CmsRestoreOverride();

    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(hwnd, &ps);
    if (s->isSetUp && dc != nullptr) {
        const int mode = s->mode;
        if (mode != 4 && mode != 13 && mode != 14 && s->picture != nullptr)
            ClrCtrlShowImage(s, dc, s->picture, 0, 0, s->picWidth, s->picHeight);
        int values[3] = {};
        switch (mode) {
        case 1:
        case 2:
        case 5:
            ClrCtrlDrawAxes(s, dc);
            ClrCtrlAxisValues(s, &s->curColor, values);
            ClrCtrlDrawAxisMarkers(s, dc, values[0], values[1], values[2]);
            drawSliderAndMarker(s, dc);
            break;
        case 3:
            ClrCtrlDrawOverlay(s, dc, &s->curColor);
            break;
        case 4:
            ClrCtrlRefreshCount(s);
            ClrCtrlUpdateScrollRange(s);
            ClrCtrlSetScrollPos(s);
            ClrCtrlDrawList(s, dc, &ps.rcPaint);
            if (ClrCtrlHasPalSlider(s)) {
                ClrCtrlDrawPalSlider(s, dc, TRUE);
                ClrCtrlDrawSlider(s, dc, &s->curColor);
                ClrCtrlDrawPalSlider(s, dc, FALSE);
                s->prevColor = s->curColor;
                s->prevPalSliderPos = s->palSliderPos;
            }
            break;
        case 6:
        case 8:
        case 15:
            drawSliderAndMarker(s, dc);
            break;
        case 7:
        case 9:
            ClrCtrlDrawOverlay(s, dc, &s->curColor);
            drawSliderAndMarker(s, dc);
            break;
        case 10:
            s->rubberRadius = 0;
            s->prevSliderColor = s->curColor;
            ClrCtrlDrawOverlay(s, dc, &s->curColor);
            drawSliderAndMarker(s, dc);
            break;
        case 13:
            ClrCtrlDrawGrid(s, dc, &ps.rcPaint);
            break;
        default:
            break;
        }
        if (mode != 4 && mode != 13 && mode != 14)
            s->prevColor = s->curColor;
        s->painted = TRUE;
    }
    ::EndPaint(hwnd, &ps);
}

void mouseMove(HWND hwnd, ColorCtrlState* s, POINT point)
{
    const int mode = s->mode;
    if (isCubeMode(mode) || isPickerMode(mode)) {
        if (s->trackPart != 0) {
            if (isCubeMode(mode))
                ClrCtrlCubeDrag(s, hwnd, 0, point);
            else
                ClrCtrlPickerDrag(s, point, FALSE);
            return;
        }
        bool over = false;
        for (int part = 1; part <= 4 && !over; ++part)
            over = ClrCtrlHitPart(s, part, point.x, point.y) != FALSE;
        setCursor(over ? s->cursorHand : nullptr);
        return;
    }
    if (mode == 4) {
        switch (s->trackPart) {
        case 2:
            ClrCtrlPalSliderDrag(s, point);
            break;
        case 1: {
            setCursor(s->setup.palType == PalTypeUser && ClrUiGetDragCursor() != nullptr ? ClrUiGetDragCursor()
                                                                                         : s->cursorHand);
            RECT client{};
            ::GetClientRect(hwnd, &client);
            if (point.y >= client.bottom)
                ::SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
            else if (point.y < client.top)
                ::SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0);
            break;
        }
        case 3:
        case 4:
            if (!ClrCtrlHitPart(s, s->trackPart, point.x, point.y)) {
                ::SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
                ClrCtrlDrawListArrow(s, s->trackPart, FALSE);
            }
            break;
        default:
            setCursor(nullptr);
            if (!ClrCtrlHitPart(s, 3, point.x, point.y) && !ClrCtrlHitPart(s, 4, point.x, point.y))
                ::SendMessage(::GetParent(hwnd), CCN_HOVER, static_cast<WPARAM>(::GetDlgCtrlID(hwnd)), 0);
            break;
        }
        return;
    }
    if (isRampMode(mode)) {
        if (s->trackPart != 0)
            ClrCtrlCubeDrag(s, hwnd, 0, point);
        else
            setCursor(ClrCtrlHitPart(s, 4, point.x, point.y) ? s->cursorHand : nullptr);
        return;
    }
    if (s->trackPart == 0)
        return;
    if (mode == 13)
        setCursor(s->cursorHand);
    else if (mode == 11 || mode == 12 || mode == 14)
        setCursor(ClrUiGetDragCursor());
}

void buttonDown(HWND hwnd, ColorCtrlState* s, UINT keys, POINT point)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if ((keys & MK_RBUTTON) && ((keys & MK_LBUTTON) || !::PtInRect(&client, point)))
        return;
    const int mode = s->mode;
    if (isCubeMode(mode) || isRampMode(mode))
        ClrCtrlCubePress(s, hwnd, keys, point);
    else if (isPickerMode(mode))
        ClrCtrlPickerPress(s, keys, point);
    else if (mode == 4 || mode == 13)
        ClrCtrlListPress(s, hwnd, keys, point);
    else
        ClrCtrlSwatchPress(s, hwnd, keys, point);
    if (s->trackPart != 0)
        ::SetCapture(hwnd);
}

// Tells the parent where a drag out of the control ended (screen coordinates).
void sendDrop(HWND hwnd, POINT point)
{
    ::ClientToScreen(hwnd, &point);
    ::SendMessage(::GetParent(hwnd), CCM_DROP, static_cast<WPARAM>(point.x), static_cast<LPARAM>(point.y));
}

void buttonUp(HWND hwnd, ColorCtrlState* s, POINT point)
{
    if (s->trackPart == 0)
        return;
    RECT grown{};
    ::GetClientRect(hwnd, &grown);
    grown.right += 1;
    grown.bottom += 1;
    const bool inside = ::PtInRect(&grown, point) != FALSE;
    const int part = s->trackPart;
    switch (s->mode) {
    case 3:
    case 10:
        ClrCtrlPickerDrag(s, point, TRUE);
        break;
    case 7:
    case 9:
        if (part == 2)
            ::InvalidateRect(hwnd, nullptr, FALSE); // the plane depends on the slider value
        break;
    case 4:
        if (part == 3 || part == 4) {
            ::SendMessage(hwnd, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
            ClrCtrlDrawListArrow(s, part, FALSE);
        } else if (part == 1) {
            // An entry dropped inside the list is moved there, and that is all: the parent reads
            // CCM_DROP points as screen points and would add the colour again.
            if (inside)
                ClrCtrlMoveEntry(s, point.x, point.y);
            else
                sendDrop(hwnd, point);
        }
        break;
    case 13:
        setCursor(nullptr);
        if (!inside)
            sendDrop(hwnd, point);
        break;
    default:
        sendDrop(hwnd, point);
        break;
    }
    // The parent may have destroyed the control while it handled the drop.
    if (!::IsWindow(hwnd) || ClrCtrlGetState(hwnd) != s)
        return;
    s->trackPart = 0;
    ::ReleaseCapture();
}

// The host's colour and name (CCM_GETNAMEDCOLOR to the parent), as a user palette colour.
PaletteEntry hostColour(HWND hwnd)
{
    PaletteEntry entry{};
    ::SendMessage(::GetParent(hwnd), CCM_GETNAMEDCOLOR, 0, reinterpret_cast<LPARAM>(&entry));
    entry.name[PAL_NAME_SIZE - 1] = '\0';
    entry.colour.paletteType = ClrPaletteUser;
    return entry;
}

void eraseSliderMarker(ColorCtrlState* s)
{
    if (!ClrCtrlHasPalSlider(s))
        return;
    DcWindow dc(s->hwnd);
    if (dc.dc() != nullptr)
        ClrCtrlDrawPalSlider(s, dc, TRUE);
}

void addHostColour(HWND hwnd, ColorCtrlState* s)
{
    if (s->palContext == nullptr)
        return;
    eraseSliderMarker(s);
    const PaletteEntry entry = hostColour(hwnd);
    if (ClrCtrlGetState(hwnd) != s)
        return;
    const int old = s->palSelection;
    int index = PalFindColorAndName(s->colorContext, PalTypeUser, &entry.colour, entry.name);
    if (index < 0)
        index = PalAppendEntry(s->palContext, &entry.colour, entry.name);
    ClrCtrlRefreshCount(s);
    ClrCtrlUpdateScrollRange(s);
    // The new (or already held) colour becomes the selection and is scrolled into view.
    s->palSelection = index >= 0 ? index : s->palCount - 1;
    ClrCtrlScrollToSelection(s, FALSE);
    ClrCtrlInvalidateCell(s, old);
    ClrCtrlInvalidateCell(s, s->palSelection);
    if (ClrCtrlHasPalSlider(s))
        s->palSliderPos = s->palCount - s->palSelection;
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

void deleteEntry(HWND hwnd, ColorCtrlState* s)
{
    if (!isUserList(s) || s->palSelection < 0)
        return;
    eraseSliderMarker(s);
    PalDeleteEntry(s->palContext, s->palSelection);
    ClrCtrlRefreshCount(s);
    if (s->palSelection >= s->palCount)
        s->palSelection = s->palCount - 1;
    if (ClrCtrlHasPalSlider(s))
        s->palSliderPos = s->palCount - s->palSelection;
    ClrCtrlUpdateScrollRange(s);
    if (s->palScrollPos > s->palScrollMax)
        s->palScrollPos = s->palScrollMax > 0 ? s->palScrollMax : 0;
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void getSelectedEntry(ColorCtrlState* s, PaletteEntry* out)
{
    if (s->mode != 4 || s->palSelection < 0 || out == nullptr)
        return;
    if (s->palSelection >= s->palCount)
        s->palSelection = s->palCount - 1;
    if (s->palCount <= 0) {
        out->name[0] = '\0';
        return;
    }
    PalGetEntry(s->palContext, s->palType, s->palSelection, &out->colour, out->name, sizeof out->name);
}

void replaceEntry(HWND hwnd, ColorCtrlState* s)
{
    if (!isUserList(s) || s->palSelection < 0)
        return;
    PaletteEntry entry = hostColour(hwnd);
    if (ClrCtrlGetState(hwnd) != s)
        return;
    PalSetEntry(s->palContext, s->palSelection, &entry.colour, entry.name);
    ClrCtrlInvalidateCell(s, s->palSelection);
}

void checkBoxClicked(HWND hwnd, ColorCtrlState* s)
{
    if (s->mode != 4 || s->checkBox == nullptr)
        return;
    const LONG checked = ::SendMessage(s->checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    if (checked == (s->setup.namesMode != 0 ? 1 : 0))
        return;
    s->setup.namesMode = checked;
    s->setup.firstVisible = ClrCtrlGetFirstVisible(hwnd);
    s->relayout = TRUE;
    ClrCtrlSetModeOf(hwnd, 4, &s->setup);
    s->relayout = FALSE;
}

void entryAtCursor(HWND hwnd, ColorCtrlState* s, PaletteEntry* out)
{
    if (s->mode != 4 || out == nullptr)
        return;
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(hwnd, &point);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (!::PtInRect(&client, point))
        return;
    const int index = ClrCtrlListHitTest(s, point.x, point.y);
    if (index >= 0 && index < s->palCount)
        PalGetEntry(s->palContext, s->palType, index, &out->colour, out->name, sizeof out->name);
}

void setCorner(HWND hwnd, ColorCtrlState* s, WPARAM corner, const ColorValue* colour)
{
    ColorValue* corners[4] = {&s->gridCorner1, &s->gridCorner2, &s->gridCorner3, &s->gridCorner4};
    if (colour != nullptr && corner >= 1 && corner <= 4) {
        const int model = s->blendModel == 6 ? ClrModelHSB : s->blendModel == 2 ? ClrModelCMYK : ClrModelRGB;
        ColorValue converted{};
        if (ClrCtrlConvertColor(s->colorContext, &converted, model, colour))
            *corners[corner - 1] = converted;
    }
    if (s->gridAutoRebuild) {
        ::SendMessage(hwnd, CCM_REBUILDGRID, 0, 0);
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void addGridToPalette(ColorCtrlState* s)
{
    if (s->gridColors == nullptr || s->colorContext == nullptr)
        return;
    UiBeginBusyCursor();
    for (int i = 0; i < s->gridCells; ++i) {
        ColorValue colour = s->gridColors[i];
        colour.paletteType = ClrPaletteUser;
        if (PalFindColorAndName(s->colorContext, PalTypeUser, &colour, "") < 0)
            PalAppendEntry(s->colorContext, &colour, "");
    }
    UiEndBusyCursor();
}

} // namespace

LRESULT ClrCtrlPrivateMessage(HWND hwnd, ColorCtrlState* s, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool list = s->mode == 4;
    switch (message) {
    case CCM_DROP:
        return ClrCtrlDropColor(s, static_cast<int>(wParam), static_cast<int>(lParam));
    case CCM_GETCOLOR:
        if (lParam != 0)
            *reinterpret_cast<ColorValue*>(lParam) = s->curColor;
        return 0;
    case CCM_ADDHOSTCOLOR:
        addHostColour(hwnd, s);
        return 0;
    case CCM_DELETEENTRY:
        deleteEntry(hwnd, s);
        return 0;
    case CCM_GETNAMEDCOLOR:
        getSelectedEntry(s, reinterpret_cast<PaletteEntry*>(lParam));
        return 0;
    case CCM_REPLACEENTRY:
        replaceEntry(hwnd, s);
        return 0;
    case CCM_CHECKBOXCLICKED:
        checkBoxClicked(hwnd, s);
        return 0;
    case CCM_SELECTENTRY:
        if (list) {
            ClrCtrlSelectEntry(s, static_cast<int>(wParam));
            ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case CCM_GETSELECTION:
        return list ? s->palSelection : -1;
    case CCM_GETSETUP:
        if (lParam != 0) {
            auto* out = reinterpret_cast<PalListSetup*>(lParam);
            *out = s->setup;
            out->palette = nullptr;
        }
        return 0;
    case CCM_REPAINTLIST:
        if (list)
            ::InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case CCM_SETFIRSTVISIBLE:
        return list ? ClrCtrlSetFirstVisible(hwnd, static_cast<int>(wParam)) : 0;
    case CCM_LINEUP:
    case CCM_LINEDOWN:
    case CCM_PAGEUP:
    case CCM_PAGEDOWN: {
        static const int kCodes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
        ::SendMessage(hwnd, WM_VSCROLL, static_cast<WPARAM>(kCodes[message - CCM_LINEUP]), 0);
        return 0;
    }
    case CCM_GETENTRYATCURSOR:
        entryAtCursor(hwnd, s, reinterpret_cast<PaletteEntry*>(lParam));
        return 0;
    case CCM_PALETTEQUERY:
        return ClrCtrlQueryEntry();
    case CCM_GETFIRSTVISIBLE:
        return ClrCtrlGetFirstVisible(hwnd);
    case CCM_SETCORNER:
        setCorner(hwnd, s, wParam, reinterpret_cast<const ColorValue*>(lParam));
        return 0;
    case CCM_GETCORNER: {
        const ColorValue* corners[4] = {&s->gridCorner1, &s->gridCorner2, &s->gridCorner3, &s->gridCorner4};
        if (lParam != 0 && wParam >= 1 && wParam <= 4)
            *reinterpret_cast<ColorValue*>(lParam) = *corners[wParam - 1];
        return 0;
    }
    case CCM_SETGRIDSIZE:
        // Only the sizes of the table: another index would leave the grid without cells.
        if (ClrCtrlGridSize(static_cast<int>(wParam)) != 0) {
            s->gridSizeIndex = static_cast<LONG>(wParam);
            ClrCtrlBuildGrid(s);
        }
        return 0;
    case CCM_GETGRIDSIZE:
        return s->gridSizeIndex;
    case CCM_GETGRIDCOLUMNS:
    case CCM_GETGRIDROWS:
        return ClrCtrlGridSize(static_cast<int>(wParam));
    case CCM_SELECTCELL:
        if (s->mode == 13) {
            ClrCtrlSelectGridCell(s, static_cast<int>(wParam));
            ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case CCM_FINDCELL:
        return s->mode == 13 ? ClrCtrlFindGridColor(s, reinterpret_cast<const ColorValue*>(lParam)) : 0;
    case CCM_REBUILDGRID:
        ClrCtrlBuildGrid(s);
        return 0;
    case CCM_TOGGLEAUTOREBUILD:
        s->gridAutoRebuild = !s->gridAutoRebuild;
        if (s->gridAutoRebuild) {
            ::SendMessage(hwnd, CCM_REBUILDGRID, 0, 0);
            ::InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case CCM_GETAUTOREBUILD:
        if (lParam != 0)
            *reinterpret_cast<LONG*>(lParam) = s->gridAutoRebuild;
        return 0;
    case CCM_SETBLENDMODEL:
        s->blendModel = static_cast<LONG>(wParam);
        ClrCtrlBuildGrid(s);
        return 0;
    case CCM_GETBLENDMODEL:
        return s->blendModel;
    case CCM_ADDGRIDTOPALETTE:
        addGridToPalette(s);
        return 0;
    default:
        return 0;
    }
}

namespace {

bool isPrivateMessage(UINT message)
{
    return message >= CCM_DROP && message <= CCM_ADDGRIDTOPALETTE && message != CCN_MARKERDRAWN &&
           message != 2036 && message != CCN_HOVER && message != 2046 && message != 2047 && message != 2048;
}

POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

LRESULT CALLBACK ClrCtrlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return ClrCtrlCreateState(hwnd) ? 0 : -1;
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    if (isPrivateMessage(message))
        return ClrCtrlPrivateMessage(hwnd, s, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        ClrCtrlDestroyState(hwnd);
        return 0;
    case WM_PAINT: {
        RECT update{};
        if (!::GetUpdateRect(hwnd, &update, FALSE))
            return 0;
        paint(hwnd, s);
        return 1;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == CLR_CTRL_REPEAT_TIMER)
            ClrCtrlAutoRepeat(hwnd);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (s->mode == 4)
            ClrCtrlScrollRequest(s, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(hwnd, s, pointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        buttonDown(hwnd, s, static_cast<UINT>(wParam), pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        buttonUp(hwnd, s, pointOf(lParam));
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ClrCtrlCheckBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC button = ClrCtrlGetButtonProc();
    const LRESULT result = button != nullptr ? ::CallWindowProc(button, hwnd, message, wParam, lParam)
                                             : ::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_LBUTTONUP) {
        HWND control = static_cast<HWND>(::GetProp(hwnd, CLR_CTRL_CHECKBOX_PROP));
        if (control != nullptr)
            ::SendMessage(control, CCM_CHECKBOXCLICKED, 0, 0);
    }
    return result;
}
