// The boolean area engine: operands in working units, crossings of every contour pair, pieces
// classified by the region on their two sides, kept pieces linked into contours.
#include "gdiutils/gduclip_internal.h"

#include "foundation/uiutil.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Pt = GduEnginePoint;

Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
double dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }

// Steps of a flattened curve from its box (with a 10-unit margin) in working units.
int curveSteps(const Pt* c)
{
    double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    double m = std::max(maxX - minX + 20, maxY - minY + 20) * 0.125;
    if (m > 64)
        return 64;
    if (m > 32)
        return 32;
    if (m > 16)
        return 16;
    if (m > 4)
        return 4;
    if (m > 2)
        return 2;
    if (m > 1)
        return 1;
    return 2;
}

Pt bezierAt(const Pt* c, double t)
{
    double u = 1 - t;
    return {u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x,
            u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y};
}

struct Segment {
    Pt a, b;
    int contour;
    double minX, maxX, minY, maxY;
    std::vector<std::pair<double, Pt>> splits;
    GduEdgeSource source;
};

// Records where two segments meet; true when they do.
bool meet(Segment& p, Segment& q)
{
    const Pt r = p.b - p.a, s = q.b - q.a, qp = q.a - p.a;
    const double denom = cross(r, s);
    const double lr = std::hypot(r.x, r.y), ls = std::hypot(s.x, s.y);
    if (lr == 0 || ls == 0)
        return false;
    if (std::fabs(denom) > 1e-12 * lr * ls) {
        double t = cross(qp, s) / denom, u = cross(qp, r) / denom;
        const double eps = 1e-12;
        if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)
            return false;
        t = std::clamp(t, 0.0, 1.0);
        u = std::clamp(u, 0.0, 1.0);
        // A meeting at an end takes that end's exact point, so pieces link exactly.
        Pt x{p.a.x + r.x * t, p.a.y + r.y * t};
        if (t <= eps)
            x = p.a;
        else if (t >= 1 - eps)
            x = p.b;
        else if (u <= eps)
            x = q.a;
        else if (u >= 1 - eps)
            x = q.b;
        if (t > eps && t < 1 - eps)
            p.splits.push_back({t, x});
        if (u > eps && u < 1 - eps)
            q.splits.push_back({u, x});
        return true;
    }
    // Parallel: only collinear overlaps meet; each end lying inside the other splits it.
    if (std::fabs(cross(qp, r)) / lr > 0.5)
        return false;
    bool met = false;
    auto project = [&](Segment& on, Pt point) {
        Pt d = on.b - on.a;
        double t = dot(point - on.a, d) / dot(d, d);
        if (t > 1e-12 && t < 1 - 1e-12) {
            on.splits.push_back({t, point});
            met = true;
        } else if (std::fabs(t) <= 1e-12 || std::fabs(t - 1) <= 1e-12) {
            met = true;
        }
    };
    project(p, q.a);
    project(p, q.b);
    project(q, p.a);
    project(q, p.b);
    return met;
}

using Piece = GduEngineOutput::Edge;

Piece reversed(const Piece& p)
{
    return {p.b, p.a, p.curve, p.tb, p.ta};
}

// Links oriented pieces into closed contours (as indices of their pieces), taking the sharpest
// right turn where several continue from one point.
std::vector<std::vector<size_t>> linkPieces(const std::vector<Piece>& pieces)
{
    std::multimap<Pt, size_t> starts;
    for (size_t i = 0; i < pieces.size(); ++i)
        starts.emplace(pieces[i].a, i);
    std::vector<bool> used(pieces.size(), false);
    std::vector<std::vector<size_t>> contours;
    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        std::vector<size_t> chain;
        size_t current = first;
        used[current] = true;
        for (;;) {
            const Piece& c = pieces[current];
            chain.push_back(current);
            if (c.b == pieces[first].a)
                break;
            const Pt in = c.b - c.a;
            size_t best = pieces.size();
            double bestAngle = 10;
            auto range = starts.equal_range(c.b);
            for (auto it = range.first; it != range.second; ++it) {
                if (used[it->second])
                    continue;
                Pt out = pieces[it->second].b - pieces[it->second].a;
                double angle = std::atan2(cross(in, out), dot(in, out));
                if (angle < bestAngle) {
                    bestAngle = angle;
                    best = it->second;
                }
            }
            if (best == pieces.size())
                break;
            used[best] = true;
            current = best;
        }
        if (!chain.empty() && pieces[chain.back()].b == pieces[first].a &&
            (chain.size() >= 3 || (chain.size() == 2 && (pieces[chain[0]].curve || pieces[chain[1]].curve))))
            contours.push_back(std::move(chain));
    }
    return contours;
}

} // namespace

