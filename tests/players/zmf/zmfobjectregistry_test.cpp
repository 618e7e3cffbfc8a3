#include "players/zmf/zmfobjectregistry.h"

#include "players/zmf/zmfformat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ZmfRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override
    {
        registry.reset();
        MemTerm();
    }

    static ColorValue Rgb(BYTE b, BYTE g, BYTE r)
    {
        ColorValue colour = {};
        colour.model = ClrModelRGB;
        colour.comp[0] = b;
        colour.comp[1] = g;
        colour.comp[2] = r;
        return colour;
    }

    static OutlineRecord Solid(LONG width)
    {
        OutlineRecord outline = {};
        outline.flags = OutlineKindSolid;
        outline.width = width;
        outline.stretch = 100;
        outline.penMatrix = {1, 0, 0, 0, 1, 0};
        outline.color = Rgb(0, 0, 0);
        return outline;
    }

    MemHandle Block(const char* bytes)
    {
        const MemHandle handle = MemAlloc(0, 0, static_cast<DWORD>(std::strlen(bytes)));
        std::memcpy(MemLock(handle, 0), bytes, std::strlen(bytes));
        return handle;
    }

    std::unique_ptr<ZmfObjectRegistry> registry{new ZmfObjectRegistry(0, 0)};
};

TEST_F(ZmfRegistryTest, SameColourTwiceGivesOneEntryUsedTwice)
{
    ColorValue colour = Rgb(10, 20, 30);
    colour.entry = 77;   // the ink word is not part of a stored colour
    colour.comp[3] = 99; // nor is the fourth byte of an RGB colour
    EXPECT_EQ(registry->InternColour(colour), 1);
    EXPECT_EQ(registry->InternColour(Rgb(10, 20, 30)), 1);
    EXPECT_EQ(registry->InternColour(Rgb(10, 20, 31)), 2);
    EXPECT_EQ(registry->GetTableCount(kZmfTableColour), 2);
    const ColorValue* stored = registry->GetColourEntry(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->entry, 0u);
    EXPECT_EQ(stored->comp[3], 0);
}

TEST_F(ZmfRegistryTest, ColoursFoundAcrossFullPages)
{
    // More than one page of 32 colours: full pages are found through their sorted index.
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(registry->InternColour(Rgb(static_cast<BYTE>(80 - i), 1, 2)), i + 1);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(registry->InternColour(Rgb(static_cast<BYTE>(80 - i), 1, 2)), i + 1) << i;
    EXPECT_EQ(registry->GetTableCount(kZmfTableColour), 80);
}

TEST_F(ZmfRegistryTest, FontAndObjectUseCounts)
{
    EXPECT_EQ(registry->InternFont(3, 4), 1);
    EXPECT_EQ(registry->InternFont(4, 3), 2);
    EXPECT_EQ(registry->InternFont(3, 4), 1);
    EXPECT_EQ(registry->GetFontEntry(1)->uses, 2);
    EXPECT_EQ(registry->GetEntryValue(kZmfTableFont, 1), -1);

    EXPECT_EQ(registry->InternObject(11, 100, 5, 6), 1);
    EXPECT_EQ(registry->InternObject(12, 100, 5, 6), 2); // another kind
    EXPECT_EQ(registry->InternObject(11, 999, 5, 6), 1); // data is not part of the key
    EXPECT_EQ(registry->GetObjectEntry(1)->uses, 2);
    EXPECT_EQ(registry->GetObjectEntry(1)->data, 100);
}

TEST_F(ZmfRegistryTest, OutlineOfKindNoneIsSixZeros)
{
    OutlineRecord none = Solid(50);
    none.flags = OutlineKindNone;
    const int n = registry->InternOutline(none, 0);
    ASSERT_EQ(n, 1);
    const ZmfOutlineNumbers* numbers = registry->GetOutlineEntry(n);
    const ZmfOutlineNumbers zero = {};
    EXPECT_EQ(std::memcmp(numbers, &zero, sizeof zero), 0);
    EXPECT_EQ(registry->GetTableCount(kZmfTablePen), 0);
    OutlineRecord empty = {};
    EXPECT_EQ(registry->InternOutline(empty, 0), 1);
}

