// The native clipboard formats of frame selections. They are registered once at start-up
// (by the frame clipboard) before any document exists; 0 until then.
#pragma once

#include "platform/system/types.h"

// The numbers the formats were registered under.
struct FrameClipFormats {
    // "Orvex Vistelle Frame Selection": selections without pages.
    UINT nFrame = 0;
    // "Orvex Vistelle Slide Selection": the first page is a slide.
    UINT nSlide = 0;
    // "Orvex Vistelle Background Selection": the first page is a background, layout, master or
    // other plain page.
    UINT nBackground = 0;
    // "Orvex Vistelle Layout Selection": the first page is a speaker-notes or handout page.
    UINT nLayout = 0;
    // "CF_CHARTINFO": chart data handed to a chart server.
    UINT nChartInfo = 0;
};

// Registers the four formats by name (and "CF_CHARTINFO"); registering again answers the same
// numbers.
void RegisterFrameClipboardFormats();
// The module's record of the numbers; tests may set numbers of their own in it.
FrameClipFormats& FrameClipboardFormats();
