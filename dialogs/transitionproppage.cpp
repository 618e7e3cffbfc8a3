#include "dialogs/transitionproppage.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/timepicedit.h"
#include "dialogs/comboitems.h"
#include "dialogs/directionpictures.h"
#include "dialogs/objectsheet.h"
#include "document/anim/animtextactor.h"
#include "document/anim/transition.h"
#include "document/frameselection.h"
#include "document/frametiming.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "views/animpreview.h"
#include "views/showview.h"
#include "views/slideview.h"
#include "views/sorterview.h"

IMPLEMENT_DYNCREATE(CTransitionPropPage, CFrameObjectPropPage)

namespace {

// The controls of one side, entry first.
struct SideControls {
    int nEffect;
    int nSteps;
    int nDuration;
    int nDirection;
};
constexpr SideControls kControls[2] = {
    {CTransitionPropPage::IDC_ENTRY_EFFECT, CTransitionPropPage::IDC_ENTRY_STEPS, CTransitionPropPage::IDC_ENTRY_DURATION,
     CTransitionPropPage::IDC_ENTRY_DIRECTION},
    {CTransitionPropPage::IDC_EXIT_EFFECT, CTransitionPropPage::IDC_EXIT_STEPS, CTransitionPropPage::IDC_EXIT_DURATION,
     CTransitionPropPage::IDC_EXIT_DIRECTION},
};

// The time edits' frame digits and hidden characters.
constexpr int kFrameDigits = 2;
constexpr int kHiddenChars = 3;
// The number boxes' set-up style: no popup edit, no units menu.
constexpr DWORD kStepsStyle = NBXS_NOPOPUPEDIT | NBXS_NOUNITMENU;

// The transition a frame plays on a side. A text actor that splits the frame's text takes the
// frame's transitions over when it lays the pieces out, so a frame without one of its own shows
// the one its text actor holds.
WTransition* transitionOf(const CFrame* pFrame, int nSide)
{
    if (WTransition* pOwn = nSide == 0 ? pFrame->GetEntryTransition() : pFrame->GetExitTransition())
        return pOwn;
    const auto* pActor = dynamic_cast<const WAnimTextActor*>(pFrame->GetAnimObject());
    if (!pActor)
        return nullptr;
    return nSide == 0 ? pActor->GetHeldEntryTransition() : pActor->GetHeldExitTransition();
}

// The identifier of a transition: the entry name id of its effect, 0 for none.
LONG identifierOf(const WTransition* pTransition)
{
    return pTransition ? pTransition->GetEffectId(1) : 0;
}

// Folds one frame's value into the value shown: the first frame sets it, a change from the
// frame before makes it mixed (-1) for good.
void fold(LONG& rShown, LONG& rPrevious, LONG nValue, bool bFirst)
{
    if (bFirst)
        rShown = nValue;
    else if (nValue != rPrevious)
        rShown = -1;
    rPrevious = nValue;
}

} // namespace

CTransitionPropPage::CTransitionPropPage(CShowView* pView) : CFrameObjectPropPage(pView, IDD, IDS_CAPTION)
{
    m_buttons[1].SetKind(1);
}

WNumbox* CTransitionPropPage::stepsBox(int nSide) const
{
    return m_hWnd ? NbxFromItem(m_hWnd, kControls[nSide].nSteps) : nullptr;
}

CTimePicEdit* CTransitionPropPage::durationEdit(int nSide) const
{
    return m_hWnd ? dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kControls[nSide].nDuration)))
                  : nullptr;
}

void CTransitionPropPage::DoDataExchange(CDataExchange* pDX)
{
    CFrameObjectPropPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREVIEW, m_bPlayPreview);
}

LONG CTransitionPropPage::defaultDuration() const
{
    const CPreferences* pPreferences = m_pDoc ? m_pDoc->GetPreferences() : nullptr;
    return pPreferences ? pPreferences->m_nDefaultDurationA : 0;
}

CPageFrame* CTransitionPropPage::slide()
{
    if (!m_pCurrentPage && m_pDoc)
        m_pCurrentPage = m_pDoc->GetCurrentSlide();
    return m_pCurrentPage;
}

