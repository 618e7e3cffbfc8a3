// The style sheet: the default styles, resolution through parent chains and the cache, derive
// and reuse, use counts and release, modify and the handles styles own.
#include "text/stylesheet.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "fills/refcountfill.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr LONG kFont = 3;
constexpr LONG kSize = 1000;

// A set that marks every group (but the three justification limits, as the default set does).
TextAttrSet FullSet(WFillHandle* fill, WOutlineHandle* outline)
{
    TextAttrSet s{};
    s.marks = ~(kTxtMarkMaxLetterSpacing | kTxtMarkMinWordSpacing | kTxtMarkMaxWordSpacing);
    s.marks2 = kTxtMarks2Effect | kTxtMarks2LineTable;
    s.fill = fill;
    s.outline = outline;
    s.font = s.font2 = s.font3 = kFont;
    s.size = kSize;
    s.styleWord = s.styleWord2 = s.styleWord3 = kTxtFaceRegular;
    s.wordSpacing = s.lineSpacing = s.spaceBefore = 1000000;
    s.maxLetterSpacing = 2000000;
    s.tabCount = 2;
    s.tabStops[0] = {0, 0, 127000};
    s.tabStops[1] = {0, 0, 254000};
    s.bulletChar = 33;
    s.hyphenMinWord = 6;
    s.hyphenZone = 127000;
    s.lineTable[0] = {0, -90909, 45455};
    return s;
}

// A request marking only the given marks, with values from the set.
TextAttrSet Request(DWORD marks, const TextAttrSet& values, DWORD marks2 = 0)
{
    TextAttrSet r = values;
    r.marks = marks;
    r.marks2 = marks2;
    return r;
}

class StyleSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(TxtStyleReset(&sheet));
        base = FullSet(fill.get(), outline.get());
        ASSERT_EQ(TxtStyleModify(&sheet, 12, base), 12);
        ASSERT_EQ(TxtStyleModify(&sheet, 11, base), 11);
        TxtStyleSetFill(&sheet, 10, fill.get());
        TxtStyleSetOutline(&sheet, 10, outline.get());
    }

    // A new style under parent with the request's groups, as derive would make it.
    LONG Child(LONG parent, const TextAttrSet& request)
    {
        TextAttrSet r = request;
        // Force a child: modify a fresh derive that nothing can equal.
        const LONG n = TxtStyleDerive(&sheet, parent, r);
        EXPECT_NE(n, -1);
        return n;
    }

    texttest::ResourceScope resources;
    std::unique_ptr<WFillHandle> fill{new WFillHandle(TRUE)};
    std::unique_ptr<WOutlineHandle> outline{new WOutlineHandle(TRUE)};
    CTextStyleSheet sheet;
    TextAttrSet base{};
};

