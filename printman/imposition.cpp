// Imposition: layout tables, cell grids and the free-placement sheet layout.
#include "printman/imposition.h"

#include <algorithm>
#include <new>

namespace {

// Half an inch: how far a new free-placement cell stands from the one before it.
constexpr LONG kNewCellStep = 127000;

LONG ceilDiv(LONG a, LONG b)
{
    return b > 0 && a > 0 ? (a + b - 1) / b : 0;
}

// A page at or beyond the page count leaves the cell blank (keeping its turn).
void place(PrnCellEntry& entry, LONG page, LONG turn, LONG pageCount)
{
    entry.PageIndex = page >= 0 && page < pageCount ? page : PrnCellEmpty;
    entry.Rotation = turn;
}

// Pages in order from entry `first` on (the leading blank cell counts among the pages).
void fillSequential(LayTable* t, LONG pageCount, LONG first)
{
    for (LONG i = first; i < t->EntryCount; ++i)
        place(t->FrontEntries[static_cast<size_t>(i)], i - first, 0, pageCount - first);
}

// Two pages a side, both sides: the outer pages of the folded booklet on the front, the inner
// ones on the back, so that the stack of sheets folded in the middle reads in order.
void fillBook(LayTable* t, LONG pageCount)
{
    LONG last = ceilDiv(pageCount, 4) * 4 - 1;
    for (LONG j = 0; j < t->SheetCount; ++j, last -= 2) {
        const size_t k = static_cast<size_t>(2 * j);
        place(t->FrontEntries[k], last, 0, pageCount);
        place(t->FrontEntries[k + 1], 2 * j, 0, pageCount);
        place(t->BackEntries[k], 2 * j + 1, 0, pageCount);
        place(t->BackEntries[k + 1], last - 1, 0, pageCount);
    }
}

// Groups of pages whose cells take fixed offsets from the group's first page and fixed turns.
void fillGroups(LayTable* t, LONG pageCount, const LONG (*order)[2], LONG groupSize)
{
    for (LONG group = 0; group * groupSize < t->EntryCount; ++group)
        for (LONG i = 0; i < groupSize; ++i)
            place(t->FrontEntries[static_cast<size_t>(group * groupSize + i)], group * groupSize + order[i][0],
                  order[i][1], pageCount);
}

void fillCustomSide(std::vector<PrnCellEntry>& entries, const std::vector<PrnCellEntry>& order, LONG sheets,
                    LONG cells, LONG groupPages, LONG pageCount)
{
    for (LONG s = 0; s < sheets; ++s) {
        for (LONG i = 0; i < cells; ++i) {
            PrnCellEntry& entry = entries[static_cast<size_t>(s * cells + i)];
            const PrnCellEntry cell = static_cast<size_t>(i) < order.size() ? order[static_cast<size_t>(i)]
                                                                            : PrnCellEntry{PrnCellEmpty, 0};
            // An empty cell of the order (a number below 1) stays blank rather than reaching back
            // into the previous group's pages.
            const LONG page = cell.PageIndex >= 1 ? s * groupPages + cell.PageIndex - 1 : -1;
            if (page >= 0 && page < pageCount)
                entry = PrnCellEntry{page, cell.Rotation};
            else
                entry = PrnCellEntry{PrnCellEmpty, 0};
        }
    }
}

size_t sheetEntries(const SheetLayout* sheet)
{
    return static_cast<size_t>(std::max<LONG>(sheet->CellsPerSheet, 0));
}

} // namespace

LayTable* LayTableCreate()
{
    return new (std::nothrow) LayTable;
}

void LayTableFree(LayTable* table)
{
    delete table;
}

SIZE LaySheetSizeForPage(const LaySettings* s)
{
    const LONG w = s->PageRect.right - s->PageRect.left;
    const LONG h = s->PageRect.top - s->PageRect.bottom;
    switch (s->LayoutType) {
    case LayBook: return SIZE{2 * w + s->GutterX, h};
    case LayStackedPair: return SIZE{w, 2 * h + s->GutterY};
    case LayFourTurnedA:
    case LayFourTurnedB: return SIZE{2 * w + s->GutterX, 2 * h + s->GutterY};
    case LayThreeAcross: return SIZE{3 * w + s->GutterX, h};
    case LayCustom: return SIZE{s->Columns * w + s->GutterX, s->Rows * h + s->GutterY};
    default: return SIZE{w, h};
    }
}

