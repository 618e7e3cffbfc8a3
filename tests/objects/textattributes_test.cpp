// Text and bullet attribute sets: marks, merging, applying to the text engine's attribute sets
// and back, and the stored form with its font-name lookup against a font list of the test's own.
#include "objects/textattributes.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fonts/fonts_internal.h"
#include "platform/framework/exceptions.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/support/archivebytes.h"
#include "text/textattrset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

Bytes I32(LONG n)
{
    Bytes b(4);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i));
    return b;
}

// The archive's short string form: a length byte, then the characters.
Bytes Str(const std::string& text)
{
    return Concat({Bytes{static_cast<BYTE>(text.size())}, Text(text)});
}

// The null object of the archive.
Bytes Null()
{
    return Bytes{0, 0};
}

// A font list of known faces in a known order, in place of the installed fonts.
struct Face {
    const char* pName;
    uint32_t nStyles;
};
std::vector<Face> g_faces;

int addTestFaces(ScaledDC*)
{
    for (const Face& face : g_faces)
        if (!FMAddListEntry(face.pName, "", face.nStyles, 0, 0, kFMSourceGdi, kFMValid))
            return 0;
    return 1;
}

int addNoFaces()
{
    return 1;
}

class FontList : public ::testing::Test {
protected:
    // Start-up messages of the font manager (a missing fonts folder) are answered at once.
    void SetUp() override { platform::WinTestAnswerMessageBox(nullptr, IDOK); }
    void TearDown() override
    {
        Use({});
        platform::WinTestClearAnswers();
    }

    // Replaces the font list by these faces (none: the font manager stops).
    void Use(std::vector<Face> faces)
    {
        while (fmState().useCount > 0)
            FMTerm();
        FMSetListSources(nullptr);
        if (faces.empty())
            return;
        g_faces = std::move(faces);
        static const FMListSources sources = {addTestFaces, addNoFaces};
        FMSetListSources(&sources);
        ASSERT_EQ(FMInitWithDC(nullptr), 1);
    }
};

TEST(TextAttributes, NewSetsMarkNothingAndHoldTheDefaults)
{
    CBulletAttributes set;
    EXPECT_EQ(set.m_dwMarks, 0u);
    EXPECT_EQ(set.m_bFillMark, 0);
    EXPECT_EQ(set.m_bOutlineMark, 0);
    EXPECT_EQ(set.m_nSize, 25);
    EXPECT_EQ(set.m_nAlignment, 0);
    EXPECT_EQ(set.m_nFont, 0);
    EXPECT_TRUE(set.m_strFontName.IsEmpty());
    EXPECT_EQ(set.GetFill(), nullptr);
    EXPECT_EQ(set.GetOutline(), nullptr);
    EXPECT_EQ(set.m_dwBulletMark, 0u);
    EXPECT_EQ(set.m_dwBulletCharMark, 0u);
    EXPECT_EQ(set.m_nBulletValue, 0);
    EXPECT_EQ(set.m_nBulletChar, 33);
}

TEST(TextAttributes, SetAllMarksTakesBitZeroForTheSixAndTheValueForFillAndOutline)
{
    CBulletAttributes set;
    set.m_dwBulletMark = 0x10;
    EXPECT_TRUE(set.SetAllMarks(3));
    EXPECT_EQ(set.m_dwMarks, 0x3Fu);
    EXPECT_EQ(set.m_bFillMark, 3);
    EXPECT_EQ(set.m_bOutlineMark, 3);
    EXPECT_EQ(set.m_dwBulletMark, 0x11u);
    EXPECT_EQ(set.m_dwBulletCharMark, 1u);
    set.SetAllMarks(2);
    EXPECT_EQ(set.m_dwMarks, 0u);
    EXPECT_EQ(set.m_bFillMark, 2);
    EXPECT_EQ(set.m_dwBulletMark, 0x10u);
    EXPECT_EQ(set.m_dwBulletCharMark, 0u);
}

