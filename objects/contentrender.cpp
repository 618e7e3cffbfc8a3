// Rendering of any content object into a new picture: the content draws itself through its
// own Draw into a memory context that shows the same area at the same scale as the
// environment it is given.
#include "objects/contentrender.h"

#include "objects/bitmapobject.h"
#include "objects/drawobject.h"
#include "objects/metafileobject.h"

#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"

#include <cstdlib>

namespace {

// The drawing state of the environment, for an environment that draws elsewhere.
void copyDrawingState(const CDrawEnv& from, CDrawEnv& to)
{
    to.m_nFlags = from.m_nFlags;
    to.m_pTime = from.m_pTime;
    to.m_pPageRect = from.m_pPageRect;
    to.m_pFirstTime = from.m_pFirstTime;
    to.m_pRecord = from.m_pRecord;
    to.m_pRect = from.m_pRect;
    to.m_pClipRect = from.m_pClipRect;
    to.m_pMask = from.m_pMask;
    to.m_pPassThrough = from.m_pPassThrough;
    to.m_pViewSelection = from.m_pViewSelection;
}

// A ratio of extents; 0.0 (no scale) when the frame has none on that axis.
double ratioOf(LONG extent, LONG frameExtent)
{
    return frameExtent ? static_cast<double>(extent) / frameExtent : 0.0;
}

// Draws into the new bitmap, which is filled with dwFill first. Its bits start out zero, which
// is black at every depth, so a black fill is already there.
void drawInto(const PictureDrawer& draw, CDrawEnv* pEnv, const RECT& device,
              WBitmapObject* pBitmap, DWORD dwFill, DWORD dwExtraFlags)
{
    ScaledDC* sdc = pEnv->m_pRenderContext->GetScaledDC();
    RECT world;
    SdcDeviceToWorldRect(sdc, &device, &world);
    if (pEnv->m_pRect)
        pBitmap->SetDrawScales(
            ratioOf(world.right - world.left, pEnv->m_pRect->right - pEnv->m_pRect->left),
            ratioOf(world.top - world.bottom, pEnv->m_pRect->top - pEnv->m_pRect->bottom));

    CBitmap* pPixels = pBitmap->GetBitmap();
    if (!pPixels)
        return;
    CRenderContext memory;
    if (!memory.CreateCompatible(pEnv->m_pRenderContext))
        return;
    HDC hdc = memory.GetDC();
    HGDIOBJ hOld = SelectObject(hdc, pPixels->GetSafeHandle());
    const SIZE size = pBitmap->GetSize();
    if (dwFill != BLACKNESS)
        ::PatBlt(hdc, 0, 0, size.cx, size.cy, dwFill);

    SIZE windowExt, viewportExt;
    SdcGetWindowExt(sdc, &windowExt);
    SdcGetViewportExt(sdc, &viewportExt);
    memory.SetMapMode(SdcGetMapMode(sdc));
    memory.SetViewportOrg(0, 0);
    memory.SetWindowOrg(world.left, world.top);
    memory.SetViewportExt(viewportExt.cx, viewportExt.cy);
    memory.SetWindowExt(windowExt.cx, windowExt.cy);
    {
        CDrawEnv env(&memory);
        copyDrawingState(*pEnv, env);
        env.m_nFlags |= dwExtraFlags;
        draw(&env);
    }
    SelectObject(hdc, hOld);
}

bool canRender(const CDrawEnv* pEnv, const RECT* pDeviceRect)
{
    return pEnv && pDeviceRect && pEnv->m_pRenderContext && pEnv->m_pRenderContext->GetScaledDC();
}

} // namespace

WBitmapObject* RenderPictureToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect, DWORD dwFill,
                                     DWORD dwExtraFlags, const PictureDrawer& draw)
{
    if (!canRender(pEnv, pDeviceRect))
        return nullptr;
    HDC hdcEnv = pEnv->m_pRenderContext->GetDC();
    WBitmapObject* pBitmap = new WBitmapObject;
    pBitmap->CreateBitmap(std::abs(pDeviceRect->right - pDeviceRect->left) + 1,
                          std::abs(pDeviceRect->bottom - pDeviceRect->top) + 1,
                          GetDeviceCaps(hdcEnv, PLANES), GetDeviceCaps(hdcEnv, BITSPIXEL));
    drawInto(draw, pEnv, *pDeviceRect, pBitmap, dwFill, dwExtraFlags);
    return pBitmap;
}

WBitmapObject* RenderPictureToMask(CDrawEnv* pEnv, const RECT* pDeviceRect, DWORD dwExtraFlags,
                                   const PictureDrawer& draw)
{
    if (!canRender(pEnv, pDeviceRect))
        return nullptr;
    WMaskBitmap* pMask = new WMaskBitmap;
    pMask->CreateMonoBitmap(std::abs(pDeviceRect->right + 1 - pDeviceRect->left),
                            std::abs(pDeviceRect->bottom + 1 - pDeviceRect->top));
    drawInto(draw, pEnv, *pDeviceRect, pMask, WHITENESS, dwExtraFlags | CDrawEnv::RenderingMask);
    return pMask;
}

