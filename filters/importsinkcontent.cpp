// The import sink's text and sounds: structured text becomes a text object on the page, a wave
// file a sound frame.
#include "filters/importsink.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/tmp.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textexchange.h"
#include "udx/udxstage.h"
#include "views/showview.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The longest name of a temporary-storage block a sound takes.
constexpr int kSoundNameLength = 128;

} // namespace

void CImportSink::setTextObject(CTextObject* pText)
{
    if (m_pStory && TxtGetEditMode(m_pStory)) (void)TxtEndEdit(m_pStory, nullptr, nullptr);
    m_pStory = nullptr;
    delete m_pText;
    m_pText = pText;
}

void CImportSink::setCharacterLook(const TextAttrSet& set, const FillRecord* pFill, const OutlineRecord* pOutline)
{
    m_pLookFill.reset(pFill ? WFillHandle::WFillHandleFromRecord(pFill, TRUE) : nullptr);
    m_pLookOutline.reset(pOutline ? WOutlineHandle::WOutlineHandleFromRecord(pOutline, TRUE) : nullptr);
    m_look = TextAttrSet{};
    m_look.marks = kTxtMarksFontBlock;
    m_look.font = set.font;
    m_look.font2 = set.font2;
    m_look.font3 = set.font3;
    m_look.size = set.size;
    m_look.styleWord = set.styleWord;
    m_look.styleWord2 = set.styleWord2;
    m_look.styleWord3 = set.styleWord3;
    if ((m_look.fill = m_pLookFill.get())) m_look.marks |= kTxtMarkFill;
    if ((m_look.outline = m_pLookOutline.get())) m_look.marks |= kTxtMarkOutline;
}

void CImportSink::addGraphicText(POINT at, const std::string& text, bool bTransitions)
{
    auto* pGeometry = new WGeoText(at, text.c_str());
    // The text engine keeps copies of the look's handles.
    (void)pGeometry->SetTextAttributes(m_look);
    auto* pText = new WGraphicText(pGeometry);
    pText->InitAttributes(nullptr, nullptr);
    auto* pObject = new CMiniTextObject(pText);
    WorldRect bounds{};
    pObject->GetBounds(&bounds);
    auto* pFrame = new CDrawObjectFrame(pObject);
    pFrame->SetRectAtTime(&bounds, nullptr);
    if (bTransitions) applyGroup(pFrame, false);
    addFrame(pFrame);
}

LONG CImportSink::BeginTextDefinition(const void* pRecord)
{
    // A definition given a record fills no text object: its characters become graphic text.
    if (pRecord) setTextObject(nullptr);
    if (++m_nTextNesting > 1) return 0;
    if (!pRecord && !m_pText) m_pText = new CBodyTextObject(WorldRect{});
    m_textRect = WorldRect{};
    m_bTextRect = false;
    m_strText.clear();
    m_nParagraphs = 0;
    m_bParagraphOpen = false;
    m_outlineScale = 1;
    if (!m_pText) return 0;
    // The imported paragraphs replace the new object's own empty one.
    m_pStory = m_pText->GetStory();
    if (!m_pStory || !TxtBeginEdit(m_pStory, 1, -1, nullptr, FALSE, FALSE, 0)) {
        m_pStory = nullptr;
        return 1;
    }
    return 0;
}

