#include "app/preferencesdlg.h"

#include "animation/animoption.h"
#include "app/mainframe.h"
#include "app/preferencesstore.h"
#include "app/showwnd.h"
#include "controls/nbx.h"
#include "controls/timepicedit.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/transaction.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"
#include "platform/media/mmsystem.h"
#include "platform/window/controls.h"
#include "tools/editor/curvetolerances.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UnitType kNoUnit = UNIT_LAST;
constexpr UnitType kWorldUnits = -1;
// The unit names of the text page's combos, whose list index is the settings' unit index.
constexpr UINT kUnitCount = 8;
// The pen colour a colour command gives: palette index i.
constexpr COLORREF kPaletteIndexFlag = 0x01000000;
constexpr LONG kPenWidths[] = {2, 6, 10};
// The time boxes show seconds and two-digit frames; the hours are left out.
constexpr int kFrameDigits = 2;
constexpr int kHiddenChars = 3;

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared page base

IMPLEMENT_DYNAMIC(WOptPropPage, CShowPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(WOptPropPage, CShowPropertyPage)
END_MESSAGE_MAP()
// clang-format on

BOOL WOptPropPage::OnInitDialog()
{
    auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    m_pView = pMain ? pMain->GetActiveChildView() : nullptr;
    CDocument* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    m_pDoc = pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CShowDoc)) ? static_cast<CShowDoc*>(pDoc) : nullptr;
    m_pPreferences = m_pDoc ? m_pDoc->GetPreferences() : pMain ? pMain->GetPreferences() : nullptr;
    m_pStore = pMain ? pMain->GetPreferencesStore() : nullptr;
    if (m_pPreferences)
        LoadValues();
    const BOOL bResult = CShowPropertyPage::OnInitDialog();
    if (m_pPreferences)
        SetupControls();
    SetModified(FALSE);
    return bResult;
}

BOOL WOptPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD nCode = HIWORD(wParam);
    const int nID = LOWORD(wParam);
    if (lParam && NbxFromItem(m_hWnd, nID)) {
        if (nCode == NBXN_COMMIT || nCode == NBXN_STEP || nCode == NBXN_TYPED) {
            ValidateNumbox(nID, TRUE);
            OnNumboxChanged(nID);
            SetModified(TRUE);
        }
    } else if (lParam && (nCode == BN_CLICKED || nCode == EN_CHANGE || nCode == CBN_SELCHANGE)) {
        SetModified(TRUE);
    }
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

BOOL WOptPropPage::SetupCountBox(int nID, int nMin, int nMax, LONG nValue)
{
    return NbxSetup(m_hWnd, nID, NBXS_NOUNITMENU, 0, 0, 0, nullptr) &&
           NbxSetRange(m_hWnd, nID, nMin, nMax, nValue, nullptr, kNoUnit, 0, 1, kNoUnit);
}

LONG WOptPropPage::CountOf(int nID) const
{
    return static_cast<LONG>(std::lround(NbxGetValue(m_hWnd, nID, kNoUnit)));
}

// ---------------------------------------------------------------------------------------------
// General

IMPLEMENT_DYNCREATE(WOptGeneralPropPage, WOptPropPage)

void WOptGeneralPropPage::LoadValues()
{
    m_nUndoLimit = m_pPreferences->m_nUndoLimit;
    m_bStartupQuery = m_pStore ? m_pStore->m_bShowStartupQuery : 0;
    m_bThumbnails = m_pPreferences->m_bThumbnailLayout;
    m_bDisplayFlag = m_pPreferences->m_bDisplayFlag;
    m_bProportional = m_pPreferences->m_bProportionalInsert;
}

void WOptGeneralPropPage::SetupControls() { SetupCountBox(IDC_UNDO_LIMIT, 1, 99, m_nUndoLimit); }

void WOptGeneralPropPage::DoDataExchange(CDataExchange* pDX)
{
    WOptPropPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_STARTUP_QUERY, m_bStartupQuery);
    DDX_Check(pDX, IDC_THUMBNAILS, m_bThumbnails);
    DDX_Check(pDX, IDC_DISPLAY_FLAG, m_bDisplayFlag);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
}

void WOptGeneralPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    UpdateData(TRUE);
    m_nUndoLimit = CountOf(IDC_UNDO_LIMIT);
    if (m_nUndoLimit != m_pPreferences->m_nUndoLimit && m_pDoc)
        m_pDoc->SetUndoLimit(static_cast<int>(m_nUndoLimit));
    m_pPreferences->m_nUndoLimit = m_nUndoLimit;
    if (m_pStore)
        m_pStore->m_bShowStartupQuery = m_bStartupQuery;
    m_pPreferences->m_bThumbnailLayout = m_bThumbnails;
    if (m_bDisplayFlag != m_pPreferences->m_bDisplayFlag && m_pDoc && m_pDoc->m_bViewOption != m_bDisplayFlag) {
        m_pDoc->m_bViewOption = !m_pDoc->m_bViewOption;
        if (m_pView)
            m_pView->Invalidate(TRUE);
    }
    m_pPreferences->m_bDisplayFlag = m_bDisplayFlag;
    m_pPreferences->m_bProportionalInsert = m_bProportional;
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Presentation

