#include "filters/ui/rasterizedialog.h"

#include "filters/fltmanager.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/ui_internal.h"

#include "controls/nbx.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/ddx.h"

#include <cmath>

namespace {

constexpr DWORD kBoxStyle = NBXS_NOUNITMENU;
constexpr double kLeastSize = 32, kMostSize = 4800;
constexpr double kLeastResolution = 60, kMostResolution = 600;

// The depth entries in code order: their texts and the file type categories that offer them.
struct DepthEntry {
    UINT text;
    DWORD category;
};
constexpr DepthEntry kDepths[FLT_DEPTH_COUNT] = {
    {IDS_RASTER_DEPTH_1, 0x1},  {IDS_RASTER_DEPTH_4, 0x2},  {IDS_RASTER_DEPTH_GREY, 0x80},
    {IDS_RASTER_DEPTH_8, 0x4},  {IDS_RASTER_DEPTH_24, 0x10}, {IDS_RASTER_DEPTH_32, 0x40},
};

void addEntries(HWND hCombo, UINT firstText, int count)
{
    for (int i = 0; i < count; ++i)
        ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(firstText + i)));
}

bool isBox(int nID)
{
    return nID == IDC_RASTER_WIDTH || nID == IDC_RASTER_HEIGHT || nID == IDC_RASTER_XRES || nID == IDC_RASTER_YRES;
}

} // namespace

CRasterizeDialog::CRasterizeDialog(FilterRequest* pRequest, int nCaptionKind, CWnd* pParentWnd)
    : CDialog(IDD_RASTERIZE, pParentWnd), m_pRequest(pRequest), m_nCaptionKind(nCaptionKind)
{
    FilterRasterLoad(&m_settings, *pRequest);
    NbxRegisterClass();
}

CRasterizeDialog::~CRasterizeDialog()
{
    NbxUnregisterClass();
}

void CRasterizeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RASTER_SIZE, m_strSize);
    DDX_Text(pDX, IDC_RASTER_TEXT_227, m_strText227);
    DDX_Text(pDX, IDC_RASTER_TEXT_226, m_strText226);
    int optionA = m_settings.optionA, same = m_settings.sameResolution;
    DDX_Check(pDX, IDC_RASTER_OPTION_A, optionA);
    DDX_Check(pDX, IDC_RASTER_SAME_RESOLUTION, same);
    m_settings.optionA = optionA;
    m_settings.sameResolution = same;
    if (m_nDepthEntries == 0) return; // the lists stay empty without the file type
    int sizePreset = m_settings.sizePreset, resolutionPreset = m_settings.resolutionPreset;
    DDX_CBIndex(pDX, IDC_RASTER_SIZE_PRESET, sizePreset);
    DDX_CBIndex(pDX, IDC_RASTER_RESOLUTION_PRESET, resolutionPreset);
    m_settings.sizePreset = sizePreset;
    m_settings.resolutionPreset = resolutionPreset;
}