TEST_F(ZmfRegistryTest, SolidOutlinesIgnoreTheirDashValues)
{
    OutlineRecord a = Solid(40);
    OutlineRecord b = Solid(40);
    b.dashCount = 2;
    b.dashes[0] = 5;
    b.dashes[1] = 7;
    EXPECT_EQ(registry->InternOutline(a, 0), 1);
    EXPECT_EQ(registry->InternOutline(b, 0), 1);

    OutlineRecord dashed = b;
    dashed.flags = OutlineKindDashed;
    EXPECT_EQ(registry->InternOutline(dashed, 0), 2);
    const ZmfOutlineNumbers* numbers = registry->GetOutlineEntry(2);
    const ZmfDashValues* dash = registry->GetDashEntry(numbers->dash);
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->count, 2);
    EXPECT_EQ(dash->dashes[1], 7);
    EXPECT_EQ(dash->dashes[2], 0);
    // The solid outline shares the empty pattern.
    EXPECT_EQ(registry->GetDashEntry(registry->GetOutlineEntry(1)->dash)->count, 0);
}

TEST_F(ZmfRegistryTest, OutlinePartsAreInternedSeparately)
{
    OutlineRecord a = Solid(40);
    a.lineJoin = 2;
    a.lineCap = 1;
    OutlineRecord b = a;
    b.width = 80;
    b.penMatrix.b = 0.5;
    ASSERT_EQ(registry->InternOutline(a, 0), 1);
    ASSERT_EQ(registry->InternOutline(b, 0), 2);
    const ZmfOutlineNumbers* first = registry->GetOutlineEntry(1);
    const ZmfOutlineNumbers* second = registry->GetOutlineEntry(2);
    EXPECT_EQ(first->style, second->style);
    EXPECT_EQ(first->colour, second->colour);
    EXPECT_EQ(first->screen, second->screen);
    EXPECT_NE(first->pen, second->pen);
    const ZmfStyleEntry* style = registry->GetStyleEntry(first->style);
    EXPECT_EQ(style->kind, OutlineKindSolid);
    EXPECT_EQ(style->joinCap, 2 * 16 + 1);
    EXPECT_EQ(registry->GetPenEntry(first->pen)->matrixKind, 1);
    EXPECT_EQ(registry->GetPenEntry(second->pen)->matrixKind, 2);
    EXPECT_EQ(registry->GetPenEntry(second->pen)->width, 80);
    // No arrowheads: a pair of zeros.
    const ZmfArrowPairEntry* pair = registry->GetArrowPairEntry(first->arrows);
    EXPECT_EQ(pair->start, 0);
    EXPECT_EQ(pair->end, 0);
}

TEST_F(ZmfRegistryTest, ArrowheadsAreCopiedAndSharedByContent)
{
    const MemHandle arrow = Block("arrow-path");
    const MemHandle same = Block("arrow-path");
    OutlineRecord a = Solid(40);
    a.startArrow = arrow;
    OutlineRecord b = Solid(40);
    b.endArrow = same;
    ASSERT_EQ(registry->InternOutline(a, 7), 1);
    ASSERT_EQ(registry->InternOutline(b, 7), 2);
    EXPECT_EQ(registry->GetTableCount(kZmfTableArrowhead), 1);
    const ZmfArrowPairEntry* second = registry->GetArrowPairEntry(registry->GetOutlineEntry(2)->arrows);
    EXPECT_EQ(second->start, 0);
    EXPECT_EQ(second->end, 1);
    const ZmfBlockEntry* entry = registry->GetBlockEntry(kZmfTableArrowhead, 1);
    EXPECT_NE(entry->handle, arrow);
    EXPECT_EQ(entry->uses, 2);
    // The table keeps its copy after the caller frees its block.
    MemFree(arrow);
    MemFree(same);
    EXPECT_EQ(std::memcmp(MemLock(entry->handle, 0), "arrow-path", 10), 0);
    // Another owner gets its own entry.
    const MemHandle third = Block("arrow-path");
    EXPECT_EQ(registry->InternBlock(kZmfTableArrowhead, third, 8), 2);
    EXPECT_EQ(registry->InternBlock(kZmfTableBitmap, 0, 8), -1);
    MemFree(third);
}

TEST_F(ZmfRegistryTest, ScreensComparedAsBytes)
{
    uint8_t screen[16] = {1, 2, 3};
    EXPECT_EQ(registry->InternScreen(screen), 1);
    screen[15] = 1;
    EXPECT_EQ(registry->InternScreen(screen), 2);
    screen[15] = 0;
    EXPECT_EQ(registry->InternScreen(screen), 1);
}

