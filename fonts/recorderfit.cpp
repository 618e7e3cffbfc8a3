// The font recorder's curve fitting: each stretch of a contour between two events (corners,
// extrema, changes of turning, ends of straight stretches) becomes a line, the curve already
// there, or one cubic fitted by least squares to all its points, split where one cubic does
// not stay within the tolerance.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>

namespace recorder {
namespace {

constexpr int kFitRounds = 4;

struct Point {
    double x;
    double y;
};

Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}
Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
Point operator*(double k, Point a)
{
    return {k * a.x, k * a.y};
}
double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

Point at(const RecPoint& p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

RecPoint rounded(Point p, bool control)
{
    return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)), control, 0};
}

int signOf(int64_t v)
{
    return (v > 0) - (v < 0);
}

Point bezier(const Point c[4], double t)
{
    const double s = 1 - t;
    return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
}

Point derivative(const Point c[4], double t)
{
    const double s = 1 - t;
    return 3 * s * s * (c[1] - c[0]) + 6 * s * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

// The step from the nearest point before (or after) index i at another place.
Point stepAt(const std::vector<RecPoint>& run, size_t i, bool incoming)
{
    if (incoming) {
        for (size_t k = i; k-- > 0;)
            if (run[k].x != run[i].x || run[k].y != run[i].y)
                return at(run[i]) - at(run[k]);
    } else {
        for (size_t k = i + 1; k < run.size(); ++k)
            if (run[k].x != run[i].x || run[k].y != run[i].y)
                return at(run[k]) - at(run[i]);
    }
    return {0, 0};
}

// Where the start tangent (from P0 along a) meets the end tangent (into Pn along b); false
// when they are parallel.
bool tangentsMeet(Point p0, Point a, Point pn, Point b, Point* meet)
{
    const double d = b.y * a.x - b.x * a.y;
    if (d == 0)
        return false;
    const double s = ((pn.x - p0.x) * b.y - (pn.y - p0.y) * b.x) / d;
    *meet = p0 + s * a;
    return true;
}

struct Sample {
    Point p;
    double t;
    size_t index; // the run point it stands for (on-curve samples), else 0
};

// The run's points and the points on its curves at a third and two thirds.
std::vector<Sample> samplesOf(const std::vector<RecPoint>& run)
{
    std::vector<Sample> samples;
    for (size_t i = 1; i + 1 < run.size(); ++i) {
        if (!run[i].control) {
            samples.push_back({at(run[i]), 0, i});
        } else if (i + 2 < run.size() && run[i + 1].control) {
            const Point c[4] = {at(run[i - 1]), at(run[i]), at(run[i + 1]), at(run[i + 2])};
            samples.push_back({bezier(c, 1.0 / 3), 0, 0});
            samples.push_back({bezier(c, 2.0 / 3), 0, 0});
        }
    }
    return samples;
}

// One cubic from P0 to Pn along the tangents, fitted to the samples: false when it strays
// more than the tolerance.
bool leastSquares(Point p0, Point t1, double e, Point pn, Point t2, double f, std::vector<Sample>* samples,
                  double tolerance, Point curve[4])
{
    const Point chord = pn - p0;
    for (Sample& s : *samples) {
        const double fx = chord.x != 0 ? (s.p.x - p0.x) / chord.x : -1;
        const double fy = chord.y != 0 ? (s.p.y - p0.y) / chord.y : -1;
        s.t = std::clamp(fx < 0 ? fy : fy < 0 ? fx : (fx + fy) / 2, 0.0, 1.0);
    }
    double worst = 0;
    for (int round = 0; round < kFitRounds; ++round) {
        double s11 = 0, s12 = 0, s22 = 0, r1 = 0, r2 = 0;
        for (const Sample& s : *samples) {
            const double u = 1 - s.t;
            const double a = 3 * s.t * u * u;
            const double b = 3 * s.t * s.t * u;
            const Point base = (u * u * u + a) * p0 + (b + s.t * s.t * s.t) * pn;
            const Point r = s.p - base;
            s11 += a * a * dot(t1, t1);
            s12 += a * b * dot(t1, t2);
            s22 += b * b * dot(t2, t2);
            r1 += a * dot(t1, r);
            r2 += b * dot(t2, r);
        }
        // g a t1 - h b t2 closest to the residuals.
        const double det = s11 * s22 - s12 * s12;
        double g = det != 0 ? (r1 * s22 - r2 * s12) / det : (s11 > 0 ? r1 / s11 : 0);
        double h = det != 0 ? (r1 * s12 - r2 * s11) / det : (s22 > 0 ? -r2 / s22 : 0);
        g = std::clamp(g, 0.0, e);
        h = std::clamp(h, 0.0, f);
        curve[0] = p0;
        curve[1] = p0 + g * t1;
        curve[2] = pn - h * t2;
        curve[3] = pn;
        worst = 0;
        for (Sample& s : *samples) {
            const Point error = bezier(curve, s.t) - s.p;
            worst = std::max({worst, std::fabs(error.x), std::fabs(error.y)});
            const Point d = derivative(curve, s.t);
            const double speed = dot(d, d);
            if (speed < 1)
                return false;
            s.t = std::clamp(s.t - dot(error, d) / speed, 0.0, 1.0);
        }
        if (worst <= tolerance)
            return true;
    }
    return worst <= tolerance;
}

// Fits the run from its first to its last point with the start and end steps: the points that
// follow the first (controls included), or false when one cubic does not fit. *samples keeps
// the parameters the fit reached.
bool fitOnce(const std::vector<RecPoint>& run, Point a, Point b, double tolerance, std::vector<RecPoint>* out,
             std::vector<Sample>* samples)
{
    out->clear();
    const RecPoint& first = run.front();
    const RecPoint& last = run.back();
    const Point p0 = at(first), pn = at(last), chord = pn - p0;
    auto crossSign = [&chord](Point v) {
        return signOf(static_cast<int64_t>(std::llround(chord.x * v.y - chord.y * v.x)));
    };
    if (crossSign(a) == crossSign(b)) {
        out->push_back(last); // straight
        return true;
    }
    if (run.size() == 4 && run[1].control && run[2].control) {
        out->assign(run.begin() + 1, run.end()); // the curve already there
        return true;
    }
    if (run.size() == 3 && !run[1].control) {
        out->assign(run.begin() + 1, run.end());
        return true;
    }
    Point meet;
    if (!tangentsMeet(p0, a, pn, b, &meet) || (std::lround(meet.x) == first.x && std::lround(meet.y) == first.y) ||
        (std::lround(meet.x) == last.x && std::lround(meet.y) == last.y)) {
        out->push_back(last);
        return true;
    }
    const Point toMeet = meet - p0;
    const Point fromMeet = pn - meet;
    const double e = std::sqrt(dot(toMeet, toMeet));
    const double f = std::sqrt(dot(fromMeet, fromMeet));
    *samples = samplesOf(run);
    Point curve[4];
    if (!leastSquares(p0, (1 / e) * toMeet, e, pn, (1 / f) * fromMeet, f, samples, tolerance, curve))
        return false;
    out->push_back(rounded(curve[1], true));
    out->push_back(rounded(curve[2], true));
    out->push_back(last);
    return true;
}

// The run's points after its first: fitted cubics, lines and the curves it had, shortening a
// run that does not fit from its end until a part fits.
std::vector<RecPoint> fitRun(const std::vector<RecPoint>& run, double tolerance)
{
    std::vector<RecPoint> result;
    size_t start = 0;
    Point a = stepAt(run, 0, false);
    while (start + 1 < run.size()) {
        size_t end = run.size() - 1;
        Point b = stepAt(run, end, true);
        for (;;) {
            const std::vector<RecPoint> part(run.begin() + static_cast<long>(start), run.begin() + static_cast<long>(end) + 1);
            std::vector<RecPoint> fitted;
            std::vector<Sample> samples;
            if (fitOnce(part, a, b, tolerance, &fitted, &samples)) {
                result.insert(result.end(), fitted.begin(), fitted.end());
                break;
            }
            // End instead at the inner on-curve point the fit placed nearest the end.
            size_t split = 0;
            double best = -1;
            for (const Sample& s : samples)
                if (s.index > 0 && s.t > best)
                    best = s.t, split = s.index;
            if (split == 0) {
                result.insert(result.end(), part.begin() + 1, part.end()); // as drawn
                break;
            }
            end = start + split;
            b = stepAt(run, end, true);
        }
        a = stepAt(run, end, false);
        start = end;
    }
    return result;
}

} // namespace

void FitContour(Contour* contour, double tolerance)
{
    std::vector<size_t> events;
    for (size_t i = 0; i < contour->size(); ++i)
        if (!(*contour)[i].control && (*contour)[i].flags != 0)
            events.push_back(i);
    if (events.size() < 2 || events.front() != 0)
        return; // the start point is where writing begins: it must stay
    const size_t n = contour->size();
    Contour fitted;
    for (size_t k = 0; k < events.size(); ++k) {
        const size_t from = events[k];
        const size_t to = k + 1 < events.size() ? events[k + 1] : n;
        std::vector<RecPoint> run;
        for (size_t i = from; i <= to; ++i)
            run.push_back((*contour)[i % n]);
        fitted.push_back(run.front());
        std::vector<RecPoint> rest = fitRun(run, tolerance);
        rest.pop_back(); // the next run's start
        fitted.insert(fitted.end(), rest.begin(), rest.end());
    }
    *contour = std::move(fitted);
}

} // namespace recorder