SIZE LaySplitIntoCells(WorldRect* rects, LONG columns, LONG rows, const WorldRect& area, const WorldRect* margins,
                       const WorldRect* insets, bool back)
{
    const WorldRect none{0, 0, 0, 0};
    const WorldRect& m = margins ? *margins : none;
    const WorldRect& in = insets ? *insets : none;
    if (columns < 1 || rows < 1)
        return SIZE{0, 0};
    const double availableW = double(area.right) - m.right - area.left - m.left;
    const double availableH = double(area.top) - m.top - area.bottom - m.bottom;
    const LONG x0 = area.left + (back ? m.right : m.left);
    const LONG y0 = area.bottom + m.bottom;
    const LONG insetX = back ? in.right : in.left;
    const LONG cellW = static_cast<LONG>(availableW / columns);
    const LONG cellH = static_cast<LONG>(availableH / rows);
    const SIZE inner{cellW - in.right - in.left, cellH - in.top - in.bottom};
    if (rects) {
        size_t k = 0;
        for (LONG r = rows - 1; r >= 0; --r) {
            const LONG bottom = y0 + in.bottom + r * cellH;
            for (LONG c = 0; c < columns; ++c) {
                const LONG left = x0 + insetX + c * cellW;
                rects[k++] = WorldRect{left, bottom + inner.cy, left + inner.cx, bottom};
            }
        }
    }
    return inner;
}

void LayComputeCellGrid(WorldRect* rects, const WorldRect& paper, const WorldRect& margins, LONG availableHeight,
                        LONG columns, LONG rows, const WorldRect& block, LONG gx, LONG gy, bool fullSize, bool mirror)
{
    const LONG w = block.right - block.left;
    const LONG h = block.top - block.bottom;
    const LONG x0 = paper.left + (mirror ? margins.right : margins.left);
    const LONG total = rows * h + (rows - 1) * gy;
    const LONG y0 = fullSize ? paper.bottom + (availableHeight - total)
                             : margins.bottom + paper.bottom + std::max<LONG>(0, availableHeight - total);
    // The steps are taken in single precision, as the grid has always been laid out.
    const LONG sx = static_cast<LONG>(static_cast<float>(w + gx));
    const LONG sy = static_cast<LONG>(static_cast<float>(h + gy));
    size_t k = 0;
    for (LONG n = rows - 1; n >= 0; --n) {
        const LONG m = n * sy;
        for (LONG i = 0; i < columns; ++i) {
            const LONG s = i * sx;
            rects[k++] = WorldRect{x0 + s, y0 + m + h, x0 + s + w, y0 + m};
        }
    }
}

