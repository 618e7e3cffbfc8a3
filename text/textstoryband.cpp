// Line layout in shaped frames: the frame's outline flattened into polygons, and lines placed
// in bands, one line for each interval in which the outline is at least as wide at the band's
// top edge as at its bottom edge.
#include "text/textstory.h"

#include "foundation/crv.h"
#include "text/text_internal.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// An edge of a band crosses the outline at most this many times; further crossings are not
// looked at.
constexpr size_t kMaxCrossings = 20;
// The band's top edge lies this far below the pen at first.
constexpr LONG kBandTopGap = 5;

struct Interval {
    LONG left;
    LONG right;
};

// The intervals inside the outline at the height y: the sorted crossings of the polygons' edges
// with that height taken in pairs, clipped to the span [spanLeft, spanRight].
std::vector<Interval> IntervalsAt(const TextFlatOutline& outline, LONG y, LONG spanLeft,
                                  LONG spanRight)
{
    std::vector<LONG> crossings;
    for (const std::vector<POINT>& polygon : outline.polygons) {
        const size_t count = polygon.size();
        for (size_t i = 0; i < count && crossings.size() < kMaxCrossings; ++i) {
            const POINT& p = polygon[i];
            const POINT& q = polygon[(i + 1) % count];
            if ((p.y > y) == (q.y > y))
                continue;
            const double x = p.x + static_cast<double>(y - p.y) * (q.x - p.x) / (q.y - p.y);
            crossings.push_back(TxtRoundLong(x));
        }
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<Interval> intervals;
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const LONG left = std::max(crossings[i], spanLeft);
        const LONG right = std::min(crossings[i + 1], spanRight);
        if (left < right)
            intervals.push_back({left, right});
    }
    return intervals;
}

// The parts the two lists of intervals have in common, left to right.
std::vector<Interval> Common(const std::vector<Interval>& a, const std::vector<Interval>& b)
{
    std::vector<Interval> common;
    for (const Interval& x : a)
        for (const Interval& y : b) {
            const LONG left = std::max(x.left, y.left);
            const LONG right = std::min(x.right, y.right);
            if (left < right)
                common.push_back({left, right});
        }
    std::sort(common.begin(), common.end(),
              [](const Interval& p, const Interval& q) { return p.left < q.left; });
    return common;
}

} // namespace

