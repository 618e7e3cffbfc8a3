// Path objects: the bounds header, the attributes, the nodes and one painting operator; paths
// longer than the job's limit are painted in pieces, clip fills clip to the path and let the
// application draw their content.
#include "psengine/psengine_internal.h"


#include <algorithm>
#include <vector>

namespace {

enum : UINT { IdPathComment = 13074 };

constexpr BYTE kKindMask = 0xC0;
constexpr BYTE kMove = 0x00;
constexpr BYTE kLine = 0x40;
constexpr BYTE kCurve = 0x80;
constexpr BYTE kClose = 0x08;
constexpr BYTE kPaintMark = 0x02;
constexpr BYTE kLowerCase = 0x30;
// Nodes between the braces of an array-mode path.
constexpr int kNodesPerProc = 100;
// The outline splitter needs room for a segment and the one repeated before it.
constexpr int kSmallestPiece = 8;

const PSPathGeometry*& pathGeometry()
{
    static const PSPathGeometry* geometry = nullptr;
    return geometry;
}

bool isClipFill(const FillRecord* fill) { return fill && fill->type == FillTypeTexture; }

// Draws the clip fill's content into the clip that the caller set.
void drawClipContent(PrnJob* job, const FillRecord* fill)
{
    job->State->TextFlags |= PSTextInClip;
    if (job->DrawCallback)
        job->DrawCallback(job, reinterpret_cast<const FillPatternTile*>(fill)->patternObject, job->CallbackData);
    job->State->TextFlags &= ~PSTextInClip;
}

int writeAndPaint(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                  const OutlineRecord* outline)
{
    psOpenBrace(job);
    int closed;
    if (isClipFill(fill)) {
        closed = PSWriteClipPath(job, count, points, types, FALSE);
        const bool behind = outline && (outline->flags & OutlineBehindFill) && psHasOutline(outline);
        if (behind)
            PSWrite(job, "@gs %s @gr\r\n", PSPaintOperator(fill, outline, closed, FALSE));
        if (closed) {
            PSWrite(job, "@gs eoclip\r\n");
            if (PrnCurrentPlateKind(job) == 4)
                PSWrite(job, "0.0 0.0 0.0 0.0 k F ");
            else
                drawClipContent(job, fill);
            PSWrite(job, "@gr\r\n");
        }
        if (!behind)
            PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, closed, FALSE));
    } else {
        closed = PSWritePathNodes(job, count, points, types, FALSE, TRUE, fill, outline);
        PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, closed, FALSE));
    }
    psCloseBrace(job);
    return closed;
}

void paintPiece(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                const OutlineRecord* outline)
{
    psOpenBrace(job);
    if (isClipFill(fill)) {
        if (PSWriteClipPath(job, count, points, types, FALSE)) {
            PSWrite(job, "@gs eoclip\r\n");
            drawClipContent(job, fill);
            PSWrite(job, "@gr\r\n");
        }
    } else {
        const int closed = PSWritePathNodes(job, count, points, types, FALSE, FALSE, fill, outline);
        PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, closed, FALSE));
    }
    psCloseBrace(job);
}

// What the path splitters hand back with each piece: the job and the attributes it is painted
// with.
struct SplitContext {
    PrnJob* job;
    const FillRecord* fill;
    const OutlineRecord* outline;
};

int CALLBACK paintSplitPiece(const POINT* points, const BYTE* types, int count, void* data)
{
    const auto* context = static_cast<const SplitContext*>(data);
    paintPiece(context->job, count, points, types, context->fill, context->outline);
    return 1;
}

// A copy of the path in the form the outline splitter reads closed subpaths in: the close flag
// on the subpath's move and its last node back on its first point (a closing line added where
// the close flag only implied it). Open subpaths are copied as they are.
void closedSubpathsForSplitting(int count, const POINT* points, const BYTE* types, std::vector<POINT>* outPoints,
                                std::vector<BYTE>* outTypes)
{
    outPoints->clear();
    outTypes->clear();
    for (int start = 0; start < count;) {
        int end = start + 1;
        bool closed = (types[start] & kClose) != 0;
        while (end < count && (types[end] & kKindMask) != kMove)
            closed |= (types[end++] & kClose) != 0;
        const size_t first = outPoints->size();
        outPoints->insert(outPoints->end(), points + start, points + end);
        outTypes->insert(outTypes->end(), types + start, types + end);
        if (closed && end - start > 1) {
            (*outTypes)[first] |= kClose;
            const POINT& from = points[start];
            const POINT& last = points[end - 1];
            if (last.x != from.x || last.y != from.y) {
                outTypes->back() &= static_cast<BYTE>(~kClose);
                outPoints->push_back(from);
                outTypes->push_back(kLine | kClose);
            }
        }
        start = end;
    }
}

