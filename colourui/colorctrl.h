// The colour control: the custom control of window class "TSL60_ColorCtrl" from which the colour
// dialogs build their pickers. Depending on its mode one control shows a colour cube with a value
// slider, a hue wheel, a colour plane or disc with a slider, a grey ramp, a palette list, a blend
// grid or swatches, and lets the user pick a colour in it. The docked palette strip and the
// pop-up palette use the same state record in palette-list mode.
//
// A control's state lives in a memory block whose handle is at window long 4 (the class keeps 8
// extra bytes). Entry points address a control by (host dialog, item id) or by its state. The
// control tells its parent of a new colour with a posted CCN_COLORCHANGED; markers over the
// cached pictures are drawn in exclusive-or so that drawing them twice removes them. Operations
// answer 1 for success and 0 for failure unless a block says otherwise. User-interface thread
// only.
#pragma once

#include "colour/colour.h"
#include "colour/palette.h"
#include "platform/window/window.h"

struct ImgImage;
struct ImgScreenContext;

#define CLR_COLOR_CTRL_CLASS "TSL60_ColorCtrl"
#define CLR_CTRL_STATE_LONG 4         // window long holding the state's memory handle
#define CLR_CTRL_CURSOR_SPARE 14338   // cursors of the resource library
#define CLR_CTRL_CURSOR_HAND 14337
#define CLR_CTRL_NAMES_CAPTION 14645  // caption of the palette list's names check box
#define CLR_CTRL_REPEAT_TIMER 920     // auto-repeat of the palette slider's buttons
#define CLR_CTRL_CHECKBOX_PROP "CTRLPROP"

// ---------------------------------------------------------------------------------------------
// Messages (sent unless said otherwise). "Mode 4 only" messages answer 0 in other modes.
// ---------------------------------------------------------------------------------------------

#define CCN_COLORCHANGED 2024      // posted to the parent: wParam the control's id, lParam the setter's value
#define CCM_DROP 2025              // wParam x, lParam y: from the control a drag ended there (screen
                                   // point); to the control the host's colour is dropped there
#define CCM_GETCOLOR 2026          // lParam: ColorValue* receiving the current colour
#define CCM_ADDHOSTCOLOR 2027      // appends the host's colour to the user palette
#define CCM_DELETEENTRY 2028       // mode 4, user palette: deletes the selected entry
#define CCM_GETNAMEDCOLOR 2029     // lParam: PaletteEntry*; to the control the selected entry, from
                                   // the control to its parent: the host's colour and name
