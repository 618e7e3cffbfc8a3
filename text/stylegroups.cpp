// The tagged records of a style: which slice of the stored set each group keeps and how the
// flags word of a record stands for the set's marks.
#include "text/text_internal.h"
#include "text/textattrset.h"
#include "text/textstyle.h"

namespace {

constexpr DWORD kAll = 0xFFFFFFFFu;

const StyleFlagField kFontFields[] = {
    {1u << 0, kTxtMarkFont, false, 20, kAll},
    {1u << 1, kTxtMarkSize, false, 32, kAll},
    {1u << 2, kTxtMarkFace, false, 36, kTxtStyleFace},
    {1u << 3, kTxtMarkUnderline, false, 36, kTxtStyleUnderline},
    {1u << 4, kTxtMarkOverline, false, 36, kTxtStyleOverline},
    {1u << 5, kTxtMarkStrike, false, 36, kTxtStyleStrike},
    {1u << 6, kTxtMarkPosition, false, 36, kTxtStylePosition},
    {1u << 7, kTxtMarkCapitals, false, 36, kTxtStyleCapitals},
    {1u << 8, kTxtMarkStyleBit31, false, 36, kTxtStyleBit31},
};
const StyleFlagField kOffsetFields[] = {
    {1u << 0, kTxtMarkVertOffset, false, 48, kAll},
    {1u << 1, kTxtMarkHorzOffset, false, 52, kAll},
    {1u << 2, kTxtMarkRotation, false, 56, kAll},
};
const StyleFlagField kSpacingFields[] = {
    {1u << 0, kTxtMarkLetterSpacing, false, 64, kAll},
    {1u << 1, kTxtMarkWideSpacing, false, 68, kAll},
    {1u << 2, kTxtMarkWordSpacing, false, 72, kAll},
    {1u << 3, kTxtMarkMaxLetterSpacing, false, 88, kAll},
    {1u << 4, kTxtMarkMinWordSpacing, false, 92, kAll},
    {1u << 5, kTxtMarkMaxWordSpacing, false, 96, kAll},
    {1u << 6, kTxtMarkLineSpacing, false, 76, kAll},
    {1u << 7, kTxtMarkSpaceBefore, false, 80, kAll},
    {1u << 8, kTxtMarkSpaceAfter, false, 84, kAll},
    {1u << 9, kTxtMarkSpacingUnit, false, 100, kAll},
};
const StyleFlagField kIndentFields[] = {
    {1u << 0, kTxtMarkBulletIndent, false, 1092, kAll},
    {1u << 1, kTxtMarkRightIndent, false, 1096, kAll},
    {1u << 2, kTxtMarkFirstIndent, false, 1100, kAll},
    {1u << 3, kTxtMarkLeftIndent, false, 1104, kAll},
};
const StyleFlagField kAlignmentField[] = {{1, kTxtMarkAlignment, false, 0, 0}};
const StyleFlagField kTabsField[] = {{1, kTxtMarkTabs, false, 0, 0}};
const StyleFlagField kBulletField[] = {{1, kTxtMarkBullet, false, 0, 0}};
const StyleFlagField kHyphenationField[] = {{1, kTxtMarkHyphenation, false, 0, 0}};
const StyleFlagField kLineTableField[] = {{1, kTxtMarks2LineTable, true, 0, 0}};
const StyleFlagField kEffectField[] = {{1, kTxtMarks2Effect, true, 0, 0}};

template <size_t N>
constexpr StyleGroup group(DWORD tag, size_t from, size_t to, bool byField,
                           const StyleFlagField (&fields)[N])
{
    return StyleGroup{tag, from, to, byField, fields, static_cast<int>(N)};
}

// In the order in which resolution fills a set.
const StyleGroup kGroups[] = {
    group(kStyleTagFont, kTxtStoredFontBlock, kTxtStoredOffsets, true, kFontFields),
    group(kStyleTagOffsets, kTxtStoredOffsets, kTxtStoredAlignment, true, kOffsetFields),
    group(kStyleTagAlignment, kTxtStoredAlignment, kTxtStoredSpacing, false, kAlignmentField),
    group(kStyleTagSpacing, kTxtStoredSpacing, kTxtStoredLineTable, true, kSpacingFields),
    group(kStyleTagLineTable, kTxtStoredLineTable, kTxtStoredKerning, false, kLineTableField),
    group(kStyleTagTabs, kTxtStoredTabs, kTxtStoredBullet, false, kTabsField),
    group(kStyleTagBullet, kTxtStoredBullet, kTxtStoredIndents, false, kBulletField),
    group(kStyleTagIndents, kTxtStoredIndents, kTxtStoredHyphenation, true, kIndentFields),
    group(kStyleTagHyphenation, kTxtStoredHyphenation, kTxtStoredEffect, false, kHyphenationField),
    group(kStyleTagEffect, kTxtStoredEffect, kTextAttrSetStoredSize, false, kEffectField),
};

} // namespace

const StyleGroup* TxtStyleGroups(int* count)
{
    *count = static_cast<int>(sizeof kGroups / sizeof kGroups[0]);
    return kGroups;
}

const StyleGroup* TxtStyleGroupOfTag(DWORD tag)
{
    for (const StyleGroup& g : kGroups)
        if (g.tag == tag)
            return &g;
    return nullptr;
}

DWORD TxtStyleFlagsOfMarks(const StyleGroup& g, DWORD marks, DWORD marks2)
{
    DWORD flags = 0;
    for (int i = 0; i < g.fieldCount; ++i) {
        const StyleFlagField& f = g.fields[i];
        if ((f.inMarks2 ? marks2 : marks) & f.mark)
            flags |= f.flag;
    }
    return flags;
}

void TxtStyleMarksOfFlags(const StyleGroup& g, DWORD flags, DWORD* marks, DWORD* marks2)
{
    for (int i = 0; i < g.fieldCount; ++i) {
        const StyleFlagField& f = g.fields[i];
        if (flags & f.flag)
            *(f.inMarks2 ? marks2 : marks) |= f.mark;
    }
}
