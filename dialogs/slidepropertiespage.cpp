#include "dialogs/slidepropertiespage.h"

#include "controls/timepicedit.h"
#include "dialogs/collectionframewnd.h"
#include "dialogs/objectsheet.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "views/showview.h"
#include "views/slideview.h"
#include "views/sorterview.h"

IMPLEMENT_DYNCREATE(CSlidePropertiesPage, CShowPropertyPage)

BEGIN_MESSAGE_MAP(CSlidePropertiesPage, CShowPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The frame digits and hidden characters of the display time.
constexpr int kFrameDigits = 2;
constexpr int kHiddenChars = 3;

bool isSlideView(const CShowView* pView)
{
    return pView && pView->IsKindOf(RUNTIME_CLASS(CSlideView));
}

bool isSorterView(const CShowView* pView)
{
    return pView && pView->IsKindOf(RUNTIME_CLASS(CSorterView));
}

// A slide's display time in frames.
LONG durationOf(const CFrame* pSlide)
{
    const WTime* pStart = pSlide->GetStartTime();
    const WTime* pEnd = pSlide->GetEndTime();
    return pStart && pEnd ? pEnd->GetTotalFrames() - pStart->GetTotalFrames() : 0;
}

// Folds one slide's value into the value so far: the first slide sets it, a differing later
// slide makes it mixed.
void fold(int& rValue, int nSlideValue, bool bFirst)
{
    if (bFirst)
        rValue = nSlideValue;
    else if (rValue != nSlideValue)
        rValue = CSlidePropertiesPage::CHECK_MIXED;
}

} // namespace

CSlidePropertiesPage::CSlidePropertiesPage() : CShowPropertyPage(IDD, IDS_CAPTION) {}

CWnd* CSlidePropertiesPage::GetPreview() const
{
    return m_hPreview && ::IsWindow(m_hPreview) ? CWnd::FromHandlePermanent(m_hPreview) : nullptr;
}

void CSlidePropertiesPage::buildPreview()
{
    m_hPreviewFrame = CCollectionFrameWnd::EmbedPageView(this, IDC_PREVIEW, RUNTIME_CLASS(CSlideView),
                                                         CObjectSheet::GetActiveView(), &m_hPreview);
}

void CSlidePropertiesPage::destroyPreview()
{
    CCollectionFrameWnd::DestroyHost(m_hPreviewFrame);
    m_hPreviewFrame = nullptr;
    m_hPreview = nullptr;
}

void CSlidePropertiesPage::OnDestroy()
{
    destroyPreview();
    CShowPropertyPage::OnDestroy();
}

CTimePicEdit* CSlidePropertiesPage::GetDurationEdit() const
{
    return m_hWnd ? dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_DURATION))) : nullptr;
}

void CSlidePropertiesPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Check(pDX, IDC_FOOTER, m_nFooter);
    DDX_Check(pDX, IDC_HEADER, m_nHeader);
    DDX_Check(pDX, IDC_HIDDEN, m_nHidden);
}

BOOL CSlidePropertiesPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    m_pLastSlide = nullptr;
    m_pView = nullptr;
    CTimePicEdit* pDuration = GetDurationEdit();
    if (!pDuration || !pDuration->Setup(IDC_DURATION, kMaxDuration, WTime::GetFrameRate(), kFrameDigits, 0, kHiddenChars))
        return FALSE;
    m_pView = CObjectSheet::GetActiveView();
    if (!m_pView)
        return FALSE;
    m_pDoc = m_pView->GetDocument();
    buildPreview();
    load(FALSE);
    SetModified(FALSE);
    return TRUE;
}

std::vector<CPageFrame*> CSlidePropertiesPage::slides() const
{
    std::vector<CPageFrame*> result;
    CShowView* pView = CObjectSheet::GetActiveView();
    if (isSlideView(pView)) {
        if (CPageFrame* pSlide = m_pDoc ? m_pDoc->GetCurrentSlide() : nullptr)
            result.push_back(pSlide);
    } else if (isSorterView(pView)) {
        CFrameSelection* pSelection = pView->GetSelection();
        for (int i = 0; pSelection && i < pSelection->GetChildCount(); ++i)
            if (auto* pSlide = dynamic_cast<CPageFrame*>(pSelection->GetChildAt(i)))
                result.push_back(pSlide);
    }
    return result;
}

