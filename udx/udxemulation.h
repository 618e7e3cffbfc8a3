// The emulation filter: inserted by the head when the sink lacks a capability of text, fills or
// images. It turns text the device cannot draw into glyph outlines or greeked bars, fills the
// device cannot paint into clipped uniform fills or a middle grey, and outlines the device
// cannot draw into filled polygons.
#pragma once

#include "fonts/fontmanager.h"
#include "udx/udxfilter.h"
#include "udx/udxutils/udxtext.h"

class WUdxEmulationFilter : public WUdxFilter {
public:
    WUdxEmulationFilter(WUdxStage* head, WUdxStage* next);
    ~WUdxEmulationFilter() override;

    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;

    // ---- Operations added by the emulation filter ----
    UdxResult SetMiterLimit(Angle limit);
    // For pattern and texture fills whose tile size is relative to the object: the copy with
    // absolute tile sizes over bounds; 1 when a copy was made.
    int ResolveRelativeFill(const FillRecord* fill, FillRecord* out, const WorldRect* bounds);

private:
    bool runNeedsEmulation(const FillRecord* fill, const OutlineRecord* outline, const AffineMatrix* matrix,
                           const UdxLensRecord* lens);
    UdxResult emulateFill(const FillRecord* fill, int count, const POINT* points, const BYTE* types,
                          const WorldRect* bounds);
    UdxResult fillGrey(int count, const POINT* points, const BYTE* types);
    // A fountain painted as bands of its step colours, one uniform fill per step.
    UdxResult pushPathClip(int count, const POINT* points, const BYTE* types);
    UdxResult emulateFountain(const FillRecord* fill, int count, const POINT* points, const BYTE* types,
                              const WorldRect* bounds);
    // True when the style asks for capitals that the device does not make itself.
    bool capsMadeHere(LONG style);

    UdxRunState m_run;
    bool m_bSmallText = false;
    bool m_bPasses = true;
    LONG m_font = 0, m_style = 0, m_size = 0;
    Angle m_rotation = 0;
    // The pair of the last font selected, given again when the capital modes change the size.
    UdxAttributePair m_fontPair = {};
    bool m_bHasFontPair = false;
    FontHandle m_runFont = 0;
    bool m_bRunBegunBelow = false;
    int m_flattenLevel = 1;
    Angle m_miterLimit = 45000000;
};
