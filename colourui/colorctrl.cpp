// The colour control's state record: its creation and destruction with the window, its set-up by
// the host and the modes with the colour model each one edits.
#include "colourui/colorctrl.h"

#include "colourui/colorctrl_internal.h"

#include "colourui/colourui.h"
#include "colourui/palettestrip.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "platform/system/codepage.h"

#include <cstdlib>
#include <new>

namespace {

// The blend grid's sizes by index: columns and rows alike.
constexpr int kGridSizes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 25};

WNDPROC& buttonProc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

// The model of the blend grid: 2, 6, 9 or 12, anything else RGB.
WORD blendModelOf(const ColorCtrlState* s)
{
    switch (s->blendModel) {
    case 2:
    case 6:
    case 9:
    case 12:
        return static_cast<WORD>(s->blendModel);
    default:
        return ClrModelRGB;
    }
}

void destroyImage(ImgImage*& image)
{
    ImgDestroy(image);
    image = nullptr;
}

} // namespace

int ClrCtrlGridSize(int index)
{
    return index >= 0 && index <= 10 ? kGridSizes[index] : 0;
}

WNDPROC ClrCtrlGetButtonProc()
{
    return buttonProc();
}

BOOL ClrCtrlRegisterClass(HINSTANCE instance)
{
    WNDCLASS button{};
    if (::GetClassInfo(nullptr, "BUTTON", &button))
        buttonProc() = button.lpfnWndProc;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ClrCtrlWndProc;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.lpszClassName = CLR_COLOR_CTRL_CLASS;
    return ::RegisterClass(&wc) != 0;
}

void ClrCtrlUnregisterClass(HINSTANCE instance)
{
    ::UnregisterClass(CLR_COLOR_CTRL_CLASS, instance);
}

void ClrCtrlInstall()
{
    ClrUiSetClassHooks(
        ClrUiColorCtrlClass, [] { return ClrCtrlRegisterClass(ResGetResourceInstance()); },
        [] { ClrCtrlUnregisterClass(ResGetResourceInstance()); });
}

ColorCtrlState* ClrCtrlGetState(HWND hwnd)
{
    // Only the classes that keep a control state at window long 4 are read there.
    char name[32] = {};
    if (hwnd == nullptr || ::GetClassName(hwnd, name, sizeof name) == 0)
        return nullptr;
    if (lstrcmpi(name, CLR_COLOR_CTRL_CLASS) != 0 && lstrcmpi(name, CLR_FIX_PALETTE_CLASS) != 0)
        return nullptr;
    auto block = static_cast<MemHandle>(::GetWindowLong(hwnd, CLR_CTRL_STATE_LONG));
    return block != 0 ? static_cast<ColorCtrlState*>(MemLock(block, 0)) : nullptr;
}

ColorCtrlState* ClrCtrlGetItemState(HWND dialog, int itemId)
{
    return ClrCtrlGetState(::GetDlgItem(dialog, itemId));
}

BOOL ClrCtrlCreateState(HWND hwnd)
{
    const MemHandle block = MemAlloc(0, 0, sizeof(ColorCtrlState));
    void* memory = block != 0 ? MemLock(block, 0) : nullptr;
    if (memory == nullptr)
        return FALSE;
    auto* s = new (memory) ColorCtrlState();
    ::SetWindowLong(hwnd, CLR_CTRL_STATE_LONG, static_cast<LONG>(block));
    s->hwnd = hwnd;
    s->setup.initialSelection = -1;
    ClrCtrlInitFaceColor(&s->bgColor);
    if (::GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP)
        ::GetWindowRect(hwnd, &s->ctrlRect);
    else
        ClrCtrlGetChildRect(::GetParent(hwnd), hwnd, &s->ctrlRect);
    ClrCtrlLayout(s);

    s->palContextStore.paletteType = 7;
    s->palContextStore.ditherOff = FALSE;
    s->palContextStore.ownerWindow = hwnd;
    PalResetStores(&s->palContextStore);

    s->gridSizeIndex = 6;
    s->gridCorner1 = ClrCtrlMakeColour(ClrModelRGB, 0, 0, 0, 0);
    s->gridCorner2 = ClrCtrlMakeColour(ClrModelRGB, 0, 255, 0, 0);
    s->gridCorner3 = ClrCtrlMakeColour(ClrModelRGB, 255, 0, 0, 0);
    s->gridCorner4 = ClrCtrlMakeColour(ClrModelRGB, 255, 255, 255, 0);
    return TRUE;
}

