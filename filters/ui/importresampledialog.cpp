#include "filters/ui/importresampledialog.h"

#include "filters/fltmanager.h"
#include "filters/ui/fltdialogs.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/ui_internal.h"

#include "controls/nbx.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/units.h"

#include <cstdio>

namespace {

// Dots per inch to dots per kilometre, and back.
constexpr double kDotsPerKmPerDpi = 39370.07874015748;
constexpr double kInchesPerMicrometre = 0.03937007874015748;

constexpr int kNameLength = 30;
constexpr DWORD kSizeBoxStyle = 0xB0;
constexpr DWORD kBoxStyle = NBXS_NOUNITMENU;
constexpr double kLeastPercent = 5.0;

const UnitType kUnits[] = {UNIT_INCH,  UNIT_MILLIMETRE, UNIT_PICA,   UNIT_POINT,      UNIT_CENTIMETRE,
                           UNIT_PIXEL, UNIT_CICERO,     UNIT_DIDOT_POINT, -1};
constexpr int kUnitListFlags = kUnitComboBox | kUnitStyleLong;

std::string byteText(double bytes)
{
    return FilterByteText(static_cast<DWORD>(bytes));
}

std::string decimalText(double value)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Pixels of a length in the unit at a resolution in dots per inch, and the length of pixels.
double toPixels(double value, UnitType unit, LONG dpi)
{
    return UnitConvert(UNIT_PIXEL, unit, dpi * kDotsPerKmPerDpi, value);
}
double fromPixels(double pixels, UnitType unit, LONG dpi)
{
    return UnitConvert(unit, UNIT_PIXEL, dpi * kDotsPerKmPerDpi, pixels);
}

} // namespace

double FilterImageByteCount(LONG width, LONG height, LONG bitsPerPixel)
{
    double row = 0;
    switch (bitsPerPixel) {
    case 1: row = (width + 7) / 8; break;
    case 4: row = (width + 1) / 2; break;
    case 8: row = width; break;
    case 16: row = 2.0 * width; break;
    case 24: row = 3.0 * width; break;
    case 32: row = 4.0 * width; break;
    default: return 0;
    }
    return row * height;
}

CImportResampleDialog::CImportResampleDialog(FilterRequest* pRequest, CWnd* pParentWnd)
    : CDialog(IDD_IMPORT_RESAMPLE, pParentWnd), m_pRequest(pRequest)
{
    m_dSourceWidth = pRequest->width;
    m_dSourceHeight = pRequest->height;
    // Dots per kilometre to whole dots per inch, halves up.
    m_nSourceXRes = static_cast<LONG>(pRequest->xResolution * 25.4e-6 + 0.5);
    m_nSourceYRes = static_cast<LONG>(pRequest->yResolution * 25.4e-6 + 0.5);
    m_nUnit = UNIT_PIXEL;
    m_dNewWidth = m_dSourceWidth;
    m_dNewHeight = m_dSourceHeight;
    m_nXRes = m_nSourceXRes;
    m_nYRes = m_nSourceYRes;
    NbxRegisterClass();
}

CImportResampleDialog::~CImportResampleDialog()
{
    NbxUnregisterClass();
}

