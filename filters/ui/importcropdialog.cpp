#include "filters/ui/importcropdialog.h"

#include "filters/fltmanager.h"
#include "filters/ui/fltdialogs.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/ui_internal.h"

#include "controls/nbx.h"
#include "controls/selimage.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgscreen.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The request flags of rendering: the filter opens for the dialog, and the rendering is a
// preview built as an image at the size of bounds.
constexpr DWORD kOpenForDialog = 0x800000;
constexpr DWORD kRenderFlags = FLT_REQ_NO_RASTER_DIALOG | FLT_REQ_PREVIEW | FLT_REQ_IMAGE_SINK;
constexpr LONG kPassOwnPaint = 16;
// A resolution below this is none; 300 dots per inch stand for it.
constexpr LONG kLeastResolution = 10;
constexpr LONG kDefaultResolution = 11811024;
// The largest selection the control allows, in bytes of the source: no practical limit.
constexpr LONG kByteLimit = 1000000000;
constexpr int kNameLength = 30;
constexpr DWORD kBoxStyle = NBXS_SCALEISRES | NBXS_NOUNITMENU;

const UnitType kUnits[] = {UNIT_INCH,  UNIT_MILLIMETRE, UNIT_PICA,   UNIT_POINT,      UNIT_CENTIMETRE,
                           UNIT_PIXEL, UNIT_CICERO,     UNIT_DIDOT_POINT, -1};
constexpr int kUnitListFlags = kUnitComboBox | kUnitStyleLong;

bool isBoxChange(WORD code)
{
    return code == NBXN_COMMIT || code == NBXN_STEP || code == NBXN_RELEASE;
}

} // namespace

CImportCropDialog::CImportCropDialog(FilterRequest* pRequest, CWnd* pParentWnd)
    : CDialog(IDD_IMPORT_CROP, pParentWnd), m_pRequest(pRequest)
{
    m_bRegistered = SelImageRegister(ResGetResourceInstance()) != 0;
    NbxRegisterClass();
}

CImportCropDialog::~CImportCropDialog()
{
    releaseRendering();
    if (m_pScreen) ImgDestroyScreenContext(m_pScreen);
    NbxUnregisterClass();
    // The control's window is gone with the dialog's.
    if (m_bRegistered) SelImageUnregister(ResGetResourceInstance());
}

void CImportCropDialog::releaseRendering()
{
    if (m_pConverted) ImgDestroy(m_pConverted);
    m_pConverted = nullptr;
    if (m_pRendering) UdxReleaseImage(m_pRendering);
    m_pRendering = nullptr;
}

bool CImportCropDialog::render()
{
    FilterRequest& request = *m_pRequest;
    request.flags = (request.flags & ~FLT_REQ_NO_RASTER_DIALOG) | kOpenForDialog;
    if (!FltMgrOpenSource(&request)) {
        FilterCloseQuiet(request);
        return false;
    }
    m_nBitsPerPixel = request.bitsPerPixel;
    m_nXResolution = request.xResolution;
    m_nYResolution = request.yResolution;
    m_nSourceWidth = request.width;
    m_nSourceHeight = request.height;
    if (request.typeId == FLT_TYPE_PICTURE_772) request.pageNumber = 1;
    if (request.typeId == FLT_TYPE_OWN_PAINT && request.pageCount > 1) {
        request.pageNumber = 2;
        if (!FilterReopen(request)) return false;
        if (request.passKind != kPassOwnPaint) {
            request.pageNumber = 1;
            if (!FilterReopen(request)) return false;
        }
    }
    if (m_nSourceWidth <= 0 || m_nSourceHeight <= 0) {
        FilterCloseQuiet(request);
        return false;
    }
    FilterDescriptor descriptor{};
    const bool bRasterised = request.flags & FLT_REQ_RASTERISE && FltMgrGetDescriptor(request.typeId, &descriptor) &&
                             descriptor.categories & FLT_CAT_VECTOR;
    if (bRasterised) {
        // A vector picture is rasterised over its own bounds at the fitted size; the source size
        // stays the one the rasterise dialog gave, whose pixels the selection counts.
        RECT client{};
        ::GetClientRect(::GetDlgItem(m_hWnd, IDC_CROP_PICTURE), &client);
        const RECT fitted = FilterFittedRect(client, m_nSourceWidth, m_nSourceHeight);
        request.width = std::max<LONG>(fitted.right - fitted.left, 1);
        request.height = std::max<LONG>(fitted.bottom - fitted.top, 1);
    } else {
        FilterBoundsToFit(request, ::GetDlgItem(m_hWnd, IDC_CROP_PICTURE));
        request.flags |= kRenderFlags;
    }
    if (!FltMgrPrepare(&request) || !FltMgrConvert(&request)) {
        FilterCloseQuiet(request);
        return false;
    }
    if (bRasterised) {
        auto* image = static_cast<ImgImage*>(request.outputView);
        request.outputView = nullptr;
        m_pRendering = image ? UdxCreateImageCopy(image) : nullptr;
        if (image) ImgDestroy(image);
    } else {
        m_pRendering = static_cast<UdxImage*>(request.resultObject);
        request.resultObject = nullptr;
    }
    FilterCloseQuiet(request);
    request.flags |= FLT_REQ_NO_RASTER_DIALOG;
    return m_pRendering != nullptr;
}