#define CCM_REPLACEENTRY 2030      // mode 4, user palette: the selected entry becomes the host's colour
#define CCM_CHECKBOXCLICKED 2031   // from the names check box
#define CCM_SELECTENTRY 2032       // mode 4: wParam the entry to select
#define CCM_GETSELECTION 2033      // answers the selected entry in mode 4, else -1
#define CCM_GETSETUP 2034          // lParam: PalListSetup* receiving the set-up, its palette cleared
#define CCN_MARKERDRAWN 2035       // to the parent after the mode 7 marker is drawn
#define CCM_REPAINTLIST 2037       // mode 4: repaints
#define CCM_SETFIRSTVISIBLE 2038   // mode 4: wParam the entry; answers the first visible entry before
#define CCM_LINEUP 2039
#define CCM_LINEDOWN 2040
#define CCM_PAGEUP 2041
#define CCM_PAGEDOWN 2042
#define CCN_HOVER 2043             // to the parent: wParam the control's id; the pointer moves over the list
#define CCM_GETENTRYATCURSOR 2044  // mode 4: lParam PaletteEntry* receiving the entry under the pointer
#define CCM_PALETTEQUERY 2045      // answers -1
#define CCM_GETFIRSTVISIBLE 2049   // answers the first visible entry in mode 4, else -1
#define CCM_SETCORNER 2050         // wParam corner 1-4, lParam const ColorValue*
#define CCM_GETCORNER 2051         // wParam corner 1-4, lParam ColorValue*
#define CCM_SETGRIDSIZE 2052       // wParam size index 0-10
#define CCM_GETGRIDSIZE 2053
#define CCM_GETGRIDCOLUMNS 2054    // wParam size index 0-10
#define CCM_GETGRIDROWS 2055       // wParam size index 0-10
#define CCM_SELECTCELL 2056        // mode 13: wParam the cell
#define CCM_FINDCELL 2057          // mode 13: lParam const ColorValue*; answers the cell or -1
#define CCM_REBUILDGRID 2058
#define CCM_TOGGLEAUTOREBUILD 2059
#define CCM_GETAUTOREBUILD 2060    // lParam: LONG* receiving the switch
#define CCM_SETBLENDMODEL 2061     // wParam the model
#define CCM_GETBLENDMODEL 2062
#define CCM_ADDGRIDTOPALETTE 2063

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// How a palette list is set up (mode 4), and the two ramp colours of mode 8.
struct PalListSetup {
    ColorContext* palette = nullptr;   // whose user palette is shown for palette type 5
    LONG palType = 0;                  // 1, 2, 3, 5, 6, 7-11; other values make the set-up do nothing
    LONG columns = 0;                  // 0: the type's default
    LONG rows = 0;                     // visible rows; 0: the type's default
    LONG namesMode = 0;                // one column of rows with names
    LONG hideSelection = 0;            // the selection gets no frame
    const ColorValue* typeArg1 = nullptr; // type 6: the colours of the temporary palette
    LONG typeArg2 = 0;                 // type 6: how many
    LONG initialSelection = -1;        // -1 keeps the current selection
    LONG firstVisible = -1;            // -1 follows the selection
    ColorValue rampColors[2] = {};     // mode 8: the ramp's start and end
    LONG noScrollBar = 0;
    LONG horizontal = 0;               // entries run down the columns and the list scrolls sideways
    LONG namesBox = 0;                 // a names check box under the list
    LONG slider = 0;                   // with noScrollBar: the palette slider with its buttons
};

// The state of one colour control.
struct ColorCtrlState {
    HINSTANCE instance = nullptr;
    HWND hwnd = nullptr;
    HCURSOR cursorSpare = nullptr;
    HCURSOR cursorHand = nullptr;
    RECT ctrlRect = {};                // in the parent's client coordinates (screen for a pop-up)
    LONG renderedMode = 0;             // mode of `picture`, 0 for none
    ImgScreenContext* displayTarget = nullptr; // shows images; null: the colour context's display conversion
    ImgImage* picture = nullptr;       // picWidth x picHeight, rows bottom-up
    ImgImage* pictureMask = nullptr;   // 8-bit grey: 255 over the picker
    ColorValue bgColor = {};
    ColorValue rampStart = {};
    ColorValue rampEnd = {};
    ColorValue rampTable[256] = {};    // the ramp of mode 15
    PalListSetup setup;
    ImgImage* rowImageLab = nullptr;
    ImgImage* rowImageYiq = nullptr;
    BOOL isSetUp = FALSE;
    BOOL painted = FALSE;
    BOOL convertColors = FALSE;
    BOOL relayout = FALSE;
    LONG mode = 0;
    LONG trackPart = 0;
    ColorValue curColor = {};
    ColorValue prevColor = {};
    ColorValue prevSliderColor = {};
    POINT cubePoints[7] = {};          // top, origin, left, right, bottom, top-left, top-right
    BOOL hexDirty = FALSE;
    POINT hexPoints[6] = {};
    POINT labelPoints[6] = {};
    LONG discX = 0;
    LONG discY = 0;
    LONG discRadius = 0;
    LONG rubberRadius = 0;
    RECT sliderRect = {};
    RECT rampRect = {};
    RECT palSliderRect = {};
    RECT swatchRect1 = {};
    ColorValue swatchColor1 = {};
    RECT swatchRect2 = {};
    ColorValue swatchColor2 = {};
    RECT swatchRect3 = {};
    ColorValue swatchColor3 = {};
    LONG wheelX = 0;
    LONG wheelY = 0;
    LONG wheelRadius = 0;
    LONG squareX = 0;
    LONG squareY = 0;
    LONG squareHalf = 0;
    LONG picWidth = 0;
    LONG picHeight = 0;
    LONG blendModel = 0;
    HWND checkBox = nullptr;
    LONG palAreaWidth = 0;
    LONG palAreaHeight = 0;
    LONG palSliderPos = 0;
    LONG prevPalSliderPos = 0;
    ColorContext palContextStore;      // holds the library palettes the list shows
    ColorContext* palContext = nullptr;
    LONG palType = 0;
    LONG palRows = 0;
    LONG palColumns = 0;
    LONG palSelection = 0;
    LONG palCount = 0;
    LONG palScrollPos = 0;
    LONG palScrollMax = 0;
    LONG palCellWidth = 0;
    LONG palCellHeight = 0;
    LONG gridSizeIndex = 0;
    LONG gridColumns = 0;
    LONG gridRows = 0;
    LONG gridCells = 0;
    LONG gridCellWidth = 0;
    LONG gridCellHeight = 0;
    LONG gridSelection = 0;
    BOOL gridAutoRebuild = FALSE;
    ColorValue gridCorner1 = {};       // top left
    ColorValue gridCorner2 = {};       // top right
    ColorValue gridCorner3 = {};       // bottom left
    ColorValue gridCorner4 = {};       // bottom right
    ColorValue* gridColors = nullptr;  // gridCells colours, row by row (C heap)
    LONG palPressedIndex = 0;
    ImgImage* cellImageCmyk = nullptr;
    ImgImage* cellImage = nullptr;
    ColorContext* colorContext = nullptr; // the caller's: conversions, display, user palette
};

