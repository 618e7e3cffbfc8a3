// The caret and the selection highlight of a story being edited, drawn on the host's context by
// inverting: the caret a bar three device pixels wide from the baseline up by four fifths of the
// character's size, the highlight a box per line from the line's top to its bottom (a box per
// character where characters stand off their lines). The boxes inverted are kept, so that
// removing them restores exactly what was there, and a repaint of the text can draw them again.
#include "text/texteditops.h"

#include "foundation/scaleddc.h"
#include "text/text_internal.h"

#include <algorithm>

namespace {

void CaretBox(CTextStory* story, ScaledDC* context, std::vector<RECT>& boxes)
{
    LONG frameIndex = 0, line = -1, size = 0;
    POINT at{0, 0};
    story->CaretPlace(&frameIndex, &line, &at, &size);
    const RECT bar = TxtFrameBoxToWorld(story, frameIndex, at.x, at.y + size * 4 / 5, at.x, at.y);
    // Three device pixels wide, centred on the caret's x.
    RECT device{};
    SdcWorldToDeviceRect(context, &bar, &device);
    device.left -= 1;
    device.right = device.left + 3;
    if (device.bottom == device.top)
        device.bottom = device.top + 1;
    RECT world{};
    SdcDeviceToWorldRect(context, &device, &world);
    boxes.push_back(world);
}

// A box per character of [from, to) where its line put it (along a path, or shifted), from
// the line's top to its bottom about the character's own baseline.
void MovedCharacterBoxes(CTextStory* story, const TextLine& line, LONG start, LONG end, LONG from, LONG to,
                         std::vector<RECT>& boxes)
{
    const CTextPara& para = *story->Paragraph(line.paragraph);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    for (LONG i = from; i < to; ++i) {
        const LONG width = para.CellAt(i)->width;
        if (width == 0)
            continue;
        const POINT at = para.CharPosition(i, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
        const RECT box = TxtFrameBoxToWorld(story, line.frame, at.x, at.y + line.ascent,
                                            TxtClampLong(static_cast<long long>(at.x) + width), at.y - line.descent);
        if (box.left < box.right)
            boxes.push_back(box);
    }
}

void SelectionBoxes(CTextStory* story, std::vector<RECT>& boxes)
{
    LONG sp = 0, so = 0, ep = 0, eo = 0;
    TxtGetSelection(story, &sp, &so, &ep, &eo);
    (void)story->LayoutThroughFrame(story->FrameCount() - 1);
    const LONG lastLine = std::min(story->state()->lastLine, story->LineCount() - 1);
    for (LONG i = 0; i <= lastLine; ++i) {
        const TextLine& line = *story->Line(i);
        if (line.paragraph < sp || line.paragraph > ep)
            continue;
        LONG start = 0, end = 0;
        (void)story->GetLineRange(i, &start, &end);
        LONG from = start;
        LONG to = std::max(end + 1, start);
        if (line.paragraph == sp)
            from = std::max(from, so);
        if (line.paragraph == ep)
            to = std::min(to, eo);
        if (from >= to)
            continue;
        const CTextPara& para = *story->Paragraph(line.paragraph);
        if (TxtHasMovedCharacters(para)) {
            MovedCharacterBoxes(story, line, start, end, from, std::min(to, para.length()), boxes);
            continue;
        }
        const RECT box = TxtFrameBoxToWorld(story, line.frame, story->LineCaretX(i, from),
                                            line.y + line.ascent, story->LineCaretX(i, to),
                                            line.y - line.descent);
        if (box.left < box.right)
            boxes.push_back(box);
    }
}

void InvertBoxes(ScaledDC* context, const std::vector<RECT>& boxes)
{
    for (const RECT& box : boxes)
        (void)SdcInvertRect(context, &box);
}

// The drop caret: the caret's bar at the drop position with every other device row left out,
// so that it shows grey beside the real caret or the highlight and inverts away as it came.
void DropCaretBoxes(CTextStory* story, ScaledDC* context, std::vector<RECT>& boxes)
{
    TextStoryState& state = *story->state();
    std::vector<RECT> bar;
    std::swap(state.selection, state.dropSlot);
    CaretBox(story, context, bar);
    std::swap(state.selection, state.dropSlot);
    for (const RECT& world : bar) {
        RECT device{};
        SdcWorldToDeviceRect(context, &world, &device);
        const int top = std::min(device.top, device.bottom);
        const int bottom = std::max(device.top, device.bottom);
        for (int y = top; y < bottom; y += 2) {
            const RECT row{device.left, y, device.right, y + 1};
            RECT box{};
            SdcDeviceToWorldRect(context, &row, &box);
            boxes.push_back(box);
        }
    }
}

} // namespace

void CTextStory::ShowCaretOrSelection(ScaledDC* context, BOOL show)
{
    if (!context || !m_valid)
        return;
    TextStoryState& state = *m_state;
    if (!show) {
        if (state.feedbackShown)
            InvertBoxes(context, state.feedback);
        state.feedback.clear();
        state.feedbackShown = FALSE;
        return;
    }
    if (state.feedbackShown || (state.stateFlags & kTxtStateSelectionHidden) ||
        TxtGetEditMode(this) == 0)
        return;
    state.feedback.clear();
    if (TxtGetEditMode(this) == 3)
        TxtCharHandleBoxes(this, context, state.feedback);
    else if (TxtHasSelection(this))
        SelectionBoxes(this, state.feedback);
    else
        CaretBox(this, context, state.feedback);
    InvertBoxes(context, state.feedback);
    state.feedbackShown = TRUE;
}

void TxtDrawEditFeedback(CTextStory* story, ScaledDC* context)
{
    if (!context || TxtGetEditMode(story) == 0)
        return;
    TextStoryState& state = *story->state();
    story->RedrawFitFeedback(context);
    if (state.feedbackShown)
        InvertBoxes(context, state.feedback);
    else
        story->ShowCaretOrSelection(context, TRUE);
    if (state.stateFlags & kTxtStateDropCaret) {
        if (state.dropFeedback.empty())
            DropCaretBoxes(story, context, state.dropFeedback);
        InvertBoxes(context, state.dropFeedback);
    }
}

void TxtForgetEditFeedback(CTextStory* story)
{
    story->state()->feedback.clear();
    story->state()->feedbackShown = FALSE;
    story->state()->dropFeedback.clear();
}

// ---------------------------------------------------------------------------------------------
// Drop caret

void TxtShowDropCaret(CTextStory* story, ScaledDC* context)
{
    TextStoryState& state = *story->state();
    const LONG mode = TxtGetEditMode(story);
    if ((mode != 1 && mode != 2) || (state.stateFlags & kTxtStateDropCaret))
        return;
    state.dropSlot = state.selection;
    state.dropSlot.Collapse(TRUE);
    state.stateFlags |= kTxtStateDropCaret;
    state.dropFeedback.clear();
    if (context) {
        DropCaretBoxes(story, context, state.dropFeedback);
        InvertBoxes(context, state.dropFeedback);
    }
}

void TxtHideDropCaret(CTextStory* story, ScaledDC* context)
{
    TextStoryState& state = *story->state();
    if (!(state.stateFlags & kTxtStateDropCaret))
        return;
    if (context)
        InvertBoxes(context, state.dropFeedback);
    state.dropFeedback.clear();
    state.stateFlags &= ~kTxtStateDropCaret;
}

BOOL TxtGetDropCaret(const CTextStory* story, LONG* paragraph, LONG* offset)
{
    const TextStoryState& state = *story->state();
    const BOOL shown = (state.stateFlags & kTxtStateDropCaret) != 0;
    if (paragraph)
        *paragraph = shown ? state.dropSlot.caretPara : 0;
    if (offset)
        *offset = shown ? state.dropSlot.caretOffset : 0;
    return shown;
}

void TxtMoveDropCaret(CTextStory* story, ScaledDC* context, LONG paragraph, LONG offset)
{
    TextStoryState& state = *story->state();
    if (state.dropSlot.caretPara == paragraph && state.dropSlot.caretOffset == offset)
        return;
    if (context)
        InvertBoxes(context, state.dropFeedback);
    state.dropFeedback.clear();
    state.dropSlot = TextRange{paragraph, offset, paragraph, offset};
    if (context) {
        DropCaretBoxes(story, context, state.dropFeedback);
        InvertBoxes(context, state.dropFeedback);
    }
}