IMPLEMENT_DYNCREATE(WOptPresentationPropPage, WOptPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(WOptPresentationPropPage, WOptPropPage)
    ON_BN_CLICKED(IDC_PEN_COLOR, OnPenColor)
    ON_BN_CLICKED(IDC_PEN_WIDTH, OnPenWidth)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

void WOptPresentationPropPage::LoadValues()
{
    m_bAdvance = m_pPreferences->m_bAdvanceAutomatically;
    m_bLoop = m_pPreferences->m_bLoopShow;
    m_bCursor = m_pPreferences->m_bShowCursor;
    m_crPenColor = m_pPreferences->m_crPenColor;
    m_nPenWidth = m_pPreferences->m_nPenWidth;
}

void WOptPresentationPropPage::DoDataExchange(CDataExchange* pDX)
{
    WOptPropPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ADVANCE, m_bAdvance);
    DDX_Check(pDX, IDC_LOOP, m_bLoop);
    DDX_Check(pDX, IDC_CURSOR, m_bCursor);
}

UINT WOptPresentationPropPage::trackAtButton(CMenu& menu, int nButton)
{
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(m_hWnd, nButton), &rc);
    return static_cast<UINT>(
        ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_RETURNCMD, rc.right, rc.top, 0, m_hWnd, nullptr));
}

void WOptPresentationPropPage::OnPenColor()
{
    CPenColorMenu menu;
    const UINT nID = trackAtButton(menu, IDC_PEN_COLOR);
    if (nID >= CScreenShowWnd::ID_PEN_COLOR_FIRST && nID <= CScreenShowWnd::ID_PEN_COLOR_LAST)
        m_crPenColor = kPaletteIndexFlag + (nID - CScreenShowWnd::ID_PEN_COLOR_FIRST);
}

void WOptPresentationPropPage::OnPenWidth()
{
    CPenWidthMenu menu;
    const UINT nID = trackAtButton(menu, IDC_PEN_WIDTH);
    if (nID >= CScreenShowWnd::ID_PEN_WIDTH_FIRST && nID <= CScreenShowWnd::ID_PEN_WIDTH_LAST)
        m_nPenWidth = kPenWidths[nID - CScreenShowWnd::ID_PEN_WIDTH_FIRST];
}

void WOptPresentationPropPage::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasure) { PenMenuMeasureItem(lpMeasure); }

void WOptPresentationPropPage::OnDrawItem(int, LPDRAWITEMSTRUCT lpDraw) { PenMenuDrawItem(lpDraw); }

void WOptPresentationPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    UpdateData(TRUE);
    m_pPreferences->m_bAdvanceAutomatically = m_bAdvance;
    m_pPreferences->m_bLoopShow = m_bLoop;
    m_pPreferences->m_bShowCursor = m_bCursor;
    m_pPreferences->m_crPenColor = m_crPenColor;
    m_pPreferences->m_nPenWidth = m_nPenWidth;
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Graphics

IMPLEMENT_DYNCREATE(WOptGraphicsPropPage, WOptPropPage)

void WOptGraphicsPropPage::LoadValues()
{
    for (int i = 0; i < 4; ++i)
        m_nTolerance[i] = m_pPreferences->m_nCurveTolerance[i];
}

void WOptGraphicsPropPage::SetupControls()
{
    for (int i = 0; i < 4; ++i)
        SetupCountBox(kTolerances[i], 1, 10, m_nTolerance[i]);
}

void WOptGraphicsPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    for (int i = 0; i < 4; ++i)
        m_pPreferences->m_nCurveTolerance[i] = m_nTolerance[i] = CountOf(kTolerances[i]);
    SetCurveTolerances({m_nTolerance[0], m_nTolerance[1], m_nTolerance[2], m_nTolerance[3]});
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Text