// ---------------------------------------------------------------------------------------------
// State, creation, set-up and modes (colorctrl.cpp)
// ---------------------------------------------------------------------------------------------

// Registers "TSL60_ColorCtrl" (redraw on size changes, 8 extra bytes, no cursor or brush) and
// remembers the system button procedure for the names check box; 0 on failure.
BOOL ClrCtrlRegisterClass(HINSTANCE instance);
void ClrCtrlUnregisterClass(HINSTANCE instance);
// Installs the pair above as the colour control's class slot of the colour user interface.
void ClrCtrlInstall();
// The system button procedure remembered at registration.
WNDPROC ClrCtrlGetButtonProc();

// The state of a control window, or of the dialog's item; null for a window without one.
ColorCtrlState* ClrCtrlGetState(HWND hwnd);
ColorCtrlState* ClrCtrlGetItemState(HWND dialog, int itemId);

// Attaches the caller's context, instance and display target and loads the two cursors. The
// control is the dialog's item unless byWindow is set (then `dialog` is the control itself).
// 0 when the control has no state.
BOOL ClrCtrlSetUp(ColorContext* context, HWND dialog, BOOL byWindow, int itemId, HINSTANCE instance,
                  ImgScreenContext* displayTarget);
// Gives the control a mode (record: a PalListSetup for mode 4 and mode 8's ramp colours, else
// ignored), resizes and centres it in ctrlRect. 0 without state or for a mode outside 1-10,
// 12-15 (the mode is still stored).
BOOL ClrCtrlSetMode(HWND dialog, int itemId, int mode, const PalListSetup* record);
// The same for a control window.
BOOL ClrCtrlSetModeOf(HWND hwnd, int mode, const PalListSetup* record);
// Sets the current colour (nothing in mode 4), redrawing its markers when asked, and notifies
// the parent unless suppressed. 0 without state.
BOOL ClrCtrlSetColor(HWND dialog, int itemId, const ColorValue* colour, BOOL redraw, BOOL suppress);
// Posts CCN_COLORCHANGED with the value to the parent.
void ClrCtrlNotifyChanged(ColorCtrlState* s, LPARAM value);
BOOL ClrCtrlCreateState(HWND hwnd);
void ClrCtrlDestroyState(HWND hwnd);
// Restores, unhooks and destroys the names check box when there is one.
void ClrCtrlRemoveCheckBox(ColorCtrlState* s);
// Columns (and rows) of the blend grid for a size index 0-10; 0 for another index.
int ClrCtrlGridSize(int index);

