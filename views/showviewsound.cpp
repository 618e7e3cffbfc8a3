// The sound commands of the views: a new empty sound on the current slide, and the editor and
// the output-device dialog of the selected sound.
#include "views/showview.h"

#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "objects/sound/soundobject.h"
#include "platform/framework/app.h"
#include "views/viewids.h"

namespace {

// The format of a new empty sound.
constexpr LONG kNewSoundBits = 8;
constexpr LONG kNewSoundChannels = 1;
constexpr LONG kNewSoundRate = 11025;

WWaveObject* waveOf(CFrame* pFrame)
{
    auto* pSoundFrame = dynamic_cast<WSoundObjectFrame*>(pFrame);
    return pSoundFrame ? dynamic_cast<WWaveObject*>(pSoundFrame->GetSound()) : nullptr;
}

} // namespace

WWaveObject* CShowView::GetTargetSound()
{
    CFrameSelection* pSelection = GetSelection();
    if (pSelection && pSelection->GetChildCount() > 0)
        return waveOf(pSelection->GetChildAt(0));
    CShowDoc* pDoc = GetDocument();
    CGroupFrame* pSounds = pDoc ? pDoc->GetSoundGroup() : nullptr;
    CFrameSelection* pSelected = pSounds ? pSounds->GetOwnSelection() : nullptr;
    return pSelected && pSelected->GetChildCount() > 0 ? waveOf(pSelected->GetChildAt(0)) : nullptr;
}

void CShowView::OnNewSound()
{
    CShowDoc* pDoc = GetDocument();
    CPageFrame* pSlide = pDoc ? pDoc->GetCurrentSlide() : nullptr;
    if (!pSlide)
        return;
    auto* pSound = new WWaveObject(kNewSoundBits, kNewSoundChannels, kNewSoundRate);
    auto* pFrame = new WSoundObjectFrame(pSound, nullptr);
    const WTime start(0, 0, 0);
    const WTime end(0, 0, 1);
    pFrame->SetStartTime(&start);
    pFrame->SetEndTime(&end);
    // Last among the slide's children: the front of its drawing order.
    InsertNewFrame(pFrame, pSlide);
    pSound->OpenEditor(AfxGetMainWnd());
}

void CShowView::OnEditSound()
{
    if (WWaveObject* pSound = GetTargetSound())
        pSound->OpenEditor(AfxGetMainWnd());
}

void CShowView::OnDeleteSounds()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    DeleteSelectedSounds();
}

void CShowView::OnSoundOutput()
{
    if (WWaveObject* pSound = GetTargetSound())
        pSound->ShowOutputDialog(AfxGetMainWnd());
}
