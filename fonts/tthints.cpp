// Hinting programs of the TrueType builder: the resource's blue zones become control values
// the glyphs are anchored to, its standard stems control values the stems are linked with, and
// the stem edges the player reports for each glyph become that glyph's instructions. Every
// program is assembled with its arguments deferred and pushed by one prefix at its start.

#include "fonts/ttbuilder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace ttbuild {
namespace {

// Instructions used, by their numbers in the TrueType instruction set.
enum TtOpcode : uint8_t {
    kSvtcaY = 0x00,
    kSrp0 = 0x10,
    kSrp1 = 0x11,
    kSrp2 = 0x12,
    kSloop = 0x17,
    kScvtci = 0x1D,
    kPop = 0x21,
    kDup = 0x20,
    kCall = 0x2B,
    kFdef = 0x2C,
    kEndf = 0x2D,
    kMdapRound = 0x2F,
    kIupY = 0x30,
    kIupX = 0x31,
    kShpRp2 = 0x32,
    kShpRp1 = 0x33,
    kIp = 0x39,
    kAlignRp = 0x3C,
    kMiapRound = 0x3F,
    kNpushb = 0x40,
    kNpushw = 0x41,
    kWcvtp = 0x44,
    kRcvt = 0x45,
    kMppem = 0x4B,
    kLt = 0x50,
    kIf = 0x58,
    kEif = 0x59,
    kScanctrl = 0x85,
    kScantype = 0x8D,
    kPushb = 0xB0,
    kPushw = 0xB8,
    // MIRP keeping the point as rp0, with minimum distance and rounding, distance type black.
    kMirpLink = 0xFD,
};

constexpr int kMaxRun = 255;      // values of one push instruction
constexpr size_t kMaxPending = 20; // points of one deferred shift or interpolation
constexpr int32_t kCutIn = 640;    // 10 pixels in 26.6: control values hold only near their size
constexpr int32_t kStemCutIn = 48; // 3/4 pixel while a stem is linked
constexpr int32_t kDropOut = 356;  // drop-out control at 100 pixels per em and below
constexpr int32_t kDistant = 4096;

// Appends a push of the values, the later ones first: byte runs as PUSHB/NPUSHB, word runs as
// PUSHW/NPUSHW.
void pushRun(std::vector<uint8_t>* out, const std::vector<int32_t>& values, bool words)
{
    const size_t count = values.size();
    if (count == 0)
        return;
    if (count > 8) {
        out->push_back(words ? kNpushw : kNpushb);
        out->push_back(static_cast<uint8_t>(count));
    } else {
        out->push_back(static_cast<uint8_t>((words ? kPushw : kPushb) + count - 1));
    }
    for (int32_t v : values) {
        if (words)
            out->push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8));
        out->push_back(static_cast<uint8_t>(v));
    }
}

// The instructions of one glyph as it is being assembled.
struct GlyphHinter {
    const TtHints& hints;
    const TtGlyph& glyph;
    TtProgram program;
    int rp1 = -1;
    int rp2 = -1;
    std::vector<int> shifts;
    std::vector<int> interpolations;

    // The number a recorded point has in the written glyph (written last point first).
    int32_t written(size_t p) const { return static_cast<int32_t>(glyph.points.size() - 1 - p); }
    int32_t coordinate(size_t p, bool x) const { return x ? glyph.points[p].x : glyph.points[p].y; }

    void flushShifts()
    {
        if (shifts.size() > 1)
            TtEmit(&program, kSloop, {static_cast<int32_t>(shifts.size())});
        if (!shifts.empty())
            TtEmit(&program, kShpRp1, std::vector<int32_t>(shifts.begin(), shifts.end()));
        shifts.clear();
    }
    void flushInterpolations()
    {
        if (interpolations.size() > 1)
            TtEmit(&program, kSloop, {static_cast<int32_t>(interpolations.size())});
        if (!interpolations.empty())
            TtEmit(&program, kIp, std::vector<int32_t>(interpolations.begin(), interpolations.end()));
        interpolations.clear();
    }
    void setRp1(int point)
    {
        flushShifts();
        TtEmit(&program, kSrp1, {point});
        rp1 = point;
    }
};

// One sorted point of an axis: its coordinate and its written number.
struct AxisPoint {
    int32_t at;
    int32_t point;
};

void sortByCoordinate(std::vector<AxisPoint>* points)
{
    std::stable_sort(points->begin(), points->end(), [](const AxisPoint& a, const AxisPoint& b) { return a.at < b.at; });
}

