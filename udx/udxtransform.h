// The transform filter: places all later drawing under a matrix until it is removed. The head
// links one for PushTransform and PushMapping when the sink cannot take them; a magnifying or
// viewpoint lens links one as its matrix effect, keyed so that EndLensEffect can switch it off.
#pragma once

#include "udx/udxfilter.h"
#include "udx/udxutils/udxattrs.h"

class WUdxTransformFilter : public WUdxFilter {
public:
    WUdxTransformFilter(WUdxStage* head, WUdxStage* next, const AffineMatrix* matrix, DWORD key);
    // The filter mapping source onto target (both y up); null for an empty source or no memory.
    static WUdxTransformFilter* CreateForMapping(WUdxStage* head, const WorldRect* source, const WorldRect* target);

    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    void EndLensEffect(DWORD key) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    WUdxStage* FindTransformFilter() override;

    const AffineMatrix& GetMatrix() const { return m_matrix; }

private:
    bool passes() const { return !m_bActive || m_suspend > 0; }
    WorldRect mapBounds(const WorldRect& bounds) const;

    AffineMatrix m_matrix;
    DWORD m_key;
    int m_suspend = 0;
    bool m_bActive = true;
    // The text run.
    AffineMatrix m_runMatrix = {};
    WorldRect m_runBounds = {};
    UdxFillCopy m_runFill;
    OutlineRecord m_runOutline = {};
    UdxAttributePair m_runPair = {};
};
