#include "imaging/imgscan.h"

#include "imaging/imgfillstyle.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct ImgSpanBlock {
    ImgSpanBlock* next; // the block made before this one
    LONG free;
    ImgCrossing slots[1];
};

namespace {

size_t blockBytes(LONG blockSize)
{
    return offsetof(ImgSpanBlock, slots) + sizeof(ImgCrossing) * static_cast<size_t>(blockSize);
}

// Pixel and crossing writers of one edge walk.
struct EdgeWalk {
    ImgPaintContext* context;
    ImgImage* image;
    ImgSpanTable* table;
    ImgSpanPool* pool;
    LONG direction;
    const ColorValue* colour;

    void pixel(int64_t x, int64_t y) const
    {
        if (x >= 0 && y >= 0 && x < image->width && y < image->height)
            ImgSetPixel(image, static_cast<LONG>(x), static_cast<LONG>(y), colour, context->opacity,
                        context->paintMode, context->blendCode);
    }
    // Columns from..to in either order, on row y.
    void run(int64_t from, int64_t to, int64_t y) const
    {
        int64_t left = std::min(from, to), right = std::max(from, to);
        if (y < 0 || y >= image->height || right < 0 || left >= image->width)
            return;
        left = std::max<int64_t>(left, 0);
        right = std::min<int64_t>(right, image->width - 1);
        ImgFillRun(context, image, static_cast<LONG>(y), static_cast<LONG>(left), static_cast<LONG>(right - left + 1),
                   colour);
    }
    bool record(int64_t x, int64_t y) const
    {
        // Polygon extents are bounded, so every recorded value fits 32 bits.
        return ImgAddCrossing(table, pool, static_cast<LONG>(x), static_cast<LONG>(y), direction) != FALSE;
    }
    // Whether row y can matter to the fill: the walk skips the rows of an edge outside the
    // table, whose crossings are not kept and whose pixels lie outside the image.
    bool rowKept(int64_t y) const { return y >= table->base && y < int64_t{table->base} + table->rowCount; }
};

// Run lengths of a run-slice line walk along the longer axis L with S > 0 steps along the
// shorter one: a first run, S - 1 middle runs of whole or whole + 1 pixels by an integer error
// term, and a last run; L + 1 pixels in all.
struct RunSlice {
    int64_t S, whole, adjUp, adjDown, error, first, last;
    RunSlice(int64_t L, int64_t shorter)
        : S(shorter), whole(L / shorter), adjUp(2 * (L % shorter)), adjDown(2 * shorter),
          error(L % shorter - 2 * shorter), first(whole / 2 + 1), last(first)
    {
        if (adjUp == 0 && whole % 2 == 0)
            --first;
        if (whole % 2 == 1)
            error += S;
    }
    int64_t nextMiddle()
    {
        error += adjUp;
        if (error > 0) {
            error -= adjDown;
            return whole + 1;
        }
        return whole;
    }
};

// x-major run-slice walk: horizontal runs, one a row, both ends drawn, the top row unrecorded.
bool walkXMajor(const EdgeWalk& walk, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    RunSlice slices(std::llabs(x1 - x0), y1 - y0);
    int64_t step = x1 > x0 ? 1 : -1;
    int64_t x = x0;
    auto emit = [&](int64_t length, int64_t y, bool recorded) {
        int64_t end = x + step * (length - 1);
        if (walk.rowKept(y)) {
            walk.run(x, end, y);
            if (recorded && !walk.record(std::min(x, end), y))
                return false;
        }
        x = end + step;
        return true;
    };
    if (!emit(slices.first, y0, true))
        return false;
    for (int64_t k = 1; k < slices.S; ++k) {
        if (!emit(slices.nextMiddle(), y0 + k, true))
            return false;
    }
    return emit(slices.last, y1, false);
}

// y-major run-slice walk: vertical runs, one a column; the top end neither drawn nor recorded.
bool walkYMajor(const EdgeWalk& walk, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    RunSlice slices(y1 - y0, std::llabs(x1 - x0));
    int64_t step = x1 > x0 ? 1 : -1;
    int64_t y = y0, x = x0;
    auto emit = [&](int64_t length) {
        for (int64_t i = 0; i < length; ++i, ++y) {
            if (!walk.rowKept(y))
                continue;
            walk.pixel(x, y);
            if (!walk.record(x, y))
                return false;
        }
        x += step;
        return true;
    };
    if (!emit(slices.first))
        return false;
    for (int64_t k = 1; k < slices.S; ++k) {
        if (!emit(slices.nextMiddle()))
            return false;
    }
    return emit(slices.last - 1);
}

} // namespace