LONG CImportSink::AddTextFrame(const WorldRect* pFrame)
{
    if (!pFrame || m_nTextNesting == 0) return 1;
    if (m_bTextRect) return 0;
    const AffineMatrix& matrix = GetCurrentMatrix();
    POINT corners[2] = {{pFrame->left, pFrame->top}, {pFrame->right, pFrame->bottom}};
    MatTransformPoints(corners, &matrix, 2);
    m_textRect = WorldRect{std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                           std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
    m_bTextRect = true;
    m_outlineScale = std::fabs(matrix.d);
    return 0;
}

LONG CImportSink::beginStoryParagraph(const RtfParagraphStyle* pStyle)
{
    // A paragraph given no look takes the one before it.
    RtfParagraphStyle current{};
    if (!pStyle) {
        LONG nParagraph = 0, nOffset = 0;
        TxtGetCaret(m_pStory, &nParagraph, &nOffset);
        TextAttrSet set{};
        if (!m_pStory->Paragraph(nParagraph)->ResolveStyle(set)) return 1;
        TxtParaRecordFromSet(set, current);
        pStyle = &current;
    }
    // Every paragraph after the first starts a new one.
    const LONG nResult = TxtImportParaStyle(m_pStory, 0, pStyle, m_nParagraphs > 0 ? TRUE : FALSE);
    ++m_nParagraphs;
    m_bParagraphOpen = true;
    return nResult == 0 ? 0 : 1;
}

LONG CImportSink::BeginParagraph(const void* pRecord)
{
    if (m_nTextNesting == 0) return 1;
    const auto* pStyle = static_cast<const RtfParagraphStyle*>(pRecord);
    if (m_pStory) return beginStoryParagraph(pStyle);
    if (!pStyle) return 0;
    TextAttrSet set{};
    TxtSetFromParaRecord(*pStyle, set);
    set.size = static_cast<LONG>(std::lround(set.size * m_outlineScale));
    setCharacterLook(set, pStyle->fill, nullptr);
    return 0;
}

LONG CImportSink::SetCharacterStyle(const void* pRecord)
{
    if (!m_pStory) return 0;
    if (!pRecord) return 1;
    return TxtImportCharStyle(m_pStory, 0, static_cast<const RtfCharacterStyle*>(pRecord)) == 0 ? 0 : 1;
}

LONG CImportSink::AddCharacters(int nCount, const WORD* pCharacters, const int32_t* pIndexes)
{
    if (m_nTextNesting == 0 || nCount < 0 || (nCount > 0 && !pCharacters)) return 1;
    if (m_pStory) {
        // Characters after a paragraph's end without a new paragraph begin one.
        if (!m_bParagraphOpen && beginStoryParagraph(nullptr) != 0) return 1;
        return TxtImportChars(m_pStory, nCount, pCharacters, pIndexes) == 0 ? 0 : 1;
    }
    for (int i = 0; i < nCount; ++i) m_strText.push_back(static_cast<char>(pCharacters[i] & 0xFF));
    return 0;
}

LONG CImportSink::EndParagraph()
{
    if (m_nTextNesting == 0) return 1;
    if (m_pStory) {
        m_bParagraphOpen = false;
        return TxtImportEnd(m_pStory) == 0 ? 0 : 1;
    }
    m_strText.push_back('\r');
    return 0;
}

LONG CImportSink::EndTextDefinition()
{
    if (m_nTextNesting == 0) return 1;
    if (--m_nTextNesting > 0) return 0;
    if (m_pStory) {
        (void)TxtEndEdit(m_pStory, nullptr, nullptr);
        m_pStory = nullptr;
    }
    WorldRect rect = m_textRect;
    if (!m_pText) {
        // Collected characters: graphic text at the frame's corner; the last paragraph's end
        // opens no empty line after it.
        if (!m_strText.empty() && m_strText.back() == '\r') m_strText.pop_back();
        if (m_strText.empty()) return 0;
        addGraphicText(POINT{rect.left, rect.top}, m_strText, true);
        m_strText.clear();
        return 0;
    }
    // Slide text waits for its group's end, which hands it to the slide.
    if (!m_groups.empty() && m_groups.back().type == kGroupSlideText) return 0;
    if (rect.top == rect.bottom) {
        LONG page[4];
        GetPageBounds(page);
        rect = WorldRect{page[0], page[1], page[2], page[3]};
    }
    CTextObject* pText = m_pText;
    m_pText = nullptr;
    pText->SetTextRect(rect);
    auto* pFrame = new CDrawObjectFrame(pText);
    pFrame->SetRectAtTime(&rect, nullptr);
    applyGroup(pFrame, false);
    addFrame(pFrame);
    return 0;
}

LONG CImportSink::DrawText(const UdxAttributePair* pPair, LONG font, LONG style, LONG size,
                           const AffineMatrix* pMatrix, const POINT* pPositions, const std::vector<WORD>& characters)
{
    if (!pMatrix) return 1;
    std::string text;
    for (WORD c : characters) text.push_back(static_cast<char>(c & 0xFF));
    // The first character's place: the matrix's translation unless positions (under the
    // matrix) are given, as players that place each character give them.
    POINT at{static_cast<LONG>(pMatrix->tx), static_cast<LONG>(pMatrix->ty)};
    if (pPositions && !characters.empty()) {
        at = pPositions[0];
        MatTransformPoints(&at, pMatrix, 1);
    }
    TextAttrSet set{};
    set.font = font;
    set.styleWord = static_cast<DWORD>(style);
    // The size through the matrix's vertical scale, whichever way the matrix turns y.
    set.size = static_cast<LONG>(size * std::fabs(pMatrix->d));
    setCharacterLook(set, pPair ? pPair->fill : nullptr, pPair ? pPair->outline : nullptr);
    addGraphicText(at, text, false);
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