// A source set whose every field differs from a new set's.
CBulletAttributes Different()
{
    CBulletAttributes set;
    set.m_bBold = 1;
    set.m_bItalic = 1;
    set.m_bUnderline = 1;
    set.m_nFont = 7;
    set.m_strFontName = "Seven";
    set.m_nSize = 40;
    set.m_nAlignment = 2;
    set.m_nBulletValue = 5;
    set.m_nBulletChar = 0x2022;
    return set;
}

TEST(TextAttributes, MergeTakesExactlyTheMarkedFields)
{
    struct Case {
        DWORD dwMarks;
        bool bBold, bItalic, bUnderline, bFont, bSize, bAlignment;
    };
    const Case cases[] = {
        {0x00, false, false, false, false, false, false},
        {0x01, true, false, false, false, false, false},
        {0x02, false, true, false, false, false, false},
        {0x04, false, false, true, false, false, false},
        {0x08, false, false, false, true, false, false},
        {0x10, false, false, false, false, true, false},
        {0x20, false, false, false, false, false, true},
        {0x3F, true, true, true, true, true, true},
        // Bits beyond the six take nothing.
        {0xC0, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        CBulletAttributes source = Different();
        source.m_dwMarks = c.dwMarks;
        CTextAttributes target;
        target.m_dwMarks = 0x12;
        EXPECT_TRUE(target.MergeFrom(source));
        EXPECT_EQ(target.m_bBold, c.bBold ? 1 : 0) << c.dwMarks;
        EXPECT_EQ(target.m_bItalic, c.bItalic ? 1 : 0) << c.dwMarks;
        EXPECT_EQ(target.m_bUnderline, c.bUnderline ? 1 : 0) << c.dwMarks;
        EXPECT_EQ(target.m_nFont, c.bFont ? 7 : 0) << c.dwMarks;
        EXPECT_EQ(target.m_strFontName == "Seven", c.bFont) << c.dwMarks;
        EXPECT_EQ(target.m_nSize, c.bSize ? 40 : 25) << c.dwMarks;
        EXPECT_EQ(target.m_nAlignment, c.bAlignment ? 2 : 0) << c.dwMarks;
        // The receiver's own marks stay.
        EXPECT_EQ(target.m_dwMarks, 0x12u);
    }
}

TEST(TextAttributes, MergeOfAMarkedNullFillClearsTheReceiversFill)
{
    WFillHandle fill;
    WOutlineHandle outline;
    CTextAttributes target;
    target.SetFill(&fill);
    target.SetOutline(&outline);
    ASSERT_NE(target.GetFill(), nullptr);
    ASSERT_NE(target.GetOutline(), nullptr);
    // Not marked: nothing changes.
    CTextAttributes unmarked;
    target.MergeFrom(unmarked);
    EXPECT_NE(target.GetFill(), nullptr);
    CTextAttributes marked;
    marked.m_bFillMark = 1;
    target.MergeFrom(marked);
    EXPECT_EQ(target.GetFill(), nullptr);
    EXPECT_NE(target.GetOutline(), nullptr);
    marked.m_bOutlineMark = 1;
    target.MergeFrom(marked);
    EXPECT_EQ(target.GetOutline(), nullptr);
}

TEST(TextAttributes, HandlesAreOwnCopiesAlsoWhenGivenTheSetsOwn)
{
    WFillHandle fill;
    CTextAttributes set;
    set.SetFill(&fill);
    WFillHandle* pOwn = set.GetFill();
    ASSERT_NE(pOwn, nullptr);
    EXPECT_NE(pOwn, &fill);
    // Setting the set's own handle again must not read a deleted handle.
    EXPECT_TRUE(set.SetFill(pOwn));
    EXPECT_NE(set.GetFill(), nullptr);
    set.MergeFrom(set);
    CTextAttributes copy(set);
    EXPECT_NE(copy.GetFill(), nullptr);
    EXPECT_NE(copy.GetFill(), set.GetFill());
}

TEST(TextAttributes, MergeBulletFromTakesMarkedBulletFieldsToo)
{
    CBulletAttributes source = Different();
    CBulletAttributes target;
    target.MergeBulletFrom(source);
    EXPECT_EQ(target.m_nBulletValue, 0);
    EXPECT_EQ(target.m_nBulletChar, 33);
    source.m_dwBulletMark = 1;
    target.MergeBulletFrom(source);
    EXPECT_EQ(target.m_nBulletValue, 5);
    EXPECT_EQ(target.m_nBulletChar, 33);
    source.m_dwBulletCharMark = 1;
    source.m_dwMarks = CTextAttributes::MarkSize;
    target.MergeBulletFrom(source);
    EXPECT_EQ(target.m_nBulletChar, 0x2022);
    EXPECT_EQ(target.m_nSize, 40);
    EXPECT_EQ(target.m_bBold, 0);
}

TEST(TextAttributes, AssignCopiesFieldsAndMarks)
{
    CBulletAttributes source = Different();
    source.SetAllMarks(1);
    source.m_dwBulletMark = 0x3;
    WFillHandle fill;
    source.SetFill(&fill);
    CBulletAttributes target;
    target.Assign(source);
    EXPECT_EQ(target.m_dwMarks, 0x3Fu);
    EXPECT_EQ(target.m_bFillMark, 1);
    EXPECT_EQ(target.m_strFontName, CString("Seven"));
    EXPECT_EQ(target.m_nSize, 40);
    EXPECT_EQ(target.m_nAlignment, 2);
    EXPECT_EQ(target.m_dwBulletMark, 1u);
    EXPECT_EQ(target.m_dwBulletCharMark, 1u);
    EXPECT_EQ(target.m_nBulletValue, 5);
    EXPECT_EQ(target.m_nBulletChar, 0x2022);
    EXPECT_NE(target.GetFill(), nullptr);
    target.Assign(target);
    EXPECT_NE(target.GetFill(), nullptr);
    EXPECT_EQ(target.m_nSize, 40);
}

TEST(TextAttributes, ApplyingASetWithoutMarksChangesNothing)
{
    CTextAttributes set = Different();
    WFillHandle fill;
    set.SetFill(&fill);
    TextAttrSet attrs{};
    attrs.styleWord = 64;
    attrs.size = 1000;
    EXPECT_FALSE(set.ApplyToCharStyle(attrs));
    EXPECT_FALSE(set.ApplyToBulletStyle(attrs, 1));
    EXPECT_EQ(attrs.marks, 0u);
    EXPECT_EQ(attrs.styleWord, 64u);
    EXPECT_EQ(attrs.size, 1000);
    EXPECT_EQ(attrs.fill, nullptr);
}

TEST(TextAttributes, BoldAndItalicOnTheStyleCode)
{
    enum { B = CTextAttributes::MarkBold, I = CTextAttributes::MarkItalic };
    struct Case {
        DWORD dwMarks;
        int bBold, bItalic;
        DWORD nFace, nExpected;
    };
    const Case cases[] = {
        {B, 1, 0, 0, 4096},     {B, 1, 0, 64, 4096},     {B, 1, 0, 128, 8192},
        {B, 0, 0, 8192, 128},   {B, 0, 0, 4096, 64},     {B, 1, 0, 4096, 4096},
        {B, 1, 0, 256, 256},    {B, 0, 0, 256, 256},     {B, 0, 0, 64, 64},
        {I, 0, 1, 0, 128},      {I, 0, 1, 64, 128},      {I, 0, 1, 4096, 8192},
        {I, 0, 0, 128, 64},     {I, 0, 0, 8192, 4096},   {I, 0, 1, 1024, 1024},
        {B | I, 1, 1, 64, 8192}, {B | I, 0, 0, 8192, 64}, {B | I, 1, 0, 128, 4096},
        {B | I, 0, 1, 4096, 128},
    };
    for (const Case& c : cases) {
        CTextAttributes set;
        set.m_dwMarks = c.dwMarks;
        set.m_bBold = c.bBold;
        set.m_bItalic = c.bItalic;
        TextAttrSet attrs{};
        // The style word's other fields stay as they are.
        attrs.styleWord = 0x08040000u | c.nFace;
        BOOL bChanged = set.ApplyToCharStyle(attrs);
        EXPECT_EQ(attrs.styleWord, 0x08040000u | c.nExpected) << c.dwMarks << " " << c.nFace;
        EXPECT_EQ(bChanged, c.nFace != c.nExpected) << c.dwMarks << " " << c.nFace;
        EXPECT_EQ(attrs.marks, c.nFace != c.nExpected ? 0x8u : 0u);
    }
}

TEST(TextAttributes, UnderlineAlignmentFontAndSize)
{
    CTextAttributes set;
    set.m_dwMarks = CTextAttributes::MarkUnderline;
    set.m_bUnderline = 1;
    TextAttrSet attrs{};
    attrs.styleWord = 0x00140000u | 64; // underline kind 5
    EXPECT_TRUE(set.ApplyToCharStyle(attrs));
    EXPECT_EQ(attrs.styleWord, 0x00040000u | 64);
    EXPECT_EQ(attrs.marks, 0x10u);
    set.m_bUnderline = 0;
    attrs.marks = 0;
    set.ApplyToCharStyle(attrs);
    EXPECT_EQ(attrs.styleWord, 64u);
    EXPECT_EQ(attrs.marks, 0x10u);

    set.m_dwMarks = CTextAttributes::MarkSize;
    attrs.marks = 0;
    EXPECT_TRUE(set.ApplyToCharStyle(attrs));
    EXPECT_EQ(attrs.size, 88194);
    EXPECT_EQ(attrs.marks, 0x400u);
    attrs.marks = 0;
    EXPECT_FALSE(set.ApplyToCharStyle(attrs));

    set.m_dwMarks = CTextAttributes::MarkFont;
    set.m_nFont = 3;
    attrs.font = 3;
    EXPECT_FALSE(set.ApplyToCharStyle(attrs));
    attrs.font = 2;
    EXPECT_TRUE(set.ApplyToCharStyle(attrs));
    EXPECT_EQ(attrs.font, 3);
    EXPECT_EQ(attrs.marks, 0x4u);
}

TEST(TextAttributes, AlignmentCodesBothWays)
{
    struct Case {
        LONG nAlignment;
        DWORD nEngine;
    };
    const Case cases[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 5}, {5, 0}};
    for (const Case& c : cases) {
        CTextAttributes set;
        set.m_dwMarks = CTextAttributes::MarkAlignment;
        set.m_nAlignment = c.nAlignment;
        TextAttrSet attrs{};
        attrs.alignment = 9;
        EXPECT_TRUE(set.ApplyToCharStyle(attrs));
        EXPECT_EQ(attrs.alignment, c.nEngine) << c.nAlignment;
        EXPECT_EQ(attrs.marks, 0x4000u);
        EXPECT_EQ(CTextAttributes(attrs).m_nAlignment, c.nAlignment) << c.nEngine;
    }
    for (LONG nOutside : {-1, 6, 100})
        EXPECT_EQ(CTextAttributes::EngineAlignment(nOutside), 1u) << nOutside;
    EXPECT_EQ(CTextAttributes::AlignmentOfEngine(1), 0);
    EXPECT_EQ(CTextAttributes::AlignmentOfEngine(77), 0);
}

