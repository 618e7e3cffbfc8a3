// The paragraph's side of its character attribute records: pointing cells at records, applying
// attribute requests to cells, the style the records are relative to, and measuring.
#include "text/textpara.h"

#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/textparacontext.h"

#include <algorithm>
#include <new>

// ---- Records of the cells.

void CTextPara::SetCellCharRecord(LONG offset, LONG index)
{
    TextCell* cell = CellAt(offset);
    if (!cell || index < 0 || index >= m_records.attrRecordCount())
        return;
    const LONG old = TxtCellRecord(*cell);
    if (old == index)
        return;
    m_records.ReleaseCharRecord(old);
    cell->cellFlags = (cell->cellFlags & ~kCellRecordMask) |
                      (static_cast<DWORD>(index) << kCellRecordShift);
    m_records.RetainCharRecord(index);
}

void CTextPara::RemapCharRecords(LONG first, LONG end, LONG oldIndex, LONG newIndex,
                                 DWORD options)
{
    if (first < 0)
        first = 0;
    if (end > length())
        end = length();
    for (LONG i = first; i < end; ++i) {
        TextCell* cell = CellAt(i);
        if (TxtCellRecord(*cell) != oldIndex)
            continue;
        const DWORD marks = cell->cellFlags;
        if ((options & kRemapSkipWalked) && (marks & kCellWalkMark))
            continue;
        if ((options & kRemapOnlyWalked) && !(marks & kCellWalkMark))
            continue;
        if ((options & kRemapOnlyRanged) && !(marks & kCellRangeMark))
            continue;
        SetCellCharRecord(i, newIndex);
        if (options & kRemapSkipWalked)
            cell->cellFlags |= kCellWalkMark;
        if (options & kRemapOnlyWalked)
            cell->cellFlags &= ~kCellWalkMark;
        if (options & kRemapOnlyRanged)
            cell->cellFlags &= ~kCellRangeMark;
        if (options & kRemapMarkReapply)
            cell->cellFlags |= kCellReapplyMark;
    }
}

void CTextPara::RemapAllCells(CharRecordTable&, LONG oldIndex, LONG newIndex)
{
    RemapCharRecords(0, length(), oldIndex, newIndex, 0);
}

BOOL CTextPara::SetCellAttrsFromSet(LONG offset, BOOL plain, const TextAttrSet* partial,
                                    BOOL copyHandles)
{
    if (!CellAt(offset))
        return FALSE;
    if (plain) {
        SetCellCharRecord(offset, 0);
        return TRUE;
    }
    if (!partial)
        return TRUE;
    CharAttrRecord record{};
    CharRecordTable::CharRecordFromSet(record, *partial, copyHandles);
    record.useCount = 0;
    const LONG index = m_records.StoreCharRecord(record);
    if (index < 0) {
        // Copies made here are ours to free; the set's own pointers stay the caller's.
        if (copyHandles) {
            TxtFreeFill(record.fill);
            TxtFreeOutline(record.outline);
        }
        return FALSE;
    }
    SetCellCharRecord(offset, index);
    return TRUE;
}

BOOL CTextPara::ApplyCharAttrsToCell(LONG offset, const TextAttrSet& request,
                                     const TextAttrSet& paraSet, BOOL force)
{
    const TextCell* cell = CellAt(offset);
    if (!cell)
        return FALSE;
    const LONG index =
        m_records.ApplyCharAttrsToRecord(TxtCellRecord(*cell), request, paraSet, force, *this);
    if (index < 0)
        return FALSE;
    SetCellCharRecord(offset, index);
    if (force)
        (void)MeasureBulletRecord(paraSet);
    return TRUE;
}

BOOL CTextPara::ReapplyCharAttrs(const TextAttrSet& request, const TextAttrSet& paraSet)
{
    BOOL complete = TRUE;
    for (LONG i = 0; i < length(); ++i) {
        TextCell* cell = CellAt(i);
        cell->cellFlags &= ~kCellReapplyMark;
        if (!(cell->cellFlags & kCellWalkMark))
            continue;
        const LONG before = TxtCellRecord(*cell);
        if (!ApplyCharAttrsToCell(i, request, paraSet, FALSE)) {
            complete = FALSE;
            break;
        }
        // The other walk-marked cells of the old record follow without being computed again.
        RemapCharRecords(i + 1, length(), before, TxtCellRecord(*cell),
                         kRemapOnlyWalked | kRemapMarkReapply);
    }
    (void)MeasureChars(paraSet, 0, length() - 1);
    return complete;
}

void CTextPara::ClearCharAttrs()
{
    for (LONG i = 0; i < length(); ++i)
        SetCellCharRecord(i, 0);
}

