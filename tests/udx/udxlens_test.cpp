// Overlapping lenses: a captured list is completed with the regions of lower lenses seen through
// higher ones, drawn at the higher lens with both lenses' effects.
#include "udx/udx.h"
#include "udx/udxclipshape.h"
#include "udx/udxhead.h"
#include "udx/udxlens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Lenses of the tests: a square of the given side at (left, bottom), of a kind and key.
struct LensSpec {
    DWORD key;
    BYTE kind;
    LONG left;
    LONG bottom;
    LONG side;
    WORD magnification = 10;
};

UdxLensEntry* makeEntry(const LensSpec& spec)
{
    UdxLensRecord record;
    std::memset(&record, 0, sizeof record);
    record.kind = spec.kind;
    record.key = spec.key;
    if (spec.kind == UdxLensMagnify)
        record.magnify.magnification = spec.magnification;
    if (spec.kind == UdxLensWireframe) {
        record.wireframe.outlineMode = 1;
        record.wireframe.fillMode = 1;
    }
    const LONG l = spec.left, b = spec.bottom, r = spec.left + spec.side, t = spec.bottom + spec.side;
    POINT points[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    UdxClipShape shape = {};
    shape.kind = UdxClipPath;
    shape.path.count = 5;
    shape.path.points = points;
    shape.path.types = types;
    const WorldRect bounds = {l, t, r, b};
    return UdxMakeLensEntry(&record, &shape, &bounds, false);
}

UdxLensList makeList(std::initializer_list<LensSpec> specs)
{
    UdxLensList list;
    for (const LensSpec& spec : specs)
        list.entries.emplace_back(makeEntry(spec));
    return list;
}

// The list as "drawing<-source" keys, in order.
std::string keys(const UdxLensList& list)
{
    std::string text;
    for (const auto& entry : list.entries) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(entry->drawingKey) + "<-" + std::to_string(entry->sourceKey);
    }
    return text;
}

// The keys of an entry's effects, in order.
std::vector<DWORD> effectKeys(const UdxLensEntry& entry)
{
    std::vector<DWORD> result;
    for (const WUdxLensEffect* effect : entry.effects->m_effects)
        result.push_back(effect->m_key);
    return result;
}

} // namespace

