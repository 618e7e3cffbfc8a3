// Layout after an edit on the host's window: the lines laid out again are repainted one by one
// by invalidating their bands of the window, so that a typed character repaints its line rather
// than the whole frame, and the text below an edit is only repainted where it moved.
#include "text/textstory.h"

#include "foundation/affine.h"
#include "foundation/scaleddc.h"
#include "text/text_internal.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// Device pixels added to the sides of a repainted band for the caret's width and glyphs
// reaching past the column, and above and below it for rounding.
constexpr int kRepaintMarginX = 4;
constexpr int kRepaintMarginY = 1;
// Line records kept from before a step: one line, or the segments of one band.
constexpr LONG kStepRecords = 32;
// Story option bits that widen each line by its ascent on the right.
constexpr DWORD kTxtStoryWideLines = (1u << 6) | (1u << 7);

BOOL KeyWaiting()
{
    MSG msg;
    return PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
}

bool SamePlace(const TextLine& a, const TextLine& b)
{
    constexpr DWORD kShape = kTxtLineHyphen | kTxtLineBandSegment;
    return (a.lineFlags & kShape) == (b.lineFlags & kShape) && a.frame == b.frame &&
           a.paragraph == b.paragraph && a.column == b.column && a.end == b.end && a.x == b.x &&
           a.y == b.y && a.width == b.width && a.ascent == b.ascent && a.descent == b.descent &&
           a.indent == b.indent && a.justify.justifyStart == b.justify.justifyStart &&
           a.justify.spaceExtra == b.justify.spaceExtra &&
           a.justify.letterExtra == b.justify.letterExtra;
}

// The lowest bottom of the lines in each column of each frame.
using ColumnBottoms = std::map<std::pair<LONG, LONG>, LONG>;

ColumnBottoms BottomsOf(const CTextStory& story, LONG last)
{
    ColumnBottoms bottoms;
    for (LONG i = 0; i <= last; ++i) {
        const TextLine& line = *story.Line(i);
        const LONG bottom = line.y - line.descent;
        const auto key = std::make_pair(line.frame, line.column);
        const auto it = bottoms.find(key);
        if (it == bottoms.end() || bottom < it->second)
            bottoms[key] = bottom;
    }
    return bottoms;
}

// The left edge and width of a column of a plain frame.
void ColumnSpan(const TextFrameShape& shape, LONG column, LONG* left, LONG* width)
{
    *left = 0;
    for (LONG c = 0; c < column && c < kTxtMaxColumns; ++c) {
        const LONG (&pair)[2] = shape.equalColumns ? shape.columns[0] : shape.columns[c];
        *left += pair[0] + pair[1];
    }
    const LONG c = std::clamp<LONG>(column, 0, kTxtMaxColumns - 1);
    *width = shape.equalColumns ? shape.columns[0][0] : shape.columns[c][0];
}

// One relayout run: lays out step by step and invalidates, in the window of the context, the
// band of every line that changed, and at the end of the text what the text no longer covers.
class Repainter {
public:
    Repainter(CTextStory& story, ScaledDC* context, LONG firstEdited, LONG context0)
        : m_story(story), m_window(context ? WindowFromDC(context->hdc) : nullptr),
          m_context(context), m_firstEdited(firstEdited), m_contextFirst(context0),
          m_before(BottomsOf(story, story.LineCount() - 1))
    {
        const TextStorySettings& settings = *story.settings();
        m_lastFrame = story.FrameCount() - 1;
        // Edit mode 2 repaints every frame; otherwise the host says which it shows.
        if ((settings.editWord & kTxtStoryEditModeMask) != 2)
            while (m_lastFrame >= 0 &&
                   !TxtHostMayDraw(story.environment(), story.Frame(m_lastFrame)->shape.frameId))
                --m_lastFrame;
    }