// The path painted whole, or in pieces when it is longer than the job's limit: the fill as the
// slabs of its area (each a closed polygon, so no piece leaves out what lies between the cut
// points), the outline along its subpaths (a closed subpath cut into runs gets no chord back
// to its start).
void fillAndStroke(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                   const OutlineRecord* outline)
{
    const PSPathGeometry* geometry = pathGeometry();
    if (count <= job->PathPointLimit || (types[0] & kPaintMark) || !geometry) {
        writeAndPaint(job, count, points, types, fill, outline);
        return;
    }
    const bool behind = outline && (outline->flags & OutlineBehindFill);
    const int limit = std::max(job->PathPointLimit, kSmallestPiece);
    SplitContext stroke{job, nullptr, outline};
    SplitContext area{job, fill, nullptr};
    std::vector<POINT> outlinePoints;
    std::vector<BYTE> outlineTypes;
    if (psHasOutline(outline))
        closedSubpathsForSplitting(count, points, types, &outlinePoints, &outlineTypes);
    const int outlineCount = static_cast<int>(outlinePoints.size());
    // What the splitters cannot cut (the area cutter takes at most a few thousand nodes at once)
    // is painted whole rather than left out: a printer may refuse it, but nothing is lost silently.
    auto strokeInPieces = [&] {
        if (!geometry->splitSubpaths(outlinePoints.data(), outlineTypes.data(), outlineCount, limit, outline,
                                     paintSplitPiece, &stroke))
            paintPiece(job, count, points, types, nullptr, outline);
    };
    if (behind && psHasOutline(outline))
        strokeInPieces();
    if (fill && fill->type != FillTypeNone && !geometry->splitArea(points, types, count, limit, paintSplitPiece, &area))
        paintPiece(job, count, points, types, fill, nullptr);
    if (!behind && psHasOutline(outline))
        strokeInPieces();
}

} // namespace

void PSSetPathGeometry(const PSPathGeometry* geometry)
{
    pathGeometry() = geometry;
}

bool psHasFill(const FillRecord* fill)
{
    return fill && fill->type != FillTypeNone && fill->type != FillTypeTexture;
}

bool psHasOutline(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone;
}

const char* PSPaintOperator(const FillRecord* fill, const OutlineRecord* outline, BOOL closed, BOOL text)
{
    const bool filled = psHasFill(fill) && closed;
    const bool stroked = psHasOutline(outline);
    if (filled && stroked)
        return (outline->flags & OutlineBehindFill) ? (text ? "@a" : "@B") : (text ? "a" : "B");
    if (filled)
        return text ? "e" : "F";
    if (stroked)
        return text ? "r" : "S";
    return text ? "o" : "N";
}

void PSRectToPath(POINT* points, BYTE* types, const WorldRect* rect)
{
    points[0] = POINT{rect->left, rect->bottom};
    points[1] = POINT{rect->left, rect->top};
    points[2] = POINT{rect->right, rect->top};
    points[3] = POINT{rect->right, rect->bottom};
    points[4] = POINT{rect->left, rect->bottom};
    types[0] = kMove | kClose;
    for (int i = 1; i < 5; ++i)
        types[i] = kLine;
}

