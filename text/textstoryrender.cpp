// Rendering a story's frame through an output pipeline: the frame's lines in the passes that
// put outlines behind and over the fills.
#include "text/textstory.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/worldrect.h"
#include "text/textenvironment.h"
#include "text/textexchange.h"
#include "udx/udx.h"

#include <algorithm>
#include <climits>

BOOL TxtGetFrameBounds(const CTextStory* story, LONG frameIndex, RECT* bounds)
{
    *bounds = RECT{0, 0, 0, 0};
    const TextStoryFrame* frame = story ? story->Frame(frameIndex) : nullptr;
    if (!frame)
        return FALSE;
    const TextFrameShape& shape = frame->shape;
    if (!(shape.frameFlags & kTxtFramePlain)) {
        if (frame->points.empty())
            return TRUE;
        LONG left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
        for (size_t i = 0; i + 1 < frame->points.size(); i += 2) {
            left = std::min(left, frame->points[i]);
            right = std::max(right, frame->points[i]);
            top = std::max(top, frame->points[i + 1]);
            bottom = std::min(bottom, frame->points[i + 1]);
        }
        *bounds = RECT{left, top, right, bottom};
        return TRUE;
    }
    long long width = 0;
    for (LONG c = 0; c < shape.columnCount && c < kTxtMaxColumns; ++c) {
        const LONG (&column)[2] = shape.equalColumns ? shape.columns[0] : shape.columns[c];
        width += column[0];
        if (c + 1 < shape.columnCount)
            width += column[1];
    }
    const long long slant = shape.slant;
    bounds->left = static_cast<LONG>(std::min<long long>(0, slant));
    bounds->right = static_cast<LONG>(std::clamp<long long>(width + std::max<long long>(0, slant),
                                                            INT_MIN, INT_MAX));
    bounds->top = 0;
    bounds->bottom = shape.extent1;
    return TRUE;
}

BOOL TxtGetFrameTextExtent(CTextStory* story, LONG frameIndex, RECT* extent)
{
    *extent = RECT{0, 0, 0, 0};
    LONG first = 0;
    LONG last = 0;
    if (!story || !story->Frame(frameIndex) || !story->LayoutThroughFrame(frameIndex) ||
        !story->GetFrameLines(frameIndex, FALSE, &first, &last))
        return FALSE;
    RECT box{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    for (LONG i = first; i <= last; ++i) {
        const TextLine& line = *story->Line(i);
        box.left = std::min(box.left, line.x);
        box.right = std::max(box.right, line.x + line.width);
        box.top = std::max(box.top, line.y + line.ascent);
        box.bottom = std::min(box.bottom, line.y - line.descent);
    }
    *extent = box;
    return TRUE;
}

LONG TxtRenderFrame(CTextStory* story, WUdxHead* output, LONG frameIndex,
                    const UdxAttributePair* passThrough, BOOL exportStructure, BOOL checkAbort,
                    BOOL blackFill, BOOL blackOutline)
{
    if (!story || !story->valid() || !output || frameIndex < 0 ||
        frameIndex >= story->FrameCount())
        return 1;
    // The story goes out as a structured definition once, with its first frame; drawing goes
    // on when that fails.
    LONG result = exportStructure && frameIndex == 0 && !TxtWriteStoryDefinition(story, output) ? 1 : 0;
    if (!story->LayoutThroughFrame(frameIndex))
        return 1;
    LONG first = 0, last = 0;
    if (!story->GetFrameLines(frameIndex, FALSE, &first, &last))
        return result;

    const TextFrameShape& shape = story->Frame(frameIndex)->shape;
    RECT frameBox;
    (void)TxtGetFrameBounds(story, frameIndex, &frameBox);
    POINT corners[4] = {{frameBox.left, frameBox.top},
                        {frameBox.right, frameBox.top},
                        {frameBox.right, frameBox.bottom},
                        {frameBox.left, frameBox.bottom}};
    MatTransformPoints(corners, &shape.transform, 4);
    WorldRect bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::max(bounds.top, p.y);
        bounds.bottom = std::min(bounds.bottom, p.y);
    }

    FillUniform black{};
    if (blackFill) {
        black.header.type = FillTypeUniform;
        ClrInitCmykBlack(&black.color);
    }
    TextRenderPass pass;
    pass.output = output;
    pass.transform = &shape.transform;
    pass.bounds = &bounds;
    pass.passThrough = passThrough;
    pass.blackFill = blackFill ? &black.header : nullptr;
    pass.blackOutline = blackOutline;

    LONG word = 0;
    if (UdxBeginTextBlock(output, &word) != UdxOk)
        return 1;
    bool aborted = false;
    // The lines of the frame in one pass.
    const auto renderPass = [&](LONG p) {
        pass.pass = p;
        for (LONG i = first; i <= last && !aborted; ++i) {
            const TextLine& line = *story->Line(i);
            LONG start = 0, end = 0;
            (void)story->GetLineRange(i, &start, &end);
            const CTextPara* para = story->Paragraph(line.paragraph);
            if (para && end >= start &&
                !para->RenderLine(pass, start, end, line.x, line.indent, line.y, line.justify,
                                  (line.lineFlags & kTxtLineHyphen) != 0))
                result = 1;
            if (checkAbort && TxtHostShouldStop(story->environment()))
                aborted = true;
        }
    };
    const LONG passes[] = {kTxtPassOutlineBehind, kTxtPassFill, kTxtPassOutlineOver};
    for (LONG p : passes)
        if (!aborted && (!blackFill || p == kTxtPassFill))
            renderPass(p);
    if (UdxEndTextBlock(output) != UdxOk)
        result = 1;
    // The decoration bars come last, over the text, unless a pass failed.
    if (result == 0)
        renderPass(kTxtPassBars);
    return result;
}
