#include "dialogs/pagesetupeditor.h"

#include "controls/nbx.h"
#include "dialogs/pagesetuppreview.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frame.h"
#include "platform/framework/propertypage.h"
#include "platform/framework/view.h"
#include "platform/window/controls.h"
#include "views/handoutview.h"
#include "views/speakerview.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr double kWorldPerInch = 254000.0;
constexpr UnitType kWorldUnits = -1;
// Size limits of the size boxes and the step of every box, in inches.
constexpr double kMinSize = 1;
constexpr double kMaxSize = 17;
constexpr double kIncrement = 0.05;
constexpr int kPrecision = 2;
// The built-in unit list of the boxes (UnitGetUnitList's flag).
constexpr int kUnitListFlag = 2;

// The paper names in paper-index order.
constexpr UINT kPaperNames[CPageSetupEditor::kPaperCount] = {1099, 1100, 1101, 305,  1102, 1103,
                                                             1104, 1105, 1106, 1107, 1108};

struct BoxLabels {
    int nId;
    int nCaption;
    int nUnits;
};
constexpr BoxLabels kBoxes[] = {
    {CPageSetupEditor::IDC_WIDTH, 1015, 1166}, {CPageSetupEditor::IDC_HEIGHT, 1014, 1167},
    {CPageSetupEditor::IDC_TOP, 1108, 1162},   {CPageSetupEditor::IDC_BOTTOM, 1109, 1163},
    {CPageSetupEditor::IDC_LEFT, 1110, 1164},  {CPageSetupEditor::IDC_RIGHT, 1111, 1165},
};

RECT marginsOf(const CPageFormat* pFormat)
{
    RECT margins = {};
    pFormat->GetMargins(&margins);
    return margins;
}

// A size agrees with landscape when its height is not greater than its width, with portrait
// when it is not less.
BOOL agrees(int nOrientation, double dWidth, double dHeight)
{
    return nOrientation == WInnerPageFormat::Landscape ? dHeight <= dWidth : dHeight >= dWidth;
}

} // namespace

CPageSetupEditor::CPageSetupEditor(CWnd* pOwner, CPropertyPage* pPage)
    : m_pOwner(pOwner), m_pPage(pPage), m_pUnits(UnitGetUnitList(kUnitListFlag))
{
}

CPageSetupEditor::~CPageSetupEditor() = default;

CView* CPageSetupEditor::ActiveView()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(pMain)->GetActiveFrame();
    return pFrame ? pFrame->GetActiveView() : nullptr;
}

CShowDoc* CPageSetupEditor::ActiveDocument()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CFrameWnd* pChild = static_cast<CFrameWnd*>(pMain)->GetActiveFrame();
    if (!pChild || pChild == pMain)
        return nullptr;
    CDocument* pDoc = pChild->GetActiveDocument();
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CShowDoc)) ? static_cast<CShowDoc*>(pDoc) : nullptr;
}

int CPageSetupEditor::KindOfView(CView* pView)
{
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CHandoutView)))
        return WInnerPageFormat::KindHandouts;
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CSpeakerView)))
        return WInnerPageFormat::KindSpeakerNotes;
    return WInnerPageFormat::KindSlides;
}

CPageFormat* CPageSetupEditor::GetCopy(int nKind) const
{
    return nKind >= 0 && nKind < 3 ? m_copies[nKind].get() : nullptr;
}

void CPageSetupEditor::DeleteCopies()
{
    for (auto& copy : m_copies)
        copy.reset();
    m_pCurrent = nullptr;
}

void CPageSetupEditor::SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                                  CPageFormat* pHandout, int nKind)
{
    m_pPaperList = pPaperList;
    m_pFormats[0] = pSlide;
    m_pFormats[1] = pNotes;
    m_pFormats[2] = pHandout;
    DeleteCopies();
    for (int i = 0; i < 3; ++i)
        if (m_pFormats[i])
            m_copies[i] = std::make_unique<CPageFormat>(*m_pFormats[i]);
    m_pCurrent = GetCopy(nKind);
    if (!m_pCurrent)
        return;
    m_nPageKind = m_pCurrent->GetPageKind();
    m_nOrientation = m_pCurrent->GetOrientation();
    m_nScalingMode = m_pCurrent->GetSetupValue2();
    m_nPaperIndex = m_pCurrent->GetPaperSize();
    m_dWidth = m_pCurrent->GetPageWidth();
    m_dHeight = m_pCurrent->GetPageHeight();
}

void CPageSetupEditor::Exchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
    DDX_CBIndex(pDX, IDC_PAPER, m_nPaperIndex);
    DDX_Radio(pDX, IDC_SCALE_SMALLER, m_nScalingMode);
    DDX_Radio(pDX, IDC_KIND_SLIDES, m_nPageKind);
}

