#include "dialogs/pagesetuppreview.h"

#include "document/pageformat.h"
#include "foundation/uiutil.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

namespace {

constexpr double kWorldPerInch = 254000.0;
constexpr int kShadowOffset = 3;

// The pixel offset of a margin at one tenth of the page's size, in steps of two pixels.
LONG marginOffset(LONG nMargin, int nResolution)
{
    const LONG nHalf = static_cast<LONG>((nMargin / kWorldPerInch) * nResolution / 20.0);
    return 2 * nHalf;
}

// The page's start in a window of nExtent pixels, centred at one tenth of its size.
LONG pageStart(int nExtent, double dWorld, int nResolution)
{
    return static_cast<LONG>((nExtent - 2 * 0.05 * (dWorld / kWorldPerInch) * nResolution) * 0.5);
}

} // namespace

IMPLEMENT_DYNCREATE(CPageSetupPreview, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CPageSetupPreview, CFrameWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

BOOL CPageSetupPreview::CreateOver(CWnd* pOwner, CPageFormat* pFormat)
{
    RECT rc = {0, 0, 0, 0};
    UiGetDlgItemRect(pOwner->m_hWnd, IDC_PLACEHOLDER, &rc);
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, pOwner))
        return FALSE;
    InitResolution();
    SetPageFormat(pFormat);
    return TRUE;
}

void CPageSetupPreview::InitResolution()
{
    DcWindow dc(m_hWnd);
    m_nResolutionX = ::GetDeviceCaps(dc, LOGPIXELSX);
    m_nResolutionY = ::GetDeviceCaps(dc, LOGPIXELSY);
}

void CPageSetupPreview::SetPageFormat(CPageFormat* pFormat)
{
    if (pFormat)
        SetPageSize(pFormat->GetPageWidth(), pFormat->GetPageHeight());
}

void CPageSetupPreview::SetPageSize(double dWidth, double dHeight)
{
    RECT rc = {};
    GetWindowRect(&rc);
    const int W = rc.right - rc.left;
    const int H = rc.bottom - rc.top;
    m_rcPage.left = pageStart(W, dWidth, m_nResolutionX);
    m_rcPage.right = W - m_rcPage.left;
    m_rcPage.top = pageStart(H, dHeight, m_nResolutionY);
    m_rcPage.bottom = H - m_rcPage.top;
}

void CPageSetupPreview::SetMargins(LONG nTop, LONG nBottom, LONG nLeft, LONG nRight)
{
    // The horizontal resolution serves all four margins, as the page's one-tenth scale does
    // on square pixels.
    m_rcMargins.left = m_rcPage.left + marginOffset(nLeft, m_nResolutionX);
    m_rcMargins.right = m_rcPage.right - marginOffset(nRight, m_nResolutionX);
    m_rcMargins.top = m_rcPage.top + marginOffset(nTop, m_nResolutionX);
    m_rcMargins.bottom = m_rcPage.bottom - marginOffset(nBottom, m_nResolutionX);
}

void CPageSetupPreview::ShowFormat(const CPageFormat& format)
{
    SetPageSize(format.GetPageWidth(), format.GetPageHeight());
    RECT margins = {};
    format.GetMargins(&margins);
    SetMargins(margins.top, margins.bottom, margins.left, margins.right);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPageSetupPreview::OnPaint()
{
    CPaintDC dc(this);
    RECT shadow = m_rcPage;
    ::OffsetRect(&shadow, kShadowOffset, kShadowOffset);
    HBRUSH hShadow = ::CreateSolidBrush(::GetSysColor(COLOR_APPWORKSPACE));
    ::FillRect(dc.m_hDC, &shadow, hShadow);
    ::DeleteObject(hShadow);
    ::Rectangle(dc.m_hDC, m_rcPage.left, m_rcPage.top, m_rcPage.right, m_rcPage.bottom);
    HPEN hDash = ::CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    {
        DcSelect pen(dc.m_hDC, hDash);
        ::Rectangle(dc.m_hDC, m_rcMargins.left, m_rcMargins.top, m_rcMargins.right, m_rcMargins.bottom);
    }
    ::DeleteObject(hDash);
}
