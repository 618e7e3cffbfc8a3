// Resolving a style of the sheet into a complete attribute set, through the five-entry cache,
// and the comparison of resolved sets that decides when a style can be shared.
#include "platform/system/littleendian.h"
#include "text/stylesheet.h"
#include "text/text_internal.h"

#include <cstring>

namespace {

// The slice of a field-by-field group for style s: its own record (or zeros), each field whose
// flag is clear taken from the parent's resolved slice. *flags gets the style's own flags.
// false when an ancestor is missing or the chain does not end.
bool resolveByField(const CTextStyleSheet& sheet, const CTextStyle& s, const StyleGroup& g,
                    BYTE* slice, DWORD* flags, size_t depthLeft)
{
    const size_t n = g.to - g.from;
    *flags = 0;
    std::memset(slice, 0, n);
    if (const BYTE* rec = s.Get(g.tag)) {
        *flags = platform::LeGet32(rec);
        std::memcpy(slice, rec + 4, n);
    }
    if (s.parent == -1)
        return true;
    const CTextStyle* p = sheet.Find(s.parent);
    if (!p || depthLeft == 0)
        return false;
    BYTE parentSlice[kTextAttrSetStoredSize];
    DWORD parentFlags;
    if (!resolveByField(sheet, *p, g, parentSlice, &parentFlags, depthLeft - 1))
        return false;
    for (int i = 0; i < g.fieldCount; ++i) {
        const StyleFlagField& f = g.fields[i];
        if (*flags & f.flag)
            continue;
        BYTE* at = slice + (f.offset - g.from);
        const DWORD mine = platform::LeGet32(at);
        const DWORD theirs = platform::LeGet32(parentSlice + (f.offset - g.from));
        platform::LePut32(at, (mine & ~f.mask) | (theirs & f.mask));
    }
    return true;
}

// Fills group g of the stored image from the chain of s. false: the group fails.
bool resolveGroup(const CTextStyleSheet& sheet, const CTextStyle& s, const StyleGroup& g,
                  BYTE* image, TextAttrSet& set)
{
    if (g.byField) {
        DWORD flags;
        if (!resolveByField(sheet, s, g, image + g.from, &flags, TxtStyleChainLimit(&sheet)))
            return false;
        TxtStyleMarksOfFlags(g, flags, &set.marks, &set.marks2);
        return true;
    }
    const CTextStyle* owner = TxtStyleNearestWithTag(sheet, s, g.tag);
    if (!owner)
        return false;
    const BYTE* rec = owner->Get(g.tag);
    std::memcpy(image + g.from, rec + 4, g.to - g.from);
    if (owner == &s)
        TxtStyleMarksOfFlags(g, platform::LeGet32(rec) & 1, &set.marks, &set.marks2);
    if (g.tag == kStyleTagBullet) {
        set.bulletFill = owner->BulletFill();
        set.bulletOutline = owner->BulletOutline();
    }
    return true;
}

// Fills the set from the style's chain, group by group, up to the first group that fails.
void resolveInto(const CTextStyleSheet& sheet, const CTextStyle& s, TextAttrSet& set)
{
    set = TextAttrSet{};
    const CTextStyle* fillOwner = TxtStyleNearestWithTag(sheet, s, kStyleTagFill);
    if (!fillOwner)
        return;
    const CTextStyle* outlineOwner = TxtStyleNearestWithTag(sheet, s, kStyleTagOutline);
    if (!outlineOwner) {
        set.fill = fillOwner->Fill();
        set.marks = fillOwner == &s ? kTxtMarkFill : 0;
        return;
    }
    BYTE image[kTextAttrSetStoredSize] = {};
    TextAttrSet marks{};
    WFillHandle* bulletFill = nullptr;
    WOutlineHandle* bulletOutline = nullptr;
    int count;
    const StyleGroup* groups = TxtStyleGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (!resolveGroup(sheet, s, groups[i], image, marks))
            break;
    }
    bulletFill = marks.bulletFill;
    bulletOutline = marks.bulletOutline;
    TxtAttrSetFromBytes(image, set);
    set.marks = marks.marks;
    set.marks2 = marks.marks2;
    if (fillOwner == &s)
        set.marks |= kTxtMarkFill;
    if (outlineOwner == &s)
        set.marks |= kTxtMarkOutline;
    set.fill = fillOwner->Fill();
    set.outline = outlineOwner->Outline();
    set.bulletFill = bulletFill;
    set.bulletOutline = bulletOutline;
}

bool onOff(DWORD a, DWORD b)
{
    return (a != 0) == (b != 0);
}

bool bulletsEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    if (!onOff(x.bulletOn, y.bulletOn))
        return false;
    if (x.bulletChar <= 32 && y.bulletChar <= 32)
        return true;
    return x.bulletFont.size == y.bulletFont.size && x.bulletFont.font == y.bulletFont.font &&
           x.bulletFont.styleWord == y.bulletFont.styleWord && x.bulletChar == y.bulletChar &&
           x.bulletVertOffset == y.bulletVertOffset &&
           TxtFillsEqual(x.bulletFill, y.bulletFill) &&
           TxtOutlinesEqual(x.bulletOutline, y.bulletOutline);
}

} // namespace