int LayTableBuild(LayTable* t, const WorldRect& sheetRect, LaySettings* s)
{
    if (!t || !s)
        return 0;
    const LONG type = s->LayoutType;
    const bool known = (type >= LayOnePage && type <= LayThreeAcross) || type == LayCustom;
    const LONG cells = s->Columns * s->Rows;
    if (!known || s->Columns < 1 || s->Rows < 1)
        return 0;
    if (type == LayBook && s->OneSided && !s->Book)
        ++s->PageCount; // the leading blank page
    const LONG pageCount = std::max<LONG>(s->PageCount, 0);
    const bool twoSided = (type == LayBook || type == LayCustom) && !s->OneSided;
    t->CellsPerSide = cells;
    t->TwoSided = twoSided ? 1 : 0;
    t->SheetCount = ceilDiv(pageCount, cells);
    if (twoSided)
        t->SheetCount = (t->SheetCount + 1) / 2;
    t->EntryCount = t->SheetCount * cells;
    try {
        const PrnCellEntry blank{PrnCellEmpty, 0};
        t->FrontEntries.assign(static_cast<size_t>(t->EntryCount), blank);
        t->FrontRects.assign(static_cast<size_t>(cells), WorldRect{});
        SIZE inner;
        if (type == LayCustom) {
            // The custom grid puts its gaps between neighbouring cells, as its editor draws it:
            // the sheet widened by one gap each way and every cell short of a gap at its right
            // and top makes equal cells, the outer ones on the sheet's edges. The grid is the
            // same on both sides.
            const WorldRect widened{sheetRect.left, sheetRect.top + s->GutterY, sheetRect.right + s->GutterX,
                                    sheetRect.bottom};
            const WorldRect gaps{0, s->GutterY, s->GutterX, 0};
            inner = LaySplitIntoCells(t->FrontRects.data(), s->Columns, s->Rows, widened, nullptr, &gaps, false);
            if (twoSided)
                t->BackRects = t->FrontRects;
        } else {
            inner = LaySplitIntoCells(t->FrontRects.data(), s->Columns, s->Rows, sheetRect, nullptr, &s->CellInsets,
                                      false);
            if (twoSided) {
                t->BackRects.assign(static_cast<size_t>(cells), WorldRect{});
                inner = LaySplitIntoCells(t->BackRects.data(), s->Columns, s->Rows, sheetRect, nullptr,
                                          &s->CellInsets, true);
            }
        }
        if (twoSided)
            t->BackEntries.assign(static_cast<size_t>(t->EntryCount), blank);
        t->InnerWidth = inner.cx;
        t->InnerHeight = inner.cy;
    } catch (const std::bad_alloc&) {
        return 0;
    }

    static const LONG stacked[2][2] = {{1, 180}, {0, 0}};
    static const LONG fourA[4][2] = {{2, 180}, {1, 180}, {3, 0}, {0, 0}};
    static const LONG fourB[4][2] = {{2, 180}, {3, 0}, {1, 180}, {0, 0}};
    switch (type) {
    case LayBook:
        if (twoSided)
            fillBook(t, pageCount);
        else
            fillSequential(t, pageCount, s->Book ? 0 : 1);
        break;
    case LayStackedPair: fillGroups(t, pageCount, stacked, 2); break;
    case LayFourTurnedA: fillGroups(t, pageCount, fourA, 4); break;
    case LayFourTurnedB: fillGroups(t, pageCount, fourB, 4); break;
    case LayCustom: {
        const LONG groupPages = twoSided ? 2 * cells : cells;
        fillCustomSide(t->FrontEntries, s->FrontOrder, t->SheetCount, cells, groupPages, pageCount);
        if (twoSided)
            fillCustomSide(t->BackEntries, s->BackOrder, t->SheetCount, cells, groupPages, pageCount);
        break;
    }
    default: fillSequential(t, pageCount, 0); break;
    }
    return 1;
}

LONG LayGetCellCount(const SheetLayout* sheet)
{
    return sheet ? sheet->PagesPerSheet : 0;
}

int LaySetCellCount(SheetLayout* sheet, LONG n)
{
    if (!sheet)
        return 0;
    if (n == sheet->PagesPerSheet)
        return 1;
    return LayRebuild(sheet, n, (sheet->LayoutFlags & PrnLayoutSameOrder) ? 1 : 0, sheet->TwoSided);
}

int LaySetRepeatPage(SheetLayout* sheet, LONG repeat)
{
    if (!sheet)
        return 0;
    if ((repeat != 0) == ((sheet->LayoutFlags & PrnLayoutSameOrder) != 0))
        return 1;
    return LayRebuild(sheet, sheet->PagesPerSheet, repeat, sheet->TwoSided);
}

int LayGetCellRect(const SheetLayout* sheet, LONG index, WorldRect* out)
{
    *out = WorldRect{};
    const bool back = index < 0;
    const std::vector<WorldRect>& rects = back ? sheet->BackRects : sheet->FrontRects;
    const size_t per = sheetEntries(sheet);
    if (per == 0 || rects.size() < per)
        return 0;
    const size_t at = static_cast<size_t>(back ? -1 - static_cast<long long>(index) : index) % per;
    *out = rects[at];
    return 1;
}

int LaySetCellRect(SheetLayout* sheet, LONG index, const WorldRect& rect)
{
    const bool back = index < 0;
    std::vector<WorldRect>& rects = back ? sheet->BackRects : sheet->FrontRects;
    const size_t per = sheetEntries(sheet);
    if (per == 0 || rects.size() < per)
        return 0;
    const size_t at = static_cast<size_t>(back ? -1 - static_cast<long long>(index) : index) % per;
    rects[at] = rect;
    const size_t frame = at + static_cast<size_t>(sheet->PagesPerSheet);
    if (at < static_cast<size_t>(sheet->PagesPerSheet) && frame < per)
        rects[frame] = rect;
    LayUpdateBounds(sheet, back);
    return 1;
}

