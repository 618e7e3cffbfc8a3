#include "dialogs/mcipropertypage.h"

#include "dialogs/objectsheet.h"
#include "document/frameselection.h"
#include "document/media/mciframe.h"
#include "objects/objectkind.h"
#include "platform/framework/ddx.h"
#include "views/showview.h"

IMPLEMENT_DYNCREATE(CMCIPropertyPage, CShowPropertyPage)

CMCIPropertyPage::CMCIPropertyPage() : CShowPropertyPage(IDD, 0), m_pSelection(new CFrameSelection) {}

CMCIPropertyPage::~CMCIPropertyPage()
{
    m_pSelection->DeselectAll(0);
    m_pSelection->Release();
}

void CMCIPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CLIP_FILE, m_strFileName);
    // Without a clip the state is still unknown: the box shows clear.
    int nShown = m_nFullScreen == StateUnknown ? StateClear : m_nFullScreen;
    DDX_Check(pDX, IDC_FULL_SCREEN, nShown);
    if (pDX->m_bSaveAndValidate)
        m_nFullScreen = nShown;
}

BOOL CMCIPropertyPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    takeSelection();
    return TRUE;
}

void CMCIPropertyPage::takeSelection()
{
    m_pSelection->DeselectAll(0);
    CShowView* pView = CObjectSheet::GetActiveView();
    if (CFrameSelection* pActive = pView ? pView->GetSelection() : nullptr)
        m_pSelection->SetMembersFrom(pActive);
    fill();
    SetModified(FALSE);
}

void CMCIPropertyPage::fill()
{
    m_strFileName.Empty();
    m_nFullScreen = StateUnknown;
    bool bNamesDiffer = false;
    bool bStatesDiffer = false;
    for (int i = 0; i < m_pSelection->GetChildCount(); ++i) {
        auto* pClip = dynamic_cast<WMCIFrame*>(m_pSelection->GetChildAt(i));
        if (!pClip || !pClip->IsKind(KindMCIFrame))
            continue;
        if (m_strFileName.IsEmpty())
            m_strFileName = pClip->GetFileName();
        else if (m_strFileName != pClip->GetFileName())
            bNamesDiffer = true;
        const int nState = pClip->IsFullScreen() ? StateSet : StateClear;
        if (m_nFullScreen == StateUnknown)
            m_nFullScreen = nState;
        else if (m_nFullScreen != nState)
            bStatesDiffer = true;
    }
    if (bNamesDiffer)
        m_strFileName.Empty();
    if (bStatesDiffer)
        m_nFullScreen = StateMixed;
    if (m_hWnd)
        UpdateData(FALSE);
}

void CMCIPropertyPage::RefreshFromSelection(BOOL bForced)
{
    if (!m_hWnd)
        return;
    if (!bForced) {
        CShowView* pView = CObjectSheet::GetActiveView();
        CFrameSelection* pActive = pView ? pView->GetSelection() : nullptr;
        const int nCount = pActive ? pActive->GetChildCount() : 0;
        bool bSame = nCount == m_pSelection->GetChildCount();
        for (int i = 0; bSame && i < nCount; ++i)
            bSame = pActive->GetChildAt(i) == m_pSelection->GetChildAt(i);
        if (bSame)
            return;
    }
    takeSelection();
}

BOOL CMCIPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FULL_SCREEN && HIWORD(wParam) == BN_CLICKED) {
        // A single clip never shows the mixed state.
        if (::IsDlgButtonChecked(m_hWnd, IDC_FULL_SCREEN) == BST_INDETERMINATE && m_pSelection->GetChildCount() == 1)
            ::CheckDlgButton(m_hWnd, IDC_FULL_SCREEN, BST_UNCHECKED);
        SetModified(TRUE);
        return TRUE;
    }
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

void CMCIPropertyPage::Apply()
{
    if (!IsModified() || !m_hWnd)
        return;
    UpdateData(TRUE);
    // The file name is shown, never written.
    if (m_nFullScreen != StateMixed) {
        for (int i = 0; i < m_pSelection->GetChildCount(); ++i) {
            CFrame* pFrame = m_pSelection->GetChildAt(i);
            if (pFrame && pFrame->IsKind(KindMCIFrame))
                if (auto* pClip = dynamic_cast<WMCIFrame*>(pFrame))
                    pClip->SetFullScreen(m_nFullScreen == StateSet);
        }
    }
    SetModified(FALSE);
}
