#include "document/clipformats.h"

#include "platform/window/clipboard.h"

FrameClipFormats& FrameClipboardFormats()
{
    static FrameClipFormats formats;
    return formats;
}

void RegisterFrameClipboardFormats()
{
    FrameClipFormats& formats = FrameClipboardFormats();
    formats.nFrame = ::RegisterClipboardFormat("Orvex Vistelle Frame Selection");
    formats.nSlide = ::RegisterClipboardFormat("Orvex Vistelle Slide Selection");
    formats.nBackground = ::RegisterClipboardFormat("Orvex Vistelle Background Selection");
    // One name, one number, for the layout, speaker-notes and handout selections.
    formats.nLayout = ::RegisterClipboardFormat("Orvex Vistelle Layout Selection");
    formats.nChartInfo = ::RegisterClipboardFormat("CF_CHARTINFO");
}
