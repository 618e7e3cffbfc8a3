// CThumbnailGenerator: renders the pages of a page group into their thumbnail bitmaps, one page
// per call; after each page it posts WM_USER to the requesting window, whose handler calls
// GenerateNext again, so the message loop stays responsive while the rest are made.
#pragma once

#include "platform/framework/object.h"
#include "platform/window/winuser.h"

class CFrame;
class CGroupFrame;

class CThumbnailGenerator : public CObject {
    DECLARE_DYNAMIC(CThumbnailGenerator)
public:
    CThumbnailGenerator() = default;
    CThumbnailGenerator(const CThumbnailGenerator&) = delete;
    CThumbnailGenerator& operator=(const CThumbnailGenerator&) = delete;

    // Renders the next page of the group (not counted; it must outlive the generator's use of
    // it) in the range first..last (-1: up to the group's last child) when its thumbnail is
    // dirty. pageSize is the page's width and height in world units. With a window, WM_USER
    // (0, 0) is posted to it while pages of the range remain. Returns 1 when a bitmap was made
    // and stored, else 0.
    int GenerateNext(HWND hWnd, CGroupFrame* pPageGroup, SIZE pageSize, int nFirst, int nLast);

    // Renders the page into a new bitmap that becomes its thumbnail: its background's thumbnail
    // (made first when dirty) stretched over the whole bitmap, then the page drawn over it.
    // 0 when the bitmap or the render context cannot be made.
    static int RenderPage(CFrame* pPage, SIZE pageSize);
    // The thumbnail's size in pixels: 100 on the longer side, the other in proportion.
    static SIZE GetBitmapSize(SIZE pageSize);

    int GetNextIndex() const { return m_nNextIndex; }

private:
    CGroupFrame* m_pPageGroup = nullptr;
    int m_nNextIndex = -1;
    int m_nFirstIndex = -1;
    int m_nLastIndex = -1;
};