// Moves the extrema that no stem touched along with the touched points: beyond the outermost
// touched point by shifting with it, between two touched points by interpolating.
void interpolateExtrema(GlyphHinter* h, const std::vector<AxisPoint>& extrema, const std::vector<AxisPoint>& touched)
{
    h->rp1 = h->rp2 = -1;
    for (const AxisPoint& v : extrema) {
        int reference = -1;
        if (v.at < touched.front().at)
            reference = touched.front().point;
        else if (v.at > touched.back().at)
            reference = touched.back().point;
        if (reference >= 0) {
            if (reference != h->rp1) {
                h->flushShifts();
                h->flushInterpolations();
                h->setRp1(reference);
            }
            h->shifts.push_back(v.point);
            if (h->shifts.size() > kMaxPending)
                h->flushShifts();
            continue;
        }
        size_t k = 0;
        while (k + 1 < touched.size() && !(touched[k].at < v.at && v.at < touched[k + 1].at))
            ++k;
        if (k + 1 >= touched.size())
            continue; // on a touched point
        const int a = touched[k].point;
        const int b = touched[k + 1].point;
        if ((a != h->rp1 || b != h->rp2) && !h->interpolations.empty())
            h->flushInterpolations();
        if (a != h->rp1)
            h->setRp1(a);
        if (b != h->rp2) {
            TtEmit(&h->program, kSrp2, {b});
            h->rp2 = b;
        }
        h->interpolations.push_back(v.point);
        if (h->interpolations.size() > kMaxPending)
            h->flushInterpolations();
    }
    h->flushShifts();
    h->flushInterpolations();
}

// Hints the stems of one axis; returns the touched points.
std::vector<AxisPoint> hintStems(GlyphHinter* h, bool x)
{
    const TtGlyph& glyph = h->glyph;
    const auto& stems = x ? glyph.xStems : glyph.yStems;
    const int32_t zones = static_cast<int32_t>(h->hints.blues.size() / 2);
    // Points lying on any stem edge of this axis, in recorded order.
    std::vector<size_t> edgePoints;
    for (size_t p = 0; p < glyph.points.size(); ++p)
        for (const auto& stem : stems)
            if (h->coordinate(p, x) == stem.first || h->coordinate(p, x) == stem.second) {
                edgePoints.push_back(p);
                break;
            }
    std::vector<AxisPoint> touched;
    for (const auto& stem : stems) {
        const int32_t e1 = stem.first;
        const int32_t e2 = stem.second;
        bool onFirst = false, onSecond = false;
        for (size_t p : edgePoints) {
            onFirst = onFirst || h->coordinate(p, x) == e1;
            onSecond = onSecond || h->coordinate(p, x) == e2;
        }
        const bool done = std::any_of(touched.begin(), touched.end(), [e1](const AxisPoint& t) { return t.at == e1; });
        if (done || !onFirst || !onSecond)
            continue;
        // The anchored edge: the left one across, the lower one of a stem on or below the
        // baseline and the upper one of any other stem upright (the side a zone holds).
        const int32_t anchored = x || e1 < 1 ? e1 : e2;
        const int32_t linked = anchored == e1 ? e2 : e1;
        const int zone = x ? -1 : TtZoneOfEdge(h->hints, anchored);
        int reference = -1;
        std::vector<int32_t> collected;
        for (size_t i = edgePoints.size(); i-- > 0;) {
            const size_t p = edgePoints[i];
            const int32_t w = h->written(p);
            if (h->coordinate(p, x) == anchored) {
                if (reference < 0) {
                    if (zone >= 0)
                        TtEmit(&h->program, kMiapRound, {zone, w});
                    else
                        TtEmit(&h->program, kMdapRound, {w});
                    reference = w;
                    touched.push_back({anchored, w});
                } else {
                    TtEmit(&h->program, zone >= 0 ? kAlignRp : kShpRp1, {w});
                }
            } else if (h->coordinate(p, x) == linked && linked != anchored) {
                collected.push_back(w);
            }
        }
        TtLinkStem(&h->program, x ? zones : zones + 1, collected, reference);
        if (!collected.empty())
            touched.push_back({linked, collected.front()});
    }
    return touched;
}