// The nearest style of the chain, from s up, that has the tag; null when none has or the chain
// is broken (a missing parent, or longer than the sheet has styles).
const CTextStyle* TxtStyleNearestWithTag(const CTextStyleSheet& sheet, const CTextStyle& s, DWORD tag)
{
    const CTextStyle* cur = &s;
    for (size_t depth = 0; cur && depth < TxtStyleChainLimit(&sheet); ++depth) {
        if (cur->Has(tag))
            return cur;
        if (cur->parent == -1)
            return nullptr;
        cur = sheet.Find(cur->parent);
    }
    return nullptr;
}

BOOL TxtStyleBulletsEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    return bulletsEqual(x, y);
}

BOOL TxtStyleLineTablesEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    for (int i = 0; i < kTxtLineRecordCount; ++i) {
        const TextLineRecord& a = x.lineTable[i];
        const TextLineRecord& b = y.lineTable[i];
        if (!onOff(static_cast<DWORD>(a.unit), static_cast<DWORD>(b.unit)) ||
            a.offset != b.offset || a.thickness != b.thickness)
            return false;
    }
    return TRUE;
}

BOOL TxtStyleEffectsEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    if (!onOff(static_cast<DWORD>(x.effectBlock[0]), static_cast<DWORD>(y.effectBlock[0])))
        return FALSE;
    for (int word : {2, 5, 6, 9, 10, 11, 12})
        if (x.effectBlock[word] != y.effectBlock[word])
            return FALSE;
    return TRUE;
}

BOOL TxtStyleTabsEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    if (x.tabCount != y.tabCount)
        return FALSE;
    const int used = x.tabCount < 0 ? 0 : (x.tabCount > kTxtMaxTabStops ? kTxtMaxTabStops : x.tabCount);
    for (int i = 0; i < used; ++i)
        if (x.tabStops[i].kind != y.tabStops[i].kind ||
            x.tabStops[i].position != y.tabStops[i].position)
            return FALSE;
    return TRUE;
}

BOOL TxtStyleSetsEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    return TxtFillsEqual(x.fill, y.fill) && TxtOutlinesEqual(x.outline, y.outline) &&
           x.size == y.size && x.styleWord == y.styleWord && x.font == y.font &&
           x.alignment == y.alignment && x.letterSpacing == y.letterSpacing &&
           x.wideSpacing == y.wideSpacing && x.wordSpacing == y.wordSpacing &&
           x.lineSpacing == y.lineSpacing && x.spaceBefore == y.spaceBefore &&
           x.spaceAfter == y.spaceAfter && x.maxLetterSpacing == y.maxLetterSpacing &&
           x.minWordSpacing == y.minWordSpacing && x.maxWordSpacing == y.maxWordSpacing &&
           x.spacingUnit == y.spacingUnit && TxtStyleTabsEqual(x, y) &&
           x.bulletIndent == y.bulletIndent && x.rightIndent == y.rightIndent &&
           x.firstIndent == y.firstIndent && x.leftIndent == y.leftIndent &&
           bulletsEqual(x, y) && onOff(x.hyphenate, y.hyphenate) &&
           (!x.hyphenate || x.hyphenZone == y.hyphenZone) && TxtStyleLineTablesEqual(x, y) &&
           TxtStyleEffectsEqual(x, y);
}

BOOL TxtStyleMarksEqual(const TextAttrSet& x, const TextAttrSet& y)
{
    const DWORD ignored = kTxtMarksOffsets;
    const DWORD compared2 = kTxtMarks2Effect | kTxtMarks2LineTable;
    return ((x.marks ^ y.marks) & ~ignored) == 0 && ((x.marks2 ^ y.marks2) & compared2) == 0;
}

const TextAttrSet* TxtStyleResolve(CTextStyleSheet* sheet, LONG number)
{
    const CTextStyle* s = sheet->Find(number);
    if (!s) {
        number = sheet->defaultStyle[2];
        s = sheet->Find(number);
    }
    if (sheet->cache) {
        for (int i = 0; i < CTextStyleSheet::kCacheSize; ++i)
            if (sheet->cache[i].key == number && s)
                return &sheet->cache[i].set;
    }
    if (!s) {
        // Without a kind-3 default nothing can be resolved: an empty set, not cached.
        sheet->scratchSet = TextAttrSet{};
        return &sheet->scratchSet;
    }
    TextAttrSet* target = &sheet->scratchSet;
    if (sheet->cache) {
        CTextStyleSheet::CacheEntry& entry = sheet->cache[sheet->cachePos];
        entry.key = number;
        target = &entry.set;
        sheet->cachePos = (sheet->cachePos + 1) % CTextStyleSheet::kCacheSize;
    }
    resolveInto(*sheet, *s, *target);
    return target;
}
