// The preview of the filter file dialog: a small picture of the selected file made by the filter
// that would import it, its progress bar, the page bar of a file of several pages and the
// drawing of the picture into the preview area.
#include "filters/ui/filterfiledialog.h"

#include "filters/fltmanager.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/ui_internal.h"

#include "imaging/imgmapped.h"
#include "imaging/imgscreen.h"
#include "platform/framework/cmdtarget.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/commctrl.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstring>

namespace {

// Preview, query only, and a bit that only the filter reads. The picture is built as a shared
// image, which the dialog owns until the next preview.
constexpr DWORD kPreviewFlags = 0x800000 | FLT_REQ_PREVIEW | FLT_REQ_NO_RASTER_DIALOG | FLT_REQ_IMAGE_SINK;
constexpr LONG kPassOwnPaint = 16;

bool previewable(LONG typeId, DWORD categories)
{
    if (categories & (FLT_CAT_NO_OUTPUT | FLT_CAT_DRAW_EXPORT)) return typeId == FLT_TYPE_SOUND;
    if (!(categories & (FLT_CAT_RASTER | FLT_CAT_VECTOR | FLT_CAT_RASTER_OUTPUT))) return false;
    if (categories & FLT_CAT_VECTOR)
        return typeId == FLT_TYPE_PAGE_DESCRIPTION || typeId == FLT_TYPE_MULTI_FRAME || typeId == FLT_TYPE_OWN_EXCHANGE ||
               typeId == FLT_TYPE_OWN_DRAWING_A || typeId == FLT_TYPE_OWN_DRAWING_B;
    return true;
}

// The part of the client rectangle the picture takes, keeping its proportions and centred.

} // namespace

RECT FilterFittedRect(const RECT& rcClient, LONG width, LONG height)
{
    RECT rc = rcClient;
    const double r = static_cast<double>(width) / height;
    const double s = static_cast<double>(height) / width;
    const LONG w = rcClient.right - rcClient.left, h = rcClient.bottom - rcClient.top;
    if (s > r) {
        const auto drawn = static_cast<LONG>(w * r);
        rc.left = rcClient.left + (w - drawn) / 2;
        rc.right = rc.left + drawn;
    } else {
        const auto drawn = static_cast<LONG>(h * s);
        rc.top = rcClient.top + (h - drawn) / 2;
        rc.bottom = rc.top + drawn;
    }
    return rc;
}

void FilterBoundsToFit(FilterRequest& request, HWND hArea)
{
    RECT client{};
    if (hArea) ::GetClientRect(hArea, &client);
    const RECT fitted =
        request.width > 0 && request.height > 0 ? FilterFittedRect(client, request.width, request.height) : client;
    request.bounds[0] = 0;
    request.bounds[1] = 0;
    request.bounds[2] = std::max<LONG>(fitted.right - fitted.left, 1) - 1;
    request.bounds[3] = std::max<LONG>(fitted.bottom - fitted.top, 1) - 1;
}

void CFilterFileDialog::destroyPreview()
{
    if (m_pPreviewImage) UdxReleaseImage(m_pPreviewImage);
    m_pPreviewImage = nullptr;
}

void CFilterFileDialog::destroyProgress()
{
    HWND& hProgress = FilterFileDialogShared().hProgress;
    if (hProgress && ::IsWindow(hProgress)) ::DestroyWindow(hProgress);
    hProgress = nullptr;
}

void CFilterFileDialog::FilterSetUpPageBar(LONG nPages) const
{
    HWND hBar = item(IDC_FLT_PAGE_BAR);
    if (!hBar) return;
    ::ShowWindow(hBar, SW_SHOWNA);
    ::SetScrollRange(hBar, SB_CTL, 0, nPages - 1, FALSE);
    ::EnableScrollBar(hBar, SB_CTL, ESB_ENABLE_BOTH);
    ::SetScrollPos(hBar, SB_CTL, 0, TRUE);
}