TEST(TextAttributes, SizesRoundToTheNearestUnit)
{
    struct Case {
        LONG nPoints, nHeight;
    };
    const Case cases[] = {{25, 88194}, {36, 127000}, {1, 3528}, {0, 0}, {72, 254000}};
    for (const Case& c : cases) {
        EXPECT_EQ(CTextAttributes::PointsToHeight(c.nPoints), c.nHeight) << c.nPoints;
        EXPECT_EQ(CTextAttributes::HeightToPoints(c.nHeight), c.nPoints) << c.nHeight;
    }
    // 24.5 points and a little more round up.
    EXPECT_EQ(CTextAttributes::HeightToPoints(86431), 25);
    EXPECT_EQ(CTextAttributes::HeightToPoints(86430), 24);
}

TEST(TextAttributes, FillAndOutlineApplyOnlyWithAHandle)
{
    CTextAttributes set;
    set.m_bFillMark = 1;
    set.m_bOutlineMark = 1;
    TextAttrSet attrs{};
    EXPECT_FALSE(set.ApplyToCharStyle(attrs));
    EXPECT_EQ(attrs.marks, 0u);
    WFillHandle fill;
    WOutlineHandle outline;
    set.SetFill(&fill);
    set.SetOutline(&outline);
    EXPECT_TRUE(set.ApplyToCharStyle(attrs));
    EXPECT_EQ(attrs.fill, set.GetFill());
    EXPECT_EQ(attrs.outline, set.GetOutline());
    EXPECT_EQ(attrs.marks, 0x3u);
    // A handle without its mark does nothing.
    set.m_bFillMark = 0;
    set.m_bOutlineMark = 0;
    TextAttrSet other{};
    EXPECT_FALSE(set.ApplyToCharStyle(other));
}

