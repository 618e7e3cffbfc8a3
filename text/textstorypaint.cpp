// Painting a story straight on a screen context while it is edited: the lines of a frame (or of
// a range of paragraphs) through the paragraphs' painter, with the baselines and frame marks
// the story shows, the host asked before each frame and, when checking, after each line.
#include "text/textstory.h"

#include "foundation/scaleddc.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "text/texteditops.h"
#include "text/text_internal.h"
#include "text/textenvironment.h"
#include "text/textpara.h"
#include "udx/udx.h"
#include "udx/udxhead.h"

#include <algorithm>
#include <utility>

namespace {

// Results of the painters.
constexpr LONG kPainted = 0;
constexpr LONG kPaintFailed = 1;
constexpr LONG kPaintAborted = 3;

// The left and right edges of a frame's column (frame coordinates); a shaped frame has one
// column as wide as its outline.
std::pair<LONG, LONG> columnEdges(const CTextStory* story, LONG frameIndex, LONG column)
{
    const TextFrameShape& shape = story->Frame(frameIndex)->shape;
    if (!(shape.frameFlags & kTxtFramePlain)) {
        RECT bounds{};
        (void)TxtGetFrameBounds(story, frameIndex, &bounds);
        return {bounds.left, bounds.right};
    }
    long long left = 0;
    const LONG count = std::clamp<LONG>(shape.columnCount, 1, kTxtMaxColumns);
    column = std::clamp<LONG>(column, 0, count - 1);
    for (LONG c = 0; c < column; ++c) {
        const LONG(&widths)[2] = shape.equalColumns ? shape.columns[0] : shape.columns[c];
        left += static_cast<long long>(widths[0]) + widths[1];
    }
    const LONG width = (shape.equalColumns ? shape.columns[0] : shape.columns[column])[0];
    return {TxtClampLong(left), TxtClampLong(left + width)};
}

} // namespace

BOOL TxtIsPrintOutput(WUdxHead* output)
{
    switch (output ? UdxGetDeviceType(output) : 0) {
    case UdxDeviceResourceScan:
    case UdxDevicePostScript:
    case UdxDevicePrinter:
    case UdxDeviceResourceScanDialog:
    case UdxDevicePreviewPlate:
        return TRUE;
    default:
        return FALSE;
    }
}

LONG CTextStory::PaintLines(ScaledDC* context, LONG first, LONG last, BOOL checkAbort, BOOL blackText)
{
    if (!context || !m_valid || LineCount() == 0)
        return kPainted;
    first = std::max<LONG>(first, 0);
    last = std::min<LONG>(last, LineCount() - 1);
    // Lines of frames the host will not let repaint are dropped from both ends.
    const auto mayDraw = [this](LONG line) {
        const TextStoryFrame* frame = Frame(Line(line)->frame);
        return frame && TxtHostMayDraw(environment(), frame->shape.frameId);
    };
    while (first <= last && !mayDraw(first))
        ++first;
    while (last >= first && !mayDraw(last))
        --last;
    if (first > last)
        return kPainted;
    for (LONG p = Line(first)->paragraph; p <= Line(last)->paragraph; ++p)
        if (CTextPara* para = Paragraph(p))
            para->ClearDrawnMarks();

    // A story that sizes itself to its text takes in every line painted.
    if (m_settings && (m_settings->flags & kTxtStorySingleParagraph) && !(m_settings->flags & kTxtStoryFixedSize)) {
        const bool ascentRight = (m_settings->flags & (kTxtStoryShowParaEnds | kTxtStoryShowLineBreaks)) != 0;
        RECT& extents = m_state->textExtents;
        for (LONG i = first; i <= last; ++i) {
            const TextLine& line = *Line(i);
            const long long right = static_cast<long long>(line.x) + line.width + (ascentRight ? line.ascent : 0);
            extents.left = std::min(extents.left, line.x);
            extents.right = std::max(extents.right, TxtClampLong(right));
        }
    }
    const LONG mode = TxtGetEditMode(this);
    TextPaintLine paint;
    paint.context = context;
    if (blackText || (m_settings && (m_settings->flags & kTxtStoryEditFlag)))
        paint.textColour = RGB(0, 0, 0);
    else if (mode == 2)
        paint.textColour = GetSysColor(COLOR_WINDOWTEXT);
    LONG result = kPainted;
    DcSave saved(context->hdc);
    SelectObject(context->hdc, GetStockObject(NULL_PEN));
    for (LONG i = first; i <= last; ++i) {
        const TextLine& line = *Line(i);
        const TextStoryFrame* frame = Frame(line.frame);
        if (!frame)
            continue;
        // Edit mode 2 draws its text untransformed.
        paint.transform = mode == 2 ? nullptr : &frame->shape.transform;
        if (m_state->stateFlags & kTxtStateDrawBaselines) {
            POINT baseline[2] = {{line.x, line.y}, {TxtClampLong(static_cast<long long>(line.x) + line.width), line.y}};
            if (paint.transform)
                MatTransformPoints(baseline, paint.transform, 2);
            DcSelect pen(context->hdc, GetStockObject(BLACK_PEN));
            (void)SdcPolyline(context, baseline, 2);
        }
        LONG start = 0, end = 0;
        (void)GetLineRange(i, &start, &end);
        CTextPara* para = Paragraph(line.paragraph);
        if (para && end >= start &&
            !para->PaintLine(paint, start, end, line.x, line.indent, line.y, line.justify,
                             (line.lineFlags & kTxtLineHyphen) != 0))
            result = kPaintFailed;
        (void)UiStepBusyCursor();
        if (checkAbort && TxtHostShouldStop(environment()))
            return kPaintAborted;
    }
    return result;
}

