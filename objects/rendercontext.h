// CRenderContext: the drawing context of the views and of all code that draws a page. It binds
// one device context to one world-to-device mapping, which lives in software in a ScaledDC
// record while the real device context stays one-to-one, and it opens output pipelines on
// itself. Views build one on their window for each paint, hit test or conversion and destroy
// it at once; off-screen bitmaps, thumbnails and the show's frame buffer use memory contexts.
//
// World units are 1/254000 inch with y up; device units are pixels of the real device context.
//
// Declared here, beneath every object and frame that draws; built with the views
// (views/rendercontext.cpp), whose application-wide palette and view mappings it reads.
#pragma once

#include "foundation/scaleddc.h"
#include "gdiutils/gdiutils.h"

class CDC;
class CShowView;
struct ColorContext;
class WUdxHead;

class CRenderContext {
public:
    // The device type of a pipeline drawing to the display.
    static constexpr int kDeviceDisplay = 1;
    // The device type of a pipeline recording a metafile.
    static constexpr int kDeviceMetafile = 21;

    CRenderContext() = default;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    ~CRenderContext() { Release(); }

    // The application's colour context (null without the application): the pipelines' colours
    // go through it and its palette is realised in every context bound to a DC.
    static ColorContext* GetApplicationColorContext();

    // Wraps a caller's device context, which stays the caller's, and realises the application's
    // palette in it; null leaves the context empty.
    void InitFromDC(CDC* pDC);
    // As InitFromDC, bound to a view: without a CDC the context takes the window's DC and gives
    // it back when released. The view's PrepareRenderContext then sets the mapping.
    void InitForView(CShowView* pView, CDC* pDC);
    // Becomes an owned memory context compatible with the other context, or with the screen
    // for null (or a context without a DC); what it held before is released. 0 when none can
    // be made.
    [[nodiscard]] int CreateCompatible(const CRenderContext* pOther);
    // Becomes an owned Windows metafile context recording in memory, in MM_ANISOTROPIC at the
    // identity until the caller sets a window (SdcCreateMetaFile); what it held before is
    // released. 0 when none can be made.
    [[nodiscard]] int CreateMetaFile();
    // Ends the recording of a metafile context and answers the metafile, which the caller
    // owns; the context is empty afterwards. Null for any other context.
    HMETAFILE CloseMetaFile();
    // Frees the mapping record, gives back or deletes an owned device context (an unfinished
    // metafile recording is discarded) and clears everything; 1. Releasing twice is harmless.
    int Release();

    HDC GetDC() const { return m_pSdc ? m_pSdc->hdc : nullptr; }
    CDC* GetCDC() const { return m_pDC; }
    ScaledDC* GetScaledDC() const { return m_pSdc; }
    CShowView* GetView() const { return m_pView; }

    // Opens an output pipeline of the device type drawing into this context through the given
    // mapping record (this context's own for null); the caller closes it with UdxClose. Null on
    // failure or without a device context.
    WUdxHead* OpenPipeline(ScaledDC* pSdc, int nDeviceType);

    // Conversions in place through the mapping; rectangles keep their corner order.
    void DPtoLP(POINT* pPoint) const;
    void LPtoDP(POINT* pPoint) const;
    void DPtoLPRect(RECT* pRect) const;
    void LPtoDPRect(RECT* pRect) const;
    // Leaves out of the device context's clip the pixels that a fill of the world rectangle
    // (PatBlt) surely paints: its device rectangle less the far row and column, where the fill's
    // mapped extent may end a pixel short. For fills that the rectangle's fill paints over.
    void ExcludeFilledRect(const RECT& world);

    // The mapping. Setters answer the previous value.
    POINT GetWindowOrg() const;
    SIZE GetWindowExt() const;
    POINT GetViewportOrg() const;
    SIZE GetViewportExt() const;
    void SetMapMode(int nMode);
    POINT SetWindowOrg(int x, int y);
    POINT OffsetWindowOrg(int dx, int dy);
    SIZE SetWindowExt(int cx, int cy);
    POINT SetViewportOrg(int x, int y);
    POINT OffsetViewportOrg(int dx, int dy);
    SIZE SetViewportExt(int cx, int cy);
    // The brush origin of the real DC, in device units.
    POINT SetBrushOrg(int x, int y);

    // Drawing in world units, through the scaled device context's wrappers.
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD dwRop);
    BOOL BitBlt(int x, int y, int cx, int cy, const CRenderContext* pSource, int xSrc, int ySrc,
                DWORD dwRop);
    BOOL StretchBlt(int x, int y, int cx, int cy, const CRenderContext* pSource, int xSrc,
                    int ySrc, int cxSrc, int cySrc, DWORD dwRop);
    BOOL Polyline(const POINT* pPoints, int nCount);
    BOOL PolyPolygon(const POINT* pPoints, const INT* pCounts, int nPolygons);
    BOOL RoundRect(const RECT* pRect, int nWidth, int nHeight);
    SIZE GetTextExtent(LPCSTR lpszText, int nLength);
    int SetPolyFillMode(int nMode);

    // The client block of the pipelines opened on this context.
    const GduDrawContext& GetClient() const { return m_client; }

private:
    void attach(HDC hdc);
    void realizePalette();

    ScaledDC* m_pSdc = nullptr;     // owned mapping record
    CDC* m_pDC = nullptr;           // the framework wrapper of the device context
    BOOL m_bOwnsDevice = FALSE;     // the DC was taken from the window or created here
    BOOL m_bMetafile = FALSE;       // the record and its DC are an owned metafile recording
    CShowView* m_pView = nullptr;   // the view whose window is drawn into, or null
    // The client block of the pipelines opened on this context.
    GduDrawContext m_client = {};
};