TEST(TextAttributes, BulletStyleGoesToTheCharactersOnlyWhenAsked)
{
    struct Case {
        int bAlso;
        DWORD nCharFace, nBulletFace, nMarks, nMarks2;
        LONG nCharFont, nCharSize;
    };
    const Case cases[] = {
        {0, 64, 4096, 0x4000000u, 0, 1, 100},
        {1, 4096, 4096, 0x4000000u | 0x8 | 0x4 | 0x400, 0x2, 9, 88194},
    };
    for (const Case& c : cases) {
        CTextAttributes set;
        set.m_dwMarks = CTextAttributes::MarkBold | CTextAttributes::MarkUnderline |
                        CTextAttributes::MarkFont | CTextAttributes::MarkSize;
        set.m_bBold = 1;
        set.m_bUnderline = 1;
        set.m_nFont = 9;
        TextAttrSet attrs{};
        attrs.styleWord = 64;
        attrs.font = 1;
        attrs.size = 100;
        attrs.bulletFont.styleWord = 64;
        attrs.bulletFont.font = 1;
        attrs.bulletFont.size = 100;
        EXPECT_TRUE(set.ApplyToBulletStyle(attrs, c.bAlso));
        EXPECT_EQ(attrs.bulletFont.styleWord, 0x00040000u | c.nBulletFace);
        EXPECT_EQ(attrs.bulletFont.font, 9);
        EXPECT_EQ(attrs.bulletFont.size, 88194);
        EXPECT_EQ(attrs.styleWord, (c.bAlso ? 0x00040000u : 0u) | c.nCharFace);
        EXPECT_EQ(attrs.font, c.nCharFont);
        EXPECT_EQ(attrs.size, c.nCharSize);
        EXPECT_EQ(attrs.marks, c.nMarks) << c.bAlso;
        EXPECT_EQ(attrs.marks2, c.nMarks2) << c.bAlso;
    }
}

