// Reading the attributes a range of a story shares, applying the marked groups of a partial
// attribute set to a range (or, at a caret, to the next typed character), and hanging bulleted
// paragraphs' text beyond their bullets.
#include "text/texteditops.h"

#include "text/text_internal.h"
#include "text/textlimits.h"
#include "text/textundo.h"

#include <algorithm>
#include <limits>

namespace {

bool isBullet(const CTextPara& para, LONG offset)
{
    const TextCell* cell = para.CellAt(offset);
    return cell && TxtCellKind(*cell) == kCellKindBullet;
}

// Whole-value fields compared mark by mark.
struct ValueField {
    DWORD mark;
    LONG TextAttrSet::*value;
};
constexpr ValueField kValueFields[] = {
    {kTxtMarkFont, &TextAttrSet::font},
    {kTxtMarkSize, &TextAttrSet::size},
    {kTxtMarkRotation, &TextAttrSet::rotation},
    {kTxtMarkHorzOffset, &TextAttrSet::horzOffset},
    {kTxtMarkVertOffset, &TextAttrSet::vertOffset},
    {kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing},
    {kTxtMarkWideSpacing, &TextAttrSet::wideSpacing},
    {kTxtMarkWordSpacing, &TextAttrSet::wordSpacing},
    {kTxtMarkLineSpacing, &TextAttrSet::lineSpacing},
    {kTxtMarkSpaceBefore, &TextAttrSet::spaceBefore},
    {kTxtMarkSpaceAfter, &TextAttrSet::spaceAfter},
    {kTxtMarkSpacingUnit, &TextAttrSet::spacingUnit},
    {kTxtMarkMaxLetterSpacing, &TextAttrSet::maxLetterSpacing},
    {kTxtMarkMinWordSpacing, &TextAttrSet::minWordSpacing},
    {kTxtMarkMaxWordSpacing, &TextAttrSet::maxWordSpacing},
    {kTxtMarkBulletIndent, &TextAttrSet::bulletIndent},
    {kTxtMarkRightIndent, &TextAttrSet::rightIndent},
    {kTxtMarkFirstIndent, &TextAttrSet::firstIndent},
    {kTxtMarkLeftIndent, &TextAttrSet::leftIndent},
};

bool hyphenationEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    return x.hyphenate == y.hyphenate && x.hyphenateCaps == y.hyphenateCaps &&
           x.hyphenMinWord == y.hyphenMinWord && x.hyphenMinBefore == y.hyphenMinBefore &&
           x.hyphenMinAfter == y.hyphenMinAfter && x.hyphenZone == y.hyphenZone;
}

// Keeps in common only the marks whose values other shares.
void keepShared(TextAttrSet& common, const TextAttrSet& other)
{
    DWORD differ = 0;
    for (const ValueField& f : kValueFields)
        if (common.*(f.value) != other.*(f.value))
            differ |= f.mark;
    for (DWORD mark = kTxtMarkFace; mark <= kTxtMarkStyleBit31; mark <<= 1) {
        const DWORD field = TxtStyleFieldOfMark(mark);
        if ((common.styleWord & field) != (other.styleWord & field))
            differ |= mark;
    }
    if (!TxtFillsEqual(common.fill, other.fill))
        differ |= kTxtMarkFill;
    if (!TxtOutlinesEqual(common.outline, other.outline))
        differ |= kTxtMarkOutline;
    if (common.alignment != other.alignment)
        differ |= kTxtMarkAlignment;
    if (!TxtStyleTabsEqual(common, other))
        differ |= kTxtMarkTabs;
    if (!TxtStyleBulletsEqual(common, other))
        differ |= kTxtMarkBullet;
    if (!hyphenationEqual(common, other))
        differ |= kTxtMarkHyphenation;
    common.marks &= ~differ;
    if (!TxtStyleEffectsEqual(common, other))
        common.marks2 &= ~kTxtMarks2Effect;
    if (!TxtStyleLineTablesEqual(common, other))
        common.marks2 &= ~kTxtMarks2LineTable;
    if (common.kerning != other.kerning)
        common.marks2 &= ~kTxtMarks2Kerning;
}