BOOL CTransitionPropPage::OnInitDialog()
{
    m_bReady = FALSE;
    CFrameObjectPropPage::OnInitDialog();
    ReplacePreviewCopies(nullptr);
    // The slide sorter's selected slides are the frames the page edits there.
    CShowView* pView = CObjectSheet::GetActiveView();
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CSorterView)) && pView->GetSelection())
        m_pSelection->CopyFrom(*pView->GetSelection());
    for (int nSide = 0; nSide < 2; ++nSide) {
        const SideControls& ids = kControls[nSide];
        if (CWnd* pCombo = GetDlgItem(ids.nEffect))
            pCombo->SetFont(GetPageFont());
        WNumbox* pSteps = stepsBox(nSide);
        CTimePicEdit* pDuration = durationEdit(nSide);
        if (!pSteps || !pDuration || !pSteps->Setup(this, kStepsStyle, 0, 0, 0, nullptr) ||
            !pSteps->SetRange(kMinSteps, kMaxSteps, kDefaultSteps, nullptr, UNIT_NONE, 0, 1, -1) ||
            !pDuration->Setup(ids.nDuration, kMaxDuration, WTime::GetFrameRate(), kFrameDigits, 0, kHiddenChars))
            return FALSE;
        pSteps->SetPrecision(0);
        pSteps->Enable(FALSE);
        pDuration->Enable(FALSE);
        if (!m_buttons[nSide].Attach(ids.nDirection, this))
            return FALSE;
        m_buttons[nSide].SetDirection(TransDirDefault);
        ComboAddString(m_hWnd, ids.nEffect, IDS_NONE, 0);
        for (int nEffect = 1; nEffect <= WTransition::kEffectCount; ++nEffect)
            ComboAddString(m_hWnd, ids.nEffect, static_cast<UINT>(WTransition::EffectIdOf(nEffect, nSide == 0)),
                    WTransition::EffectIdOf(nEffect, 1));
    }
    showFrames();
    UpdateData(FALSE);
    return TRUE;
}

void CTransitionPropPage::showFrames()
{
    m_bReady = FALSE;
    if (m_pSelection->GetChildCount() == 0)
        m_pCurrentPage = m_pDoc ? m_pDoc->GetCurrentSlide() : nullptr;
    CFrame* pFirst = m_pSelection->GetChildCount() > 0 ? m_pSelection->GetChildAt(0) : nullptr;
    m_bExitAllowed = pFirst && !pFirst->IsKindOf(RUNTIME_CLASS(CPageFrame));
    showNames();
    showTimes();
    readControls();
    enableExitSide(m_bExitAllowed);
    SetModified(FALSE);
    m_bReady = TRUE;
}

void CTransitionPropPage::enableExitSide(BOOL bEnable)
{
    m_bExitAllowed = bEnable;
    if (CWnd* pCombo = GetDlgItem(IDC_EXIT_EFFECT))
        pCombo->EnableWindow(bEnable);
    const BOOL bSide = bEnable && m_sides[1].nEffect != 0;
    if (WNumbox* pSteps = stepsBox(1))
        pSteps->Enable(bSide);
    if (CTimePicEdit* pDuration = durationEdit(1))
        pDuration->Enable(bSide);
    if (m_buttons[1].GetSafeHwnd())
        m_buttons[1].EnableWindow(bSide && m_buttons[1].IsWindowEnabled());
}

void CTransitionPropPage::showNames()
{
    const int nCount = m_pSelection->GetChildCount();
    CPageFrame* pSlide = nCount == 0 ? slide() : nullptr;
    for (int nSide = 0; nSide < 2; ++nSide) {
        LONG nShown = -1, nPrevious = 0;
        BOOL bAny = FALSE;
        if (nCount > 0) {
            for (int i = 0; i < nCount; ++i) {
                const WTransition* pTransition = transitionOf(m_pSelection->GetChildAt(i), nSide);
                bAny = bAny || pTransition;
                fold(nShown, nPrevious, identifierOf(pTransition), i == 0);
            }
        } else if (pSlide) {
            const WTransition* pTransition = transitionOf(pSlide, nSide);
            bAny = pTransition != nullptr;
            nShown = identifierOf(pTransition);
        }
        ComboSelectData(m_hWnd, kControls[nSide].nEffect, nShown);
        m_sides[nSide].nEffect = nShown;
        if (nShown > 0)
            m_buttons[nSide].SetTransitionType(WTransition::EffectFromId(nShown, 1));
        if (WNumbox* pSteps = stepsBox(nSide))
            pSteps->Enable(bAny);
        if (CTimePicEdit* pDuration = durationEdit(nSide))
            pDuration->Enable(bAny);
    }
}