void ClrCtrlRemoveCheckBox(ColorCtrlState* s)
{
    if (s->checkBox == nullptr)
        return;
    HWND box = s->checkBox;
    s->checkBox = nullptr;
    // The parent may have destroyed its children (the box among them) before the control.
    if (!::IsWindow(box))
        return;
    if (buttonProc() != nullptr)
        ::SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc()));
    ::RemoveProp(box, CLR_CTRL_CHECKBOX_PROP);
    ::DestroyWindow(box);
}

void ClrCtrlDestroyState(HWND hwnd)
{
    auto block = static_cast<MemHandle>(::GetWindowLong(hwnd, CLR_CTRL_STATE_LONG));
    auto* s = block != 0 ? static_cast<ColorCtrlState*>(MemLock(block, 0)) : nullptr;
    if (s == nullptr)
        return;
    ClrCtrlRemoveCheckBox(s);
    for (ImgImage** image : {&s->picture, &s->pictureMask, &s->cellImageCmyk, &s->cellImage, &s->rowImageLab,
                             &s->rowImageYiq})
        destroyImage(*image);
    std::free(s->gridColors);
    s->gridColors = nullptr;
    if (s->cursorSpare != nullptr)
        ::DestroyCursor(s->cursorSpare);
    if (s->cursorHand != nullptr)
        ::DestroyCursor(s->cursorHand);
    PalFreeStores(&s->palContextStore);
    PalResetStores(&s->palContextStore);
    s->~ColorCtrlState();
    ::SetWindowLong(hwnd, CLR_CTRL_STATE_LONG, 0);
    MemFree(block);
}

BOOL ClrCtrlSetUp(ColorContext* context, HWND dialog, BOOL byWindow, int itemId, HINSTANCE instance,
                  ImgScreenContext* displayTarget)
{
    ColorCtrlState* s = byWindow ? ClrCtrlGetState(dialog) : ClrCtrlGetItemState(dialog, itemId);
    if (s == nullptr)
        return FALSE;
    s->isSetUp = TRUE;
    s->displayTarget = displayTarget;
    s->instance = instance;
    s->colorContext = context;
    // A second set-up loads the cursors again: the first ones are released.
    if (s->cursorSpare != nullptr)
        ::DestroyCursor(s->cursorSpare);
    if (s->cursorHand != nullptr)
        ::DestroyCursor(s->cursorHand);
    s->cursorSpare = ::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(CLR_CTRL_CURSOR_SPARE));
    s->cursorHand = ::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(CLR_CTRL_CURSOR_HAND));
    return TRUE;
}

BOOL ClrCtrlSetMode(HWND dialog, int itemId, int mode, const PalListSetup* record)
{
    return ClrCtrlSetModeOf(::GetDlgItem(dialog, itemId), mode, record);
}

namespace {

// The colour model a picker mode with a slider edits.
WORD pickerModel(int mode)
{
    switch (mode) {
    case 1: return ClrModelRGB;
    case 2: return ClrModelCMY;
    case 3: return ClrModelHSB;
    case 5: return ClrModelCMYK255;
    case 7: return ClrModelLab;
    case 9: return ClrModelYIQ;
    default: return ClrModelHLS;
    }
}

} // namespace