void CFilterFileDialog::FilterUpdatePreview()
{
    HWND hPreview = item(IDC_FLT_PREVIEW);
    if (!hPreview) return;
    destroyPreview();
    m_bPreviewShown = m_bPreviewWanted;
    if (!m_bPreviewWanted) return;
    if (!FilterNamesFile(m_strCurrentPath)) {
        m_bPreviewShown = FALSE;
        return;
    }
    FilterRequest& request = m_previewRequest;
    memset(&request, 0, sizeof request);
    request.size = FILTER_REQUEST_SIZE;
    request.flags = kPreviewFlags;
    request.typeId = m_nDetectedType;
    request.fileName = m_strCurrentPath.c_str();
    CWaitCursor wait;
    m_bPreviewShown = FALSE;
    if (!FltMgrOpenSource(&request)) {
        enable(IDC_FLT_PREVIEW_CHECK, false);
        FilterCloseQuiet(request);
        return;
    }
    FilterDescriptor descriptor{};
    if (!FltMgrGetDescriptor(request.typeId, &descriptor)) {
        FilterCloseQuiet(request);
        return;
    }
    const DWORD categories = descriptor.categories;
    if (!previewable(request.typeId, categories)) {
        if (categories & (FLT_CAT_NO_OUTPUT | FLT_CAT_DRAW_EXPORT)) enable(IDC_FLT_PREVIEW_CHECK, false);
        FilterCloseQuiet(request);
        return;
    }
    // The picture is made at the size it is drawn, so that a photograph of many megapixels is
    // never held whole for a picture of 96 pixels.
    FilterBoundsToFit(request, hPreview);
    request.progressProc = FilterPreviewProgress;
    ::ShowWindow(hPreview, SW_HIDE);
    HWND hBar = item(IDC_FLT_PAGE_BAR);
    if (request.pageCount > 1) {
        if (hBar && ::IsWindowVisible(hBar)) request.pageNumber = ::GetScrollPos(hBar, SB_CTL) + 1;
        if (request.typeId != FLT_TYPE_VIDEO && hBar) ::ShowWindow(hBar, SW_HIDE);
        if (categories & FLT_CAT_RASTER && FltMgrQueryPages(&request) && request.reportFlags & FLT_REPORT_PAGES) {
            if (hBar) ::ShowWindow(hBar, SW_SHOWNA);
            if (!FilterReopen(request)) {
                ::ShowWindow(hPreview, SW_SHOWNA);
                return;
            }
        }
    }
    bool bOpen = FltMgrPrepare(&request) != 0;
    if (bOpen && request.typeId == FLT_TYPE_OWN_PAINT && request.pageCount > 1) {
        request.pageNumber = 2;
        bOpen = FilterReopen(request);
        if (bOpen && request.passKind != kPassOwnPaint) {
            request.pageNumber = 1;
            bOpen = FilterReopen(request);
        }
    }
    if (bOpen && request.typeId == FLT_TYPE_PICTURE_772) request.pageNumber = 1;
    if (bOpen && categories & FLT_CAT_RASTER_OUTPUT) request.flags |= FLT_REQ_RASTERISE;
    if (bOpen && FltMgrConvert(&request)) {
        m_pPreviewImage = static_cast<UdxImage*>(request.resultObject);
        request.resultObject = nullptr;
        m_bPreviewShown = m_pPreviewImage != nullptr;
    } else if (bOpen) {
        enable(IDC_FLT_PREVIEW_CHECK, false);
    }
    destroyProgress();
    FilterCloseQuiet(request);
    ::ShowWindow(hPreview, SW_SHOWNA);
    ::InvalidateRect(hPreview, nullptr, TRUE);
}

