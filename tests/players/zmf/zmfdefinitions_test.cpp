#include "fills/arrowlib.h"
#include "players/zmf/zmfdefinitionwriter.h"
#include "players/zmf/zmfobjectregistry.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::vector<uint8_t> Bytes;

int lookupProcedure(const char* name)
{
    return std::strcmp(name, "Dot2") == 0 ? 12 : 0;
}

const char* procedureName(int id)
{
    return id == 12 ? "Dot2" : nullptr;
}

OutlineRecord SampleOutline(WORD kind, LONG width)
{
    OutlineRecord outline = {};
    outline.flags = kind;
    outline.lineCap = 2;
    outline.lineJoin = 1;
    outline.width = width;
    outline.stretch = 60;
    outline.nibAngle = 45000000;
    outline.penMatrix = {2, 0, 0, 0, 1, 0};
    outline.color.model = ClrModelCMYK;
    outline.color.comp[1] = 100;
    outline.psOptions = {1, 1, 30000000, 85, 7};
    if (kind == OutlineKindDashed) {
        outline.dashCount = 3;
        outline.dashes[0] = 4;
        outline.dashes[1] = 2;
        outline.dashes[2] = 9;
    }
    return outline;
}

// The chunk kind of each table, in the order a player loads them.
struct TableChunk {
    int kind;
    int chunk;
    int (ZmfRecordReader::*load)();
};
const TableChunk kTables[] = {
    {kZmfTableColour, kZmfChunkColours, &ZmfRecordReader::LoadColourTable},
    {kZmfTableScreen, kZmfChunkScreens, &ZmfRecordReader::LoadScreenTable},
    {kZmfTableOutline, kZmfChunkOutlines, &ZmfRecordReader::LoadOutlineTable},
    {kZmfTableStyle, kZmfChunkOutlineKinds, &ZmfRecordReader::LoadOutlineKindTable},
    {kZmfTableArrowPair, kZmfChunkArrowPairs, &ZmfRecordReader::LoadArrowPairTable},
    {kZmfTablePen, kZmfChunkPens, &ZmfRecordReader::LoadPenTable},
    {kZmfTableDash, kZmfChunkDashes, &ZmfRecordReader::LoadDashTable},
};

// Writes every table of from and loads it into to through a reader of the same form.
void CopyTables(const ZmfObjectRegistry& from, ZmfObjectRegistry* to, int platform, bool compact)
{
    for (const TableChunk& table : kTables) {
        SCOPED_TRACE(table.kind);
        ZmfReaderOver over(ZmfChunkOf(platform, compact, table.chunk,
                                      [&](ZmfRecordWriter& w) {
                                          EXPECT_EQ(ZmfPutDefinitionTable(w, from, table.kind, procedureName),
                                                    kZmfOk);
                                      }),
                           compact, platform == 4);
        over.reader.SetRegistry(to);
        over.reader.SetProcedureLookup(lookupProcedure);
        ASSERT_EQ(over.in.EnterChunk(table.chunk, 0), kZmfOk);
        ASSERT_EQ((over.reader.*table.load)(), kZmfOk);
        EXPECT_EQ(to->GetTableCount(table.kind), from.GetTableCount(table.kind));
    }
}

// Outline 1 made of entry 1 of every outline table, with a dash entry of that count.
void FillOutlineTables(ZmfObjectRegistry* registry, uint8_t kind, uint16_t dashCount)
{
    registry->SetOutlineEntry(1, ZmfOutlineNumbers{1, 1, 1, 1, 1, 1});
    registry->SetStyleEntry(1, ZmfStyleEntry{kind, 0});
    const PSOptions screen = {};
    registry->SetScreenEntry(1, &screen);
    registry->SetColourEntry(1, ColorValue{});
    registry->SetArrowPairEntry(1, ZmfArrowPairEntry{0, 0});
    registry->SetPenEntry(1, ZmfPenValues{});
    ZmfDashValues dash = {};
    dash.count = dashCount;
    registry->SetDashEntry(1, dash);
}

class ZmfDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override { MemTerm(); }
};

TEST_F(ZmfDefinitionsTest, SmallTableHasExactBytes)
{
    ZmfObjectRegistry registry(0, 0);
    ASSERT_EQ(registry.InternStyle(2, 0x21), 1);
    auto write = [&](ZmfRecordWriter& w) {
        EXPECT_EQ(ZmfPutDefinitionTable(w, registry, kZmfTableStyle, nullptr), kZmfOk);
    };
    EXPECT_EQ(ZmfChunkOf(2, false, kZmfChunkOutlineKinds, write),
              (Bytes{'r', 'o', 't', 't', 8, 0, 0, 0, 1, 0, 1, 5, 0, 2, 0x21, 0xFF}));
    EXPECT_EQ(ZmfChunkOf(2, true, kZmfChunkOutlineKinds, write),
              (Bytes{'r', 'o', 't', 't', 4, 0, 0, 0, 1, 0, 2, 0x21}));
    // Swapped byte order: the count and the chunk size are reversed, the bytes are not.
    EXPECT_EQ(ZmfChunkOf(4, false, kZmfChunkOutlineKinds, write),
              (Bytes{'r', 'o', 't', 't', 0, 0, 0, 8, 0, 1, 1, 0, 5, 2, 0x21, 0xFF}));
}

