// Regions on pixman_region32, the HRGN calls and the clip-region calls of device contexts.
#include "platform/gdi/region.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/scan.h"

#include <algorithm>
#include <cstring>

namespace platform {

RegionData::RegionData() { pixman_region32_init(&m_region); }

RegionData::RegionData(const RECT& rect)
{
    pixman_region32_init(&m_region);
    set(rect);
}

RegionData::RegionData(const RegionData& other)
{
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

RegionData& RegionData::operator=(const RegionData& other)
{
    if (this != &other)
        pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
    return *this;
}

RegionData::~RegionData() { pixman_region32_fini(&m_region); }

RegionData RegionData::fromRects(const std::vector<RECT>& rects)
{
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const RECT& r : rects)
        if (r.right > r.left && r.bottom > r.top)
            boxes.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
    RegionData region;
    if (!boxes.empty()) {
        pixman_region32_fini(&region.m_region);
        pixman_region32_init_rects(&region.m_region, boxes.data(), static_cast<int>(boxes.size()));
    }
    return region;
}

RegionData RegionData::fromPolygons(const POINT* points, const INT* counts, int polygons,
                                    int fillMode)
{
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += counts[i] > 0 ? counts[i] : 0;
    // Past the row limit of fromFixedPolygons anyway; kept small so that * 16 cannot overflow.
    constexpr LONG limit = 1 << 24;
    std::vector<POINT> fixed(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        fixed[static_cast<size_t>(i)] = POINT{std::clamp(points[i].x, -limit, limit) * 16,
                                              std::clamp(points[i].y, -limit, limit) * 16};
    return fromFixedPolygons(fixed.data(), counts, polygons, fillMode);
}

RegionData RegionData::fromFixedPolygons(const POINT* points, const INT* counts, int polygons,
                                         int fillMode, const RECT* within)
{
    // A region holds a rectangle per row of slanted sides, so rows are bounded: polygons
    // reaching beyond +-2^16 pixels, farther than any device reaches, are cut there.
    constexpr LONG limit = (1 << 16) * 16;
    // A closed polygon whose box misses every sample of `within` (by more than a pixel, whatever
    // the rounding of its crossings) crosses each of its rows an even number of times on one
    // side of them, with no winding left over: it changes no pixel there under either rule.
    auto meets = [within](const POINT* first, int count) {
        if (!within)
            return true;
        auto [left, right] = std::minmax_element(first, first + count, [](const POINT& a, const POINT& b) { return a.x < b.x; });
        auto [top, bottom] = std::minmax_element(first, first + count, [](const POINT& a, const POINT& b) { return a.y < b.y; });
        return int64_t{right->x} >= (int64_t{within->left} - 1) * 16 && int64_t{left->x} <= (int64_t{within->right} + 1) * 16 &&
               int64_t{bottom->y} >= (int64_t{within->top} - 1) * 16 && int64_t{top->y} <= (int64_t{within->bottom} + 1) * 16;
    };
    std::vector<POINT> clamped;
    std::vector<INT> keptCounts;
    const POINT* first = points;
    for (int i = 0; i < polygons; ++i) {
        const int count = counts[i] > 0 ? counts[i] : 0;
        if (count > 0 && meets(first, count)) {
            for (const POINT* p = first; p != first + count; ++p)
                clamped.push_back(POINT{std::clamp(p->x, -limit, limit), std::clamp(p->y, -limit, limit)});
            keptCounts.push_back(count);
        }
        first += count;
    }
    PolygonScanner scanner(clamped.data(), keptCounts.data(), static_cast<int>(keptCounts.size()), fillMode);
    int rowFrom = scanner.top(), rowTo = scanner.bottom();
    int columnFrom = INT32_MIN, columnTo = INT32_MAX;
    if (within) {
        rowFrom = std::max<int>(rowFrom, within->top);
        rowTo = std::min<int>(rowTo, within->bottom);
        columnFrom = within->left;
        columnTo = within->right;
    }
    // Rows whose spans repeat the row above join its band, so that a shape with upright sides
    // costs a rectangle a band rather than one a row.
    std::vector<RECT> rects;
    size_t band = 0, row = 0;
    auto closeRow = [&]() {
        const size_t bandSize = row - band, rowSize = rects.size() - row;
        const bool repeats = bandSize == rowSize && bandSize > 0 && rects[band].bottom == rects[row].top &&
                             std::equal(rects.begin() + band, rects.begin() + row, rects.begin() + row,
                                        [](const RECT& a, const RECT& b) { return a.left == b.left && a.right == b.right; });
        if (repeats) {
            for (size_t i = band; i < row; ++i)
                rects[i].bottom = rects[row].bottom;
            rects.resize(row);
        } else {
            band = row;
        }
        row = rects.size();
    };
    scanner.scan(rowFrom, rowTo, [&](int y, int x0, int x1) {
        x0 = std::max(x0, columnFrom);
        x1 = std::min(x1, columnTo);
        if (x0 >= x1)
            return;
        if (row < rects.size() && rects[row].top != y)
            closeRow();
        rects.push_back(RECT{x0, y, x1, y + 1});
    });
    if (row < rects.size())
        closeRow();
    return fromRects(rects);
}

int RegionData::kind() const
{
    int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&m_region));
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

RECT RegionData::box() const
{
    if (kind() == NULLREGION)
        return RECT{0, 0, 0, 0};
    const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&m_region));
    return RECT{b->x1, b->y1, b->x2, b->y2};
}