BOOL CTextPara::CommonCharAttrs(TextAttrSet& set, LONG& bulletIndex)
{
    const TextCell* first = CellAt(0);
    bulletIndex = first && TxtCellKind(*first) == kCellKindBullet ? TxtCellRecord(*first) : 0;
    return m_records.CommonCharAttrs(set, bulletIndex);
}

void CTextPara::StripCharAttrs(const TextAttrSet& set, LONG bulletIndex)
{
    m_records.StripCharAttrs(set, bulletIndex, *this);
}

void CTextPara::MergeCharRecords()
{
    m_records.MergeCharRecords(*this);
}

BOOL CTextPara::CompactCharRecords(BOOL truncate)
{
    return m_records.CompactCharRecords(truncate, *this);
}

BOOL CTextPara::TidyCharRecords(BOOL truncate, const TextAttrSet& set)
{
    MergeCharRecords();
    (void)CompactCharRecords(truncate);
    const BOOL measured = MeasureChars(set, 0, length() - 1);
    if (measured)
        m_paraFlags |= kParaMeasured;
    else
        m_paraFlags &= ~kParaMeasured;
    return measured;
}

// ---- The style.

CTextEnv* CTextPara::env() const
{
    return m_context ? m_context->env : nullptr;
}

// The environment's sheet when the paragraph keeps its own style uses there; null when the host
// manages styles or there is no sheet.
CTextStyleSheet* CTextPara::ownSheet() const
{
    const CTextEnv* e = env();
    if (!e || (e->flags & kTxtEnvHostStyles))
        return nullptr;
    return e->styleSheet;
}

void CTextPara::addStyleUse()
{
    m_ownsStyleUse = false;
    if (CTextStyleSheet* sheet = ownSheet(); sheet && m_style != -1) {
        m_style = TxtStyleAddUse(sheet, m_style);
        m_ownsStyleUse = m_style != -1;
    }
}

void CTextPara::releaseStyle()
{
    // A paragraph read from a stream holds no use until its style is mapped; releasing one it
    // never took could delete a style others still use.
    if (CTextStyleSheet* sheet = ownSheet(); sheet && m_ownsStyleUse && m_style != -1)
        TxtStyleRelease(sheet, &m_style);
    m_ownsStyleUse = false;
}

BOOL CTextPara::ResolveStyle(TextAttrSet& set) const
{
    // The set is large and every line drawn resolves it: a found style is copied over it, and
    // only a style not found empties it.
    auto notFound = [&set]() {
        set = TextAttrSet{};
        return FALSE;
    };
    const CTextEnv* e = env();
    if (!e)
        return notFound();
    if (e->flags & kTxtEnvHostStyles) {
        if (!e->host.hostProc)
            return notFound();
        const BOOL single = m_settings && (m_settings->flags & kTxtStorySingleParagraph);
        TextHostResolveBlock resolve{e->host.hostContext, m_style, single ? -1 : 0, nullptr};
        e->host.hostProc(nullptr, kTxtHostRequest, kTxtHostResolveStyle, &resolve);
        if (!resolve.set)
            return notFound();
        // The host keeps the set until released, so the copy is taken first.
        set = *resolve.set;
        TextHostReleaseBlock release{e->host.hostContext, m_style};
        e->host.hostProc(nullptr, kTxtHostRequest, kTxtHostReleaseStyle, &release);
        return TRUE;
    }
    if (!e->styleSheet)
        return notFound();
    const TextAttrSet* resolved = TxtStyleResolve(e->styleSheet, m_style);
    if (!resolved)
        return notFound();
    set = *resolved;
    return TRUE;
}

void CTextPara::deriveStyle(const TextAttrSet& request)
{
    const CTextEnv* e = env();
    if (!e)
        return;
    if (e->flags & kTxtEnvHostStyles) {
        if (!e->host.hostProc)
            return;
        TextHostDeriveBlock derive{e->host.hostContext, m_style, &request};
        e->host.hostProc(nullptr, kTxtHostRequest, kTxtHostDeriveStyle, &derive);
        if (derive.style != -1)
            m_style = derive.style;
        return;
    }
    CTextStyleSheet* sheet = ownSheet();
    if (!sheet)
        return;
    // The derived style comes with a use of its own, which replaces the old style's.
    const LONG derived = TxtStyleDerive(sheet, m_style, request);
    if (derived == -1 || !TxtStyleExists(sheet, derived))
        return;
    releaseStyle();
    m_style = derived;
    m_ownsStyleUse = true;
}

