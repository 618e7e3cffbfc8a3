// CBackgroundPageFrame: a background page, drawn behind the pages that link to it. It passes
// animation events to its fill and children instead of handling them as a frame.
#pragma once

#include "document/pageframe.h"

class CBackgroundPageFrame : public CPageFrame {
    DECLARE_SERIAL(CBackgroundPageFrame)
public:
    CBackgroundPageFrame() = default;
    CBackgroundPageFrame(const CBackgroundPageFrame& other) : CPageFrame(other) {}

    int GetKind() const override { return KindBackgroundPageFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBackgroundPageFrame || CPageFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CBackgroundPageFrame(*this); }
    // Start: the fill (outside the mask pass) and every child; end (7): nothing; other events:
    // the fill and every child, the fill's result counting.
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;
};