BOOL CPageSetupEditor::Init(CPreferences* pFallback)
{
    if (!m_pCurrent)
        return FALSE;
    CShowDoc* pDoc = ActiveDocument();
    CPreferences* pPreferences = pDoc ? pDoc->GetPreferences() : pFallback;
    const UnitType unit = CPreferences::UnitOfIndex(pPreferences ? pPreferences->m_nDisplayUnit : 0);
    HWND hCombo = ::GetDlgItem(dlg(), IDC_PAPER);
    for (UINT nName : kPaperNames)
        ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(nName)));
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(m_pCurrent->GetPaperSize()), 0);

    for (const BoxLabels& box : kBoxes)
        if (!NbxSetup(dlg(), box.nId, 0, box.nCaption, box.nUnits, 0, nullptr))
            return FALSE;

    m_pPreview = new CPageSetupPreview;
    if (!m_pPreview->CreateOver(m_pOwner, m_pCurrent))
        m_pPreview = nullptr; // a frame window that failed to be made has deleted itself
    m_nOrientation = m_pCurrent->GetOrientation();
    m_nScalingMode = m_pCurrent->GetSetupValue2();

    const double dWidth = m_pCurrent->GetPageWidth() / kWorldPerInch;
    const double dHeight = m_pCurrent->GetPageHeight() / kWorldPerInch;
    const struct {
        int nId;
        double dMin, dMax, dValue;
    } ranges[] = {
        {IDC_WIDTH, kMinSize, kMaxSize, dWidth}, {IDC_HEIGHT, kMinSize, kMaxSize, dHeight},
        {IDC_TOP, 0, dHeight, 0},                {IDC_BOTTOM, 0, dHeight, 0},
        {IDC_LEFT, 0, dWidth, 0},                {IDC_RIGHT, 0, dWidth, 0},
    };
    for (const auto& range : ranges) {
        NbxSetRange(dlg(), range.nId, range.dMin, range.dMax, range.dValue, m_pUnits, unit, 0, kIncrement, UNIT_INCH);
        NbxSetPrecision(dlg(), range.nId, kPrecision);
    }
    m_bUpdating = TRUE;
    showMargins();
    if (m_pPage)
        limitMargins();
    m_bUpdating = FALSE;

    enableSizeBoxes();
    refresh();
    m_pOwner->UpdateData(FALSE);
    if (m_pPage)
        m_pPage->SetModified(FALSE);
    return TRUE;
}

void CPageSetupEditor::showMargins()
{
    const RECT margins = marginsOf(m_pCurrent);
    m_dTop = margins.top;
    m_dBottom = margins.bottom;
    m_dLeft = margins.left;
    m_dRight = margins.right;
    NbxSetValue(dlg(), IDC_TOP, m_dTop, kWorldUnits);
    NbxSetValue(dlg(), IDC_BOTTOM, m_dBottom, kWorldUnits);
    NbxSetValue(dlg(), IDC_LEFT, m_dLeft, kWorldUnits);
    NbxSetValue(dlg(), IDC_RIGHT, m_dRight, kWorldUnits);
}

void CPageSetupEditor::limitMargins()
{
    const HWND h = dlg();
    const double dWidth = NbxGetValue(h, IDC_WIDTH, kWorldUnits);
    const double dHeight = NbxGetValue(h, IDC_HEIGHT, kWorldUnits);
    NbxSetMaximum(h, IDC_LEFT, dWidth - NbxGetValue(h, IDC_RIGHT, kWorldUnits), kWorldUnits);
    NbxSetMaximum(h, IDC_RIGHT, dWidth - NbxGetValue(h, IDC_LEFT, kWorldUnits), kWorldUnits);
    NbxSetMaximum(h, IDC_TOP, dHeight - NbxGetValue(h, IDC_BOTTOM, kWorldUnits), kWorldUnits);
    NbxSetMaximum(h, IDC_BOTTOM, dHeight - NbxGetValue(h, IDC_TOP, kWorldUnits), kWorldUnits);
}

void CPageSetupEditor::showSize()
{
    NbxSetValue(dlg(), IDC_WIDTH, m_dWidth, kWorldUnits);
    NbxSetValue(dlg(), IDC_HEIGHT, m_dHeight, kWorldUnits);
    if (m_pPage)
        limitMargins();
}

void CPageSetupEditor::enableSizeBoxes()
{
    HWND hCombo = ::GetDlgItem(dlg(), IDC_PAPER);
    const LRESULT nCustom =
        ::SendMessage(hCombo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(ResLoadString(IDS_PAPER_CUSTOM)));
    const BOOL bEnable = nCustom == ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
    NbxEnable(dlg(), IDC_WIDTH, bEnable);
    NbxEnable(dlg(), IDC_HEIGHT, bEnable);
}

