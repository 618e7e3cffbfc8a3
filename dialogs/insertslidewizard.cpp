#include "dialogs/insertslidewizard.h"

#include "controls/nbx.h"
#include "dialogs/collectionproppage.h"
#include "dialogs/wizardbitmap.h"
#include "document/createtransaction.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Counts pass through the box unchanged (no length unit).
constexpr UnitType kNoUnit = UNIT_LAST;
constexpr DWORD kCountBoxStyle = 0x10010031;

} // namespace

CShowDoc* InsertSlideDocument()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CFrameWnd* pChild = static_cast<CFrameWnd*>(pMain)->GetActiveFrame();
    CView* pView = pChild && pChild != pMain ? pChild->GetActiveView() : nullptr;
    CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CShowDoc)) ? static_cast<CShowDoc*>(pDoc) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The insert-slides page

IMPLEMENT_DYNAMIC(CInsertSlidesPage, CShowWizardPage)

// clang-format off
BEGIN_MESSAGE_MAP(CInsertSlidesPage, CShowWizardPage)
    ON_WM_DESTROY()
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

int CInsertSlidesPage::GetCount() const
{
    return static_cast<int>(NbxGetValue(m_hWnd, IDC_COUNT, kNoUnit));
}

int CInsertSlidesPage::GetBefore()
{
    UpdateData(TRUE);
    return m_bBefore;
}

void CInsertSlidesPage::DoDataExchange(CDataExchange* pDX)
{
    CShowWizardPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate && (m_bBefore < 0 || m_bBefore > 2))
        m_bBefore = 0;
    DDX_Check(pDX, IDC_BEFORE, m_bBefore);
}

BOOL CInsertSlidesPage::OnInitDialog()
{
    if (!CShowWizardPage::OnInitDialog())
        return FALSE;
    if (CShowDoc* pDoc = InsertSlideDocument()) {
        m_nCount = static_cast<int>(pDoc->GetInsertSlideCount());
        m_bBefore = pDoc->GetInsertSlidePosition();
    }
    if (WNumbox* pBox = NbxFromItem(m_hWnd, IDC_COUNT)) {
        pBox->Setup(this, kCountBoxStyle, IDC_COUNT_LABEL, 0, 0, nullptr);
        pBox->SetRange(1.0, kMaxCount, m_nCount, nullptr, kNoUnit, 0, 1.0, kNoUnit);
        pBox->SetPrecision(0);
        pBox->Show(SW_SHOW);
        pBox->SetSel(0, -1, FALSE);
    }
    ::CheckDlgButton(m_hWnd, m_bBefore ? IDC_BEFORE : IDC_AFTER, BST_CHECKED);
    return TRUE;
}

BOOL CInsertSlidesPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == NBXN_TYPED && LOWORD(wParam) == IDC_COUNT) {
        if (WNumbox* pBox = NbxFromItem(m_hWnd, IDC_COUNT)) {
            CString text;
            pBox->GetText(text);
            // The leading digits, with an optional sign; none read as 0.
            const long nTyped = std::strtol(text, nullptr, 10);
            if (nTyped > kMaxCount || nTyped < 1) {
                pBox->SetValue(nTyped > kMaxCount ? kMaxCount : 1.0, kNoUnit);
                ::MessageBeep(MB_ICONINFORMATION);
            }
        }
    }
    return CShowWizardPage::OnCommand(wParam, lParam);
}

void CInsertSlidesPage::OnOK()
{
    UpdateData(TRUE);
    m_nCount = GetCount();
    if (CShowDoc* pDoc = InsertSlideDocument())
        pDoc->SetInsertSlideParams(1, m_bBefore, m_nCount);
    CShowWizardPage::OnOK();
}

void CInsertSlidesPage::OnDestroy()
{
    UpdateData(TRUE);
    m_nCount = GetCount();
    CShowWizardPage::OnDestroy();
}