TEST(TextAttributes, BulletFillOutlineValueAndCharacter)
{
    CBulletAttributes set;
    WFillHandle fill;
    set.SetFill(&fill);
    set.m_bFillMark = 1;
    TextAttrSet attrs{};
    EXPECT_TRUE(set.ApplyToBulletStyle(attrs, 0));
    // The fill goes to both, whatever the flag says.
    EXPECT_EQ(attrs.bulletFill, set.GetFill());
    EXPECT_EQ(attrs.fill, set.GetFill());
    EXPECT_EQ(attrs.marks, 0x4000001u);

    set.m_bFillMark = 0;
    set.m_dwBulletMark = 1;
    set.m_dwBulletCharMark = 1;
    set.m_nBulletValue = 2;
    set.m_nBulletChar = 0x2022;
    TextAttrSet other{};
    EXPECT_TRUE(set.ApplyToBulletStyle(other, 0));
    EXPECT_EQ(other.bulletOn, 2u);
    EXPECT_EQ(other.bulletChar, 0x2022);
    EXPECT_EQ(other.marks, 0x4000000u);
    // Unchanged values raise nothing.
    other.marks = 0;
    EXPECT_FALSE(set.ApplyToBulletStyle(other, 0));
    EXPECT_EQ(other.marks, 0u);
}