void CTransitionPropPage::showTimes()
{
    const int nCount = m_pSelection->GetChildCount();
    CPageFrame* pSlide = nCount == 0 ? slide() : nullptr;
    for (int nSide = 0; nSide < 2; ++nSide) {
        // Steps, direction, duration: shown and as the frame before had them.
        LONG shown[3] = {kDefaultSteps, 0, defaultDuration()};
        LONG previous[3] = {kDefaultSteps, 0, defaultDuration()};
        const int nFrames = nCount > 0 ? nCount : (pSlide ? 1 : 0);
        for (int i = 0; i < nFrames; ++i) {
            const CFrame* pFrame = nCount > 0 ? m_pSelection->GetChildAt(i) : pSlide;
            const WTransition* pTransition = transitionOf(pFrame, nSide);
            // A frame without a transition keeps the values of the frame before it.
            const LONG values[3] = {pTransition ? pTransition->GetSteps() : previous[0],
                                    pTransition ? pTransition->GetOption() : previous[1],
                                    pTransition ? pTransition->GetDuration().GetTotalFrames() : previous[2]};
            for (int v = 0; v < 3; ++v)
                fold(shown[v], previous[v], values[v], i == 0);
        }
        Side& side = m_sides[nSide];
        side.nSteps = shown[0];
        side.nDirection = shown[1];
        side.nDuration = shown[2];
        if (WNumbox* pSteps = stepsBox(nSide)) {
            pSteps->SetValueShown(side.nSteps != -1);
            if (side.nSteps != -1)
                pSteps->SetValue(side.nSteps, -1);
        }
        if (CTimePicEdit* pDuration = durationEdit(nSide)) {
            pDuration->SetBlank(side.nDuration == -1);
            if (side.nDuration != -1)
                pDuration->SetValue(side.nDuration);
        }
        if (side.nDirection == -1)
            m_buttons[nSide].SetMixed();
        else
            m_buttons[nSide].SetDirection(side.nDirection);
    }
}

void CTransitionPropPage::readControls()
{
    for (int nSide = 0; nSide < 2; ++nSide) {
        Side& side = m_sides[nSide];
        const LONG nEffect = ComboSelectedData(m_hWnd, kControls[nSide].nEffect);
        if (nEffect != side.nEffect) {
            SetModified(TRUE);
            m_buttons[nSide].SetTransitionType(WTransition::EffectFromId(nEffect, 1));
        }
        CTransDirButton& button = m_buttons[nSide];
        const LONG nDirection = button.IsMixed() ? -1 : button.GetDirection();
        WNumbox* pSteps = stepsBox(nSide);
        const LONG nSteps = pSteps && pSteps->IsValueShown() ? static_cast<LONG>(pSteps->GetValue(-1)) : -1;
        CTimePicEdit* pDuration = durationEdit(nSide);
        const LONG nDuration = pDuration && !pDuration->IsBlank() ? pDuration->GetValue() : -1;
        if (nDirection != side.nDirection || nSteps != side.nSteps || nDuration != side.nDuration)
            SetModified(TRUE);
        side = Side{nEffect, nDirection, nSteps, nDuration};
        const BOOL bChosen = nEffect != 0 && (nSide == 0 || m_bExitAllowed);
        if (pSteps)
            pSteps->Enable(bChosen);
        if (pDuration)
            pDuration->Enable(bChosen);
        if (nSide == 1 && !bChosen)
            button.EnableWindow(FALSE);
    }
}

BOOL CTransitionPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (m_bReady && nId == IDC_PREVIEW && nCode == BN_CLICKED) {
        onPreview();
        return TRUE;
    }
    const bool bOurs = nId == IDC_ENTRY_EFFECT || nId == IDC_EXIT_EFFECT || nId == IDC_ENTRY_STEPS || nId == IDC_EXIT_STEPS ||
                       nId == IDC_ENTRY_DURATION || nId == IDC_EXIT_DURATION || nId == IDC_ENTRY_DIRECTION ||
                       nId == IDC_EXIT_DIRECTION;
    if (m_bReady && bOurs) {
        if (nCode == CTimePicEdit::NOTIFY_CHANGED)
            if (CTimePicEdit* pDuration = durationEdit(nId == IDC_ENTRY_DURATION ? 0 : 1))
                pDuration->SetBlank(FALSE);
        if ((nCode == NBXN_COMMIT || nCode == NBXN_RELEASE) && (nId == IDC_ENTRY_STEPS || nId == IDC_EXIT_STEPS))
            if (WNumbox* pSteps = stepsBox(nId == IDC_ENTRY_STEPS ? 0 : 1))
                pSteps->SetValueShown(TRUE);
        if (nCode == CBN_SELCHANGE || nCode == NBXN_COMMIT || nCode == CTimePicEdit::NOTIFY_CHANGED ||
            nCode == DBN_DIRECTIONCHOSEN) {
            readControls();
            if (IsModified() && m_bPlayPreview) {
                writeFrames(TRUE);
                PlayPreview(PlayTransitions);
            } else {
                SetPreviewFrame(m_pSelection);
            }
        }
    }
    return CFrameObjectPropPage::OnCommand(wParam, lParam);
}

