// The circle angle picker: window class "TSL60_Circle", a compass picture with a needle that
// the user drags around the centre or steps with the keyboard, in whole degrees snapped to
// multiples of 45, and an optional buddy edit that shows the angle and takes typed angles.
// Changes by mouse or keyboard reach the parent as WM_NOTIFY whose code is the new angle; the
// end of a gesture as WM_COMMAND, code 0. A plain window procedure over a CircleState kept in
// window value 0.
#pragma once

#include "foundation/look3d.h"
#include "platform/system/types.h"

#define CIRCLE_CLASS "TSL60_Circle"

// Window styles.
enum : DWORD {
    CRS_BUDDYRIGHT = 0x100, // buddy edit at the top right
    CRS_BUDDYLEFT = 0x200,  // buddy edit at the top left
    CRS_ALTNEEDLE = 0x1000, // needle icon 20497 instead of 20496
};

enum : UINT {
    CIRCLE_BITMAP = 20608,     // the compass picture, centred in the client area
    CIRCLE_NEEDLE_ICON = 20496,
    CIRCLE_ALTNEEDLE_ICON = 20497,
    CIRCLE_BUDDY_TIMER = 2000, // commits typed text a second after the last key
};

struct CircleState {
    int minimum = 0;
    int maximum = 360; // an angle of 360 is stored as 0
    int angle = 0;     // degrees counter-clockwise from the positive x axis, y up
    int step = 45;     // snapping unit and keyboard increment
    int focused = 0;
    HWND buddy = nullptr;
    BtnCache cache = 0; // holds the compass picture
};

// Registers the class under instance; 1, or 0 on failure.
int CircleRegister(HINSTANCE instance);
void CircleUnregister(HINSTANCE instance);

// The circle's record, null when hwnd is not a circle.
CircleState* CircleGetState(HWND hwnd);

// The table cosine and sine of a whole angle, times 10000.
int CircleCos(int degrees);
int CircleSin(int degrees);
// The angle (0 ... 359, snapped) that a point in client coordinates gives on a client area of
// width w and height h.
int CircleAngleFromPoint(const CircleState& s, int x, int y, int w, int h);
// The angle snapped to the state's steps; 360 becomes 0.
int CircleSnap(const CircleState& s, int angle);
