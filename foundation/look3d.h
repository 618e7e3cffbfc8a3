// The 3-D look shared by every owner-drawn button: frames and faces drawn by a state word,
// arrow and corner glyphs, bitmap buttons recoloured to the system colours and drawn normal,
// pressed, checked or embossed, a cache of the recoloured bitmaps per resource module, the
// halftone brush and shared brushes of the system colours. All drawing is on a plain device
// context in device pixels and restores the context's colours and objects before returning.
// Everything here runs on the user-interface thread.
#pragma once

#include "foundation/listman.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/types.h"

#include <initializer_list>

// The button-state word.
enum : UINT {
    BTN_PRESSED = 0x01,
    BTN_CHECKED = 0x02,
    BTN_DISABLED = 0x04,
    BTN_GREYED = 0x08,
    BTN_KEEPFACE = 0x10,   // keep the face colour when pressed (bitmaps: dither instead)
    BTN_SQUARE = 0x20,     // with BTN_OUTLINE: square corners
    BTN_OUTLINE = 0x40,    // one-pixel window-frame outline, corners open unless BTN_SQUARE
    BTN_ARROW_RIGHT = 0x100,
    BTN_ARROW_DOWN = 0x200,
    BTN_ARROW_LEFT = 0x400,
    BTN_ARROW_UP = 0x800,
    BTN_GLYPH_MASK = 0x1F00, // bitmap buttons: corner glyph kinds 1, 2, 4, 8, 16
};

// One entry of a recolouring map: a colour as stored in a 16-colour bitmap's colour table
// (blue in the low byte), the replacement filled in at load time, and its system colour.
struct BtnColorMap {
    DWORD fixedColor;
    DWORD replacement;
    int sysColor;
};

// The button map (black, grey, light grey, white -> button text, shadow, face, highlight) and
// the list-row map (0x800000 -> selection highlight, 0x800080 -> window background).
extern BtnColorMap g_btnButtonMap[4];
extern BtnColorMap g_btnListRowMap[2];

// A button-bitmap cache: a keyed list whose key 0 holds the module and the six system colours
// of the last refresh, and each other key a bitmap resource id with its bitmap handle.
typedef LMList BtnCache;

// A new cache loading from module (0 on failure). The first cache makes the shared memory
// device contexts and the halftone brush.
BtnCache BtnCacheCreate(HINSTANCE module);
// Drops the use count (the last one deletes the shared contexts and the brush); a cache given
// loses its bitmaps and is freed. Always 1.
int BtnCacheDestroy(BtnCache cache);
// 1 when the bitmap is (now) cached, loaded with the button map.
int BtnCacheLoadBitmap(BtnCache cache, UINT id);
// The cached bitmap, loaded with the given map when absent; null when it cannot be loaded.
// Both refresh first: a change of any of the six system colours drops every cached bitmap.
HBITMAP BtnCacheGetBitmap(BtnCache cache, UINT id, BtnColorMap* map, int count);
// Deletes the bitmap and its record.
void BtnCacheFreeBitmap(BtnCache cache, UINT id);
// A screen-compatible bitmap of the RT_BITMAP resource with its first 16 colour-table entries
// recoloured by the map; null when missing, damaged or out of memory. The caller deletes it.
HBITMAP BtnLoadRecolouredBitmap(HINSTANCE module, UINT id, BtnColorMap* map, int count);

// Fills the rectangle, draws the outline (BTN_OUTLINE) and bevel; the face rectangle (inside
// the bevel, moved by (1, 1) when pressed or checked) goes to face when given.
void BtnDrawFrame(HDC hdc, const RECT* rect, RECT* face, UINT state);
// The frame plus a filled face; a pressed face takes the shadow colour unless BTN_KEEPFACE or
// the display cannot show grey.
void BtnDrawFace(HDC hdc, const RECT* rect, RECT* inner, UINT state);
void BtnDrawArrowButton(HDC hdc, const RECT* rect, UINT state);
// Face, text at the left in the dialog font, small arrow at the right.
void BtnDrawTextArrowButton(HDC hdc, const RECT* rect, UINT state, LPCSTR text);
void BtnDrawArrowGlyph(HDC hdc, const RECT* rect, UINT state);
void BtnDrawCornerGlyph(HDC hdc, const RECT* rect, UINT state);
// Face plus the bitmap part (source x, y, width, height; 0 sizes take the bitmap's own),
// centred and doubled when it fits twice.
void BtnDrawBitmapButton(BtnCache cache, HDC hdc, const RECT* rect, UINT id, int srcX, int srcY,
                         int width, int height, UINT state);
