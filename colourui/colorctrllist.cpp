// The palette list of the colour control (mode 4): its set-up, the layout of the cells and of the
// palette slider, and the drawing of cells, names and slider.
#include "colourui/colorctrl.h"

#include "colourui/cellswatch.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "platform/system/codepage.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRowsOrColumns = 80;
constexpr int kPaletteSliderWidth = 30;

// Default rows of the swatch grid, and its default columns (the rows of names mode), by type.
int defaultSwatchRows(int type)
{
    switch (type) {
    case 0:
        return 1;
    case 3:
        return 6;
    default:
        return 8;
    }
}

int defaultColumns(int type)
{
    switch (type) {
    case 0:
        return 1;
    case 2:
        return 9;
    case 3:
        return 7;
    default:
        return 8;
    }
}

int limitRowsOrColumns(int value, int fallback)
{
    return value != 0 ? std::clamp(value, 1, kMaxRowsOrColumns) : std::min(fallback, kMaxRowsOrColumns);
}

int roundHalfUp(double value)
{
    return static_cast<int>(value + 0.5);
}

// A one-pixel outline through the inclusive corner pixels.
void outline(HDC dc, COLORREF colour, int left, int top, int right, int bottom)
{
    UiPen pen(dc, colour);
    UiPolyline(dc, {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

// The sunken frame around a swatch (right and bottom exclusive).
void drawSunkenFrame(HDC dc, const RECT& sw)
{
    const int l = sw.left, t = sw.top, r = sw.right, b = sw.bottom;
    {
        UiPen highlight(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        UiPolyline(dc, {{r, t - 2}, {r, b}, {l - 3, b}});
    }
    {
        UiPen shadow(dc, ::GetSysColor(COLOR_BTNSHADOW));
        UiPolyline(dc, {{l - 2, b}, {l - 2, t - 2}, {r + 1, t - 2}});
    }
    {
        UiPen face(dc, ::GetSysColor(COLOR_BTNFACE));
        UiPolyline(dc, {{r - 1, t}, {r - 1, b - 1}, {l - 1, b - 1}});
    }
    UiPen text(dc, ::GetSysColor(COLOR_BTNTEXT));
    UiPolyline(dc, {{l - 1, b - 1}, {l - 1, t - 1}, {r, t - 1}});
}

void makeCheckBox(ColorCtrlState* s)
{
    HWND parent = ::GetParent(s->hwnd);
    HWND box = ::CreateWindowEx(0, "BUTTON", ResLoadString(CLR_CTRL_NAMES_CAPTION), WS_CHILD | BS_AUTOCHECKBOX, 0,
                                0, 1, 1, parent, nullptr, s->instance, s);
    if (box == nullptr)
        return;
    s->checkBox = box;
    ::SetProp(box, CLR_CTRL_CHECKBOX_PROP, reinterpret_cast<HANDLE>(s->hwnd));
    ::SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClrCtrlCheckBoxProc));
    UiSubclassControl3D(box);
    ::SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(UiGetDialogFont()), FALSE);
}

} // namespace

BOOL ClrCtrlHasPalSlider(const ColorCtrlState* s)
{
    return s->setup.slider != 0 && s->setup.noScrollBar != 0;
}

BOOL ClrCtrlMakeCellImages(ColorCtrlState* s, int width, int height)
{
    ImgDestroy(s->cellImage);
    ImgDestroy(s->cellImageCmyk);
    width = std::max(width, 1);
    height = std::max(height, 1);
    s->cellImage = ImgCreate(1, width, height, 0, 0);
    s->cellImageCmyk = ImgCreate(3, width, height, 0, 0);
    return s->cellImage != nullptr && s->cellImageCmyk != nullptr;
}

