#include "objects/templateobject.h"

#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/dib.h"
#include "foundation/res.h"
#include "imaging/imgmemory.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "objects/textattributes.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/gdiobjects.h"
#include "platform/window/resload.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(WTemplateObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The caption's font name and point size.
constexpr UINT IDS_CAPTION_FONT = 11598;
constexpr UINT IDS_CAPTION_SIZE = 11597;
constexpr COLORREF kFrameColour = RGB(127, 127, 127);
constexpr COLORREF kFillColour = RGB(189, 189, 189);
// The picture loses this share of the fitted rectangle on every side.
constexpr double kFittedMargin = 0.2;

struct KindResources {
    int nKind;
    UINT nBitmap;
    UINT nCaption;
};
constexpr KindResources kResources[] = {
    {KindTitleTextObject, 552, 188}, {KindBodyTextObject, 550, 186}, {KindOleObject, 549, 185},
    {KindChartObject, 547, 183},     {KindMapObject, 548, 184},
};

const KindResources* resourcesOf(int nKind)
{
    for (const KindResources& r : kResources)
        if (r.nKind == nKind)
            return &r;
    return nullptr;
}

std::unique_ptr<CBitmap> loadPicture(UINT nId)
{
    HBITMAP hBitmap = LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(nId));
    if (!hBitmap)
        return nullptr;
    auto picture = std::make_unique<CBitmap>();
    picture->Attach(hBitmap);
    return picture;
}

// The first text font whose face name is the name, font 0 when there is none.
int32_t fontNamed(LPCSTR name)
{
    const int count = FMGetTextFontCount();
    for (int i = 0; i < count; ++i) {
        FMFontInfo info = {};
        if (FMGetFontInfo(i, &info) && std::strcmp(info.faceName, name) == 0)
            return info.fontNumber;
    }
    return 0;
}

// The rectangle with its corners in order and y up (top the larger value).
WorldRect upright(const WorldRect& r)
{
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                     std::min(r.top, r.bottom)};
}

} // namespace

WTemplateObject::WTemplateObject() : m_pCaption(new CTextObject(WorldRect{-2, 2, 2, -2}))
{
}

WTemplateObject::WTemplateObject(int nKind) : WTemplateObject()
{
    m_nKind = nKind;
}

WTemplateObject::WTemplateObject(const WTemplateObject& other)
    : CDrawObject(other), m_nKind(other.m_nKind), m_pCaption(new CTextObject(WorldRect{-2, 2, 2, -2}))
{
}

WTemplateObject::~WTemplateObject()
{
    if (m_pCaption)
        m_pCaption->Release();
}

void WTemplateObject::Serialize(CArchive& ar)
{
    CDrawObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nKind);
    } else {
        LONG nKind = 0;
        ar >> nKind;
        m_nKind = nKind;
        m_bPrepared = 0;
    }
}

void WTemplateObject::Prepare()
{
    const KindResources* pResources = resourcesOf(m_nKind);
    m_pFitted = pResources ? loadPicture(pResources->nBitmap) : nullptr;
    m_pNatural = pResources ? loadPicture(pResources->nBitmap) : nullptr;
    m_pCaption->SetText(pResources ? ResLoadString(pResources->nCaption) : "");
    CTextAttributes attrs;
    attrs.m_nFont = fontNamed(CString(ResLoadString(IDS_CAPTION_FONT)));
    attrs.m_nSize = std::atol(ResLoadString(IDS_CAPTION_SIZE));
    attrs.m_nAlignment = CTextAttributes::AlignCentre;
    attrs.m_dwMarks = CTextAttributes::MarkFont | CTextAttributes::MarkSize | CTextAttributes::MarkAlignment;
    m_pCaption->ApplyCharAttributes(attrs, 0);
    m_bPrepared = 1;
}

int WTemplateObject::Draw(CDrawEnv* pEnv)
{
    if (!m_bPrepared)
        Prepare();
    if (!pEnv || (pEnv->m_nFlags & OutputPipeline) || !(pEnv->m_nFlags & ShowPlaceholders))
        return CDrawObject::Draw(pEnv);
    CRenderContext* pContext = pEnv->m_pRenderContext;
    if (pContext && pContext->GetDC() && pEnv->m_pRect) {
        const WorldRect r = upright(*pEnv->m_pRect);
        HDC hdc = pContext->GetDC();
        const BOOL bFilled = (pEnv->m_nFlags & DrawFilledPlaceholder) != 0;
        HPEN hPen = CreatePen(bFilled ? PS_SOLID : PS_DOT, 1, kFrameColour);
        HBRUSH hBrush = CreateSolidBrush(kFillColour);
        HGDIOBJ hOldPen = SelectObject(hdc, hPen);
        HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
        if (bFilled) {
            const POINT corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            const INT count = 4;
            pContext->PolyPolygon(corners, &count, 1);
        } else {
            const POINT outline[] = {{r.left, r.top},
                                     {r.right - 1, r.top},
                                     {r.right - 1, r.bottom + 1},
                                     {r.left, r.bottom + 1},
                                     {r.left, r.top}};
            pContext->Polyline(outline, 5);
        }
        SelectObject(hdc, hOldBrush);
        SelectObject(hdc, hOldPen);
        DeleteObject(hBrush);
        DeleteObject(hPen);
    }
    return (pEnv->m_nFlags & DrawFilledPlaceholder) ? DrawFilled(pEnv) : DrawFramed(pEnv);
}