// The on-curve points of the glyph at which its outline turns back on an axis.
std::vector<AxisPoint> extremaOf(const GlyphHinter& h, bool x)
{
    const TtGlyph& glyph = h.glyph;
    std::vector<bool> extremum(glyph.points.size(), false);
    for (size_t c = 0; c < glyph.starts.size(); ++c) {
        const size_t start = glyph.starts[c];
        const size_t end = c + 1 < glyph.starts.size() ? glyph.starts[c + 1] : glyph.points.size();
        const size_t size = end - start;
        for (size_t i = 0; i < size; ++i) {
            const size_t t = start + (i + 1) % size;
            const size_t u = start + (i + 2) % size;
            const int32_t vi = h.coordinate(start + i, x), vt = h.coordinate(t, x), vu = h.coordinate(u, x);
            if (glyph.points[t].on && ((vt >= vi && vt >= vu) || (vt <= vi && vt <= vu)))
                extremum[t] = true;
        }
    }
    std::vector<AxisPoint> out;
    for (size_t p = 0; p < extremum.size(); ++p)
        if (extremum[p])
            out.push_back({h.coordinate(p, x), h.written(p)});
    return out;
}

void interpolateAxis(GlyphHinter* h, bool x, std::vector<AxisPoint> touched)
{
    if (touched.empty())
        return;
    std::vector<AxisPoint> extrema = extremaOf(*h, x);
    sortByCoordinate(&extrema);
    sortByCoordinate(&touched);
    interpolateExtrema(h, extrema, touched);
}

} // namespace

void TtEmit(TtProgram* program, uint8_t opcode, const std::vector<int32_t>& arguments)
{
    program->code.push_back(opcode);
    const bool bytes = opcode == kNpushb || (opcode & 0xF8) == kPushb;
    const bool words = opcode == kNpushw || (opcode & 0xF8) == kPushw;
    for (int32_t v : arguments) {
        if (words)
            program->code.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8));
        if (bytes || words)
            program->code.push_back(static_cast<uint8_t>(v));
        else
            program->deferred.push_back(static_cast<uint16_t>(v));
    }
}

std::vector<uint8_t> TtFinishProgram(const TtProgram& program, size_t* prefixLength)
{
    // Instructions pop their deferred arguments in the order given, so the list is pushed from
    // its end: its first value ends on top. Short byte runs between words join the word run.
    std::vector<uint8_t> out;
    const std::vector<uint16_t>& list = program.deferred;
    std::vector<int32_t> wordRun;
    size_t i = list.size();
    while (i > 0) {
        if (list[i - 1] > 255) {
            wordRun.push_back(list[--i]);
            if (wordRun.size() == kMaxRun) {
                pushRun(&out, wordRun, true);
                wordRun.clear();
            }
            continue;
        }
        size_t j = i;
        while (j > 0 && list[j - 1] <= 255)
            --j;
        const size_t k = i - j;
        if (k <= 2 && (!wordRun.empty() || j > 0)) {
            for (; i > j; --i) {
                wordRun.push_back(list[i - 1]);
                if (wordRun.size() == kMaxRun) {
                    pushRun(&out, wordRun, true);
                    wordRun.clear();
                }
            }
            continue;
        }
        pushRun(&out, wordRun, true);
        wordRun.clear();
        while (i > j) {
            std::vector<int32_t> byteRun;
            for (; i > j && byteRun.size() < kMaxRun; --i)
                byteRun.push_back(list[i - 1]);
            pushRun(&out, byteRun, false);
        }
    }
    pushRun(&out, wordRun, true);
    if (prefixLength)
        *prefixLength = out.size();
    out.insert(out.end(), program.code.begin(), program.code.end());
    return out;
}

TtHints TtHintsOf(const FontSpecs& specs)
{
    const int32_t r = specs.outlineResolution ? specs.outlineResolution : kUnitsPerEm;
    auto scaled = [r](int32_t v) { return (kUnitsPerEm * v + r / 2) / r; };
    TtHints hints;
    const size_t count = specs.blueValues ? specs.blueCount & ~1u : 0;
    for (size_t i = 0; i < count; ++i)
        hints.blues.push_back(scaled(specs.blueValues[i]));
    hints.fuzz = scaled(specs.blueFuzz);
    hints.blueScale = specs.blueScale;
    hints.stdVertical = scaled(specs.stdVerticalStem);
    hints.stdHorizontal = scaled(specs.stdHorizontalStem);
    return hints;
}

