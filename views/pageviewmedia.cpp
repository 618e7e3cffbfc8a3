// The page view's insert-media-clip command: a clip file chosen in the file-open dialog
// becomes a media clip frame on the current slide, as one undo step.
#include "views/pageview.h"

#include "document/media/mciframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "objects/media/medianame.h"
#include "platform/framework/app.h"
#include "platform/framework/filedialog.h"
#include "views/viewids.h"

namespace {

constexpr UINT kIdsClipTitle = 174;
constexpr UINT kIdsClipInUse = 173;
constexpr UINT kIdsClipCaption = 172;

} // namespace

void CPageView::OnInsertMediaClip()
{
    if (OfferCommand(ID_INSERT_MEDIA_CLIP))
        return;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CString filter = ResLoadString(kIdsMediaFilter);
    filter.MakeLower();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
    const CString title = ResLoadString(kIdsClipTitle);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    CPageFrame* pSlide = pDoc->GetCurrentSlide();
    if (!pSlide)
        return;
    if (!MciIsNewFileName(path)) {
        MessageBox(ResLoadString(kIdsClipInUse), ResLoadString(kIdsClipCaption), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The clip is placed either way; one that cannot be played keeps its placeholder, and the
    // user learns why.
    const CString reason = MciWhyNotPlayable(path);
    if (!reason.IsEmpty())
        MessageBox(reason, ResLoadString(kIdsClipCaption), MB_OK | MB_ICONINFORMATION);
    InsertNewFrame(new WMCIFrame(path), pSlide);
}

void CPageView::OnUpdateInsertMediaClip(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc && pDoc->GetCurrentSlide());
}