    // One layout step from the cursor, repainting what it laid out. FALSE when it failed.
    BOOL Step(TextLayoutCursor& cursor, BOOL stopAtFrameEnd)
    {
        const LONG n = m_story.state()->lastLine + 1;
        std::vector<TextLine> old;
        for (LONG i = n; i < m_story.LineCount() && i < n + kStepRecords; ++i)
            old.push_back(*m_story.Line(i));
        if (!m_story.LayoutStep(cursor, stopAtFrameEnd))
            return FALSE;
        if (cursor.cursorFlags & kTxtCursorStopped) {
            // Valid lines skipped: nothing of them changed.
            cursor.cursorFlags &= ~kTxtCursorStopped;
            return TRUE;
        }
        const LONG last = std::min(m_story.state()->lastLine, m_story.LineCount() - 1);
        for (LONG i = n; i <= last; ++i) {
            const TextLine& now = *m_story.Line(i);
            const size_t k = static_cast<size_t>(i - n);
            const TextLine* was = k < old.size() ? &old[k] : nullptr;
            // Lines broken again hold changed text, except the lines ahead of the edit that
            // were only broken in case a word moved into them.
            const bool rebroken = was && TxtLineKind(*was) >= kTxtRelayoutBreak &&
                                  (i < m_contextFirst || i >= m_firstEdited ||
                                   TxtLineKind(*was) == kTxtRelayoutRest);
            if (!was || rebroken || !SamePlace(*was, now))
                RepaintLine(i);
        }
        return TRUE;
    }

    // The frame of the last laid-out line lies past the frames the host shows.
    bool PastShownFrames() const
    {
        const TextLine* line = m_story.Line(m_story.state()->lastLine);
        return line && line->frame > m_lastFrame;
    }

    // At the end of the text: what lines covered before and no longer cover is repainted.
    void RepaintBelowEnd()
    {
        const ColumnBottoms after = BottomsOf(
            m_story, std::min(m_story.state()->lastLine, m_story.LineCount() - 1));
        for (const auto& [key, oldBottom] : m_before) {
            const auto it = after.find(key);
            const LONG top = it == after.end() ? 0 : it->second;
            if (oldBottom < top)
                Invalidate(key.first, key.second, top, oldBottom, 0);
        }
    }

private:
    void RepaintLine(LONG index)
    {
        const TextLine& line = *m_story.Line(index);
        LONG top = line.y + line.ascent;
        const TextLine* above = m_story.Line(index - 1);
        if (above && above->frame == line.frame && above->column == line.column)
            top = std::max(top, above->y - above->descent);
        const LONG wide =
            (m_story.settings()->flags & kTxtStoryWideLines) ? std::max<LONG>(line.ascent, 0) : 0;
        Invalidate(line.frame, line.column, top, line.y - line.descent, wide);
    }

    // Invalidates the band from top to bottom (frame coordinates) across the column.
    void Invalidate(LONG frameIndex, LONG column, LONG top, LONG bottom, LONG widen)
    {
        if (!m_window || frameIndex < 0 || frameIndex > m_lastFrame)
            return;
        const TextFrameShape& shape = m_story.Frame(frameIndex)->shape;
        RECT box{};
        if (shape.frameFlags & kTxtFramePlain) {
            LONG left = 0, width = 0;
            ColumnSpan(shape, column, &left, &width);
            box = RECT{left + std::min<LONG>(shape.slant, 0), top,
                       left + width + std::max<LONG>(shape.slant, 0) + widen, bottom};
        } else {
            (void)TxtGetFrameBounds(&m_story, frameIndex, &box);
            box.top = top;
            box.bottom = bottom;
        }
        const RECT world =
            TxtFrameBoxToWorld(&m_story, frameIndex, box.left, box.top, box.right, box.bottom);
        RECT device{};
        SdcWorldToDeviceRect(m_context, &world, &device);
        RECT ordered{std::min(device.left, device.right), std::min(device.top, device.bottom),
                     std::max(device.left, device.right), std::max(device.top, device.bottom)};
        InflateRect(&ordered, kRepaintMarginX, kRepaintMarginY);
        InvalidateRect(m_window, &ordered, FALSE);
    }

    CTextStory& m_story;
    HWND m_window;
    ScaledDC* m_context;
    LONG m_firstEdited;
    LONG m_contextFirst;
    LONG m_lastFrame = -1;
    ColumnBottoms m_before;
};