TEST(TextAttributes, BuiltFromAResolvedSet)
{
    struct Case {
        DWORD dwStyleWord;
        LONG bBold, bItalic, bUnderline;
    };
    const Case cases[] = {
        {64, 0, 0, 0},           {4096, 1, 0, 0},         {8192, 1, 1, 0},
        {128, 0, 1, 0},          {256, 0, 0, 0},          {4096 | 128, 0, 0, 0},
        {64 | (1u << 18), 0, 0, 1}, {64 | (4u << 18), 0, 0, 1}, {64 | (1u << 21), 0, 0, 0},
    };
    for (const Case& c : cases) {
        TextAttrSet attrs{};
        attrs.styleWord = c.dwStyleWord;
        attrs.size = 127000;
        attrs.font = 4;
        attrs.alignment = 3;
        attrs.bulletFont.styleWord = c.dwStyleWord;
        attrs.bulletFont.size = 88194;
        attrs.bulletFont.font = 6;
        attrs.bulletOn = 1;
        attrs.bulletChar = 0x2013;
        CTextAttributes text(attrs);
        EXPECT_EQ(text.m_bBold, c.bBold) << c.dwStyleWord;
        EXPECT_EQ(text.m_bItalic, c.bItalic) << c.dwStyleWord;
        EXPECT_EQ(text.m_bUnderline, c.bUnderline) << c.dwStyleWord;
        EXPECT_EQ(text.m_nSize, 36);
        EXPECT_EQ(text.m_nFont, 4);
        EXPECT_EQ(text.m_nAlignment, 1);
        EXPECT_TRUE(text.m_strFontName.IsEmpty());
        EXPECT_EQ(text.m_dwMarks, 0u);
        EXPECT_EQ(text.m_bFillMark, 0);
        CBulletAttributes bullet(attrs);
        EXPECT_EQ(bullet.m_bBold, c.bBold) << c.dwStyleWord;
        EXPECT_EQ(bullet.m_bUnderline, c.bUnderline) << c.dwStyleWord;
        EXPECT_EQ(bullet.m_nSize, 25);
        EXPECT_EQ(bullet.m_nFont, 6);
        EXPECT_EQ(bullet.m_nBulletValue, 1);
        EXPECT_EQ(bullet.m_nBulletChar, 0x2013);
        EXPECT_EQ(bullet.m_dwBulletMark, 0u);
    }
    // Handles are copied from the set, not borrowed.
    WFillHandle fill;
    TextAttrSet attrs{};
    attrs.fill = &fill;
    attrs.bulletFill = &fill;
    CBulletAttributes bullet(attrs);
    EXPECT_NE(bullet.GetFill(), nullptr);
    EXPECT_NE(bullet.GetFill(), &fill);
    EXPECT_EQ(bullet.GetOutline(), nullptr);
}

