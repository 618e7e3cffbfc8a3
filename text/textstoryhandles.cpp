// Character-handle editing (edit mode 3): every character of one frame shows a square handle at
// its position; handles are selected by a hit, a toggle or a rectangle, and dragging moves the
// selected characters by their own offsets. A handle's selection is its cell's pick mark.
#include "text/texteditops.h"

#include "foundation/scaleddc.h"
#include "text/text_internal.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr DWORD kDragDrawn = 1u << 0; // the drag has drawn its first feedback

struct Handle {
    LONG paragraph;
    LONG offset;
    POINT world; // the handle's point on the page
};

bool IsSelected(const TextCell& cell)
{
    return (cell.cellFlags & kCellPickMark) != 0;
}

// A drag's move in world units as whole percent of a character's size, rounded half up as the
// stored offsets are. A move under half a percent (an arrow key's nudge of a large letter)
// would round to nothing and the user's move would be lost: it is one percent its way instead.
LONG DragMoveToPercent(LONG worldUnits, LONG size)
{
    if (worldUnits == 0 || size <= 0)
        return 0;
    const LONG percent = TxtRoundLong(std::floor(static_cast<double>(worldUnits) * 100.0 / size + 0.5));
    if (percent != 0)
        return percent;
    return worldUnits > 0 ? 1 : -1;
}

// The size a cell is drawn at.
LONG CellSize(const CTextPara& para, LONG offset)
{
    TextAttrSet set{};
    para.GetAttrsAt(offset, set);
    return set.size;
}

// The first paragraph of the frame's text; -1 when the frame has no line.
LONG FirstParagraphOf(CTextStory* story, LONG frame)
{
    LONG first = 0, last = 0;
    if (!story->LayoutThroughFrame(frame) || !story->GetFrameLines(frame, FALSE, &first, &last))
        return -1;
    return story->Line(first)->paragraph;
}

// Calls visit for the handle of every character of the frame (not the line ends), the
// selected ones moved by the drag offset (frame coordinates) when moveSelected is set.
void ForEachHandle(CTextStory* story, bool moveSelected, const std::function<void(const Handle&)>& visit)
{
    const TextStoryState& state = *story->state();
    const LONG frame = state.handleFrame;
    LONG first = 0, last = 0;
    if (!story->LayoutThroughFrame(frame) || !story->GetFrameLines(frame, FALSE, &first, &last))
        return;
    for (LONG i = first; i <= last; ++i) {
        const TextLine& line = *story->Line(i);
        const CTextPara& para = *story->Paragraph(line.paragraph);
        LONG start = 0, end = 0;
        if (!story->GetLineRange(i, &start, &end))
            continue;
        TextAttrSet set{};
        (void)para.ResolveLayoutAttrs(set);
        for (LONG o = start; o <= end && o < para.length(); ++o) {
            const TextCell& cell = *para.CellAt(o);
            if (cell.code == 13)
                continue;
            POINT at = para.CharPosition(o, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
            if (moveSelected && IsSelected(cell)) {
                at.x = TxtClampLong(static_cast<long long>(at.x) + state.dragOffset.x);
                at.y = TxtClampLong(static_cast<long long>(at.y) + state.dragOffset.y);
            }
            const RECT world = TxtFrameBoxToWorld(story, frame, at.x, at.y, at.x, at.y);
            visit(Handle{line.paragraph, o, POINT{world.left, world.top}});
        }
    }
}

bool Inside(const RECT& rect, const POINT& p)
{
    return p.x >= std::min(rect.left, rect.right) && p.x <= std::max(rect.left, rect.right) &&
           p.y >= std::min(rect.top, rect.bottom) && p.y <= std::max(rect.top, rect.bottom);
}

// The point on the page taken back into the first frame's coordinates; FALSE when the frame's
// transform cannot be inverted.
BOOL ToFrame(CTextStory* story, const POINT& point, POINT* out)
{
    AffineMatrix inverse = story->Frame(0)->shape.transform;
    if (!MatInvert(&inverse))
        return FALSE;
    *out = point;
    MatTransformPoints(out, &inverse, 1);
    return TRUE;
}

} // namespace

