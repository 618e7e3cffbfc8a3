// Text on a path in a selection: the pair of a graphic text and the object it is to follow.
#include "graphics/graphicselection.h"

#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "text/textstory.h"

TextPathFit WGraphicSelection::DefaultFitSettings()
{
    // Rotated with the path, on it, from its start (or along the top of a closed shape).
    return TextPathFit{{0, 0, 0, 0, 0, 4, 0, 1}};
}

BOOL WGraphicSelection::FindTextAndPath(WGraphicText** ppText, WGraphicObject** ppPath) const
{
    WGraphicText* pText = nullptr;
    WGraphicObject* pPath = nullptr;
    if (m_members.GetCount() == 2) {
        for (POSITION position = m_members.GetHeadPosition(); position;) {
            auto* pObject = static_cast<WGraphicObject*>(m_members.GetNext(position));
            auto* pAsText = dynamic_cast<WGraphicText*>(pObject);
            if (pAsText && !pText)
                pText = pAsText;
            else if (!pAsText && !pPath && pObject->HasPath())
                pPath = pObject;
        }
    }
    if (ppText)
        *ppText = pText;
    if (ppPath)
        *ppPath = pPath;
    return pText && pPath;
}

BOOL WGraphicSelection::FitTextToPath(const TextPathFit* pSettings)
{
    WGraphicText* pText = nullptr;
    WGraphicObject* pPath = nullptr;
    if (!FindTextAndPath(&pText, &pPath))
        return FALSE;
    const TextPathFit fit = pSettings ? *pSettings : DefaultFitSettings();
    const BOOL bFitted = pText->FitToPathObject(pPath, fit);
    if (bFitted)
        RemoveMember(pPath);
    return bFitted;
}

BOOL WGraphicSelection::GetFitToPathSettings(TextPathFit* pSettings) const
{
    WGraphicText* pText = nullptr;
    WGraphicObject* pPath = nullptr;
    if (!FindTextAndPath(&pText, &pPath))
        return FALSE;
    const WGeoText* pGeo = pText->GetGeoText();
    CTextStory* pStory = pGeo ? pGeo->GetStory() : nullptr;
    if (pStory && TxtHasPath(pStory))
        return pSettings && TxtGetPathFit(pStory, pSettings);
    if (pSettings)
        *pSettings = DefaultFitSettings();
    return TRUE;
}

namespace {

bool onPath(const WGraphicText* pText)
{
    const WGeoText* pGeo = pText ? pText->GetGeoText() : nullptr;
    return pGeo && pGeo->GetStory() && TxtHasPath(pGeo->GetStory());
}

} // namespace

template <class Test>
BOOL WGraphicSelection::everyMember(Test test) const
{
    if (m_members.IsEmpty())
        return FALSE;
    for (POSITION position = m_members.GetHeadPosition(); position;)
        if (!test(dynamic_cast<WGraphicText*>(static_cast<WGraphicObject*>(m_members.GetNext(position)))))
            return FALSE;
    return TRUE;
}

BOOL WGraphicSelection::AllTextOnPath() const
{
    return everyMember([](WGraphicText* pText) { return onPath(pText); });
}

BOOL WGraphicSelection::AllGraphicText() const
{
    return everyMember([](WGraphicText* pText) { return pText != nullptr; });
}

BOOL WGraphicSelection::StraightenText()
{
    BOOL bAll = TRUE;
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        auto* pText = dynamic_cast<WGraphicText*>(static_cast<WGraphicObject*>(m_members.GetNext(position)));
        if (onPath(pText))
            bAll = pText->DetachFromPath(TRUE) && bAll;
        else
            bAll = FALSE;
    }
    return bAll;
}

void WGraphicSelection::ApplyTextParagraphFlags(LONG nValue)
{
    for (POSITION position = m_members.GetHeadPosition(); position;)
        if (auto* pText = dynamic_cast<WGraphicText*>(static_cast<WGraphicObject*>(m_members.GetNext(position))))
            pText->SetParagraphFlag(nValue);
}
