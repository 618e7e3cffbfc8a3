// The views' clipboard commands: copy, cut, paste and paste special of the active page's
// selection. Copy writes the selection in its own format through a data source, with a
// metafile picture of its drawing (and a text frame's plain text), and keeps it in the
// document's frame clipboard; pastes let the document read and place the frames.
#include "views/showview.h"

#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/showcntritem.h"
#include "foundation/geom.h"
#include "foundation/res.h"
#include "graphics/graphicexchange.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oledata.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/sharedfile.h"
#include "platform/system/mmio.h"
#include "players/patterns/tiledraw.h"
#include "players/streamrec.h"
#include "players/zmfglue/zmfwriter.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "views/viewdialogs.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Clipboard formats the views read by name besides the selection formats.
constexpr const char* kRichText = "Rich Text Format";
constexpr const char* kGraphicObjects = "Orvex Graphic Objects";
constexpr const char* kExchange32 = "Orvex 32-bit Presentation Exchange Data";
constexpr const char* kExchange = "Orvex Presentation Exchange Data";

UINT formatOf(const char* lpszName)
{
    return ::RegisterClipboardFormat(lpszName);
}

bool clipboardHasFormats()
{
    return ::CountClipboardFormats() > 0;
}

// A selection that can be copied: at least one member and no media clip.
bool canCopy(CFrameSelection* pSelection)
{
    if (!pSelection || pSelection->GetChildCount() == 0)
        return false;
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        if (pMember && pMember->IsKind(KindMCIFrame))
            return false;
    }
    return true;
}

