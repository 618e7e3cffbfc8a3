// The colour user interface's start-up, the user-interface part of a colour context and the
// colour buttons.
//
// The start-up registers the window classes of the palette windows and colour controls and
// holds one use of the shared foundation, the number box class and the image engine while
// they are registered. A colour button is a dialog item made into a recent-value picker: its
// drop-down grid shows the entries of the context's current palette, and its "other" button is
// the custom cell, which opens the colour dialog. User-interface thread only.
//
// This library sits above the colour core (vst_colour), the image engine and the controls: the
// image engine is built on the colour core, so the core cannot link these.
#pragma once

#include "colour/colour.h"
#include "platform/window/window.h"

struct ImgImage;
struct ImgPaintContext;
struct ImgScreenContext;

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

#define CLR_PALETTE_WINDOW_CLASS "TSL60_PALCLASS"
#define CLR_DRAG_CURSOR_ID 14336

// The window classes registered after "TSL60_PALCLASS", in the order they are registered. The
// module that owns each class installs its registration pair (ClrUiSetClassHooks) when it is
// linked into the program; a slot without a pair is passed over.
enum ClrUiClassSlot : int {
    ClrUiColorCtrlClass = 0,
    ClrUiPaintAreaClass = 1,
    ClrUiOnscreenPaletteClass = 2,
    ClrUiPaletteStripClass = 3,
    ClrUiClassSlotCount = 4,
};
typedef BOOL (*ClrUiRegisterProc)();
typedef void (*ClrUiUnregisterProc)();
// Installs (or with nulls removes) the pair of a slot; out-of-range slots are ignored. Changes
// take effect at the next first start-up.
void ClrUiSetClassHooks(int slot, ClrUiRegisterProc registerClass, ClrUiUnregisterProc unregisterClass);
// The palette window's procedure, with which "TSL60_PALCLASS" is registered; without one the
// class is not registered.
void ClrUiSetPaletteWindowProc(WNDPROC proc);

// Counts a user. The first registers "TSL60_PALCLASS" (double clicks, 4 extra bytes, arrow
// cursor, white brush, instance = the resource library) and the hooked classes in slot order,
// starts the shared foundation, registers the number box class, starts the image engine and
// loads the drag cursor. 1, or 0 when a step fails: what the failed start did is undone and the
// count is unchanged. Later calls only count and answer 1.
BOOL ClrUiStartup();
// Drops a user; the last one unregisters the classes, releases the drag cursor and stops the
// image engine, the number box class and the shared foundation. Nothing when not started.
void ClrUiShutdown();
// Users counted now.
int ClrUiGetUseCount();
// The drag cursor of the resource library while started (null when it is not there).
HCURSOR ClrUiGetDragCursor();

// ---------------------------------------------------------------------------------------------
// The user-interface part of a colour context
// ---------------------------------------------------------------------------------------------

// Images and paint context the colour dialogs and colour buttons draw with.
struct ClrUiContext {
    ImgPaintContext* paintContext = nullptr;
    ImgImage* imageB = nullptr; // RGB cell image, the size of the context's cachedRect
    ImgImage* imageC = nullptr; // CMYK cell image, the same size
    ImgImage* imageA = nullptr; // the paint area's canvas, RGB, kept from one colour dialog to the next
    ImgImage* imageD = nullptr; // the canvas of the roll-up's paint area, RGB, kept likewise
    // The screen context through which the context's windows show images on the display: it
    // carries the context's display transform and the configuration's bitmap-display stretch and
    // shrink switches. Owned, also when it was given.
    ImgScreenContext* screen = nullptr;
};