TEST_F(ZmfRegistryTest, EntriesSetByNumberAreReserved)
{
    const ColorValue colour = Rgb(1, 2, 3);
    EXPECT_EQ(registry->SetColourEntry(20, colour), 0);
    EXPECT_EQ(registry->GetTableCount(kZmfTableColour), 20);
    const ColorValue zero = {};
    EXPECT_EQ(std::memcmp(registry->GetColourEntry(19), &zero, sizeof zero), 0);
    EXPECT_EQ(registry->GetColourEntry(20)->comp[2], 3);
    EXPECT_EQ(registry->GetColourEntry(0), nullptr);
    EXPECT_EQ(registry->GetColourEntry(21), nullptr);
    EXPECT_EQ(registry->SetColourEntry(0, colour), kZmfNoEntry);
    EXPECT_EQ(registry->SetColourEntry(40000, colour), kZmfNoEntry);

    const uint8_t screen[16] = {7};
    EXPECT_EQ(registry->SetScreenEntry(50, screen), 0);
    EXPECT_EQ(registry->GetTableCount(kZmfTableScreen), 50);
    EXPECT_EQ(registry->GetScreenEntry(49)[0], 0);
    EXPECT_EQ(registry->GetScreenEntry(50)[0], 7);
    // A set entry is found again by interning.
    EXPECT_EQ(registry->InternScreen(screen), 50);
}

TEST_F(ZmfRegistryTest, NextUnwrittenFollowsStoredValues)
{
    registry->InternFont(1, 1);
    registry->InternFont(2, 2);
    EXPECT_EQ(registry->NextUnwritten(kZmfTableFont), 1);
    EXPECT_EQ(registry->SetEntryValue(kZmfTableFont, 1, 500), 0);
    EXPECT_EQ(registry->NextUnwritten(kZmfTableFont), 2);
    EXPECT_EQ(registry->SetEntryValue(kZmfTableFont, 2, 600), 0);
    EXPECT_EQ(registry->NextUnwritten(kZmfTableFont), 0);
    EXPECT_EQ(registry->GetEntryValue(kZmfTableFont, 2), 600);

    registry->InternObject(11, 0, 1, 0);
    registry->InternObject(13, 0, 2, 0);
    EXPECT_EQ(registry->NextUnwritten(13), 2);
    EXPECT_EQ(registry->NextUnwritten(12), 0);
}

TEST_F(ZmfRegistryTest, PagesAndLayers)
{
    EXPECT_EQ(registry->AddPage(-1, 100), 1);
    EXPECT_EQ(registry->AddPage(-1, 200), 2);
    EXPECT_EQ(registry->GetPageOffset(2), 200);
    EXPECT_EQ(registry->GetPageOffset(3), -1);
    EXPECT_EQ(registry->GetPageValue(1), -1);
    EXPECT_EQ(registry->LayersPending(1), 1);
    EXPECT_EQ(registry->SetPageValueOnce(1, 9), 1);
    EXPECT_EQ(registry->SetPageValueOnce(1, 10), 0);
    EXPECT_EQ(registry->GetPageValue(1), 9);
    EXPECT_EQ(registry->LayersPending(1), 0);

    EXPECT_EQ(registry->AddLayer(1, "Layer 1", 120), 1);
    EXPECT_EQ(registry->AddLayer(1, "Layer 2", 150), 2);
    EXPECT_EQ(registry->AddLayer(1, "Layer 1", 170), -1);
    EXPECT_EQ(registry->AddLayer(1, "layer 1", 170), 3); // exact comparison
    EXPECT_EQ(registry->AddLayer(5, "Layer 1", 170), -1);
    EXPECT_EQ(registry->GetLayerCount(1), 3);
    EXPECT_EQ(registry->LayersPending(1), 1);
    const char* name = nullptr;
    EXPECT_EQ(registry->GetLayer(1, 2, &name), 150);
    EXPECT_STREQ(name, "Layer 2");
    EXPECT_EQ(registry->GetLayer(1, 4, &name), -1);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(registry->GetLayerCount(2), 0);
}

TEST_F(ZmfRegistryTest, PageSetByNumberFromTheIndex)
{
    EXPECT_EQ(registry->SetEntryValue(kZmfTablePage, 3, 300), 0);
    EXPECT_EQ(registry->GetTableCount(kZmfTablePage), 3);
    EXPECT_EQ(registry->GetEntryValue(kZmfTablePage, 3), 300);
    // Pages passed over are new pages without a value.
    EXPECT_EQ(registry->GetPageValue(1), -1);
    EXPECT_EQ(registry->GetEntryValue(kZmfTablePageValue, 2), -1);
    EXPECT_EQ(registry->SetEntryValue(kZmfTablePageValue, 2, 44), 0);
    EXPECT_EQ(registry->GetEntryValue(kZmfTablePageValue, 2), 44);
    EXPECT_EQ(registry->SetEntryValue(kZmfTablePageValue, 9, 44), kZmfNoEntry);
    EXPECT_EQ(registry->SetEntryValue(kZmfTablePage, 0, 1), kZmfNoEntry);
}

