#include "tests/fonts/openfonts_fixture.h"

#include "platform/gdi/gdi.h"

#include <cstring>
#include <set>

namespace fonttest {
namespace {

TEST_F(OpenFontTest, OwnContextOpensShareOneSlotAndCountUses)
{
    FontHandle first = FMOpenFont(nullptr, kSans, 0x40, 1000, nullptr, 0, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40, 1000, nullptr, 0, 0), first);
    EXPECT_EQ(slot(first).useCount, 2);
    EXPECT_EQ(slotsInUse(), 1);
    EXPECT_NE(slot(first).flags & kFMInstOwnContext, 0u);
    // The own information context keeps the device size near 8000 at most.
    EXPECT_EQ(slot(first).deviceSize, 1000);

    EXPECT_EQ(FMCloseFont(first), 1);
    EXPECT_EQ(FMGetFontNumberOfHandle(first, nullptr, nullptr), 1) << "one use is left";
    EXPECT_EQ(FMCloseFont(first), 1);
    EXPECT_EQ(FMGetFontNumberOfHandle(first, nullptr, nullptr), 0);
    EXPECT_EQ(FMCloseFont(first), 0);
    EXPECT_EQ(slotsInUse(), 0);
}

TEST_F(OpenFontTest, OpensOfAStyleTheFontLacksShareTheFittedInstance)
{
    FontHandle first = FMOpenFont(nullptr, kSans, 0x4000, 100, nullptr, 0, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(slot(first).style, 0x40u);
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x4000, 100, nullptr, 0, 0), first);
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40, 100, nullptr, 0, 0), first);
    EXPECT_EQ(slot(first).useCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FMCloseFont(first), 1);
    EXPECT_EQ(slotsInUse(), 0);
}

TEST_F(OpenFontTest, OwnContextOfALargeFontIsScaledDown)
{
    FontHandle handle = FMOpenFont(nullptr, kSans, 0x40, 20000, nullptr, 0, 0);
    ASSERT_NE(handle, 0);
    // k = 20000 / 8000 + 1 = 3 world units a device unit.
    EXPECT_EQ(slot(handle).deviceSize, 6667);
    EXPECT_EQ(slot(handle).worldSize, 20000);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(OpenFontTest, ContextOpensAreNotSharedButClosedOnesAreReused)
{
    FontHandle first = open(kSans, 0x40, 100);
    FontHandle second = open(kSans, 0x40, 100);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(slot(first).useCount, 1);

    uint16_t code = 'A';
    int32_t width = 0;
    ASSERT_EQ(FMGetCharWidths(first, &code, 1, &width), 1);
    EXPECT_EQ(FMCloseFont(first), 1);
    EXPECT_EQ(FMCloseFont(first), 0) << "a context instance has one use";

    // The closed slot keeps its widths and serves the next equal open.
    EXPECT_EQ(open(kSans, 0x40, 100), first);
    EXPECT_NE(slot(first).flags & kFMInstWidths, 0u);
    // A different mapping of the same context needs a new slot.
    SdcSetWindowExt(m_sdc, 2, 2, nullptr);
    FontHandle mapped = open(kSans, 0x40, 100);
    EXPECT_NE(mapped, first);
    EXPECT_NE(mapped, second);
    SdcSetWindowExt(m_sdc, 1, 1, nullptr);
    for (FontHandle handle : {first, second, mapped})
        EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(OpenFontTest, DifferencesThatKeepInstancesApart)
{
    FontHandle base = FMOpenFont(nullptr, kSans, 0x40, 100, nullptr, 0, 0);
    ASSERT_NE(base, 0);
    AffineMatrix moved = fmState().identity;
    MatSetTranslation(&moved, 500, -300);
    // Translations are ignored and a base angle counts modulo a full turn.
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40, 100, &moved, 0, 0), base);
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40, 100, nullptr, 360000000, 0), base);
    EXPECT_EQ(slot(base).useCount, 3);

    AffineMatrix rotated = fmState().identity;
    MatRotate(&rotated, 90000000);
    FontHandle others[] = {
        FMOpenFont(nullptr, kSerif, 0x40, 100, nullptr, 0, 0),
        FMOpenFont(nullptr, kSans, 0x1000, 100, nullptr, 0, 0),
        FMOpenFont(nullptr, kSans, 0x40, 101, nullptr, 0, 0),
        FMOpenFont(nullptr, kSans, 0x40, 100, nullptr, 45000000, 0),
        FMOpenFont(nullptr, kSans, 0x40, 100, nullptr, 0, 1),
        FMOpenFont(nullptr, kSans, 0x40, 100, &rotated, 0, 0),
        open(kSans, 0x40, 100),
    };
    std::set<FontHandle> distinct = {base};
    for (FontHandle handle : others) {
        ASSERT_NE(handle, 0);
        distinct.insert(handle);
    }
    EXPECT_EQ(distinct.size(), 8u);
    for (FontHandle handle : others)
        EXPECT_EQ(FMCloseFont(handle), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FMCloseFont(base), 1);
    EXPECT_EQ(slotsInUse(), 0);
}

