// The slider: window class "TSL60_Slider", a sunken groove with a pointed thumb that the user
// drags or moves with the keyboard, an optional row of tick marks and an optional buddy edit
// that shows the position as a number and takes typed values. Every change is reported to the
// parent with WM_COMMAND, code 0. Dialogs drive it through the flat entry points by dialog and
// item id. A plain window procedure over a SliderState kept in window value 0.
#pragma once

#include "platform/system/types.h"

#define SLIDER_CLASS "TSL60_Slider"

// Window styles (low word).
enum : DWORD {
    SLS_VERTICAL = 0x1,     // maximum at the top; clear: horizontal, maximum at the right
    SLS_BUDDYRIGHT = 0x100, // buddy edit; horizontal: at the right; vertical: at the bottom
    SLS_BUDDYLEFT = 0x200,  // buddy edit; horizontal: at the left; vertical: at the top
    SLS_NOBUDDYROOM = 0x400, // the track takes the whole client area
    SLS_NOTICKS = 0x800,
    SLS_TICKEVERYSTEP = 0x1000,
};

struct SliderState {
    int minimum = 0;
    int maximum = 100;
    int position = 50;
    int step = 10;         // keyboard increment and snapping unit
    int tickInterval = 10; // distance between ticks in position units
    int focused = 0;
    HWND buddy = nullptr;
    int dragging = 0;      // from a press inside the track to the release
    RECT track{0, 0, 0, 0};  // where the thumb moves
    RECT groove{0, 0, 0, 0}; // the sunken channel; its ends limit the thumb's centre
    int thumbHalfLength = 0; // along the axis
    int thumbHalfWidth = 0;  // across the axis, without the 2-pixel extension
    int automaticTicks = 0;  // the interval is a quarter of the range
};

// Stores the range (step 0 or less counts as 1), the position clamped up to the minimum and then
// down to the maximum, the tick interval; a horizontal slider's buddy is resized when the range
// needs another width; the control is invalidated and the position shown again.
void SliderSetRange(HWND dialog, int id, int minimum, int maximum, int step, int position);
// Stores the position clamped to the range, shows it in the buddy and repaints the thumb.
void SliderSetPos(HWND dialog, int id, int position);
// The position clamped to the range; 0 when the item is missing.
int SliderGetPos(HWND dialog, int id);

// Registers the class in the resource library's module; the atom, 0 on failure.
ATOM SliderRegister();
void SliderUnregister();

// Geometry shared by painting, hit testing and the tests: the slider's record (null when hwnd
// is not a slider), the thumb rectangle at the stored position and the number of tick marks.
SliderState* SliderGetState(HWND hwnd);
void SliderThumbRect(const SliderState& s, BOOL vertical, RECT* rect);
int SliderTickCount(const SliderState& s, DWORD style);
