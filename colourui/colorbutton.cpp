#include "colour/palette.h"
#include "colourui/cellswatch.h"
#include "colourui/colourui.h"
#include "colourui/mrupicker.h"
#include "foundation/look3d.h"
#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"

namespace {

enum : DWORD {
    kButtonStyle = 520,
    kWideButtonStyle = 1544,
};
constexpr int kCellSize = 16;
constexpr int kGridRows = 8;
constexpr int kGridColumns = 5;

// The module's state: the colour dialog handed in.
struct ColorButtonState {
    ClrColorDialogProc colorDialog = nullptr;
};

ColorButtonState& buttonState()
{
    static ColorButtonState state;
    return state;
}

// The button's colour block (a fixed global block whose address is the item's user data).
ColorValue* colourBlock(HWND item)
{
    if (item == nullptr)
        return nullptr;
    return reinterpret_cast<ColorValue*>(::GetWindowLongPtr(item, GWLP_USERDATA));
}

void freeColourBlock(HWND item)
{
    ColorValue* block = colourBlock(item);
    if (block == nullptr)
        return;
    ::SetWindowLongPtr(item, GWLP_USERDATA, 0);
    ::GlobalFree(block);
}

int currentCount(ColorContext* context)
{
    return PalGetCount(context, PalGetType(context));
}

// Shows the colour in the rectangle through the context's cell images, made again whenever the
// cell's size differs from the last one drawn.
void drawColourCell(HDC dc, const RECT* rect, const ColorValue* colour, ColorContext* context)
{
    ClrUiContext* ui = ClrUiGetContext(context);
    if (ui == nullptr || rect == nullptr)
        return;
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    const RECT& cached = context->cachedRect;
    if (width != cached.right - cached.left || height != cached.bottom - cached.top || ui->imageB == nullptr ||
        ui->imageC == nullptr) {
        ImgDestroy(ui->imageB);
        ImgDestroy(ui->imageC);
        ui->imageB = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
        ui->imageC = ImgCreate(IMG_TYPE_QUAD, width, height, 0, 0);
    }
    context->cachedRect = *rect;
    ClrFillCellSwatch(context, ui->imageB, ui->imageC, dc, rect, colour);
}

} // namespace

void ClrSetColorDialogProc(ClrColorDialogProc proc)
{
    buttonState().colorDialog = proc;
}

ClrColorDialogProc ClrGetColorDialogProc()
{
    return buttonState().colorDialog;
}

int ClrSetupColorButton(ColorContext* context, HWND dialog, int itemId, const ColorValue* initial, DWORD,
                        BOOL wide)
{
    MruCtrlSetupRecord setup;
    setup.drawProc = &ClrColorButtonDraw;
    setup.data = context;
    setup.cellSize = kCellSize;
    setup.style = wide ? kWideButtonStyle : kButtonStyle;
    setup.count = currentCount(context);
    setup.rows = kGridRows;
    setup.columns = kGridColumns;
    const int result = MruCtrlCreate(&setup, dialog, itemId);
    if (result == 0)
        return 0;
    HWND item = ::GetDlgItem(dialog, itemId);
    freeColourBlock(item); // a button set up again keeps one block
    auto* block = static_cast<ColorValue*>(::GlobalAlloc(GPTR, sizeof(ColorValue)));
    if (block == nullptr)
        return result;
    if (initial != nullptr) {
        MruCtrlSetValue(item, CLR_BUTTON_CUSTOM_CELL);
        *block = *initial;
    }
    ::SetWindowLongPtr(item, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(block));
    return result;
}

BOOL ClrColorButtonCommand(ColorContext* context, HWND dialog, DWORD command, DWORD, LPCSTR title,
                           ColorValue* colour, BYTE* screenRecord, DWORD flags)
{
    const int itemId = LOWORD(command);
    HWND item = ::GetDlgItem(dialog, itemId);
    switch (HIWORD(command)) {
    case CLR_BUTTON_CHOSEN:
    case CLR_BUTTON_DOUBLECLICK: {
        const int selection = MruCtrlGetSel(item);
        ColorValue chosen{};
        if (selection >= 0 && PalGetEntry(context, PalGetType(context), selection, &chosen, nullptr, 0)) {
            if (colour != nullptr)
                *colour = chosen;
            ClrSetColorButtonColor(dialog, itemId, &chosen);
        }
        return TRUE;
    }
    case CLR_BUTTON_OPENING:
        MruCtrlSetSel(item, currentCount(context));
        return FALSE;
    case CLR_BUTTON_CUSTOM: {
        if (MruCtrlGetSel(item) >= -2 || colour == nullptr || buttonState().colorDialog == nullptr)
            return FALSE;
        const BOOL result = buttonState().colorDialog(context, dialog, title, colour, screenRecord, flags & 0x7FFFFFFFu);
        if (result)
            ClrSetColorButtonColor(dialog, itemId, colour);
        return result;
    }
    default:
        return FALSE;
    }
}

void ClrColorButtonDraw(HWND window, HDC dc, int index, const RECT* rect, void* data)
{
    auto* context = static_cast<ColorContext*>(data);
    if (index < -2) {
        const ColorValue* block = colourBlock(window);
        if (block != nullptr)
            ClrDrawCustomCell(dc, rect, block, 0, context);
        return;
    }
    ClrDrawPaletteCell(dc, rect, index, context);
}

void ClrDrawPaletteCell(HDC dc, const RECT* rect, int index, ColorContext* context)
{
    if (dc == nullptr || rect == nullptr)
        return;
    if (index < 0) {
        // No colour: a crossed button-face cell.
        ::FillRect(dc, rect, UiGetFaceBrush());
        ::MoveToEx(dc, rect->left, rect->top, nullptr);
        ::LineTo(dc, rect->right, rect->bottom);
        ::MoveToEx(dc, rect->right - 1, rect->top, nullptr);
        ::LineTo(dc, rect->left - 1, rect->bottom);
        return;
    }
    ColorValue entry{};
    if (PalGetEntry(context, PalGetType(context), index, &entry, nullptr, 0))
        drawColourCell(dc, rect, &entry, context);
}

BOOL ClrDrawCustomCell(HDC dc, const RECT* rect, const ColorValue* colour, DWORD, ColorContext* context)
{
    if (colour != nullptr && colour->model != ClrModelNone)
        drawColourCell(dc, rect, colour, context);
    return TRUE;
}

void ClrFreeColorButton(HWND dialog, int itemId)
{
    freeColourBlock(::GetDlgItem(dialog, itemId));
}

BOOL ClrSetColorButtonColor(HWND dialog, int itemId, const ColorValue* colour)
{
    HWND item = ::GetDlgItem(dialog, itemId);
    ColorValue* block = colourBlock(item);
    if (block == nullptr || colour == nullptr)
        return FALSE;
    *block = *colour;
    return ::InvalidateRect(item, nullptr, TRUE);
}
