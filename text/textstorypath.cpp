// Text along a path: the characters of a single-paragraph story are placed one by one on a
// path (flattened, moved sideways to the baseline's distance and taken into the frame), each
// turned to the path's direction where it stands, through the paragraph's placement table.
#include "text/textstory.h"

#include "foundation/crv.h"
#include "foundation/geom.h"
#include "foundation/scaleddc.h"
#include "text/text_internal.h"
#include "text/textpathfit.h"
#include "text/textsplit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Paths longer than this are refused rather than flattened.
constexpr LONG kMaxPathPoints = 1 << 20;

using PathLine = TextPathLine;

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

// The polyline moved sideways by distance (to the left of its direction of travel, y up), so
// that every segment runs at that distance from its own: each point along the bisector of the
// segments that meet there, as far as keeps both at the distance (a mitre, at most four times
// the distance at a sharp turn). A closed polyline that comes back to its first point moves
// that point once, as the corner it is.
void Offset(std::vector<POINT>& points, double distance, bool closed)
{
    if (distance == 0.0)
        return;
    constexpr double kMitreLimit = 4.0;
    const size_t n = points.size();
    const bool repeatsFirst = closed && n > 2 && points[n - 1].x == points[0].x &&
                              points[n - 1].y == points[0].y;
    const size_t ring = repeatsFirst ? n - 1 : n;
    std::vector<POINT> moved(n);
    auto normal = [&](size_t from, size_t to, double& nx, double& ny) {
        const double dx = points[to].x - points[from].x, dy = points[to].y - points[from].y;
        const double length = std::hypot(dx, dy);
        nx = length > 0 ? -dy / length : 0;
        ny = length > 0 ? dx / length : 0;
    };
    for (size_t i = 0; i < ring; ++i) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        const bool hasBefore = i > 0 || closed;
        const bool hasAfter = i + 1 < ring || closed;
        if (hasBefore)
            normal(i > 0 ? i - 1 : ring - 1, i, ax, ay);
        if (hasAfter)
            normal(i, i + 1 < ring ? i + 1 : 0, bx, by);
        double mx = ax + bx, my = ay + by;
        const double turn = 1 + ax * bx + ay * by; // 1 + cosine of the angle between them
        if ((ax != 0 || ay != 0) && (bx != 0 || by != 0) && turn > 1e-9) {
            mx /= turn;
            my /= turn;
            const double length = std::hypot(mx, my);
            if (length > kMitreLimit) {
                mx *= kMitreLimit / length;
                my *= kMitreLimit / length;
            }
        } else {
            const double length = std::hypot(mx, my);
            if (length > 0) {
                mx /= length;
                my /= length;
            }
        }
        moved[i] = POINT{TxtRoundLong(points[i].x + mx * distance),
                         TxtRoundLong(points[i].y + my * distance)};
    }
    if (repeatsFirst)
        moved[n - 1] = moved[0];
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

// The distance along the polyline of its point nearest to p.
double PathNearestDistance(const PathLine& line, const POINT& p)
{
    double best = -1, found = 0;
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        const double ax = line.points[i].x, ay = line.points[i].y;
        const double dx = line.points[i + 1].x - ax, dy = line.points[i + 1].y - ay;
        const double span = dx * dx + dy * dy;
        const double t = span > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / span, 0.0, 1.0) : 0.0;
        const double off = std::hypot(ax + t * dx - p.x, ay + t * dy - p.y);
        if (best < 0 || off < best) {
            best = off;
            found = line.lengths[i] + t * (line.lengths[i + 1] - line.lengths[i]);
        }
    }
    return found;
}