TEST_F(ZmfDefinitionsTest, ScreenEntryHasExactBytes)
{
    ZmfObjectRegistry registry(0, 0);
    const PSOptions screen = {2, 1, 45000000, 60, 3};
    ASSERT_EQ(registry.InternScreen(&screen), 1);
    const Bytes chunk = ZmfChunkOf(2, true, kZmfChunkScreens, [&](ZmfRecordWriter& w) {
        EXPECT_EQ(ZmfPutDefinitionTable(w, registry, kZmfTableScreen, nullptr), kZmfOk);
    });
    // Count, kind, frequency, second value (32-bit), angle in tenths of a degree, flag.
    EXPECT_EQ(chunk, (Bytes{'r', 's', 'c', 'r', 15, 0, 0, 0, 1, 0, 2, 0, 60, 0, 3, 0, 0, 0, 0xC2, 1, 0, 0, 1, 0}));
}

TEST_F(ZmfDefinitionsTest, OutlinesRoundTripThroughTheTables)
{
    ZmfObjectRegistry written(0, 0);
    const OutlineRecord outlines[] = {SampleOutline(OutlineKindSolid, 2540), SampleOutline(OutlineKindDashed, 508),
                                      SampleOutline(OutlineKindNone, 0)};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i)
        numbers[i] = written.InternOutline(outlines[i], 0);
    PSOptions procedure = {3, 0, 0, 0, 12};
    ASSERT_EQ(written.InternScreen(&procedure), 2);

    struct Form {
        int platform;
        bool compact;
    };
    for (const Form form : {Form{2, false}, Form{2, true}, Form{4, false}, Form{4, true}}) {
        SCOPED_TRACE(testing::Message() << "platform " << form.platform << " compact " << form.compact);
        ZmfObjectRegistry read(1, 0);
        CopyTables(written, &read, form.platform, form.compact);
        ZmfReaderOver over(Bytes{0}, form.compact);
        over.reader.SetRegistry(&read);
        for (int i = 0; i < 3; ++i) {
            OutlineRecord got;
            ASSERT_EQ(over.reader.AssembleOutline(numbers[i], &got), kZmfOk) << i;
            OutlineRecord expected = outlines[i];
            if (expected.flags == OutlineKindNone) {
                expected = OutlineRecord{};
                expected.flags = OutlineKindNone;
            }
            if (expected.flags == OutlineKindSolid)
                expected.dashCount = 0;
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << i;
        }
        const uint8_t* screen = read.GetScreenEntry(2);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(std::memcmp(screen, &procedure, sizeof procedure), 0);
    }
}

TEST_F(ZmfDefinitionsTest, ScreenProcedureUnknownToTheLibraryFails)
{
    ZmfObjectRegistry registry(0, 0);
    const PSOptions screen = {3, 0, 0, 0, 12};
    registry.InternScreen(&screen);
    const Bytes chunk = ZmfChunkOf(2, false, kZmfChunkScreens, [&](ZmfRecordWriter& w) {
        EXPECT_EQ(ZmfPutDefinitionTable(w, registry, kZmfTableScreen, procedureName), kZmfOk);
    });
    ZmfObjectRegistry read(1, 0);
    ZmfReaderOver over(chunk, false);
    over.reader.SetRegistry(&read);
    ASSERT_EQ(over.in.EnterChunk(kZmfChunkScreens, 0), kZmfOk);
    EXPECT_EQ(over.reader.LoadScreenTable(), kZmfUnreadable); // no lookup installed
    EXPECT_EQ(read.GetTableCount(kZmfTableScreen), 0);

    // A writer cannot store a procedure screen without its name.
    ZmfChunkOf(2, false, kZmfChunkScreens, [&](ZmfRecordWriter& w) {
        EXPECT_EQ(ZmfPutDefinitionTable(w, registry, kZmfTableScreen, nullptr), kZmfNotStorable);
    });
    ZmfChunkOf(2, false, kZmfChunkScreens, [&](ZmfRecordWriter& w) {
        EXPECT_EQ(ZmfPutDefinitionTable(w, registry, kZmfTablePage, nullptr), kZmfBadArgument);
    });
}