void CPageSetupEditor::refresh()
{
    m_pOwner->UpdateData(TRUE);
    if (m_pPreview)
        m_pPreview->ShowFormat(*m_pCurrent);
    if (m_pPage)
        m_pPage->SetModified(TRUE);
}

void CPageSetupEditor::makeSizeAgree()
{
    if (agrees(m_nOrientation, m_dWidth, m_dHeight))
        return;
    std::swap(m_dWidth, m_dHeight);
    writeSize();
}

void CPageSetupEditor::writeSize()
{
    m_pCurrent->SetPaperSize(m_nPaperIndex, static_cast<LONG>(m_dWidth), static_cast<LONG>(m_dHeight));
}

void CPageSetupEditor::writeMargins()
{
    m_pCurrent->SetMargins(static_cast<LONG>(m_dLeft), static_cast<LONG>(m_dTop), static_cast<LONG>(m_dRight),
                           static_cast<LONG>(m_dBottom));
}

void CPageSetupEditor::onPageKind()
{
    const int nOld = m_nPageKind;
    m_pOwner->UpdateData(TRUE);
    if (m_nPageKind == nOld || !GetCopy(m_nPageKind))
        return;
    m_pCurrent = GetCopy(m_nPageKind);
    m_nPaperIndex = m_pCurrent->GetPaperSize();
    m_dWidth = m_pCurrent->GetPageWidth();
    m_dHeight = m_pCurrent->GetPageHeight();
    m_nOrientation = m_pCurrent->GetOrientation();
    m_nScalingMode = m_pCurrent->GetSetupValue2();
    makeSizeAgree();
    m_pOwner->UpdateData(FALSE);
    m_bUpdating = TRUE;
    showMargins();
    showSize();
    m_bUpdating = FALSE;
    refresh();
    enableSizeBoxes();
}

void CPageSetupEditor::onOrientation()
{
    const int nOld = m_nOrientation;
    m_pOwner->UpdateData(TRUE);
    if (m_nOrientation == nOld)
        return;
    m_dHeight = NbxGetValue(dlg(), IDC_WIDTH, kWorldUnits);
    m_dWidth = NbxGetValue(dlg(), IDC_HEIGHT, kWorldUnits);
    writeSize();
    m_pCurrent->SetOrientation(m_nOrientation);
    m_bUpdating = TRUE;
    showSize();
    m_bUpdating = FALSE;
    refresh();
}

void CPageSetupEditor::onPaper()
{
    const int nOld = m_nPaperIndex;
    m_pOwner->UpdateData(TRUE);
    if (m_nPaperIndex == nOld)
        return;
    CPageFormat* pPaper = nullptr;
    const int nCount = m_pPaperList ? m_pPaperList->GetCount() : 0;
    for (int i = 0; i < kPaperSearchCount && i < nCount && !pPaper; ++i) {
        CPageFormat* pEntry = m_pPaperList->GetFormat(i);
        if (pEntry && pEntry->GetPaperSize() == m_nPaperIndex)
            pPaper = pEntry;
    }
    if (!pPaper) {
        refresh();
        return;
    }
    m_pCurrent->SetPaperSize(pPaper->GetPaperSize(), 0, 0);
    m_pCurrent->SetPageSize(pPaper->GetPageWidth(), pPaper->GetPageHeight());
    m_nPaperIndex = m_pCurrent->GetPaperSize();
    m_pCurrent->SetOrientation(m_nOrientation);
    m_dWidth = m_pCurrent->GetPageWidth();
    m_dHeight = m_pCurrent->GetPageHeight();
    makeSizeAgree();
    m_bUpdating = TRUE;
    showSize();
    m_bUpdating = FALSE;
    enableSizeBoxes();
    m_pOwner->UpdateData(FALSE);
    refresh();
}

void CPageSetupEditor::onScalingMode()
{
    const int nOld = m_nScalingMode;
    m_pOwner->UpdateData(TRUE);
    // No checked button keeps the member.
    if (m_nScalingMode < 0)
        m_nScalingMode = nOld;
    if (m_nScalingMode == nOld)
        return;
    m_pCurrent->SetSetupValue2(m_nScalingMode);
    m_pOwner->UpdateData(FALSE);
    refresh();
}

void CPageSetupEditor::OnCommand(WPARAM wParam)
{
    const WORD nCode = HIWORD(wParam);
    const int nId = LOWORD(wParam);
    if (nCode == BN_CLICKED && nId >= IDC_KIND_SLIDES && nId <= IDC_KIND_HANDOUTS)
        onPageKind();
    else if (nCode == BN_CLICKED && (nId == IDC_PORTRAIT || nId == IDC_LANDSCAPE))
        onOrientation();
    else if (nCode == BN_CLICKED && nId >= IDC_SCALE_SMALLER && nId <= IDC_SCALE_NONE)
        onScalingMode();
    else if (nCode == CBN_SELCHANGE && nId == IDC_PAPER)
        onPaper();
    else
        onNumboxCommand(nCode, nId);
}