void CTransitionPropPage::onPreview()
{
    UpdateData(TRUE);
    StopPreview();
    if (!m_bPlayPreview)
        return;
    writeFrames(TRUE);
    PlayPreview(PlayTransitions);
}

void CTransitionPropPage::writeFrames(BOOL bPreview)
{
    ReplacePreviewCopies(nullptr);
    CFrameSelection* pTarget = m_pSelection;
    if (bPreview) {
        ReplacePreviewCopies(MakePreviewCopies(m_pSelection, slide()));
        pTarget = GetPreviewCopies();
    } else {
        StopPreview();
        m_bPlayPreview = FALSE;
        UpdateData(FALSE);
    }
    if (!pTarget)
        return;
    readControls();
    BOOL bFailed = FALSE;
    for (int i = 0; i < pTarget->GetChildCount() && !bFailed; ++i)
        bFailed = !writeFrame(pTarget->GetChildAt(i), bPreview);
    if (bFailed)
        WarnDoesNotFit();
    SetPreviewFrame(pTarget);
}

BOOL CTransitionPropPage::writeFrame(CFrame* pFrame, BOOL bNoUndo)
{
    // Each mixed value is the frame's own.
    LONG ids[2], steps[2], directions[2];
    WTime durations[2];
    const WTime* pDurations[2] = {};
    LONG nNeeded = 0;
    for (int nSide = 0; nSide < 2; ++nSide) {
        const Side& side = m_sides[nSide];
        const WTransition* pOwn = transitionOf(pFrame, nSide);
        ids[nSide] = side.nEffect != -1 ? side.nEffect : identifierOf(pOwn);
        steps[nSide] = side.nSteps != -1 ? side.nSteps : (pOwn ? pOwn->GetSteps() : kDefaultSteps);
        directions[nSide] = side.nDirection != -1 ? side.nDirection : (pOwn ? pOwn->GetOption() : 0);
        if (side.nDuration != -1) {
            durations[nSide].SetFrames(side.nDuration);
            pDurations[nSide] = &durations[nSide];
        } else if (pOwn) {
            durations[nSide] = pOwn->GetDuration();
            pDurations[nSide] = &durations[nSide];
        }
        if (ids[nSide] != 0 && pDurations[nSide])
            nNeeded += pDurations[nSide]->GetTotalFrames();
    }
    // With both durations set on the page, the transitions must fit into the display time.
    const LONG nDisplay = DisplayFrames(pFrame);
    if (m_sides[0].nDuration != -1 && m_sides[1].nDuration != -1 && nDisplay >= 0 && nDisplay < nNeeded)
        return FALSE;
    const TransitionSettings settings{ids[0],         ids[1],         steps[0],      steps[1],
                                      pDurations[0], pDurations[1], directions[0], directions[1]};
    pFrame->SetTransitionsFromSettings(&settings, bNoUndo);
    return TRUE;
}

void CTransitionPropPage::writeSlide()
{
    CPageFrame* pSlide = slide();
    if (!pSlide)
        return;
    readControls();
    if (!writeFrame(pSlide, FALSE))
        WarnDoesNotFit();
}

void CTransitionPropPage::Apply()
{
    if (!IsModified() || !m_hWnd)
        return;
    if (m_pSelection->GetChildCount() > 0)
        writeFrames(FALSE);
    else
        writeSlide();
    SetModified(FALSE);
}

void CTransitionPropPage::OnOK()
{
    Apply();
    CFrameObjectPropPage::OnOK();
}

void CTransitionPropPage::RefreshFromSelection(BOOL bForced)
{
    CFrameObjectPropPage::RefreshFromSelection(bForced);
    CShowView* pView = CObjectSheet::GetActiveView();
    if (!m_hWnd || !pView || (!pView->IsKindOf(RUNTIME_CLASS(CSlideView)) && !pView->IsKindOf(RUNTIME_CLASS(CSorterView))))
        return;
    CFrameSelection* pViewSelection = pView->GetSelection();
    if (!pViewSelection)
        return;
    // Unless forced, only a new selection or (nothing selected) a new current slide is shown.
    const bool bSelectionChanged = !m_pSelection->IsEqual(*pViewSelection);
    const bool bSlideChanged = m_pDoc && pViewSelection->GetChildCount() == 0 && m_pDoc->GetCurrentSlide() != m_pCurrentPage;
    if (!bForced && !bSelectionChanged && !bSlideChanged)
        return;
    m_pSelection->CopyFrom(*pViewSelection);
    showFrames();
    if (m_bPlayPreview) {
        StopPreview();
        writeFrames(TRUE);
        PlayPreview(PlayTransitions);
    } else {
        SetPreviewFrame(m_pSelection);
    }
}