LONG TxtPaintFrame(CTextStory* story, ScaledDC* context, LONG frameIndex, BOOL checkAbort, BOOL drawFrameMarks,
                   BOOL copyPen, BOOL blackText)
{
    if (!story || !story->valid() || !context || frameIndex < 0 || frameIndex >= story->FrameCount())
        return kPainted;
    const LONG mode = TxtGetEditMode(story);
    if (mode != 2 && !TxtHostMayDraw(story->environment(), story->Frame(frameIndex)->shape.frameId))
        return kPainted;
    if (!story->LayoutThroughFrame(frameIndex))
        return kPaintFailed;
    LONG first = 0, last = 0;
    if (!story->GetFrameLines(frameIndex, FALSE, &first, &last))
        return kPainted;
    const int oldRop = copyPen ? SetROP2(context->hdc, R2_COPYPEN) : 0;
    const LONG result = story->PaintLines(context, first, last, checkAbort, blackText);
    if (copyPen)
        SetROP2(context->hdc, oldRop);
    if (result == kPainted && (mode == 1 || mode == 2)) {
        if (drawFrameMarks)
            story->DrawFrameMarks(context, frameIndex, FALSE);
        // The caret and the selection are inverted over the painted text; they cover the whole
        // story, so they are drawn here only for a story of one frame (a story of several frames
        // has them drawn once, by TxtDrawEditFeedback, after its frames are painted).
        if (story->FrameCount() == 1)
            TxtDrawEditFeedback(story, context);
    }
    return result;
}