void ClrCtrlSetupList(ColorCtrlState* s, const PalListSetup* setup, RECT* size)
{
    if (setup != &s->setup)
        s->setup = *setup;
    PalListSetup& S = s->setup;
    ColorContext* store = &s->palContextStore;
    switch (S.palType) {
    case PalTypeUser:
        s->palContext = S.palette;
        break;
    case PalTypeTemporary:
        s->palContext = store;
        if (store->libraryPalette.type != PalTypeTemporary) {
            PalSetTypeQuiet(store, PalTypeTemporary);
            if (S.typeArg1 != nullptr && S.typeArg2 > 0)
                PalAppendTemporary(store, S.typeArg1, S.typeArg2);
        }
        break;
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        PalSetTypeQuiet(store, S.palType);
        s->palContext = store;
        break;
    default:
        return;
    }
    s->palType = S.palType;
    s->palRows = limitRowsOrColumns(S.rows, S.namesMode ? defaultColumns(S.palType) : defaultSwatchRows(S.palType));
    s->palColumns = limitRowsOrColumns(S.columns, S.namesMode ? 1 : defaultColumns(S.palType));
    s->convertColors = FALSE;
    S.columns = s->palColumns;
    S.rows = s->palRows;

    ClrCtrlRemoveCheckBox(s);
    if (S.namesBox)
        makeCheckBox(s);

    ClrCtrlLayoutList(s, &S, size, TRUE);
    ClrCtrlRefreshCount(s);
    ClrCtrlUpdateScrollRange(s);
    if (S.initialSelection >= 0)
        s->palSelection = S.initialSelection;
    s->palSelection = std::max(0, std::min(static_cast<int>(s->palSelection), static_cast<int>(s->palCount) - 1));
    if (S.firstVisible < 0)
        ClrCtrlScrollToSelection(s, FALSE);
    else
        ClrCtrlSetFirstVisible(s->hwnd, S.firstVisible);
    ClrCtrlSetScrollPos(s);

    if (s->checkBox != nullptr) {
        const int h = UiGetDialogUnitHeight();
        ::SetWindowPos(s->checkBox, nullptr, s->ctrlRect.left, s->ctrlRect.bottom - h, s->palAreaWidth, h,
                       SWP_NOZORDER | SWP_SHOWWINDOW);
        ::SendMessage(s->checkBox, BM_SETCHECK, S.namesMode ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ClrCtrlMakeCellImages(s, s->palCellWidth, s->palCellHeight);
}

void ClrCtrlLayoutList(ColorCtrlState* s, const PalListSetup* setup, RECT* size, BOOL full)
{
    const bool slider = setup->slider != 0 && setup->noScrollBar != 0;
    if (full) {
        int w = s->palAreaWidth;
        int h = s->palAreaHeight;
        if (slider)
            w -= kPaletteSliderWidth;
        if (!setup->noScrollBar) {
            if (setup->horizontal)
                h -= ::GetSystemMetrics(SM_CYVTHUMB);
            else
                w -= ::GetSystemMetrics(SM_CXHTHUMB);
        }
        if (setup->namesBox)
            h -= UiGetDialogUnitHeight();
        if (setup->namesMode) {
            s->palRows = std::min(defaultColumns(setup->palType), kMaxRowsOrColumns);
            s->palColumns = 1;
            s->palCellHeight = roundHalfUp(static_cast<double>(h) / s->palRows);
            s->palCellWidth = w - 2;
        } else {
            s->palCellHeight = roundHalfUp(static_cast<double>(h - 1) / s->palRows);
            s->palCellWidth = roundHalfUp(static_cast<double>(w - 1) / s->palColumns);
        }
    }
    s->palSliderRect = {s->palAreaWidth - 24, 17, s->palAreaWidth - 9, s->palRows * s->palCellHeight - 17};

    size->left = 0;
    size->top = 0;
    if (slider)
        size->right = s->palAreaWidth;
    else
        size->right = s->palCellWidth * (setup->namesMode ? 1 : setup->columns);
    if (!setup->noScrollBar && !setup->horizontal)
        size->right += ::GetSystemMetrics(SM_CYVTHUMB);
    size->bottom = s->palCellHeight * (setup->namesMode ? defaultColumns(setup->palType) : setup->rows);
    if (!setup->noScrollBar && setup->horizontal)
        size->bottom += ::GetSystemMetrics(SM_CXHTHUMB);
    if (setup->namesMode)
        size->bottom += 1;
}

void ClrCtrlRelayoutList(HWND hwnd, PalListSetup* setup, RECT* size)
{
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || setup == nullptr || size == nullptr)
        return;
    if (setup->palType == 0) {
        setup->palType = s->palType;
        if (setup->palType == PalTypeUser)
            setup->palette = s->setup.palette;
    }
    if (setup->columns == 0)
        setup->columns = s->palColumns;
    if (setup->rows == 0)
        setup->rows = s->palRows;
    if (setup->initialSelection == -1)
        setup->initialSelection = s->palSelection;
    if (setup->firstVisible == -1)
        setup->firstVisible = ClrCtrlGetFirstVisible(hwnd);
    ClrCtrlLayoutList(s, setup, size, FALSE);
}

void ClrCtrlDrawList(ColorCtrlState* s, HDC dc, const RECT*)
{
    if (s->palCount <= 0 || PalLockEntries(s->palContext, s->palType, 0) == nullptr)
        return;
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int left = client.left + 1;
    const int top = client.top + 1;
    const int right = left + s->palColumns * s->palCellWidth + 2;
    const int bottom = top + s->palRows * s->palCellHeight + 1;
    const bool names = s->setup.namesMode != 0;
    int first = s->palScrollPos;
    if (names && s->palRows > 0)
        first -= first % s->palRows;
    {
        DcSelect font(dc, UiGetDialogFont());
        PalSelectPalette(s->colorContext, dc);
        for (int r = 0; r < s->palRows; ++r) {
            for (int c = 0; c < s->palColumns; ++c) {
                RECT cell = {left + c * s->palCellWidth, top + r * s->palCellHeight,
                             left + (c + 1) * s->palCellWidth, top + (r + 1) * s->palCellHeight};
                if (!::RectVisible(dc, &cell))
                    continue;
                cell.right -= 1;
                if (!names)
                    cell.bottom -= 1;
                const int index = s->setup.horizontal ? r + (c + s->palScrollPos) * s->palRows
                                                      : c + (first + r) * s->palColumns;
                if (index >= s->palCount) {
                    ClrCtrlDrawCell(s, dc, &cell, nullptr, FALSE, nullptr, TRUE);
                    continue;
                }
                ColorValue colour{};
                char name[PAL_DISPLAY_NAME_SIZE] = {};
                PalGetEntry(s->palContext, s->palType, index, &colour, name, sizeof name);
                if (names && s->palType == PalTypeInks)
                    ClrGetInkNameByPosition(index, name, PAL_NAME_SIZE + 1);
                ClrCtrlDrawCell(s, dc, &cell, &colour, index == s->palSelection, names ? name : nullptr, TRUE);
            }
        }
    }
    {
        UiPen face(dc, ::GetSysColor(COLOR_BTNFACE));
        DcSelect noBrush(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, left - 1, top - 1, right - 1, bottom + (names ? 1 : 0));
    }
    PalUnlockEntries(s->palContext, s->palType);
}

void ClrCtrlDrawCell(ColorCtrlState* s, HDC dc, const RECT* rect, const ColorValue* colour, BOOL selected,
                     LPCSTR name, BOOL bevel)
{
    if (colour == nullptr) {
        const RECT grown = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
        ::FillRect(dc, &grown, UiGetFaceBrush());
        return;
    }
    if (s->mode == 13) {
        ClrCtrlFillSwatch(s, dc, rect, colour);
        if (bevel)
            UiPolyline(dc, {{rect->right - 1, rect->top}, {rect->right - 1, rect->bottom - 1}, {rect->left - 1, rect->bottom - 1}});
        if (selected) {
            DcRop2 invert(dc, R2_NOT);
            outline(dc, RGB(0, 0, 0), rect->left, rect->top, rect->right - 1, rect->bottom - 1);
        }
        return;
    }
    const bool showSelection = selected && !s->setup.hideSelection;
    if (name == nullptr) {
        const RECT swatch = {rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
        ClrCtrlFillSwatch(s, dc, &swatch, colour);
        if (bevel)
            drawSunkenFrame(dc, swatch);
        if (showSelection) {
            outline(dc, RGB(0, 0, 0), swatch.left - 2, swatch.top - 2, swatch.right + 1, swatch.bottom + 1);
            outline(dc, RGB(255, 255, 255), swatch.left - 1, swatch.top - 1, swatch.right, swatch.bottom);
            outline(dc, RGB(0, 0, 0), swatch.left, swatch.top, swatch.right - 1, swatch.bottom - 1);
        }
        return;
    }
    ::FillRect(dc, rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const RECT swatch = {rect->left + 4, rect->top + 3, rect->left + 14, rect->bottom - 4};
    ClrCtrlFillSwatch(s, dc, &swatch, colour);
    if (bevel)
        drawSunkenFrame(dc, swatch);
    // The longest beginning of the name that fits, without an ellipsis.
    const int room = rect->right - swatch.right - 4;
    char shown[PAL_DISPLAY_NAME_SIZE] = {};
    lstrcpyn(shown, name, sizeof shown);
    for (int length = static_cast<int>(std::strlen(shown)); length > 0 && ClrCtrlTextWidth(dc, shown) > room;)
        shown[--length] = '\0';
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    ::TextOut(dc, swatch.right + 4, rect->top + (rect->bottom - UiGetDialogUnitHeight() - rect->top) / 2, shown,
              static_cast<int>(std::strlen(shown)));
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
    if (showSelection)
        outline(dc, RGB(0, 0, 0), rect->left, rect->top, rect->right - 1, rect->bottom - 1);
}

BOOL ClrCtrlFillSwatch(ColorCtrlState* s, HDC dc, const RECT* rect, const ColorValue* colour)
{
    return ClrFillCellSwatch(s->colorContext, s->cellImage, s->cellImageCmyk, dc, rect, colour);
}

int ClrCtrlTextWidth(HDC dc, LPCSTR text)
{
    SIZE extent{};
    if (!::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent))
        return 0;
    return extent.cx;
}

BOOL ClrCtrlNeedsPalSlider(const ColorCtrlState* s)
{
    return s->palCount > s->palSliderRect.bottom - s->palSliderRect.top || s->palCount > s->palRows * s->palColumns;
}

void ClrCtrlDrawPalSlider(ColorCtrlState* s, HDC dc, BOOL erase)
{
    const RECT& r = s->palSliderRect;
    if (ClrCtrlNeedsPalSlider(s) && s->palCount > 0) {
        const int p = erase ? s->prevPalSliderPos : s->palSliderPos;
        const int y = r.bottom + p * (r.top - r.bottom - 1) / s->palCount;
        const RECT marker = {r.right + 2, y - 4, r.right + 11, y + 7};
        ClrCtrlDrawArrowGlyph(dc, &marker, 1024, erase);
    }
    const RECT frame = {r.left - 1, r.top, r.right + 1, r.bottom};
    ClrCtrlDrawBox(dc, &frame, RGB(0, 0, 0), FALSE);
}

void ClrCtrlGetArrowRect(const ColorCtrlState* s, int which, RECT* out)
{
    const RECT& r = s->palSliderRect;
    if (which == 3)
        *out = {r.left - 1, r.top - 17, r.left + 17, r.top - 1};
    else
        *out = {r.left - 1, r.bottom + 2, r.left + 17, r.bottom + 18};
}

void ClrCtrlDrawListArrow(ColorCtrlState* s, int which, BOOL pressed)
{
    RECT rect{};
    ClrCtrlGetArrowRect(s, which, &rect);
    UINT state = which == 3 ? BTN_ARROW_UP : BTN_ARROW_DOWN;
    if (!ClrCtrlNeedsPalSlider(s))
        state |= BTN_DISABLED;
    else if (pressed)
        state |= BTN_CHECKED;
    DcWindow dc(s->hwnd);
    if (dc.dc() != nullptr)
        BtnDrawArrowButton(dc, &rect, state);
}

void ClrCtrlDrawArrowGlyph(HDC dc, const RECT* rect, int direction, BOOL erase)
{
    // A solid triangle: step i from the tip holds 2i - 1 pixels across the arrow's axis.
    const bool across = direction == 256 || direction == 1024; // pointing right or left
    const int length = across ? rect->right - rect->left : rect->bottom - rect->top;
    const int breadth = across ? rect->bottom - rect->top : rect->right - rect->left;
    const int n = std::min(length, breadth / 2);
    const int middle = (across ? rect->top : rect->left) + (breadth + 1) / 2;
    const int tip = (across ? rect->left : rect->top) + (length - n) / 2;
    const bool fromStart = direction == 1024 || direction == 2048; // the tip is left or up
    const COLORREF old = ::SetBkColor(dc, erase ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0));
    for (int i = 1; i <= n; ++i) {
        const int along = fromStart ? tip + i - 1 : tip + n - i;
        if (across)
            BtnFillRect(dc, along, middle - (i - 1), 1, 2 * i - 1);
        else
            BtnFillRect(dc, middle - (i - 1), along, 2 * i - 1, 1);
    }
    ::SetBkColor(dc, old);
}
