// CRenderContext: a device context with its own world-to-device mapping (a scaled device
// context), the surface every Draw ends on.
// Least needed so far: a memory context compatible with another context or the screen, its
// mapping, and the block transfers of the thumbnail drawing.
// FIXME: contexts on existing device contexts, the reverse mappings and the clip box come with
// the views subsystem.
#pragma once

#include "foundation/scaleddc.h"

class CRenderContext {
public:
    CRenderContext() = default;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    ~CRenderContext() { Release(); }

    // Becomes an owned memory context compatible with the other context, or with the screen
    // for null; what it held before is released. 0 when none can be made.
    [[nodiscard]] int CreateCompatible(const CRenderContext* pOther);
    // Deletes the owned device context; the context then holds none.
    void Release();

    HDC GetDC() const { return m_pSdc ? m_pSdc->hdc : nullptr; }
    ScaledDC* GetScaledDC() const { return m_pSdc; }

    // The mapping, as the scaled device context keeps it.
    void SetMapMode(int nMode);
    void SetWindowOrg(int x, int y);
    void SetWindowExt(int cx, int cy);
    void SetViewportOrg(int x, int y);
    void SetViewportExt(int cx, int cy);

    // Block transfers in world units.
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int cx, int cy, const CRenderContext* pSource, int xSrc,
                    int ySrc, int cxSrc, int cySrc, DWORD dwRop);

private:
    ScaledDC* m_pSdc = nullptr;
};