void CTextPara::FullAttrsAt(LONG offset, TextAttrSet& set) const
{
    (void)ResolveStyle(set);
    if (const TextCell* cell = CellAt(offset)) {
        const CharAttrRecord& r = recordOf(*cell);
        if (r.flags & kCharFont)
            set.font = r.font;
        if (r.flags & kCharStyleWord)
            set.styleWord = r.styleWord;
        if (r.flags & kCharSize)
            set.size = r.size;
        if (r.flags & kCharRotation)
            set.rotation = r.rotation;
        if (r.flags & kCharFill)
            set.fill = r.fill;
        if (r.flags & kCharOutline)
            set.outline = r.outline;
        if (r.flags & kCharHorzOffset)
            set.horzOffset = r.horzOffset;
        if (r.flags & kCharVertOffset)
            set.vertOffset = r.vertOffset;
    }
    set.marks = 0xFFFFFFFFu;
    set.marks2 = kTxtMarks2Effect | kTxtMarks2LineTable;
}

void CTextPara::GetAttrsAt(LONG offset, TextAttrSet& set) const
{
    const LONG at = std::max<LONG>(offset, 0);
    FullAttrsAt(at, set);
    set.marks2 |= kTxtMarks2Kerning;
    set.kerning = 0;
    const TextCell* cell = CellAt(at);
    if (!cell)
        return;
    // A kerning step is a twentieth of a space.
    constexpr LONG kPercentPerStep = 5;
    set.kerning = TxtCellKerning(*cell) * kPercentPerStep;
    // On a path the placement moves and turns the character beyond its own attributes.
    if (const TextPlacement* entry = m_placements ? m_placements->At(at) : nullptr) {
        set.horzOffset += entry->horzOffset;
        set.vertOffset += entry->vertOffset;
        set.rotation += entry->rotation;
    }
}

void CTextPara::tidy(BOOL shrink)
{
    // Attributes every character shares belong in the style.
    TextAttrSet common{};
    LONG bulletIndex = 0;
    if (CommonCharAttrs(common, bulletIndex)) {
        deriveStyle(common);
        TextAttrSet style{};
        if (ResolveStyle(style))
            StripCharAttrs(style, bulletIndex);
    }
    TextAttrSet style{};
    (void)ResolveStyle(style);
    (void)TidyCharRecords(shrink, style);
}

// ---- Measuring.

BOOL CTextPara::remeasure(LONG first, LONG last)
{
    TextAttrSet set{};
    BOOL measured = ResolveStyle(set) && MeasureChars(set, first, last);
    if (!measured)
        m_paraFlags &= ~kParaMeasured;
    else if (first <= 0 && last >= length() - 1)
        m_paraFlags |= kParaMeasured;
    return measured;
}

CharAttrRecord& CTextPara::recordOf(const TextCell& cell)
{
    const LONG index = TxtCellRecord(cell);
    return m_records.Record(index < m_records.attrRecordCount() ? index : 0);
}

const CharAttrRecord& CTextPara::recordOf(const TextCell& cell) const
{
    return const_cast<CTextPara*>(this)->recordOf(cell);
}

BOOL CTextPara::ApplyEditAttrs(LONG& font, DWORD& styleWord, LONG& size, BOOL keepFace) const
{
    if (!m_settings || !(m_settings->flags & kTxtStoryEditAttrsInForce) || !m_settings->editAttrs)
        return FALSE;
    const TextAttrSet& e = *m_settings->editAttrs;
    BOOL replaced = FALSE;
    BOOL refit = FALSE;
    if (!keepFace) {
        if (e.marks & kTxtMarkFont) {
            font = e.font;
            replaced = refit = TRUE;
        }
        for (DWORD mark = kTxtMarkFace; mark <= kTxtMarkStyleBit31; mark <<= 1) {
            if (e.marks & mark) {
                const DWORD field = TxtStyleFieldOfMark(mark);
                styleWord = (styleWord & ~field) | (e.styleWord & field);
                replaced = refit = TRUE;
            }
        }
    }
    if (e.marks & kTxtMarkSize) {
        size = e.size;
        replaced = TRUE;
    }
    if (refit) {
        uint32_t fitted = styleWord;
        FMFitStyleToFont(font, &fitted);
        styleWord = fitted;
    }
    return replaced;
}

void CTextPara::effectiveFont(const TextCell& cell, const TextAttrSet& set, LONG& font,
                              DWORD& style, LONG& size) const
{
    const CharAttrRecord& r = recordOf(cell);
    font = (r.flags & kCharFont) ? r.font : set.font;
    style = (r.flags & kCharStyleWord) ? r.styleWord : set.styleWord;
    size = (r.flags & kCharSize) ? r.size : set.size;
    (void)ApplyEditAttrs(font, style, size, TxtCellKind(cell) == kCellKindBullet);
}