bool RegionData::contains(int x, int y) const
{
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&m_region), x, y, nullptr);
}

bool RegionData::overlaps(const RECT& rect) const
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    pixman_box32_t box{rect.left, rect.top, rect.right, rect.bottom};
    return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&m_region), &box) !=
           PIXMAN_REGION_OUT;
}

bool RegionData::equals(const RegionData& other) const
{
    // An empty result of a combination keeps a degenerate box where the operands were, which
    // pixman compares: every empty region is the same region.
    if (kind() == NULLREGION || other.kind() == NULLREGION)
        return kind() == other.kind();
    return pixman_region32_equal(const_cast<pixman_region32_t*>(&m_region),
                                 const_cast<pixman_region32_t*>(&other.m_region));
}

std::vector<RECT> RegionData::rects() const
{
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&m_region), &n);
    std::vector<RECT> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

void RegionData::set(const RECT& rect)
{
    pixman_region32_fini(&m_region);
    if (rect.right > rect.left && rect.bottom > rect.top)
        pixman_region32_init_rect(&m_region, rect.left, rect.top,
                                  static_cast<unsigned>(rect.right - rect.left),
                                  static_cast<unsigned>(rect.bottom - rect.top));
    else
        pixman_region32_init(&m_region);
}

void RegionData::offset(int dx, int dy) { pixman_region32_translate(&m_region, dx, dy); }

void RegionData::intersect(const RegionData& other)
{
    pixman_region32_intersect(&m_region, &m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

void RegionData::combine(const RegionData& a, const RegionData& b, int mode)
{
    auto* ra = const_cast<pixman_region32_t*>(&a.m_region);
    auto* rb = const_cast<pixman_region32_t*>(&b.m_region);
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(&m_region, ra, rb);
        break;
    case RGN_OR:
        pixman_region32_union(&m_region, ra, rb);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(&m_region, ra, rb);
        break;
    case RGN_XOR: {
        RegionData left, right;
        pixman_region32_subtract(&left.m_region, ra, rb);
        pixman_region32_subtract(&right.m_region, rb, ra);
        pixman_region32_union(&m_region, &left.m_region, &right.m_region);
        break;
    }
    default:
        pixman_region32_copy(&m_region, ra);
        break;
    }
}

HGDIOBJ RegionObject::selectInto(DeviceContext& dc, HGDIOBJ, const std::shared_ptr<GdiObject>&)
{
    // Selecting a region is SelectClipRgn: the DC keeps its own copy.
    dc.state().clip = std::make_shared<const RegionData>(m_data);
    dc.clipChanged();
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(m_data.kind()));
}

HRGN RegionHandle(RegionData data)
{
    return static_cast<HRGN>(GdiHandleAdd(std::make_shared<RegionObject>(std::move(data))));
}

RegionObject* RegionFromHandle(HRGN region)
{
    return GdiHandleGet<RegionObject>(region).get();
}

} // namespace platform