BOOL ClrCtrlSetModeOf(HWND hwnd, int mode, const PalListSetup* record)
{
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr)
        return FALSE;
    s->mode = mode;
    if (mode != 4)
        ClrCtrlRemoveCheckBox(s);
    destroyImage(s->rowImageLab);
    destroyImage(s->rowImageYiq);

    const int areaWidth = s->ctrlRect.right - s->ctrlRect.left;
    const int areaHeight = s->ctrlRect.bottom - s->ctrlRect.top;
    RECT work = {0, 0, areaWidth, areaHeight};
    s->convertColors = TRUE;
    bool wantScrollBar = false;
    const int sliderWidth = s->sliderRect.right + 5;
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
        // The pickers with a value slider beside them.
        s->curColor = ClrCtrlMakeColour(pickerModel(mode), 0, 0, 0, 0);
        work.right = sliderWidth;
        break;
    case 4:
        if (record != nullptr)
            s->setup = *record;
        ClrCtrlSetupList(s, &s->setup, &work);
        wantScrollBar = s->setup.noScrollBar == 0;
        break;
    case 6:
    case 15:
        s->curColor = ClrCtrlMakeColour(ClrModelGrey, 0, 0, 0, 0);
        ClrInitRgbBlack(&s->rampStart);
        ClrInitRgbWhite(&s->rampEnd);
        s->rampStart.comp[3] = s->rampEnd.comp[3] = 0;
        work.right = sliderWidth;
        break;
    case 8:
        s->curColor = ClrCtrlMakeColour(ClrModelGrey, 0, 0, 0, 0);
        if (record != nullptr) {
            s->rampStart = record->rampColors[0];
            s->rampEnd = record->rampColors[1];
        }
        break;
    case 12:
    case 13:
        s->curColor = ClrCtrlMakeColour(blendModelOf(s), 0, 0, 0, 0);
        if (mode == 13) {
            const ColorValue corners[4] = {s->gridCorner1, s->gridCorner2, s->gridCorner3, s->gridCorner4};
            for (int corner = 1; corner <= 4; ++corner)
                ::SendMessage(hwnd, CCM_SETCORNER, static_cast<WPARAM>(corner),
                              reinterpret_cast<LPARAM>(&corners[corner - 1]));
            ClrCtrlBuildGrid(s);
        }
        break;
    case 14:
        s->curColor = ClrCtrlMakeColour(ClrModelRegistration, 100, 100, 100, 100);
        work.right = sliderWidth;
        break;
    default:
        return FALSE;
    }

    const int width = work.right - work.left;
    const int height = work.bottom - work.top;
    const int left = s->ctrlRect.left + (areaWidth - width) / 2;
    const int top = s->checkBox != nullptr ? s->ctrlRect.top : s->ctrlRect.top + (areaHeight - height) / 2;

    LONG style = ::GetWindowLong(hwnd, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL);
    if (wantScrollBar)
        style |= s->setup.horizontal ? WS_HSCROLL : WS_VSCROLL;
    ::SetWindowLong(hwnd, GWL_STYLE, style);
    if (wantScrollBar) {
        const int bar = s->setup.horizontal ? SB_HORZ : SB_VERT;
        ::SetScrollRange(hwnd, bar, 0, s->setup.horizontal ? 0 : 100, FALSE);
        ::SetScrollPos(hwnd, bar, 0, FALSE);
    }
    ::SetWindowPos(hwnd, nullptr, left, top, width, height + 1,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

BOOL ClrCtrlSetColor(HWND dialog, int itemId, const ColorValue* colour, BOOL redraw, BOOL suppress)
{
    ColorCtrlState* s = ClrCtrlGetItemState(dialog, itemId);
    if (s == nullptr)
        return FALSE;
    if (s->mode != 4 && colour != nullptr)
        ClrCtrlApplyColor(s, colour, redraw, 0, TRUE, suppress);
    return TRUE;
}

void ClrCtrlNotifyChanged(ColorCtrlState* s, LPARAM value)
{
    ::PostMessage(::GetParent(s->hwnd), CCN_COLORCHANGED, static_cast<WPARAM>(::GetDlgCtrlID(s->hwnd)), value);
}
