// Moving frames between documents and views: selection data on the clipboard, reading frames
// from a data object and placing them by the kind of the frames and of the target.
#include "document/showdoc.h"

#include "document/backgroundpageframe.h"
#include "document/clipformats.h"
#include "document/document_internal.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "document/thumbnailframe.h"
#include "document/transaction.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"

#include <cstring>
#include <memory>

namespace {

// Frames pasted from text lie in a rectangle 8 inches wide and 20 inches high about the origin.
constexpr WorldRect kPastedTextRect = {-1016000, 2540000, 1016000, -2540000};
// Slide miniatures are a fifth of the page.
constexpr LONG kMiniatureDivisor = 5;

// A data object for the clipboard when the caller passed none.
class DataSource {
public:
    explicit DataSource(COleDataObject* pData) : m_pData(pData)
    {
        if (!m_pData) {
            m_clipboard.AttachClipboard();
            m_pData = &m_clipboard;
        }
    }
    COleDataObject* operator->() const { return m_pData; }
    COleDataObject* get() const { return m_pData; }

private:
    COleDataObject m_clipboard;
    COleDataObject* m_pData;
};

bool isSelectionFormat(UINT nFormat)
{
    return nFormat != 0 && (nFormat == g_nFrameFormat || nFormat == g_nSlideFormat ||
                            nFormat == g_nBackgroundFormat || nFormat == g_nLayoutFormat);
}

// The format a selection is placed under: the class of its first page member decides.
UINT placementFormat(const CFrameSelection* pSelection)
{
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        if (!pMember || !pMember->IsKind(KindPageFrame))
            continue;
        if (pMember->IsKind(KindSlideFrame))
            return g_nSlideFormat;
        if (pMember->IsKind(KindLayoutPageFrame))
            return g_nLayoutFormat;
        return g_nBackgroundFormat;
    }
    return g_nFrameFormat;
}

// The child that follows pAfter in the group (null: pAfter is the last or not a child, so the
// frames go to the end).
CFrame* successorOf(CGroupFrame* pGroup, CFrame* pAfter)
{
    if (!pAfter)
        return nullptr;
    const int nIndex = pGroup->IndexOfChild(pAfter);
    if (nIndex < 0 || nIndex + 1 >= pGroup->GetChildCount())
        return nullptr;
    return pGroup->GetChildAt(nIndex + 1);
}

// Performs an insertion of the frames into the group and collects it.
int insertInto(CShowDoc* pDoc, const CFrameSelection* pFrames, CGroupFrame* pGroup,
               CFrame* pAfter, CTransactionList& done)
{
    auto* pInsert =
        new CInsertTransaction(pFrames, pGroup, successorOf(pGroup, pAfter), 1, pDoc, 1, 1);
    if (!pInsert->Do(nullptr)) {
        delete pInsert;
        return 0;
    }
    done.Append(pInsert);
    return 1;
}

} // namespace

CFrameClipboard* CShowDoc::GetFrameClipboard()
{
    if (!m_pFrameClipboard)
        m_pFrameClipboard = std::make_unique<CFrameClipboard>(this);
    return m_pFrameClipboard.get();
}

int CShowDoc::SerializeFrames(CArchive& ar, CFrameSelection* pSelection)
{
    document_internal::FillLoadBrackets brackets;
    CDocument* pFormer = ar.m_pDocument;
    ar.m_pDocument = this;
    // FIXME: the text engine's block of shared text records follows the group once text
    // objects keep stories; pages read here keep the backgrounds, layouts and masters read with
    // them until the data carries a source tag that lets them be re-linked to this document's.
    try {
        pSelection->Serialize(ar);
    } catch (...) {
        ar.m_pDocument = pFormer;
        throw;
    }
    ar.m_pDocument = pFormer;
    return 1;
}