TEST_F(OpenFontTest, FreeSlotsAreTakenNeverUsedFirstThenClosedLongestAgo)
{
    FontHandle handles[20] = {};
    for (int i = 0; i < 3; ++i)
        handles[i] = open(kSans, 0x40, 100 + i);
    ASSERT_EQ(FMCloseFont(handles[0]), 1);
    // A slot never used goes before a closed one.
    handles[3] = open(kSans, 0x40, 103);
    EXPECT_EQ(handles[3], 4);
    handles[0] = open(kSans, 0x40, 100);
    EXPECT_EQ(handles[0], 1) << "reopened equal: the closed slot is reused";
    for (int i = 4; i < 20; ++i) {
        handles[i] = open(kSans, 0x40, 100 + i);
        ASSERT_NE(handles[i], 0);
    }
    EXPECT_EQ(slotsInUse(), 20);
    EXPECT_EQ(open(kSans, 0x40, 500), 0) << "all 20 slots in use";
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40, 500, nullptr, 0, 0), 0);

    FontHandle closed[] = {handles[7], handles[2], handles[15]};
    uint16_t code = 'A';
    int32_t width = 0;
    for (FontHandle handle : closed) {
        ASSERT_EQ(FMGetCharWidths(handle, &code, 1, &width), 1);
        ASSERT_EQ(FMCloseFont(handle), 1);
    }
    // Each new open takes the slot closed longest ago; its old data is gone.
    for (FontHandle expected : closed) {
        FontHandle fresh = open(kDejaVu, 0x40, 50);
        EXPECT_EQ(fresh, expected);
        EXPECT_EQ(slot(fresh).font, kDejaVu);
        EXPECT_EQ(slot(fresh).flags & kFMInstWidths, 0u);
    }
}

TEST_F(OpenFontTest, StampCounterWrapsToOne)
{
    FontHandle handle = open(kSans, 0x40, 100);
    FontHandle other = open(kSans, 0x40, 120);
    ASSERT_EQ(FMCloseFont(other), 1);
    EXPECT_NE(slot(other).stamp, 0u);
    fmState().stampCounter = 0xFFFFFFFEu;
    ASSERT_EQ(FMCloseFont(handle), 1);
    EXPECT_EQ(fmState().stampCounter, 1u);
    EXPECT_EQ(slot(handle).stamp, 0u);
    EXPECT_EQ(slot(other).stamp, 0u);
}

TEST_F(OpenFontTest, InvalidHandlesAreRefused)
{
    FontHandle closed = open(kSans, 0x40, 100);
    ASSERT_EQ(FMCloseFont(closed), 1);
    for (FontHandle handle : {0, -1, 21, closed}) {
        FontNumber font = 7;
        EXPECT_EQ(FMCloseFont(handle), 0) << handle;
        EXPECT_EQ(FMGetFontNumberOfHandle(handle, &font, nullptr), 0) << handle;
        EXPECT_EQ(font, 7);
        EXPECT_EQ(FMForceOutlineDrawing(handle), 0) << handle;
        int32_t size = 0;
        EXPECT_EQ(FMGetScaledSize(handle, &size), 0) << handle;
        EXPECT_EQ(FMGetCharRange(handle, nullptr, nullptr, nullptr), 0) << handle;
    }
}