void LayUpdateBounds(SheetLayout* sheet, bool back)
{
    std::vector<WorldRect>& rects = back ? sheet->BackRects : sheet->FrontRects;
    const std::vector<PrnCellEntry>& cells = back ? sheet->BackCells : sheet->FrontCells;
    const size_t per = std::min({sheetEntries(sheet), rects.size(), cells.size()});
    WorldRect bounds;
    WorldRectSetEmpty(&bounds);
    for (size_t i = 0; i < per; ++i)
        if (cells[i].PageIndex >= 0)
            WorldRectUnion(&bounds, &rects[i]);
    for (size_t i = 0; i < per; ++i)
        if (cells[i].PageIndex == PrnCellSheetMarks)
            rects[i] = bounds;
}

int LayRebuild(SheetLayout* sheet, LONG n, LONG repeat, LONG twoSided)
{
    if (!sheet)
        return 0;
    const LONG pages = std::max<LONG>(sheet->PageCount, 0);
    if (!repeat)
        n = std::min(n, pages);
    if (n < 1)
        return 0;
    const LONG perSheet = 2 * n + 1;
    LONG sheets = repeat ? pages : ceilDiv(pages, n);
    if (twoSided)
        sheets = (sheets + 1) / 2;
    const LONG oldCells = sheet->PagesPerSheet;
    SheetLayout plan;
    try {
        plan = *sheet;
        auto side = [&](bool back, std::vector<WorldRect>& rects) {
            // The back keeps its own rectangles when it had them, else it starts from the front's.
            const std::vector<WorldRect>& old = back && !sheet->BackRects.empty() ? sheet->BackRects : sheet->FrontRects;
            const bool hadCells = oldCells > 0 && old.size() >= sheetEntries(sheet);
            rects.assign(static_cast<size_t>(perSheet), WorldRect{});
            for (LONG i = 0; i < n; ++i) {
                WorldRect& r = rects[static_cast<size_t>(i)];
                if (hadCells && i < oldCells)
                    r = old[static_cast<size_t>(i)];
                else if (i > 0)
                    r = WorldRect{rects[static_cast<size_t>(i - 1)].left + kNewCellStep,
                                  rects[static_cast<size_t>(i - 1)].top - kNewCellStep,
                                  rects[static_cast<size_t>(i - 1)].right + kNewCellStep,
                                  rects[static_cast<size_t>(i - 1)].bottom - kNewCellStep};
                else
                    r = sheet->PaperRect; // nothing to follow: the caller places it
                rects[static_cast<size_t>(n + i)] = r;
            }
            if (hadCells)
                rects[static_cast<size_t>(2 * n)] = old[static_cast<size_t>(2 * oldCells)];
        };
        side(false, plan.FrontRects);
        if (twoSided)
            side(true, plan.BackRects);
        else
            plan.BackRects.clear();
        const size_t total = static_cast<size_t>(sheets) * static_cast<size_t>(perSheet);
        plan.FrontCells.assign(total, PrnCellEntry{});
        if (twoSided)
            plan.BackCells.assign(total, PrnCellEntry{});
        else
            plan.BackCells.clear();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    LONG counter = 0;
    for (LONG s = 0; s < sheets; ++s) {
        for (int back = 0; back <= (twoSided ? 1 : 0); ++back) {
            PrnCellEntry* cells = (back ? plan.BackCells : plan.FrontCells).data() + s * perSheet;
            for (LONG i = 0; i < n; ++i) {
                cells[i] = PrnCellEntry{counter < pages ? counter : PrnCellEmpty, 0};
                cells[n + i] = PrnCellEntry{PrnCellGroupMarks, 0};
                if (!repeat)
                    ++counter;
            }
            cells[2 * n] = PrnCellEntry{PrnCellSheetMarks, 0};
            if (repeat)
                ++counter;
        }
    }
    plan.CellsPerSheet = perSheet;
    plan.SheetCount = sheets;
    plan.CellCount = sheets * perSheet;
    plan.PagesPerSheet = n;
    plan.TwoSided = twoSided ? 1 : 0;
    plan.LayoutFlags = repeat ? (plan.LayoutFlags | PrnLayoutSameOrder) : (plan.LayoutFlags & ~PrnLayoutSameOrder);
    plan.SheetIndex = std::min(plan.SheetIndex, sheets - 1);
    LayUpdateBounds(&plan, false);
    if (twoSided)
        LayUpdateBounds(&plan, true);
    *sheet = std::move(plan);
    return 1;
}