bool gduBuildOperand(GduEngineOperand& operand, int index, const POINT* points, const BYTE* types,
                     int count, bool snap, int maxPoints)
{
    operand.points = points;
    operand.types = types;
    operand.count = count;
    operand.contours.clear();
    const double mask = double(gduState().clipGridMask);
    auto work = [&](POINT p) {
        Pt w{p.x * kGduWorkScale, p.y * kGduWorkScale};
        if (snap) {
            w.x = double(int64_t(w.x) | int64_t(mask));
            w.y = double(int64_t(w.y) | int64_t(mask));
        }
        return w;
    };
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (gduKind(types[i]) == 0x00) {
            if (i + 1 >= count || gduKind(types[i + 1]) == 0x00)
                continue;
            GduEngineContour c;
            c.firstNode = i;
            c.operand = index;
            c.points.push_back(work(points[i]));
            int j = i + 1;
            for (; j < count && gduKind(types[j]) != 0x00; ++j) {
                BYTE kind = gduKind(types[j]);
                if (kind == 0x40 || (kind == 0x80 && j - i < 3)) {
                    c.points.push_back(work(points[j]));
                    c.edges.push_back({});
                } else if (kind == 0x80) {
                    GduEngineCurve curve{{c.points.back(), work(points[j - 2]), work(points[j - 1]), work(points[j])}};
                    const int steps = curveSteps(curve.p);
                    const int id = int(c.curves.size());
                    c.curves.push_back(curve);
                    for (int k = 1; k <= steps; ++k) {
                        c.points.push_back(k == steps ? curve.p[3] : bezierAt(curve.p, double(k) / steps));
                        c.edges.push_back({id, double(k - 1) / steps, double(k) / steps});
                    }
                }
                if (types[j] & GduNodeClose)
                    break;
            }
            if (j >= count)
                j = count - 1;
            c.nodeCount = j - i + 1;
            c.closed = (types[j] & GduNodeClose) != 0;
            if (c.closed && !(c.points.back() == c.points.front())) {
                c.points.push_back(c.points.front());
                c.edges.push_back({});
            }
            total += int(c.points.size());
            if (total > maxPoints)
                return false;
            operand.contours.push_back(std::move(c));
            i = j;
        }
    }
    return true;
}

GduEnginePoint gduContourProbe(const GduEngineContour& c)
{
    if (c.points.size() < 2)
        return c.points.empty() ? GduEnginePoint{0, 0} : c.points[0];
    return {(c.points[0].x + c.points[1].x) / 2, (c.points[0].y + c.points[1].y) / 2};
}

int gduWinding(const GduEngineContour& contour, GduEnginePoint p)
{
    int winding = 0;
    const auto& pts = contour.points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[i + 1];
        if (a.y <= p.y) {
            if (b.y > p.y && cross(b - a, p - a) > 0)
                ++winding;
        } else if (b.y <= p.y && cross(b - a, p - a) < 0) {
            --winding;
        }
    }
    return winding;
}

bool gduInsideOperand(const GduEngineOperand& operand, GduEnginePoint p, bool* onEdge)
{
    bool inside = false;
    if (onEdge)
        *onEdge = false;
    for (const GduEngineContour& c : operand.contours) {
        if (!c.closed)
            continue;
        const auto& pts = c.points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Pt a = pts[i], b = pts[i + 1];
            if (onEdge && std::fabs(cross(b - a, p - a)) <= 1e-9 * (std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + 1) &&
                p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
                p.y <= std::max(a.y, b.y))
                *onEdge = true;
            if ((a.y > p.y) != (b.y > p.y)) {
                double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x)
                    inside = !inside;
            }
        }
    }
    return inside;
}