TEST_F(OpenFontTest, ClosesInAnyOrderGiveTheCallerItsFontBack)
{
    HFONT own = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    HDC hdc = m_sdc->hdc;
    SelectObject(hdc, own);
    for (bool firstClosedFirst : {true, false}) {
        FontHandle first = open(kSans, 0x40, 100);
        FontHandle second = open(kSerif, 0x40, 100);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        EXPECT_EQ(FMCloseFont(firstClosedFirst ? first : second), 1);
        EXPECT_EQ(FMCloseFont(firstClosedFirst ? second : first), 1);
        HGDIOBJ selected = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(selected, own) << firstClosedFirst;
        SelectObject(hdc, own);
    }
    LOGFONT logFont = {};
    EXPECT_EQ(GetObject(own, sizeof logFont, &logFont), static_cast<int>(sizeof logFont))
        << "the caller's font is never deleted";
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(own);
}

TEST_F(OpenFontTest, SmallCapsOpenTheCompanionAtEightyPercent)
{
    FontHandle handle = open(kSans, 0x40 | kFMSmallCaps, 100);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(slotsInUse(), 2);
    const FMFontInstance& main = slot(handle);
    EXPECT_EQ(FMCapsMode(main.style), 3u);
    ASSERT_NE(main.companion, 0);
    const FMFontInstance& companion = slot(main.companion);
    EXPECT_EQ(FMCapsMode(companion.style), 1u);
    EXPECT_EQ(main.deviceSize, 100);
    EXPECT_EQ(companion.deviceSize, 80);
    EXPECT_EQ(companion.companion, 0);
    EXPECT_EQ(FMCloseFont(handle), 1);
    EXPECT_EQ(slotsInUse(), 0);

    // Own-context small caps opened twice and closed twice leave nothing open.
    FontHandle shared = FMOpenFont(nullptr, kSans, 0x40 | kFMSmallCaps, 100, nullptr, 0, 0);
    ASSERT_NE(shared, 0);
    EXPECT_EQ(FMOpenFont(nullptr, kSans, 0x40 | kFMSmallCaps, 100, nullptr, 0, 0), shared);
    EXPECT_EQ(slotsInUse(), 2);
    EXPECT_EQ(FMCloseFont(shared), 1);
    EXPECT_EQ(slotsInUse(), 2);
    EXPECT_EQ(FMCloseFont(shared), 1);
    EXPECT_EQ(slotsInUse(), 0);
}

TEST_F(OpenFontTest, ReusedSmallCapsInstanceTakesTheNewCompanion)
{
    FontHandle handle = open(kSans, 0x40 | kFMSmallCaps, 100);
    FontHandle companion = slot(handle).companion;
    ASSERT_EQ(FMCloseFont(handle), 1);
    // A companion-style open of its own takes the closed companion's slot.
    FontHandle intruder = FMOpenFontEx(m_sdc, kSans, 0x40 | kFMSmallCaps, 100, nullptr, 0, 0, nullptr, 1);
    ASSERT_EQ(intruder, companion);
    FontHandle again = open(kSans, 0x40 | kFMSmallCaps, 100);
    ASSERT_EQ(again, handle) << "the main instance's slot is reused";
    EXPECT_NE(slot(again).companion, intruder);
    EXPECT_EQ(slotsInUse(), 3);
    EXPECT_EQ(FMCloseFont(again), 1);
    EXPECT_EQ(FMGetFontNumberOfHandle(intruder, nullptr, nullptr), 1)
        << "closing the small caps must not close another instance";
    EXPECT_EQ(slotsInUse(), 1);
    EXPECT_EQ(FMCloseFont(intruder), 1);
}