void TxtCharHandleBoxes(CTextStory* story, ScaledDC* context, std::vector<RECT>& boxes)
{
    // Twice the host's handle value in device pixels, at least 2.
    const LONG size = std::max<LONG>(2, 2 * static_cast<LONG>(story->environment()->host.hostWord1));
    ForEachHandle(story, true, [&](const Handle& h) {
        const RECT point{h.world.x, h.world.y, h.world.x, h.world.y};
        RECT device{};
        SdcWorldToDeviceRect(context, &point, &device);
        device.left -= size / 2;
        device.top -= size / 2;
        device.right = device.left + size;
        device.bottom = device.top + size;
        const TextCell& cell = *story->Paragraph(h.paragraph)->CellAt(h.offset);
        // A selected handle is a filled square, another its outline.
        std::vector<RECT> parts;
        if (IsSelected(cell) || size <= 2) {
            parts.push_back(device);
        } else {
            parts.push_back(RECT{device.left, device.top, device.right, device.top + 1});
            parts.push_back(RECT{device.left, device.bottom - 1, device.right, device.bottom});
            parts.push_back(RECT{device.left, device.top + 1, device.left + 1, device.bottom - 1});
            parts.push_back(RECT{device.right - 1, device.top + 1, device.right, device.bottom - 1});
        }
        for (const RECT& part : parts) {
            RECT world{};
            SdcDeviceToWorldRect(context, &part, &world);
            boxes.push_back(world);
        }
    });
}

void TxtClearCharHandles(CTextStory* story, ScaledDC* context, BOOL plain, BOOL bullets)
{
    const LONG first = FirstParagraphOf(story, story->state()->handleFrame);
    story->ShowCaretOrSelection(context, FALSE);
    for (LONG p = std::max<LONG>(first, 0); first >= 0 && p < story->ParagraphCount(); ++p) {
        CTextPara& para = *story->Paragraph(p);
        for (LONG o = 0; o < para.length(); ++o) {
            TextCell& cell = *para.CellAt(o);
            const bool bullet = TxtCellKind(cell) == kCellKindBullet;
            if (bullet ? bullets : plain)
                cell.cellFlags &= ~kCellPickMark;
        }
    }
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    story->ShowCaretOrSelection(context, TRUE);
}

BOOL TxtHitCharHandle(CTextStory* story, ScaledDC* context, const RECT* rect, LONG action, BOOL* bullet,
                      BOOL* selected)
{
    if (TxtGetEditMode(story) != 3 || !rect)
        return FALSE;
    const POINT centre{static_cast<LONG>((static_cast<long long>(rect->left) + rect->right) / 2),
                       static_cast<LONG>((static_cast<long long>(rect->top) + rect->bottom) / 2)};
    LONG paragraph = -1, offset = -1;
    if (!story->HitTest(story->state()->handleFrame, centre.x, centre.y, &paragraph, &offset, FALSE))
        return FALSE;
    bool hit = false;
    ForEachHandle(story, false, [&](const Handle& h) {
        hit = hit || (h.paragraph == paragraph && h.offset == offset && Inside(*rect, h.world));
    });
    if (!hit)
        return FALSE;
    TextCell& cell = *story->Paragraph(paragraph)->CellAt(offset);
    story->ShowCaretOrSelection(context, FALSE);
    if (action == 0)
        cell.cellFlags |= kCellPickMark;
    else if (action == 1)
        cell.cellFlags &= ~kCellPickMark;
    else if (action == 2)
        cell.cellFlags ^= kCellPickMark;
    if (bullet)
        *bullet = TxtCellKind(cell) == kCellKindBullet;
    if (selected)
        *selected = IsSelected(cell);
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    story->ShowCaretOrSelection(context, TRUE);
    return TRUE;
}