ImgSpanPool* ImgCreateSpanPool(LONG blockSize)
{
    if (blockSize < 1)
        return nullptr;
    auto* pool = static_cast<ImgSpanPool*>(ImgMemAlloc(sizeof(ImgSpanPool)));
    if (pool == nullptr)
        return nullptr;
    pool->blockSize = blockSize;
    pool->newest = nullptr;
    return pool;
}

ImgCrossing* ImgSpanPoolAlloc(ImgSpanPool* pool, LONG n)
{
    if (pool == nullptr || n < 1 || n > pool->blockSize)
        return nullptr;
    if (pool->newest == nullptr || pool->newest->free < n) {
        auto* block = static_cast<ImgSpanBlock*>(ImgMemAlloc(blockBytes(pool->blockSize)));
        if (block == nullptr)
            return nullptr;
        std::memset(block, 0, blockBytes(pool->blockSize));
        block->next = pool->newest;
        block->free = pool->blockSize;
        pool->newest = block;
    }
    ImgSpanBlock* block = pool->newest;
    ImgCrossing* slots = block->slots + (pool->blockSize - block->free);
    block->free -= n;
    return slots;
}

void ImgDestroySpanPool(ImgSpanPool* pool)
{
    if (pool == nullptr)
        return;
    for (ImgSpanBlock* block = pool->newest; block != nullptr;) {
        ImgSpanBlock* next = block->next;
        ImgMemFree(block);
        block = next;
    }
    ImgMemFree(pool);
}

ImgSpanTable* ImgCreateSpanTable(LONG base, LONG rowCount)
{
    if (rowCount < 0)
        return nullptr;
    auto* table = static_cast<ImgSpanTable*>(ImgMemAlloc(sizeof(ImgSpanTable)));
    if (table == nullptr)
        return nullptr;
    table->base = base;
    table->rowCount = rowCount;
    table->rows = static_cast<ImgSpanRow*>(ImgMemAlloc(sizeof(ImgSpanRow) * std::max<size_t>(rowCount, 1)));
    if (table->rows == nullptr) {
        ImgMemFree(table);
        return nullptr;
    }
    std::memset(table->rows, 0, sizeof(ImgSpanRow) * rowCount);
    return table;
}

void ImgDestroySpanTable(ImgSpanTable* table)
{
    if (table == nullptr)
        return;
    ImgMemFree(table->rows);
    ImgMemFree(table);
}

BOOL ImgAddCrossing(ImgSpanTable* table, ImgSpanPool* pool, LONG x, LONG y, LONG direction)
{
    if (table == nullptr)
        return FALSE;
    int64_t r = int64_t{y} - table->base;
    if (r < 0 || r >= table->rowCount)
        return TRUE;
    ImgSpanRow& row = table->rows[r];
    if (row.count >= row.capacity) {
        LONG capacity = row.count == 0 ? 10 : 2 * row.count;
        ImgCrossing* slots = ImgSpanPoolAlloc(pool, capacity);
        if (slots == nullptr) {
            row.capacity = 0;
            return FALSE;
        }
        if (row.count > 0)
            std::memcpy(slots, row.crossings, sizeof(ImgCrossing) * row.count);
        row.crossings = slots;
        row.capacity = capacity;
    }
    row.crossings[row.count++] = ImgCrossing{x, direction};
    return TRUE;
}

void ImgSortCrossings(ImgSpanTable* table)
{
    if (table == nullptr)
        return;
    for (LONG r = 0; r < table->rowCount; ++r) {
        ImgSpanRow& row = table->rows[r];
        if (row.count > 1)
            std::sort(row.crossings, row.crossings + row.count,
                      [](const ImgCrossing& a, const ImgCrossing& b) { return a.x < b.x; });
    }
}

BOOL ImgRasterEdge(ImgPaintContext* context, ImgImage* image, ImgSpanTable* table, ImgSpanPool* pool, LONG x0,
                   LONG y0, LONG x1, LONG y1, LONG direction, const ColorValue* colour)
{
    if (context == nullptr || image == nullptr || table == nullptr || pool == nullptr || colour == nullptr)
        return FALSE;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    EdgeWalk walk{context, image, table, pool, direction, colour};
    int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    if (dy == 0) {
        walk.run(x0, x1, y0);
        return TRUE;
    }
    // Only the rows of the table are walked: rows outside it keep no crossing and hold no
    // pixel of the image.
    int64_t fromRow = std::max<int64_t>(y0, table->base);
    int64_t toRow = std::min<int64_t>(y1, int64_t{table->base} + table->rowCount); // exclusive
    if (dx == 0 || std::llabs(dx) == dy) {
        int64_t step = dx == 0 ? 0 : (dx > 0 ? 1 : -1);
        for (int64_t y = fromRow; y < toRow; ++y) {
            int64_t x = x0 + step * (y - y0);
            walk.pixel(x, y);
            if (!walk.record(x, y))
                return FALSE;
        }
        return TRUE;
    }
    return (std::llabs(dx) > dy ? walkXMajor(walk, x0, y0, x1, y1) : walkYMajor(walk, x0, y0, x1, y1)) ? TRUE
                                                                                                      : FALSE;
}