int WTemplateObject::DrawFilled(CDrawEnv* pEnv)
{
    if (m_pFitted) {
        drawPicture(pEnv, m_pFitted.get(), TRUE);
        return 1;
    }
    // Without its picture the placeholder shows its outline, thin and grey.
    if (pEnv->m_pPipeline && pEnv->m_pRect) {
        const WorldRect r = upright(*pEnv->m_pRect);
        OutlineRecord outline;
        OutlineRecordInitDefault(&outline, TRUE);
        outline.width = 1;
        outline.color.comp[0] = outline.color.comp[1] = outline.color.comp[2] = GetRValue(kFrameColour);
        const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
        (void)UdxDrawRectFromBounds(pEnv->m_pPipeline, &pair, &r, nullptr, nullptr);
    }
    return 1;
}

int WTemplateObject::DrawFramed(CDrawEnv* pEnv)
{
    if (m_pNatural)
        drawPicture(pEnv, m_pNatural.get(), FALSE);
    if (m_pCaption && pEnv->m_pRect) {
        const WorldRect* pSaved = pEnv->m_pRect;
        WorldRect lower = *pSaved;
        lower.top = lower.top + (lower.bottom - lower.top) * 2 / 3;
        pEnv->m_pRect = &lower;
        m_pCaption->Draw(pEnv);
        pEnv->m_pRect = pSaved;
    }
    return 1;
}

WorldRect WTemplateObject::PictureRect(const WorldRect& rect, LONG w, LONG h, BOOL bFitted)
{
    const LONG cx = rect.left + (rect.right - rect.left) / 2;
    const LONG cy = rect.top + (rect.bottom - rect.top) / 2;
    if (!bFitted)
        return WorldRect{cx - w / 2, cy + h / 2, cx + w / 2, cy - h / 2};
    WorldRect r = rect;
    // The proportions compare as magnitudes, whichever way the rectangle is stored.
    const LONG width = std::labs(r.right - r.left), height = std::labs(r.bottom - r.top);
    const double a = w ? static_cast<double>(h) / w : 1.0;
    const double b = width ? static_cast<double>(height) / width : 1.0;
    const int ySign = r.bottom >= r.top ? 1 : -1, xSign = r.right >= r.left ? 1 : -1;
    if (a < b) {
        const LONG inset = (height - static_cast<LONG>(width * a)) / 2;
        r.top += ySign * inset;
        r.bottom -= ySign * inset;
    } else if (a > b) {
        const LONG inset = (width - static_cast<LONG>(height / a)) / 2;
        r.left += xSign * inset;
        r.right -= xSign * inset;
    }
    const LONG dx = static_cast<LONG>((r.right - r.left) * kFittedMargin);
    const LONG dy = static_cast<LONG>((r.bottom - r.top) * kFittedMargin);
    return WorldRect{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

void WTemplateObject::drawPicture(CDrawEnv* pEnv, CBitmap* pPicture, BOOL bFitted)
{
    CRenderContext* pContext = pEnv->m_pRenderContext;
    if (!pContext || !pEnv->m_pPipeline || !pEnv->m_pRect)
        return;
    BITMAP info = {};
    if (!pPicture->GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    // The picture keeps its pixel size on the screen at any zoom.
    RECT size = {0, info.bmHeight, info.bmWidth, 0};
    pContext->DPtoLPRect(&size);
    const LONG w = std::labs(size.right - size.left), h = std::labs(size.bottom - size.top);
    const WorldRect r = upright(PictureRect(*pEnv->m_pRect, w, h, bFitted));
    // Like every picture, it goes through the pipeline as a 24-bit image, so that the sinks
    // and filters behind the display see it.
    ImgStartup();
    HGLOBAL hDib = DibFromBitmap(static_cast<HBITMAP>(pPicture->GetSafeHandle()), false, 24, nullptr);
    if (hDib) {
        // The picture's lower-left corner, then its upper-right one (world y up).
        const POINT corners[2] = {{r.left, r.bottom}, {r.right, r.top}};
        (void)UdxDrawPackedDib(pEnv->m_pPipeline, hDib, corners);
        DibFreeGlobal(&hDib);
    }
    ImgShutdown();
}