void CInsertSlidesPage::OnPaint() { WizardPaintBitmap(this, IDB_PICTURE); }

// ---------------------------------------------------------------------------------------------
// The wizard

CInsertSlideWizard::CInsertSlideWizard(LPCSTR lpszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : COrvexWizard(lpszCaption, pParentWnd, iSelectPage),
      m_pInsertPage(std::make_unique<CInsertSlidesPage>()),
      m_pLayoutPage(std::make_unique<CLayoutPropPage>(1)),
      m_pBackgroundPage(std::make_unique<CBackgroundPropPage>(1))
{
    AddPage(m_pInsertPage.get(), BUTTON_NEXT | BUTTON_FINISH | BUTTON_CANCEL);
    AddPage(m_pLayoutPage.get(), BUTTON_BACK | BUTTON_NEXT | BUTTON_FINISH | BUTTON_CANCEL);
    AddPage(m_pBackgroundPage.get(), BUTTON_BACK | BUTTON_FINISH | BUTTON_CANCEL);
}

CInsertSlideWizard::~CInsertSlideWizard() = default;

void CInsertSlideWizard::OnBack()
{
    COrvexWizard::OnBack();
    updateCaption();
}

void CInsertSlideWizard::OnNext()
{
    COrvexWizard::OnNext();
    updateCaption();
}

void CInsertSlideWizard::updateCaption()
{
    CPropertyPage* pPage = GetPage(GetCurrentIndex());
    CString strCaption;
    if (pPage == m_pInsertPage.get()) {
        strCaption = ResLoadString(IDS_CAPTION);
    } else if (pPage == m_pLayoutPage.get() || pPage == m_pBackgroundPage.get()) {
        const CString strName = ResLoadString(IDS_CAPTION);
        strCaption.Format(ResLoadString(pPage == m_pLayoutPage.get() ? IDS_LAYOUT_CAPTION : IDS_BACKGROUND_CAPTION),
                          static_cast<LPCSTR>(strName));
    }
    SetWindowText(strCaption);
}

void CInsertSlideWizard::OnFinish()
{
    CShowDoc* pDoc = InsertSlideDocument();
    int nCount = 1;
    // The collection pages the user reached give their pick to the new slides.
    std::vector<CCollectionPropPage*> picks;
    for (int i = 0; i <= GetCurrentIndex() && i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        if (!pPage->m_hWnd)
            continue;
        if (pPage == m_pInsertPage.get()) {
            nCount = m_pInsertPage->GetCount();
            m_pInsertPage->GetBefore();
            pPage->OnOK();
        } else if (auto* pCollection = dynamic_cast<CCollectionPropPage*>(pPage)) {
            picks.push_back(pCollection);
        }
    }
    if (!pDoc)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_NEW_SLIDE);
    CPageFrame* pCurrent = pDoc->GetCurrentSlide();
    CGroupFrame* pGroup = pDoc->GetSlideGroup();
    CFrame* pReference = pCurrent;
    if (pCurrent && pDoc->GetInsertSlidePosition() && pGroup)
        pReference = pGroup->GetPrevChild(pCurrent);
    std::set<CFrame*> present;
    for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i)
        present.insert(pGroup->GetChildAt(i));
    auto* pCreate = new CCreateSlideTransaction(nCount, pGroup, pReference, pDoc, 1);
    AfxDoWaitCursor(1);
    pCreate->Do(nullptr);
    AfxDoWaitCursor(-1);
    pDoc->AddTransaction(pCreate);
    std::vector<CPageFrame*> newSlides;
    for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i)
        if (auto* pSlide = dynamic_cast<CPageFrame*>(pGroup->GetChildAt(i)); pSlide && !present.count(pSlide))
            newSlides.push_back(pSlide);
    for (CCollectionPropPage* pPick : picks)
        pPick->ApplyChosenTo(pDoc, newSlides);
    EndDialog(1);
}
