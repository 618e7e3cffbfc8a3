// Splitting a story's last piece off into a story of its own, and copying the selected
// paragraphs into another story.
#include "text/textsplit.h"

#include <algorithm>
#include <new>

namespace {

// How far a shortened first frame reaches into the top of the text split off below it.
constexpr LONG kSplitFrameGap = 7055;

// Where the character at the offset stands on the laid-out line (frame coordinates), without
// its own offsets.
POINT PlaceOnLine(const CTextStory& story, LONG lineIndex, LONG offset)
{
    const TextLine& line = *story.Line(lineIndex);
    const CTextPara& para = *story.Paragraph(line.paragraph);
    LONG start = 0, end = -1;
    (void)story.GetLineRange(lineIndex, &start, &end);
    TextAttrSet set{};
    if (!para.ResolveLayoutAttrs(set))
        return POINT{line.x, line.y};
    return para.CharPosition(offset, start, end, line.x, line.y, line.justify, FALSE, FALSE, set);
}

// The first laid-out line of the paragraph; -1 when it has none.
LONG FirstLineOf(const CTextStory& story, LONG paragraph)
{
    for (LONG i = 0; i < story.LineCount(); ++i)
        if (story.Line(i)->paragraph == paragraph)
            return i;
    return -1;
}

// The paragraph's style without its bullet and without its effect: derived from its resolved
// set with the bullet switch and the effect's on word cleared. A paragraph of more than one
// character first-line and left indents at least bulletWidth plus the bullet indent, so that
// its text stays where it stood after the bullet. The bullet cell goes with the bullet.
void DropBulletStyle(CTextPara& para, LONG bulletWidth)
{
    TextAttrSet request{};
    if (!para.ResolveStyle(request))
        return;
    request.marks = kTxtMarkBullet;
    request.marks2 = kTxtMarks2Effect;
    request.bulletOn = 0;
    request.effectBlock[0] = 0;
    if (para.length() > 1) {
        const LONG least = bulletWidth + request.bulletIndent;
        request.firstIndent = std::max(request.firstIndent, least);
        request.leftIndent = std::max(request.leftIndent, least);
        request.marks |= kTxtMarkFirstIndent | kTxtMarkLeftIndent;
    }
    (void)para.ApplyParaAttrs(request);
}

bool StartsWithBullet(const CTextPara& para)
{
    const TextCell* first = para.CellAt(0);
    return first && TxtCellKind(*first) == kCellKindBullet;
}

} // namespace

LONG TxtGetSplitLevel(CTextStory* story)
{
    if (!story || !story->valid() || story->FrameCount() > 1 || !story->LayoutThroughFrame(0))
        return kTxtSplitNone;
    if (story->ParagraphCount() > 1)
        return kTxtSplitParagraphs;
    const CTextPara& para = *story->Paragraph(0);
    if (!TxtIsSingleParagraph(story) && StartsWithBullet(para))
        return kTxtSplitBullet;
    if (story->LineCount() > 1)
        return kTxtSplitLines;
    if (para.HasSecondWord())
        return kTxtSplitWords;
    return para.length() > 1 ? kTxtSplitCharacters : kTxtSplitNone;
}

