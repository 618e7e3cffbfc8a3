// The off-screen frame of the arcball controls: a memory device context over a bitmap of the
// frame's size, drawn in client coordinates and copied to the window in one operation so that
// dragging does not flicker.
#pragma once

#include "platform/framework/devicecontext.h"

#include <memory>

class WArcballMemDC : public CDC {
public:
    WArcballMemDC() = default;
    ~WArcballMemDC() override;

    // Opens a frame of rect on target (not owned): FALSE, with nothing kept, when the memory
    // context or its bitmap cannot be made. A frame already open keeps its bitmap and rectangle.
    BOOL Begin(CDC* target, const RECT& rect);
    // Copies the frame to the target at the rectangle's corner; 1, or 0 without a target.
    int Blit();
    // Closes the frame and hands back the target, which the caller owns.
    CDC* End();

    BOOL IsOpen() const { return m_pTarget != nullptr; }
    const RECT& FrameRect() const { return m_rect; }

private:
    CDC* m_pTarget = nullptr;
    std::unique_ptr<CBitmap> m_pBitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    RECT m_rect{0, 0, 1, 1};
};
