// The native clipboard formats of frame selections. They are registered once at start-up
// (by the frame clipboard) before any document exists; 0 until then.
#pragma once

#include "platform/system/types.h"

// "Orvex Vistelle Frame Selection": selections without pages.
extern UINT g_nFrameFormat;
// "Orvex Vistelle Slide Selection": the first page is a slide.
extern UINT g_nSlideFormat;
// "Orvex Vistelle Background Selection": the first page is a background, layout, master or
// other plain page.
extern UINT g_nBackgroundFormat;
// "Orvex Vistelle Layout Selection": the first page is a speaker-notes or handout page.
extern UINT g_nLayoutFormat;

// Registers the four formats by name (and "CF_CHARTINFO"); registering again answers the same
// numbers.
void RegisterFrameClipboardFormats();
// "CF_CHARTINFO": chart data handed to a chart server; 0 until registered.
extern UINT g_nChartInfoFormat;