// The flattened path as the baseline runs: moved sideways by offset, taken into the frame and
// closed when the path is a closed shape, with its lengths.
bool PathBaseline(double offset, bool closed, const AffineMatrix& transform, PathLine& line)
{
    try {
        Offset(line.points, offset, closed);
        MatInverseTransformPoints(line.points.data(), &transform, static_cast<int>(line.points.size()));
        if (closed)
            line.points.push_back(line.points.front());
        Measure(line);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return line.Length() > 0;
}

// Where each character of the story's laid-out paragraph stands on its line, its advance and
// its size.
bool PathCharacterPlaces(CTextStory* story, CTextPara& para, const TextAttrSet& set, TextPathWork& work)
{
    const LONG n = para.length();
    try {
        work.at.assign(static_cast<size_t>(n), POINT{});
        work.widths.assign(static_cast<size_t>(n), 0);
        work.sizes.assign(static_cast<size_t>(n), 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    work.styleHorzOffset = set.horzOffset;
    work.styleVertOffset = set.vertOffset;
    for (LONG l = 0; l < story->LineCount(); ++l) {
        const TextLine& line = *story->Line(l);
        LONG start = 0, end = 0;
        if (line.paragraph != 0 || !story->GetLineRange(l, &start, &end))
            continue;
        for (LONG i = std::max<LONG>(start, 0); i <= end && i < n; ++i) {
            work.at[static_cast<size_t>(i)] =
                para.CharPosition(i, start, end, line.x, line.y, line.justify, FALSE, FALSE, set);
            work.widths[static_cast<size_t>(i)] = para.Advance(i, line.justify, set);
        }
    }
    for (LONG i = 0; i < n; ++i) {
        TextAttrSet cell{};
        para.GetAttrsAt(i, cell);
        work.sizes[static_cast<size_t>(i)] = std::max<LONG>(cell.size, 1);
    }
    return true;
}

// The fit's mode from its parameters and the path record's reversed flag and kind.
void PathFitMode(const TextPathFit& fit, BOOL reversed, LONG kind, TextPathWork& work)
{
    const LONG* words = fit.words;
    work.closed = kind != kTxtPathOpen;
    work.direction = ((words[kTxtFitSide] != 0) != (reversed != FALSE)) ? -1.0 : 1.0;
    work.angleOffset = work.direction < 0 ? 180.0 : 0.0;
    work.upright = words[kTxtFitOrientation] == 1;
}

// Where character i goes on the path with its extra distance along it: its centre goes to its
// distance along the path, wrapped round a closed path or held to an open one's ends; its
// origin lies half its width back along the direction of travel there, turned with the path
// (turn, degrees in (-180, 180]) unless upright. onPath is false for a character that fell
// beyond an open path's end.
struct PathPlace {
    double x, y, turn, distance, shift;
    bool onPath;
};

PathPlace PathPlaceOf(const TextPathWork& work, LONG i, double shift)
{
    const size_t k = static_cast<size_t>(i);
    const double length = work.path.Length();
    PathPlace place{0, 0, 0, 0, shift, true};
    double distance = work.start + (work.at[k].x + shift + work.widths[k] / 2.0) * work.direction;
    if (work.closed) {
        distance = std::fmod(std::fmod(distance, length) + length, length);
    } else {
        place.onPath = distance >= 0 && distance <= length;
        distance = std::clamp(distance, 0.0, length);
    }
    place.distance = distance;
    double angle = 0;
    PointAt(work.path, distance, place.x, place.y, angle);
    angle += work.angleOffset;
    const double radians = angle * kPi / 180.0;
    place.x -= work.widths[k] / 2.0 * std::cos(radians);
    place.y -= work.widths[k] / 2.0 * std::sin(radians);
    place.turn = work.upright ? 0.0 : std::fmod(angle, 360.0);
    if (place.turn <= -180.0)
        place.turn += 360.0;
    else if (place.turn > 180.0)
        place.turn -= 360.0;
    return place;
}

// Keeps the place as the character's placement, against its place on its line.
void PathStorePlace(const TextPathWork& work, CTextPara& para, LONG i, const PathPlace& place)
{
    const size_t k = static_cast<size_t>(i);
    TextPlacement& placement = *para.PlacementAt(i);
    const double size = work.sizes[k];
    placement.horzOffset = TxtRoundLong((place.x - work.at[k].x) * 100.0 / size - work.styleHorzOffset);
    placement.vertOffset = TxtRoundLong((place.y - work.at[k].y) * 100.0 / size - work.styleVertOffset);
    placement.rotation = TxtRoundLong(place.turn * 1000000.0);
    placement.pathDistance = TxtRoundLong(place.distance);
    placement.pathVertical = TxtRoundLong(work.baseline);
    placement.pathShift = TxtRoundLong(place.shift);
}

bool PathPlaceCharacter(const TextPathWork& work, CTextPara& para, LONG i, double shift)
{
    const PathPlace place = PathPlaceOf(work, i, shift);
    PathStorePlace(work, para, i, place);
    return place.onPath;
}

// A character's glyph rings turned and moved to its place.
using PathGlyphRings = std::vector<std::vector<POINT>>;

PathGlyphRings PathPlacedRings(const PathGlyphRings& rings, const PathPlace& place)
{
    const double radians = place.turn * kPi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    PathGlyphRings placed = rings;
    for (auto& ring : placed)
        for (POINT& p : ring) {
            const double x = p.x, y = p.y;
            p = POINT{TxtRoundLong(place.x + x * c - y * s), TxtRoundLong(place.y + x * s + y * c)};
        }
    return placed;
}

RECT PathRingsBounds(const PathGlyphRings& rings)
{
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& ring : rings)
        for (const POINT& p : ring) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

// Whether an edge of one glyph crosses an edge of the other.
bool PathGlyphsCross(const PathGlyphRings& one, const PathGlyphRings& other)
{
    const RECT a = PathRingsBounds(one), b = PathRingsBounds(other);
    if (a.left > b.right || b.left > a.right || a.top > b.bottom || b.top > a.bottom)
        return false;
    auto edges = [](const PathGlyphRings& rings, auto visit) {
        for (const auto& ring : rings)
            for (size_t i = 0; i < ring.size(); ++i)
                if (visit(ring[i], ring[(i + 1) % ring.size()]))
                    return true;
        return false;
    };
    return edges(one, [&](const POINT& p1, const POINT& p2) {
        if (std::max(p1.x, p2.x) < b.left || std::min(p1.x, p2.x) > b.right ||
            std::max(p1.y, p2.y) < b.top || std::min(p1.y, p2.y) > b.bottom)
            return false;
        return edges(other, [&](const POINT& p3, const POINT& p4) {
            return GeomIntersectLines(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, nullptr,
                                      nullptr, TRUE, nullptr, nullptr) != 0;
        });
    });
}

// Places every character, first from the anchor back to the first, then from the one after the
// anchor on to the last, each with its own extra distance. With the glyph rings of the
// characters (overlap avoidance), a character whose glyph crosses that of the one placed just
// before it in the pass moves on away from the anchor a step at a time; one that would move
// more than 60 steps stays where it was first put. The avoidance shift carries over to the
// characters after it in the pass, so that the text does not bunch up behind a moved one.
// From the first character on, the first `known` characters are placed with the shifts a fit
// found for them before (an edit left them and the ones before them alone), without testing
// them again. Each character's shift, as placed, goes into placedShifts.
void PathPlaceAll(const TextPathWork& work, CTextPara& para, const std::vector<double>& shifts,
                  LONG anchor, const std::vector<PathGlyphRings>* rings,
                  const std::vector<double>& knownShifts, LONG known,
                  std::vector<double>& placedShifts)
{
    const LONG n = para.length();
    if (n == 0)
        return;
    anchor = std::clamp<LONG>(anchor, 0, n - 1);
    if (anchor != 0)
        known = 0;
    known = std::min<LONG>(known, static_cast<LONG>(knownShifts.size()));
    const double step = std::max(1.0, work.sizes[0] / 20.0);
    std::vector<PathGlyphRings> placed(rings ? static_cast<size_t>(n) : 0);
    auto pass = [&](LONG from, LONG to, LONG way) {
        double carried = 0;
        for (LONG i = from; i != to; i += way) {
            const size_t k = static_cast<size_t>(i);
            if (i < known) {
                const PathPlace place = PathPlaceOf(work, i, knownShifts[k]);
                carried = place.shift - shifts[k];
                // Only the last of them is a neighbour that is tested against.
                if (rings && i + 1 == known)
                    placed[k] = PathPlacedRings((*rings)[k], place);
                PathStorePlace(work, para, i, place);
                placedShifts[k] = place.shift;
                continue;
            }
            PathPlace place = PathPlaceOf(work, i, shifts[k] + carried);
            const LONG neighbour = i - way;
            if (rings && neighbour >= 0 && neighbour < n && i != anchor) {
                const PathPlace first = place;
                placed[k] = PathPlacedRings((*rings)[k], place);
                while (PathGlyphsCross(placed[k], placed[static_cast<size_t>(neighbour)])) {
                    if (std::fabs(place.shift + way * step - first.shift) > 60 * step) {
                        place = first;
                        break;
                    }
                    place = PathPlaceOf(work, i, place.shift + way * step);
                    placed[k] = PathPlacedRings((*rings)[k], place);
                }
                carried = place.shift - shifts[k];
            }
            if (rings)
                placed[k] = PathPlacedRings((*rings)[k], place);
            PathStorePlace(work, para, i, place);
            placedShifts[k] = place.shift;
        }
    };
    pass(anchor, -1, -1);
    pass(anchor + 1, n, 1);
}

// The points of a path record.
std::vector<POINT> PathRecordPoints(const TextPathRecord& record)
{
    std::vector<POINT> points(record.nodeTypes.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = POINT{record.points[2 * i], record.points[2 * i + 1]};
    return points;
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

BOOL TxtSetPathFit(CTextStory* story, const TextPathFit& fit)
{
    if (!story || !story->valid() || !TxtIsSingleParagraph(story))
        return FALSE;
    TextStoryState& state = *story->state();
    if (!state.path) {
        state.path.reset(new (std::nothrow) TextPathRecord);
        if (!state.path)
            return FALSE;
        state.path->pathWords[0] = 0;
        state.path->pathWords[1] = 0;
    }
    state.path->fit = fit;
    return TRUE;
}

BOOL TxtSetPathPoints(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                      BOOL reversed, LONG kind)
{
    if (!TxtHasPath(story) || !points || !types || count < 2 || count > kMaxPathPoints ||
        !CrvNodeTypesAreValid(types, count))
        return FALSE;
    TextPathRecord& record = *story->state()->path;
    try {
        std::vector<LONG> xy(static_cast<size_t>(2 * count));
        for (LONG i = 0; i < count; ++i) {
            xy[static_cast<size_t>(2 * i)] = points[i].x;
            xy[static_cast<size_t>(2 * i + 1)] = points[i].y;
        }
        record.nodeTypes.assign(types, types + count);
        record.points.swap(xy);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // A record that gains or loses its path changes how a line break lays out.
    if ((record.pathWords[1] != 0) != (kind != 0))
        story->InvalidateLayout();
    record.pathWords[0] = reversed ? 1 : 0;
    record.pathWords[1] = kind;
    record.fitted = FALSE;
    if (TextPathCache* cache = story->state()->pathCache.get())
        cache->Forget();
    return TRUE;
}

namespace {

// What a refit after an edit takes over from the fit before it: the first character stays
// where it stands, and the characters before `first` keep the places the cache says (when
// the edit left them alone).
struct PathRefit {
    LONG first;
    TextPathCache* cache;
};

// Draws the line along which the baseline runs on the host's context, with the pen.
void DrawFitLine(ScaledDC* context, const std::vector<POINT>& line, int pen)
{
    if (!context || line.size() < 2)
        return;
    std::vector<POINT> device(line.size());
    SdcLPtoDPClamped(context, line.data(), device.data(), static_cast<int>(line.size()));
    const int oldRop = SetROP2(context->hdc, R2_COPYPEN);
    const HGDIOBJ oldPen = SelectObject(context->hdc, GetStockObject(pen));
    (void)Polyline(context->hdc, device.data(), static_cast<int>(device.size()));
    SelectObject(context->hdc, oldPen);
    SetROP2(context->hdc, oldRop);
}

// Whether the cache's entries before `first` still stand as the fit before left them: the
// same glyphs at the same places on their lines (against the first character), the same
// advances and sizes, and the placements that fit gave them. The first that does not, or
// `first`.
LONG PathFirstChanged(const TextPathCache& cache, const TextPathWork& work,
                      const std::vector<TextPlacement>& before,
                      const std::vector<TextGlyphKey>& keptKeys,
                      const std::vector<TextGlyphKey>& keys, LONG first)
{
    const LONG n = static_cast<LONG>(work.at.size());
    if (static_cast<LONG>(cache.at.size()) != n || static_cast<LONG>(cache.placed.size()) != n ||
        static_cast<LONG>(cache.shifts.size()) != n || static_cast<LONG>(before.size()) < std::min(first, n))
        return 0;
    const bool withKeys = static_cast<LONG>(keys.size()) == n && static_cast<LONG>(keptKeys.size()) == n;
    for (LONG i = 0; i < std::min(first, n); ++i) {
        const size_t k = static_cast<size_t>(i);
        const TextPlacement &was = cache.placed[k], &is = before[k];
        if (work.at[k].x - work.at[0].x != cache.at[k].x - cache.at[0].x ||
            work.at[k].y - work.at[0].y != cache.at[k].y - cache.at[0].y ||
            work.widths[k] != cache.widths[k] || work.sizes[k] != cache.sizes[k] ||
            (withKeys && keys[k] != keptKeys[k]) || was.horzOffset != is.horzOffset ||
            was.vertOffset != is.vertOffset || was.rotation != is.rotation ||
            was.pathDistance != is.pathDistance || was.pathShift != is.pathShift)
            return i;
    }
    return std::min(first, n);
}

// The fit itself (FitToPath over the story's only paragraph). With a refit the first
// character stays where the last fit put it (its line may have moved with the alignment)
// instead of where the parameters put it, and with the refit's cache the characters before
// the edit keep their places, the glyphs of unchanged characters are not built again and the
// path is reused while the baseline stays where it was. With a fixed start every character
// keeps the extra distance along the path it was given.
BOOL FitStoryToPath(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                    LONG kind, const TextPathFit& fit, BOOL reversed, const PathRefit* refit)
{
    if (!story || !story->valid() || !TxtIsSingleParagraph(story) || kind == 0 || !points ||
        !types)
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    TextAttrSet set{};
    if (!para.ResolveLayoutAttrs(set))
        return FALSE;
    const LONG* words = fit.words;
    TextPathWork work;
    PathFitMode(fit, reversed, kind, work);
    TextPathCache* cache = refit ? refit->cache : nullptr;
    const TextPathRecord* last = story->state()->path.get();
    // Where the first character stands: known exactly from a fit of this session, else (a
    // record read back) from its placement.
    const TextPlacement* firstPlaced = para.PlacementAt(0);
    const bool keepFirst = refit && refit->first > 0 && last && (last->fitted || firstPlaced);
    const double firstDistance = firstPlaced ? firstPlaced->pathDistance : 0;

    std::unique_ptr<TextPathRecord> record;
    std::vector<double> shifts;
    std::vector<TextPlacement> before;
    try {
        record.reset(new TextPathRecord);
        record->pathWords[0] = reversed ? 1 : 0;
        record->pathWords[1] = kind;
        record->nodeTypes.assign(types, types + count);
        for (LONG i = 0; i < count; ++i) {
            record->points.push_back(points[i].x);
            record->points.push_back(points[i].y);
        }
        shifts.assign(static_cast<size_t>(para.length()), 0.0);
        if (keepFirst && cache)
            for (LONG i = 0; i < std::min(refit->first, para.length()); ++i)
                before.push_back(para.PlacementAt(i) ? *para.PlacementAt(i) : TextPlacement{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    record->fit = fit;
    if (words[kTxtFitFixedStart])
        for (LONG i = 0; i < para.length(); ++i)
            if (const TextPlacement* placement = para.PlacementAt(i))
                shifts[static_cast<size_t>(i)] = placement->pathShift;

    // The characters stand on the frame's lines first, without placements, laid out as text on
    // a path (so a line break does not start a new line over the first). Should the fit fail,
    // text that lies on no path is laid out for its frame again.
    para.DropPlacements();
    story->InvalidateLayout();
    struct FitLayout {
        CTextStory* story;
        bool done = false;
        ~FitLayout()
        {
            if (!done && !TxtLiesOnPath(story))
                story->InvalidateLayout();
        }
    } fitLayout{story};
    story->state()->fittingPath = TRUE;
    const BOOL laidOut = story->LayoutThroughFrame(0);
    story->state()->fittingPath = FALSE;
    if (!laidOut || story->LineCount() == 0)
        return FALSE;
    const AffineMatrix& transform = story->Frame(0)->shape.transform;

    // The baseline's distance from the path: given, on it, or from the text's ink box.
    const LONG vertical = words[kTxtFitVertical];
    if (vertical == 0) {
        work.baseline = words[kTxtFitDistance];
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
        work.baseline = vertical == 1 ? -depth : vertical == 2 ? -height : -(height + depth) / 2;
    }
    // The path as the baseline runs: the cache's while the baseline and the frame stay where
    // they were (the path itself is the same through an edit), else flattened and moved anew.
    const bool pathKept = cache && !cache->path.points.empty() && cache->baseline == work.baseline &&
                          std::memcmp(&cache->transform, &transform, sizeof transform) == 0;
    try {
        if (pathKept) {
            work.path = cache->path;
        } else {
            if (!Flatten(points, types, count, work.path.points))
                return FALSE;
            std::vector<POINT> feedback;
            if (cache) {
                feedback = work.path.points;
                Offset(feedback, work.baseline * work.direction, work.closed);
                if (work.closed)
                    feedback.push_back(feedback.front());
            }
            if (!PathBaseline(work.baseline * work.direction, work.closed, transform, work.path))
                return FALSE;
            if (cache) {
                cache->path = work.path;
                cache->baseline = work.baseline;
                cache->transform = transform;
                cache->feedback.swap(feedback);
            }
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const double length = work.path.Length();

    if (!para.CreatePlacements() || !PathCharacterPlaces(story, para, set, work))
        return FALSE;
    para.SetPathOrientation(words[kTxtFitOrientation]);
    const LONG n = para.length();
    LONG left = 0, right = 0;
    for (LONG i = 0; i < n; ++i) {
        const LONG x = work.at[static_cast<size_t>(i)].x;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x + work.widths[0] : std::max(right, x + work.widths[static_cast<size_t>(i)]);
    }
    const double middle = (static_cast<double>(left) + right) / 2;

    // The start along the path: the one that leaves the first character where it stood, given,
    // or from the alignment, kept for the next fit.
    const LONG horizontal = words[kTxtFitHorizontal];
    const double direction = work.direction;
    double& start = work.start;
    if (keepFirst && n > 0) {
        start = last->fitted ? last->fittedStart + (last->fittedFirstX - work.at[0].x) * direction
                             : firstDistance - (work.at[0].x + shifts[0] + work.widths[0] / 2.0) * direction;
        if (!words[kTxtFitFixedStart])
            record->fit.words[kTxtFitStart] = TxtRoundLong(start / length * 10000);
    } else if (words[kTxtFitFixedStart]) {
        start = std::round(words[kTxtFitStart] * length * 0.0001);
    } else {
        double origin = direction > 0 ? 0 : length, term = -left;
        if (work.closed) {
            term = -middle;
            LONG minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
            for (const POINT& p : work.path.points) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const double cx = (static_cast<double>(minX) + maxX) / 2;
            const double cy = (static_cast<double>(minY) + maxY) / 2;
            double reference = -1;
            if (horizontal == 1 || horizontal == 3)
                reference = CrossingDistance(work.path, true, cx, horizontal == 1);
            else if (horizontal == 2 || horizontal == 4)
                reference = CrossingDistance(work.path, false, cy, horizontal == 4);
            origin = reference >= 0 ? reference : 0;
        } else if (horizontal == 2) {
            term = length - right;
        } else if (horizontal == 3) {
            term = length / 2 - middle;
        }
        start = origin + (words[kTxtFitStartDistance] + term) * direction;
        record->fit.words[kTxtFitStart] = TxtRoundLong(start / length * 10000);
    }

    // The character the placing starts from: the first when it stays where it stood, and for
    // text from the path's start; the last for text that ends at the path's end, the middle one
    // for centred text and on closed shapes.
    LONG from = 0;
    if (!keepFirst) {
        from = horizontal == 2 && !work.closed ? n - 1 : 0;
        if (work.closed || horizontal == 3)
            for (LONG i = 0; i < n; ++i)
                if (std::fabs(work.at[static_cast<size_t>(i)].x - middle) <
                    std::fabs(work.at[static_cast<size_t>(from)].x - middle))
                    from = i;
    }
    // Neighbours are kept from overlapping where the characters are free to move along the
    // path: not from a fixed start, not in a skewed orientation, and not round a closed shape
    // on its own side, where the characters turn outwards and spread.
    const LONG orientation = words[kTxtFitOrientation];
    const bool avoid = !words[kTxtFitFixedStart] && orientation != 2 && orientation != 3 &&
                       !(words[kTxtFitSide] == 0 && orientation != 1 && work.closed) && n >= 2;
    std::vector<PathGlyphRings> madeRings;
    std::vector<TextGlyphKey> madeKeys;
    std::vector<PathGlyphRings>& rings = cache ? cache->rings : madeRings;
    std::vector<TextGlyphKey>& keys = cache ? cache->keys : madeKeys;
    std::vector<TextGlyphKey> keptKeys;
    try {
        keptKeys = keys;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const bool haveRings = avoid && para.GlyphRings(rings, keys);
    // The characters before the edit keep their places when nothing under them changed and the
    // path stayed where it was.
    LONG known = 0;
    if (keepFirst && cache && pathKept)
        known = PathFirstChanged(*cache, work, before, keptKeys, haveRings ? keys : keptKeys,
                                 refit->first);
    std::vector<double> placedShifts;
    try {
        placedShifts.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const std::vector<double> noShifts;
    PathPlaceAll(work, para, shifts, from, haveRings ? &rings : nullptr,
                 known > 0 ? cache->shifts : noShifts, known, placedShifts);
    if (cache) {
        try {
            cache->at = work.at;
            cache->widths = work.widths;
            cache->sizes = work.sizes;
            cache->shifts.swap(placedShifts);
            cache->placed.resize(static_cast<size_t>(n));
            for (LONG i = 0; i < n; ++i)
                cache->placed[static_cast<size_t>(i)] = *para.PlacementAt(i);
        } catch (const std::bad_alloc&) {
            cache->at.clear(); // not in step: the next refit places every character
        }
    }
    record->fitted = TRUE;
    record->fittedStart = start;
    record->fittedFirstX = n > 0 ? work.at[0].x : 0;
    story->state()->path = std::move(record);
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    fitLayout.done = true;
    return TRUE;
}

} // namespace

void TextPathCache::Forget()
{
    at.clear();
    path = TextPathLine{};
}

void TextPathCache::Follow(LONG offset, LONG count)
{
    const LONG size = static_cast<LONG>(at.size());
    if (count == 0 || size == 0)
        return;
    offset = std::clamp<LONG>(offset, 0, size);
    const auto follow = [&](auto& entries) {
        if (static_cast<LONG>(entries.size()) != size)
            return;
        using Entry = typename std::decay_t<decltype(entries)>::value_type;
        if (count > 0)
            entries.insert(entries.begin() + offset, static_cast<size_t>(count), Entry{});
        else
            entries.erase(entries.begin() + offset,
                          entries.begin() + std::min<LONG>(size, offset - count));
    };
    follow(rings);
    follow(keys);
    follow(at);
    follow(widths);
    follow(sizes);
    follow(shifts);
    follow(placed);
}

BOOL TxtFitToPath(CTextStory* story, const POINT* points, const BYTE* types, LONG count,
                  LONG kind, const TextPathFit& fit, BOOL reversed)
{
    if (!FitStoryToPath(story, points, types, count, kind, fit, reversed, nullptr))
        return FALSE;
    // A new fit leaves nothing of the cache to go on but the line shown, which the next refit
    // takes down.
    if (TextPathCache* cache = story->state()->pathCache.get())
        cache->Forget();
    return TRUE;
}

BOOL CTextStory::RefitOnEdit(ScaledDC* context, LONG offset)
{
    if (!TxtHasPath(this))
        return TRUE;
    // The record is replaced by the fit: its path and parameters are taken out first.
    const TextPathRecord& record = *m_state->path;
    const LONG count = static_cast<LONG>(record.nodeTypes.size());
    const std::vector<POINT> points = PathRecordPoints(record);
    const std::vector<BYTE> types = record.nodeTypes;
    const TextPathFit fit = record.fit;
    const BOOL reversed = record.pathWords[0];
    const LONG kind = record.pathWords[1];
    CTextPara& para = *Paragraph(0);
    // The cache follows the edit: entries for what was put in at the offset, or out.
    std::unique_ptr<TextPathCache>& cache = m_state->pathCache;
    if (!cache)
        cache.reset(new (std::nothrow) TextPathCache);
    else
        cache->Follow(offset, para.length() - static_cast<LONG>(cache->at.size()));
    const bool shown = cache && cache->feedbackShown;
    const std::vector<POINT> wasShown = shown ? cache->feedback : std::vector<POINT>{};
    // The characters from the edit on go to their places anew; an edit at the start places
    // the whole text as a fit does.
    const PathRefit refit{offset, cache.get()};
    if (FitStoryToPath(this, points.data(), types.data(), count, kind, fit, reversed, &refit)) {
        // The line the baseline runs along is shown while the text is edited, drawn again
        // when it moved.
        const auto same = [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; };
        if (cache && context &&
            (!shown || !std::equal(wasShown.begin(), wasShown.end(), cache->feedback.begin(),
                                   cache->feedback.end(), same))) {
            DrawFitLine(context, wasShown, WHITE_PEN);
            DrawFitLine(context, cache->feedback, BLACK_PEN);
            cache->feedbackShown = TRUE;
        }
        return TRUE;
    }
    // The characters would stand where their old places put them against the changed lines.
    Paragraph(0)->DropPlacements();
    InvalidateLayout();
    if (cache)
        cache->Forget();
    return FALSE;
}

void CTextStory::EraseFitFeedback(ScaledDC* context)
{
    TextPathCache* cache = m_state->pathCache.get();
    if (!cache || !cache->feedbackShown)
        return;
    DrawFitLine(context, cache->feedback, WHITE_PEN);
    cache->feedbackShown = FALSE;
}

void CTextStory::RedrawFitFeedback(ScaledDC* context)
{
    const TextPathCache* cache = m_state->pathCache.get();
    if (cache && cache->feedbackShown)
        DrawFitLine(context, cache->feedback, BLACK_PEN);
}

BOOL CTextStory::FitFeedbackBounds(RECT* bounds) const
{
    const TextPathCache* cache = m_state->pathCache.get();
    if (!cache || !cache->feedbackShown || cache->feedback.empty())
        return FALSE;
    RECT box{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    for (const POINT& p : cache->feedback) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
        box.bottom = std::min(box.bottom, p.y);
    }
    *bounds = box;
    return TRUE;
}

BOOL TxtRemovePath(CTextStory* story, BOOL keep)
{
    if (!TxtHasPath(story))
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    BOOL kept = TRUE;
    TextAttrSet style{};
    std::vector<TextPlacement> placements;
    TextPathWork onPath, offPath;
    if (keep && para.placements()) {
        kept = para.ResolveLayoutAttrs(style) && story->LayoutThroughFrame(0) &&
               PathCharacterPlaces(story, para, style, onPath);
        try {
            for (LONG i = 0; kept && i < para.length(); ++i)
                placements.push_back(*para.PlacementAt(i));
        } catch (const std::bad_alloc&) {
            kept = FALSE;
        }
    }
    para.DropPlacements();
    if (!keep || para.pathOrientation() == 2 || para.pathOrientation() == 3)
        para.SetPathOrientation(0);
    story->state()->path.reset();
    if (TextPathCache* cache = story->state()->pathCache.get())
        cache->Forget();
    story->InvalidateLayout();
    if (keep && kept && !placements.empty()) {
        // Off the path a line break ends a line again and moves the characters after it: each
        // character takes its place, against where it now stands, as its own offsets and
        // rotation.
        const bool moved = story->LayoutThroughFrame(0) &&
                           PathCharacterPlaces(story, para, style, offPath);
        for (LONG i = 0; kept && i < para.length(); ++i) {
            const size_t k = static_cast<size_t>(i);
            const TextPlacement& placement = placements[k];
            TextAttrSet request{};
            para.GetAttrsAt(i, request);
            request.marks = kTxtMarkHorzOffset | kTxtMarkVertOffset | kTxtMarkRotation;
            request.marks2 = 0;
            request.horzOffset += placement.horzOffset;
            request.vertOffset += placement.vertOffset;
            request.rotation += placement.rotation;
            if (moved) {
                const double size = onPath.sizes[k];
                request.horzOffset += TxtRoundLong((onPath.at[k].x - offPath.at[k].x) * 100.0 / size);
                request.vertOffset += TxtRoundLong((onPath.at[k].y - offPath.at[k].y) * 100.0 / size);
            }
            kept = para.ApplyCharAttrsToCell(i, request, style, TRUE);
        }
        story->InvalidateLayout();
    }
    story->state()->stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return kept;
}

// ---- Dragging the picked characters along the path (edit mode 3).

BOOL TxtBeginPathDrag(CTextStory* story, const POINT& start)
{
    TextStoryState& state = *story->state();
    state.pathDrag.reset();
    if (!TxtHasPath(story))
        return FALSE;
    const TextPathRecord& record = *state.path;
    CTextPara& para = *story->Paragraph(0);
    TextAttrSet set{};
    if (para.length() == 0 || !para.placements() || !para.ResolveLayoutAttrs(set) ||
        !story->LayoutThroughFrame(0))
        return FALSE;
    std::unique_ptr<TextPathDrag> drag(new (std::nothrow) TextPathDrag);
    if (!drag)
        return FALSE;
    TextPathWork& work = drag->work;
    PathFitMode(record.fit, record.pathWords[0], record.pathWords[1], work);
    work.baseline = para.PlacementAt(0)->pathVertical;
    try {
        const std::vector<POINT> points = PathRecordPoints(record);
        if (!Flatten(points.data(), record.nodeTypes.data(), static_cast<LONG>(points.size()),
                     work.path.points))
            return FALSE;
        for (LONG i = 0; i < para.length(); ++i)
            drag->before.push_back(*para.PlacementAt(i));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!PathBaseline(work.baseline * work.direction, work.closed, story->Frame(0)->shape.transform,
                      work.path) ||
        !PathCharacterPlaces(story, para, set, work))
        return FALSE;
    // The start the placements were made from, found back from a character standing on the
    // path (the kept start position is rounded to a ten-thousandth of the path).
    const double length = work.path.Length();
    work.start = record.fit.words[kTxtFitStart] * length * 0.0001;
    for (LONG i = 0; i < para.length(); ++i) {
        const TextPlacement& placement = drag->before[static_cast<size_t>(i)];
        if (work.closed || (placement.pathDistance > 0 && placement.pathDistance < length)) {
            const size_t k = static_cast<size_t>(i);
            work.start = placement.pathDistance -
                         (work.at[k].x + placement.pathShift + work.widths[k] / 2.0) * work.direction;
            break;
        }
    }
    drag->kept = PathNearestDistance(work.path, start);
    state.pathDrag = std::move(drag);
    return TRUE;
}

BOOL TxtDragAlongPath(CTextStory* story, const POINT& at)
{
    TextPathDrag* drag = story->state()->pathDrag.get();
    if (!drag)
        return FALSE;
    TextPathWork& work = drag->work;
    CTextPara& para = *story->Paragraph(0);
    // The move along the path since the last point, the shorter way round.
    const double length = work.path.Length();
    const double distance = PathNearestDistance(work.path, at);
    double move = std::fmod(distance - drag->kept + length / 2, length);
    if (move < 0)
        move += length;
    move -= length / 2;
    bool onPath = false;
    for (LONG i = 0; i < para.length(); ++i) {
        const TextPlacement* placement = para.PlacementAt(i);
        if (!placement || !(para.CellAt(i)->cellFlags & kCellPickMark))
            continue;
        const double shift = placement->pathShift + (move == 0 ? 0.0 : move * work.direction);
        onPath = PathPlaceCharacter(work, para, i, shift) || onPath;
    }
    drag->kept = distance;
    return onPath;
}

BOOL TxtEndPathDrag(CTextStory* story, BOOL apply)
{
    TextStoryState& state = *story->state();
    const std::unique_ptr<TextPathDrag> drag = std::move(state.pathDrag);
    if (!drag || !TxtHasPath(story))
        return FALSE;
    CTextPara& para = *story->Paragraph(0);
    if (!apply || para.length() != static_cast<LONG>(drag->before.size())) {
        for (LONG i = 0; i < para.length() && i < static_cast<LONG>(drag->before.size()); ++i)
            *para.PlacementAt(i) = drag->before[static_cast<size_t>(i)];
    } else {
        // Placements keep whole percents of a character's size: a move along the path too
        // small to change them (an arrow key's nudge of a large letter) would be lost, so such
        // a letter moves on its way until it stands somewhere else, a percent of its size at a
        // time.
        for (LONG i = 0; i < para.length(); ++i) {
            const TextPlacement& was = drag->before[static_cast<size_t>(i)];
            const TextPlacement& now = *para.PlacementAt(i);
            const LONG moved = now.pathShift - was.pathShift;
            const auto samePlace = [&] {
                return now.horzOffset == was.horzOffset && now.vertOffset == was.vertOffset &&
                       now.rotation == was.rotation;
            };
            const double percent = drag->work.sizes[static_cast<size_t>(i)] / 100.0;
            for (int step = 1; moved != 0 && samePlace() && step <= 3; ++step)
                (void)PathPlaceCharacter(drag->work, para, i,
                                         was.pathShift + (moved > 0 ? step : -step) * percent);
        }
        // The text keeps the start it was dragged from, and the characters their extra
        // distances, through later fits.
        TextPathFit& fit = state.path->fit;
        fit.words[kTxtFitFixedStart] = 1;
        // The next refit places every character from the places they were dragged to.
        state.path->fitted = FALSE;
        if (state.pathCache)
            state.pathCache->Forget();
        fit.words[kTxtFitStart] = TxtRoundLong(drag->work.start / drag->work.path.Length() * 10000);
    }
    state.stateFlags |= kTxtStateChanged | kTxtStateSelectionChanged;
    return TRUE;
}