const TextFlatOutline* TxtFlattenFrameOutline(TextStoryFrame& frame)
{
    if (frame.flat)
        return frame.flat.get();
    const size_t count = frame.nodeTypes.size();
    if (count == 0 || frame.points.size() != 2 * count || count > INT_MAX / 64 ||
        !CrvNodeTypesAreValid(frame.nodeTypes.data(), static_cast<int>(count)))
        return nullptr;
    try {
        std::vector<POINT> points(count);
        for (size_t i = 0; i < count; ++i)
            points[i] = POINT{frame.points[2 * i], frame.points[2 * i + 1]};
        const int n = static_cast<int>(count);
        const int room = CrvFlatPointCount32(points.data(), frame.nodeTypes.data(), n);
        if (room <= 0)
            return nullptr;
        std::vector<POINT> flat(static_cast<size_t>(room));
        std::vector<BYTE> types(static_cast<size_t>(room));
        const int made = CrvPathToPolyline(points.data(), frame.nodeTypes.data(), n, flat.data(),
                                           types.data(), room);
        if (made <= 0)
            return nullptr;
        auto outline = std::make_shared<TextFlatOutline>();
        outline->top = INT_MIN;
        outline->bottom = INT_MAX;
        for (int i = 0; i < made; ++i) {
            if (CrvNodeKind(types[static_cast<size_t>(i)]) == NodeMoveTo ||
                outline->polygons.empty())
                outline->polygons.emplace_back();
            outline->polygons.back().push_back(flat[static_cast<size_t>(i)]);
            outline->top = std::max(outline->top, flat[static_cast<size_t>(i)].y);
            outline->bottom = std::min(outline->bottom, flat[static_cast<size_t>(i)].y);
        }
        // A polygon of fewer than three points encloses nothing.
        outline->polygons.erase(std::remove_if(outline->polygons.begin(), outline->polygons.end(),
                                               [](const std::vector<POINT>& p) {
                                                   return p.size() < 3;
                                               }),
                                outline->polygons.end());
        if (outline->polygons.empty())
            return nullptr;
        frame.flat = std::move(outline);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return frame.flat.get();
}

CTextStory::BandResult CTextStory::PlaceBand(TextLayoutCursor& cursor, LONG n, CTextPara& para,
                                             const TextAttrSet& set)
{
    TextStoryFrame& frame = *m_frames[static_cast<size_t>(cursor.line.frame)];
    const TextFlatOutline* outline = TxtFlattenFrameOutline(frame);
    if (!outline)
        return kBandFailed;
    const LONG start = cursor.nextStart;
    const LONG height = TxtClampLong(static_cast<long long>(outline->top) - outline->bottom);
    // With two or more columns a band keeps to the current column.
    LONG spanLeft = INT_MIN, spanRight = INT_MAX;
    if (frame.shape.columnCount >= 2) {
        spanLeft = cursor.columnX;
        spanRight = TxtClampLong(static_cast<long long>(cursor.columnX) +
                                 ColumnWidth(frame.shape, cursor.line.column));
    }

    // The band's height starts as the ascent of the character at the line's start; it slides
    // down by a tenth of that where the outline leaves no room.
    LONG firstAscent = 0, firstDescent = 0;
    (void)para.LineMetrics(start, start, firstAscent, firstDescent);
    const LONG slide = std::max<LONG>(firstAscent / 10, 1);
    LONG h = std::max<LONG>(firstAscent, 1);
    LONG t = h - kBandTopGap;

    for (;;) {
        const LONG bottomY = TxtClampLong(static_cast<long long>(cursor.penY) - h);
        const LONG topY = TxtClampLong(static_cast<long long>(bottomY) + t);
        const std::vector<Interval> top = IntervalsAt(*outline, topY, spanLeft, spanRight);
        if (top.empty()) {
            if (h < height && bottomY > outline->bottom) {
                h += slide;
                continue;
            }
            return kBandMisfit;
        }
        const std::vector<Interval> bottom = IntervalsAt(*outline, bottomY, spanLeft, spanRight);
        if (bottom.empty())
            return kBandMisfit;
        const std::vector<Interval> intervals = Common(top, bottom);

        // One segment for each interval, left to right; a segment taller than the band makes
        // the band that tall and the band is tried again.
        std::vector<TextLine> segments;
        bool grown = false;
        LONG from = start;
        for (size_t i = 0; i < intervals.size(); ++i) {
            const LONG width = intervals[i].right - intervals[i].left;
            TextLineBreak br;
            if (!para.BreakLine(from, width, br, i == 0, i + 1 == intervals.size(),
                                TxtLiesOnPath(this)))
                continue;
            TextLine segment = cursor.line;
            segment.lineFlags = (br.hyphen ? kTxtLineHyphen : 0) |
                                (segments.empty() ? 0 : kTxtLineBandSegment);
            segment.end = br.end;
            segment.indent = br.indent;
            segment.justify = br.justify;
            segment.width = width;
            (void)para.LineMetrics(from, std::max(br.end, from), segment.ascent, segment.descent);
            TextLayoutCursor probe = cursor;
            probe.line = segment;
            const LONG advance = LineAdvance(probe, para, from, set);
            if (advance > h) {
                h = advance;
                t = advance - kBandTopGap;
                grown = true;
                break;
            }
            segment.x = TxtClampLong(static_cast<long long>(intervals[i].left) + segment.indent);
            segment.y = bottomY;
            segments.push_back(segment);
            from = br.end + 1;
            // A paragraph's end ends the band.
            if (br.end >= para.length() - 1)
                break;
        }
        if (grown)
            continue;
        if (segments.empty()) {
            h += slide;
            continue;
        }

        // The band replaces line n with the rest of the band it had.
        try {
            size_t oldEnd = static_cast<size_t>(n);
            if (n < LineCount()) {
                ++oldEnd;
                while (oldEnd < m_lines.size() &&
                       (m_lines[oldEnd].lineFlags & kTxtLineBandSegment))
                    ++oldEnd;
            }
            m_lines.erase(m_lines.begin() + n, m_lines.begin() + static_cast<long>(oldEnd));
            m_lines.insert(m_lines.begin() + n, segments.begin(), segments.end());
        } catch (const std::bad_alloc&) {
            return kBandFailed;
        }
        const LONG last = n + static_cast<LONG>(segments.size()) - 1;
        m_state->lastLine = last;
        cursor.previous = segments.back();
        cursor.penY = bottomY;
        // What follows the band is broken again: its lines may have moved anywhere.
        if (last + 1 < LineCount()) {
            TextLine& below = m_lines[static_cast<size_t>(last + 1)];
            TxtSetLineKind(below, std::max(TxtLineKind(below), kTxtRelayoutBreak));
            below.lineFlags &= ~kTxtLineBandSegment;
        }
        AdvancePastPlaced(cursor, last);
        return kBandPlaced;
    }
}
