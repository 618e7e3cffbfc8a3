// The display sink used when frames are drawn into a Windows metafile device context (device
// type 21): a group frame copied into a metafile object, a drawing object rendered to a
// metafile. Nothing is culled, and every upright image goes into the metafile as one stretched
// device-independent bitmap, never banded or masked.
#pragma once

#include "udx/dispglue/displaysink.h"

class WUdxMetafileRenderSink : public WUdxDisplaySink {
public:
    WUdxMetafileRenderSink(WUdxStage* head, GduDrawContext* client) : WUdxDisplaySink(head, client) {}

    int IsRectVisible(const POINT* a, const POINT* b) override;
    // Kinds 0 to 5 under a matrix that keeps the image upright; a turned or skewed image, and
    // any other kind, draws nothing. 200 for an image without pixels, 201 when the copy cannot
    // be made, 100 when its pixels cannot be read.
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
};
