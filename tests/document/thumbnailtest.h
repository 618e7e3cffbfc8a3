// Helpers of the thumbnail tests: pages with a format, bitmaps of one colour, pixels of a
// frame's thumbnail.
#pragma once

#include "document/pageframe.h"
#include "platform/gdi/gdi.h"

// A 10 in x 7.5 in page in world units.
constexpr SIZE kLandscape = {2540000, 1905000};

// A page with a format of the size (reference count 1).
CPageFrame* NewPageWithFormat(SIZE size);
// A frame's thumbnail replaced by a 10 x 10 bitmap of one colour.
void GiveSolidThumbnail(CFrame* pFrame, COLORREF colour);
// A pixel of the frame's thumbnail, CLR_INVALID without one or outside it.
COLORREF ThumbnailPixel(const CFrame* pFrame, int x, int y);
// Adds the frame as a child and drops the caller's reference.
template <class T>
T* AdoptChild(CGroupFrame* pGroup, T* pFrame)
{
    pGroup->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    return pFrame;
}
