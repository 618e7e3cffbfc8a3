// Helpers of the display tests: screen contexts owned by the test, and the tile layout of a
// display of a source rectangle at a scale.
#pragma once

#include "imaging/imgscreen.h"
#include "tests/imaging/imgtest_util.h"

#include <memory>

struct ImgScreenDeleter {
    void operator()(ImgScreenContext* screen) const { ImgDestroyScreenContext(screen); }
};
using ImgScreenPtr = std::unique_ptr<ImgScreenContext, ImgScreenDeleter>;

// The layout of showing source (whose top-left is the offset) on W x H device pixels from the
// device origin; context, when given, keeps the scale for the drawing.
inline ImgTileScale displayGeometry(const ImgRect& source, LONG W, LONG H, ImgPoint origin = {0, 0},
                                    ImgPaintContext* context = nullptr)
{
    ContextPtr own;
    if (context == nullptr) {
        own.reset(ImgCreatePaintContext());
        context = own.get();
    }
    ImgSetScale(context, W, H, source.right - source.left + 1, -(source.top - source.bottom + 1));
    const ImgPoint offset{source.left, source.top};
    ImgExchangeOrigin(nullptr, context, &origin);
    ImgExchangeOffset(nullptr, context, &offset);
    ImgTileScale scale;
    ImgSetupDisplayGeometry(context, &scale, &source, FALSE, FALSE);
    return scale;
}