void CSlidePropertiesPage::load(BOOL bForced)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    if (!isSlideView(pView) && !isSorterView(pView))
        return;
    const std::vector<CPageFrame*> list = slides();
    if (isSlideView(pView)) {
        CPageFrame* pSlide = list.empty() ? nullptr : list.front();
        if (pSlide == m_pLastSlide && !bForced)
            return;
        m_pLastSlide = pSlide;
    } else {
        if (list.empty())
            return;
        std::vector<CFrame*> selection(list.begin(), list.end());
        if (!bForced && selection == m_sorterSelection)
            return;
        m_sorterSelection = selection;
    }
    m_strName.Empty();
    bool bNamesMixed = false;
    bool bTimesMixed = false;
    LONG nDuration = -1;
    m_bSeveral = list.size() > 1;
    for (size_t i = 0; i < list.size(); ++i) {
        CPageFrame* pSlide = list[i];
        const bool bFirst = i == 0;
        if (bFirst)
            m_strName = pSlide->GetNameRef();
        else if (m_strName != pSlide->GetNameRef())
            bNamesMixed = true;
        // The header frame is the page's primary header/footer frame, the footer its secondary.
        fold(m_nFooter, pSlide->IsSecondaryHFShown() ? CHECK_ON : CHECK_OFF, bFirst);
        fold(m_nHeader, pSlide->IsPrimaryHFShown() ? CHECK_ON : CHECK_OFF, bFirst);
        // A slide takes part in the show while its option flag is set.
        fold(m_nHidden, pSlide->GetOptionFlag() ? CHECK_OFF : CHECK_ON, bFirst);
        const LONG nSlideDuration = durationOf(pSlide);
        if (bFirst)
            nDuration = nSlideDuration;
        else if (nDuration != nSlideDuration)
            bTimesMixed = true;
    }
    if (bNamesMixed)
        m_strName.Empty();
    m_bNamesMixed = bNamesMixed;
    if (!m_hWnd)
        return;
    m_bLoading = TRUE;
    UpdateData(FALSE);
    if (CTimePicEdit* pDuration = GetDurationEdit()) {
        if (bTimesMixed) {
            pDuration->SetBlank(TRUE);
        } else {
            pDuration->SetBlank(FALSE);
            pDuration->SetValueRate(static_cast<int>(nDuration), WTime::GetFrameRate());
        }
    }
    m_bLoading = FALSE;
}

void CSlidePropertiesPage::RefreshFromSelection(BOOL bForced)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pDoc != m_pDoc) {
        m_pDoc = pDoc;
        if (m_hWnd) {
            destroyPreview();
            buildPreview();
        }
    }
    if (!m_bApplying)
        load(bForced);
}

void CSlidePropertiesPage::onCheckBox(int nId)
{
    SetModified(TRUE);
    // The third state belongs to slides that disagree: one slide skips it.
    if (::IsDlgButtonChecked(m_hWnd, nId) == BST_INDETERMINATE && !m_bSeveral)
        ::CheckDlgButton(m_hWnd, nId, BST_UNCHECKED);
    UpdateData(TRUE);
}

BOOL CSlidePropertiesPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (m_bLoading)
        return CShowPropertyPage::OnCommand(wParam, lParam);
    if (nCode == BN_CLICKED && (nId == IDC_FOOTER || nId == IDC_HEADER || nId == IDC_HIDDEN)) {
        onCheckBox(nId);
        return TRUE;
    }
    if (nCode == CTimePicEdit::NOTIFY_CHANGED || nCode == EN_CHANGE) {
        SetModified(TRUE);
        if (nCode == EN_CHANGE && nId == IDC_NAME)
            m_bNamesMixed = FALSE;
        if (nCode == CTimePicEdit::NOTIFY_CHANGED)
            if (CTimePicEdit* pDuration = GetDurationEdit())
                pDuration->SetBlank(FALSE);
    }
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

void CSlidePropertiesPage::Apply()
{
    CShowView* pView = CObjectSheet::GetActiveView();
    if (!IsModified() || (!isSlideView(pView) && !isSorterView(pView)))
        return;
    UpdateData(TRUE);
    m_bApplying = TRUE;
    CTimePicEdit* pDuration = GetDurationEdit();
    const bool bDuration = pDuration && !pDuration->IsBlank();
    const LONG nFrames = bDuration ? pDuration->GetValue() : 0;
    for (CPageFrame* pSlide : slides()) {
        if (!m_bNamesMixed)
            pSlide->SetName(m_strName);
        if (m_nFooter != CHECK_MIXED)
            pSlide->ShowSecondaryHF(m_nFooter == CHECK_ON);
        if (m_nHeader != CHECK_MIXED)
            pSlide->ShowPrimaryHF(m_nHeader == CHECK_ON);
        if (m_nHidden != CHECK_MIXED)
            pSlide->SetOptionFlag(m_nHidden == CHECK_ON ? 0 : 1);
        const WTime* pStart = pSlide->GetStartTime();
        if (bDuration && pStart) {
            WTime end;
            end.SetFrames(pStart->GetTotalFrames() + nFrames);
            pSlide->SetTimeRangeScaled(pStart, &end);
        }
    }
    m_bApplying = FALSE;
    SetModified(FALSE);
}

void CSlidePropertiesPage::OnOK()
{
    Apply();
    CShowPropertyPage::OnOK();
}