LONG CFilterFileDialog::FilterPreviewProgress(LONG value, LONG_PTR)
{
    MSG msg;
    HWND hOuter = FilterFileDialogShared().hOuter;
    HWND hChild = FilterFileDialogShared().hTemplateChild;
    const bool bEscape = hOuter && ::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
                         msg.wParam == VK_ESCAPE && (msg.hwnd == hOuter || ::IsChild(hOuter, msg.hwnd));
    const bool bCancel = hChild && ::PeekMessage(&msg, hChild, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
                         LOWORD(msg.wParam) == IDC_FLT_CANCEL;
    if (bEscape || bCancel) {
        FilterFileDialogShared().bCancelled = true;
        return 0;
    }
    HWND& hProgress = FilterFileDialogShared().hProgress;
    if (!hProgress && hChild) {
        RECT rc{};
        HWND hPlace = ::GetDlgItem(hChild, IDC_FLT_PROGRESS_PLACE);
        if (hPlace) {
            ::GetWindowRect(hPlace, &rc);
            ::MapWindowPoints(nullptr, hChild, reinterpret_cast<POINT*>(&rc), 2);
        }
        hProgress = ::CreateWindowEx(0, PROGRESS_CLASS, "Position", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                                     rc.right - rc.left, rc.bottom - rc.top, hChild, nullptr, nullptr, nullptr);
        if (!hProgress) return 1;
        ::SendMessage(hProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    }
    ::SendMessage(hProgress, PBM_SETPOS, static_cast<WPARAM>(value), 0);
    return 1;
}

void CFilterFileDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HWND hBar = item(IDC_FLT_PAGE_BAR);
    if (!hBar || !pScrollBar || pScrollBar->m_hWnd != hBar) {
        CFileDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    int minimum = 0, maximum = 0;
    ::GetScrollRange(hBar, SB_CTL, &minimum, &maximum);
    int position = ::GetScrollPos(hBar, SB_CTL);
    switch (nSBCode) {
    case SB_LINELEFT: --position; break;
    case SB_LINERIGHT: ++position; break;
    case SB_PAGELEFT:
    case SB_LEFT: position = 0; break;
    case SB_PAGERIGHT:
    case SB_RIGHT: position = maximum; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(nPos); break;
    default: break;
    }
    position = position < 0 ? 0 : position > maximum ? maximum : position;
    ::SetScrollPos(hBar, SB_CTL, position, TRUE);
    show(IDC_FLT_PREVIEW, false);
    show(IDC_FLT_PREVIEW, true);
    CFileDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    FilterUpdatePreview();
}

void CFilterFileDialog::OnPreviewCheck()
{
    m_bPreviewWanted = checked(IDC_FLT_PREVIEW_CHECK);
    if (m_bPreviewWanted) FilterUpdatePreview();
    ::SetFocus(::GetDlgItem(m_hOuter, IDC_FILE_LIST));
    if (HWND h = item(IDC_FLT_PREVIEW)) ::InvalidateRect(h, nullptr, TRUE);
}

void CFilterFileDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_FLT_PREVIEW) {
        CFileDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    drawPreview(lpDrawItemStruct->hDC, lpDrawItemStruct->rcItem);
}

void CFilterFileDialog::drawPreview(HDC hdc, const RECT& rcClient)
{
    DcSelect pen(hdc, ::GetStockObject(NULL_PEN));
    DcSelect brush(hdc, ::GetSysColorBrush(COLOR_WINDOW));
    ::Rectangle(hdc, rcClient.left, rcClient.top, rcClient.right + 1, rcClient.bottom + 1);
    MappedImage* mapped = m_pPreviewImage ? UdxGetImage(m_pPreviewImage) : nullptr;
    const ImgImage* image = mapped ? mapped->image : nullptr;
    bool bDrawn = false;
    if (m_bPreviewWanted && m_bPreviewShown && image && image->width > 0 && image->height > 0) {
        const RECT rc = FilterFittedRect(rcClient, image->width, image->height);
        const RECT inclusive{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
        if (ImgScreenContext* screen = ImgCreateScreenContext()) {
            bDrawn = ImgDisplayImage(screen, hdc, image, &inclusive, nullptr) != FALSE;
            ImgDestroyScreenContext(screen);
        }
    }
    if (bDrawn) return;
    // The empty frame: the area and its two diagonals.
    DcSelect line(hdc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(hdc, rcClient.left, rcClient.top, nullptr);
    ::LineTo(hdc, rcClient.right, rcClient.bottom);
    ::MoveToEx(hdc, rcClient.left, rcClient.bottom - 1, nullptr);
    ::LineTo(hdc, rcClient.right, rcClient.top - 1);
}