int PSWritePathNodes(PrnJob* job, int count, const POINT* points, const BYTE* types, BOOL integers,
                     BOOL paintGroups, const FillRecord* fill, const OutlineRecord* outline)
{
    int closed = 0;
    int sinceClose = 0;
    int result = 0;
    bool marksSeen = false;
    bool groupMark = false;
    bool justClosed = false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % kNodesPerProc == 0 && psInArray(job))
            PSWrite(job, "}\r\n{");
        const BYTE kind = types[i] & kKindMask;
        if (kind != kMove) {
            if (integers)
                PSWrite(job, "%d %d ", static_cast<int>(points[i].x), static_cast<int>(points[i].y));
            else
                PSWritePoint(job, &points[i], 1.0);
        }
        justClosed = false;
        if (kind == kMove) {
            if (sinceClose > 0 && closed) {
                PSWrite(job, "@c\r\n");
                justClosed = true;
                sinceClose = 0;
                if (groupMark && paintGroups) {
                    PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, closed, FALSE));
                    groupMark = false;
                }
            }
            if (i + 1 < count && (types[i + 1] & kKindMask) != kMove) {
                if (integers)
                    PSWrite(job, "%d %d ", static_cast<int>(points[i].x), static_cast<int>(points[i].y));
                else
                    PSWritePoint(job, &points[i], 1.0);
                PSWrite(job, "m\r\n");
            }
            if (!marksSeen)
                closed = 0;
        } else if (kind == kLine) {
            ++sinceClose;
            PSWrite(job, "%c\r\n", (types[i] & kLowerCase) ? 'l' : 'L');
        } else if (kind == kCurve) {
            ++sinceClose;
            PSWrite(job, "%c\r\n", (types[i] & kLowerCase) ? 'c' : 'C');
        } else {
            ++sinceClose;
        }
        closed |= (types[i] & kClose) ? 1 : 0;
        result |= closed;
        marksSeen |= (types[i] & kPaintMark) != 0;
        if (i + 1 < count && (types[i + 1] & kPaintMark))
            groupMark = true;
    }
    if (closed && !justClosed)
        PSWrite(job, "@c\r\n");
    return result;
}

int PSWriteClipPath(PrnJob* job, int count, const POINT* points, const BYTE* types, BOOL integers)
{
    // Copies sized to the path (any length), turned so that every closed subpath runs the same way.
    std::vector<POINT> copy(points, points + count);
    std::vector<BYTE> kinds(types, types + count);
    double total = 0;
    double running = 0;
    for (int i = 0; i < count; ++i) {
        if ((kinds[i] & kKindMask) == kMove) {
            running = 0;
        } else if (i > 0) {
            running += (static_cast<double>(copy[i - 1].y) + copy[i].y) * (static_cast<double>(copy[i].x) - copy[i - 1].x);
        }
        if (kinds[i] & kClose) {
            total += running;
            running = 0;
        }
    }
    const PSPathGeometry* geometry = pathGeometry();
    if (total < 0 && geometry) {
        // Closed subpaths, and the last one, are reversed; an open subpath followed by another
        // keeps its direction.
        int start = 0;
        for (int i = 1; i <= count; ++i) {
            if (i < count && (kinds[i] & kKindMask) != kMove)
                continue;
            if (i == count || (kinds[i - 1] & kClose))
                geometry->reverseSubpath(copy.data() + start, kinds.data() + start, i - start);
            start = i;
        }
    }
    return PSWritePathNodes(job, count, copy.data(), kinds.data(), integers, FALSE, nullptr, nullptr);
}

int PSDrawPath(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline, const WorldRect* bounds, int mode)
{
    if (!job || !job->State || count <= 0 || !points || !types)
        return 0;
    if (mode != 1) {
        PSWrite(job, "@rax ");
        if (psInArray(job))
            PSWrite(job, "@sax [");
        PSWrite(job, "%s\r\n", psText(IdPathComment).c_str());
        psOpenBrace(job);
        const POINT lowerLeft{bounds->left, bounds->bottom};
        const POINT upperRight{bounds->right, bounds->top};
        PSWritePoint(job, &lowerLeft, 1.0);
        PSWritePoint(job, &upperRight, 1.0);
        PSWrite(job, "@E\r\n");
        psCloseBrace(job);
        PSSetFill(job, fill);
        PSSetOutline(job, outline);
    } else if (psInArray(job)) {
        PSWrite(job, "@sax [");
    }
    if (psHasArrowheads(outline)) {
        // The line ends go under the arrowheads; behind the fill they are drawn first.
        std::vector<POINT> copy(points, points + count);
        if (outline->flags & OutlineBehindFill) {
            psArrowheads(job, outline, count, copy.data(), types, true);
            fillAndStroke(job, count, copy.data(), types, fill, outline);
        } else {
            psArrowheads(job, outline, count, copy.data(), types, false);
            fillAndStroke(job, count, copy.data(), types, fill, outline);
            copy.assign(points, points + count);
            psArrowheads(job, outline, count, copy.data(), types, true);
        }
    } else {
        fillAndStroke(job, count, points, types, fill, outline);
    }
    if (psInArray(job))
        PSWrite(job, "] @eax");
    PSWrite(job, "\r\n");
    return 1;
}