TEST_F(FontList, StoredFormOfATextAndABulletSet)
{
    Use({{"Alpha", 0x40}, {"Beta", 0x1040}});
    CBulletAttributes set;
    set.SetAllMarks(1);
    set.m_bBold = 1;
    set.m_bUnderline = 1;
    set.m_nFont = 1;
    set.m_nSize = 36;
    set.m_nAlignment = 2;
    set.m_nBulletValue = 3;
    set.m_nBulletChar = 0x2022;
    const Bytes text = Concat({I32(1), I32(0), I32(1), I32(1), Str("Beta"), I32(36), I32(2), Null(),
                               Null()});
    Bytes stored = StoreBytes([&](CArchive& ar) { set.CTextAttributes::Serialize(ar); });
    EXPECT_EQ(stored, text);
    stored = StoreBytes([&](CArchive& ar) { set.Serialize(ar); });
    EXPECT_EQ(stored, Concat({text, I32(3), I32(0x2022)}));

    // Marks are not stored: a loaded set keeps the marks it had.
    CBulletAttributes loaded;
    loaded.m_dwMarks = CTextAttributes::MarkSize;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_dwMarks, CTextAttributes::MarkSize);
    EXPECT_EQ(loaded.m_bFillMark, 0);
    EXPECT_EQ(loaded.m_dwBulletMark, 0u);
    EXPECT_EQ(loaded.m_bBold, 1);
    EXPECT_EQ(loaded.m_bItalic, 0);
    EXPECT_EQ(loaded.m_bUnderline, 1);
    EXPECT_EQ(loaded.m_nFont, 1);
    EXPECT_EQ(loaded.m_strFontName, CString("Beta"));
    EXPECT_EQ(loaded.m_nSize, 36);
    EXPECT_EQ(loaded.m_nAlignment, 2);
    EXPECT_EQ(loaded.m_nBulletValue, 3);
    EXPECT_EQ(loaded.m_nBulletChar, 0x2022);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), stored);
}

TEST(TextAttributes, FillAndOutlineTravelAsObjects)
{
    ColorValue red = {};
    red.model = ClrModelRGB;
    red.comp[2] = 255;
    std::unique_ptr<WFillHandle> pFill(WFillHandle::WFillHandleFromColor(&red));
    WOutlineHandle outline;
    outline.SetColor(&red);
    CBulletAttributes set;
    set.SetFill(pFill.get());
    set.SetOutline(&outline);
    Bytes stored = StoreBytes([&](CArchive& ar) { set.Serialize(ar); });
    const Bytes fillClass = Text("WFillHandle");
    const Bytes outlineClass = Text("WOutlineHandle");
    EXPECT_NE(std::search(stored.begin(), stored.end(), fillClass.begin(), fillClass.end()), stored.end());
    EXPECT_NE(std::search(stored.begin(), stored.end(), outlineClass.begin(), outlineClass.end()),
              stored.end());

    CBulletAttributes loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_NE(loaded.GetFill(), nullptr);
    ASSERT_NE(loaded.GetFill()->GetUniformColor(), nullptr);
    EXPECT_EQ(loaded.GetFill()->GetUniformColor()->comp[2], 255);
    ASSERT_NE(loaded.GetOutline(), nullptr);
    ASSERT_NE(loaded.GetOutline()->GetColor(), nullptr);
    EXPECT_EQ(loaded.GetOutline()->GetColor()->comp[2], 255);
    // The bullet fields follow the handles.
    EXPECT_EQ(loaded.m_nBulletChar, 33);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), stored);
}

TEST(TextAttributes, AHandleReadBeforeIsNotOwnedTwice)
{
    ColorValue red = {};
    red.model = ClrModelRGB;
    std::unique_ptr<WFillHandle> pFill(WFillHandle::WFillHandleFromColor(&red));
    CTextAttributes first;
    first.SetFill(pFill.get());
    Bytes bytes = StoreBytes([&](CArchive& ar) { first.Serialize(ar); });
    // A second set whose fill refers back to the first one's (object index 2, after its class).
    bytes = Concat({bytes, I32(0), I32(0), I32(0), I32(0), Str(""), I32(25), I32(0), Bytes{2, 0}, Null()});
    CTextAttributes loadedFirst, loadedSecond;
    EXPECT_THROW(LoadBytes(bytes,
                           [&](CArchive& ar) {
                               loadedFirst.Serialize(ar);
                               loadedSecond.Serialize(ar);
                           }),
                 CArchiveException);
    EXPECT_NE(loadedFirst.GetFill(), nullptr);
    EXPECT_EQ(loadedSecond.GetFill(), nullptr);
}

TEST_F(FontList, StoringRefreshesAStaleFontName)
{
    Use({{"Alpha", 0x40}, {"Beta", 0x40}});
    CTextAttributes set;
    set.m_nFont = 1;
    set.m_strFontName = "Old Name";
    Bytes stored = StoreBytes([&](CArchive& ar) { set.Serialize(ar); });
    EXPECT_EQ(Bytes(stored.begin() + 16, stored.begin() + 21), Str("Beta"));
    EXPECT_EQ(set.m_strFontName, CString("Beta"));
}