std::string NameOf(const CTextStyle* s)
{
    const BYTE* name = s ? s->Get(kStyleTagName) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

TEST(StyleSheetReset, MakesTheThreeNamedDefaults)
{
    texttest::ResourceScope resources;
    CTextStyleSheet sheet;
    EXPECT_EQ(TxtStyleGetDefault(&sheet, 3), -1);
    ASSERT_TRUE(TxtStyleReset(&sheet));
    const char* names[] = {"Default Character Style", "Default Single Paragraph Style",
                           "Default Paragraph Style"};
    for (LONG kind = 1; kind <= 3; ++kind) {
        const LONG n = TxtStyleGetDefault(&sheet, kind);
        EXPECT_EQ(n, 9 + kind);
        const CTextStyle* s = sheet.Find(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, kind);
        EXPECT_EQ(s->isDefault, 1);
        EXPECT_EQ(s->parent, -1);
        EXPECT_EQ(NameOf(s), names[kind - 1]);
    }
    EXPECT_EQ(sheet.nextNumber, 13u);
    EXPECT_EQ(TxtStyleGetDefault(&sheet, 4), -1);

    // A second reset starts over.
    sheet.styles.erase(11);
    ASSERT_TRUE(TxtStyleReset(&sheet));
    EXPECT_EQ(sheet.styles.size(), 3u);
    EXPECT_EQ(sheet.nextNumber, 13u);
}

TEST_F(StyleSheetTest, ExistsOnlyForStylesOfTheSheet)
{
    EXPECT_TRUE(TxtStyleExists(&sheet, 12));
    EXPECT_FALSE(TxtStyleExists(&sheet, -1));
    EXPECT_FALSE(TxtStyleExists(&sheet, -2));
    EXPECT_FALSE(TxtStyleExists(&sheet, 13));
}

TEST_F(StyleSheetTest, UnknownNumbersResolveAsTheKind3DefaultFromTheCache)
{
    const TextAttrSet* set = TxtStyleResolve(&sheet, 12);
    EXPECT_EQ(set->size, kSize);
    EXPECT_EQ(TxtStyleResolve(&sheet, -1), set);
    EXPECT_EQ(TxtStyleResolve(&sheet, 4711), set);
}

TEST_F(StyleSheetTest, ResolutionTakesEachUnflaggedFieldFromTheChain)
{
    TextAttrSet values = base;
    values.lineSpacing = 1500000;
    values.styleWord = kTxtFaceRegular | (1u << 18); // underlined
    values.alignment = 2;
    const LONG child = Child(12, Request(kTxtMarkLineSpacing | kTxtMarkUnderline | kTxtMarkAlignment, values));
    values.size = 2000;
    values.styleWord = kTxtFaceBold;
    const LONG grandchild = Child(child, Request(kTxtMarkSize | kTxtMarkFace, values));
    ASSERT_EQ(sheet.Find(grandchild)->parent, child);

    const TextAttrSet r = *TxtStyleResolve(&sheet, grandchild);
    EXPECT_EQ(r.size, 2000);                                  // its own
    EXPECT_EQ(r.font, kFont);                                 // from the root
    EXPECT_EQ(r.styleWord, kTxtFaceBold | (1u << 18));        // face own, underline inherited
    EXPECT_EQ(r.lineSpacing, 1500000);                        // from the child
    EXPECT_EQ(r.wordSpacing, 1000000);                        // from the root
    EXPECT_EQ(r.alignment, 2u);                               // nearest record
    EXPECT_EQ(r.tabCount, 2);
    EXPECT_TRUE(r.fill->SameAs(*fill));
    // Only what the style defines itself is marked.
    EXPECT_EQ(r.marks, kTxtMarkSize | kTxtMarkFace);
    EXPECT_EQ(r.marks2, 0u);

    const TextAttrSet c = *TxtStyleResolve(&sheet, child);
    EXPECT_EQ(c.marks, kTxtMarkLineSpacing | kTxtMarkUnderline | kTxtMarkAlignment);
    EXPECT_EQ(c.size, kSize);
}

TEST_F(StyleSheetTest, AChainWithoutAlignmentLeavesItAndLaterGroupsZero)
{
    // The kind-1 default defines fill and outline only.
    const TextAttrSet r = *TxtStyleResolve(&sheet, 10);
    EXPECT_TRUE(r.fill->SameAs(*fill));
    EXPECT_TRUE(r.outline->SameAs(*outline));
    EXPECT_EQ(r.marks, kTxtMarkFill | kTxtMarkOutline);
    EXPECT_EQ(r.alignment, 0u);
    EXPECT_EQ(r.wordSpacing, 0);
    EXPECT_EQ(r.tabCount, 0);
    EXPECT_EQ(r.hyphenZone, 0);

    // A child of it that defines a font block has it, but still no later group.
    TextAttrSet values = base;
    values.size = 3000;
    const LONG child = Child(10, Request(kTxtMarkSize, values));
    const TextAttrSet c = *TxtStyleResolve(&sheet, child);
    EXPECT_EQ(c.size, 3000);
    EXPECT_EQ(c.font, 0);
    EXPECT_EQ(c.tabCount, 0);
}

TEST_F(StyleSheetTest, AResolvedSetIsReusedAfterFiveOtherResolutions)
{
    LONG numbers[6];
    for (int i = 0; i < 6; ++i) {
        TextAttrSet values = base;
        values.size = 5000 + i;
        numbers[i] = Child(12, Request(kTxtMarkSize, values));
    }
    // Deriving resolved them all; start from an empty cache.
    for (int i = 0; i < CTextStyleSheet::kCacheSize; ++i)
        sheet.cache[i].key = -1;
    const TextAttrSet* first = TxtStyleResolve(&sheet, numbers[0]);
    EXPECT_EQ(first->size, 5000);
    for (int i = 1; i < 5; ++i)
        TxtStyleResolve(&sheet, numbers[i]);
    // Five entries: the first is still cached and answered without a new resolution.
    EXPECT_EQ(TxtStyleResolve(&sheet, numbers[0]), first);
    EXPECT_EQ(first->size, 5000);
    const TextAttrSet* sixth = TxtStyleResolve(&sheet, numbers[5]);
    EXPECT_EQ(sixth, first);
    EXPECT_EQ(first->size, 5005);
}

TEST_F(StyleSheetTest, ModifyReplacesTheGroupsItMarksOnly)
{
    TextAttrSet values = base;
    values.lineSpacing = 1200000;
    values.size = 777;
    ASSERT_EQ(TxtStyleModify(&sheet, 12, Request(kTxtMarkLineSpacing, values)), 12);
    const CTextStyle* s = sheet.Find(12);
    const BYTE* spacing = s->Get(kStyleTagSpacing);
    ASSERT_NE(spacing, nullptr);
    ASSERT_EQ(s->Size(kStyleTagSpacing), 44);
    DWORD flags;
    std::memcpy(&flags, spacing, 4);
    EXPECT_EQ(flags, 1u << 6);
    const TextAttrSet r = *TxtStyleResolve(&sheet, 12);
    EXPECT_EQ(r.lineSpacing, 1200000);
    EXPECT_EQ(r.size, kSize); // the font block was left alone
    EXPECT_EQ(r.tabCount, 2);
    EXPECT_EQ(TxtStyleModify(&sheet, 99, values), -1);
}

TEST_F(StyleSheetTest, DeriveReusesAStyleThatResolvesEqual)
{
    TextAttrSet values = base;
    values.size = 4321;
    const LONG first = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    ASSERT_GE(first, 13);
    EXPECT_EQ(sheet.Find(first)->useCount, 1);
    EXPECT_EQ(sheet.Find(12)->useCount, 1);
    const DWORD next = sheet.nextNumber;

    const LONG second = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    EXPECT_EQ(second, first);
    EXPECT_EQ(sheet.Find(first)->useCount, 2);
    EXPECT_EQ(sheet.Find(12)->useCount, 2);
    // The temporary child's number is spent.
    EXPECT_EQ(sheet.nextNumber, next + 1);
    EXPECT_EQ(sheet.styles.size(), 4u);

    // A request that changes nothing gives the base style itself.
    EXPECT_EQ(TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, base)), 12);
    EXPECT_EQ(TxtStyleDerive(&sheet, 99, values), -1);
}