// The undo record type of a change of the marked groups: a group's own type, 11 for several.
LONG undoTypeOf(const TextAttrSet& set)
{
    struct Group {
        DWORD marks;
        DWORD marks2;
        LONG type;
    };
    static constexpr Group kGroups[] = {
        {kTxtMarkAlignment, 0, 12},
        {kTxtMarksSpacing, 0, 13},
        {kTxtMarkTabs, 0, 14},
        {kTxtMarkBullet, 0, 15},
        {kTxtMarksIndents, 0, 16},
        {kTxtMarkHyphenation, 0, 17},
        {kTxtMarkFill | kTxtMarkOutline, 0, 18},
        {kTxtMarkFont, 0, 19},
        {kTxtMarksStyleWord, 0, 20},
        {kTxtMarkSize, 0, 21},
        {kTxtMarkRotation, 0, 22},
        {kTxtMarkHorzOffset | kTxtMarkVertOffset, 0, 23},
        {0, kTxtMarks2Kerning, 24},
        {0, kTxtMarks2LineTable, 25},
        {0, kTxtMarks2Effect, 26},
    };
    LONG type = 0;
    for (const Group& g : kGroups) {
        if (!(set.marks & g.marks) && !(set.marks2 & g.marks2))
            continue;
        if (type != 0)
            return kTxtUndoAttributes;
        type = g.type;
    }
    return type == 0 ? kTxtUndoAttributes : type;
}

// The caret's character: the one before it; at offsets 0 and 1 the first after a leading
// bullet, never the bullet. In a paragraph holding only its bullet that is no cell: the style,
// which a character typed there takes.
LONG caretCharacter(const CTextPara& para, LONG offset)
{
    LONG at = std::max<LONG>(offset - 1, 0);
    if (at == 0 && isBullet(para, 0))
        at = 1;
    return at;
}

// Groups of the typing attributes that override what the caret's character gives.
constexpr DWORD kTypingMarks = kTxtMarkFill | kTxtMarkOutline | kTxtMarksFontBlock |
                               kTxtMarksOffsets;

void overlayTyping(TextAttrSet& set, const TextAttrSet& typing)
{
    const DWORD m = typing.marks;
    if (m & kTxtMarkFont)
        set.font = typing.font;
    if (m & kTxtMarkSize)
        set.size = typing.size;
    for (DWORD mark = kTxtMarkFace; mark <= kTxtMarkStyleBit31; mark <<= 1)
        if (m & mark) {
            const DWORD field = TxtStyleFieldOfMark(mark);
            set.styleWord = (set.styleWord & ~field) | (typing.styleWord & field);
        }
    if (m & kTxtMarkRotation)
        set.rotation = typing.rotation;
    if (m & kTxtMarkHorzOffset)
        set.horzOffset = typing.horzOffset;
    if (m & kTxtMarkVertOffset)
        set.vertOffset = typing.vertOffset;
    if (m & kTxtMarkFill)
        set.fill = typing.fill;
    if (m & kTxtMarkOutline)
        set.outline = typing.outline;
}

// The character groups of the set become the attributes of the next typed character.
void setTyping(TextStoryState& state, const TextAttrSet& given)
{
    // Only character groups become pending: the spacing unit does not matter here.
    TextAttrSet set = given;
    TxtLimitAttrs(set, 0);
    TextAttrSet& typing = state.typingAttrs;
    const DWORD marked = set.marks & kTypingMarks;
    if (!marked)
        return;
    if (!(state.stateFlags & kTxtStatePendingTyping)) {
        typing = set;
        typing.fill = nullptr;
        typing.outline = nullptr;
        typing.marks = marked & ~(kTxtMarkFill | kTxtMarkOutline);
        typing.marks2 = 0;
        state.stateFlags |= kTxtStatePendingTyping;
    } else {
        overlayTyping(typing, set);
        typing.fill = nullptr;
        typing.outline = nullptr;
        typing.marks |= marked & ~(kTxtMarkFill | kTxtMarkOutline);
    }
    // The pending set owns its handles; a copy that cannot be made leaves its mark clear.
    if (marked & kTxtMarkFill) {
        TxtFreeFill(state.typingFill);
        state.typingFill = TxtCopyFill(set.fill);
    }
    if (marked & kTxtMarkOutline) {
        TxtFreeOutline(state.typingOutline);
        state.typingOutline = TxtCopyOutline(set.outline);
    }
    typing.fill = state.typingFill;
    typing.outline = state.typingOutline;
    typing.marks &= ~(kTxtMarkFill | kTxtMarkOutline);
    if (typing.fill)
        typing.marks |= kTxtMarkFill;
    if (typing.outline)
        typing.marks |= kTxtMarkOutline;
}

} // namespace