BOOL TxtQueryCharHandle(CTextStory* story, const RECT* rect, BOOL* bullet, BOOL* selected)
{
    return TxtHitCharHandle(story, nullptr, rect, 3, bullet, selected);
}

void TxtSelectCharHandlesInRect(CTextStory* story, ScaledDC* context, const RECT* rect)
{
    if (TxtGetEditMode(story) != 3 || !rect)
        return;
    story->ShowCaretOrSelection(context, FALSE);
    ForEachHandle(story, false, [&](const Handle& h) {
        if (Inside(*rect, h.world))
            story->Paragraph(h.paragraph)->CellAt(h.offset)->cellFlags |= kCellPickMark;
    });
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    story->ShowCaretOrSelection(context, TRUE);
}

void TxtBeginCharDrag(CTextStory* story, const POINT* point)
{
    TextStoryState& state = *story->state();
    POINT start{};
    if (!point || !ToFrame(story, *point, &start))
        start = POINT{0, 0};
    state.dragStart = start;
    state.dragOffset = POINT{0, 0};
    state.charEditFlags = 0;
    // Characters of text on a path slide along the path instead of moving freely.
    (void)TxtBeginPathDrag(story, start);
}

LONG TxtDragCharHandles(CTextStory* story, ScaledDC* context, const POINT* point)
{
    TextStoryState& state = *story->state();
    POINT at{};
    if (!point || !ToFrame(story, *point, &at))
        return 1;
    // Every move, the first too, shows the selected characters moved by the point less the
    // start; a single arrow key's nudge is one move.
    state.charEditFlags |= kDragDrawn;
    story->ShowCaretOrSelection(context, FALSE);
    if (state.pathDrag)
        (void)TxtDragAlongPath(story, at);
    else
        state.dragOffset = POINT{TxtClampLong(static_cast<long long>(at.x) - state.dragStart.x),
                                 TxtClampLong(static_cast<long long>(at.y) - state.dragStart.y)};
    story->ShowCaretOrSelection(context, TRUE);
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return 1;
}

BOOL TxtEndCharDrag(CTextStory* story, ScaledDC* context, BOOL apply)
{
    TextStoryState& state = *story->state();
    const POINT offset = state.dragOffset;
    story->ShowCaretOrSelection(context, FALSE);
    state.dragOffset = POINT{0, 0};
    state.charEditFlags = 0;
    BOOL ok = TRUE;
    const LONG first = FirstParagraphOf(story, state.handleFrame);
    if (state.pathDrag) {
        // The characters' places changed, not the lines: the outline is to be built again.
        ok = TxtEndPathDrag(story, apply);
        state.stateFlags &= ~kTxtStateOutlineCurrent;
    } else if (apply && first >= 0 && (offset.x != 0 || offset.y != 0)) {
        // The move is added to each selected character's own offsets, in percent of its size:
        // each run of selected characters of one size gets one request.
        TextAttrSet shift{};
        shift.marks = kTxtMarkHorzOffset | kTxtMarkVertOffset;
        shift.marks2 = kTxtMarks2Relative;
        for (LONG p = first; p < story->ParagraphCount(); ++p) {
            CTextPara& para = *story->Paragraph(p);
            for (LONG o = 0; o < para.length();) {
                if (!IsSelected(*para.CellAt(o))) {
                    ++o;
                    continue;
                }
                const LONG size = CellSize(para, o);
                LONG end = o + 1;
                while (end < para.length() && IsSelected(*para.CellAt(end)) && CellSize(para, end) == size)
                    ++end;
                shift.horzOffset = DragMoveToPercent(offset.x, size);
                shift.vertOffset = DragMoveToPercent(offset.y, size);
                ok = para.ApplyCharAttrs(shift, o, end) && ok;
                o = end;
            }
        }
        story->MarkChangedFrom(first);
    }
    state.stateFlags |= kTxtStateSelectionChanged;
    story->ShowCaretOrSelection(context, TRUE);
    return ok;
}