WBitmapObject* RenderPictureToTwoPassMask(CDrawEnv* pEnv, const RECT* pDeviceRect, const PictureDrawer& draw)
{
    if (!canRender(pEnv, pDeviceRect))
        return nullptr;
    const int width = std::abs(pDeviceRect->right + 1 - pDeviceRect->left);
    const int height = std::abs(pDeviceRect->bottom + 1 - pDeviceRect->top);
    WMaskBitmap* pMask = new WMaskBitmap;
    pMask->CreateMonoBitmap(width, height);
    WMaskBitmap* pWork = new WMaskBitmap;
    pWork->CreateMonoBitmap(width, height);
    drawInto(draw, pEnv, *pDeviceRect, pMask, WHITENESS, 0);
    drawInto(draw, pEnv, *pDeviceRect, pWork, BLACKNESS, 0);
    CBitmap* pMaskPixels = pMask->GetBitmap();
    CBitmap* pWorkPixels = pWork->GetBitmap();
    if (pMaskPixels && pWorkPixels) {
        HDC hdcMask = CreateCompatibleDC(nullptr);
        HDC hdcWork = CreateCompatibleDC(nullptr);
        HGDIOBJ hOldMask = SelectObject(hdcMask, pMaskPixels->GetSafeHandle());
        HGDIOBJ hOldWork = SelectObject(hdcWork, pWorkPixels->GetSafeHandle());
        // White on white and black on black: what the picture left alone differs, and only
        // that stays 1.
        ::BitBlt(hdcMask, 0, 0, width, height, hdcWork, 0, 0, SRCINVERT);
        SelectObject(hdcWork, hOldWork);
        SelectObject(hdcMask, hOldMask);
        DeleteDC(hdcWork);
        DeleteDC(hdcMask);
    }
    pWork->Release();
    return pMask;
}

CMetafileObject* RenderPictureToMetafile(CDrawEnv* pEnv, const WorldRect* pRect, const PictureDrawer& draw)
{
    if (!pEnv || !pRect || !pEnv->m_pRenderContext || !pEnv->m_pRenderContext->GetDC())
        return nullptr;
    RECT device = pEnv->ToDevice(*pRect);
    device.right += 1;
    device.bottom += 1;
    HDC hdcEnv = pEnv->m_pRenderContext->GetDC();
    const double horz = static_cast<double>(GetDeviceCaps(hdcEnv, HORZSIZE)) / GetDeviceCaps(hdcEnv, HORZRES) * 100;
    const double vert = static_cast<double>(GetDeviceCaps(hdcEnv, VERTSIZE)) / GetDeviceCaps(hdcEnv, VERTRES) * 100;
    auto* pMetafile = new CMetafileObject;
    HDC hdcMeta = pMetafile->BeginRecording(static_cast<LONG>(device.left * horz), static_cast<LONG>(device.top * vert),
                                            static_cast<LONG>(device.right * horz),
                                            static_cast<LONG>(device.bottom * vert));
    if (!hdcMeta) {
        pMetafile->Release();
        return nullptr;
    }
    {
        // The recording takes the environment's whole mapping, so that its records lie where the
        // frame says, in the environment's device units.
        CDC dc;
        dc.Attach(hdcMeta);
        ScaledDC* sdc = pEnv->m_pRenderContext->GetScaledDC();
        CRenderContext context;
        context.InitFromDC(&dc);
        SIZE windowExt, viewportExt;
        POINT windowOrg, viewportOrg;
        SdcGetWindowExt(sdc, &windowExt);
        SdcGetViewportExt(sdc, &viewportExt);
        SdcGetWindowOrg(sdc, &windowOrg);
        SdcGetViewportOrg(sdc, &viewportOrg);
        context.SetMapMode(SdcGetMapMode(sdc));
        context.SetViewportOrg(viewportOrg.x, viewportOrg.y);
        context.SetWindowOrg(windowOrg.x, windowOrg.y);
        context.SetViewportExt(viewportExt.cx, viewportExt.cy);
        context.SetWindowExt(windowExt.cx, windowExt.cy);
        {
            // The pipeline is closed with the environment, before the context goes.
            CDrawEnv env;
            copyDrawingState(*pEnv, env);
            env.m_pRenderContext = &context;
            env.m_pPipeline = context.OpenPipeline(nullptr, CRenderContext::kDeviceMetafile);
            draw(&env);
        }
        context.Release();
        dc.Detach();
    }
    pMetafile->EndRecording();
    return pMetafile;
}

WBitmapObject* CDrawObject::RenderToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect, int bBlack)
{
    return RenderPictureToBitmap(pEnv, pDeviceRect, bBlack ? BLACKNESS : WHITENESS, 0,
                                 [this](CDrawEnv* pInto) { Draw(pInto); });
}

WBitmapObject* CDrawObject::RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect)
{
    return RenderPictureToMask(pEnv, pDeviceRect, 0, [this](CDrawEnv* pInto) { Draw(pInto); });
}

CDrawObject* CDrawObject::RenderToMetafile(CDrawEnv* pEnv, const WorldRect* pRect)
{
    return RenderPictureToMetafile(pEnv, pRect, [this](CDrawEnv* pInto) { Draw(pInto); });
}
