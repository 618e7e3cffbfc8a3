#include "document/thumbnailgenerator.h"

#include "document/groupframe.h"
#include "document/pageframe.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"

IMPLEMENT_DYNAMIC(CThumbnailGenerator, CObject)

namespace {

// Background pages are rendered before the pages that show them; a chain of backgrounds this
// deep can only come from a damaged file and is not followed further.
constexpr int kMaxBackgroundDepth = 8;

int renderPage(CFrame* pPage, SIZE pageSize, int nDepth)
{
    if (!pPage || pageSize.cx <= 0 || pageSize.cy <= 0)
        return 0;
    SIZE bitmapSize = CThumbnailGenerator::GetBitmapSize(pageSize);
    CRenderContext context;
    if (!context.CreateCompatible(nullptr))
        return 0;
    // A bitmap of the screen's format, filled white.
    WBitmapObject* pBitmap = new WBitmapObject;
    UINT nPlanes = 0;
    UINT nBitsPerPixel = 0;
    {
        DcWindow hScreen(nullptr);
        nPlanes = static_cast<UINT>(GetDeviceCaps(hScreen, PLANES));
        nBitsPerPixel = static_cast<UINT>(GetDeviceCaps(hScreen, BITSPIXEL));
    }
    if (!pBitmap->CreateBitmap(bitmapSize.cx, bitmapSize.cy, nPlanes, nBitsPerPixel) ||
        !pBitmap->FillWithRop(nullptr, WHITENESS)) {
        pBitmap->Release();
        return 0;
    }
    {
        HDC hdc = context.GetDC();
        DcSelect selected(hdc, pBitmap->GetBitmap()->GetSafeHandle());
        PatBlt(hdc, 0, 0, bitmapSize.cx, bitmapSize.cy, WHITENESS);
        // The page centre at the bitmap centre, the page onto the whole bitmap, y pointing up.
        context.SetMapMode(MM_ANISOTROPIC);
        context.SetWindowOrg(0, 0);
        context.SetWindowExt(pageSize.cx, pageSize.cy);
        context.SetViewportOrg(bitmapSize.cx / 2, bitmapSize.cy / 2);
        context.SetViewportExt(bitmapSize.cx, -bitmapSize.cy);
        IntersectClipRect(hdc, 0, 0, bitmapSize.cx, bitmapSize.cy);

        const WorldRect pageRect = {-pageSize.cx / 2, pageSize.cy / 2, pageSize.cx / 2,
                                    -pageSize.cy / 2};
        {
            CDrawEnv env(&context);
            // The page with its own fill and its background page's children over the
            // background's stretched picture, as the slide view draws it.
            env.m_nFlags = (env.m_nFlags & ~DWORD(CDrawEnv::ShowTextLabels)) |
                           CDrawEnv::DrawPageBackgrounds | CDrawEnv::PagePicture;
            env.m_pPageRect = &pageRect;
            env.m_pTime = nullptr;
            CPageFrame* pBackground = pPage->IsKindOf(RUNTIME_CLASS(CPageFrame))
                                          ? static_cast<CPageFrame*>(pPage)->GetBackground()
                                          : nullptr;
            if (pBackground && pBackground != pPage) {
                if (pBackground->IsThumbnailDirty() && nDepth < kMaxBackgroundDepth)
                    renderPage(pBackground, pageSize, nDepth + 1);
                pBackground->DrawThumbnail(&context, &pageRect);
            }
            pPage->Draw(&env);
        }
    }
    pPage->SetThumbnail(pBitmap);
    return 1;
}

} // namespace

SIZE CThumbnailGenerator::GetBitmapSize(SIZE pageSize)
{
    long long w = pageSize.cx, h = pageSize.cy;
    SIZE size;
    size.cx = w >= h ? 100 : static_cast<LONG>(w * 100 / h);
    size.cy = h >= w ? 100 : static_cast<LONG>(h * 100 / w);
    return size;
}

int CThumbnailGenerator::RenderPage(CFrame* pPage, SIZE pageSize)
{
    return renderPage(pPage, pageSize, 0);
}

int CThumbnailGenerator::GenerateNext(HWND hWnd, CGroupFrame* pPageGroup, SIZE pageSize,
                                      int nFirst, int nLast)
{
    if (!pPageGroup)
        return 0;
    if (pPageGroup == m_pPageGroup) {
        if (nFirst != m_nFirstIndex)
            m_nNextIndex = m_nFirstIndex = nFirst;
    } else {
        m_pPageGroup = pPageGroup;
        m_nNextIndex = m_nFirstIndex = nFirst;
    }
    int nCount = pPageGroup->GetChildCount();
    m_nLastIndex = nLast == -1 ? nCount - 1 : nLast;
    if (m_nLastIndex < m_nNextIndex)
        m_nNextIndex = m_nFirstIndex;
    if (m_nNextIndex < 0)
        m_nNextIndex = 0;

    int nIndex = m_nNextIndex;
    CFrame* pPage = nIndex < nCount ? pPageGroup->GetChildAt(nIndex) : nullptr;
    m_nNextIndex = nIndex + 1 >= nCount ? 0 : nIndex + 1;
    int bStored = 0;
    if (pPage && pPage->IsThumbnailDirty())
        bStored = renderPage(pPage, pageSize, 0);
    // The page just handled decides, not the wrapped index: the range's last page is made too,
    // and no message follows it.
    if (hWnd && nIndex < m_nLastIndex)
        PostMessage(hWnd, WM_USER, 0, 0);
    return bStored;
}
