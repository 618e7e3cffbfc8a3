// CMasterPageFrame: a master page, whose placeholders the placeholders of slides follow.
#pragma once

#include "document/pageframe.h"

class CMasterPageFrame : public CPageFrame {
    DECLARE_SERIAL(CMasterPageFrame)
public:
    CMasterPageFrame() = default;
    CMasterPageFrame(const CMasterPageFrame& other) : CPageFrame(other) {}

    int GetKind() const override { return KindMasterPageFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindMasterPageFrame || CPageFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CMasterPageFrame(*this); }
};
