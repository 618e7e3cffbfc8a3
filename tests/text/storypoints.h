// Where a story puts its characters, in world units, for tests that point at them on screen.
#pragma once

#include "foundation/affine.h"
#include "text/textpara.h"
#include "text/textstory.h"

namespace texttest {

// The start of character `index` of the first line as laid out in the frame, placements (text
// along a path) included, in world units. The story must be laid out.
inline POINT CharacterStart(CTextStory* pStory, LONG nFrame, LONG nIndex)
{
    const TextLine& line = *pStory->Line(0);
    const CTextPara& para = *pStory->Paragraph(0);
    TextAttrSet set{};
    (void)para.ResolveLayoutAttrs(set);
    LONG start = 0, end = 0;
    (void)pStory->GetLineRange(0, &start, &end);
    POINT at = para.CharPosition(nIndex, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
    TextFrameShape shape{};
    TxtGetFrameShape(pStory, nFrame, &shape);
    MatTransformPoints(&at, &shape.transform, 1);
    return at;
}

} // namespace texttest