// Clears the context's cachedRect and dialogByte, drops any cell images, makes the paint
// context and takes `screen` as the context's screen context, or makes one when it is null.
// 1, or 0 for a null context or when memory runs out (a given screen context is then freed).
BOOL ClrUiInitContext(ColorContext* context, ImgScreenContext* screen = nullptr);
// Frees the context's images, paint context and screen context; a null context is ignored.
void ClrUiFreeContext(ColorContext* context);
// The context's screen context (made with its user-interface part on first use), the display
// target of its colour controls; null for a null context or when memory runs out.
ImgScreenContext* ClrUiGetScreenContext(ColorContext* context);
// The context's user-interface part, made on first use when ClrUiInitContext was not called;
// null for a null context or when memory runs out.
ClrUiContext* ClrUiGetContext(ColorContext* context);
// The path of the context's user palette file (a pointer into the context); null for none.
LPCSTR ClrGetUserPaletteFile(ColorContext* context);

// ---------------------------------------------------------------------------------------------
// Colour buttons
// ---------------------------------------------------------------------------------------------

// The picker's item indexes: palette entries are 0 and above.
enum : int {
    CLR_BUTTON_CUSTOM_CELL = -3,
};

// Notification codes a colour button's owner passes on to ClrColorButtonCommand.
enum : UINT {
    CLR_BUTTON_CHOSEN = 1,
    CLR_BUTTON_DOUBLECLICK = 3,
    CLR_BUTTON_OPENING = 5,
    CLR_BUTTON_CUSTOM = 11,
};

// The colour dialog as the custom cell opens it: (context, owner, title or null, colour in and
// out, 16-byte halftone screen record in and out or null, flags) -> 1 on OK. The dialog module
// installs it; until then the custom cell reports that no dialog ran.
typedef BOOL (*ClrColorDialogProc)(ColorContext* context, HWND owner, LPCSTR title, ColorValue* colour,
                                   BYTE* screenRecord, DWORD flags);
void ClrSetColorDialogProc(ClrColorDialogProc proc);
// The colour dialog handed in, or null while none is.
ClrColorDialogProc ClrGetColorDialogProc();

// Makes the dialog item a colour button: a recent-value picker with 16-pixel cells, style 520
// (1544 wide), the current palette's entries and a 12-byte zeroed colour block in the item's
// window user data. With an initial colour the custom cell is selected and holds the colour.
// The picker set-up's result: 0 when the item is missing or cannot be made a picker. The
// unused argument is kept for callers.
int ClrSetupColorButton(ColorContext* context, HWND dialog, int itemId, const ColorValue* initial, DWORD unused,
                        BOOL wide);
// Handles a WM_COMMAND word of the button (item id low, notification high). Codes 1 and 3: a
// chosen palette entry becomes *colour and the button's colour; answers 1. Code 5: the picker
// learns the palette's current count; 0. Code 11: with the custom cell selected, the colour
// dialog (flags with the top bit cleared) and on OK the new colour stored in the button; the
// dialog's result. Anything else 0.
BOOL ClrColorButtonCommand(ColorContext* context, HWND dialog, DWORD command, DWORD unused, LPCSTR title,
                           ColorValue* colour, BYTE* screenRecord, DWORD flags);
// The picker's draw call-back: indexes below -2 draw the button's custom colour, others a
// palette cell. `data` is the colour context.
void ClrColorButtonDraw(HWND window, HDC dc, int index, const RECT* rect, void* data);
// A negative index is the crossed "no colour" cell; otherwise the entry of the current palette
// as a swatch through the context's cell images.
void ClrDrawPaletteCell(HDC dc, const RECT* rect, int index, ColorContext* context);
// A colour of model 0 draws nothing; others as a palette cell of that colour. Answers 1.
BOOL ClrDrawCustomCell(HDC dc, const RECT* rect, const ColorValue* colour, DWORD unused, ColorContext* context);
// Frees the button's colour block (dialog destruction).
void ClrFreeColorButton(HWND dialog, int itemId);
// Stores the colour in the button's block and invalidates the item; 0 when it has no block.
BOOL ClrSetColorButtonColor(HWND dialog, int itemId, const ColorValue* colour);