void CPageSetupEditor::onNumboxCommand(WORD nCode, int nId)
{
    const WORD nReacts = m_pPage ? NBXN_TYPED : NBXN_COMMIT;
    if (m_bUpdating || !m_pCurrent || (nCode != nReacts && nCode != NBXN_RELEASE))
        return;
    const HWND h = dlg();
    m_pOwner->UpdateData(TRUE);
    if (m_pPage) {
        WNumbox* pBox = NbxFromItem(h, nId);
        if (pBox) {
            // The typed text, clamped to 0 and the box's maximum, sets the opposite maxima.
            CString text;
            pBox->GetText(text);
            double v = UnitToInternal(pBox->GetUnit(), 0, std::strtod(text, nullptr));
            m_bUpdating = TRUE;
            if (v < 0) {
                v = 0;
                pBox->SetValue(0, kWorldUnits);
            } else if (v > pBox->GetMaximum(kWorldUnits)) {
                v = pBox->GetMaximum(kWorldUnits);
                pBox->SetValue(v, kWorldUnits);
            }
            m_bUpdating = FALSE;
            auto other = [h](int nOther) { return NbxGetValue(h, nOther, kWorldUnits); };
            switch (nId) {
            case IDC_WIDTH:
                NbxSetMaximum(h, IDC_LEFT, v - other(IDC_RIGHT), kWorldUnits);
                NbxSetMaximum(h, IDC_RIGHT, v - other(IDC_LEFT), kWorldUnits);
                break;
            case IDC_HEIGHT:
                NbxSetMaximum(h, IDC_TOP, v - other(IDC_BOTTOM), kWorldUnits);
                NbxSetMaximum(h, IDC_BOTTOM, v - other(IDC_TOP), kWorldUnits);
                break;
            case IDC_TOP:
                NbxSetMaximum(h, IDC_BOTTOM, other(IDC_HEIGHT) - v, kWorldUnits);
                break;
            case IDC_BOTTOM:
                NbxSetMaximum(h, IDC_TOP, other(IDC_HEIGHT) - v, kWorldUnits);
                break;
            case IDC_RIGHT:
                NbxSetMaximum(h, IDC_LEFT, other(IDC_WIDTH) - v, kWorldUnits);
                break;
            case IDC_LEFT:
                NbxSetMaximum(h, IDC_RIGHT, other(IDC_WIDTH) - v, kWorldUnits);
                break;
            default:
                break;
            }
        }
    }
    const struct {
        int nId;
        double* pMember;
        BOOL bSize;
    } boxes[] = {
        {IDC_WIDTH, &m_dWidth, TRUE}, {IDC_HEIGHT, &m_dHeight, TRUE}, {IDC_TOP, &m_dTop, FALSE},
        {IDC_BOTTOM, &m_dBottom, FALSE}, {IDC_LEFT, &m_dLeft, FALSE},  {IDC_RIGHT, &m_dRight, FALSE},
    };
    for (const auto& box : boxes) {
        // A box still showing its value as rounded for display holds no change: writing the
        // rounded value back would resize the page when only a margin was typed.
        WNumbox* pBox = NbxFromItem(h, box.nId);
        if (!pBox)
            continue;
        CString shown;
        pBox->GetText(shown);
        if (shown == pBox->FormatValue(*box.pMember))
            continue;
        const double dValue = pBox->GetValue(kWorldUnits);
        if (dValue == *box.pMember)
            continue;
        *box.pMember = dValue;
        if (box.bSize)
            writeSize();
        else
            writeMargins();
        refresh();
    }
}

void CPageSetupEditor::WriteBack(CShowDoc* pDoc, LONG nUndoName)
{
    if (pDoc)
        pDoc->BeginUndoStep(nUndoName);
    // Slides, handouts, notes.
    for (int nKind : {0, 2, 1}) {
        CPageFormat* pFormat = m_pFormats[nKind];
        const CPageFormat* pCopy = GetCopy(nKind);
        if (!pFormat || !pCopy)
            continue;
        const RECT margins = marginsOf(pCopy);
        pFormat->SetPaperSize(pCopy->GetPaperSize(), 0, 0);
        pFormat->SetPageSize(pCopy->GetPageWidth(), pCopy->GetPageHeight());
        pFormat->SetPageKind(pCopy->GetPageKind());
        pFormat->SetOrientation(pCopy->GetOrientation());
        pFormat->SetMargins(margins.left, margins.top, margins.right, margins.bottom);
        pFormat->SetSetupValue2(pCopy->GetSetupValue2());
    }
}
