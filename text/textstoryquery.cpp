// Story queries: the range of the range arguments, what a frame's text has most, the plain
// text of a story and of a range, and whether all of the text is laid out inside the frames.
#include "text/texteditops.h"

#include "text/text_internal.h"
#include "text/textpara.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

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

// The distinct values of one attribute of a frame's characters with the number of characters
// using each; a value beyond the twentieth distinct one is not counted.
template <typename Value>
class FrameTally {
public:
    template <typename Same>
    void Add(const Value& value, LONG count, Same same)
    {
        for (auto& entry : m_entries) {
            if (same(entry.first, value)) {
                entry.second += count;
                return;
            }
        }
        if (m_entries.size() < kDistinct)
            m_entries.emplace_back(value, count);
    }
    // The value of the most characters, the first of equals; `none` when nothing was counted.
    Value Most(const Value& none) const
    {
        const std::pair<Value, LONG>* best = nullptr;
        for (const auto& entry : m_entries)
            if (!best || entry.second > best->second)
                best = &entry;
        return best ? best->first : none;
    }

private:
    static constexpr size_t kDistinct = 20;
    std::vector<std::pair<Value, LONG>> m_entries;
};

// A typeface with its style word.
struct FrameFace {
    LONG font;
    DWORD styleWord;
};

// The tallies of a frame's characters.
struct FrameStats {
    FrameTally<WFillHandle*> fills;
    FrameTally<WOutlineHandle*> outlines;
    FrameTally<FrameFace> faces;
    FrameTally<LONG> sizes;
    LONG characters = 0;
    LONG nonBlank = 0;
    LONG largest = 0;

    // Counts the characters from .. to - 1 of the paragraph, each with its own attributes over
    // its style's; characters of one record are resolved once.
    void AddRange(const CTextPara& para, LONG from, LONG to)
    {
        std::vector<std::pair<LONG, TextAttrSet>> resolved;
        for (LONG i = from; i < to; ++i) {
            const TextCell& cell = *para.CellAt(i);
            ++characters;
            if (cell.code > 32)
                ++nonBlank;
            const LONG record = TxtCellRecord(cell);
            auto found = std::find_if(resolved.begin(), resolved.end(),
                                      [&](const auto& r) { return r.first == record; });
            if (found == resolved.end()) {
                TextAttrSet set{};
                para.GetAttrsAt(i, set);
                resolved.emplace_back(record, set);
                found = resolved.end() - 1;
            }
            const TextAttrSet& set = found->second;
            largest = std::max(largest, set.size);
            fills.Add(set.fill, 1, [](const WFillHandle* a, const WFillHandle* b) { return TxtFillsEqual(a, b); });
            outlines.Add(set.outline, 1,
                         [](const WOutlineHandle* a, const WOutlineHandle* b) { return TxtOutlinesEqual(a, b); });
            faces.Add(FrameFace{set.font, set.styleWord}, 1, [](const FrameFace& a, const FrameFace& b) {
                return a.font == b.font && a.styleWord == b.styleWord;
            });
            sizes.Add(set.size, 1, [](LONG a, LONG b) { return a == b; });
        }
    }
};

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

BOOL TxtGetFrameTextInfo(CTextStory* story, LONG frameIndex, TextFrameInfo* info)
{
    TextFrameInfo result;
    if (!story || !story->Frame(frameIndex) || !story->LayoutThroughFrame(frameIndex))
        return FALSE;
    const CTextPara& firstPara = *story->Paragraph(0);
    result.styleNumber = firstPara.style();
    LONG firstLine = 0, lastLine = 0;
    const bool empty = story->ParagraphCount() == 1 && firstPara.length() == 0;
    if (empty || !story->GetFrameLines(frameIndex, FALSE, &firstLine, &lastLine)) {
        TextAttrSet style{};
        if (firstPara.ResolveLayoutAttrs(style)) {
            result.fill = style.fill;
            result.outline = style.outline;
            result.font = style.font;
            result.styleWord = style.styleWord;
            result.size = style.size;
        }
        if (info)
            *info = result;
        return TRUE;
    }

    // The box of the lines of text.
    RECT box{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    bool anyBox = false;
    for (LONG i = firstLine; i <= lastLine; ++i) {
        const TextLine& line = *story->Line(i);
        if (story->Paragraph(line.paragraph)->length() == 0)
            continue;
        anyBox = true;
        box.left = std::min(box.left, line.x);
        box.right = std::max(box.right, line.x + line.width);
        box.top = std::max(box.top, line.y + line.ascent);
        box.bottom = std::min(box.bottom, line.y - line.descent);
    }
    if (anyBox)
        result.bounds = box;

    // The characters from the start of the frame's first line to the end of its last.
    LONG startPara = 0, startOffset = 0, endPara = 0, endOffset = 0;
    (void)FrameBound(story, frameIndex, FALSE, startPara, startOffset);
    (void)FrameBound(story, frameIndex, TRUE, endPara, endOffset);
    FrameStats stats;
    for (LONG p = startPara; p <= endPara; ++p) {
        const CTextPara& para = *story->Paragraph(p);
        stats.AddRange(para, p == startPara ? startOffset : 0, p == endPara ? endOffset : para.length());
    }
    result.fill = stats.fills.Most(nullptr);
    result.outline = stats.outlines.Most(nullptr);
    const FrameFace face = stats.faces.Most(FrameFace{0, 0});
    result.font = face.font;
    result.styleWord = face.styleWord;
    result.size = stats.sizes.Most(0);
    result.charCount = stats.characters;
    result.nonBlankCount = stats.nonBlank;
    result.largestSize = stats.largest;
    if (info)
        *info = result;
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