TEST_F(OpenFontTest, CapsModeThreeAskedForIsNoCaps)
{
    FontHandle handle = open(kSans, 0x40 | kFMSmallCapsOpen, 100);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(slotsInUse(), 1);
    EXPECT_EQ(FMCapsMode(slot(handle).style), 0u);
    EXPECT_EQ(slot(handle).companion, 0);
}

TEST_F(OpenFontTest, StyleWordFieldsAreCarriedThrough)
{
    uint32_t style = 0x1000 | (5u << 18) | (3u << 21) | (1u << 24) | kFMSubscript | kFMAllCaps;
    FontHandle handle = open(kSans, style, 100);
    ASSERT_NE(handle, 0);
    FontNumber font = -1;
    uint32_t opened = 0;
    ASSERT_EQ(FMGetFontNumberOfHandle(handle, &font, &opened), 1);
    EXPECT_EQ(font, kSans);
    EXPECT_EQ(opened, style);
    // A style the font lacks is fitted; the other fields stay.
    FontHandle fitted = open(kSans, 0x4000 | kFMSuperscript, 100);
    ASSERT_EQ(FMGetFontNumberOfHandle(fitted, &font, &opened), 1);
    EXPECT_EQ(opened, 0x40 | kFMSuperscript);
}

TEST_F(OpenFontTest, SizeAndScaleFromTheMatrix)
{
    struct Case {
        double a, b, c, d;
        int32_t size;
        int32_t requested;
        int32_t world;
        double scale;
        Angle totalAngle;
        bool textOutput;
    };
    const Case cases[] = {
        {2, 0, 0, 3, 0, 2667, 8001, 3.0, 0, false},            // the smaller inverse axis
        {-2, 0, 0, -2, 100, 100, 200, 2.0, 180000000, true},   // negative uniform scale
        {0, -1, 1, 0, 100, 100, 100, 1.0, 90000000, true},     // quarter turn
        {1, 0.5, 0, 1, 100, 100, 128, 1.2808, 0, false},          // skew: largest stretch
        {1, 0, 0, 1, -40, 40, 40, 1.0, 0, true},               // size taken as its magnitude
    };
    for (const Case& c : cases) {
        AffineMatrix matrix = {c.a, c.b, 0, c.c, c.d, 0};
        FontHandle handle = open(kSans, 0x40, c.size, &matrix);
        ASSERT_NE(handle, 0) << c.a;
        const FMFontInstance& instance = slot(handle);
        int32_t size = 0;
        ASSERT_EQ(FMGetScaledSizeEx(handle, &size, 0), 1);
        EXPECT_EQ(size, c.requested) << c.a;
        ASSERT_EQ(FMGetScaledSizeEx(handle, &size, 1), 1);
        EXPECT_EQ(size, c.world) << c.a;
        EXPECT_NEAR(instance.scale, c.scale, 0.001) << c.a;
        EXPECT_DOUBLE_EQ(instance.inverseScale, 1 / instance.scale);
        EXPECT_EQ(instance.totalAngle, c.totalAngle) << c.a;
        EXPECT_EQ((instance.flags & kFMInstTextOutput) != 0, c.textOutput) << c.a;
        EXPECT_EQ(FMCloseFont(handle), 1);
    }
}

TEST_F(OpenFontTest, MatrixWithoutScaleCannotOpen)
{
    AffineMatrix flat = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(open(kSans, 0x40, 100, &flat), 0);
    EXPECT_EQ(open(kSans, 0x40, 0, &flat), 0);
    AffineMatrix line = {1, 1, 0, 1, 1, 0}; // no inverse to derive a size from
    EXPECT_EQ(open(kSans, 0x40, 0, &line), 0);
    EXPECT_EQ(slotsInUse(), 0);
}

TEST_F(OpenFontTest, SmallCapsFailureClosesTheCompanionAgain)
{
    FontHandle handles[19] = {};
    for (int i = 0; i < 19; ++i)
        ASSERT_NE(handles[i] = open(kSerif, 0x40, 10 + i), 0);
    // The companion gets the last slot, the main instance none.
    EXPECT_EQ(open(kSans, 0x40 | kFMSmallCaps, 100), 0);
    EXPECT_EQ(slotsInUse(), 19);
}