TEST_F(StyleSheetTest, DeriveFromAPlainStyleMakesASiblingElseAChild)
{
    TextAttrSet values = base;
    values.size = 1111;
    const LONG plain = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    ASSERT_EQ(sheet.Find(plain)->parent, 12);

    // Same groups and marks as the plain style: the new style replaces it beside it.
    values.size = 2222;
    const LONG sibling = TxtStyleDerive(&sheet, plain, Request(kTxtMarkSize, values));
    ASSERT_NE(sibling, -1);
    EXPECT_EQ(sheet.Find(sibling)->parent, 12);
    EXPECT_EQ(TxtStyleResolve(&sheet, sibling)->size, 2222);

    // Another group: a child that inherits the plain style's size.
    values.alignment = 3;
    const LONG child = TxtStyleDerive(&sheet, plain, Request(kTxtMarkAlignment, values));
    ASSERT_NE(child, -1);
    EXPECT_EQ(sheet.Find(child)->parent, plain);
    const TextAttrSet r = *TxtStyleResolve(&sheet, child);
    EXPECT_EQ(r.size, 1111);
    EXPECT_EQ(r.alignment, 3u);
}

TEST_F(StyleSheetTest, ReleaseDeletesUnusedStylesUpToTheFirstInUse)
{
    TextAttrSet values = base;
    values.alignment = 1;
    const LONG a = TxtStyleDerive(&sheet, 12, Request(kTxtMarkAlignment, values));
    values.size = 999;
    const LONG b = TxtStyleDerive(&sheet, a, Request(kTxtMarkSize, values));
    ASSERT_EQ(sheet.Find(b)->parent, a);
    // Uses count in every ancestor: a has its own and b's.
    EXPECT_EQ(sheet.Find(a)->useCount, 2);
    EXPECT_EQ(sheet.Find(12)->useCount, 2);

    LONG keep = a;
    TxtStyleRelease(&sheet, &keep);
    EXPECT_EQ(keep, -1);
    EXPECT_NE(sheet.Find(a), nullptr); // b still uses it
    EXPECT_EQ(sheet.Find(a)->useCount, 1);

    const TextAttrSet* cached = TxtStyleResolve(&sheet, b);
    EXPECT_EQ(cached->size, 999);
    LONG last = b;
    TxtStyleRelease(&sheet, &last);
    EXPECT_EQ(sheet.Find(b), nullptr);
    EXPECT_EQ(sheet.Find(a), nullptr);
    ASSERT_NE(sheet.Find(12), nullptr); // defaults stay
    EXPECT_EQ(sheet.Find(12)->useCount, 0);
    // The deleted style's cache entry is gone: its number now resolves as the default.
    EXPECT_EQ(TxtStyleResolve(&sheet, b)->size, kSize);

    // Releasing more than was added stays at zero; an unknown number is harmless.
    LONG def = 12;
    TxtStyleRelease(&sheet, &def);
    EXPECT_EQ(sheet.Find(12)->useCount, 0);
    LONG none = 555;
    TxtStyleRelease(&sheet, &none);
    EXPECT_EQ(none, -1);
}