TEST_F(ZmfRegistryTest, EntryValuesByKind)
{
    struct Case {
        int kind;
        int setResult;
        int32_t got;
    };
    const Case cases[] = {
        {kZmfTableObject, 0, 5},     {kZmfTableProcedure, 0, 5}, {kZmfTableBitmap, 0, 5},
        {kZmfTableArrowhead, 0, 5},  {kZmfTableImage, 0, 5},     {kZmfTableFont, 0, 5},
        {kZmfTableOutline, 0, -1},   {kZmfTableColour, 0, -1},   {kZmfTableStyle, kZmfNoEntry, -1},
        {kZmfTableLayer, kZmfNoEntry, -1}, {30, kZmfNoEntry, -1},
    };
    for (const Case& c : cases) {
        ZmfObjectRegistry fresh(0, 0);
        EXPECT_EQ(fresh.SetEntryValue(c.kind, 1, 5), c.setResult) << c.kind;
        EXPECT_EQ(fresh.GetEntryValue(c.kind, 1), c.got) << c.kind;
    }
    EXPECT_EQ(registry->SetEntryValue(kZmfTableDash, 0, 12), 0);
    EXPECT_EQ(registry->GetTableValue(kZmfTableDash), 12);
    EXPECT_EQ(registry->GetTableValue(kZmfTablePen), 0);
}

TEST_F(ZmfRegistryTest, ReferenceListsKeepEachEntryOnce)
{
    registry->AddPage(-1, 0);
    registry->AddLayer(1, "A", 10);
    registry->InternObject(13, 0, 1, 0);
    const ZmfReferenceItem item = {2, 1, 7};
    const ZmfReferenceItem other = {3, 1, 7};
    EXPECT_EQ(registry->AddListEntry(kZmfTablePage, 1, item), 0);
    EXPECT_EQ(registry->AddListEntry(kZmfTablePage, 1, item), 0);
    EXPECT_EQ(registry->AddListEntry(kZmfTablePage, 1, other), 0);
    EXPECT_EQ(registry->GetReferenceList(kZmfTablePage, 1)->GetCount(), 2);
    EXPECT_EQ(registry->AddListEntry(kZmfTableLayer, 1, item, 1), 0);
    EXPECT_EQ(registry->GetReferenceList(kZmfTableLayer, 1, 1)->GetCount(), 1);
    EXPECT_EQ(registry->AddListEntry(kZmfTableLayer, 1, item, 2), kZmfNoTranslation);
    // Kind-13 objects are not counted but their lists are reachable.
    EXPECT_EQ(registry->GetTableCount(13), 0);
    EXPECT_EQ(registry->AddListEntry(13, 1, item), 0);
    EXPECT_NE(registry->GetReferenceList(13, 1), nullptr);
    EXPECT_EQ(registry->AddListEntry(kZmfTableFont, 1, item), kZmfNoTranslation);

    EXPECT_EQ(registry->GetListValue(kZmfTablePage, 1), -1);
    EXPECT_EQ(registry->SetListValue(kZmfTablePage, 1, 64), 0);
    EXPECT_EQ(registry->GetListValue(kZmfTablePage, 1), 64);
    EXPECT_EQ(registry->SetListValue(kZmfTablePage, 2, 64), kZmfNoEntry);
    EXPECT_EQ(registry->SetListValue(kZmfTableFont, 1, 64), kZmfNoTranslation);
    EXPECT_EQ(registry->GetListValue(kZmfTableFont, 1), -1);

    EXPECT_EQ(registry->ClearReferences(kZmfTablePage, 1), 0);
    EXPECT_EQ(registry->GetReferenceList(kZmfTablePage, 1), nullptr);
    EXPECT_EQ(registry->ClearReferences(kZmfTableColour, 1), kZmfNoTranslation);
}

TEST(ZmfColourNormalise, KeepsOnlyTheModelsComponents)
{
    struct Case {
        WORD model;
        BYTE expected[4];
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4}}, {2, {1, 2, 3, 4}}, {4, {1, 2, 3, 0}}, {5, {1, 2, 3, 0}},
        {8, {1, 2, 3, 4}}, {9, {1, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {12, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ColorValue colour = {c.model, 3, 0x55, {1, 2, 3, 4}};
        const ColorValue normal = ZmfNormaliseColour(colour);
        EXPECT_EQ(normal.model, c.model);
        EXPECT_EQ(normal.paletteType, 3);
        EXPECT_EQ(normal.entry, 0u);
        EXPECT_EQ(std::memcmp(normal.comp, c.expected, 4), 0) << c.model;
    }
}

} // namespace
