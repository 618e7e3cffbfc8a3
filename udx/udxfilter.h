// The base of every stage inside a chain: a filter always has a next stage, so it forwards the
// drawing operations without the end-of-chain test, and it drops itself from chain clones.
#pragma once

#include "udx/udxstage.h"

class WUdxFilter : public WUdxStage {
public:
    // head: the pipeline's head; next: the stage the filter is put in front of (owned).
    WUdxFilter(WUdxStage* head, WUdxStage* next) : WUdxStage(head, next) {}

    WUdxStage* CloneChain(WUdxStage* end) override;
    int IsRectVisible(const POINT* a, const POINT* b) override;
    UdxResult BeginTextBlock(LONG* word) override;
    UdxResult EndTextBlock() override;
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds) override;
    UdxResult EndTextRun() override;
    UdxResult SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation) override;
    UdxResult DrawGlyph(DWORD code, const POINT* position) override;
    UdxResult DrawGlyphs(int count, const WORD* codes, const POINT* positions) override;
    UdxResult DrawTextA(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const char* text, int length,
                        const WorldRect* bounds) override;
    UdxResult DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
                        const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                        const WorldRect* bounds) override;
    UdxResult SetTextAttributes(const UdxAttributePair* pair) override;
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) override;
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation) override;
    UdxResult PopClipShape() override;
    UdxResult ClearClip() override;

protected:
    // LinkSubPipeline of a lens effect filter: hands the nested pipeline on and, when that
    // succeeded and the effect is still active, links make(pipeline), a copy of the filter,
    // directly behind the nested pipeline's head (201 when the copy cannot be made).
    template <typename Make> UdxResult linkCopyBehind(WUdxStage* pipeline, bool active, Make make)
    {
        UdxResult result = m_pNext->LinkSubPipeline(pipeline);
        if (result != UdxOk || !active || !pipeline)
            return result;
        WUdxStage* copy = make(pipeline);
        if (!copy)
            return UdxOutOfMemory;
        pipeline->InsertAfter(copy);
        return UdxOk;
    }
};