// Lays out the rest of the text with the run's repainter (see RelayoutRest).
LONG RelayoutRestWith(Repainter& repainter, TextLayoutCursor& cursor)
{
    while (!(cursor.cursorFlags & kTxtCursorDone)) {
        if (KeyWaiting())
            return kTxtEditKeyWaiting;
        if (!repainter.Step(cursor, FALSE))
            return kTxtEditFailed;
        if (repainter.PastShownFrames())
            return kTxtEditDone;
    }
    if (KeyWaiting())
        return kTxtEditKeyWaiting;
    repainter.RepaintBelowEnd();
    return kTxtEditDone;
}

// Whether the last laid-out line holds the position or lies past it.
bool PlacedThrough(const CTextStory& story, LONG paragraph, LONG offset)
{
    const TextLine* line = story.Line(story.state()->lastLine);
    if (!line)
        return false;
    if (line->paragraph != paragraph)
        return line->paragraph > paragraph;
    const CTextPara* para = story.Paragraph(paragraph);
    return line->end >= offset || (para && line->end >= para->length() - 1);
}

} // namespace

RECT TxtFrameBoxToWorld(const CTextStory* story, LONG frameIndex, LONG left, LONG top,
                        LONG right, LONG bottom)
{
    const TextStoryFrame* frame =
        story->Frame(std::clamp<LONG>(frameIndex, 0, story->FrameCount() - 1));
    POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    MatTransformPoints(corners, &frame->shape.transform, 4);
    RECT box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
        box.bottom = std::min(box.bottom, p.y);
    }
    return box;
}

LONG CTextStory::RelayoutFrom(ScaledDC* context, LONG line, LONG before)
{
    if (!m_valid || m_lines.empty())
        return kTxtEditDone;
    const LONG edited = std::clamp<LONG>(line, 0, LineCount() - 1);
    const LONG first = std::max<LONG>(edited - std::max<LONG>(before, 0), 0);
    for (LONG i = edited; i >= first; --i)
        MarkRelayout(i, kTxtRelayoutBreak);
    if (!context)
        return kTxtEditDone;
    Repainter repainter(*this, context, edited, first);
    TextLayoutCursor cursor = NewLayoutCursor();
    const TextRange& at = m_state->selection;
    while (!(cursor.cursorFlags & kTxtCursorDone) &&
           !PlacedThrough(*this, at.caretPara, at.caretOffset))
        if (!repainter.Step(cursor, TRUE))
            return kTxtEditFailed;
    // The caret is shown once the rest is laid out: placing it lays out every line that is
    // not yet, and the lines laid out there, which an edit moved, would not be repainted.
    const LONG rest = RelayoutRestWith(repainter, cursor);
    ShowCaretOrSelection(context, TRUE);
    return rest;
}

LONG CTextStory::RelayoutRest(ScaledDC* context, TextLayoutCursor& cursor)
{
    if (!m_valid)
        return kTxtEditDone;
    Repainter repainter(*this, context, 0, 0);
    return RelayoutRestWith(repainter, cursor);
}

LONG CTextStory::RelayoutUntil(ScaledDC* context, LONG target, LONG kind)
{
    if (!m_valid)
        return kTxtEditDone;
    Repainter repainter(*this, context, 0, 0);
    TextLayoutCursor cursor = NewLayoutCursor();
    const auto reached = [&]() {
        const TextLine* line = Line(m_state->lastLine);
        if (!line)
            return false;
        switch (kind) {
        case 0:
            return m_state->lastLine >= target;
        case 1:
            return line->paragraph >= target;
        case 2:
            return line->paragraph > target;
        case 3:
            return line->frame >= target;
        default:
            return line->frame > target;
        }
    };
    while (!(cursor.cursorFlags & kTxtCursorDone) && !reached())
        if (!repainter.Step(cursor, TRUE))
            return kTxtEditFailed;
    if (cursor.cursorFlags & kTxtCursorDone)
        repainter.RepaintBelowEnd();
    return kTxtEditDone;
}