TEST_F(FontList, LoadingFindsTheFontByNameOrFallsBackToTheDefault)
{
    struct Case {
        LONG nStoredFont;
        const char* pStoredName;
        LONG nExpected;
    };
    const Case cases[] = {
        // The number still carries the name.
        {2, "Gamma", 2},
        // The font moved: found by name, letters compared without case, first match.
        {0, "Gamma", 2},
        {0, "gAMMA", 2},
        {9, "Beta", 1},
        {2, "Delta", 3},
        // No font of that name: the default font (the first text font).
        {2, "Omega", 0},
        {40, "Omega", 0},
        // Without a name the number stays, even when the list does not know it.
        {40, "", 40},
    };
    Use({{"Alpha", 0x40}, {"Beta", 0x40}, {"Gamma", 0x40}, {"Delta", 0x40}});
    FontNumber nDefault = -1;
    FMGetDefaultFont(&nDefault, nullptr);
    ASSERT_EQ(nDefault, 0);
    for (const Case& c : cases) {
        Bytes bytes = Concat({I32(0), I32(0), I32(0), I32(c.nStoredFont), Str(c.pStoredName),
                              I32(25), I32(0), Null(), Null()});
        CTextAttributes loaded;
        LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.m_nFont, c.nExpected) << c.pStoredName;
        EXPECT_EQ(loaded.m_strFontName, CString(c.pStoredName));
    }
}

TEST(TextAttributes, ATruncatedRecordFailsAndLeavesTheSet)
{
    CTextAttributes set;
    set.m_nSize = 12;
    Bytes bytes = Concat({I32(1), I32(1), I32(1), I32(0), Str("Alpha"), I32(25)});
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { set.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(set.m_nSize, 12);
    EXPECT_EQ(set.m_bBold, 0);
}

TEST(TextAttributes, GetFontBoldAndNormalStylesOfAnUnknownFont)
{
    DWORD nBold = 1, nNormal = 1;
    EXPECT_FALSE(CTextAttributes::GetFontBoldAndNormalStyles(5000, &nBold, &nNormal));
    EXPECT_EQ(nBold, 64u);
    EXPECT_EQ(nNormal, 64u);
}

TEST_F(FontList, BoldAndNormalStylesOfAFont)
{
    struct Case {
        uint32_t nMask;
        BOOL bResult;
        DWORD nBold, nNormal;
    };
    const Case cases[] = {
        {0x40 | 0x1000, TRUE, 0x1000, 0x40},
        {0x40 | 0x80 | 0x2000, TRUE, 0x40, 0x40},
        {0x4 | 0x10 | 0x400, TRUE, 0x400, 0x10},
        {0x1, TRUE, 0x1, 0x1},
        {0x100 | 0x10000, TRUE, 0x10000, 0x100},
        {0x4000 | 0x1000, TRUE, 0x4000, 0x1000},
        // Italic weights only: the outputs stay as they were.
        {0x80 | 0x2000, FALSE, 7, 7},
    };
    std::vector<Face> faces;
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i)
        names.push_back("Face" + std::to_string(i));
    // A text font that has an upright weight first, so that the list has a default.
    faces.push_back({"Plain", 0x40});
    for (size_t i = 0; i < std::size(cases); ++i)
        faces.push_back({names[i].c_str(), cases[i].nMask});
    Use(faces);
    for (size_t i = 0; i < std::size(cases); ++i) {
        DWORD nBold = 7, nNormal = 7;
        EXPECT_EQ(CTextAttributes::GetFontBoldAndNormalStyles(static_cast<int32_t>(i + 1), &nBold,
                                                              &nNormal),
                  cases[i].bResult)
            << i;
        EXPECT_EQ(nBold, cases[i].nBold) << i;
        EXPECT_EQ(nNormal, cases[i].nNormal) << i;
    }
}

} // namespace
