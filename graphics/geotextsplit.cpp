// Breaking graphic text apart into lines, words or characters, each kept at its place.
#include "graphics/geotext.h"

#include <utility>

namespace {

// One piece of the text: its first and last cell in the paragraph and the line it lies on.
struct Piece {
    LONG first;
    LONG last;
    LONG line;
};

// The pieces of the frame's lines at the level.
std::vector<Piece> findPieces(CTextStory* pStory, LONG nFrame, LONG nLevel)
{
    std::vector<Piece> pieces;
    LONG firstLine = 0, lastLine = -1;
    if (!pStory || !pStory->LayoutThroughFrame(nFrame) ||
        !pStory->GetFrameLines(nFrame, FALSE, &firstLine, &lastLine))
        return pieces;
    for (LONG i = firstLine; i <= lastLine; ++i) {
        const CTextPara* para = pStory->Paragraph(pStory->Line(i)->paragraph);
        LONG start = 0, end = -1;
        (void)pStory->GetLineRange(i, &start, &end);
        const auto visible = [&](LONG c) { return para->CellAt(c)->code > 32; };
        LONG c = start;
        while (c <= end) {
            if (!visible(c)) {
                ++c;
                continue;
            }
            LONG last = c;
            if (nLevel == kGeoTextSplitLines) {
                for (LONG k = c; k <= end; ++k)
                    if (visible(k))
                        last = k;
            } else if (nLevel == kGeoTextSplitWords) {
                while (last + 1 <= end && visible(last + 1))
                    ++last;
            }
            pieces.push_back(Piece{c, last, i});
            c = last + 1;
        }
    }
    return pieces;
}

// Where the cell stands in the frame, without its own offsets.
POINT placeOf(CTextStory* pStory, LONG nLine, LONG nOffset)
{
    const TextLine& line = *pStory->Line(nLine);
    const CTextPara* para = pStory->Paragraph(line.paragraph);
    LONG start = 0, end = -1;
    (void)pStory->GetLineRange(nLine, &start, &end);
    TextAttrSet set{};
    if (!para->ResolveLayoutAttrs(set))
        return POINT{line.x, line.y};
    return para->CharPosition(nOffset, start, end, line.x, line.y, line.justify, FALSE, FALSE, set);
}

} // namespace

LONG GeoTextSplitLevel(CTextStory* pStory)
{
    const LONG nFrame = pStory ? pStory->FindFrame(1) : 0;
    if (findPieces(pStory, nFrame, kGeoTextSplitLines).size() > 1)
        return kGeoTextSplitLines;
    if (findPieces(pStory, nFrame, kGeoTextSplitWords).size() > 1)
        return kGeoTextSplitWords;
    if (findPieces(pStory, nFrame, kGeoTextSplitCharacters).size() > 1)
        return kGeoTextSplitCharacters;
    return kGeoTextSplitNone;
}

std::vector<std::unique_ptr<WGeoText>> GeoTextSplit(const WGeoText& text, LONG nLevel)
{
    std::vector<std::unique_ptr<WGeoText>> result;
    CTextStory* pStory = text.GetStory();
    const std::vector<Piece> pieces = findPieces(pStory, text.FrameIndex(), nLevel);
    AffineMatrix m{};
    TextFrameShape shape{};
    TxtGetFrameShape(pStory, 1, &shape);
    m = shape.transform;
    for (const Piece& piece : pieces) {
        auto pPiece = std::make_unique<WGeoText>(text);
        CTextStory* pCopy = pPiece->GetStory();
        if (!pCopy)
            continue;
        CTextPara* para = pCopy->Paragraph(pStory->Line(piece.line)->paragraph);
        para->DeleteRange(piece.last + 1, para->length());
        para->DeleteRange(0, piece.first);
        pCopy->InvalidateLayout();
        // The piece's first character goes back where it stood in the whole text.
        POINT places[2] = {placeOf(pStory, piece.line, piece.first), POINT{0, 0}};
        LONG firstLine = 0, lastLine = -1;
        if (pCopy->LayoutThroughFrame(pPiece->FrameIndex()) &&
            pCopy->GetFrameLines(pPiece->FrameIndex(), FALSE, &firstLine, &lastLine))
            places[1] = placeOf(pCopy, firstLine, 0);
        MatTransformPoints(places, &m, 2);
        pPiece->Offset(places[0].x - places[1].x, places[0].y - places[1].y);
        result.push_back(std::move(pPiece));
    }
    return result;
}