BOOL CImportResampleDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    char shortName[kNameLength + 1] = {};
    FltMgrShortenPath(m_pRequest->fileName ? m_pRequest->fileName : "", shortName, kNameLength);
    SetDlgItemText(IDC_RESAMPLE_NAME, shortName);
    const std::string size =
        byteText(FilterImageByteCount(m_pRequest->width, m_pRequest->height, m_pRequest->sourceBitsPerPixel));
    SetDlgItemText(IDC_RESAMPLE_SOURCE_SIZE, size.c_str());
    SetDlgItemText(IDC_RESAMPLE_NEW_SIZE, size.c_str());
    showSourceSize();
    SetDlgItemInt(IDC_RESAMPLE_SOURCE_XRES, static_cast<UINT>(m_nSourceXRes), FALSE);
    SetDlgItemInt(IDC_RESAMPLE_SOURCE_YRES, static_cast<UINT>(m_nSourceYRes), FALSE);

    UnitFillControl(m_hWnd, IDC_RESAMPLE_UNITS, kUnits, kUnitListFlags);
    UnitSelectUnit(m_hWnd, IDC_RESAMPLE_UNITS, kUnitListFlags, m_nUnit);
    (void)NbxSetup(m_hWnd, IDC_RESAMPLE_WIDTH, kSizeBoxStyle, 0, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_RESAMPLE_HEIGHT, kSizeBoxStyle, 0, 0, 0, nullptr);
    for (int nID : {IDC_RESAMPLE_WIDTH_PERCENT, IDC_RESAMPLE_HEIGHT_PERCENT, IDC_RESAMPLE_XRES, IDC_RESAMPLE_YRES})
        (void)NbxSetup(m_hWnd, nID, kBoxStyle, 0, 0, 0, nullptr);
    // The height box steps by one as the width box does.
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_WIDTH, kLeastPercent / 100 * m_dNewWidth, m_dNewWidth, m_dNewWidth, kUnits,
                      m_nUnit, m_nXRes * kDotsPerKmPerDpi, 1, m_nUnit);
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_HEIGHT, kLeastPercent / 100 * m_dNewHeight, m_dNewHeight, m_dNewHeight,
                      kUnits, m_nUnit, m_nYRes * kDotsPerKmPerDpi, 1, m_nUnit);
    NbxSetPrecision(m_hWnd, IDC_RESAMPLE_WIDTH, 2);
    NbxSetPrecision(m_hWnd, IDC_RESAMPLE_HEIGHT, 2);
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_WIDTH_PERCENT, kLeastPercent, 100, m_dWidthPercent, nullptr, UNIT_NONE, 0,
                      1, UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_HEIGHT_PERCENT, kLeastPercent, 100, m_dHeightPercent, nullptr, UNIT_NONE, 0,
                      1, UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_XRES, 0, m_nSourceXRes, m_nXRes, nullptr, UNIT_NONE, 0, 1, UNIT_NONE);
    (void)NbxSetRange(m_hWnd, IDC_RESAMPLE_YRES, 0, m_nSourceYRes, m_nYRes, nullptr, UNIT_NONE, 0, 1, UNIT_NONE);
    CheckDlgButton(IDC_RESAMPLE_KEEP_PROPORTIONS, BST_CHECKED);
    CheckDlgButton(IDC_RESAMPLE_SAME_RESOLUTION, BST_CHECKED);
    return TRUE;
}

double CImportResampleDialog::newWidthPixels() const
{
    return m_nUnit == UNIT_PIXEL ? m_dNewWidth : toPixels(m_dNewWidth, m_nUnit, m_nXRes);
}

double CImportResampleDialog::newHeightPixels() const
{
    return m_nUnit == UNIT_PIXEL ? m_dNewHeight : toPixels(m_dNewHeight, m_nUnit, m_nYRes);
}

void CImportResampleDialog::showNewSize()
{
    const auto width = static_cast<LONG>(newWidthPixels() + 0.5);
    const auto height = static_cast<LONG>(newHeightPixels() + 0.5);
    const std::string text = byteText(FilterImageByteCount(width, height, m_pRequest->sourceBitsPerPixel));
    SetDlgItemText(IDC_RESAMPLE_NEW_SIZE, text.c_str());
}

void CImportResampleDialog::showSourceSize()
{
    SetDlgItemText(IDC_RESAMPLE_SOURCE_WIDTH, decimalText(m_dSourceWidth).c_str());
    SetDlgItemText(IDC_RESAMPLE_SOURCE_HEIGHT, decimalText(m_dSourceHeight).c_str());
}