TEST_F(ZmfDefinitionsTest, ReferencesOutsideTheirTableFail)
{
    ZmfObjectRegistry registry(1, 0);
    ColorValue colour = {};
    colour.model = ClrModelRGB;
    colour.comp[0] = 9;
    registry.SetColourEntry(1, colour);
    registry.SetColourEntry(2, colour);
    const PSOptions screen = {1, 0, 0, 60, 0};
    registry.SetScreenEntry(1, &screen);
    struct Case {
        uint16_t number;
        bool colourOk;
        bool screenOk;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}, Case{3, false, false},
                         Case{0xFFFF, false, false}}) {
        const Bytes bytes = {static_cast<uint8_t>(c.number), static_cast<uint8_t>(c.number >> 8)};
        ZmfReaderOver a(bytes, false);
        a.reader.SetRegistry(&registry);
        ColorValue gotColour = {};
        EXPECT_EQ(a.reader.ReadColourRef(&gotColour) == kZmfOk, c.colourOk) << c.number;
        if (c.colourOk) {
            EXPECT_EQ(gotColour.comp[0], 9);
        }
        ZmfReaderOver b(bytes, false);
        b.reader.SetRegistry(&registry);
        PSOptions gotScreen = {};
        EXPECT_EQ(b.reader.ReadScreenRef(&gotScreen) == kZmfOk, c.screenOk) << c.number;
    }
    // A colour table set out of order has pages without entries below its count.
    ZmfObjectRegistry gaps(1, 0);
    gaps.SetColourEntry(40, colour);
    ASSERT_GE(gaps.GetTableCount(kZmfTableColour), 5);
    ZmfReaderOver gap(Bytes{5, 0}, false);
    gap.reader.SetRegistry(&gaps);
    ColorValue missing = {};
    EXPECT_EQ(gap.reader.ReadColourRef(&missing), kZmfUnreadable);

    ZmfReaderOver none(Bytes{1, 0}, false);
    ColorValue unused = {};
    EXPECT_EQ(none.reader.ReadColourRef(&unused), kZmfUnreadable);
}

TEST_F(ZmfDefinitionsTest, OutlineWithMissingTableEntriesFails)
{
    ZmfObjectRegistry registry(1, 0);
    FillOutlineTables(&registry, OutlineKindSolid, 0);
    // Outline 1 names pen 3, which the file does not hold, and end arrowhead 2.
    registry.SetOutlineEntry(1, ZmfOutlineNumbers{1, 1, 1, 1, 3, 1});
    registry.SetArrowPairEntry(1, ZmfArrowPairEntry{0, 2});
    ZmfReaderOver over(Bytes{1, 5, 0, 1, 0, 0xFF}, false);
    over.reader.SetRegistry(&registry);
    OutlineRecord outline;
    EXPECT_EQ(over.reader.ReadOutline(&outline), kZmfWriteFailed);
    const OutlineRecord zero = {};
    EXPECT_EQ(std::memcmp(&outline, &zero, sizeof zero), 0);

    // With the pen fixed the end arrowhead 2 is still missing from the arrowhead index.
    registry.SetOutlineEntry(1, ZmfOutlineNumbers{1, 1, 1, 1, 1, 1});
    EXPECT_EQ(over.reader.AssembleOutline(1, &outline), kZmfWriteFailed);
    registry.SetArrowPairEntry(1, ZmfArrowPairEntry{0, 0});
    EXPECT_EQ(over.reader.AssembleOutline(1, &outline), kZmfOk);
    EXPECT_EQ(over.reader.AssembleOutline(2, &outline), kZmfWriteFailed);
    EXPECT_EQ(over.reader.AssembleOutline(0, &outline), kZmfWriteFailed);
}

TEST_F(ZmfDefinitionsTest, DashEntryTooLongForAnOutlineFails)
{
    ZmfObjectRegistry registry(1, 0);
    FillOutlineTables(&registry, OutlineKindDashed, 11);
    ZmfReaderOver over(Bytes{0}, false);
    over.reader.SetRegistry(&registry);
    OutlineRecord outline;
    EXPECT_EQ(over.reader.AssembleOutline(1, &outline), kZmfWriteFailed);
}

