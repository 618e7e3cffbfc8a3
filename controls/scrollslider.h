// The scroll slider: window class "TSL60_ScrollSlider", a framed colour ramp with a ruler of
// tick marks beside it and a pointer marker at the position. It talks to its parent like a
// scroll bar: dragging reports WM_HSCROLL or WM_VSCROLL with SB_THUMBTRACK and the position
// under the pointer, keys report line, page, top and bottom codes; the parent decides and sets
// the position. Range, position and the custom ramp's colours are 32-bit window values.
#pragma once

#include "platform/system/types.h"

#include <vector>

#define SCROLLSLIDER_CLASS "TSL60_ScrollSlider"

// Window values (byte offsets).
enum : int {
    SSV_MINIMUM = 0,
    SSV_MAXIMUM = 4,
    SSV_POSITION = 8,
    SSV_STARTCOLOR = 12, // the custom ramp's colours
    SSV_ENDCOLOR = 16,
    SSV_EXTRABYTES = 20,
};

// Window style: SSS_VERTICAL puts the maximum at the top; the bits of SSS_RAMPMASK choose the
// ramp.
enum : DWORD {
    SSS_VERTICAL = 0x01,
    SSS_RAMPMASK = 0xF0,
    SSS_CUSTOM = 0x00,    // start colour to end colour (also 0x10, 0xC0, 0xE0, 0xF0)
    SSS_GREY = 0x20,      // black to white (also 0xA0)
    SSS_GREYBANDS = 0x30, // grey 128 up to white above, grey 127 down to black below (also 0xD0)
    SSS_CONTRAST = 0x40,  // grey field, white wedge at the top, black wedge at the bottom
    SSS_WEDGE = 0x50,     // white field with a black wedge
    SSS_RED = 0x60,
    SSS_GREEN = 0x70,
    SSS_BLUE = 0x80,
    SSS_HUE = 0x90,
    SSS_GREYBLUE = 0xB0,  // grey 128 to blue
};

enum : UINT { SCROLLSLIDER_MARKER_BITMAP = 20512 };

// Each operation beeps (MB_OK) and does nothing, or returns 0, when hwnd is no window.
void ScrollSliderSetColors(HWND hwnd, COLORREF start, COLORREF end, BOOL redraw);
void ScrollSliderSetRange(HWND hwnd, int minimum, int maximum, BOOL redraw);
// Returns the previous position.
int ScrollSliderSetPos(HWND hwnd, int position, BOOL redraw);
void ScrollSliderGetRange(HWND hwnd, int* minimum, int* maximum);
int ScrollSliderGetPos(HWND hwnd);

// Registers the class under instance; 1, or 0 on failure.
int ScrollSliderRegister(HINSTANCE instance);
void ScrollSliderUnregister(HINSTANCE instance);

// The marker's measures for a client area: size along and across the axis, the end margin M
// and the ramp's extent A across the axis.
struct ScrollSliderMetrics {
    int along;
    int across;
    int margin;
    int rampExtent;
};
ScrollSliderMetrics ScrollSliderMeasure(BOOL vertical, int clientWidth, int clientHeight);

// The ruler's unit step for a length in pixels and a count of units.
int ScrollSliderUnitStep(int length, int count);
// The position a point at distance `offset` from the start of a span of `span` pixels gives on
// the range; false when nothing is reported (empty range or span).
bool ScrollSliderValueAt(int minimum, int maximum, int span, int offset, int* value);

// One tick of the ruler: its place along the ruler (0 ... length) and its length across.
struct ScrollSliderTick {
    int offset;
    int length;
};
// The ticks of a ruler of `length` pixels, depth `depth` (its extent across plus one), for a
// range of `count` units.
std::vector<ScrollSliderTick> ScrollSliderRuler(int length, int depth, int count);
