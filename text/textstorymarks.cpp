// Frame marks of a story being typed into: the outline of each frame and a line in each gap
// between its columns, dotted, through the frame's transform, so that the user sees where the
// text can go while the frame itself is invisible. They are drawn black and removed by drawing
// them again in white.
#include "text/texteditops.h"

#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "text/text_internal.h"
#include "text/textenvironment.h"

#include <algorithm>

namespace {

// A dotted line of frame coordinates through the frame's transform.
void MarkPolyline(ScaledDC* context, const TextFrameShape& shape, std::vector<POINT> points)
{
    if (points.size() < 2)
        return;
    MatTransformPoints(points.data(), &shape.transform, static_cast<LONG>(points.size()));
    (void)SdcPolyline(context, points.data(), static_cast<int>(points.size()));
}

// The x of the middle of each gap between two columns of a frame.
std::vector<LONG> ColumnGapMiddles(const TextFrameShape& shape)
{
    std::vector<LONG> middles;
    long long x = 0;
    const LONG count = std::clamp<LONG>(shape.columnCount, 1, kTxtMaxColumns);
    for (LONG c = 0; c + 1 < count; ++c) {
        const LONG(&column)[2] = shape.equalColumns ? shape.columns[0] : shape.columns[c];
        x += column[0];
        middles.push_back(TxtClampLong(x + column[1] / 2));
        x += column[1];
    }
    return middles;
}

} // namespace

void CTextStory::DrawFrameMarks(ScaledDC* context, LONG frameIndex, BOOL erase)
{
    if (!context || !m_valid || frameIndex < 0 || frameIndex >= FrameCount() ||
        TxtGetEditMode(this) != 1 || !(m_state->stateFlags & kTxtStateDrawFrameOutline) ||
        TxtIsSingleParagraph(this))
        return;
    TextStoryFrame& frame = *m_frames[static_cast<size_t>(frameIndex)];
    const TextFrameShape& shape = frame.shape;
    HPEN pen = CreatePen(PS_DOT, 1, erase ? RGB(255, 255, 255) : RGB(0, 0, 0));
    {
        DcSave saved(context->hdc);
        // The gaps of the dots leave what lies under them.
        SetBkMode(context->hdc, TRANSPARENT);
        DcSelect penScope(context->hdc, pen);
        DcSelect brushScope(context->hdc, GetStockObject(NULL_BRUSH));
        LONG top = 0;
        LONG bottom = shape.extent1;
        LONG slant = shape.slant;
        if (shape.frameFlags & kTxtFramePlain) {
            RECT bounds{};
            (void)TxtGetFrameBounds(this, frameIndex, &bounds);
            const LONG left = bounds.left - std::min<LONG>(0, slant);
            const LONG right = bounds.right - std::max<LONG>(0, slant);
            MarkPolyline(context, shape,
                         {{left, 0}, {right, 0}, {right + slant, bottom}, {left + slant, bottom},
                          {left, 0}});
        } else if (const TextFlatOutline* outline = TxtFlattenFrameOutline(frame)) {
            for (const std::vector<POINT>& polygon : outline->polygons) {
                std::vector<POINT> closed = polygon;
                if (!closed.empty())
                    closed.push_back(closed.front());
                MarkPolyline(context, shape, std::move(closed));
            }
            top = outline->top;
            bottom = outline->bottom;
            slant = 0;
        }
        for (const LONG x : ColumnGapMiddles(shape))
            MarkPolyline(context, shape, {{x, top}, {x + slant, bottom}});
    }
    DeleteObject(pen);
}

void TxtShowFrameMarks(CTextStory* story, ScaledDC* context, BOOL show)
{
    if (!context || TxtGetEditMode(story) == 2)
        return;
    for (LONG f = 0; f < story->FrameCount(); ++f) {
        if (TxtGetEditMode(story) == 3 && f != story->state()->handleFrame)
            continue;
        const LONG id = story->Frame(f)->shape.frameId;
        if (id != -1 && TxtHostMayDraw(story->environment(), id))
            story->DrawFrameMarks(context, f, !show);
    }
}