BOOL TxtSplitStory(CTextStory* story, LONG level, CTextStory** newStory, POINT* offset)
{
    if (newStory)
        *newStory = nullptr;
    if (offset)
        *offset = POINT{0, 0};
    if (!newStory)
        return FALSE;
    const LONG own = TxtGetSplitLevel(story);
    if (own == kTxtSplitNone || !(level == own || (level == kTxtSplitLines && own == kTxtSplitBullet)))
        return FALSE;
    story->state()->stateFlags |= kTxtStateSelectionChanged;
    const BOOL single = TxtIsSingleParagraph(story);
    const LONG lastIndex = story->ParagraphCount() - 1;
    CTextPara& last = *story->Paragraph(lastIndex);

    // The new story: the first frame's record and the last paragraph, in the source's look.
    TextFrameShape shape{};
    TxtGetFrameShape(story, story->Frame(0)->shape.frameId, &shape);
    std::unique_ptr<CTextStory> piece(new (std::nothrow) CTextStory);
    if (!piece)
        return FALSE;
    piece->ConstructEmpty(story->environment(), shape, last.style(), single);
    std::unique_ptr<CTextPara> copy = piece->valid() ? piece->CopyParagraph(last, FALSE) : nullptr;
    if (!copy || !piece->InsertParagraph(1, std::move(copy)) || !piece->RemoveParagraph(0))
        return FALSE;
    piece->RelinkParagraphs();
    StoryProps props{};
    TxtGetStoryProps(story, &props);
    (void)TxtSetStoryProps(piece.get(), props);
    CTextPara& part = *piece->Paragraph(0);

    // What the source keeps, applied once the piece is laid out; until then the source is
    // untouched.
    POINT reference{0, 0};
    LONG keepUpTo = -1;       // the source paragraph keeps its characters before this
    BOOL dropBullet = FALSE;  // the source paragraph loses its bullet
    LONG bulletWidth = StartsWithBullet(last) ? last.CellAt(0)->width : 0;
    if (own == kTxtSplitParagraphs) {
        const LONG line = FirstLineOf(*story, lastIndex);
        if (line < 0)
            return FALSE;
        reference = PlaceOnLine(*story, line, 0);
    } else if (level == kTxtSplitBullet) {
        // The bullet stands at the start of the paragraph's first line.
        reference = PlaceOnLine(*story, 0, 0);
        dropBullet = TRUE;
        const BOOL spaced = part.InsertCell(1, ' ', kCellKindChar);
        part.DeleteRange(spaced ? 2 : 1, part.length());
    } else if (level == kTxtSplitLines) {
        const LONG lastLine = story->LineCount() - 1;
        if (lastLine < 1)
            return FALSE;
        LONG start = 0, end = -1;
        (void)story->GetLineRange(lastLine, &start, &end);
        // In a single-paragraph story the line break that begins the line stays behind.
        LONG from = start;
        if (single && last.CellAt(from) && last.CellAt(from)->code == 13)
            ++from;
        reference = PlaceOnLine(*story, lastLine, from);
        keepUpTo = start;
        part.DeleteRange(0, from);
        TextAttrSet style{};
        if (!single && part.ResolveStyle(style) && (style.bulletOn || style.effectBlock[0]))
            DropBulletStyle(part, bulletWidth);
    } else {
        LONG at = -1;
        if (!last.SplitLastWord(part, &at))
            return FALSE;
        reference = PlaceOnLine(*story, 0, at);
        keepUpTo = at;
    }
    piece->InvalidateLayout();
    if (!piece->LayoutThroughFrame(0) || piece->LineCount() == 0)
        return FALSE;
    const POINT placed = PlaceOnLine(*piece, 0, 0);
    const POINT move{reference.x - placed.x, reference.y - placed.y};

    // The source gives the piece up.
    if (own == kTxtSplitParagraphs) {
        if (!story->RemoveParagraph(lastIndex))
            return FALSE;
    } else if (dropBullet) {
        DropBulletStyle(last, bulletWidth);
    } else {
        last.DeleteRange(keepUpTo, last.length());
    }
    // A text box's frame now ends a little way into the top of the text that left it, past
    // the text it keeps; the piece's frame reaches as much further down as its text moved up.
    TextFrameShape first{};
    TxtGetFrameShape(story, shape.frameId, &first);
    if (!single && move.y != 0 && (first.frameFlags & kTxtFramePlain)) {
        TextFrameShape grown = shape;
        grown.extent1 += move.y;
        (void)TxtSetFrameShape(piece.get(), shape.frameId, grown, FALSE);
        first.extent1 = move.y - kSplitFrameGap;
        (void)TxtSetFrameShape(story, shape.frameId, first, FALSE);
    }
    story->InvalidateLayout();
    piece->InvalidateLayout();
    if (offset)
        *offset = move;
    *newStory = piece.release();
    return TRUE;
}

BOOL TxtReplaceParagraphs(CTextStory* target, const CTextStory* source, LONG first, LONG last)
{
    if (!target || !target->valid() || !source || !source->valid() || first < 0 || last < first ||
        last >= source->ParagraphCount())
        return FALSE;
    // The copies go in after the target's own paragraphs, which then go.
    const LONG old = target->ParagraphCount();
    BOOL ok = TRUE;
    for (LONG p = first; p <= last && ok; ++p) {
        std::unique_ptr<CTextPara> copy = target->CopyParagraph(*source->Paragraph(p), FALSE);
        ok = copy && target->InsertParagraph(target->ParagraphCount(), std::move(copy));
    }
    for (LONG i = 0; i < old && ok; ++i)
        ok = target->RemoveParagraph(0);
    if (!ok)
        return FALSE;
    target->RelinkParagraphs();
    return TRUE;
}

BOOL TxtCopyParagraphsTo(CTextStory* story, CTextStory* target, LONG first, LONG last)
{
    if (!story || !story->valid() || !target || !target->valid() ||
        (story->settings()->editWord & kTxtStoryEditModeMask) != 1)
        return FALSE;
    const BOOL fromSelection = first == -1 || last == -1;
    LONG startOffset = 0, endOffset = 0;
    if (fromSelection) {
        const TextRange& selection = story->state()->selection;
        LONG startPara = 0, endPara = 0;
        selection.GetStart(&startPara, &startOffset);
        selection.GetEnd(&endPara, &endOffset);
        if (startPara == endPara && startOffset == endOffset)
            return FALSE;
        first = startPara;
        last = endPara;
    }
    const LONG count = story->ParagraphCount();
    first = std::min(std::max<LONG>(first, 0), count - 1);
    last = std::min(std::max(last, first), count - 1);

    if (!TxtReplaceParagraphs(target, story, first, last)) {
        target->Destruct();
        return FALSE;
    }
    if (fromSelection) {
        CTextPara& tail = *target->Paragraph(target->ParagraphCount() - 1);
        tail.DeleteRange(endOffset, tail.length());
        target->Paragraph(0)->DeleteRange(0, startOffset);
    }
    if ((story->settings()->flags | target->settings()->flags) & kTxtStoryEditAttrsInForce) {
        for (LONG p = 0; p < target->ParagraphCount(); ++p) {
            CTextPara& para = *target->Paragraph(p);
            (void)para.Measure(0, para.length() - 1);
        }
    }
    target->InvalidateLayout();
    return TRUE;
}