IMPLEMENT_DYNCREATE(WOptTextPropPage, WOptPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(WOptTextPropPage, WOptPropPage)
    ON_CBN_SELCHANGE(IDC_TAB_UNIT, OnTabUnit)
    ON_CBN_SELCHANGE(IDC_MEASURE_UNIT, OnMeasureUnit)
END_MESSAGE_MAP()
// clang-format on

void WOptTextPropPage::LoadValues()
{
    m_nTabSpacing = m_pPreferences->m_nTabSpacing;
    m_nTabUnit = static_cast<int>(m_pPreferences->m_nTabSpacingUnit);
    m_nMeasure = m_pPreferences->m_nParagraphMeasure;
    m_nMeasureUnit = static_cast<int>(m_pPreferences->m_nParagraphMeasureUnit);
}

void WOptTextPropPage::SetupControls()
{
    // The limits are the page of the open presentation, else the store's slide format.
    double dWidth = 0;
    double dHeight = 0;
    if (m_pDoc && m_pDoc->GetSlideFormat()) {
        dWidth = m_pDoc->GetSlideFormat()->GetPageWidth();
        dHeight = m_pDoc->GetSlideFormat()->GetPageHeight();
    } else if (m_pStore) {
        dWidth = m_pStore->m_pageGroups[0].nWidth;
        dHeight = m_pStore->m_pageGroups[0].nHeight;
    }
    const struct {
        int nCombo, nBox;
        int nUnit;
        double dMax;
        LONG nValue;
    } boxes[] = {{IDC_TAB_UNIT, IDC_TAB_SPACING, m_nTabUnit, dWidth, m_nTabSpacing},
                 {IDC_MEASURE_UNIT, IDC_MEASURE, m_nMeasureUnit, dHeight, m_nMeasure}};
    for (const auto& box : boxes) {
        HWND hCombo = ::GetDlgItem(m_hWnd, box.nCombo);
        for (UINT i = 0; i < kUnitCount; ++i)
            ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(IDS_UNIT_FIRST + i)));
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(box.nUnit), 0);
        // No increment of its own: the spin steps by the unit's medium nudge step.
        if (NbxSetup(m_hWnd, box.nBox, NBXS_MEDIUMSTEP | NBXS_NOUNITMENU, 0, 0, 0, nullptr))
            NbxSetRange(m_hWnd, box.nBox, 0, box.dMax, box.nValue, nullptr, CPreferences::UnitOfIndex(box.nUnit), 0, 0,
                        kWorldUnits);
    }
}

void WOptTextPropPage::unitChosen(int nCombo, int nBox, int* pIndex)
{
    const int nSel = static_cast<int>(::SendDlgItemMessage(m_hWnd, nCombo, CB_GETCURSEL, 0, 0));
    if (nSel < 0)
        return;
    *pIndex = nSel;
    if (WNumbox* pBox = NbxFromItem(m_hWnd, nBox))
        pBox->SetUnit(CPreferences::UnitOfIndex(nSel));
}

void WOptTextPropPage::OnTabUnit() { unitChosen(IDC_TAB_UNIT, IDC_TAB_SPACING, &m_nTabUnit); }

void WOptTextPropPage::OnMeasureUnit() { unitChosen(IDC_MEASURE_UNIT, IDC_MEASURE, &m_nMeasureUnit); }

void WOptTextPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    m_nTabSpacing = static_cast<LONG>(NbxGetValue(m_hWnd, IDC_TAB_SPACING, kWorldUnits));
    m_nMeasure = static_cast<LONG>(NbxGetValue(m_hWnd, IDC_MEASURE, kWorldUnits));
    m_pPreferences->m_nTabSpacing = m_nTabSpacing;
    m_pPreferences->m_nTabSpacingUnit = m_nTabUnit;
    m_pPreferences->m_nParagraphMeasure = m_nMeasure;
    m_pPreferences->m_nParagraphMeasureUnit = m_nMeasureUnit;
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// User information

IMPLEMENT_DYNCREATE(WOptUserInfoPropPage, WOptPropPage)

void WOptUserInfoPropPage::LoadValues()
{
    m_strInfo[0] = m_pPreferences->GetUserInfo1();
    m_strInfo[1] = m_pPreferences->GetUserInfo2();
    m_strInfo[2] = m_pPreferences->GetUserInfo3();
}

void WOptUserInfoPropPage::DoDataExchange(CDataExchange* pDX)
{
    WOptPropPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INFO1, m_strInfo[0]);
    DDX_Text(pDX, IDC_INFO2, m_strInfo[1]);
    DDX_Text(pDX, IDC_INFO3, m_strInfo[2]);
}

void WOptUserInfoPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    UpdateData(TRUE);
    m_pPreferences->SetUserInfo1(m_strInfo[0]);
    m_pPreferences->SetUserInfo2(m_strInfo[1]);
    m_pPreferences->SetUserInfo3(m_strInfo[2]);
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Animation

IMPLEMENT_DYNCREATE(WOptAnimPropPage, WOptPropPage)

void WOptAnimPropPage::LoadValues()
{
    m_nFrameRate = m_pPreferences->m_nFrameRate;
    m_nDurationA = m_pPreferences->m_nDefaultDurationA;
    m_nDurationB = m_pPreferences->m_nDefaultDurationB;
    m_nOption = m_pPreferences->m_nAnimationOption ? 1 : 0;
    m_bSound = m_pStore ? m_pStore->m_bSoundFlag : 0;
}

