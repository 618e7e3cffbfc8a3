// Text along a path: the characters of a single-paragraph story are placed one by one on a
// path (flattened, moved sideways to the baseline's distance and taken into the frame), each
// turned to the path's direction where it stands, through the paragraph's placement table.
#include "text/textstory.h"

#include "foundation/crv.h"
#include "text/text_internal.h"
#include "text/textsplit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Paths longer than this are refused rather than flattened.
constexpr LONG kMaxPathPoints = 1 << 20;

struct PathLine {
    std::vector<POINT> points;
    std::vector<double> lengths; // cumulative length at every point
    double Length() const { return lengths.empty() ? 0.0 : lengths.back(); }
};

// The path flattened into one polyline (the points of every subpath in order).
bool Flatten(const POINT* points, const BYTE* types, LONG count, std::vector<POINT>& out)
{
    if (count < 2 || count > kMaxPathPoints || !CrvNodeTypesAreValid(types, count))
        return false;
    const int room = CrvFlatPointCount32(points, types, count);
    if (room < 2)
        return false;
    out.resize(static_cast<size_t>(room));
    std::vector<BYTE> outTypes(static_cast<size_t>(room));
    const int made = CrvPathToPolyline(points, types, count, out.data(), outTypes.data(), room);
    if (made < 2)
        return false;
    out.resize(static_cast<size_t>(made));
    // Repeated points give no direction.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
              out.end());
    return out.size() >= 2;
}

// The polyline moved sideways by distance (to the left of its direction of travel, y up): each
// point along the mean of the normals of the segments that meet there.
void Offset(std::vector<POINT>& points, double distance, bool closed)
{
    if (distance == 0.0)
        return;
    const size_t n = points.size();
    std::vector<POINT> moved(n);
    auto normal = [&](size_t from, size_t to, double& nx, double& ny) {
        const double dx = points[to].x - points[from].x, dy = points[to].y - points[from].y;
        const double length = std::hypot(dx, dy);
        nx = length > 0 ? -dy / length : 0;
        ny = length > 0 ? dx / length : 0;
    };
    for (size_t i = 0; i < n; ++i) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        const bool hasBefore = i > 0 || closed;
        const bool hasAfter = i + 1 < n || closed;
        if (hasBefore)
            normal(i > 0 ? i - 1 : n - 1, i, ax, ay);
        if (hasAfter)
            normal(i, i + 1 < n ? i + 1 : 0, bx, by);
        double nx = ax + bx, ny = ay + by;
        const double length = std::hypot(nx, ny);
        if (length > 0) {
            nx /= length;
            ny /= length;
        }
        moved[i] = POINT{TxtRoundLong(points[i].x + nx * distance),
                         TxtRoundLong(points[i].y + ny * distance)};
    }
    points.swap(moved);
}

void Measure(PathLine& line)
{
    line.lengths.assign(line.points.size(), 0.0);
    for (size_t i = 1; i < line.points.size(); ++i)
        line.lengths[i] = line.lengths[i - 1] + std::hypot(line.points[i].x - line.points[i - 1].x,
                                                            line.points[i].y - line.points[i - 1].y);
}

// The point at the distance along the polyline and the direction there in degrees.
void PointAt(const PathLine& line, double distance, double& x, double& y, double& angle)
{
    const auto it = std::upper_bound(line.lengths.begin(), line.lengths.end(), distance);
    size_t i = it == line.lengths.begin() ? 1 : static_cast<size_t>(it - line.lengths.begin());
    i = std::min(i, line.points.size() - 1);
    const POINT& a = line.points[i - 1];
    const POINT& b = line.points[i];
    const double span = line.lengths[i] - line.lengths[i - 1];
    const double t = span > 0 ? std::clamp((distance - line.lengths[i - 1]) / span, 0.0, 1.0) : 0.0;
    x = a.x + t * (b.x - a.x);
    y = a.y + t * (b.y - a.y);
    angle = std::atan2(static_cast<double>(b.y - a.y), static_cast<double>(b.x - a.x)) * 180.0 / kPi;
}