TEST_F(ZmfDefinitionsTest, ReferenceListsGoToTheirPageLayerOrObject)
{
    // The same entry twice is kept once.
    const Bytes chunk = ZmfChunkOf(2, false, kZmfChunkRefList, [](ZmfRecordWriter& w) {
        w.PutU16(3);
        for (int i = 0; i < 2; ++i) {
            w.PutU16(2);
            w.PutU16(5);
            w.PutU16(9);
        }
        w.PutU16(4);
        w.PutU16(1);
        w.PutI32(-5);
    });
    ZmfObjectRegistry registry(1, 0);
    registry.AddPage(-1, 0);
    registry.AddLayer(1, "L", 0);
    registry.InternObject(11, 0, 1, 0);
    ZmfReaderOver over(chunk, false);
    over.reader.SetRegistry(&registry);
    struct Case {
        int kind;
        int n;
        int layer;
    };
    for (const Case c : {Case{kZmfTablePage, 1, 0}, Case{kZmfTableLayer, 1, 1}, Case{11, 1, 0}}) {
        ASSERT_EQ(over.reader.LoadReferenceList(0, c.kind, c.n, c.layer), kZmfOk) << c.kind;
        const ZmfArray* list = registry.GetReferenceList(c.kind, c.n, c.layer);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(static_cast<const ZmfReferenceItem*>(list->ElementAt(1))->value, -5);
    }
    // No such page, or a damaged offset.
    EXPECT_EQ(over.reader.LoadReferenceList(0, kZmfTablePage, 2, 0), kZmfUnreadable);
    EXPECT_EQ(over.reader.LoadReferenceList(3, kZmfTablePage, 1, 0), kZmfUnreadable);
}

TEST_F(ZmfDefinitionsTest, ArrowheadReadWhileARecordIsOpen)
{
    // An outline is assembled inside a record that ends before the arrowhead entry.
    const POINT points[2] = {{0, 0}, {100, 50}};
    const BYTE types[2] = {0, 1};
    Bytes bytes = {4, 0, 66, 0};
    const Bytes entry = ZmfChunkOf(2, false, kZmfChunkArrowheads, [&](ZmfRecordWriter& w) {
        w.BeginField(1);
        w.PutPath(2, points, types);
        w.PutCoord(300);
        w.EndField();
        w.EndFields();
    });
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    ZmfObjectRegistry registry(1, 0);
    FillOutlineTables(&registry, OutlineKindSolid, 0);
    registry.SetArrowPairEntry(1, ZmfArrowPairEntry{1, 0});
    ZmfReaderOver over(bytes, false);
    over.reader.SetRegistry(&registry);
    over.reader.SetArrowheadIndex({12});
    int type = 0;
    int marker = 0;
    int atEnd = 0;
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    OutlineRecord outline;
    ASSERT_EQ(over.reader.AssembleOutline(1, &outline), kZmfOk);
    EXPECT_NE(outline.startArrow, 0u);
    EXPECT_EQ(outline.endArrow, 0u);
    EXPECT_EQ(over.in.Tell(), 4);
    EXPECT_EQ(over.reader.EndRecord(), kZmfOk);
}

TEST_F(ZmfDefinitionsTest, ArrowheadsAreReadOnceThroughTheIndex)
{
    const POINT points[2] = {{0, 0}, {100, 50}};
    const BYTE types[2] = {0, 1};
    const Bytes entry = ZmfChunkOf(2, false, kZmfChunkArrowheads, [&](ZmfRecordWriter& w) {
        w.BeginField(1);
        w.PutPath(2, points, types);
        w.PutCoord(300);
        w.EndField();
        w.EndFields();
    });
    ZmfObjectRegistry registry(1, 0);
    ZmfReaderOver over(entry, false);
    over.reader.SetRegistry(&registry);
    over.reader.SetArrowheadIndex({8}); // just past the chunk header
    MemHandle first = 0;
    ASSERT_EQ(over.reader.GetArrowhead(1, &first), kZmfOk);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(over.in.Tell(), 0); // the position is kept
    MemHandle again = 0;
    ASSERT_EQ(over.reader.GetArrowhead(1, &again), kZmfOk);
    EXPECT_EQ(again, first);
    EXPECT_EQ(registry.GetTableCount(kZmfTableArrowhead), 1);

    BYTE* pathPoints = nullptr;
    BYTE* pathTypes = nullptr;
    ASSERT_TRUE(ArrowShapeArrays(first, &pathPoints, &pathTypes));
    EXPECT_EQ(MemSize(first), ArrowShapeSize(2));
    EXPECT_EQ(pathTypes[1], 1);
    MemUnlock(first);

    MemHandle missing = 0;
    EXPECT_EQ(over.reader.GetArrowhead(2, &missing), kZmfUnreadable);
    EXPECT_EQ(over.reader.GetArrowhead(0, &missing), kZmfUnreadable);
    EXPECT_EQ(missing, 0u);
    // An index entry that points at garbage fails without registering anything.
    over.reader.SetArrowheadIndex({8, 2});
    EXPECT_EQ(over.reader.GetArrowhead(2, &missing), kZmfUnreadable);
    EXPECT_EQ(registry.GetTableCount(kZmfTableArrowhead), 1);
}

} // namespace