TEST_F(OpenFontTest, BadOrUnverifiedNumbersOpenTheDefaultFont)
{
    FMListEntry* entries = FMLockFontList();
    ASSERT_NE(entries, nullptr);
    entries[kSerif].validity = kFMUnverified;
    FMUnlockFontList();
    for (FontNumber number : {-5, 3, kSerif}) {
        FontHandle handle = open(number, 0x2000, 100);
        ASSERT_NE(handle, 0) << number;
        FontNumber font = -1;
        uint32_t style = 0;
        ASSERT_EQ(FMGetFontNumberOfHandle(handle, &font, &style), 1);
        EXPECT_EQ(font, kSans) << number;
        EXPECT_EQ(style, 0x2000u) << number;
        EXPECT_EQ(FMCloseFont(handle), 1);
    }
}

TEST_F(OpenFontTest, DescribedInstanceReportsTheDescriptionsStyle)
{
    FMFontDescription description = {};
    description.height = -100;
    description.weight = 700;
    description.italic = 1;
    description.underline = 1;
    std::strcpy(description.faceName, "Liberation Serif");
    FontHandle handle = FMOpenFontEx(m_sdc, kSans, 0x40, 100, nullptr, 0, 0, &description, 0);
    ASSERT_NE(handle, 0);
    FontNumber font = -1;
    uint32_t style = 0;
    ASSERT_EQ(FMGetFontNumberOfHandle(handle, &font, &style), 1);
    EXPECT_EQ(font, kSans);
    EXPECT_EQ(style, 0x2000u | kFMUnderlineSingle);
    ASSERT_EQ(FMGetFontNumberOfHandle(handle, nullptr, &style), 1);
    EXPECT_EQ(style, 0x40u) << "with one out the instance's own style word";
    char face[LF_FACESIZE] = {};
    GetTextFace(m_sdc->hdc, LF_FACESIZE, face);
    EXPECT_STREQ(face, "Liberation Serif") << "the GDI font comes from the description";
    EXPECT_EQ(FMIsDescribedFont(handle), 0);
    // Opens with and without a description are kept apart.
    FontHandle plain = open(kSans, 0x40, 100);
    EXPECT_NE(plain, handle);
    EXPECT_EQ(FMCloseFont(plain), 1);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(OpenFontTest, TypeManagerFacesHaveAUnitFontAndTheSystemsKerning)
{
    ASSERT_EQ(FMAddListEntry("Liberation Serif", "", 0x40, 0, 0, kFMSourceTypeManager, kFMValid), 1);
    FontHandle handle = open(kSerif, 0x40, 1000);
    ASSERT_NE(handle, 0);
    const FMFontInstance& instance = slot(handle);
    EXPECT_EQ(instance.source, kFMSourceTypeManager);
    HFONT unit = instance.unitFont;
    ASSERT_NE(unit, nullptr);
    LOGFONT logFont = {};
    ASSERT_NE(GetObject(unit, sizeof logFont, &logFont), 0);
    EXPECT_EQ(logFont.lfHeight, -1);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    EXPECT_EQ(instance.kernCount, static_cast<int32_t>(referencePairs("Liberation Serif", 1000).size()));
    EXPECT_EQ(FMCloseFont(handle), 1);
    EXPECT_EQ(GetObject(unit, sizeof logFont, &logFont), 0) << "the unit font is deleted at close";
}

TEST_F(OpenFontTest, ForceOutlineDrawingClearsTextOutput)
{
    FontHandle handle = open(kSans, 0x40, 100);
    ASSERT_NE(slot(handle).flags & kFMInstTextOutput, 0u);
    EXPECT_EQ(FMForceOutlineDrawing(handle), 1);
    EXPECT_EQ(slot(handle).flags & kFMInstTextOutput, 0u);
}

TEST_F(OpenFontTest, GdiFontCopyBelongsToTheCaller)
{
    HFONT copy = FMCreateGdiFontCopy(m_sdc, kSerif, 0x1000, 100, 900000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(slotsInUse(), 0);
    EXPECT_TRUE(fmState().nominalWidth);
    LOGFONT logFont = {};
    ASSERT_EQ(GetObject(copy, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    EXPECT_STREQ(logFont.lfFaceName, "Liberation Serif");
    EXPECT_EQ(logFont.lfHeight, -100);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(logFont.lfEscapement, 9);
    EXPECT_GT(logFont.lfWidth, 0) << "made with the nominal width";
    HGDIOBJ selected = SelectObject(m_sdc->hdc, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(selected, copy);
    DeleteObject(copy);
}

TEST_F(OpenFontTest, RefreshKeepsOpenInstancesAndEmptiesTheOthers)
{
    FontHandle kept = open(kSans, 0x40, 100);
    FontHandle closed = open(kSerif, 0x40, 100);
    uint16_t code = 'A';
    int32_t width = 0;
    ASSERT_EQ(FMGetCharWidths(kept, &code, 1, &width), 1);
    ASSERT_EQ(FMCloseFont(closed), 1);

    EXPECT_EQ(FMRefreshFontList(), 0) << "one instance is in use";
    EXPECT_EQ(fakes().gdiRuns, 2) << "the list is refreshed all the same";
    const FMFontInstance& open = slot(kept);
    EXPECT_NE(open.flags & kFMInstInUse, 0u);
    EXPECT_NE(open.flags & kFMInstWidths, 0u);
    EXPECT_EQ(open.font, kSans);
    int32_t again = 0;
    EXPECT_EQ(FMGetCharWidths(kept, &code, 1, &again), 1);
    EXPECT_EQ(again, width);
    EXPECT_EQ(slot(closed).flags, 0u);
    EXPECT_EQ(slot(closed).font, 0);
    EXPECT_EQ(slot(closed).stamp, 0u);

    ASSERT_EQ(FMCloseFont(kept), 1);
    EXPECT_EQ(FMRefreshFontList(), 1);
    EXPECT_EQ(slot(kept).flags, 0u);
}

TEST_F(OpenFontTest, LastStopClearsTheTable)
{
    FontHandle handle = open(kSans, 0x40, 1000);
    uint16_t code = 'A';
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    ASSERT_NE(slot(handle).kernBlock, 0u);
    ASSERT_EQ(FMInitWithDC(nullptr), 1);
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(slotsInUse(), 1) << "a stop that is not the last keeps the table";
    FontHandle own = FMOpenFont(nullptr, kSerif, 0x40, 100, nullptr, 0, 0);
    ASSERT_NE(own, 0);
    HFONT ownFont = slot(own).instanceFont;
    HFONT ownSecond = slot(own).secondFont;
    HFONT second = slot(handle).secondFont;
    HFONT selected = slot(handle).instanceFont;
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(slotsInUse(), 0);
    EXPECT_EQ(slot(handle).kernBlock, 0u);
    LOGFONT logFont = {};
    EXPECT_EQ(GetObject(ownFont, sizeof logFont, &logFont), 0) << "an own-context instance is released";
    EXPECT_EQ(GetObject(ownSecond, sizeof logFont, &logFont), 0);
    EXPECT_EQ(GetObject(second, sizeof logFont, &logFont), 0) << "fonts selected nowhere are deleted";
    EXPECT_NE(GetObject(selected, sizeof logFont, &logFont), 0) << "the caller's context keeps its font";
    EXPECT_EQ(FMGetCharWidths(handle, &code, 1, &advance), 0);
    // A new start begins with an empty table and the stamp counter at 0.
    ASSERT_EQ(start({FakeFace{"Liberation Sans", 0x30C0}}), 1);
    EXPECT_EQ(fmState().stampCounter, 0u);
    EXPECT_EQ(open(kSans, 0x40, 100), 1);
}

} // namespace
} // namespace fonttest