BOOL TxtGetRangeAttrs(CTextStory* story, TextAttrSet* set, LONG byFrames, LONG firstFrame,
                      LONG lastFrame, BOOL clearChanged)
{
    *set = TextAttrSet{};
    TextRange range;
    if (!story->ResolveRange(byFrames, firstFrame, lastFrame, range))
        return 0;
    TextStoryState& state = *story->state();
    if (clearChanged)
        state.stateFlags &= ~kTxtStateSelectionChanged;
    const LONG sp = range.anchorPara, so = range.anchorOffset, ep = range.caretPara,
               eo = range.caretOffset;
    if (sp == ep && so == eo) {
        const CTextPara& para = *story->Paragraph(sp);
        para.GetAttrsAt(caretCharacter(para, so), *set);
        if (state.stateFlags & kTxtStatePendingTyping)
            overlayTyping(*set, state.typingAttrs);
        return 1;
    }
    // Bullets do not dilute what the selected text shares; a bullet alone gives its own look.
    LONG cells = 0;
    for (LONG p = sp; p <= ep && cells < 2; ++p)
        cells += (p == ep ? eo : story->Paragraph(p)->length()) - (p == sp ? so : 0);
    bool read = false;
    TextAttrSet other{};
    const bool textEditing = TxtGetEditMode(story) == 1;
    for (LONG p = sp; p <= ep; ++p) {
        const CTextPara& para = *story->Paragraph(p);
        const LONG to = p == ep ? std::min(eo, para.length()) : para.length();
        LONG lastRecord = -1;
        for (LONG i = p == sp ? so : 0; i < to; ++i) {
            if (cells > 1 && isBullet(para, i))
                continue;
            // Neighbours sharing a record and kerning share every character attribute.
            const TextCell& cell = *para.CellAt(i);
            const LONG record = TxtCellRecord(cell);
            if (read && record == lastRecord && i > 0 && !isBullet(para, i - 1) &&
                TxtCellKerning(*para.CellAt(i - 1)) == TxtCellKerning(cell))
                continue;
            lastRecord = record;
            if (!read) {
                para.GetAttrsAt(i, *set);
                read = true;
                continue;
            }
            para.GetAttrsAt(i, other);
            // A cell's kerning is that of the pair it starts: it counts only while the text is edited, and
            // only where the pair lies within the range.
            if (!(textEditing && i + 1 < to))
                other.kerning = set->kerning;
            keepShared(*set, other);
        }
    }
    if (read)
        return 1;
    (void)story->Paragraph(sp)->ResolveStyle(*set);
    return 0;
}

