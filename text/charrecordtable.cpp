#include "text/charrecordtable.h"

#include "text/text_internal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// 32-bit sums wrap as the stored values do, instead of overflowing.
LONG addWrapped(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// An offset in world units as percent of the size, rounded half up. A size of 0 has no
// percentages: the offset becomes 0 rather than a division by zero.
LONG offsetToPercent(LONG worldUnits, LONG size)
{
    if (size == 0)
        return 0;
    const double percent = std::floor(static_cast<double>(worldUnits) / size * 100.0 + 0.5);
    if (percent >= static_cast<double>(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (percent <= static_cast<double>(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(percent);
}

// The record's whole-word attributes, each with its flag, the set's mark and the set's field.
struct ValueField {
    DWORD flag;
    DWORD mark;
    LONG CharAttrRecord::*record;
    LONG TextAttrSet::*set;
};
constexpr ValueField kValueFields[] = {
    {kCharFont, kTxtMarkFont, &CharAttrRecord::font, &TextAttrSet::font},
    {kCharSize, kTxtMarkSize, &CharAttrRecord::size, &TextAttrSet::size},
    {kCharRotation, kTxtMarkRotation, &CharAttrRecord::rotation, &TextAttrSet::rotation},
    {kCharHorzOffset, kTxtMarkHorzOffset, &CharAttrRecord::horzOffset, &TextAttrSet::horzOffset},
    {kCharVertOffset, kTxtMarkVertOffset, &CharAttrRecord::vertOffset, &TextAttrSet::vertOffset},
};

// Clears the record's flags whose values equal the set's; a fill or outline copy equal to the
// set's is deleted. Shared by normalising and stripping.
void clearFlagsEqualToSet(CharAttrRecord& r, const TextAttrSet& s)
{
    for (const ValueField& f : kValueFields) {
        if ((r.flags & f.flag) && r.*f.record == s.*f.set)
            r.flags &= ~f.flag;
    }
    if ((r.flags & kCharStyleWord) && r.styleWord == s.styleWord)
        r.flags &= ~kCharStyleWord;
    if ((r.flags & kCharFill) && TxtFillsEqual(r.fill, s.fill)) {
        TxtFreeFill(r.fill);
        r.flags &= ~kCharFill;
    }
    if ((r.flags & kCharOutline) && TxtOutlinesEqual(r.outline, s.outline)) {
        TxtFreeOutline(r.outline);
        r.flags &= ~kCharOutline;
    }
}

// The lowest face (style bits 0-17) among faces; 0 when it offers none.
DWORD lowestFace(DWORD faces)
{
    for (DWORD bit = 1; bit & kTxtStyleFace; bit <<= 1) {
        if (faces & bit)
            return bit;
    }
    return 0;
}

// The style word marks of a request, each with the style word bits it replaces.
constexpr DWORD kStyleMarks[] = {kTxtMarkFace,     kTxtMarkUnderline, kTxtMarkOverline,
                                 kTxtMarkStrike,   kTxtMarkPosition,  kTxtMarkCapitals,
                                 kTxtMarkStyleBit31};

} // namespace

CharRecordTable::CharRecordTable()
    : m_attrRecords(1, CharAttrRecord{})
{
    m_attrRecords[0].useCount = 1;
}

CharRecordTable::CharRecordTable(const CharRecordTable& other)
    : m_attrRecords(other.m_attrRecords)
{
    for (CharAttrRecord& record : m_attrRecords)
        copyHandlesOf(record);
}

CharRecordTable& CharRecordTable::operator=(const CharRecordTable& other)
{
    if (this != &other) {
        CharRecordTable copy(other);
        freeAllHandles();
        // The old slots go with copy, their handles already deleted.
        m_attrRecords.swap(copy.m_attrRecords);
    }
    return *this;
}

CharRecordTable::~CharRecordTable()
{
    freeAllHandles();
}

void CharRecordTable::copyHandlesOf(CharAttrRecord& record)
{
    if (record.flags & kCharFill)
        record.fill = TxtCopyFill(record.fill);
    if (record.flags & kCharOutline)
        record.outline = TxtCopyOutline(record.outline);
}

void CharRecordTable::freeHandlesOf(CharAttrRecord& record)
{
    if (record.flags & kCharFill)
        TxtFreeFill(record.fill);
    if (record.flags & kCharOutline)
        TxtFreeOutline(record.outline);
    record.flags &= ~(kCharFill | kCharOutline);
}

void CharRecordTable::freeAllHandles()
{
    for (CharAttrRecord& record : m_attrRecords)
        freeHandlesOf(record);
}

void CharRecordTable::RetainCharRecord(LONG index)
{
    if (index < 0 || index >= attrRecordCount())
        return;
    ++Record(index).useCount;
}

void CharRecordTable::ReleaseCharRecord(LONG index)
{
    if (index < 0 || index >= attrRecordCount())
        return;
    CharAttrRecord& record = Record(index);
    if (record.useCount == 1) {
        freeHandlesOf(record);
        record = CharAttrRecord{};
        return;
    }
    --record.useCount;
}

LONG CharRecordTable::StoreCharRecord(const CharAttrRecord& record)
{
    LONG index = 1;
    while (index < attrRecordCount() && Record(index).useCount > 0)
        ++index;
    if (index == attrRecordCount()) {
        // A slot past the 12-bit index would alias another record in the cells.
        if (attrRecordCount() + kGrowBy > kMaxRecords)
            return -1;
        try {
            m_attrRecords.resize(m_attrRecords.size() + kGrowBy, CharAttrRecord{});
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    Record(index) = record;
    return index;
}

BOOL CharRecordTable::CharRecordsEqual(const CharAttrRecord& a, const CharAttrRecord& b)
{
    const DWORD flags = a.flags & kCharAttrFlags;
    if (flags != (b.flags & kCharAttrFlags))
        return FALSE;
    for (const ValueField& f : kValueFields) {
        if ((flags & f.flag) && a.*f.record != b.*f.record)
            return FALSE;
    }
    if ((flags & kCharStyleWord) && a.styleWord != b.styleWord)
        return FALSE;
    if ((flags & kCharFill) && !TxtFillsEqual(a.fill, b.fill))
        return FALSE;
    if ((flags & kCharOutline) && !TxtOutlinesEqual(a.outline, b.outline))
        return FALSE;
    return TRUE;
}

BOOL CharRecordTable::NormaliseCharRecord(CharAttrRecord& record, const TextAttrSet& set,
                                          CharRecordOwner& owner)
{
    clearFlagsEqualToSet(record, set);
    return owner.MeasureCharRecord(record, set);
}

LONG CharRecordTable::FindOrAddCharRecord(CharAttrRecord& record, const TextAttrSet& set,
                                          CharRecordOwner& owner)
{
    if ((record.flags & kCharAttrFlags) == 0)
        return 0;
    for (LONG i = 0; i < attrRecordCount(); ++i) {
        if (Record(i).useCount > 0 && CharRecordsEqual(Record(i), record)) {
            freeHandlesOf(record);
            return i;
        }
    }
    // The measuring's result does not decide: a record that cannot be measured keeps zero
    // metrics and is stored all the same.
    (void)NormaliseCharRecord(record, set, owner);
    record.useCount = 0;
    const LONG index = StoreCharRecord(record);
    if (index < 0)
        freeHandlesOf(record);
    return index;
}

void CharRecordTable::CharRecordFromSet(CharAttrRecord& record, const TextAttrSet& partial,
                                        BOOL copyHandles)
{
    record = CharAttrRecord{};
    const DWORD marks = partial.marks;
    for (const ValueField& f : kValueFields) {
        if (marks & f.mark) {
            record.flags |= f.flag;
            record.*f.record = partial.*f.set;
        }
    }
    if (marks & kTxtMarksStyleWord) {
        record.flags |= kCharStyleWord;
        record.styleWord = partial.styleWord;
    }
    if (marks & kTxtMarkFill) {
        record.flags |= kCharFill;
        record.fill = copyHandles ? TxtCopyFill(partial.fill) : partial.fill;
    }
    if (marks & kTxtMarkOutline) {
        record.flags |= kCharOutline;
        record.outline = copyHandles ? TxtCopyOutline(partial.outline) : partial.outline;
    }
}

LONG CharRecordTable::ApplyCharAttrsToRecord(LONG currentIndex, const TextAttrSet& r,
                                             const TextAttrSet& p, BOOL force,
                                             CharRecordOwner& owner)
{
    const CharAttrRecord& c =
        Record(currentIndex >= 0 && currentIndex < attrRecordCount() ? currentIndex : 0);
    const BOOL relative = (r.marks2 & kTxtMarks2Relative) != 0;

    // Start from the current record's attributes; handles are copied below.
    CharAttrRecord n = c;
    n.flags = c.flags & (kCharAttrFlags & ~(kCharFill | kCharOutline));
    n.fill = nullptr;
    n.outline = nullptr;
    n.useCount = 0;

    auto setFlag = [&n, force](DWORD flag, bool differs) {
        if (differs || force)
            n.flags |= flag;
        else
            n.flags &= ~flag;
    };

    if (r.marks & kTxtMarkFont) {
        setFlag(kCharFont, r.font != p.font);
        n.font = r.font;
    }

    DWORD style = (c.flags & kCharStyleWord) ? c.styleWord : p.styleWord;
    for (DWORD mark : kStyleMarks) {
        if (r.marks & mark) {
            const DWORD field = TxtStyleFieldOfMark(mark);
            style = (style & ~field) | (r.styleWord & field);
        }
    }
    setFlag(kCharStyleWord, style != p.styleWord);
    n.styleWord = style;

    if (r.marks & kTxtMarkSize) {
        setFlag(kCharSize, r.size != p.size);
        n.size = r.size;
    }

    if (r.marks & kTxtMarkRotation) {
        LONG t = r.rotation;
        if (relative)
            t = addWrapped(t, (c.flags & kCharRotation) ? c.rotation : p.rotation);
        setFlag(kCharRotation, t != p.rotation);
        n.rotation = t;
    }

    // The two offsets: given in world units with the absolute option, relative to the current
    // offset with the relative option.
    auto applyOffset = [&](DWORD mark, DWORD flag, LONG requested, LONG current, LONG paraValue,
                           LONG& field) {
        if (!(r.marks & mark))
            return;
        LONG t = requested;
        if (r.marks2 & kTxtMarks2Absolute)
            t = offsetToPercent(t, (n.flags & kCharSize) ? n.size : p.size);
        if (relative)
            t = addWrapped(t, (c.flags & flag) ? current : paraValue);
        setFlag(flag, t != paraValue);
        field = t;
    };
    applyOffset(kTxtMarkHorzOffset, kCharHorzOffset, r.horzOffset, c.horzOffset, p.horzOffset,
                n.horzOffset);
    applyOffset(kTxtMarkVertOffset, kCharVertOffset, r.vertOffset, c.vertOffset, p.vertOffset,
                n.vertOffset);

    if (r.marks & kTxtMarkFill) {
        if (!TxtFillsEqual(r.fill, p.fill) || force) {
            n.flags |= kCharFill;
            n.fill = TxtCopyFill(r.fill);
        }
    } else if (c.flags & kCharFill) {
        n.flags |= kCharFill;
        n.fill = TxtCopyFill(c.fill);
    }
    if (r.marks & kTxtMarkOutline) {
        if (!TxtOutlinesEqual(r.outline, p.outline) || force) {
            n.flags |= kCharOutline;
            n.outline = TxtCopyOutline(r.outline);
        }
    } else if (c.flags & kCharOutline) {
        n.flags |= kCharOutline;
        n.outline = TxtCopyOutline(c.outline);
    }

    // The face must be one that the effective font offers: the paragraph's face when the font
    // has it, else the lowest face it has.
    const LONG font = (n.flags & kCharFont) ? n.font : p.font;
    DWORD faces = 0;
    if (owner.GetFontFaces(font, faces)) {
        DWORD u = (n.flags & kCharStyleWord) ? n.styleWord : p.styleWord;
        if ((u & kTxtStyleFace & ~faces) != 0) {
            DWORD face = p.styleWord & kTxtStyleFace;
            if (face == 0 || (face & ~faces) != 0)
                face = lowestFace(faces);
            if (face != 0)
                u = (u & ~kTxtStyleFace) | face;
        }
        setFlag(kCharStyleWord, u != p.styleWord);
        n.styleWord = u;
    }

    return FindOrAddCharRecord(n, p, owner);
}

BOOL CharRecordTable::CommonCharAttrs(TextAttrSet& set, LONG bulletIndex)
{
    set = TextAttrSet{};
    CharAttrRecord& plain = Record(0);
    if (plain.useCount > 1)
        return FALSE;
    plain.useCount = 1;

    const CharAttrRecord* first = nullptr;
    DWORD candidates = 0; // as record flags
    for (LONG i = 1; i < attrRecordCount(); ++i) {
        const CharAttrRecord& rec = Record(i);
        if (i == bulletIndex || rec.useCount <= 0)
            continue;
        if (!first) {
            first = &rec;
            candidates = rec.flags & (kCharFont | kCharSize | kCharStyleWord | kCharFill |
                                      kCharOutline);
        } else {
            if (!(rec.flags & kCharFont) || rec.font != first->font)
                candidates &= ~kCharFont;
            if (!(rec.flags & kCharSize) || rec.size != first->size)
                candidates &= ~kCharSize;
            if (!(rec.flags & kCharStyleWord) || rec.styleWord != first->styleWord)
                candidates &= ~kCharStyleWord;
            if (!(rec.flags & kCharFill) || !TxtFillsEqual(rec.fill, first->fill))
                candidates &= ~kCharFill;
            if (!(rec.flags & kCharOutline) || !TxtOutlinesEqual(rec.outline, first->outline))
                candidates &= ~kCharOutline;
        }
        if (candidates == 0)
            break;
    }
    if (candidates == 0)
        return FALSE;

    if (candidates & kCharFont) {
        set.marks |= kTxtMarkFont;
        set.font = first->font;
    }
    if (candidates & kCharSize) {
        set.marks |= kTxtMarkSize;
        set.size = first->size;
    }
    if (candidates & kCharStyleWord) {
        set.marks |= kTxtMarksStyleWord;
        set.styleWord = first->styleWord;
    }
    set.fill = first->fill;
    set.outline = first->outline;
    if (candidates & kCharFill)
        set.marks |= kTxtMarkFill;
    if (candidates & kCharOutline)
        set.marks |= kTxtMarkOutline;
    return TRUE;
}

void CharRecordTable::StripCharAttrs(const TextAttrSet& set, LONG bulletIndex,
                                     CharRecordOwner& owner)
{
    for (LONG i = 1; i < attrRecordCount(); ++i) {
        if (i == bulletIndex || Record(i).useCount <= 0)
            continue;
        clearFlagsEqualToSet(Record(i), set);
        if ((Record(i).flags & kCharAttrFlags) == 0)
            owner.RemapAllCells(*this, i, 0);
    }
}

void CharRecordTable::MergeCharRecords(CharRecordOwner& owner)
{
    for (LONG i = 0; i < attrRecordCount(); ++i) {
        if (Record(i).useCount <= 0)
            continue;
        for (LONG j = i + 1; j < attrRecordCount(); ++j) {
            if (Record(j).useCount > 0 && CharRecordsEqual(Record(i), Record(j)))
                owner.RemapAllCells(*this, j, i);
        }
    }
}

BOOL CharRecordTable::CompactCharRecords(BOOL truncate, CharRecordOwner& owner)
{
    for (bool firstLook = true;; firstLook = false) {
        LONG freeSlot = 0;
        while (freeSlot < attrRecordCount() && Record(freeSlot).useCount > 0)
            ++freeSlot;
        if (freeSlot == attrRecordCount()) {
            if (firstLook)
                return TRUE;
            break;
        }
        LONG liveSlot = attrRecordCount() - 1;
        while (liveSlot > freeSlot && Record(liveSlot).useCount <= 0)
            --liveSlot;
        if (liveSlot == freeSlot)
            break;
        // The moved record takes over the handles; the extra use on the old slot keeps the
        // cells' releases from deleting them, and the old slot is cleared without a release.
        Record(freeSlot) = Record(liveSlot);
        Record(freeSlot).useCount = 0;
        ++Record(liveSlot).useCount;
        owner.RemapAllCells(*this, liveSlot, freeSlot);
        Record(liveSlot) = CharAttrRecord{};
    }
    if (!truncate)
        return TRUE;
    LONG live = 0;
    while (live < attrRecordCount() && Record(live).useCount > 0)
        ++live;
    try {
        std::vector<CharAttrRecord> shorter(m_attrRecords.begin(), m_attrRecords.begin() + live);
        m_attrRecords.swap(shorter);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