BOOL CImportCropDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    m_pScreen = ImgCreateScreenContext();
    if (!render()) {
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    char shortName[kNameLength + 1] = {};
    FltMgrShortenPath(m_pRequest->fileName ? m_pRequest->fileName : "", shortName, kNameLength);
    m_strShortName = shortName;
    SetDlgItemText(IDC_CROP_NAME, shortName);
    m_nUnit = UNIT_PIXEL;
    if (m_nXResolution < kLeastResolution) m_nXResolution = kDefaultResolution;
    if (m_nYResolution < kLeastResolution) m_nYResolution = kDefaultResolution;

    (void)NbxSetup(m_hWnd, IDC_CROP_WIDTH, kBoxStyle, IDC_CROP_WIDTH_LABEL, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_CROP_HEIGHT, kBoxStyle, IDC_CROP_HEIGHT_LABEL, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_CROP_TOP, kBoxStyle, IDC_CROP_TOP_LABEL, 0, 0, nullptr);
    (void)NbxSetup(m_hWnd, IDC_CROP_LEFT, kBoxStyle, IDC_CROP_LEFT_LABEL, 0, 0, nullptr);
    UnitFillControl(m_hWnd, IDC_CROP_UNITS, kUnits, kUnitListFlags);
    UnitSelectUnit(m_hWnd, IDC_CROP_UNITS, kUnitListFlags, UNIT_PIXEL);
    const double xRes = m_nXResolution, yRes = m_nYResolution;
    const double width = m_nSourceWidth, height = m_nSourceHeight;
    (void)NbxSetRange(m_hWnd, IDC_CROP_WIDTH, SELIMAGE_MIN_SIZE, width, width, kUnits, UNIT_PIXEL, xRes, 1, UNIT_PIXEL);
    (void)NbxSetRange(m_hWnd, IDC_CROP_LEFT, 0, width, 0, kUnits, UNIT_PIXEL, xRes, 1, UNIT_PIXEL);
    (void)NbxSetRange(m_hWnd, IDC_CROP_HEIGHT, SELIMAGE_MIN_SIZE, height, height, kUnits, UNIT_PIXEL, yRes, 1,
                      UNIT_PIXEL);
    (void)NbxSetRange(m_hWnd, IDC_CROP_TOP, 0, height, 0, kUnits, UNIT_PIXEL, yRes, 1, UNIT_PIXEL);
    for (int nID : {IDC_CROP_WIDTH, IDC_CROP_HEIGHT, IDC_CROP_TOP, IDC_CROP_LEFT}) NbxSetPrecision(m_hWnd, nID, 3);

    const ImgImage* rendering = UdxGetImage(m_pRendering)->image;
    const LONG bits = rendering->type == IMG_TYPE_BIT ? 1 : rendering->bitsPerPixel;
    if (bits == 1 || bits == 4) {
        // The control shows 8-bit pictures: the rendering's colours in a table of 256 entries.
        ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 256);
        if (table && rendering->type == IMG_TYPE_BIT) {
            ImgSetColorTableEntry(table, 1, 255, 255, 255);
        } else if (table && rendering->colorTable) {
            const BYTE* e = ImgTableEntries(rendering->colorTable);
            for (LONG i = 0; i < rendering->colorTable->count && i < 256; ++i)
                ImgSetColorTableEntry(table, static_cast<UINT>(i), e[3 * i + 2], e[3 * i + 1], e[3 * i]);
        }
        m_pConverted = table ? ImgCreatePaletted(table, rendering->width, rendering->height, 8, 1,
                                                 rendering->xResolution, rendering->yResolution)
                             : nullptr;
        if (m_pConverted) {
            m_pConverted->flags &= ~IMG_FLAG_SHARED_TABLE;
            for (LONG y = 0; y < rendering->height; ++y) {
                const BYTE* in = ImgPixelAddress(rendering, 0, y);
                BYTE* out = ImgPixelAddress(m_pConverted, 0, y);
                for (LONG x = 0; x < rendering->width; ++x)
                    out[x] = bits == 1 ? BYTE((in[x >> 3] >> (7 - (x & 7))) & 1)
                                       : BYTE((x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4);
            }
        } else if (table) {
            ImgDestroyColorTable(table);
        }
    }
    SelImageSetImage(m_hWnd, IDC_CROP_PICTURE, m_pConverted ? m_pConverted : rendering, m_nSourceWidth,
                     m_nSourceHeight, kByteLimit, 0, m_pScreen);
    update(0);
    return TRUE;
}