void CImportResampleDialog::onBox(int nID)
{
    m_bKeepProportions = IsDlgButtonChecked(IDC_RESAMPLE_KEEP_PROPORTIONS) == BST_CHECKED;
    m_bSameResolution = IsDlgButtonChecked(IDC_RESAMPLE_SAME_RESOLUTION) == BST_CHECKED;
    const double value = NbxGetValue(m_hWnd, nID, nID == IDC_RESAMPLE_WIDTH || nID == IDC_RESAMPLE_HEIGHT
                                                      ? m_nUnit
                                                      : UNIT_NONE);
    auto setWidthFromPercent = [this] {
        m_dNewWidth = m_dSourceWidth * m_dWidthPercent / 100;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_WIDTH, m_dNewWidth, m_nUnit);
    };
    auto setHeightFromPercent = [this] {
        m_dNewHeight = m_dSourceHeight * m_dHeightPercent / 100;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_HEIGHT, m_dNewHeight, m_nUnit);
    };
    auto heightFollows = [&] {
        m_dHeightPercent = m_dWidthPercent;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_HEIGHT_PERCENT, m_dHeightPercent, UNIT_NONE);
        setHeightFromPercent();
    };
    auto widthFollows = [&] {
        m_dWidthPercent = m_dHeightPercent;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_WIDTH_PERCENT, m_dWidthPercent, UNIT_NONE);
        setWidthFromPercent();
    };
    switch (nID) {
    case IDC_RESAMPLE_WIDTH_PERCENT:
        m_dWidthPercent = value;
        setWidthFromPercent();
        if (m_bKeepProportions) heightFollows();
        break;
    case IDC_RESAMPLE_HEIGHT_PERCENT:
        m_dHeightPercent = value;
        setHeightFromPercent();
        if (m_bKeepProportions) widthFollows();
        break;
    case IDC_RESAMPLE_WIDTH:
        m_dNewWidth = value;
        m_dWidthPercent = value * 100 / m_dSourceWidth;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_WIDTH_PERCENT, m_dWidthPercent, UNIT_NONE);
        if (m_bKeepProportions) heightFollows();
        break;
    case IDC_RESAMPLE_HEIGHT:
        m_dNewHeight = value;
        m_dHeightPercent = value * 100 / m_dSourceHeight;
        NbxSetValue(m_hWnd, IDC_RESAMPLE_HEIGHT_PERCENT, m_dHeightPercent, UNIT_NONE);
        if (m_bKeepProportions) widthFollows();
        break;
    case IDC_RESAMPLE_XRES:
        m_nXRes = static_cast<LONG>(value + 0.5);
        if (m_bSameResolution) {
            m_nYRes = m_nXRes;
            NbxSetValue(m_hWnd, IDC_RESAMPLE_YRES, m_nYRes, UNIT_NONE);
        }
        break;
    case IDC_RESAMPLE_YRES:
        m_nYRes = static_cast<LONG>(value + 0.5);
        if (m_bSameResolution) {
            m_nXRes = m_nYRes;
            NbxSetValue(m_hWnd, IDC_RESAMPLE_XRES, m_nXRes, UNIT_NONE);
        }
        break;
    default:
        break;
    }
}

void CImportResampleDialog::onUnit()
{
    const LRESULT entry = ::SendDlgItemMessage(m_hWnd, IDC_RESAMPLE_UNITS, CB_GETCURSEL, 0, 0);
    if (entry < 0) return;
    const UnitType unit = entry == 6 ? UNIT_CICERO : entry == 7 ? UNIT_DIDOT_POINT : static_cast<UnitType>(entry + 1);
    m_dNewWidth = fromPixels(toPixels(m_dNewWidth, m_nUnit, m_nXRes), unit, m_nXRes);
    m_dNewHeight = fromPixels(toPixels(m_dNewHeight, m_nUnit, m_nYRes), unit, m_nYRes);
    m_dSourceWidth = fromPixels(toPixels(m_dSourceWidth, m_nUnit, m_nSourceXRes), unit, m_nSourceXRes);
    m_dSourceHeight = fromPixels(toPixels(m_dSourceHeight, m_nUnit, m_nSourceYRes), unit, m_nSourceYRes);
    m_nUnit = unit;
    NbxSetScaleUnit(m_hWnd, IDC_RESAMPLE_WIDTH, unit, m_nXRes * kDotsPerKmPerDpi);
    NbxSetScaleUnit(m_hWnd, IDC_RESAMPLE_HEIGHT, unit, m_nYRes * kDotsPerKmPerDpi);
    NbxSetValue(m_hWnd, IDC_RESAMPLE_WIDTH, m_dNewWidth, unit);
    NbxSetValue(m_hWnd, IDC_RESAMPLE_HEIGHT, m_dNewHeight, unit);
    showSourceSize();
}

