// The colour filter: recolours everything drawn through it by a colour transform chain. The
// head links one for PushColorEffect when the sink cannot take colour effects, and a colour
// lens links one as its effect stage; steps carry the lens key so EndLensEffect can drop them.
#pragma once

#include "udx/udxfilter.h"
#include "udx/udxutils/udxattrs.h"

class WUdxColorTransformFilter : public WUdxFilter {
public:
    // Takes the chain over (null: passes everything unchanged).
    WUdxColorTransformFilter(WUdxStage* head, WUdxStage* next, ColorTransformChain* chain);
    ~WUdxColorTransformFilter() override;
    // A filter around a copy of the effect step; null when memory runs out.
    static WUdxColorTransformFilter* CreateForEffect(WUdxStage* head, const ColorTransformStep* effect);

    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    WUdxStage* FindColorFilter() override;
    void EndLensEffect(DWORD key) override;
    UdxResult LinkSubPipeline(WUdxStage* pipeline) override;

    const ColorTransformChain* GetChain() const { return m_pChain; }

private:
    ColorTransformChain* m_pChain;
    UdxFillCopy m_runFill;
    OutlineRecord m_runOutline = {};
    UdxAttributePair m_runPair = {};
};
