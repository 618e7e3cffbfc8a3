// Breaking graphic text apart: the text engine splits the last line, word or character off a
// copy of the story, again and again, and each piece is placed where it stood.
#include "objects/geotext.h"

#include "text/textsplit.h"

#include <deque>
#include <utility>

WGeoText::WGeoText(std::unique_ptr<CTextStory> pStory) : m_pStory(std::move(pStory))
{
    refreshBounds();
}

std::vector<std::unique_ptr<WGeoText>> WGeoText::SplitApart() const
{
    std::vector<std::unique_ptr<WGeoText>> result;
    const LONG level = TxtGetSplitLevel(m_pStory.get());
    if (level == kTxtSplitNone)
        return result;
    auto pRest = std::make_unique<WGeoText>(*this);
    CTextStory* pStory = pRest->GetStory();
    if (!pStory)
        return result;
    std::deque<std::unique_ptr<WGeoText>> pieces;
    for (;;) {
        CTextStory* pMade = nullptr;
        POINT offset{0, 0};
        if (!TxtSplitStory(pStory, level, &pMade, &offset))
            break;
        auto pPiece = std::make_unique<WGeoText>(std::unique_ptr<CTextStory>(pMade));
        // The offset is in the frame; the piece moves on the page by its image through the
        // frame's matrix.
        const AffineMatrix m = pPiece->frameMatrix();
        POINT ends[2] = {{0, 0}, offset};
        MatTransformPoints(ends, &m, 2);
        pPiece->Offset(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
        pieces.push_front(std::move(pPiece));
        if (TxtGetSplitLevel(pStory) != level)
            break;
    }
    if (pieces.empty())
        return result;
    pRest->refreshBounds();
    pieces.push_front(std::move(pRest));
    for (std::unique_ptr<WGeoText>& pPiece : pieces)
        result.push_back(std::move(pPiece));
    return result;
}
