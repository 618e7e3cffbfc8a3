#include "animation/celsequencedlg.h"

#include "animation/actorgroupdlg.h"
#include "animation/celsequencetransaction.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "dialogs/frameobjectproppage.h"
#include "document/actorgroupframe.h"
#include "document/anim/celselection.h"
#include "document/anim/celsequence.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "views/animpreview.h"
#include "views/showview.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(WCelSequenceDlg, CShowDialog)

BEGIN_MESSAGE_MAP(WCelSequenceDlg, CShowDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kCelBoxStyle = NBXS_NOPOPUPEDIT | NBXS_NOUNITMENU;

} // namespace

WCelSequenceDlg::WCelSequenceDlg(CShowView* pView, CWnd* pParent)
    : CShowDialog(IDD, pParent), m_pView(pView ? pView : WCreateActorGroupDlg::ActiveView())
{
}

WCelSequenceDlg::~WCelSequenceDlg()
{
    CFrameObjectPropPage::ReleasePreviewCopies(m_pPreviewCopies);
    delete m_pSequence;
}

BOOL WCelSequenceDlg::CanRun(CShowView* pView)
{
    return pView && WCreateActorGroupDlg::SelectedGroup(pView->GetSelection()) != nullptr;
}

BOOL WCelSequenceDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    m_pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    m_pGroup = m_pDoc ? WCreateActorGroupDlg::SelectedGroup(m_pView->GetSelection()) : nullptr;
    if (!m_pGroup)
        return TRUE;
    // The copy the dialog edits, with a first segment running over cels 0 to 0 when the group
    // had no sequence or no segment.
    WCelSequence* pOwn = m_pGroup->GetCelSequence();
    m_pSequence = pOwn ? new WCelSequence(*pOwn) : new WCelSequence;
    if (m_pSequence->GetSegmentCount() == 0)
        m_pSequence->AddSegment(new WCelSeqSegment(new WStartEndSelection(0, 0, 1)), -1);
    m_pSegment = m_pSequence->GetSegment(0);
    m_pCels = dynamic_cast<WStartEndSelection*>(m_pSegment->GetSelection());
    if (!m_pCels) {
        // A list of single cels becomes the range from its first cel.
        WCelSelection* pOld = m_pSegment->GetSelection();
        const LONG nFirst = std::max<LONG>(0, pOld ? pOld->GetCelAt(0) : 0);
        m_pCels = new WStartEndSelection(nFirst, nFirst, 0);
        m_pSegment->SetSelection(m_pCels);
    }

    m_bFilling = TRUE;
    LONG nMode = 0, nStringId = 0;
    for (LONG nRow = 0; m_pSegment->GetModeEntry(nRow, &nMode, &nStringId); ++nRow) {
        const LPCSTR lpszName = ResLoadString(static_cast<UINT>(nStringId));
        const int nLine = static_cast<int>(SendDlgItemMessage(IDC_KINDS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszName)));
        if (nLine < 0)
            break;
        SendDlgItemMessage(IDC_KINDS, LB_SETITEMDATA, static_cast<WPARAM>(nLine), nMode);
        if (nMode == m_pSegment->GetMode())
            m_nKindIndex = nLine;
    }
    SendDlgItemMessage(IDC_KINDS, LB_SETCURSEL, static_cast<WPARAM>(m_nKindIndex), 0);
    m_nSpeed = std::clamp(static_cast<int>(m_pSegment->GetSpeed()), 0, static_cast<int>(IDC_SPEED_LAST - IDC_SPEED_FIRST));
    ::CheckRadioButton(m_hWnd, IDC_SPEED_FIRST, IDC_SPEED_LAST, static_cast<int>(IDC_SPEED_FIRST) + m_nSpeed);

    const int nCels = std::max(1, m_pGroup->GetChildCount());
    m_nCel = std::clamp(static_cast<int>(m_pCels->GetStart()) + 1, 1, nCels);
    if (WNumbox* pCel = NbxFromItem(m_hWnd, IDC_CEL)) {
        pCel->Setup(this, kCelBoxStyle, 0, 0, 0, nullptr);
        pCel->SetRange(1, nCels, m_nCel, nullptr, UNIT_NONE, 0, 1, -1);
        pCel->SetPrecision(0);
    }
    AnimPreviewHostCreate(&m_preview, this, IDC_PREVIEW_PANE, m_pDoc, m_pView->GetSelection());
    enableForKind();
    m_bFilling = FALSE;
    return TRUE;
}

LONG WCelSequenceDlg::selectedKind()
{
    const LRESULT nLine = SendDlgItemMessage(IDC_KINDS, LB_GETCURSEL, 0, 0);
    if (nLine < 0)
        return -1;
    return static_cast<LONG>(SendDlgItemMessage(IDC_KINDS, LB_GETITEMDATA, static_cast<WPARAM>(nLine), 0));
}

void WCelSequenceDlg::enableForKind()
{
    const bool bSingle = selectedKind() == WCelSeqSegment::CelModeFirst;
    NbxEnable(m_hWnd, IDC_CEL, bSingle);
    for (UINT nId = IDC_SPEED_FIRST; nId <= IDC_SPEED_LAST; ++nId)
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(!bSingle);
}