// The distance along the closed polyline of its crossing with the line x = c (vertical) or
// y = c: the highest or lowest crossing of a vertical line, the leftmost or rightmost of a
// horizontal one. -1 when there is none.
double CrossingDistance(const PathLine& line, bool vertical, double c, bool greatest)
{
    double best = 0, found = -1;
    const size_t n = line.points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const POINT& a = line.points[i];
        const POINT& b = line.points[i + 1];
        const double pa = vertical ? a.x : a.y, pb = vertical ? b.x : b.y;
        if ((pa > c) == (pb > c))
            continue;
        const double t = (c - pa) / (pb - pa);
        const double across = vertical ? a.y + t * (b.y - a.y) : a.x + t * (b.x - a.x);
        if (found < 0 || (greatest ? across > best : across < best)) {
            best = across;
            found = line.lengths[i] + t * (line.lengths[i + 1] - line.lengths[i]);
        }
    }
    return found;
}

} // namespace

BOOL TxtGetPathFit(const CTextStory* story, TextPathFit* fit)
{
    *fit = TextPathFit{};
    if (!TxtHasPath(story))
        return FALSE;
    *fit = story->state()->path->fit;
    return TRUE;
}

namespace {

// A character that keeps its distance along the path through a refit.
struct PathAnchor {
    LONG index;
    double distance;
};

// The fit itself; with an anchor the start along the path is the one that leaves the anchor's
// character where it stands (a refit after an edit) instead of where the parameters put it.
BOOL FitStoryToPath(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                    LONG kind, const TextPathFit& fit, BOOL reversed, const PathAnchor* anchor)
{
    if (!story || !story->valid() || !TxtIsSingleParagraph(story) || kind == 0 || !points ||
        !types)
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    TextAttrSet set{};
    if (!para.ResolveLayoutAttrs(set))
        return FALSE;
    const bool closed = kind != kTxtPathOpen;
    const LONG* words = fit.words;
    const double direction = ((words[kTxtFitSide] != 0) != (reversed != FALSE)) ? -1.0 : 1.0;
    const double angleOffset = direction < 0 ? 180.0 : 0.0;
    const bool upright = words[kTxtFitOrientation] == 1;

    PathLine path;
    std::unique_ptr<TextPathRecord> record;
    try {
        if (!Flatten(points, types, count, path.points))
            return FALSE;
        record.reset(new TextPathRecord);
        record->pathWords[0] = reversed ? 1 : 0;
        record->pathWords[1] = kind;
        record->nodeTypes.assign(types, types + count);
        for (LONG i = 0; i < count; ++i) {
            record->points.push_back(points[i].x);
            record->points.push_back(points[i].y);
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    record->fit = fit;

    // The characters stand on the frame's lines first, without placements.
    para.DropPlacements();
    story->InvalidateLayout();
    if (!story->LayoutThroughFrame(0) || story->LineCount() == 0)
        return FALSE;
    const AffineMatrix& transform = story->Frame(0)->shape.transform;

    // The baseline's distance from the path: given, on it, or from the text's ink box.
    double baseline = 0;
    const LONG vertical = words[kTxtFitVertical];
    if (vertical == 0) {
        baseline = words[kTxtFitDistance];
    } else if (vertical >= 1 && vertical <= 3) {
        // The ink of the glyphs about the first line's baseline, from the outline of the
        // laid-out text; text without glyphs has none and stands on the path.
        RECT box{};
        TextOutlineHeader header{};
        POINT* glyphPoints = nullptr;
        BYTE* glyphTypes = nullptr;
        if (TxtBuildTextOutline(story, &header, &glyphPoints, &glyphTypes, nullptr, nullptr) &&
            header.pointCount > 0) {
            const LONG y0 = story->Line(0)->y;
            box.top = story->state()->outlineBounds.top - y0;
            box.bottom = story->state()->outlineBounds.bottom - y0;
        }
        std::free(glyphPoints);
        std::free(glyphTypes);
        float sx = 1, sy = 1;
        MatGetScale(&transform, &sx, &sy);
        const double height = box.top * static_cast<double>(sy);
        const double depth = box.bottom * static_cast<double>(sy);
        baseline = vertical == 1 ? -depth : vertical == 2 ? -height : -(height + depth) / 2;
    }
    try {
        Offset(path.points, baseline * direction, closed);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    MatInverseTransformPoints(path.points.data(), &transform, static_cast<int>(path.points.size()));
    if (closed)
        path.points.push_back(path.points.front());
    Measure(path);
    const double length = path.Length();
    if (!(length > 0))
        return FALSE;

    if (!para.CreatePlacements())
        return FALSE;
    para.SetPathOrientation(words[kTxtFitOrientation]);
    // Where each character stands on its line, and how wide it is.
    const LONG n = para.length();
    std::vector<POINT> at(static_cast<size_t>(n));
    std::vector<LONG> widths(static_cast<size_t>(n));
    std::vector<LONG> sizes(static_cast<size_t>(n));
    for (LONG l = 0; l < story->LineCount(); ++l) {
        const TextLine& line = *story->Line(l);
        LONG start = 0, end = 0;
        if (line.paragraph != 0 || !story->GetLineRange(l, &start, &end))
            continue;
        for (LONG i = std::max<LONG>(start, 0); i <= end && i < n; ++i) {
            at[static_cast<size_t>(i)] =
                para.CharPosition(i, start, end, line.x, line.y, line.justify, FALSE, FALSE, set);
            widths[static_cast<size_t>(i)] = para.Advance(i, line.justify, set);
        }
    }
    LONG left = 0, right = 0;
    for (LONG i = 0; i < n; ++i) {
        TextAttrSet cell{};
        para.GetAttrsAt(i, cell);
        sizes[static_cast<size_t>(i)] = std::max<LONG>(cell.size, 1);
        const LONG x = at[static_cast<size_t>(i)].x;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x + widths[0] : std::max(right, x + widths[static_cast<size_t>(i)]);
    }
    const double middle = (static_cast<double>(left) + right) / 2;

    // The start along the path: given, or from the alignment, kept for the next fit.
    const LONG horizontal = words[kTxtFitHorizontal];
    double start = 0;
    if (anchor && anchor->index < n) {
        const size_t k = static_cast<size_t>(anchor->index);
        start = anchor->distance - (at[k].x + widths[k] / 2.0) * direction;
        if (!words[kTxtFitFixedStart])
            record->fit.words[kTxtFitStart] = TxtRoundLong(start / length * 10000);
    } else if (words[kTxtFitFixedStart]) {
        start = std::round(words[kTxtFitStart] * length * 0.0001);
    } else {
        double origin = direction > 0 ? 0 : length, term = -left;
        if (closed) {
            term = -middle;
            LONG minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
            for (const POINT& p : path.points) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const double cx = (static_cast<double>(minX) + maxX) / 2;
            const double cy = (static_cast<double>(minY) + maxY) / 2;
            double reference = -1;
            if (horizontal == 1 || horizontal == 3)
                reference = CrossingDistance(path, true, cx, horizontal == 1);
            else if (horizontal == 2 || horizontal == 4)
                reference = CrossingDistance(path, false, cy, horizontal == 4);
            origin = reference >= 0 ? reference : 0;
        } else if (horizontal == 2) {
            term = length - right;
        } else if (horizontal == 3) {
            term = length / 2 - middle;
        }
        start = origin + (words[kTxtFitStartDistance] + term) * direction;
        record->fit.words[kTxtFitStart] = TxtRoundLong(start / length * 10000);
    }

    // Each character's centre goes to its distance along the path; its origin lies half its
    // width back along the direction of travel there.
    for (LONG i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        double distance = start + (at[k].x + widths[k] / 2.0) * direction;
        if (closed)
            distance = std::fmod(std::fmod(distance, length) + length, length);
        else
            distance = std::clamp(distance, 0.0, length);
        double x = 0, y = 0, angle = 0;
        PointAt(path, distance, x, y, angle);
        angle += angleOffset;
        const double radians = angle * kPi / 180.0;
        x -= widths[k] / 2.0 * std::cos(radians);
        y -= widths[k] / 2.0 * std::sin(radians);
        double turn = upright ? 0.0 : std::fmod(angle, 360.0);
        if (turn <= -180.0)
            turn += 360.0;
        else if (turn > 180.0)
            turn -= 360.0;
        TextPlacement& placement = *para.PlacementAt(i);
        const double size = sizes[k];
        placement.horzOffset = TxtRoundLong((x - at[k].x) * 100.0 / size - set.horzOffset);
        placement.vertOffset = TxtRoundLong((y - at[k].y) * 100.0 / size - set.vertOffset);
        placement.rotation = TxtRoundLong(turn * 1000000.0);
        placement.pathDistance = TxtRoundLong(distance);
        placement.pathVertical = TxtRoundLong(baseline);
        placement.pathShift = 0;
    }
    story->state()->path = std::move(record);
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return TRUE;
}

} // namespace

BOOL TxtFitToPath(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                  LONG kind, const TextPathFit& fit, BOOL reversed)
{
    return FitStoryToPath(story, points, types, count, kind, fit, reversed, nullptr);
}

BOOL CTextStory::RefitOnEdit(LONG offset)
{
    if (!TxtHasPath(this))
        return TRUE;
    // The record is replaced by the fit: its path and parameters are taken out first.
    const TextPathRecord& record = *m_state->path;
    const LONG count = static_cast<LONG>(record.nodeTypes.size());
    std::vector<POINT> points(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] = POINT{record.points[static_cast<size_t>(2 * i)],
                                               record.points[static_cast<size_t>(2 * i + 1)]};
    const std::vector<BYTE> types = record.nodeTypes;
    const TextPathFit fit = record.fit;
    const BOOL reversed = record.pathWords[0];
    const LONG kind = record.pathWords[1];
    // The first character stays where it stands on the path when the edit left it alone, so
    // the text before the edit keeps its place (its line may have moved with the alignment);
    // an edit at the start fits the text from the start the last fit kept.
    PathAnchor anchor{-1, 0};
    CTextPara& para = *Paragraph(0);
    if (offset > 0 && para.length() > 0)
        if (const TextPlacement* first = para.PlacementAt(0))
            anchor = PathAnchor{0, static_cast<double>(first->pathDistance)};
    TextPathFit kept = fit;
    if (anchor.index < 0)
        kept.words[kTxtFitFixedStart] = 1;
    if (FitStoryToPath(this, points.data(), types.data(), count, kind, kept, reversed,
                       anchor.index < 0 ? nullptr : &anchor)) {
        m_state->path->fit.words[kTxtFitFixedStart] = fit.words[kTxtFitFixedStart];
        return TRUE;
    }
    // The characters would stand where their old places put them against the changed lines.
    Paragraph(0)->DropPlacements();
    InvalidateLayout();
    return FALSE;
}

BOOL TxtRemovePath(CTextStory* story, BOOL keep)
{
    if (!TxtHasPath(story))
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    BOOL kept = TRUE;
    if (keep && para.placements()) {
        // Each character takes its place as its own offsets and rotation.
        TextAttrSet style{};
        kept = para.ResolveLayoutAttrs(style);
        for (LONG i = 0; kept && i < para.length(); ++i) {
            const TextPlacement placement = *para.PlacementAt(i);
            TextAttrSet request{};
            para.GetAttrsAt(i, request);
            request.marks = kTxtMarkHorzOffset | kTxtMarkVertOffset | kTxtMarkRotation;
            request.marks2 = 0;
            request.horzOffset += placement.horzOffset;
            request.vertOffset += placement.vertOffset;
            request.rotation += placement.rotation;
            kept = para.ApplyCharAttrsToCell(i, request, style, TRUE);
        }
    }
    para.DropPlacements();
    if (!keep || para.pathOrientation() == 2 || para.pathOrientation() == 3)
        para.SetPathOrientation(0);
    story->state()->path.reset();
    story->InvalidateLayout();
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return kept;
}