TEST(LensOverlap, CombinedEntriesFollowTheLensTheyAreDrawnAt)
{
    struct Case {
        const char* name;
        std::initializer_list<LensSpec> lenses;
        const char* expected;
    };
    const Case cases[] = {
        {"one lens", {{1, UdxLensWireframe, 0, 0, 1000}}, "1<-1"},
        {"apart", {{1, UdxLensWireframe, 0, 0, 1000}, {2, UdxLensWireframe, 2000, 0, 1000}}, "1<-1 2<-2"},
        {"edges touching only", {{1, UdxLensWireframe, 0, 0, 1000}, {2, UdxLensWireframe, 1000, 0, 1000}},
         "1<-1 2<-2"},
        {"two overlapping", {{1, UdxLensWireframe, 0, 0, 1000}, {2, UdxLensWireframe, 500, 500, 1000}},
         "1<-1 2<-2 2<-1"},
        {"three, one pair overlapping",
         {{1, UdxLensWireframe, 0, 0, 1000}, {2, UdxLensWireframe, 500, 500, 1000},
          {3, UdxLensWireframe, 5000, 5000, 1000}},
         "1<-1 2<-2 2<-1 3<-3"},
        {"three stacked",
         {{1, UdxLensWireframe, 0, 0, 1000}, {2, UdxLensWireframe, 200, 200, 1000},
          {3, UdxLensWireframe, 400, 400, 1000}},
         "1<-1 2<-2 2<-1 3<-3 3<-1 3<-2 3<-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdxLensList list = makeList(c.lenses);
        UdxCombineOverlappingLenses(&list);
        EXPECT_EQ(keys(list), c.expected);
    }
}

TEST(LensOverlap, ACombinedEntryHoldsTheOverlapAndBothLensesEffects)
{
    UdxLensList list = makeList({{1, UdxLensWireframe, 0, 0, 1000},
                                 {2, UdxLensWireframe, 200, 200, 1000},
                                 {3, UdxLensWireframe, 400, 400, 1000}});
    UdxCombineOverlappingLenses(&list);
    ASSERT_EQ(list.entries.size(), 7u);
    const UdxLensEntry& oneThroughTwo = *list.entries[2];
    EXPECT_EQ(oneThroughTwo.bounds.left, 200);
    EXPECT_EQ(oneThroughTwo.bounds.bottom, 200);
    EXPECT_EQ(oneThroughTwo.bounds.right, 1000);
    EXPECT_EQ(oneThroughTwo.bounds.top, 1000);
    EXPECT_EQ(effectKeys(oneThroughTwo), (std::vector<DWORD>{1, 2}));
    // The last: lens 1 seen through 2 and then through 3.
    const UdxLensEntry& throughBoth = *list.entries[6];
    EXPECT_EQ(throughBoth.bounds.left, 400);
    EXPECT_EQ(throughBoth.bounds.top, 1000);
    EXPECT_EQ(effectKeys(throughBoth), (std::vector<DWORD>{1, 2, 3}));
    // Captured entries keep only their own effects.
    EXPECT_EQ(effectKeys(*list.entries[0]), (std::vector<DWORD>{1}));
    EXPECT_EQ(effectKeys(*list.entries[3]), (std::vector<DWORD>{3}));
}

TEST(LensOverlap, AMagnifyingLensMagnifiesTheLowerLensBeforeTheOverlapIsTaken)
{
    // Lens 2 doubles about its centre (1000, 1000): lens 1's square 0..800 shows as -1000..600,
    // of which 500..600 lies inside lens 2.
    UdxLensList list = makeList({{1, UdxLensWireframe, 0, 0, 800}, {2, UdxLensMagnify, 500, 500, 1000, 20}});
    UdxCombineOverlappingLenses(&list);
    ASSERT_EQ(keys(list), "1<-1 2<-2 2<-1");
    const WorldRect& overlap = list.entries[2]->bounds;
    EXPECT_EQ(overlap.left, 500);
    EXPECT_EQ(overlap.right, 600);
    EXPECT_EQ(overlap.bottom, 500);
    EXPECT_EQ(overlap.top, 600);
}

TEST(LensOverlap, ManyStackedLensesAreBounded)
{
    UdxLensList list;
    for (DWORD key = 1; key <= 20; ++key)
        list.entries.emplace_back(makeEntry({key, UdxLensWireframe, LONG(key) * 10, LONG(key) * 10, 100000}));
    UdxCombineOverlappingLenses(&list);
    EXPECT_LE(list.entries.size(), 20 + UdxLensMaxCombined);
    EXPECT_GT(list.entries.size(), 20u + 190u); // every pair at least
}

TEST(LensOverlap, ACaptureCompletesTheCallersListWhenItEnds)
{
    WUdxHead* head = UdxOpen(0, nullptr);
    ASSERT_NE(head, nullptr);
    UdxLensList list;
    ASSERT_EQ(UdxBeginLensCapture(head, &list), UdxOk);
    const LensSpec lenses[] = {{7, UdxLensWireframe, 0, 0, 1000}, {9, UdxLensWireframe, 500, 0, 1000}};
    for (const LensSpec& spec : lenses) {
        UdxLensRecord record;
        std::memset(&record, 0, sizeof record);
        record.kind = spec.kind;
        record.key = spec.key;
        const LONG l = spec.left, b = spec.bottom, r = l + spec.side, t = b + spec.side;
        const POINT points[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
        const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
        const UdxAttributePair pair = {nullptr, nullptr, &record, 0, nullptr};
        const WorldRect bounds = {l, t, r, b};
        EXPECT_EQ(UdxDrawPath(head, &pair, 5, points, types, &bounds, nullptr), UdxOk);
    }
    ASSERT_EQ(UdxEndLensCapture(head), UdxOk);
    EXPECT_EQ(keys(list), "7<-7 9<-9 9<-7");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[2]->bounds.left, 500);
    EXPECT_EQ(list.entries[2]->bounds.right, 1000);
    UdxClose(head);
}