// ---------------------------------------------------------------------------------------------
// Window procedure and messages (colorctrlproc.cpp)
// ---------------------------------------------------------------------------------------------

LRESULT CALLBACK ClrCtrlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The private messages CCM_DROP to CCM_ADDGRIDTOPALETTE of a control with state; answers 0 unless
// the message gives an answer.
LRESULT ClrCtrlPrivateMessage(HWND hwnd, ColorCtrlState* s, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ClrCtrlCheckBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Setting the colour and picking with the mouse (colorctrlapply.cpp)
// ---------------------------------------------------------------------------------------------

// The one setter: stores the colour (converted into curColor's model when convertColors is
// set), moves the markers or repaints where the picture depends on it, and when it changed and
// notify is 1 and suppress 0 posts CCN_COLORCHANGED with the value.
void ClrCtrlApplyColor(ColorCtrlState* s, const ColorValue* colour, BOOL redraw, LPARAM value, BOOL notify,
                       BOOL suppress);
// The setter of mode 10 while its lightness slider is dragged: a rubber circle, no notification.
void ClrCtrlApplyLightness(ColorCtrlState* s, const ColorValue* colour, BOOL redraw);
// Non-zero when the client point lies in the handle box of the part (1-6 by mode).
BOOL ClrCtrlHitPart(ColorCtrlState* s, int part, int x, int y);
// The slider value of a y: top value at the top, 0 at the bottom of the rectangle.
int ClrCtrlSliderValueAt(const RECT* slider, int y, int topValue);
// Mouse handlers of modes 3, 7, 9 and 10 (a drag step, or the final point when the button goes
// up) and of the palette slider's drag.
void ClrCtrlPickerPress(ColorCtrlState* s, UINT keys, POINT point);
void ClrCtrlPickerDrag(ColorCtrlState* s, POINT point, BOOL buttonUp);
void ClrCtrlPalSliderDrag(ColorCtrlState* s, POINT point);

// ---------------------------------------------------------------------------------------------
// Wheel, plane and disc pictures (colorctrlpictures.cpp)
// ---------------------------------------------------------------------------------------------

// Brings the picture up to date for the mode before a paint.
void ClrCtrlUpdatePicture(ColorCtrlState* s);
void ClrCtrlMakePlane(ColorCtrlState* s, int value);
void ClrCtrlMakeHsbPicture(ColorCtrlState* s);
void ClrCtrlMakeDisc(ColorCtrlState* s, int value);
// Markers of modes 3, 7, 9, 10 for the colour, in exclusive-or; 0 for other modes.
BOOL ClrCtrlDrawOverlay(ColorCtrlState* s, HDC dc, const ColorValue* colour);
// A one-pixel outline (cross 0) or the two diagonals (cross 1) of the rectangle.
void ClrCtrlDrawBox(HDC dc, const RECT* rect, COLORREF colour, BOOL cross);
// The disc radius of mode 10 at a lightness, plus `extra` (1 for the disc, 2 for the rubber circle).
int ClrCtrlLightnessRadius(int discRadius, int lightness, int extra);

// ---------------------------------------------------------------------------------------------
// Layout, cube picture and line helpers (colorctrllayout.cpp)
// ---------------------------------------------------------------------------------------------

void ClrCtrlSetRect(HWND hwnd, const RECT* rect);
void ClrCtrlGetChildRect(HWND parent, HWND child, RECT* rect);
void ClrCtrlLayout(ColorCtrlState* s);
// Makes sure `picture` (pixel type 1 RGB or 3 CMYK) and its mask exist at picWidth x picHeight;
// a new picture sets renderedMode to 0. 0 when memory runs out.
BOOL ClrCtrlEnsurePicture(ColorCtrlState* s, DWORD pixelType);
// Fills the picture with bgColor and the mask with 0.
void ClrCtrlClearPicture(ColorCtrlState* s);
// Writes one picture pixel (client coordinates; ignored outside) as blue, green, red and marks
// it in the mask.
void ClrCtrlPutPixel(ColorCtrlState* s, int x, int y, const BYTE* bgr);
void ClrCtrlGetPickerUnits(int* width, int* height);
BOOL ClrCtrlRenderCube(ColorCtrlState* s);
int ClrCtrlLineY(int x, int x1, int y1, int x2, int y2);
BOOL ClrCtrlIntersectLines(POINT* out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
POINT ClrCtrlPointAlong(int x1, int y1, int x2, int y2, int i, int zero, int n);
int ClrCtrlValueAlong(int x1, int y1, int x2, int y2, int x, int y, int a, int b);
// Shows an image's bottom-left width x height pixels with their top-left corner at (x, y).
BOOL ClrCtrlShowImage(ColorCtrlState* s, HDC dc, const ImgImage* image, int x, int y, int width, int height);

// ---------------------------------------------------------------------------------------------
// Cube, slider and swatch interaction (colorctrlcube.cpp)
// ---------------------------------------------------------------------------------------------

// Converts a colour into a model, under the context's colour-management override.
BOOL ClrCtrlConvertColor(ColorContext* context, ColorValue* out, int model, const ColorValue* in);
void ClrCtrlInitFaceColor(ColorValue* out);
void ClrCtrlDrawAxes(ColorCtrlState* s, HDC dc);
void ClrCtrlDrawAxisMarkers(ColorCtrlState* s, HDC dc, int value1, int value2, int value3);
// The cube axis values of a colour in axis order (mode 1: red, green, blue; 2 and 5: bytes 8-10).
void ClrCtrlAxisValues(const ColorCtrlState* s, const ColorValue* colour, int values[3]);
int ClrCtrlSliderValue(ColorCtrlState* s, const ColorValue* colour);
void ClrCtrlDrawSlider(ColorCtrlState* s, HDC dc, const ColorValue* colour);
void ClrCtrlDrawSliderMarker(ColorCtrlState* s, HDC dc, const ColorValue* colour);
void ClrCtrlCubePress(ColorCtrlState* s, HWND hwnd, UINT keys, POINT point);
void ClrCtrlCubeDrag(ColorCtrlState* s, HWND hwnd, UINT keys, POINT point);
void ClrCtrlSwatchPress(ColorCtrlState* s, HWND hwnd, UINT keys, POINT point);
void ClrCtrlResetSwatchRect1(HWND dialog, int itemId);
void ClrCtrlResetSwatchRect2(HWND dialog, int itemId);
void ClrCtrlResetSwatchRect3(HWND dialog, int itemId);
void ClrCtrlSetSwatch1(HWND dialog, int itemId, const ColorValue* colour);
void ClrCtrlSetSwatch2(HWND dialog, int itemId, const ColorValue* colour);
void ClrCtrlSetSwatch3(HWND dialog, int itemId, const ColorValue* colour);
LRESULT ClrCtrlQueryEntry();

// ---------------------------------------------------------------------------------------------
// Wheel and plane mappings (colorctrlmap.cpp)
// ---------------------------------------------------------------------------------------------

// The colour of a point in modes 3, 7, 9, 10, starting from `colour`; answers the new trackPart.
int ClrCtrlPointToColor(const ColorCtrlState* s, POINT point, ColorValue* out, const ColorValue* colour);
// The marker position of a colour in modes 3, 7, 9, 10; other modes leave the point alone.
void ClrCtrlColorToPoint(const ColorCtrlState* s, POINT* out, const ColorValue* colour);

// ---------------------------------------------------------------------------------------------
// Palette list: set-up, layout and drawing (colorctrllist.cpp)
// ---------------------------------------------------------------------------------------------

void ClrCtrlSetupList(ColorCtrlState* s, const PalListSetup* setup, RECT* size);
void ClrCtrlLayoutList(ColorCtrlState* s, const PalListSetup* setup, RECT* size, BOOL full);
void ClrCtrlRelayoutList(HWND hwnd, PalListSetup* setup, RECT* size);
void ClrCtrlDrawList(ColorCtrlState* s, HDC dc, const RECT* update);
void ClrCtrlDrawCell(ColorCtrlState* s, HDC dc, const RECT* rect, const ColorValue* colour, BOOL selected,
                     LPCSTR name, BOOL bevel);
BOOL ClrCtrlFillSwatch(ColorCtrlState* s, HDC dc, const RECT* rect, const ColorValue* colour);
int ClrCtrlTextWidth(HDC dc, LPCSTR text);
BOOL ClrCtrlNeedsPalSlider(const ColorCtrlState* s);
void ClrCtrlDrawPalSlider(ColorCtrlState* s, HDC dc, BOOL erase);
void ClrCtrlDrawListArrow(ColorCtrlState* s, int which, BOOL pressed);
void ClrCtrlGetArrowRect(const ColorCtrlState* s, int which, RECT* out);
void ClrCtrlDrawArrowGlyph(HDC dc, const RECT* rect, int direction, BOOL erase);
// Makes the two cell images anew at the size; 0 when memory runs out.
BOOL ClrCtrlMakeCellImages(ColorCtrlState* s, int width, int height);
// The palette slider is on: asked for with noScrollBar.
BOOL ClrCtrlHasPalSlider(const ColorCtrlState* s);

// ---------------------------------------------------------------------------------------------
// Palette list: scrolling, selection and dropping (colorctrlscroll.cpp)
// ---------------------------------------------------------------------------------------------

// Sets the scroll bar's range for the palette and stores and answers palScrollMax.
int ClrCtrlUpdateScrollRange(ColorCtrlState* s);
void ClrCtrlSetScrollPos(ColorCtrlState* s);
void ClrCtrlScrollChanged(ColorCtrlState* s);
int ClrCtrlScrollToSelection(ColorCtrlState* s, BOOL centre);
void ClrCtrlScrollLine(ColorCtrlState* s, BOOL down);
// A scroll request (SB_ code and thumb position) of mode 4.
void ClrCtrlScrollRequest(ColorCtrlState* s, int code, int position);
int ClrCtrlListHitTest(const ColorCtrlState* s, int x, int y);
void ClrCtrlInvalidateCell(ColorCtrlState* s, int index);
void ClrCtrlSelectEntry(ColorCtrlState* s, int index);
// Leaves a palette list with no entry selected, so that no cell is framed until an entry is
// selected by a press or by message.
void ClrCtrlClearSelection(HWND hwnd);
int ClrCtrlGetFirstVisible(HWND hwnd);
int ClrCtrlSetFirstVisible(HWND hwnd, int index);
void ClrCtrlListPress(ColorCtrlState* s, HWND hwnd, UINT keys, POINT point);
BOOL ClrCtrlDropColor(ColorCtrlState* s, int x, int y);
BOOL ClrCtrlMoveEntry(ColorCtrlState* s, int x, int y);
void ClrCtrlStartAutoRepeat(ColorCtrlState* s);
void ClrCtrlAutoRepeat(HWND hwnd);
// Entries per unit of palScrollPos: palColumns for a vertical list, palRows for a horizontal one.
int ClrCtrlEntriesPerUnit(const ColorCtrlState* s);
// palCount read again from the shown palette.
void ClrCtrlRefreshCount(ColorCtrlState* s);

// ---------------------------------------------------------------------------------------------
// Blend grid (colorctrlgrid.cpp)
// ---------------------------------------------------------------------------------------------

BOOL ClrCtrlBuildGrid(ColorCtrlState* s);
void ClrCtrlDrawGrid(ColorCtrlState* s, HDC dc, const RECT* update);
int ClrCtrlGridHitTest(const ColorCtrlState* s, int x, int y);
void ClrCtrlSelectGridCell(ColorCtrlState* s, int index);
int ClrCtrlFindGridColor(const ColorCtrlState* s, const ColorValue* colour);