// The static picture formats the embedding layer would turn into a picture object.
bool offersPicture(COleDataObject& data)
{
    for (UINT nFormat : {CF_DIB, CF_BITMAP, CF_METAFILEPICT, CF_ENHMETAFILE})
        if (data.IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
            return true;
    return false;
}

// The margin a picture of the selection keeps round the drawing on each side: 0.015 inch.
constexpr LONG kPictureMargin = 3810;
// World units per unit of a metafile picture's extents (0.01 mm).
constexpr LONG kWorldPerPictureUnit = 100;

LONG saturate(int64_t value)
{
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Moves both edges of a pair apart by the margin, whichever of them is the smaller.
void growApart(LONG& first, LONG& second, LONG nMargin)
{
    const bool bAscending = first <= second;
    first = saturate(static_cast<int64_t>(first) + (bAscending ? -nMargin : nMargin));
    second = saturate(static_cast<int64_t>(second) + (bAscending ? nMargin : -nMargin));
}

// A Windows metafile picture (CF_METAFILEPICT) of the selection as the view draws it, in
// world units over the selection's rectangle and its margin; null when it cannot be made.
HGLOBAL makeSelectionPicture(CShowView* pView, CFrameSelection* pSelection)
{
    WorldRect rect{0, 0, 0, 0};
    pSelection->GetRectAtTime(&rect, nullptr);
    growApart(rect.left, rect.right, kPictureMargin);
    growApart(rect.top, rect.bottom, kPictureMargin);
    // The picture's window runs from the top down: y grows downwards in its device units.
    GeomSwapRectTopBottom(&rect);
    CRenderContext context;
    if (!context.CreateMetaFile())
        return nullptr;
    context.SetMapMode(MM_ANISOTROPIC);
    context.SetWindowOrg(rect.left, rect.bottom);
    context.SetWindowExt(saturate(static_cast<int64_t>(rect.right) - rect.left),
                         saturate(static_cast<int64_t>(rect.top) - rect.bottom));
    {
        // The client block outlives the pipeline the environment closes.
        GduDrawContext client;
        GduInitDrawContext(&client, context.GetScaledDC(), nullptr);
        client.miterLimit = 0;
        client.printerKind = 4;
        client.greekThreshold = 3;
        CDrawEnv env;
        env.m_pView = pView;
        env.m_pRenderContext = &context;
        env.m_pPipeline = UdxOpen(UdxDeviceMetafileDC, &client);
        if (!env.m_pPipeline)
            return nullptr;
        env.m_nFlags = CDrawEnv::DrawContentDirectly | CDrawEnv::RenderingPicture;
        pSelection->Draw(&env);
    }
    HMETAFILE hMetafile = context.CloseMetaFile();
    if (!hMetafile)
        return nullptr;
    HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* pPicture = hPicture ? static_cast<METAFILEPICT*>(GlobalLock(hPicture)) : nullptr;
    if (!pPicture) {
        if (hPicture)
            GlobalFree(hPicture);
        DeleteMetaFile(hMetafile);
        return nullptr;
    }
    pPicture->mm = MM_ANISOTROPIC;
    pPicture->xExt = saturate(std::llabs(static_cast<int64_t>(rect.right) - rect.left) / kWorldPerPictureUnit);
    pPicture->yExt = saturate(std::llabs(static_cast<int64_t>(rect.top) - rect.bottom) / kWorldPerPictureUnit);
    pPicture->hMF = hMetafile;
    GlobalUnlock(hPicture);
    return hPicture;
}

// The drawing of the selection as a binary metafile in global memory, the exchange data of a
// copy; null when it cannot be made.
HGLOBAL makeSelectionMetafile(CShowView* pView, CFrameSelection* pSelection)
{
    HMMIO hFile = StrmCreateMemoryFile(4096);
    StreamRec stream;
    if (!hFile || StrmOpen(hFile, kStrmBorrowedHandle | kStrmKindMmio, 0, &stream) != 1) {
        if (hFile)
            mmioClose(hFile, 0);
        return nullptr;
    }
    // The writer's block outlives the pipeline the environment closes, which finishes the file.
    ZmfWriterBlock block = {};
    block.stream = &stream;
    block.wide = 1;
    block.hooks.subPipelineProc = FillDrawPatternObject;
    if (CRenderContext* pContext = pView->CreateRenderContext()) {
        {
            CDrawEnv env;
            env.m_pView = pView;
            env.m_pRenderContext = pContext;
            env.m_pPipeline = UdxOpen(UdxDeviceZmfWriter, &block);
            if (env.m_pPipeline) {
                env.m_nFlags = CDrawEnv::DrawContentDirectly | CDrawEnv::RenderingPicture;
                pSelection->Draw(&env);
            }
        }
        CShowView::DeleteRenderContext(pContext);
    }
    StrmClose(&stream);
    HGLOBAL hData = StrmCopyToGlobal(hFile);
    mmioClose(hFile, 0);
    return hData;
}

// The plain text of a text frame for CF_TEXT: its paragraphs, a carriage return between
// them, zero-terminated; null for other frames and for an empty text.
HGLOBAL makePlainText(CFrame* pFrame)
{
    auto* pContentFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    auto* pText = pContentFrame ? dynamic_cast<CTextObject*>(pContentFrame->GetContent()) : nullptr;
    if (!pText || pText->IsEmpty())
        return nullptr;
    const CString strText = pText->GetText();
    const size_t nLength = static_cast<size_t>(strText.GetLength());
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, nLength + 1);
    void* pBytes = hText ? GlobalLock(hText) : nullptr;
    if (!pBytes) {
        if (hText)
            GlobalFree(hText);
        return nullptr;
    }
    std::memcpy(pBytes, static_cast<LPCSTR>(strText), nLength);
    GlobalUnlock(hText);
    return hText;
}

// Pastes the data onto the target in an undo step of its own, opened only when there is
// something to paste: the frames read from the format (0: those the plain paste reads), or the
// files the data names, in the step their first import opens.
BOOL pasteAsOneStep(CShowDoc* pDoc, COleDataObject* pData, CFrame* pTarget, UINT nFormat)
{
    return nFormat == 0 ? pDoc->Paste(pData, pTarget, nullptr, IDS_UNDO_PASTE)
                        : pDoc->PasteFormat(pData, pTarget, nullptr, nFormat, IDS_UNDO_PASTE);
}

// Pasted rich text and plain text become graphic text at the origin with the default
// attributes; the importer reaches it through this maker.
WGraphicObject* makePastedText(const GraphicTextRuns& runs)
{
    return WGraphicText::FromRuns(runs);
}

// The item of a frame that shows an object of another program, else null.
CShowCntrItem* itemOf(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    auto* pObject = pDrawFrame ? dynamic_cast<COleObject*>(pDrawFrame->GetContent()) : nullptr;
    return pObject ? pObject->GetItem() : nullptr;
}

// The object of another program the data offers, embedded on the view's paste target as a new
// item in an undo step of its own; FALSE when there is no target or the data holds no object.
// The object the data holds embedded, or with bLink linked to the file it names, placed on the
// paste target as one undo step.
BOOL pasteObject(CShowView* pView, COleDataObject* pData, bool bLink)
{
    CShowDoc* pDoc = pView->GetDocument();
    auto* pTarget = dynamic_cast<CGroupFrame*>(pView->GetPasteTarget());
    if (!pDoc || !pTarget)
        return FALSE;
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(pDoc);
    const BOOL bMade =
        bLink ? OleItemCreateLinkFromData(pItem, pData) && pItem->UpdateLink() : OleItemCreateFromData(pItem, pData);
    if (!bMade) {
        pItem->Delete();
        return FALSE;
    }
    pDoc->BeginUndoStep(IDS_UNDO_PASTE);
    const BOOL bPlaced = pDoc->InsertItemFrame(pItem, pTarget, nullptr, nullptr, nullptr);
    // A link ran to take its file's picture; placed, it draws that picture.
    if (bLink)
        pItem->Close();
    return bPlaced;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Copy and cut

void CShowView::OnEditCopy()
{
    if (OfferCommand(ID_EDIT_COPY))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!pDoc || !pSelection)
        return;
    RegisterFrameClipboardFormats();
    const UINT nFormat = pSelection->GetClipboardFormat();
    CSharedFile file(GMEM_DDESHARE | GMEM_MOVEABLE, 4096);
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 512);
        pDoc->SerializeFrames(ar, pSelection);
        ar.Close();
    } catch (CException&) {
        // Nothing reaches the clipboard when the selection cannot be written.
        return;
    }
    auto pSource = std::make_unique<COleDataSource>();
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(nFormat), file.Detach());
    // One object of another program offers its own data instead of a picture of the
    // selection.
    CShowCntrItem* pItem = pSelection->GetChildCount() == 1 ? itemOf(pSelection->GetChildAt(0)) : nullptr;
    if (pItem)
        OleItemGetClipboardData(pItem, pSource.get());
    if (pSelection->GetChildCount() == 1)
        if (HGLOBAL hText = makePlainText(pSelection->GetChildAt(0)))
            pSource->CacheGlobalData(CF_TEXT, hText);
    if (pSelection->GetChildCount() > 0 && !pItem) {
        if (HGLOBAL hDrawing = makeSelectionMetafile(this, pSelection))
            pSource->CacheGlobalData(static_cast<CLIPFORMAT>(formatOf(kExchange32)), hDrawing);
        if (HGLOBAL hPicture = makeSelectionPicture(this, pSelection))
            pSource->CacheGlobalData(CF_METAFILEPICT, hPicture);
    }
    pSource->SetClipboard();
    pDoc->GetFrameClipboard()->SetFrames(pSelection);
}

