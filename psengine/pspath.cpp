// Path objects: the bounds header, the attributes, the nodes and one painting operator; paths
// longer than the job's limit are painted in pieces, clip fills clip to the path and let the
// application draw their content.
#include "psengine/psengine_internal.h"

#include <vector>

namespace {

enum : UINT { IdPathComment = 13074 };

constexpr BYTE kKindMask = 0xC0;
constexpr BYTE kMove = 0x00;
constexpr BYTE kLine = 0x40;
constexpr BYTE kCurve = 0x80;
constexpr BYTE kControl = 0xC0;
constexpr BYTE kClose = 0x08;
constexpr BYTE kPaintMark = 0x02;
constexpr BYTE kLowerCase = 0x30;
// Nodes between the braces of an array-mode path.
constexpr int kNodesPerProc = 100;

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

// Paints the path in pieces of at most limit nodes, cut at subpaths and, inside a longer
// subpath, after a node that ends a segment; a piece that continues a subpath starts with a move
// to where the previous piece ended.
void paintInPieces(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                   const OutlineRecord* outline, int limit)
{
    if (limit < 8)
        limit = 8;
    // Whether each node's subpath is closed: a filled piece of a closed subpath is closed too.
    std::vector<bool> closedSubpath(static_cast<size_t>(count), false);
    for (int start = 0; start < count;) {
        int end = start + 1;
        while (end < count && (types[end] & kKindMask) != kMove)
            ++end;
        bool closed = false;
        for (int k = start; k < end; ++k)
            closed |= (types[k] & kClose) != 0;
        for (int k = start; k < end; ++k)
            closedSubpath[static_cast<size_t>(k)] = closed;
        start = end;
    }
    std::vector<POINT> piecePoints;
    std::vector<BYTE> pieceTypes;
    int i = 0;
    while (i < count) {
        piecePoints.clear();
        pieceTypes.clear();
        if ((types[i] & kKindMask) != kMove && i > 0) {
            piecePoints.push_back(points[i - 1]);
            pieceTypes.push_back(kMove);
        }
        int end = i;
        while (end < count && static_cast<int>(piecePoints.size()) < limit) {
            if (end > i && (types[end] & kKindMask) == kMove && static_cast<int>(piecePoints.size()) + 1 >= limit)
                break;
            piecePoints.push_back(points[end]);
            pieceTypes.push_back(types[end]);
            ++end;
        }
        // Never end a piece inside a curve.
        while (end < count && end > i + 1 && (types[end - 1] & kKindMask) == kControl) {
            piecePoints.pop_back();
            pieceTypes.pop_back();
            --end;
        }
        if (fill && !pieceTypes.empty() && closedSubpath[static_cast<size_t>(end - 1)])
            pieceTypes.back() |= kClose;
        paintPiece(job, static_cast<int>(piecePoints.size()), piecePoints.data(), pieceTypes.data(), fill, outline);
        i = end;
    }
}

// The path painted whole, or in pieces when it is longer than the job's limit.
void fillAndStroke(PrnJob* job, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                   const OutlineRecord* outline)
{
    if (count <= job->PathPointLimit || (types[0] & kPaintMark)) {
        writeAndPaint(job, count, points, types, fill, outline);
        return;
    }
    const bool behind = outline && (outline->flags & OutlineBehindFill);
    if (behind && psHasOutline(outline))
        paintInPieces(job, count, points, types, nullptr, outline, job->PathPointLimit);
    if (fill && fill->type != FillTypeNone)
        paintInPieces(job, count, points, types, fill, nullptr, job->PathPointLimit);
    if (!behind && psHasOutline(outline))
        paintInPieces(job, count, points, types, nullptr, outline, job->PathPointLimit);
}

} // namespace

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
    if (total < 0) {
        int start = 0;
        for (int i = 0; i <= count; ++i) {
            const bool atEnd = i == count;
            const bool atMove = !atEnd && i > start && (kinds[i] & kKindMask) == kMove;
            if (!atEnd && !atMove)
                continue;
            const int last = i - 1;
            if (last > start && (atEnd || (kinds[last] & kClose))) {
                // Reverse the subpath: each segment keeps its kind with the node that ends it.
                std::vector<POINT> p(copy.begin() + start, copy.begin() + last + 1);
                std::vector<BYTE> t(kinds.begin() + start, kinds.begin() + last + 1);
                const int n = last - start + 1;
                for (int k = 0; k < n; ++k) {
                    copy[start + k] = p[n - 1 - k];
                    kinds[start + k] = k == 0 ? kMove : static_cast<BYTE>(t[n - k] & ~kClose);
                }
                bool hadClose = false;
                for (BYTE b : t)
                    hadClose |= (b & kClose) != 0;
                if (hadClose)
                    kinds[last] |= kClose;
            }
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