BOOL CRasterizeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const char* caption =
        ResLoadString(m_nCaptionKind == RASTERIZE_CAPTION_IMPORT ? IDS_RASTER_CAPTION_IMPORT : IDS_RASTER_CAPTION_OTHER);
    if (caption && *caption) SetWindowText(caption);
    (void)NbxSetup(m_hWnd, IDC_RASTER_WIDTH, kBoxStyle, 0, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_RASTER_HEIGHT, kBoxStyle, 0, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_RASTER_XRES, kBoxStyle, 0, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_RASTER_YRES, kBoxStyle, 0, 0, 0, nullptr);
    (void)NbxSetRange(m_hWnd, IDC_RASTER_WIDTH, kLeastSize, kMostSize, m_settings.width, nullptr, UNIT_NONE, 0, 1,
                      UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RASTER_HEIGHT, kLeastSize, kMostSize, m_settings.height, nullptr, UNIT_NONE, 0, 1,
                      UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RASTER_XRES, kLeastResolution, kMostResolution, m_settings.xResolution, nullptr,
                      UNIT_NONE, 0, 1, UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RASTER_YRES, kLeastResolution, kMostResolution, m_settings.yResolution, nullptr,
                      UNIT_NONE, 0, 1, UNIT_NONE);
    for (int nID : {IDC_RASTER_WIDTH, IDC_RASTER_HEIGHT, IDC_RASTER_XRES, IDC_RASTER_YRES})
        NbxSetPrecision(m_hWnd, nID, 0);

    FilterDescriptor descriptor{};
    if (!FltMgrGetDescriptor(m_pRequest->typeId, &descriptor)) return TRUE;
    HWND hDepth = ::GetDlgItem(m_hWnd, IDC_RASTER_DEPTH);
    int selected = 0;
    for (LONG code = 0; code < FLT_DEPTH_COUNT; ++code) {
        if (m_nCaptionKind != RASTERIZE_CAPTION_IMPORT && !(descriptor.categories & kDepths[code].category)) continue;
        if (code == m_settings.depthCode) selected = m_nDepthEntries;
        m_depthList[m_nDepthEntries++] = code;
        ::SendMessage(hDepth, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kDepths[code].text)));
    }
    ::SendMessage(hDepth, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    m_settings.depthCode = selectedDepth();
    addEntries(::GetDlgItem(m_hWnd, IDC_RASTER_SIZE_PRESET), IDS_RASTER_SIZE_FIRST, FLT_SIZE_PRESETS);
    HWND hResolution = ::GetDlgItem(m_hWnd, IDC_RASTER_RESOLUTION_PRESET);
    addEntries(hResolution, IDS_RASTER_RESOLUTION_FIRST, FLT_RESOLUTION_CUSTOM);
    addEntries(hResolution, IDS_RASTER_CUSTOM, 1);
    CheckDlgButton(IDC_RASTER_OPTION_B, m_settings.optionB ? BST_CHECKED : BST_UNCHECKED);
    enableOptionA();
    updateSizeText();
    showControls();
    return TRUE;
}

LONG CRasterizeDialog::selectedDepth() const
{
    if (m_nDepthEntries == 0) return m_settings.depthCode;
    const LRESULT entry = ::SendDlgItemMessage(m_hWnd, IDC_RASTER_DEPTH, CB_GETCURSEL, 0, 0);
    return m_depthList[entry >= 0 && entry < m_nDepthEntries ? entry : 0];
}

void CRasterizeDialog::enableOptionA()
{
    const bool dithers = FilterRasterDepthDithers(m_settings.depthCode);
    if (!dithers) m_settings.optionA = 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RASTER_OPTION_A), dithers);
}

void CRasterizeDialog::readControls()
{
    UpdateData(TRUE);
    m_settings.width = NbxGetValue(m_hWnd, IDC_RASTER_WIDTH, UNIT_NONE);
    m_settings.height = NbxGetValue(m_hWnd, IDC_RASTER_HEIGHT, UNIT_NONE);
    m_settings.xResolution = NbxGetValue(m_hWnd, IDC_RASTER_XRES, UNIT_NONE);
    m_settings.yResolution = NbxGetValue(m_hWnd, IDC_RASTER_YRES, UNIT_NONE);
    m_settings.depthCode = selectedDepth();
}

void CRasterizeDialog::showControls()
{
    NbxSetValue(m_hWnd, IDC_RASTER_WIDTH, m_settings.width, UNIT_NONE);
    NbxSetValue(m_hWnd, IDC_RASTER_HEIGHT, m_settings.height, UNIT_NONE);
    NbxSetValue(m_hWnd, IDC_RASTER_XRES, m_settings.xResolution, UNIT_NONE);
    NbxSetValue(m_hWnd, IDC_RASTER_YRES, m_settings.yResolution, UNIT_NONE);
    UpdateData(FALSE);
}

void CRasterizeDialog::updateSizeText()
{
    // The boxes' values, which they hold to their ranges.
    const auto width = static_cast<LONG>(NbxGetValue(m_hWnd, IDC_RASTER_WIDTH, UNIT_NONE));
    const auto height = static_cast<LONG>(NbxGetValue(m_hWnd, IDC_RASTER_HEIGHT, UNIT_NONE));
    m_strSize = FilterByteText(FilterRasterByteCount(m_settings.depthCode, width, height)).c_str();
}