void BtnDrawBitmapInFace(BtnCache cache, HDC hdc, const RECT* face, UINT id, int srcX, int srcY,
                         int width, int height, UINT state);
// A list-row image: the selected images sit above the unselected ones in the bitmap.
void BtnDrawListBitmap(BtnCache cache, HDC hdc, const RECT* cell, UINT id, int srcX, int srcY,
                       int width, int height, BOOL selected);
// Copies part of a bitmap loaded with a single-colour map (fixed colour -> system colour).
void BtnDrawCachedBitmap(BtnCache cache, HDC hdc, int x, int y, int width, int height, UINT id,
                         int srcX, int srcY, DWORD fixedColor, int sysColor);
// Fills with the current background colour (ExtTextOut, ETO_OPAQUE, no text).
void BtnFillRect(HDC hdc, int x, int y, int width, int height);
// The checkerboard of button face and highlight.
void BtnCreateHalftoneBrush();
void BtnDeleteHalftoneBrush();
// True when the display cannot show grey (shadow and text give the same nearest colour).
bool BtnIsGreyless(HDC hdc);

// The shared brushes of the system colours and the pattern brush of bitmap 0x5050; made by
// UiHelpersInit and renewed by UiSysColorChange.
void UiCreateSharedBrushes();
void UiDeleteSharedBrushes();
// Renews the shared brushes from the current system colours (no 3-D controls library here).
void UiSysColorChange();
HBRUSH UiGetFaceBrush();
HBRUSH UiGetShadowBrush();
HBRUSH UiGetHighlightBrush();
HBRUSH UiGetTextBrush();
HBRUSH UiGetFrameBrush();
HBRUSH UiGetPatternBrush();

// ---------------------------------------------------------------------------------------------
// Lines and pens (look3dline.cpp), for the controls that draw their own edges

// A line from (x0, y0) to (x1, y1) in the selected pen, the end point not drawn.
void UiLine(HDC hdc, int x0, int y0, int x1, int y1);
// A line through the points in the selected pen, or in `pen` selected for the line and put
// back after; the last point is not drawn. Fewer than two points draw nothing.
void UiPolyline(HDC hdc, std::initializer_list<POINT> points);
void UiPolyline(HDC hdc, HGDIOBJ pen, std::initializer_list<POINT> points);

// A pen made for the life of the guard and selected into the DC: a solid one-pixel pen of a
// colour (GetSysColor for the system colours), or one after a pen record. It is deleted after
// the pen before it is back; when it cannot be made, the DC keeps its pen.
class UiPen {
public:
    UiPen(HDC hdc, COLORREF colour);
    UiPen(HDC hdc, const LOGPEN& pen);
    UiPen(const UiPen&) = delete;
    UiPen& operator=(const UiPen&) = delete;

    HPEN pen() const { return m_owned.pen; }

private:
    struct Owned {
        HPEN pen;
        ~Owned();
    };
    Owned m_owned; // declared first: deleted after m_select has put the old pen back
    DcSelect m_select;
};

// Solid one-pixel pens of the button face, highlight, shadow and text colours, made for one
// drawing from the current system colours and deleted with the record.
struct UiSysPens {
    UiSysPens();
    ~UiSysPens();
    UiSysPens(const UiSysPens&) = delete;
    UiSysPens& operator=(const UiSysPens&) = delete;

    HPEN face;
    HPEN highlight;
    HPEN shadow;
    HPEN text;
};
