#include "document/clipformats.h"

#include "platform/window/clipboard.h"

UINT g_nFrameFormat = 0;
UINT g_nSlideFormat = 0;
UINT g_nBackgroundFormat = 0;
UINT g_nLayoutFormat = 0;
UINT g_nChartInfoFormat = 0;

void RegisterFrameClipboardFormats()
{
    g_nFrameFormat = ::RegisterClipboardFormat("Orvex Vistelle Frame Selection");
    g_nSlideFormat = ::RegisterClipboardFormat("Orvex Vistelle Slide Selection");
    g_nBackgroundFormat = ::RegisterClipboardFormat("Orvex Vistelle Background Selection");
    // One name, one number, for the layout, speaker-notes and handout selections.
    g_nLayoutFormat = ::RegisterClipboardFormat("Orvex Vistelle Layout Selection");
    g_nChartInfoFormat = ::RegisterClipboardFormat("CF_CHARTINFO");
}
