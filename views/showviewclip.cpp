// The views' clipboard commands: copy, cut, paste and paste special of the active page's
// selection. Copy writes the selection in its own format through a data source and keeps it
// in the document's frame clipboard; pastes let the document read and place the frames.
#include "views/showview.h"

#include "dialogs/pastespecialdlg.h"
#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "foundation/res.h"
#include "objects/bitmapobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "views/viewids.h"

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
    // FIXME: an embedded object adds its own formats and a text frame its text formats, and a
    // drawing of the selection goes with them as exchange data and as a metafile picture, once
    // the embedding layer, the text engine's clipboard and the binary metafile writer exist.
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
    pDoc->BeginUndoStep(IDS_UNDO_PASTE);
    pDoc->Paste(&data, GetActivePage(), nullptr);
}

void CShowView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowDoc* pDoc = GetDocument();
    COleDataObject data;
    data.AttachClipboard();
    pCmdUI->Enable(pDoc && clipboardHasFormats() &&
                   pDoc->CanPasteFrom(&data, GetActivePage()) != 0);
}

void CShowView::OnUpdateEditPasteSpecial(CCmdUI* pCmdUI)
{
    CShowDoc* pDoc = GetDocument();
    COleDataObject data;
    data.AttachClipboard();
    const bool bOffered = offersPicture(data) ||
                          data.IsDataAvailable(static_cast<CLIPFORMAT>(formatOf(kExchange))) ||
                          data.IsDataAvailable(static_cast<CLIPFORMAT>(formatOf(kGraphicObjects)));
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
    CPasteSpecialDialog dialog(this);
    // FIXME: the embedding layer's standard formats (embed and link) lead the list once it
    // exists.
    const CString strText = ResLoadString(IDS_PASTE_RESULT_TEXT);
    dialog.AddFormat(formatOf(kRichText), kRichText, strText);
    dialog.AddFormat(CF_TEXT, ResLoadString(IDS_PASTE_PLAIN_TEXT), strText);
    dialog.AddFormat(formatOf(kGraphicObjects), kGraphicObjects, kGraphicObjects);
    dialog.AddFormat(CF_ENHMETAFILE, ResLoadString(IDS_PASTE_ENHANCED_METAFILE), kGraphicObjects);
    dialog.AddFormat(formatOf(kExchange32), kExchange32, kGraphicObjects);
    dialog.AddFormat(formatOf(kExchange), kExchange, kGraphicObjects);
    dialog.AddFormat(CF_DIB, ResLoadString(IDS_PASTE_BITMAP), ResLoadString(IDS_PASTE_BITMAP));
    if (dialog.DoModal() != IDOK)
        return;
    PasteSpecialFormat(&data, dialog.GetSelectedFormat());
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
    // FIXME: an embedded or linked object chosen in the dialog is made by the embedding layer.
    if (nFormat == formatOf(kExchange32) || nFormat == formatOf(kGraphicObjects) ||
        nFormat == formatOf(kRichText) || nFormat == CF_ENHMETAFILE ||
        nFormat == CF_METAFILEPICT || nFormat == formatOf(kExchange)) {
        pDoc->BeginUndoStep(IDS_UNDO_PASTE);
        return pDoc->PasteFormat(pData, pTarget, nullptr, nFormat);
    }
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
    pDoc->BeginUndoStep(IDS_UNDO_PASTE);
    return pDoc->Paste(pData, pTarget, nullptr);
}