namespace {

// The part of a curve between parameters t0 < t1 (de Casteljau twice).
void subcurve(const Pt* c, double t0, double t1, Pt* out)
{
    auto lerp = [](Pt a, Pt b, double t) { return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    // First part up to t1.
    Pt a = lerp(c[0], c[1], t1), b = lerp(c[1], c[2], t1), d = lerp(c[2], c[3], t1);
    Pt e = lerp(a, b, t1), f = lerp(b, d, t1);
    Pt head[4] = {c[0], a, e, lerp(e, f, t1)};
    // Of that, the part from t0 / t1.
    const double s = t1 > 0 ? t0 / t1 : 0;
    a = lerp(head[0], head[1], s);
    b = lerp(head[1], head[2], s);
    d = lerp(head[2], head[3], s);
    e = lerp(a, b, s);
    f = lerp(b, d, s);
    out[0] = lerp(e, f, s);
    out[1] = f;
    out[2] = d;
    out[3] = head[3];
}

POINT toWorld(Pt p, bool rounded)
{
    if (rounded)
        return {gduRound(p.x / kGduWorkScale), gduRound(p.y / kGduWorkScale)};
    return {gduTrunc(p.x / kGduWorkScale), gduTrunc(p.y / kGduWorkScale)};
}

bool sameRun(const GduEngineOutput::Edge& p, const GduEngineOutput::Edge& q)
{
    if (!p.curve || p.curve != q.curve || std::fabs(p.tb - q.ta) > 1e-9)
        return false;
    return (p.tb - p.ta > 0) == (q.tb - q.ta > 0);
}

} // namespace

void GduEngineOutput::addEdges(const std::vector<Edge>& edges, bool closed)
{
    if (edges.empty())
        return;
    // A closed chain starts where a run starts, so that no curve is cut at the chain's start.
    size_t start = 0;
    if (closed) {
        const size_t n = edges.size();
        for (size_t k = 0; k < n; ++k)
            if (!sameRun(edges[(k + n - 1) % n], edges[k])) {
                start = k;
                break;
            }
    }
    std::vector<POINT> pts{toWorld(edges[start].a, rounded)};
    std::vector<BYTE> kinds{0};
    auto addLine = [&](POINT w) {
        if (w.x == pts.back().x && w.y == pts.back().y)
            return;
        // A middle point on a straight line through its neighbours adds nothing.
        if (kinds.back() == 0x40 && pts.size() >= 2) {
            POINT a = pts[pts.size() - 2], b = pts.back();
            double cr = double(b.x - a.x) * (w.y - b.y) - double(b.y - a.y) * (w.x - b.x);
            double dt = double(b.x - a.x) * (w.x - b.x) + double(b.y - a.y) * (w.y - b.y);
            if (cr == 0 && dt > 0) {
                pts.back() = w;
                return;
            }
        }
        pts.push_back(w);
        kinds.push_back(0x40);
    };
    for (size_t k = 0; k < edges.size();) {
        const Edge& first = edges[(start + k) % edges.size()];
        size_t end = k + 1;
        while (first.curve && end < edges.size() && sameRun(edges[(start + end - 1) % edges.size()],
                                                           edges[(start + end) % edges.size()]))
            ++end;
        const Edge& last = edges[(start + end - 1) % edges.size()];
        if (!first.curve) {
            addLine(toWorld(first.b, rounded));
        } else {
            // The curve's part between the run's parameters, its ends moved onto the run's end
            // points (crossings lie on the flattened curve) with their control points alongside.
            Pt part[4];
            const bool forward = last.tb >= first.ta;
            subcurve(first.curve->p, std::min(first.ta, last.tb), std::max(first.ta, last.tb), part);
            if (!forward) {
                std::swap(part[0], part[3]);
                std::swap(part[1], part[2]);
            }
            const Pt d0 = first.a - part[0], d3 = last.b - part[3];
            part[1] = {part[1].x + d0.x, part[1].y + d0.y};
            part[2] = {part[2].x + d3.x, part[2].y + d3.y};
            const POINT w[3] = {toWorld(part[1], rounded), toWorld(part[2], rounded), toWorld(last.b, rounded)};
            const POINT from = pts.back();
            const bool flat = w[0].x == from.x && w[0].y == from.y && w[1].x == from.x && w[1].y == from.y &&
                              w[2].x == from.x && w[2].y == from.y;
            if (!flat) {
                pts.insert(pts.end(), w, w + 3);
                kinds.insert(kinds.end(), {BYTE(0xC0), BYTE(0xC0), BYTE(0x80)});
            }
        }
        k = end;
    }
    if (closed) {
        // The chain ends on its first point exactly.
        pts.back() = pts.front();
        if (pts.size() < 4)
            return;
    } else if (pts.size() < 2) {
        return;
    }
    if (int(points.size() + pts.size()) > capacity) {
        overflow = true;
        return;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        points.push_back(pts[i]);
        BYTE type = i == 0 ? (closed ? 0x0C : 0x04) : BYTE(kinds[i] | (kinds[i] == 0xC0 ? 0 : GduNodeJoint));
        if (closed && i + 1 == pts.size())
            type |= GduNodeClose;
        types.push_back(type);
    }
}

void GduEngineOutput::addOriginal(const GduEngineOperand& operand, const GduEngineContour& contour)
{
    if (int(points.size()) + contour.nodeCount > capacity) {
        overflow = true;
        return;
    }
    for (int i = 0; i < contour.nodeCount; ++i) {
        points.push_back(operand.points[contour.firstNode + i]);
        types.push_back(operand.types[contour.firstNode + i]);
    }
}

bool gduRunEngine(std::vector<GduEngineOperand*> operands,
                  const std::function<bool(GduEnginePoint)>& member,
                  const std::function<bool(const GduEngineContour&)>& whole,
                  const std::function<bool(GduEnginePoint)>& keepOpen, GduEngineOutput& out)
{
    std::vector<const GduEngineContour*> contours;
    std::vector<const GduEngineOperand*> owners;
    for (GduEngineOperand* op : operands)
        for (const GduEngineContour& c : op->contours) {
            contours.push_back(&c);
            owners.push_back(op);
        }
    std::vector<Segment> segments;
    std::vector<std::pair<size_t, size_t>> ranges; // segments of each contour
    for (size_t ci = 0; ci < contours.size(); ++ci) {
        size_t first = segments.size();
        const auto& pts = contours[ci]->points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (pts[i] == pts[i + 1])
                continue;
            Segment s{pts[i], pts[i + 1], int(ci), std::min(pts[i].x, pts[i + 1].x),
                      std::max(pts[i].x, pts[i + 1].x), std::min(pts[i].y, pts[i + 1].y),
                      std::max(pts[i].y, pts[i + 1].y), {}, contours[ci]->edges[i]};
            segments.push_back(s);
        }
        ranges.push_back({first, segments.size()});
    }
    // Crossings: a sweep over the segments ordered by their left end.
    std::vector<size_t> order(segments.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return segments[a].minX < segments[b].minX; });
    std::vector<bool> involved(contours.size(), false);
    // Crossings are bounded: a path that crosses itself more often is refused rather than cut into
    // millions of pieces.
    constexpr size_t kMaxCrossings = 16384;
    size_t crossings = 0;
    for (size_t oi = 0; oi < order.size(); ++oi) {
        Segment& p = segments[order[oi]];
        if ((oi & 1023) == 0)
            UiStepBusyCursor();
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            Segment& q = segments[order[oj]];
            if (q.minX > p.maxX)
                break;
            if (q.minY > p.maxY || q.maxY < p.minY)
                continue;
            const GduEngineContour* cp = contours[p.contour];
            const GduEngineContour* cq = contours[q.contour];
            if (!cp->closed && !cq->closed)
                continue;
            if (p.contour == q.contour) {
                // Neighbours along one contour share their joint and nothing else.
                size_t ia = order[oi], ib = order[oj];
                auto [lo, hi] = ranges[p.contour];
                size_t a = std::min(ia, ib), b = std::max(ia, ib);
                if (b == a + 1 || (cp->closed && a == lo && b == hi - 1))
                    if (!(p.a == q.a && p.b == q.b) && !(p.a == q.b && p.b == q.a)) {
                        // Only a fold back onto the neighbour counts as meeting.
                        Pt d1 = p.b - p.a, d2 = q.b - q.a;
                        if (std::fabs(cross(d1, d2)) > 1e-9 * std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y) ||
                            dot(d1, d2) > 0)
                            continue;
                    }
            }
            const size_t before = p.splits.size() + q.splits.size();
            if (meet(p, q)) {
                involved[p.contour] = true;
                involved[q.contour] = true;
                crossings += p.splits.size() + q.splits.size() - before;
                if (crossings > kMaxCrossings) {
                    out.overflow = true;
                    return false;
                }
            }
        }
    }
    // Whole contours first.
    for (size_t ci = 0; ci < contours.size(); ++ci)
        if (!involved[ci] && whole(*contours[ci]))
            out.addOriginal(*owners[ci], *contours[ci]);
    // Pieces of the involved contours.
    std::vector<Piece> closedPieces;
    std::map<std::pair<Pt, Pt>, bool> seen;
    for (size_t ci = 0; ci < contours.size(); ++ci) {
        if (!involved[ci])
            continue;
        std::vector<std::vector<Piece>> runs;
        std::vector<Piece> run;
        for (size_t si = ranges[ci].first; si < ranges[ci].second; ++si) {
            Segment& s = segments[si];
            std::sort(s.splits.begin(), s.splits.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            // The cut points with their parameters on the segment's curve (or 0 to 1 on a line).
            const GduEdgeSource& src = s.source;
            const GduEngineCurve* curve = src.curve >= 0 ? &contours[ci]->curves[size_t(src.curve)] : nullptr;
            auto param = [&](double local) { return src.t0 + (src.t1 - src.t0) * local; };
            std::vector<std::pair<Pt, double>> pts{{s.a, src.t0}};
            for (const auto& sp : s.splits)
                if (!(sp.second == pts.back().first))
                    pts.push_back({sp.second, param(sp.first)});
            if (!(s.b == pts.back().first))
                pts.push_back({s.b, src.t1});
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                Piece piece{pts[k].first, pts[k + 1].first, curve, pts[k].second, pts[k + 1].second};
                Pt d = piece.b - piece.a;
                double len = std::hypot(d.x, d.y);
                if (len == 0)
                    continue;
                Pt mid{(piece.a.x + piece.b.x) / 2, (piece.a.y + piece.b.y) / 2};
                if (!contours[ci]->closed) {
                    if (keepOpen(mid)) {
                        if (!run.empty() && !(run.back().b == piece.a)) {
                            runs.push_back(run);
                            run.clear();
                        }
                        run.push_back(piece);
                    } else if (!run.empty()) {
                        runs.push_back(run);
                        run.clear();
                    }
                    continue;
                }
                auto key = piece.a < piece.b ? std::make_pair(piece.a, piece.b) : std::make_pair(piece.b, piece.a);
                if (!seen.emplace(key, true).second)
                    continue; // the same piece of another contour decides already
                double eps = std::min(len * 0.25, 4096.0);
                Pt n{-d.y / len * eps, d.x / len * eps};
                bool left = member({mid.x + n.x, mid.y + n.y});
                bool right = member({mid.x - n.x, mid.y - n.y});
                if (left == right)
                    continue;
                closedPieces.push_back(left ? piece : reversed(piece));
            }
        }
        if (!run.empty())
            runs.push_back(run);
        for (const auto& r : runs)
            out.addEdges(r, false);
    }
    for (const auto& contour : linkPieces(closedPieces)) {
        std::vector<Piece> chain;
        for (size_t i : contour)
            chain.push_back(closedPieces[i]);
        out.addEdges(chain, true);
    }
    return !out.overflow;
}
