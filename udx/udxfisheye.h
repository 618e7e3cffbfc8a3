// The fish-eye lens: a distortion of everything drawn beneath a lens about a circle. Inside the
// circle the middle bulges outward (positive strength) or is pinched (negative strength); points
// at or beyond the radius never move. Straight segments that cross the circle are split at it,
// curves near it are flattened, and every segment is made a curve, so that the pieces inside
// the circle can bend.
//
// WUdxFishEyeEffect is the lens effect (udxlens.h) that a fish-eye lens entry carries; while the
// lens is drawn it puts a WUdxFishEyeFilter behind the lens draw stage. Text reaches the filter
// as glyphs (it claims no device text), so that large glyphs are distorted as outlines.
#pragma once

#include "fonts/fontmanager.h"
#include "udx/udxfilter.h"
#include "udx/udxlens.h"
#include "udx/udxutils/udxtext.h"

#include <vector>

// The circle and strength of a fish-eye lens (world units; strength in percent).
struct UdxFishEye {
    LONG cx;
    LONG cy;
    LONG radius;
    LONG strength;
};

enum : int {
    // Nodes a distorted path may take; a longer one is refused (the geometry is untrusted).
    UdxFishEyeMaxNodes = 1 << 20,
};

// Splits the lines of the path where they cross the circle and flattens curves whose box meets
// the lens square into 8 lines. Returns false when the result would pass UdxFishEyeMaxNodes.
bool UdxFishEyeSubdivide(const UdxFishEye& lens, const POINT* points, const BYTE* types, int count,
                         std::vector<POINT>& outPoints, std::vector<BYTE>& outTypes);
// Moves the points inside the circle radially by the strength, in place.
void UdxFishEyeMapPoints(const UdxFishEye& lens, POINT* points, int count);
// The whole distortion: subdivision, lines made curves, points moved. False when it does not fit.
bool UdxFishEyeDistortPath(const UdxFishEye& lens, const POINT* points, const BYTE* types, int count,
                           std::vector<POINT>& outPoints, std::vector<BYTE>& outTypes);

class WUdxFishEyeEffect : public WUdxLensEffect {
public:
    WUdxFishEyeEffect(const UdxFishEye& lens, DWORD key) : WUdxLensEffect(4, key), m_lens(lens) {}

    WUdxLensEffect* Clone() const override;
    int ChangesGeometry() const override { return 1; }
    int NeedsSubdivision() const override { return 1; }
    // Distorts the path within room for largest nodes; a path whose distortion does not fit has
    // only its points moved.
    int MapPoints(POINT* points, BYTE* types, int count, int largest) const override;
    int InsertStage(WUdxStage* insertion) const override;
    // The bounds stay as they are: the distortion never leaves the circle.
    int MapBounds(POINT*) const override { return 1; }

private:
    UdxFishEye m_lens;
};

class WUdxFishEyeFilter : public WUdxFilter {
public:
    WUdxFishEyeFilter(WUdxStage* head, WUdxStage* next, const UdxFishEye& lens, DWORD key);
    ~WUdxFishEyeFilter() override;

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
    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    int QueryCapability(int number, const void* detail) override;
    void EndLensEffect(DWORD key) override;
    UdxResult LinkSubPipeline(WUdxStage* pipeline) override;

private:
    void closeRunFont();

    UdxFishEye m_lens;
    DWORD m_key;
    bool m_bActive = true;
    UdxRunState m_run;
    LONG m_size = 0;
    Angle m_rotation = 0;
    FontHandle m_runFont = 0;
    bool m_bSmallText = false;
    // Work arrays, kept for the filter's life so that each path reuses them.
    std::vector<POINT> m_points;
    std::vector<BYTE> m_types;
};