LONG TxtPaintParagraphs(CTextStory* story, ScaledDC* context, LONG firstParagraph, LONG lastParagraph,
                        BOOL checkAbort)
{
    if (!story || !story->valid() || !context || firstParagraph > lastParagraph ||
        firstParagraph >= story->ParagraphCount() || lastParagraph < 0)
        return kPainted;
    firstParagraph = std::max<LONG>(firstParagraph, 0);
    lastParagraph = std::min<LONG>(lastParagraph, story->ParagraphCount() - 1);
    // Frame by frame until the frame that holds the last paragraph's last line is laid out.
    const LONG lastOffset = std::max<LONG>(story->Paragraph(lastParagraph)->length() - 1, 0);
    for (LONG f = 0; f < story->FrameCount(); ++f) {
        if (!story->LayoutThroughFrame(f))
            return kPaintFailed;
        LONG from = 0, to = 0;
        if (!story->GetFrameLines(f, FALSE, &from, &to))
            continue;
        const TextLine& end = *story->Line(to);
        if (end.paragraph > lastParagraph || (end.paragraph == lastParagraph && end.end >= lastOffset))
            break;
    }
    LONG first = -1, last = -1;
    for (LONG i = 0; i < story->LineCount(); ++i) {
        const TextLine& line = *story->Line(i);
        if (line.frame >= story->FrameCount() || line.paragraph < firstParagraph || line.paragraph > lastParagraph)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return first < 0 ? kPainted : story->PaintLines(context, first, last, checkAbort, FALSE);
}

void CTextStory::EraseColumnBelow(ScaledDC* context, LONG frameIndex, LONG column, LONG lineIndex)
{
    const TextStoryFrame* frame = Frame(frameIndex);
    if (!context || !m_valid || !frame)
        return;
    const TextFrameShape& shape = frame->shape;
    auto [left, right] = columnEdges(this, frameIndex, column);
    LONG top = 0;
    LONG bottom = shape.extent1;
    if (!(shape.frameFlags & kTxtFramePlain)) {
        RECT bounds{};
        (void)TxtGetFrameBounds(this, frameIndex, &bounds);
        top = bounds.top;
        bottom = bounds.bottom;
    }
    if (const TextLine* line = lineIndex >= 0 ? Line(lineIndex) : nullptr)
        top = TxtClampLong(static_cast<long long>(line->y) - line->descent);
    if (top <= bottom)
        return;
    // A story that sizes itself to its text stands where its first paragraph's alignment puts
    // it about the frame's place.
    if (m_settings && (m_settings->flags & kTxtStorySingleParagraph) && !(m_settings->flags & kTxtStoryFixedSize)) {
        TextAttrSet set{};
        const CTextPara* first = Paragraph(0);
        const LONG width = Frame(0)->shape.columns[0][0];
        if (first && first->ResolveLayoutAttrs(set) && (set.alignment == 2 || set.alignment == 3)) {
            const LONG shift = set.alignment == 2 ? width / 2 : width;
            left = TxtClampLong(static_cast<long long>(left) - shift);
            right = TxtClampLong(static_cast<long long>(right) - shift);
        }
    }
    POINT box[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    MatTransformPoints(box, &shape.transform, 4);
    // The background: white, the window colour in edit mode 2.
    const COLORREF background = TxtGetEditMode(this) == 2 ? GetSysColor(COLOR_WINDOW) : RGB(255, 255, 255);
    HBRUSH brush = CreateSolidBrush(background);
    HPEN pen = CreatePen(PS_SOLID, 1, background);
    if (brush && pen) {
        DcSelect brushScope(context->hdc, brush);
        DcSelect penScope(context->hdc, pen);
        (void)SdcPolygon(context, box, 4);
    }
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
}

void CTextStory::EraseBelowLine(ScaledDC* context, LONG lineIndex)
{
    const TextLine* line = Line(lineIndex);
    const TextStoryFrame* frame = line ? Frame(line->frame) : nullptr;
    if (frame && TxtHostMayDraw(environment(), frame->shape.frameId))
        EraseColumnBelow(context, line->frame, line->column, lineIndex);
}

void CTextStory::EraseAfterText(ScaledDC* context)
{
    if (!context || !m_valid)
        return;
    const LONG lastLine = std::min<LONG>(m_state->lastLine, LineCount() - 1);
    const TextLine* line = lastLine >= 0 ? Line(lastLine) : nullptr;
    // The frame and column the text ends in; an empty layout clears everything.
    const LONG lastFrame = line && line->frame < FrameCount() ? line->frame : -1;
    for (LONG f = std::max<LONG>(lastFrame, 0); f < FrameCount(); ++f) {
        const TextFrameShape& shape = Frame(f)->shape;
        if (!TxtHostMayDraw(environment(), shape.frameId))
            continue;
        const LONG columns = (shape.frameFlags & kTxtFramePlain) ? std::clamp<LONG>(shape.columnCount, 1, kTxtMaxColumns) : 1;
        for (LONG c = 0; c < columns; ++c) {
            if (f == lastFrame && c < line->column)
                continue;
            EraseColumnBelow(context, f, c, f == lastFrame && c == line->column ? lastLine : -1);
        }
        DrawFrameMarks(context, f, FALSE);
    }
}