std::vector<uint8_t> TtBuildCvt(const TtHints& hints)
{
    const size_t b = hints.blues.size();
    std::vector<int32_t> values;
    for (size_t i = b; i >= 4; i -= 2)
        values.push_back(hints.blues[i - 2]); // lower edges of the upper zones, highest first
    if (b >= 2)
        values.push_back(hints.blues[1]); // upper edge of the baseline zone
    values.push_back(hints.stdVertical);
    values.push_back(hints.stdHorizontal);
    values.push_back(kDistant);
    std::vector<uint8_t> out;
    for (int32_t v : values) {
        const auto word = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
        out.push_back(static_cast<uint8_t>(word >> 8));
        out.push_back(static_cast<uint8_t>(word));
    }
    return out;
}

std::vector<uint8_t> TtBuildFpgm(const TtHints& hints, size_t* prefixLength)
{
    const int32_t distant = static_cast<int32_t>(hints.blues.size() / 2) + 2;
    TtProgram p;
    // 0 (zone entry, blue scale): past the blue scale's size the zone lets go.
    TtEmit(&p, kFdef, {0});
    for (uint8_t op : {kMppem, kLt, kIf, kDup})
        TtEmit(&p, op, {});
    TtEmit(&p, kPushb, {distant});
    for (uint8_t op : {kRcvt, kWcvtp, kEif, kPop, kEndf})
        TtEmit(&p, op, {});
    // 1 (reference, stem entry, point) links the point at the stem's width; 2 also shifts a
    // second point of the linked edge with it.
    for (int32_t function : {1, 2}) {
        TtEmit(&p, kFdef, {function});
        TtEmit(&p, kPushb, {kStemCutIn});
        for (uint8_t op : {kScvtci, kSrp0, kMirpLink})
            TtEmit(&p, op, {});
        if (function == 2)
            TtEmit(&p, kShpRp2, {});
        TtEmit(&p, kPushw, {kCutIn});
        TtEmit(&p, kScvtci, {});
        TtEmit(&p, kEndf, {});
    }
    return TtFinishProgram(p, prefixLength);
}

std::vector<uint8_t> TtBuildPrep(const TtHints& hints, size_t* prefixLength)
{
    TtProgram p;
    TtEmit(&p, kScanctrl, {kDropOut});
    TtEmit(&p, kScantype, {0});
    TtEmit(&p, kSvtcaY, {});
    for (int32_t zone = 0; zone < static_cast<int32_t>(hints.blues.size() / 2); ++zone)
        TtEmit(&p, kCall, {0, hints.blueScale, zone});
    TtEmit(&p, kScvtci, {kCutIn});
    return TtFinishProgram(p, prefixLength);
}

int TtZoneOfEdge(const TtHints& hints, int32_t y)
{
    const size_t b = hints.blues.size();
    for (size_t i = 0; i + 1 < b; i += 2)
        if (hints.blues[i] - hints.fuzz <= y && y <= hints.blues[i + 1] + hints.fuzz)
            return static_cast<int>((b - i - 2) / 2);
    return -1;
}

void TtLinkStem(TtProgram* program, int32_t entry, const std::vector<int32_t>& points, int32_t reference)
{
    if (points.empty() || reference < 0)
        return;
    if (points.size() == 1) {
        TtEmit(program, kCall, {1, reference, entry, points[0]});
        return;
    }
    TtEmit(program, kCall, {2, reference, entry, points[0], points[1]});
    if (points.size() > 3)
        TtEmit(program, kSloop, {static_cast<int32_t>(points.size() - 2)});
    if (points.size() > 2)
        TtEmit(program, kShpRp2, std::vector<int32_t>(points.begin() + 2, points.end()));
}

std::vector<uint8_t> TtGlyphInstructions(const TtHints& hints, const TtGlyph& glyph, size_t* prefixLength)
{
    GlyphHinter h{hints, glyph, {}, -1, -1, {}, {}};
    if (prefixLength)
        *prefixLength = 0;
    if (glyph.starts.empty() || (glyph.xStems.empty() && glyph.yStems.empty()))
        return {};
    if (!glyph.xStems.empty())
        interpolateAxis(&h, true, hintStems(&h, true));
    if (!glyph.yStems.empty()) {
        TtEmit(&h.program, kSvtcaY, {});
        interpolateAxis(&h, false, hintStems(&h, false));
    }
    if (!glyph.xStems.empty())
        TtEmit(&h.program, kIupX, {});
    if (!glyph.yStems.empty())
        TtEmit(&h.program, kIupY, {});
    return TtFinishProgram(h.program, prefixLength);
}

} // namespace ttbuild