BOOL ImgRasterPolygonEdges(ImgPaintContext* context, ImgImage* image, ImgSpanTable* table, ImgSpanPool* pool,
                           const ImgPoint* points, LONG n, const ColorValue* colour)
{
    if (points == nullptr || context == nullptr)
        return FALSE;
    for (LONG i = 0; i < n; ++i) {
        const ImgPoint& p = points[i];
        const ImgPoint& q = points[i + 1 < n ? i + 1 : 0];
        if (p.x == q.x && p.y == q.y) {
            if (p.x >= 0 && p.y >= 0 && p.x < image->width && p.y < image->height)
                ImgSetPixel(image, p.x, p.y, colour, context->opacity, context->paintMode, context->blendCode);
            continue;
        }
        LONG direction = q.y > p.y ? 1 : (q.y < p.y ? -1 : 0);
        BOOL ok = direction == 1 ? ImgRasterEdge(context, image, table, pool, p.x, p.y, q.x, q.y, direction, colour)
                                 : ImgRasterEdge(context, image, table, pool, q.x, q.y, p.x, p.y, direction, colour);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

BOOL ImgScanFillPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n,
                        const LONG* lengths, LONG rule)
{
    if (context == nullptr || image == nullptr || points == nullptr || n <= 0 || context->fillStyle == nullptr)
        return FALSE;
    ImgRect bounds;
    ImgRectFromPoints(&bounds, points, n);
    if (int64_t{bounds.right} - bounds.left >= IMG_SCAN_MAX_EXTENT ||
        int64_t{bounds.top} - bounds.bottom >= IMG_SCAN_MAX_EXTENT)
        return FALSE;
    if (lengths != nullptr) {
        int64_t sum = 0;
        for (LONG i = 0; sum < n; ++i) {
            if (lengths[i] <= 0)
                return FALSE;
            sum += lengths[i];
        }
        if (sum != n)
            return FALSE;
    }
    ColorValue colour{};
    ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);

    // The table covers the polygon's rows and one beyond each side, as far as they can touch
    // the image.
    int64_t low = std::max<int64_t>(int64_t{bounds.bottom} - 1, -1);
    int64_t high = std::min<int64_t>(int64_t{bounds.top} + 1, image->height);
    LONG rows = high >= low ? static_cast<LONG>(high - low + 1) : 0;
    ImgSpanTable* table = ImgCreateSpanTable(static_cast<LONG>(low), rows);
    ImgSpanPool* pool = ImgCreateSpanPool(IMG_SPAN_POOL_BLOCK);
    BOOL ok = table != nullptr && pool != nullptr;
    for (LONG start = 0, k = 0; ok && start < n; start += lengths != nullptr ? lengths[k++] : n) {
        LONG count = lengths != nullptr ? lengths[k] : n;
        const ImgPoint* polygon = points + start;
        if (count == 1) {
            if (polygon->x >= 0 && polygon->y >= 0 && polygon->x < image->width && polygon->y < image->height)
                ImgSetPixel(image, polygon->x, polygon->y, &colour, context->opacity, context->paintMode,
                            context->blendCode);
        } else if (count == 2) {
            ok = (context->antiAlias == 1 ? ImgDrawAntialiasedLine : ImgDrawLine)(context, image, &polygon[0],
                                                                              &polygon[1], 0, 0, &colour);
        } else {
            ok = ImgRasterPolygonEdges(context, image, table, pool, polygon, count, &colour);
        }
    }
    if (ok) {
        ImgSortCrossings(table);
        for (LONG r = 0; r < table->rowCount; ++r) {
            const ImgSpanRow& row = table->rows[r];
            LONG y = table->base + r;
            if (rule == IMG_FILL_RULE_WINDING) {
                LONG sum = 0, spanStart = 0;
                for (LONG i = 0; i < row.count; ++i) {
                    LONG next = sum + row.crossings[i].direction;
                    if (sum == 0 && next != 0)
                        spanStart = row.crossings[i].x;
                    else if (sum != 0 && next == 0)
                        ImgFillRun(context, image, y, spanStart, row.crossings[i].x - spanStart, &colour);
                    sum = next;
                }
            } else {
                for (LONG i = 0; i + 1 < row.count; i += 2)
                    ImgFillRun(context, image, y, row.crossings[i].x, row.crossings[i + 1].x - row.crossings[i].x,
                               &colour);
            }
        }
    }
    ImgDestroySpanPool(pool);
    ImgDestroySpanTable(table);
    return ok;
}