BOOL TxtSetRangeAttrs(CTextStory* story, const TextAttrSet& set, LONG byFrames, LONG firstFrame,
                      LONG lastFrame)
{
    TextRange range;
    if (!story->ResolveRange(byFrames, firstFrame, lastFrame, range))
        return 1;
    const LONG sp = range.anchorPara, so = range.anchorOffset, ep = range.caretPara,
               eo = range.caretOffset;
    (void)story->RecordUndo(undoTypeOf(set), kTxtUndoInPlace, sp, ep);
    TextStoryState& state = *story->state();
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    const bool paragraphGroups =
        (set.marks & kTxtMarksParagraph) || (set.marks2 & kTxtMarks2Paragraph);
    const bool editing = TxtGetEditMode(story) != 0;

    CTextPara& first = *story->Paragraph(sp);
    const bool caretOnly = sp == ep && so == eo;
    const bool typing = caretOnly && first.length() > (isBullet(first, 0) ? 1 : 0);
    // The caret or highlight shown was measured on the lines as they were broken: the host
    // repaints the changed text, and the feedback drawn then is measured where the text is.
    // Only characters still to be typed leave the lines as they are.
    const bool kerns = (set.marks2 & kTxtMarks2Kerning) != 0;
    if (editing && !(typing && !paragraphGroups && !kerns))
        TxtForgetEditFeedback(story);
    if (typing) {
        setTyping(state, set);
        // A kerning goes between the character before the caret and the one at it; after the
        // paragraph's last character there is no pair to kern.
        if (kerns && so < first.length())
            first.SetKerning(so, so, TRUE, FALSE, set.kerning, TRUE);
        if (paragraphGroups) {
            const LONG moved = first.ApplyParaAttrs(set);
            if (moved != 0 && editing) {
                TextRange& s = state.selection;
                s.anchorOffset = std::max<LONG>(s.anchorOffset + moved, 0);
                s.caretOffset = std::max<LONG>(s.caretOffset + moved, 0);
            }
        }
        story->MarkChangedFrom(sp);
        return 1;
    }

    BOOL complete = TRUE;
    LONG firstMoved = 0, lastMoved = 0;
    for (LONG p = sp; p <= ep; ++p) {
        CTextPara& para = *story->Paragraph(p);
        LONG moved = 0;
        if (para.length() == 0 || (para.length() == 1 && isBullet(para, 0))) {
            moved = para.SetParaAttrs(set);
        } else {
            const LONG from = p == sp ? so : 0;
            const LONG to = p == ep ? eo : para.length();
            if (paragraphGroups)
                moved = para.ApplyParaAttrs(set);
            // A bullet put in or taken out moves the characters it stands before.
            if (!para.ApplyCharAttrs(set, from + moved, to + moved))
                complete = FALSE;
        }
        if (p == sp)
            firstMoved = moved;
        if (p == ep)
            lastMoved = moved;
    }
    story->MarkChangedFrom(sp);
    if (editing && (firstMoved != 0 || lastMoved != 0)) {
        TextRange& s = state.selection;
        const auto shift = [&](LONG paragraph, LONG& offset) {
            const LONG moved = paragraph == sp ? firstMoved : paragraph == ep ? lastMoved : 0;
            offset = std::clamp<LONG>(offset + moved, 0, story->Paragraph(paragraph)->length());
        };
        shift(s.anchorPara, s.anchorOffset);
        shift(s.caretPara, s.caretOffset);
    }
    return complete;
}

BOOL TxtSetBulletIndents(CTextStory* story, LONG byFrames, LONG firstFrame, LONG lastFrame, BOOL snapToTab,
                         LONG offset)
{
    TextRange range;
    if (!story || !story->ResolveRange(byFrames, firstFrame, lastFrame, range))
        return 1;
    const LONG sp = range.anchorPara, ep = range.caretPara;
    (void)story->RecordUndo(kTxtUndoBulletIndents, kTxtUndoInPlace, sp, ep);
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    // Snapping goes to the tab stops of the range's first paragraph.
    TextAttrSet tabs{};
    if (snapToTab && !story->Paragraph(sp)->ResolveStyle(tabs))
        snapToTab = FALSE;
    for (LONG p = sp; p <= ep; ++p) {
        CTextPara& para = *story->Paragraph(p);
        LONG indent = 0;
        TextAttrSet style{};
        if (para.length() > 0 && isBullet(para, 0) && para.ResolveStyle(style)) {
            // The bullet measured as the layout measures it: its glyph in the bullet's font.
            (void)para.Measure(0, 0);
            (void)para.MeasureBulletRecord(style);
            const long long bullet = static_cast<long long>(para.CellAt(0)->width) + style.bulletIndent;
            long long at = bullet;
            if (snapToTab && at > 0)
                for (int i = 0; i < tabs.tabCount && i < kTxtMaxTabStops; ++i)
                    if (tabs.tabStops[i].position > at) {
                        at = tabs.tabStops[i].position;
                        break;
                    }
            indent = static_cast<LONG>(std::clamp<long long>(at + offset, std::numeric_limits<LONG>::min(),
                                                             std::numeric_limits<LONG>::max()));
        }
        TextAttrSet request{};
        request.marks = kTxtMarkFirstIndent | kTxtMarkLeftIndent;
        request.firstIndent = request.leftIndent = indent;
        (void)para.ApplyParaAttrs(request);
    }
    story->MarkChangedFrom(sp);
    return 1;
}
