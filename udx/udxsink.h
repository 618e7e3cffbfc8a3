// The base of every terminal stage. It gives each sink the same mapping stack, the same
// colour-transform stack, the same world-to-device scale (a hundredth of an inch) and the same
// decomposition of text, rectangles and ellipses into simpler operations, so that a concrete
// sink implements only glyphs, paths, images and its device's own operations.
#pragma once

#include "udx/udxstage.h"

#include <vector>

// A saved mapping: window origin and extent, viewport origin and extent.
struct UdxMapping {
    POINT windowOrg;
    SIZE windowExt;
    POINT viewportOrg;
    SIZE viewportExt;
};

class WUdxSink : public WUdxStage {
public:
    explicit WUdxSink(WUdxStage* head) : WUdxStage(head, nullptr) {}
    ~WUdxSink() override;

    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PlayMetafile(StreamRec* stream) override;
    UdxResult PushMapping(const WorldRect* source, const WorldRect* target) override;
    UdxResult PopMapping() override;
    UdxResult PushColorTransform(ColorTransformStep* step) override;
    UdxResult PushColorTransformChain(const ColorTransformChain* chain) override;
    UdxResult PopColorTransform(int count) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int GetThinLineLimit() override;
    int GetFountainSteps() override;
    UdxResult PassDeviceValue(LONG value) override;
    UdxResult PushTransform(const AffineMatrix* matrix) override;
    UdxResult PopTransform() override;

    // ---- Operations added by the sink base ----
    // Device sinks set their device's mapping and return 1; the base returns 0.
    virtual int SetMapping(const UdxMapping* mapping);
    // Device sinks fill the record and return 1; the base returns 0 (no mapping).
    virtual int GetMapping(UdxMapping* mapping);
    // Device sinks apply the chain (null: none) to the colours they draw; the base returns 202.
    virtual UdxResult ApplyColorTransform(const ColorTransformChain* chain);

    // The colour transforms in force (null for none, and while suspended).
    const ColorTransformChain* GetColorTransforms() const { return m_suspended ? nullptr : m_pTransforms; }

private:
    void applyTransforms();

    std::vector<UdxMapping> m_mappings;
    ColorTransformChain* m_pTransforms = nullptr;
    int m_suspended = 0; // pushed steps that arrived while transforms are suspended
};
