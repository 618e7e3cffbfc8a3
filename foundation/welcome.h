// The welcome screen shown while the application starts (template 0x5020): a modeless window
// with a picture chosen by the display's colour count and centred lines of text, kept at least
// 1.5 s after its first paint. At most one exists.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// The caller's record, copied when the screen is shown. String ids name strings of
// stringModule, picture ids bitmaps of bitmapModule.
struct WelcomeInfo {
    HWND owner;
    HINSTANCE bitmapModule;
    UINT picture256;       // 256 colours and more
    UINT picture16;        // fewer than 256 colours
    UINT pictureMono;      // fewer than 3 colours
    int32_t reserved;
    HINSTANCE stringModule;
    UINT pictureCaptionId; // drawn from the middle of the picture down
    UINT windowCaptionId;  // the caption; drawn in place of a missing picture
    UINT titleId;
    UINT subtitleFirstId;  // consecutive strings joined with two blanks
    int subtitleCount;
    UINT paragraphFirstId; // small print, joined with one blank
    int paragraphCount;
    UINT optionalLineId;   // 0: none; at most 100 characters
};

// Creates, shows without activating and paints the screen, unless one exists or showCommand
// is 0, 2, 6 or 7 (a hidden or minimised start). Returns the window, or null when none was made.
HWND WelcomeShow(const WelcomeInfo* info, int showCommand);
// Closes the screen: after its first paint, waits (polling the tick count) until 1.5 s have
// passed since then; before it, at once.
void WelcomeClose();

// Message 4592 with a non-null lParam: stores 0 in the int32 it points to and answers 1.
constexpr UINT kWelcomeQueryMessage = 4592;