BOOL CTextPara::measureRecordWith(FontHandle font, CharAttrRecord& record, const TextAttrSet& set)
{
    const uint16_t codes[4] = {'M', '-', ' ', set.decimalTabChar};
    FMCharBox boxes[4] = {};
    if (font && FMGetCharBoxes(font, codes, 4, boxes)) {
        record.capTop = boxes[0].ascent;
        record.capBottom = boxes[0].descent;
        record.hyphenWidth = boxes[1].advance;
        record.spaceWidth = boxes[2].advance;
        record.decimalWidth = boxes[3].advance;
        return TRUE;
    }
    // Proportions of a typical face stand in for the metrics the font could not give.
    record.capTop = set.size / 10 * 7 + set.size % 10 * 7 / 10;
    record.capBottom = set.size / 10 * 3 + set.size % 10 * 3 / 10;
    record.hyphenWidth = record.spaceWidth = record.decimalWidth = set.size / 2;
    return FALSE;
}

BOOL CTextPara::MeasureCharRecord(CharAttrRecord& record, const TextAttrSet& set)
{
    LONG font = (record.flags & kCharFont) ? record.font : set.font;
    DWORD style = (record.flags & kCharStyleWord) ? record.styleWord : set.styleWord;
    LONG size = (record.flags & kCharSize) ? record.size : set.size;
    (void)ApplyEditAttrs(font, style, size, FALSE);
    const FontHandle handle = FMOpenFont(nullptr, font, style, size, nullptr, 0, 1);
    const BOOL measured = measureRecordWith(handle, record, set);
    if (handle)
        FMCloseFont(handle);
    return measured;
}

BOOL CTextPara::GetFontFaces(LONG font, DWORD& faces)
{
    uint32_t mask = 0;
    if (!FMGetFontFlags(font, &mask))
        return FALSE;
    faces = mask;
    return TRUE;
}

BOOL CTextPara::MeasureBulletRecord(const TextAttrSet& set)
{
    const TextCell* cell = CellAt(0);
    if (!cell || TxtCellKind(*cell) != kCellKindBullet)
        return TRUE;
    // The bullet is measured as its record and the style give it, without the edit set.
    CharAttrRecord& r = recordOf(*cell);
    const LONG font = (r.flags & kCharFont) ? r.font : set.font;
    const DWORD style = (r.flags & kCharStyleWord) ? r.styleWord : set.styleWord;
    const LONG size = (r.flags & kCharSize) ? r.size : set.size;
    const FontHandle handle = FMOpenFont(nullptr, font, style, size, nullptr, 0, 1);
    if (!handle)
        return FALSE;
    const uint16_t code = cell->code;
    FMCharBox box{};
    const BOOL measured = FMGetCharBoxes(handle, &code, 1, &box) != 0;
    if (measured) {
        r.capTop = box.ascent;
        r.capBottom = box.descent;
    }
    FMCloseFont(handle);
    return measured;
}

BOOL CTextPara::MeasureChars(const TextAttrSet& set, LONG first, LONG last)
{
    if (length() == 0)
        return CharRecordTable::NormaliseCharRecord(m_records.Record(0), set, *this);
    if (last < 0 || last >= length())
        last = length() - 1;
    if (first < 0)
        first = 0;
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i)
        m_records.Record(i).flags &= ~kCharMeasureScratch;

    BOOL complete = TRUE;
    FontHandle open = 0;
    LONG font = 0;
    DWORD style = 0;
    LONG size = 0;
    for (LONG e = first < length() - 1 ? first : length() - 1; e <= last; ++e) {
        TextCell& cell = *CellAt(e);
        if (!open) {
            effectiveFont(cell, set, font, style, size);
            open = FMOpenFont(nullptr, font, style, size, nullptr, 0, 1);
            if (!open) {
                complete = FALSE;
                break;
            }
        }
        CharAttrRecord& record = recordOf(cell);
        if (!(record.flags & kCharMeasureScratch)) {
            if (!measureRecordWith(open, record, set))
                complete = FALSE;
            record.flags |= kCharMeasureScratch;
        }

        // The next cell can use the open font when it looks the same.
        const TextCell* next = CellAt(e + 1);
        BOOL shares = FALSE;
        if (next && TxtCellKind(*next) == TxtCellKind(cell)) {
            LONG nextFont = 0;
            DWORD nextStyle = 0;
            LONG nextSize = 0;
            effectiveFont(*next, set, nextFont, nextStyle, nextSize);
            shares = TxtCellRecord(*next) == TxtCellRecord(cell) ||
                     (nextFont == font && nextStyle == style && nextSize == size);
        }
        if (cell.code >= 32) {
            int32_t advance = 0;
            const uint16_t code = cell.code;
            const int ok = shares ? FMGetKernPair(open, code, next->code, &advance)
                                  : FMGetCharWidths(open, &code, 1, &advance);
            if (!ok)
                complete = FALSE;
            cell.width = advance;
        } else if (cell.code != 9) {
            cell.width = 0;
        }
        if (!shares) {
            FMCloseFont(open);
            open = 0;
        }
    }
    if (open)
        FMCloseFont(open);
    MergeCharRecords();
    return complete;
}
