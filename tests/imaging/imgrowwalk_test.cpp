#include "imaging/imgrowwalk.h"

#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// A span row of alternating unselected and selected lengths.
std::vector<BYTE> spanRow(const std::vector<WORD>& runs)
{
    std::vector<BYTE> row(4 + 2 * runs.size());
    platform::LePut32(row.data(), static_cast<uint32_t>(row.size()));
    for (size_t k = 0; k < runs.size(); ++k)
        platform::LePut16(row.data() + 4 + 2 * k, runs[k]);
    return row;
}

// Gives the image a span mask whose rows are all the same row.
void setSpanRows(ImgImage* image, const std::vector<BYTE>& row, LONG rows)
{
    ImgSpanMask* span = ImgCreateSpanMask(image->width, image->height);
    span->rows = static_cast<BYTE*>(ImgMemRealloc(span->rows, row.size() * rows));
    span->size = static_cast<DWORD>(row.size() * rows);
    for (LONG y = 0; y < rows; ++y)
        std::memcpy(span->rows + y * row.size(), row.data(), row.size());
    ImgDestroySpanMask(ImgSetSpanMask(image, span));
}

using Runs = std::vector<std::pair<LONG, LONG>>;

TEST(ImgForEachRun, CutsTheRangeIntoSelectedRuns)
{
    struct {
        const char* name;
        std::vector<WORD> runs; // empty: no span row
        LONG x0, count;
        Runs expected;
    } cases[] = {
        {"two runs", {0, 10, 10, 10}, 5, 20, {{0, 5}, {15, 5}}},
        {"run ends before the range", {0, 4, 30}, 5, 20, {}},
        {"no span row", {}, 5, 20, {{0, 20}}},
        {"run covers the whole range", {2, 50}, 5, 20, {{0, 20}}},
        {"empty selected run inside the range", {8, 0, 2, 3}, 5, 20, {{3, 0}, {5, 3}}},
        {"no runs at all", {0}, 0, 8, {}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> row = spanRow(c.runs);
        Runs seen;
        ImgForEachRun(c.runs.empty() ? nullptr : row.data(), c.x0, c.count,
                      [&](LONG offset, LONG length) { seen.push_back({offset, length}); });
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(ImgInitOpRowContext, PointersBitsMasksAndDefaults)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_BIT, 40, 4, 0, 0));
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 40, 4, 0, 0));
    ImgMaskPlane* plane = ImgCreateMaskPlane(40, 4);
    ImgSetMask(source.get(), plane);
    setSpanRows(destination.get(), spanRow({0, 40}), 4);
    const ImgRect d{13, 3, 22, 1}, s{3, 2, 12, 0};
    ImgOpRowContext row;
    ImgRowPointers p;
    ImgInitOpRowContext(&row, nullptr, &p, destination.get(), &d, source.get(), &s, 1 | 4, nullptr);
    EXPECT_EQ(row.count, 10);
    EXPECT_EQ(row.dstBit, 5);
    EXPECT_EQ(p.dst, destination->pixels + destination->rowBytes + 1);
    EXPECT_EQ(row.dstSpanX, 13);
    EXPECT_NE(p.dstSpan, nullptr);
    EXPECT_EQ(p.dstMask, nullptr); // flag 8 not given
    EXPECT_EQ(row.srcBit, 0);
    EXPECT_EQ(p.src, source->pixels + 3);
    EXPECT_EQ(p.srcMask, plane->bytes + 3);
    EXPECT_EQ(p.srcSpan, nullptr); // the source has no span mask
    EXPECT_EQ(row.opacity, 255);
    EXPECT_EQ(row.blendCode, 0u);
    EXPECT_EQ(row.kernel, nullptr);
}

// Rows seen by the counting callback; failAt makes that row fail.
struct Seen {
    int rows = 0;
    int failAt = -1;
    std::vector<const BYTE*> spans;
} g_seen;

BOOL countRow(const ImgOpRowContext*, BYTE*, const BYTE* dstSpan, BYTE*, const BYTE*, const BYTE*, const BYTE*)
{
    g_seen.spans.push_back(dstSpan);
    return g_seen.rows++ != g_seen.failAt;
}

BOOL stopAtOnce(LONG, LONG, LPARAM)
{
    return FALSE;
}

BOOL goOn(LONG, LONG, LPARAM)
{
    return TRUE;
}

