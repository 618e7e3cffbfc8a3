// Keeping attribute sets within the values a paragraph can take.
#include "text/textlimits.h"

#include <algorithm>

namespace {

struct Limit {
    DWORD mark;
    LONG TextAttrSet::*value;
    LONG low;
    LONG high;
};

constexpr Limit kLimits[] = {
    {kTxtMarkSize, &TextAttrSet::size, kTxtMinSize, kTxtMaxSize},
    {kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing, kTxtMinLetterSpacing, kTxtMaxSpacing},
    {kTxtMarkWideSpacing, &TextAttrSet::wideSpacing, 0, kTxtMaxSpacing},
    {kTxtMarkWordSpacing, &TextAttrSet::wordSpacing, 0, kTxtMaxSpacing},
    {kTxtMarkMaxLetterSpacing, &TextAttrSet::maxLetterSpacing, kTxtMinLetterSpacing, kTxtMaxSpacing},
    {kTxtMarkMinWordSpacing, &TextAttrSet::minWordSpacing, 0, kTxtMaxSpacing},
    {kTxtMarkMaxWordSpacing, &TextAttrSet::maxWordSpacing, 0, kTxtMaxSpacing},
    {kTxtMarkSpacingUnit, &TextAttrSet::spacingUnit, 0, 2},
    {kTxtMarkBulletIndent, &TextAttrSet::bulletIndent, 0, kTxtMaxLength},
    {kTxtMarkRightIndent, &TextAttrSet::rightIndent, 0, kTxtMaxLength},
    {kTxtMarkFirstIndent, &TextAttrSet::firstIndent, 0, kTxtMaxLength},
    {kTxtMarkLeftIndent, &TextAttrSet::leftIndent, 0, kTxtMaxLength},
    {kTxtMarkHyphenation, &TextAttrSet::hyphenMinWord, 0, kTxtMaxHyphenCount},
    {kTxtMarkHyphenation, &TextAttrSet::hyphenMinBefore, 0, kTxtMaxHyphenCount},
    {kTxtMarkHyphenation, &TextAttrSet::hyphenMinAfter, 0, kTxtMaxHyphenCount},
    {kTxtMarkHyphenation, &TextAttrSet::hyphenZone, 0, kTxtMaxLength},
};

constexpr LONG kAbsoluteUnit = 1;

} // namespace

void TxtLimitAttrs(TextAttrSet& set, LONG spacingUnit)
{
    for (const Limit& limit : kLimits)
        if (set.marks & limit.mark)
            set.*limit.value = std::clamp(set.*limit.value, limit.low, limit.high);
    const LONG spacingHigh = spacingUnit == kAbsoluteUnit ? kTxtMaxLength : kTxtMaxSpacing;
    for (const auto& [mark, value] : {std::pair{kTxtMarkLineSpacing, &TextAttrSet::lineSpacing},
                                      std::pair{kTxtMarkSpaceBefore, &TextAttrSet::spaceBefore},
                                      std::pair{kTxtMarkSpaceAfter, &TextAttrSet::spaceAfter}})
        if (set.marks & mark)
            set.*value = std::clamp(set.*value, LONG{0}, spacingHigh);
    if (set.marks & kTxtMarkAlignment)
        set.alignment = std::min<DWORD>(set.alignment, 5);
    if (set.marks & kTxtMarkTabs) {
        set.tabCount = static_cast<SHORT>(std::clamp<int>(set.tabCount, 0, kTxtMaxTabStops));
        set.tabOption = static_cast<SHORT>(std::clamp<LONG>(set.tabOption, 0, kTxtMaxLeaderSpacing));
        for (int i = 0; i < set.tabCount; ++i) {
            TextTabStop& stop = set.tabStops[i];
            stop.position = std::clamp(stop.position, LONG{0}, kTxtMaxLength);
            stop.kind = std::clamp(stop.kind, LONG{0}, LONG{3});
        }
    }
    // A bullet block without a size of its own (the default bullet's) keeps its 0.
    if (set.marks & kTxtMarkBullet)
        set.bulletFont.size = std::min(set.bulletFont.size, kTxtMaxSize);
    if (set.marks2 & kTxtMarks2Kerning)
        set.kerning = std::clamp(set.kerning, kTxtMinKerningPercent, kTxtMaxKerningPercent);
}