LONG CShowDoc::PlacementCode(UINT nFormat, CFrame* pTarget) const
{
    if (!pTarget || nFormat == 0)
        return 0;
    if (nFormat == CF_TEXT)
        return PlaceText;
    const CFrame* pParent = pTarget->GetParent();
    if (nFormat == g_nLayoutFormat) {
        if (pTarget->IsKind(KindSlideFrame))
            return 1;
        if (pTarget->IsKind(KindHandoutFrame))
            return 2;
        if (pTarget->IsKind(KindSpeakerNoteFrame))
            return 3;
        const CFrame* const groups[] = {GetSlideLayoutGroup(), GetHandoutLayoutGroup(),
                                        GetSpeakerNoteLayoutGroup()};
        for (int i = 0; i < 3; ++i)
            if (groups[i] && pTarget == groups[i])
                return 4 + i;
        for (int i = 0; i < 3; ++i)
            if (groups[i] && pParent == groups[i] && pTarget->IsKind(KindPageFrame))
                return 7 + i;
        return 0;
    }
    if (nFormat == g_nBackgroundFormat) {
        if (pTarget->IsKind(KindBackgroundPageFrame))
            return 14;
        if (pTarget == GetSlideBackgroundGroup())
            return 15;
        if (pTarget->IsKind(KindSlideFrame))
            return 11;
        return 0;
    }
    if (nFormat == g_nSlideFormat) {
        if (pTarget->IsKind(KindSlideFrame))
            return PlaceSlideMiniatures;
        if (pTarget == GetSlideGroup())
            return PlaceSlidesInGroup;
        return 0;
    }
    if (nFormat == g_nFrameFormat) {
        if (pTarget->IsKind(KindLayoutPageFrame))
            return PlaceFramesInLayout;
        if (pTarget->IsKind(KindMasterPageFrame))
            return PlaceFramesInMaster;
        return PlaceFramesInPage;
    }
    return 0;
}

LONG CShowDoc::CanPasteFrom(COleDataObject* pData, CFrame* pTarget)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    UINT nFormat = g_nFrameFormat;
    for (UINT nOffered : {static_cast<UINT>(CF_TEXT), g_nSlideFormat, g_nBackgroundFormat,
                          g_nLayoutFormat}) {
        if (data->IsDataAvailable(static_cast<CLIPFORMAT>(nOffered))) {
            nFormat = nOffered;
            break;
        }
    }
    return PlacementCode(nFormat, pTarget);
}

int CShowDoc::ReadFramesInFormat(COleDataObject* pData, UINT nFormat, CFrameSelection* pSelection)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    if (!pSelection || !data->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
        return 0;
    HGLOBAL hData = data->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
    if (!hData)
        return 0;
    int nResult = 0;
    if (isSelectionFormat(nFormat)) {
        // Clipboard data is anyone's: a failed read leaves the selection empty.
        try {
            CSharedFile file;
            file.SetHandle(hData, FALSE);
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 512);
            SerializeFrames(ar, pSelection);
            ar.Close();
            file.Close();
            nResult = pSelection->GetChildCount() > 0;
        } catch (CException&) {
            pSelection->DeselectAll(0);
            nResult = 0;
        }
    } else if (nFormat == CF_TEXT) {
        const size_t nSize = GlobalSize(hData);
        const char* pText = static_cast<const char*>(GlobalLock(hData));
        if (pText) {
            // The text ends at its terminator or at the end of the block.
            CString strText(pText, static_cast<int>(strnlen(pText, nSize)));
            GlobalUnlock(hData);
            auto* pObject = new CTextObject(kPastedTextRect);
            pObject->SetText(strText);
            // FIXME: the document's default text attributes with every mark on, and fitting
            // the rectangle to the laid-out text, come with the text engine's stories.
            auto* pFrame = new CDrawObjectFrame(pObject);
            WorldRect rect = kPastedTextRect;
            pFrame->SetRectAtTime(&rect, nullptr);
            pSelection->Select(pFrame, 1, 0, 1);
            pFrame->Release();
            nResult = 1;
        }
    }
    // FIXME: graphic objects, rich text, metafiles and the exchange data are read by the
    // graphics layer's clipboard import, and other data becomes an embedded item, once both
    // exist; such data is not pasted until then.
    GlobalFree(hData);
    return nResult;
}