TEST_F(StyleSheetTest, AnUnusedStyleThatIsAParentIsNotDeleted)
{
    TextAttrSet values = base;
    values.alignment = 1;
    const LONG a = TxtStyleDerive(&sheet, 12, Request(kTxtMarkAlignment, values));
    values.size = 999;
    const LONG b = TxtStyleDerive(&sheet, a, Request(kTxtMarkSize, values));
    // b loses its count without a release (as loaded styles have none).
    sheet.Find(b)->useCount = 0;
    sheet.Find(a)->useCount = 1;
    LONG n = a;
    TxtStyleRelease(&sheet, &n);
    ASSERT_NE(sheet.Find(a), nullptr);
    EXPECT_EQ(TxtStyleResolve(&sheet, b)->alignment, 1u);
}

TEST_F(StyleSheetTest, ProtectedStylesStay)
{
    TextAttrSet values = base;
    values.size = 31;
    LONG n = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    const LONG kept = n;
    sheet.Find(n)->protect = 1;
    TxtStyleRelease(&sheet, &n);
    EXPECT_NE(sheet.Find(kept), nullptr);
}

TEST_F(StyleSheetTest, AddUseCountsTheWholeChain)
{
    TextAttrSet values = base;
    values.alignment = 1;
    const LONG a = TxtStyleDerive(&sheet, 12, Request(kTxtMarkAlignment, values));
    EXPECT_EQ(TxtStyleAddUse(&sheet, a), a);
    EXPECT_EQ(sheet.Find(a)->useCount, 2);
    EXPECT_EQ(sheet.Find(12)->useCount, 2);
    EXPECT_EQ(TxtStyleAddUse(&sheet, 77), -1);
}