BOOL CImportResampleDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    bool bChanged = false;
    switch (nID) {
    case IDC_RESAMPLE_WIDTH_PERCENT:
    case IDC_RESAMPLE_HEIGHT_PERCENT:
    case IDC_RESAMPLE_WIDTH:
    case IDC_RESAMPLE_HEIGHT:
    case IDC_RESAMPLE_XRES:
    case IDC_RESAMPLE_YRES:
        if (code == NBXN_COMMIT || code == NBXN_STEP || code == NBXN_RELEASE) {
            onBox(nID);
            bChanged = true;
        }
        break;
    case IDC_RESAMPLE_UNITS:
        if (code == CBN_SELCHANGE) {
            onUnit();
            bChanged = true;
        }
        break;
    case IDC_RESAMPLE_KEEP_PROPORTIONS:
        if (code == BN_CLICKED && IsDlgButtonChecked(nID) == BST_CHECKED) {
            // The height takes the width's percentage at once.
            NbxSetValue(m_hWnd, IDC_RESAMPLE_HEIGHT_PERCENT, NbxGetValue(m_hWnd, IDC_RESAMPLE_WIDTH_PERCENT, UNIT_NONE),
                        UNIT_NONE);
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RESAMPLE_WIDTH_PERCENT, NBXN_COMMIT),
                        reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDC_RESAMPLE_WIDTH_PERCENT)));
        }
        break;
    case IDC_RESAMPLE_SAME_RESOLUTION:
        if (code == BN_CLICKED) {
            NbxSetValue(m_hWnd, IDC_RESAMPLE_YRES, NbxGetValue(m_hWnd, IDC_RESAMPLE_XRES, UNIT_NONE), UNIT_NONE);
            m_nYRes = static_cast<LONG>(NbxGetValue(m_hWnd, IDC_RESAMPLE_YRES, UNIT_NONE) + 0.5);
        }
        break;
    case IDC_FLT_HELP: {
        char helpFile[MAX_PATH] = {};
        HelpGetAppHelpFile(helpFile, sizeof helpFile);
        HelpShowContext(helpFile, m_hWnd, IDH_IMPORT_CROP_RESAMPLE);
        bChanged = true;
        break;
    }
    default:
        break;
    }
    if (bChanged) showNewSize();
    return CDialog::OnCommand(wParam, lParam);
}

void CImportResampleDialog::OnOK()
{
    const double width = newWidthPixels(), height = newHeightPixels();
    m_pRequest->bounds[0] = 0;
    m_pRequest->bounds[1] = 0;
    m_pRequest->bounds[2] = static_cast<LONG>(width - 0.5);
    m_pRequest->bounds[3] = static_cast<LONG>(height - 0.5);
    m_pRequest->xResolution = static_cast<LONG>(m_nXRes * 1000000.0 * kInchesPerMicrometre + 0.5);
    m_pRequest->yResolution = static_cast<LONG>(m_nYRes * 1000000.0 * kInchesPerMicrometre + 0.5);
    CDialog::OnOK();
}

LRESULT CImportResampleDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP || message == WM_CONTEXTMENU)
        return FilterDialogHelp(m_pRequest, message, wParam, lParam, IDD_IMPORT_RESAMPLE);
    return CDialog::WindowProc(message, wParam, lParam);
}