void CRasterizeDialog::onDepth()
{
    enableOptionA();
}

void CRasterizeDialog::onDefaults()
{
    FilterRasterRestoreDefaults(&m_settings);
    ::SendDlgItemMessage(m_hWnd, IDC_RASTER_DEPTH, CB_SETCURSEL, 0, 0);
    m_settings.depthCode = selectedDepth();
    showControls();
    // As if the user chose the depth, the size preset and the same-resolution box.
    readControls();
    onDepth();
    FilterRasterApplySizePreset(&m_settings, m_settings.sizePreset);
}

void CRasterizeDialog::onBox(int nID)
{
    if (nID == IDC_RASTER_WIDTH || nID == IDC_RASTER_HEIGHT) {
        m_settings.sizePreset = FLT_SIZE_CUSTOM;
        return;
    }
    m_settings.resolutionPreset = FLT_RESOLUTION_CUSTOM;
    if (m_settings.sameResolution) {
        if (nID == IDC_RASTER_XRES) m_settings.yResolution = m_settings.xResolution;
        else m_settings.xResolution = m_settings.yResolution;
    }
    if (m_settings.sizePreset == FLT_SIZE_ACTUAL) FilterRasterFitToPicture(&m_settings);
}

BOOL CRasterizeDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    bool bHandled = true;
    if (isBox(nID) && (code == NBXN_COMMIT || code == NBXN_STEP || code == NBXN_RELEASE)) {
        readControls();
        onBox(nID);
    } else if (nID == IDC_RASTER_DEPTH && code == CBN_SELCHANGE) {
        readControls();
        onDepth();
    } else if (nID == IDC_RASTER_SIZE_PRESET && code == CBN_SELCHANGE) {
        readControls();
        FilterRasterApplySizePreset(&m_settings, m_settings.sizePreset);
    } else if (nID == IDC_RASTER_RESOLUTION_PRESET && code == CBN_SELCHANGE) {
        readControls();
        FilterRasterApplyResolutionPreset(&m_settings, m_settings.resolutionPreset);
    } else if (nID == IDC_RASTER_SAME_RESOLUTION && code == BN_CLICKED) {
        readControls();
        if (m_settings.sameResolution) {
            m_settings.yResolution = m_settings.xResolution;
            if (m_settings.sizePreset == FLT_SIZE_ACTUAL) FilterRasterFitToPicture(&m_settings);
        }
    } else if (nID == IDC_RASTER_DEFAULTS && code == BN_CLICKED) {
        onDefaults();
    } else if (nID == IDC_FLT_HELP) {
        char helpFile[MAX_PATH] = {};
        HelpGetAppHelpFile(helpFile, sizeof helpFile);
        HelpShowContext(helpFile, m_hWnd, IDH_RASTERIZE);
        bHandled = false;
    } else {
        bHandled = false;
    }
    if (bHandled) {
        // The fields shown first, so that the size text counts the boxes' new values.
        showControls();
        updateSizeText();
        showControls();
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CRasterizeDialog::OnOK()
{
    const bool optionAEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_RASTER_OPTION_A)) != FALSE;
    readControls();
    m_settings.optionB = IsDlgButtonChecked(IDC_RASTER_OPTION_B) == BST_CHECKED;
    if (!optionAEnabled) m_settings.optionA = 0;
    FilterRasterSave(m_settings, m_pRequest->iniFileName);
    CDialog::OnOK();
}

LRESULT CRasterizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    if (message == WM_HELP || message == WM_CONTEXTMENU)
        return FilterDialogHelp(m_pRequest, message, wParam, lParam, IDD_RASTERIZE);
    return CDialog::WindowProc(message, wParam, lParam);
}

LONG FltRunRasterizeDialog(FilterRequest* request, FilterRasterSettings* settings)
{
    if (!request || !settings) return 0;
    CRasterizeDialog dialog(request, RASTERIZE_CAPTION_IMPORT,
                            request->parentWindow ? CWnd::FromHandle(request->parentWindow) : nullptr);
    if (dialog.DoModal() != IDOK) return 0;
    *settings = dialog.GetSettings();
    return 1;
}