TEST(ImgWalkRowsSameSize, ProgressAndFailedRows)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 4, 100, 0, 0));
    const ImgRect rect{0, 99, 3, 0};
    ContextPtr context(ImgCreatePaintContext());

    // A procedure that stops at its first call: 100 rows report every 5, so 4 rows are done.
    g_seen = Seen{};
    context->progressProc = stopAtOnce;
    EXPECT_FALSE(ImgWalkRowsSameSize(context.get(), image.get(), &rect, image.get(), &rect, 0, nullptr, countRow));
    EXPECT_EQ(g_seen.rows, 4);

    // A failed row ends the walk when progress is reported, else every row is still visited.
    g_seen = Seen{};
    g_seen.failAt = 10;
    context->progressProc = goOn;
    EXPECT_FALSE(ImgWalkRowsSameSize(context.get(), image.get(), &rect, image.get(), &rect, 0, nullptr, countRow));
    EXPECT_EQ(g_seen.rows, 11);
    g_seen = Seen{};
    g_seen.failAt = 10;
    EXPECT_FALSE(ImgWalkRowsSameSize(nullptr, image.get(), &rect, image.get(), &rect, 0, nullptr, countRow));
    EXPECT_EQ(g_seen.rows, 100);

    const ImgRect empty{0, -1, 3, 0};
    g_seen = Seen{};
    EXPECT_TRUE(ImgWalkRowsSameSize(nullptr, image.get(), &empty, image.get(), &empty, 0, nullptr, countRow));
    EXPECT_EQ(g_seen.rows, 0);
}

// A row size that does not lead to a next row inside the block: the rows after it select
// nothing instead of being read from past the block.
TEST(ImgWalkRowsSameSize, BrokenSpanRowSizeSelectsNothingAfterIt)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 4, 3, 0, 0));
    ImgFill(destination.get(), 1);
    setSpanRows(destination.get(), spanRow({0, 4}), 3);
    platform::LePut32(destination->spanMask->rows, 0xFFFF0000u);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 4, 3, 0, 0));
    ImgFill(source.get(), 9);
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 4, 3, source.get(), 0, 0, 4, 3, IMG_OP_PASTE));
    EXPECT_EQ(*ImgPixelAddress(destination.get(), 3, 0), 1); // the broken row has no valid runs
    EXPECT_EQ(*ImgPixelAddress(destination.get(), 0, 1), 1);
    EXPECT_EQ(*ImgPixelAddress(destination.get(), 0, 2), 1);
}

// The paste kernels on 1-bit runs that start and end inside bytes.
TEST(ImgPasteRows, BitRunsKeepTheBitsAroundThem)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_BIT, 32, 1, 0, 0));
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 32, 1, 0, 0));
    ImgFill(source.get(), 0);
    ImgMaskPlane* plane = ImgCreateMaskPlane(32, 1);
    ImgSetMask(destination.get(), plane);
    struct {
        BYTE coverage;
        std::vector<BYTE> expected;
    } cases[] = {{0, {0xFF, 0xFF, 0xFF, 0xFF}}, {255, {0xE0, 0x00, 0x01, 0xFF}}};
    for (const auto& c : cases) {
        ImgFill(destination.get(), 0xFF);
        std::memset(plane->bytes, c.coverage, size_t(plane->size));
        ASSERT_TRUE(
            ImgApplyOperation(nullptr, destination.get(), 3, 0, 20, 1, source.get(), 5, 0, 20, 1, IMG_OP_PASTE_MASKED));
        EXPECT_EQ(std::vector<BYTE>(destination->pixels, destination->pixels + 4), c.expected) << int(c.coverage);
    }
    // Bits copied from bits at different bit numbers, without masks.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 32, 1, 0, 0));
    ImgFill(bits.get(), 0);
    bits->pixels[0] = 0xA5;
    ImgImagePtr target(ImgCreate(IMG_TYPE_BIT, 32, 1, 0, 0));
    ImgFill(target.get(), 0);
    ASSERT_TRUE(ImgApplyOperation(nullptr, target.get(), 6, 0, 8, 1, bits.get(), 0, 0, 8, 1, IMG_OP_PASTE));
    EXPECT_EQ(std::vector<BYTE>(target->pixels, target->pixels + 3), (std::vector<BYTE>{0x02, 0x94, 0x00}));
}

} // namespace