void CShowView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(canCopy(GetSelection()));
}

void CShowView::OnEditCut()
{
    if (OfferCommand(ID_EDIT_CUT))
        return;
    OnEditCopy();
    OnEditClear();
}

void CShowView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    OnUpdateEditCopy(pCmdUI);
}

// ---------------------------------------------------------------------------------------------
// Paste

void CShowView::OnEditPaste()
{
    if (OfferCommand(ID_EDIT_PASTE))
        return;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !clipboardHasFormats())
        return;
    COleDataObject data;
    data.AttachClipboard();
    // The active group is the page a page view shows, and the page group of a sorter, which
    // takes pasted pages at its end.
    pasteAsOneStep(pDoc, &data, GetActiveGroup(), 0);
}

void CShowView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowDoc* pDoc = GetDocument();
    COleDataObject data;
    data.AttachClipboard();
    pCmdUI->Enable(pDoc && clipboardHasFormats() &&
                   pDoc->CanPasteFrom(&data, GetActiveGroup()) != 0);
}

void CShowView::OnUpdateEditPasteSpecial(CCmdUI* pCmdUI)
{
    CShowDoc* pDoc = GetDocument();
    COleDataObject data;
    data.AttachClipboard();
    const bool bOffered = OleItemCanCreateFromData(&data) || OleItemCanCreateLinkFromData(&data) ||
                          offersPicture(data) ||
                          data.IsDataAvailable(static_cast<CLIPFORMAT>(formatOf(kExchange))) ||
                          CanPasteGraphics(&data, 0);
    pCmdUI->Enable(pDoc && bOffered && pDoc->CanPasteFrom(&data, GetActivePage()) != 0);
}