CTimePicEdit* WOptAnimPropPage::timeBox(int nID) const
{
    return dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, nID)));
}

void WOptAnimPropPage::SetupControls()
{
    SetupCountBox(IDC_FRAME_RATE, 1, 18, m_nFrameRate);
    m_nShownRate = WTime::GetFrameRate();
    const struct {
        int nID;
        LONG nValue;
    } boxes[] = {{IDC_DURATION_A, m_nDurationA}, {IDC_DURATION_B, m_nDurationB}};
    for (const auto& box : boxes)
        if (CTimePicEdit* pBox = timeBox(box.nID);
            pBox && pBox->Setup(box.nID, kMaxDuration, m_nShownRate, kFrameDigits, 0, kHiddenChars))
            pBox->SetValue(box.nValue, m_nShownRate);
    WAVEOUTCAPS caps = {};
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SOUND),
                   ::waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR);
}

void WOptAnimPropPage::DoDataExchange(CDataExchange* pDX)
{
    WOptPropPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OPTION_OFF, m_nOption);
    DDX_Check(pDX, IDC_SOUND, m_bSound);
}

void WOptAnimPropPage::readDurations()
{
    if (CTimePicEdit* pBox = timeBox(IDC_DURATION_A))
        m_nDurationA = pBox->GetValue();
    if (CTimePicEdit* pBox = timeBox(IDC_DURATION_B))
        m_nDurationB = pBox->GetValue();
}

BOOL WOptAnimPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == CTimePicEdit::NOTIFY_CHANGED &&
        (LOWORD(wParam) == IDC_DURATION_A || LOWORD(wParam) == IDC_DURATION_B)) {
        readDurations();
        SetModified(TRUE);
    }
    return WOptPropPage::OnCommand(wParam, lParam);
}

void WOptAnimPropPage::OnNumboxChanged(int nID)
{
    if (nID != IDC_FRAME_RATE)
        return;
    const LONG nRate = CountOf(IDC_FRAME_RATE);
    if (nRate < 1 || nRate == m_nShownRate)
        return;
    // The seconds stay; the frames are kept within the new rate.
    for (int nBox : {IDC_DURATION_A, IDC_DURATION_B}) {
        CTimePicEdit* pBox = timeBox(nBox);
        if (!pBox)
            continue;
        int nHours = 0, nMinutes = 0, nSeconds = 0, nFrames = 0;
        pBox->GetFields(&nHours, &nMinutes, &nSeconds, &nFrames);
        const int nTotalSeconds = (nHours * 60 + nMinutes) * 60 + nSeconds;
        pBox->SetValue(nTotalSeconds * nRate + std::min<int>(nFrames, nRate), nRate);
    }
    m_nShownRate = nRate;
    readDurations();
}

void WOptAnimPropPage::OnOK()
{
    if (!IsModified() || !m_pPreferences)
        return;
    UpdateData(TRUE);
    m_nFrameRate = CountOf(IDC_FRAME_RATE);
    if (m_nFrameRate != m_pPreferences->m_nFrameRate && m_pDoc)
        m_pDoc->SetFrameRate(m_nFrameRate);
    m_pPreferences->m_nFrameRate = m_nFrameRate;
    readDurations();
    m_pPreferences->m_nDefaultDurationA = m_nDurationA;
    m_pPreferences->m_nDefaultDurationB = m_nDurationB;
    if (m_nOption != m_pPreferences->m_nAnimationOption)
        AnimSetOptionFlag(!m_nOption);
    m_pPreferences->m_nAnimationOption = m_nOption;
    if (m_pStore)
        m_pStore->m_bSoundFlag = m_bSound;
    SetModified(FALSE);
}

// ---------------------------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CPreferencesDlg, CShowPropertySheet)

CPreferencesDlg::CPreferencesDlg(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CShowPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_pGeneral(std::make_unique<WOptGeneralPropPage>()),
      m_pPresentation(std::make_unique<WOptPresentationPropPage>()),
      m_pGraphics(std::make_unique<WOptGraphicsPropPage>()), m_pText(std::make_unique<WOptTextPropPage>()),
      m_pUserInfo(std::make_unique<WOptUserInfoPropPage>()), m_pAnim(std::make_unique<WOptAnimPropPage>())
{
    AddPage(m_pGeneral.get());
    AddPage(m_pPresentation.get());
    AddPage(m_pGraphics.get());
    AddPage(m_pText.get());
    AddPage(m_pUserInfo.get());
    AddPage(m_pAnim.get());
}

CPreferencesDlg::~CPreferencesDlg() = default;
