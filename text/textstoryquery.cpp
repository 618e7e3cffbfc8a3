// Story queries: the range of the range arguments, the plain text of a story and of a range,
// and whether all of the text is laid out inside the frames.
#include "text/texteditops.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr WORD kParagraphSeparator = 20;
constexpr WORD kCarriageReturn = 13;
// Characters round a caret that a caret-only range text gives at least.
constexpr LONG kCaretContext = 5;

// The position where the frame's first laid-out line starts, or (for end) where its last one
// ends; FALSE when the frame holds no laid-out line.
BOOL FrameBound(const CTextStory* story, LONG frameIndex, BOOL end, LONG& paragraph,
                LONG& offset)
{
    LONG first = 0, last = 0;
    if (!story->GetFrameLines(frameIndex, FALSE, &first, &last))
        return FALSE;
    const LONG index = end ? last : first;
    LONG start = 0, lineEnd = 0;
    (void)story->GetLineRange(index, &start, &lineEnd);
    paragraph = story->Line(index)->paragraph;
    offset = end ? std::min(lineEnd + 1, story->Paragraph(paragraph)->length()) : start;
    return TRUE;
}

bool IsBullet(const TextCell& cell)
{
    return TxtCellKind(cell) == kCellKindBullet;
}

} // namespace

BOOL CTextStory::ResolveRange(LONG byFrames, LONG firstFrame, LONG lastFrame, TextRange& range)
{
    if (TxtGetEditMode(this) != 0 && byFrames == 0) {
        TxtGetSelection(this, &range.anchorPara, &range.anchorOffset, &range.caretPara,
                        &range.caretOffset);
        return TRUE;
    }
    const LONG lastIndex = FrameCount() - 1;
    if (firstFrame > lastIndex || !LayoutThroughFrame(std::clamp(lastFrame, 0, lastIndex)))
        return FALSE;
    range = TextRange{0, 0, ParagraphCount() - 1, Paragraph(ParagraphCount() - 1)->length()};
    if (firstFrame > 0 &&
        !FrameBound(this, firstFrame, FALSE, range.anchorPara, range.anchorOffset))
        return FALSE;
    if (lastFrame >= 0 && lastFrame < lastIndex &&
        !FrameBound(this, lastFrame, TRUE, range.caretPara, range.caretOffset))
        return FALSE;
    return TRUE;
}

LONG TxtGetPlainText(const CTextStory* story, WORD** buffer)
{
    *buffer = nullptr;
    size_t total = 0;
    for (LONG p = 0; p < story->ParagraphCount(); ++p)
        total += static_cast<size_t>(story->Paragraph(p)->length()) + 1;
    WORD* text = static_cast<WORD*>(std::malloc(total * sizeof(WORD)));
    if (!text)
        return -1;
    size_t n = 0;
    for (LONG p = 0; p < story->ParagraphCount(); ++p) {
        const CTextPara& para = *story->Paragraph(p);
        for (LONG i = 0; i < para.length(); ++i)
            text[n++] = para.CellAt(i)->code;
        text[n++] = kParagraphSeparator;
    }
    // The last separator ends the text.
    text[n - 1] = 0;
    *buffer = text;
    return static_cast<LONG>(n - 1);
}

LONG TxtGetRangeText(CTextStory* story, WORD* buffer, LONG capacity, BOOL paragraphBreaks,
                     BOOL selectionOnly, BOOL skipControls, LONG byFrames, LONG firstFrame,
                     LONG lastFrame)
{
    if (!buffer || capacity < 1)
        return 0;
    buffer[0] = 0;
    TextRange range;
    if (!story->ResolveRange(byFrames, firstFrame, lastFrame, range))
        return 0;
    LONG sp = range.anchorPara, so = range.anchorOffset, ep = range.caretPara,
         eo = range.caretOffset;
    const bool caretOnly = sp == ep && so == eo;
    const bool limited = TxtGetEditMode(story) != 0 && selectionOnly;
    if (limited && caretOnly)
        return 0;
    const auto copies = [&](const TextCell& cell) {
        return !IsBullet(cell) && !(skipControls && cell.code < 32);
    };
    // Without the selection limit the copy runs on to the end of the range's last paragraph.
    if (!limited)
        eo = story->Paragraph(ep)->length();
    // A caret gives some text round it: the copy starts earlier when fewer than five
    // characters follow it in its paragraph.
    if (caretOnly) {
        const LONG after = story->Paragraph(sp)->length() - so;
        if (after < kCaretContext) {
            if (so > 0) {
                so = std::max<LONG>(so - (kCaretContext - after), 0);
            } else {
                LONG previous = sp - 1;
                while (previous >= 0 && story->Paragraph(previous)->length() == 0)
                    --previous;
                if (previous >= 0) {
                    sp = previous;
                    so = std::max<LONG>(story->Paragraph(sp)->length() + after - kCaretContext, 0);
                }
            }
        }
    }
    LONG count = 0;
    for (LONG p = sp; p <= ep && count < capacity - 1; ++p) {
        const CTextPara& para = *story->Paragraph(p);
        const LONG from = p == sp ? so : 0;
        const LONG to = p == ep ? eo : para.length();
        for (LONG i = from; i < to && count < capacity - 1; ++i) {
            const TextCell& cell = *para.CellAt(i);
            if (copies(cell))
                buffer[count++] = cell.code;
        }
        if (paragraphBreaks && p < ep && count < capacity - 1)
            buffer[count++] = kCarriageReturn;
    }
    buffer[count] = 0;
    return count;
}

BOOL TxtIsTextComplete(CTextStory* story)
{
    if (!story->LayoutThroughFrame(story->FrameCount() - 1))
        return TRUE;
    const LONG lastLine = std::min(story->state()->lastLine, story->LineCount() - 1);
    if (lastLine < 0)
        return story->ParagraphCount() == 1 && story->Paragraph(0)->length() == 0;
    const TextLine& line = *story->Line(lastLine);
    const LONG lastPara = story->ParagraphCount() - 1;
    return line.paragraph == lastPara && line.end >= story->Paragraph(lastPara)->length() - 1;
}