void CShowView::OnEditPasteSpecial()
{
    COleDataObject data;
    data.AttachClipboard();
    data.BeginEnumFormats();
    CLIPFORMAT nFirst = 0;
    if (!data.GetNextFormat(&nFirst))
        return;
    const ViewDialogs& dialogs = GetViewDialogs();
    if (!dialogs.pfnPasteSpecial)
        return;
    // An object of another program leads the list, named by its program's type.
    std::string userType;
    if (!OleDataUserType(&data, &userType))
        userType = ResLoadString(kPasteSpecialObjectText);
    const CString strText = ResLoadString(IDS_PASTE_RESULT_TEXT);
    std::vector<PasteSpecialOffer> offers = {
        {OleEmbeddedObjectFormat(), userType.c_str(), ResLoadString(kPasteSpecialEmbedResult), kPasteSpecialEmbed},
        {formatOf(kRichText), kRichText, strText},
        {CF_TEXT, ResLoadString(IDS_PASTE_PLAIN_TEXT), strText},
        {formatOf(kGraphicObjects), kGraphicObjects, kGraphicObjects},
        {CF_ENHMETAFILE, ResLoadString(IDS_PASTE_ENHANCED_METAFILE), kGraphicObjects},
        {formatOf(kExchange32), kExchange32, kGraphicObjects},
        {formatOf(kExchange), kExchange, kGraphicObjects},
        {CF_DIB, ResLoadString(IDS_PASTE_BITMAP), ResLoadString(IDS_PASTE_BITMAP)},
    };
    // A file whose program is registered can be linked to, listed under its program's type.
    std::string linkPath;
    UINT nLinkFormat = 0;
    CLSID linkClass;
    std::string linkType;
    if (OleDataLinkSource(&data, &linkPath, &nLinkFormat) && SUCCEEDED(GetClassFile(linkPath.c_str(), &linkClass)) &&
        SUCCEEDED(OleRegGetUserType(linkClass, USERCLASSTYPE_FULL, &linkType)))
        offers.push_back({nLinkFormat, linkType.c_str(), ResLoadString(kPasteSpecialLinkResult), kPasteSpecialLink});
    UINT nFormat = 0;
    PasteSpecialAction nAction = kPasteSpecialPaste;
    if (!dialogs.pfnPasteSpecial(this, offers, &nFormat, &nAction))
        return;
    if (nAction == kPasteSpecialEmbed)
        pasteObject(this, &data, false);
    else if (nAction == kPasteSpecialLink)
        pasteObject(this, &data, true);
    else
        PasteSpecialFormat(&data, nFormat);
}

CFrame* CShowView::GetPasteTarget()
{
    CFrame* pTarget = GetActivePage();
    if (auto* pGroup = dynamic_cast<CGroupPageFrame*>(pTarget)) {
        CFrameSelection* pOwn = pGroup->GetOwnSelection();
        pTarget = pOwn && pOwn->GetChildCount() > 0
                      ? pOwn->GetChildAt(0)
                      : (pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr);
    }
    return pTarget && pTarget->IsKind(KindPageFrame) ? pTarget : nullptr;
}

BOOL CShowView::PasteSpecialFormat(COleDataObject* pData, UINT nFormat)
{
    CShowDoc* pDoc = GetDocument();
    CFrame* pTarget = GetPasteTarget();
    if (!pData || !pDoc || !pTarget || nFormat == 0)
        return FALSE;
    SetGraphicTextMaker(&makePastedText);
    if (nFormat == formatOf(kExchange32) || nFormat == formatOf(kGraphicObjects) ||
        nFormat == formatOf(kRichText) || nFormat == CF_ENHMETAFILE ||
        nFormat == CF_METAFILEPICT || nFormat == formatOf(kExchange))
        return pasteAsOneStep(pDoc, pData, pTarget, nFormat);
    if (nFormat == CF_BITMAP || nFormat == CF_DIB) {
        HGLOBAL hDib = pData->GetGlobalData(CF_DIB);
        if (!hDib)
            return FALSE;
        auto* pBitmap = new WBitmapObject(hDib);
        GlobalFree(hDib);
        auto* pFrame = new CDrawObjectFrame(pBitmap);
        // The picture keeps its pixel size at the view's zoom.
        RECT rect{0, 0, pBitmap->GetPixelWidth(), pBitmap->GetPixelHeight()};
        DPtoLPRect(&rect);
        WorldRect world{rect.left, rect.top, rect.right, rect.bottom};
        pFrame->SetRectAtTime(&world, nullptr);
        CFrameSelection pasted;
        pasted.Select(pFrame, 1, 0, 1);
        pFrame->Release();
        // The picture is one undo step of its own like every other paste.
        pDoc->BeginUndoStep(IDS_UNDO_PASTE);
        const int bPasted = pDoc->PasteSelection(&pasted, pTarget, nullptr);
        pasted.DeselectAll(0);
        return bPasted;
    }
    return pasteAsOneStep(pDoc, pData, pTarget, 0);
}
