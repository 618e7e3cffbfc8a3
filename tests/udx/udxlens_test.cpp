// Overlapping lenses: a captured list is completed with the regions of lower lenses seen through
// higher ones, drawn at the higher lens with both lenses' effects. A lens is drawn where the
// device shows it.
#include "fills/fillrecords.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxclipshape.h"
#include "udx/udxhead.h"
#include "udx/udxlens.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// The stage a lens is drawn on: it shows only what meets its visible area (as a band of a
// printed page does) and counts clips, fills, outlines and the hook that redraws the page.
class LensTarget : public WUdxStage {
public:
    explicit LensTarget(const WorldRect& shown) : m_shown(shown) {}
    int IsRectVisible(const POINT* a, const POINT* b) override
    {
        return std::max(std::min(a->x, b->x), m_shown.left) < std::min(std::max(a->x, b->x), m_shown.right) &&
               std::max(std::min(a->y, b->y), m_shown.bottom) < std::min(std::max(a->y, b->y), m_shown.top);
    }
    UdxResult PushClipShape(const UdxClipShape*, int, int) override
    {
        ++clips;
        return UdxOk;
    }
    UdxResult PopClipShape() override { return UdxOk; }
    UdxResult DrawPath(const UdxAttributePair* pair, int, const POINT*, const BYTE*, const WorldRect*,
                       WorldRect*) override
    {
        if (pair && pair->fill)
            ++backgrounds;
        else if (pair && pair->outline)
            ++outlines;
        return UdxOk;
    }
    UdxResult CallClientHookB(LONG value) override
    {
        hooks.push_back(value);
        return UdxOk;
    }

    int clips = 0;
    int backgrounds = 0;
    int outlines = 0;
    std::vector<LONG> hooks;

private:
    WorldRect m_shown;
};

} // namespace

// A lens is drawn where the device shows it: its inside (clip, background and the redraw of
// what lies beneath) only when its captured region is visible, its outline only when the lens
// object's own path is. The captured region lies at 0..1000, the lens object is drawn at
// 5000..6000, so that each test stands on its own.
TEST(LensDrawing, OnlyWhatTheDeviceShowsIsDrawn)
{
    struct Case {
        const char* name;
        WorldRect shown;
        int hooks;
        int clips;
        int backgrounds;
        int outlines;
    };
    const Case cases[] = {
        {"both shown", {-10000, 10000, 10000, -10000}, 1, 1, 1, 1},
        {"only the captured region", {0, 1000, 1000, 0}, 1, 1, 1, 0},
        {"only the lens object", {5000, 6000, 6000, 5000}, 0, 0, 0, 1},
        {"neither", {20000, 21000, 21000, 20000}, 0, 0, 0, 0},
    };
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = new UdxLensList;
        list->entries.emplace_back(makeEntry({4, UdxLensWireframe, 0, 0, 1000}));
        auto* target = new LensTarget(c.shown);
        WUdxLensFilter filter(nullptr, list);
        filter.InsertAfter(target);

        UdxLensRecord record;
        std::memset(&record, 0, sizeof record);
        record.kind = UdxLensWireframe;
        record.key = 4;
        OutlineRecord outline = {};
        outline.flags = OutlineKindSolid;
        outline.width = 10;
        const POINT points[5] = {{5000, 6000}, {6000, 6000}, {6000, 5000}, {5000, 5000}, {5000, 6000}};
        const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
        const UdxAttributePair pair = {nullptr, &outline, &record, 0, nullptr};
        const WorldRect bounds = {5000, 6000, 6000, 5000};
        EXPECT_EQ(filter.DrawPath(&pair, 5, points, types, &bounds, nullptr), UdxOk);
        EXPECT_EQ(static_cast<int>(target->hooks.size()), c.hooks);
        if (!target->hooks.empty()) {
            EXPECT_EQ(target->hooks[0], 4);
        }
        EXPECT_EQ(target->clips, c.clips);
        EXPECT_EQ(target->backgrounds, c.backgrounds);
        EXPECT_EQ(target->outlines, c.outlines);
    }
}