int CShowDoc::ReadFramesFromData(COleDataObject* pData, CFrameSelection* pSelection)
{
    RegisterFrameClipboardFormats();
    DataSource data(pData);
    for (UINT nFormat : {g_nFrameFormat, g_nSlideFormat, g_nBackgroundFormat, g_nLayoutFormat,
                         static_cast<UINT>(CF_TEXT)}) {
        if (data->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
            return ReadFramesInFormat(data.get(), nFormat, pSelection);
    }
    // FIXME: a dropped media file becomes a media clip frame with the media clip frames.
    return 0;
}

int CShowDoc::Paste(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter)
{
    DataSource data(pData);
    if (CanPasteFrom(data.get(), pTarget) == 0)
        return 0;
    // FIXME: dropped file names (other than media files) open or import the files, with the
    // import filters.
    CFrameClipboard* pClipboard = GetFrameClipboard();
    CFrameSelection* pFrames = nullptr;
    if (pClipboard->IsDragging() && CFrameClipboard::AreGlobalFramesValid()) {
        pFrames = pClipboard->GetFrames();
    } else {
        pFrames = new CFrameSelection;
        ReadFramesFromData(data.get(), pFrames);
    }
    const int nResult = PlaceFrames(pFrames, pTarget, pAfter);
    pFrames->DeselectAll(0);
    pFrames->Release();
    return nResult;
}

int CShowDoc::PasteFormat(COleDataObject* pData, CFrame* pTarget, CFrame* pAfter, UINT nFormat)
{
    DataSource data(pData);
    if (CanPasteFrom(data.get(), pTarget) == 0)
        return 0;
    auto* pFrames = new CFrameSelection;
    ReadFramesInFormat(data.get(), nFormat, pFrames);
    const int nResult = PlaceFrames(pFrames, pTarget, pAfter);
    pFrames->DeselectAll(0);
    pFrames->Release();
    return nResult;
}

int CShowDoc::PasteSelection(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter)
{
    return PlaceFrames(pSelection, pTarget, pAfter);
}

int CShowDoc::PlaceFrame(CFrame* pFrame, CFrame* pTarget, CFrame* pAfter)
{
    auto* pOne = new CFrameSelection;
    pOne->Select(pFrame, 1, 0, 1);
    const int nResult = PlaceFrames(pOne, pTarget, pAfter);
    pOne->DeselectAll(0);
    pOne->Release();
    return nResult;
}

int CShowDoc::PlaceFrames(CFrameSelection* pSelection, CFrame* pTarget, CFrame* pAfter)
{
    RegisterFrameClipboardFormats();
    if (!pSelection || pSelection->GetChildCount() == 0 || !pTarget)
        return 0;
    const LONG nCode = PlacementCode(placementFormat(pSelection), pTarget);
    CTransactionList done;
    int nResult = 1;
    switch (nCode) {
    case 0:
        return 0;
    case PlaceFramesInPage: {
        CFrame* pPage = pTarget;
        if (dynamic_cast<CGroupPageFrame*>(pTarget)) {
            CFrameSelection* pOwn = static_cast<CGroupFrame*>(pTarget)->GetOwnSelection();
            pPage = pOwn && pOwn->GetChildCount() > 0 ? pOwn->GetChildAt(0) : nullptr;
        }
        auto* pGroup = dynamic_cast<CGroupFrame*>(pPage);
        if (pGroup)
            nResult = insertInto(this, pSelection, pGroup, pAfter, done);
        break;
    }
    case PlaceSlideMiniatures: {
        auto* pGroup = dynamic_cast<CGroupFrame*>(pTarget);
        if (!pGroup)
            return 0;
        CFrameSelection miniatures;
        for (int i = 0; i < pSelection->GetChildCount(); ++i) {
            CFrame* pPage = pSelection->GetChildAt(i);
            if (!pPage || !pPage->IsKind(KindPageFrame))
                continue;
            auto* pMiniature = new CPageThumbnailFrame(pPage, 0);
            pMiniature->SetKeepAspect(0);
            WorldRect rect{0, 0, 0, 0};
            pPage->GetRectAtTime(&rect, nullptr);
            rect.left /= kMiniatureDivisor;
            rect.top /= kMiniatureDivisor;
            rect.right /= kMiniatureDivisor;
            rect.bottom /= kMiniatureDivisor;
            pMiniature->SetRectAtTime(&rect, nullptr);
            miniatures.Select(pMiniature, 1, 0, 1);
            pMiniature->Release();
        }
        if (miniatures.GetChildCount() > 0)
            nResult = insertInto(this, &miniatures, pGroup, pAfter, done);
        miniatures.DeselectAll(0);
        break;
    }
    case PlaceSlidesInGroup:
        // FIXME: the layouts and backgrounds of the pasted slides are imported into this
        // document's groups first, with the page import; until then the slides keep the ones
        // read with them.
        nResult = insertInto(this, pSelection, GetSlideGroup(), pAfter, done);
        break;
    case PlaceFramesInLayout:
    case PlaceFramesInMaster:
    case PlaceText:
        break;
    default:
        // FIXME: pasting layouts and backgrounds (applying them to pages, importing them into
        // the layout and background groups) comes with the page import; nothing is placed.
        return 0;
    }
    if (done.GetCount() > 0) {
        auto* pComposite = new CCompositeTransaction(this, done);
        pComposite->SetDone();
        AddTransaction(pComposite);
    }
    return nResult;
}
