// What the roll-up files share: the caption resources every group uses (bitmaps, font, the
// caption rectangle), made on first use and released with the manager, and the words of the
// saved forms.
#pragma once

#include "platform/system/types.h"

class CArchive;
class WGroup;
class WRollupManager;

// ---------------------------------------------------------------------------------------------
// wrollup.cpp: saved forms are 16-bit words; rectangle words are signed.

int RollupLoadWord(CArchive& ar);
// Left, top, right and bottom.
void RollupLoadRect(CArchive& ar, RECT& rect);
void RollupStoreRect(CArchive& ar, const RECT& rect);

// ---------------------------------------------------------------------------------------------
// wgroupframe.cpp

struct RollupCaptionResources {
    bool loaded = false;
    int logPixelsY = 96;
    HBITMAP rollDown = nullptr; // shown while rolled up
    HBITMAP rollUp = nullptr;   // shown while rolled down
    HBITMAP close = nullptr;
    HBITMAP pin = nullptr;      // unpinned and pinned images side by side
    // Width of one button image (half the roll-down bitmap's width) and its height.
    int buttonWidth = 0;
    int buttonHeight = 0;
    // Null when it could not be made or came out taller than the caption: no caption text.
    HFONT font = nullptr;
    // The caption band of the first group painted, in window coordinates, enlarged by the
    // border and one pixel: its height is a rolled-up group's, its bottom the step between
    // stacked captions.
    RECT captionRect{};
};

// The shared record; loads the bitmaps and the font on first use.
RollupCaptionResources& RollupCaptionState();
// The shared caption rectangle, computed from this group's frame when it is still empty.
RECT RollupSharedCaptionRect(const WGroup* group);
// Frees the bitmaps and the font and forgets the caption rectangle (manager deletion, tests).
void RollupReleaseCaptionResources();
// The group of the manager whose window, or whose window's parent, is under the screen point.
WGroup* RollupGroupUnder(WRollupManager* manager, POINT screen);