TEST_F(StyleSheetTest, StylesOwnCopiesOfTheirHandles)
{
    // A type-0 fill, another attribute than the default's.
    std::unique_ptr<WFillHandle> other(new WFillHandle(FALSE));
    ASSERT_NE(other, nullptr);
    WRefCountFill* attr = static_cast<WRefCountFill*>(other->GetAttribute());
    ASSERT_NE(attr, nullptr);
    const LONG before = attr->m_nRefCount;
    TextAttrSet values = base;
    values.fill = other.get();
    const LONG n = TxtStyleDerive(&sheet, 12, Request(kTxtMarkFill, values));
    EXPECT_EQ(attr->m_nRefCount, before + 1);
    EXPECT_TRUE(TxtStyleGetFill(&sheet, n)->SameAs(*other));
    EXPECT_NE(TxtStyleGetFill(&sheet, n), other.get());
    // The outline comes from the nearest style that has one.
    EXPECT_TRUE(TxtStyleGetOutline(&sheet, n)->SameAs(*outline));
    EXPECT_EQ(TxtStyleGetFill(&sheet, 99), nullptr);

    // Replacing the fill releases the old copy; deleting the style releases its copy.
    EXPECT_EQ(TxtStyleSetFill(&sheet, n, fill.get()), n);
    EXPECT_EQ(attr->m_nRefCount, before);
    TxtStyleSetFill(&sheet, n, other.get());
    EXPECT_EQ(attr->m_nRefCount, before + 1);
    LONG release = n;
    TxtStyleRelease(&sheet, &release);
    EXPECT_EQ(attr->m_nRefCount, before);
    EXPECT_EQ(TxtStyleSetFill(&sheet, 99, fill.get()), 99);

    // The bullet record owns its fill copy too; modifying the bullet replaces it.
    TextAttrSet bullet = base;
    bullet.bulletOn = 1;
    bullet.bulletChar = 108;
    bullet.bulletFill = other.get();
    LONG b = TxtStyleDerive(&sheet, 12, Request(kTxtMarkBullet, bullet));
    EXPECT_EQ(attr->m_nRefCount, before + 1);
    EXPECT_TRUE(TxtStyleResolve(&sheet, b)->bulletFill->SameAs(*other));
    bullet.bulletFill = nullptr;
    ASSERT_EQ(TxtStyleModify(&sheet, b, Request(kTxtMarkBullet, bullet)), b);
    EXPECT_EQ(attr->m_nRefCount, before);
    EXPECT_EQ(TxtStyleResolve(&sheet, b)->bulletFill, nullptr);
    bullet.bulletFill = other.get();
    ASSERT_EQ(TxtStyleModify(&sheet, b, Request(kTxtMarkBullet, bullet)), b);
    EXPECT_EQ(attr->m_nRefCount, before + 1);
    TxtStyleRelease(&sheet, &b);
    EXPECT_EQ(attr->m_nRefCount, before);
}

TEST_F(StyleSheetTest, NumbersAreNotReusedUntilAllAreSpent)
{
    TextAttrSet values = base;
    values.size = 1;
    LONG n = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    const LONG spent = n;
    TxtStyleRelease(&sheet, &n);
    values.size = 2;
    const LONG next = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    EXPECT_GT(next, spent);

    // At the end of the 16-bit range numbers of deleted styles are taken again, never more.
    sheet.nextNumber = CTextStyleSheet::kLastNumber;
    values.size = 3;
    const LONG last = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    values.size = 4;
    const LONG wrapped = TxtStyleDerive(&sheet, 12, Request(kTxtMarkSize, values));
    EXPECT_LE(last, CTextStyleSheet::kLastNumber);
    EXPECT_GE(wrapped, CTextStyleSheet::kFirstNumber);
    EXPECT_LE(wrapped, CTextStyleSheet::kLastNumber);
    EXPECT_EQ(TxtStyleResolve(&sheet, wrapped)->size, 4);
}