void CImportCropDialog::update(int nExcluded)
{
    RECT rc{};
    SelImageGetSelection(m_hWnd, IDC_CROP_PICTURE, &rc);
    const LONG width = std::abs(rc.right - rc.left) + 1, height = std::abs(rc.bottom - rc.top) + 1;
    if (nExcluded != IDC_CROP_WIDTH) NbxSetValue(m_hWnd, IDC_CROP_WIDTH, width, UNIT_PIXEL);
    if (nExcluded != IDC_CROP_HEIGHT) NbxSetValue(m_hWnd, IDC_CROP_HEIGHT, height, UNIT_PIXEL);
    if (nExcluded != IDC_CROP_LEFT) NbxSetValue(m_hWnd, IDC_CROP_LEFT, rc.left, UNIT_PIXEL);
    if (nExcluded != IDC_CROP_TOP) NbxSetValue(m_hWnd, IDC_CROP_TOP, rc.top, UNIT_PIXEL);
    const int64_t bytes = int64_t((int64_t(width) * m_nBitsPerPixel + 31) / 32 * 4) * height;
    SetDlgItemText(IDC_CROP_SIZE, FilterByteText(static_cast<DWORD>(bytes)).c_str());
}

void CImportCropDialog::applyUnit()
{
    const UnitType unit = UnitGetSelectedUnit(m_hWnd, IDC_CROP_UNITS, kUnits, kUnitListFlags);
    m_nUnit = unit;
    NbxSetScaleUnit(m_hWnd, IDC_CROP_WIDTH, unit, m_nXResolution);
    NbxSetScaleUnit(m_hWnd, IDC_CROP_LEFT, unit, m_nXResolution);
    NbxSetScaleUnit(m_hWnd, IDC_CROP_HEIGHT, unit, m_nYResolution);
    NbxSetScaleUnit(m_hWnd, IDC_CROP_TOP, unit, m_nYResolution);
}

BOOL CImportCropDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    auto pixels = [this](int nBox) { return static_cast<LONG>(NbxGetValue(m_hWnd, nBox, UNIT_PIXEL)); };
    switch (nID) {
    case IDOK:
        if (code == BN_DOUBLECLICKED && lParam != 0) {
            storeSelection();
            return TRUE;
        }
        break;
    case IDC_CROP_WIDTH_LABEL:
    case IDC_CROP_WIDTH:
        if (isBoxChange(code) && SelImageSetWidth(m_hWnd, IDC_CROP_PICTURE, pixels(IDC_CROP_WIDTH)))
            update(IDC_CROP_WIDTH);
        break;
    case IDC_CROP_HEIGHT:
    case IDC_CROP_HEIGHT_LABEL:
        if (isBoxChange(code) && SelImageSetHeight(m_hWnd, IDC_CROP_PICTURE, pixels(IDC_CROP_HEIGHT)))
            update(IDC_CROP_HEIGHT);
        break;
    case IDC_CROP_TOP:
        if (isBoxChange(code)) {
            SelImageSetTop(m_hWnd, IDC_CROP_PICTURE, pixels(IDC_CROP_TOP));
            update(IDC_CROP_TOP);
        }
        break;
    case IDC_CROP_LEFT:
        if (isBoxChange(code)) {
            SelImageSetLeft(m_hWnd, IDC_CROP_PICTURE, pixels(IDC_CROP_LEFT));
            update(IDC_CROP_LEFT);
        }
        break;
    case IDC_CROP_PICTURE:
        update(0);
        break;
    case IDC_CROP_UNITS_LABEL:
    case IDC_CROP_UNITS:
        if (code == CBN_SELCHANGE) applyUnit();
        break;
    case IDC_CROP_ALL:
        SelImageSetLeft(m_hWnd, IDC_CROP_PICTURE, 0);
        SelImageSetTop(m_hWnd, IDC_CROP_PICTURE, 0);
        SelImageSetWidth(m_hWnd, IDC_CROP_PICTURE, m_nSourceWidth);
        SelImageSetHeight(m_hWnd, IDC_CROP_PICTURE, m_nSourceHeight);
        update(0);
        break;
    case IDC_FLT_HELP: {
        char helpFile[MAX_PATH] = {};
        HelpGetAppHelpFile(helpFile, sizeof helpFile);
        HelpShowContext(helpFile, m_hWnd, IDH_IMPORT_CROP_RESAMPLE);
        break;
    }
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CImportCropDialog::storeSelection()
{
    RECT rc{};
    SelImageGetSelection(m_hWnd, IDC_CROP_PICTURE, &rc);
    m_pRequest->bounds[0] = rc.left;
    m_pRequest->bounds[1] = rc.top;
    m_pRequest->bounds[2] = rc.right;
    m_pRequest->bounds[3] = rc.bottom;
}

void CImportCropDialog::OnOK()
{
    storeSelection();
    CDialog::OnOK();
}

LRESULT CImportCropDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HELP:
    case WM_CONTEXTMENU:
        return FilterDialogHelp(m_pRequest, message, wParam, lParam, IDD_IMPORT_CROP);
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