BOOL WCelSequenceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (!m_bFilling && m_pSequence) {
        if (nId == IDC_KINDS && nCode == LBN_SELCHANGE)
            enableForKind();
        const bool bChange = nCode == BN_CLICKED || nCode == LBN_SELCHANGE || nCode == EN_CHANGE ||
                             nCode == NBXN_COMMIT || nCode == NBXN_RELEASE;
        if (nId == IDC_PREVIEW && nCode == BN_CLICKED) {
            m_bPreviewOn = IsDlgButtonChecked(IDC_PREVIEW);
            restartPreview();
        } else if (bChange && nId != IDOK && nId != IDCANCEL && m_bPreviewOn) {
            restartPreview();
        }
    }
    return CShowDialog::OnCommand(wParam, lParam);
}

void WCelSequenceDlg::applySettings(BOOL bForPreview)
{
    const LONG nKind = selectedKind();
    if (nKind >= 0)
        m_pSegment->SetMode(nKind);
    for (UINT nId = IDC_SPEED_FIRST; nId <= IDC_SPEED_LAST; ++nId)
        if (IsDlgButtonChecked(nId))
            m_nSpeed = static_cast<int>(nId - IDC_SPEED_FIRST);
    m_pSegment->SetSpeed(m_nSpeed);
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    if (const WTime* pEnd = pSlide ? pSlide->GetEndTime() : nullptr)
        m_pSegment->SetDuration(*pEnd);
    const LONG nCels = std::max(1, m_pGroup->GetChildCount());
    if (m_pSegment->GetMode() == WCelSeqSegment::CelModeFirst) {
        if (WNumbox* pCel = NbxFromItem(m_hWnd, IDC_CEL))
            m_nCel = static_cast<int>(std::lround(pCel->GetValue(UNIT_NONE)));
        const LONG nCel = std::clamp<LONG>(m_nCel - 1, 0, nCels - 1);
        m_pCels->SetStart(nCel);
        m_pCels->SetEnd(nCel);
    } else {
        m_pCels->SetStart(0);
        m_pCels->SetEnd(nCels - 1);
    }
    m_pSequence->MarkDirty();
    if (!bForPreview)
        return;
    // Copies of the page's actor groups; the edited group's copy plays the edited sequence.
    CFrameObjectPropPage::ReleasePreviewCopies(m_pPreviewCopies);
    m_pPreviewCopies = nullptr;
    CPageFrame* pPage = m_pView->GetActivePage();
    if (!pPage)
        return;
    CFrameSelection groups;
    int nEdited = -1;
    for (int i = 0; i < pPage->GetChildCount(); ++i) {
        CFrame* pFrame = pPage->GetChildAt(i);
        if (!pFrame->IsKind(KindActorGroupFrame))
            continue;
        if (pFrame == m_pGroup)
            nEdited = groups.GetChildCount();
        groups.Select(pFrame, 1, 0, 1);
    }
    m_pPreviewCopies = CFrameObjectPropPage::MakePreviewCopies(&groups, pPage);
    groups.DeselectAll(0);
    auto* pCopy = m_pPreviewCopies && nEdited >= 0 && nEdited < m_pPreviewCopies->GetChildCount()
                      ? dynamic_cast<WActorGroupFrame*>(m_pPreviewCopies->GetChildAt(nEdited))
                      : nullptr;
    if (pCopy) {
        delete pCopy->GetCelSequence();
        pCopy->SetCelSequence(new WCelSequence(*m_pSequence));
    }
}

void WCelSequenceDlg::restartPreview()
{
    CAnimPreview* pPreview = AnimPreviewHostView(m_preview);
    if (!pPreview)
        return;
    applySettings(TRUE);
    pPreview->Stop();
    if (m_pPreviewCopies)
        pPreview->SetSource(m_pPreviewCopies);
    pPreview->Invalidate(TRUE);
    if (m_bPreviewOn)
        AnimPreviewHostPlay(m_preview, CAnimPreview::PreviewCels);
}

void WCelSequenceDlg::dropPreview()
{
    AnimPreviewHostDetach(m_preview);
    CFrameObjectPropPage::ReleasePreviewCopies(m_pPreviewCopies);
    m_pPreviewCopies = nullptr;
}

void WCelSequenceDlg::OnOK()
{
    if (m_pSequence) {
        CheckDlgButton(IDC_PREVIEW, BST_UNCHECKED);
        m_bPreviewOn = FALSE;
        dropPreview();
        applySettings(FALSE);
        // The group takes the edited copy as one step.
        m_pDoc->BeginUndoStep(IDS_UNDO_CEL_SEQUENCE);
        auto* pChange = new CCelSequenceTransaction(m_pGroup, m_pSequence, m_pDoc);
        m_pSequence = nullptr;
        pChange->Do(m_pView);
        m_pDoc->AddTransaction(pChange);
        m_pView->Invalidate();
    }
    EndDialog(IDOK);
}

void WCelSequenceDlg::OnCancel()
{
    dropPreview();
    CShowDialog::OnCancel();
}

void WCelSequenceDlg::OnDestroy()
{
    dropPreview();
    AnimPreviewHostDestroy(&m_preview);
    CShowDialog::OnDestroy();
}
