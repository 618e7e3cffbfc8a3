// The import sink's text and sounds: structured text becomes a text object on the page, a wave
// file a sound frame.
#include "filters/importsink.h"

#include "animation/wtime.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/tmp.h"
#include "graphics/affinematrix.h"
#include "graphics/geotext.h"
#include "graphics/graphictext.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "objects/minitextobject.h"
#include "text/textattrset.h"
#include "udx/udxstage.h"
#include "objects/media/soundframe.h"
#include "objects/placeholdertext.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "views/showview.h"

#include <algorithm>
#include <memory>

namespace {

// The longest name of a temporary-storage block a sound takes.
constexpr int kSoundNameLength = 128;

} // namespace

void CImportSink::setTextObject(CTextObject* pText)
{
    delete m_pText;
    m_pText = pText;
}

LONG CImportSink::BeginTextDefinition(const void* pRecord)
{
    if (pRecord) {
        setTextObject(nullptr);
        return 0;
    }
    if (++m_nTextNesting > 1) return 0;
    if (!m_pText) m_pText = new CBodyTextObject(WorldRect{});
    m_textRect = WorldRect{};
    m_bTextRect = false;
    m_strText.clear();
    return 0;
}

LONG CImportSink::AddTextFrame(const WorldRect* pFrame)
{
    if (!pFrame || m_nTextNesting == 0) return 1;
    if (m_bTextRect) return 0;
    POINT corners[2] = {{pFrame->left, pFrame->top}, {pFrame->right, pFrame->bottom}};
    MatTransformPoints(corners, &GetCurrentMatrix(), 2);
    m_textRect = WorldRect{std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                           std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
    m_bTextRect = true;
    return 0;
}

LONG CImportSink::AddCharacters(int nCount, const WORD* pCharacters)
{
    if (m_nTextNesting == 0 || nCount < 0 || (nCount > 0 && !pCharacters)) return 1;
    for (int i = 0; i < nCount; ++i) m_strText.push_back(static_cast<char>(pCharacters[i] & 0xFF));
    return 0;
}

LONG CImportSink::EndParagraph()
{
    if (m_nTextNesting == 0) return 1;
    m_strText.push_back('\r');
    return 0;
}

LONG CImportSink::EndTextDefinition()
{
    if (m_nTextNesting == 0) return 1;
    if (--m_nTextNesting > 0) return 0;
    if (!m_pText) return 0;
    // The last paragraph's end closes the text; it opens no empty paragraph after it.
    if (!m_strText.empty() && m_strText.back() == '\r') m_strText.pop_back();
    // Slide text waits for its group's end, which hands it to the slide.
    if (!m_groups.empty() && m_groups.back().type == kGroupSlideText) {
        m_pText->SetText(CString(m_strText.c_str()));
        m_strText.clear();
        return 0;
    }
    WorldRect rect = m_textRect;
    if (rect.top == rect.bottom) {
        LONG page[4];
        GetPageBounds(page);
        rect = WorldRect{page[0], page[1], page[2], page[3]};
    }
    CTextObject* pText = m_pText;
    m_pText = nullptr;
    pText->SetText(CString(m_strText.c_str()));
    pText->SetTextRect(rect);
    m_strText.clear();
    auto* pFrame = new CDrawObjectFrame(pText);
    pFrame->SetRectAtTime(&rect, nullptr);
    applyGroup(pFrame, false);
    addFrame(pFrame);
    return 0;
}

LONG CImportSink::DrawText(const UdxAttributePair* pPair, LONG font, LONG font2, LONG size,
                           const AffineMatrix* pMatrix, const std::vector<WORD>& characters)
{
    if (!pMatrix) return 1;
    std::string text;
    for (WORD c : characters) text.push_back(static_cast<char>(c & 0xFF));
    auto* pGeometry = new WGeoText(POINT{static_cast<LONG>(pMatrix->tx), static_cast<LONG>(pMatrix->ty)}, text.c_str());
    // The text's attributes: the pair's fill and outline, the fonts and the size through the
    // text matrix's vertical scale. The text engine keeps copies of the handles.
    TextAttrSet set{};
    set.marks = kTxtMarkFont | kTxtMarkSize;
    set.font = font;
    set.font2 = font2;
    set.size = static_cast<LONG>(size * pMatrix->d);
    std::unique_ptr<WFillHandle> pFill(pPair && pPair->fill ? WFillHandle::WFillHandleFromRecord(pPair->fill, TRUE) : nullptr);
    std::unique_ptr<WOutlineHandle> pOutline(
        pPair && pPair->outline ? WOutlineHandle::WOutlineHandleFromRecord(pPair->outline, TRUE) : nullptr);
    if ((set.fill = pFill.get())) set.marks |= kTxtMarkFill;
    if ((set.outline = pOutline.get())) set.marks |= kTxtMarkOutline;
    (void)pGeometry->SetTextAttributes(set);
    auto* pText = new WGraphicText(pGeometry);
    pText->InitAttributes(nullptr, nullptr);
    auto* pObject = new CMiniTextObject(pText);
    WorldRect bounds{};
    pObject->GetBounds(&bounds);
    auto* pFrame = new CDrawObjectFrame(pObject);
    pFrame->SetRectAtTime(&bounds, nullptr);
    addFrame(pFrame);
    return 0;
}

LONG CImportSink::soundLimit() const
{
    if (m_bSoundsToPresentation) {
        LONG limit = -1;
        const CGroupPageFrame* pSlides = m_pDoc ? m_pDoc->GetSlideGroup() : nullptr;
        for (int i = 0; pSlides && i < pSlides->GetChildCount(); ++i)
            if (const WTime* pEnd = pSlides->GetChildAt(i)->GetEndTime()) limit = std::max<LONG>(limit, 0) + pEnd->GetTotalFrames();
        return limit;
    }
    const WTime* pEnd = m_pTarget ? m_pTarget->GetEndTime() : nullptr;
    return pEnd ? pEnd->GetTotalFrames() : -1;
}

LONG CImportSink::AddSound(const FilterSoundRecord* pRecord)
{
    if (!pRecord || pRecord->block <= 0) return 1;
    char name[kSoundNameLength + 1] = {};
    if (!TmpGetFileName(pRecord->block, name, sizeof name) || !name[0]) return 1;
    // The sound keeps the block: its own reference, given back when the sound goes.
    if (!TmpAddRef(pRecord->block)) return 1;
    auto* pSound = new WWaveObject(CString(name), pRecord->block, 0, 0);
    const WWaveFileObject* pFile = pSound->GetFile();
    if (!pFile || pFile->GetError() != 0 || pFile->GetDataSize() == 0) {
        delete pSound;
        return 1;
    }
    const LONG nLength = static_cast<LONG>(static_cast<int64_t>(pFile->GetDataTime()) * WTime::GetFrameRate() / 1000);
    auto* pFrame = new WSoundObjectFrame(pSound, nullptr);
    if (!m_fileTitle.empty()) pFrame->SetName(CString(m_fileTitle.c_str()));
    LONG nStart = 0;
    if (!m_bSoundsToPresentation && m_pView)
        if (const WTime* pNow = m_pView->GetCurrentTime()) nStart = pNow->GetTotalFrames();
    const LONG nLimit = soundLimit();
    LONG nEnd = nStart + std::max<LONG>(nLength, 1);
    if (nLimit >= 0) nEnd = std::max(nStart, std::min(nEnd, nLimit));
    const WTime start(0, 0, 0, nStart), end(0, 0, 0, nEnd);
    pFrame->SetStartTime(&start);
    pFrame->SetEndTime(&end);
    if (!m_bSoundsToPresentation) {
        addFrame(pFrame);
        return 0;
    }
    // The presentation's sounds: into its sound group, as a step of the import.
    CGroupFrame* pSounds = m_pDoc ? m_pDoc->GetSoundGroup() : nullptr;
    LONG nResult = 1;
    if (pSounds) {
        CFrameSelection selection;
        selection.Select(pFrame, 1, 0, 1);
        auto* pInsert = new CInsertTransaction(&selection, pSounds, nullptr, 0, m_pDoc, 1, 1);
        if (pInsert->Do(m_pView)) {
            m_pDoc->AddTransaction(pInsert);
            nResult = 0;
        } else {
            delete pInsert;
        }
        selection.DeselectAll(0);
    }
    pFrame->Release();
    return nResult;
}