TEST_F(StyleSheetTest, EnumerationMarksAndDefaults)
{
    std::vector<LONG> seen;
    for (LONG n = TxtStyleFirst(&sheet); n != -1; n = TxtStyleNext(&sheet))
        seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<LONG>{10, 11, 12}));

    TextAttrSet values = base;
    values.alignment = 1;
    const LONG a = TxtStyleDerive(&sheet, 12, Request(kTxtMarkAlignment, values));
    TxtStyleMarkAll(&sheet, 0);
    TxtStyleMarkChain(&sheet, a);
    EXPECT_EQ(TxtStyleCountMarked(&sheet), 2);
    TxtStyleMarkAll(&sheet, 1);
    EXPECT_EQ(TxtStyleCountMarked(&sheet), 4);

    EXPECT_FALSE(TxtStyleOfferDefault(&sheet, a));
    sheet.Find(a)->isDefault = 1;
    EXPECT_TRUE(TxtStyleOfferDefault(&sheet, a));
    EXPECT_EQ(TxtStyleGetDefault(&sheet, 3), a);
    TxtStyleSetDefault(&sheet, 7, 12);
    TxtStyleSetDefault(&sheet, 3, 12);
    EXPECT_EQ(TxtStyleGetDefault(&sheet, 3), 12);
}

// Which differences make two resolved sets unequal for sharing a style.
TEST(StyleSetsEqual, ComparesWhatAStyleSharesAndIgnoresTheRest)
{
    struct Case {
        const char* what;
        void (*change)(TextAttrSet&);
        bool equal;
    };
    const Case cases[] = {
        {"size", [](TextAttrSet& s) { s.size += 1; }, false},
        {"style word", [](TextAttrSet& s) { s.styleWord ^= 1u << 18; }, false},
        {"tab position", [](TextAttrSet& s) { s.tabStops[1].position += 1; }, false},
        {"tab leader", [](TextAttrSet& s) { s.tabStops[1].leader = 2; }, true},
        {"stop past the count", [](TextAttrSet& s) { s.tabStops[5].position = 9; }, true},
        {"rotation", [](TextAttrSet& s) { s.rotation = 90000000; }, true},
        {"offsets", [](TextAttrSet& s) { s.horzOffset = 10; }, true},
        {"tab option", [](TextAttrSet& s) { s.tabOption = 5; }, true},
        {"hyphen zone while off", [](TextAttrSet& s) { s.hyphenZone = 1; }, true},
        {"hyphen zone while on", [](TextAttrSet& s) { s.hyphenate = 1; s.hyphenZone = 1; }, false},
        {"hyphenation value", [](TextAttrSet& s) { s.hyphenate = 2; }, false},
        {"bullet char 33 to 34", [](TextAttrSet& s) { s.bulletChar = 34; }, false},
        {"bullet on as any non-zero", [](TextAttrSet& s) { s.bulletOn = 7; }, true},
        {"line unit as zero/non-zero", [](TextAttrSet& s) { s.lineTable[0].unit = 3; }, false},
        {"effect word 1", [](TextAttrSet& s) { s.effectBlock[1] = 3; }, true},
        {"effect word 2", [](TextAttrSet& s) { s.effectBlock[2] = 3; }, false},
        {"min word spacing", [](TextAttrSet& s) { s.minWordSpacing = 3; }, false},
    };
    TextAttrSet x{};
    x.size = 100;
    x.tabCount = 2;
    x.bulletOn = 1;
    x.bulletChar = 33;
    for (const Case& c : cases) {
        TextAttrSet y = x;
        c.change(y);
        EXPECT_EQ(TxtStyleSetsEqual(x, y) != FALSE, c.equal) << c.what;
    }

    // Bullet details matter only for a bullet character above 32.
    TextAttrSet a{};
    a.bulletChar = 20;
    TextAttrSet b = a;
    b.bulletFont.font = 9;
    EXPECT_TRUE(TxtStyleSetsEqual(a, b));
    a.bulletChar = b.bulletChar = 40;
    EXPECT_FALSE(TxtStyleSetsEqual(a, b));
}

} // namespace
