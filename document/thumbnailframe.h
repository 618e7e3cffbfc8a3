// CThumbnailFrame: a frame that shows a scaled picture of another object, as a rule a page;
// CPageThumbnailFrame shows a whole page, as the slide pictures of notes and handout pages do.
// A thumbnail either stretches the shown object's thumbnail bitmap (quick drawing) or renders
// the shown object through the output pipeline, mapped from its source rectangle onto the
// frame; with keepAspect it keeps the shown page's aspect ratio when updated from its owner.
#pragma once

#include "document/frame.h"

class CThumbnailFrame : public CFrame {
    DECLARE_SERIAL(CThumbnailFrame)
public:
    enum : int { AttrShownObject = 240, AttrSourceRect = 256, AttrKeepAspect = 272 };

    CThumbnailFrame() = default;
    CThumbnailFrame(CFrame* pShown, int bQuickDraw);
    CThumbnailFrame(const CThumbnailFrame& other);
    // Lets the shown object go.
    ~CThumbnailFrame() override;

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // A change of the shown object (its thumbnail or an attribute) is a change of this frame.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    CFrame* Clone() const override { return new CThumbnailFrame(*this); }
    // 0: a thumbnail follows its owner's presence.
    int HasContent() override { return 0; }
    // Draws at most 11 times within one drawing environment, so that a page picturing itself
    // ends its recursion. Returns 1.
    int Draw(CDrawEnv* pEnv) override;
    // The shown object's update, then the fit to the shown page's aspect ratio.
    int UpdateFromOwner() override;

    // Observed and counted; notifies a change of the frame. Returns 1.
    virtual int SetShownObject(CFrame* pShown);
    virtual WorldRect GetSourceRect() const { return m_sourceRect; }
    CFrame* GetShownObject() const { return m_pShown; }
    int IsQuickDraw() const { return m_bQuickDraw; }
    // Records attribute 272 and stores the flag.
    void SetKeepAspect(int bKeepAspect);
    int GetKeepAspect() const { return m_bKeepAspect; }

    // The frame part, then the shown object, the source rectangle twice and quickDraw.
    void Serialize(CArchive& ar) override;

private:
    // Reshapes the frame about its centre to the shown page's aspect ratio (undoable).
    void FitToPageAspect();

    CFrame* m_pShown = nullptr;
    // The drawing-environment count at the last drawing and the drawings still allowed
    // within that environment.
    LONG m_nDrawGeneration = 0;
    int m_nDrawBudget = 0;
    // Set while UpdateFromOwner runs, and while a change of the shown object is passed on.
    int m_bUpdating = 0;
    int m_bRelaying = 0;
    int m_bQuickDraw = 1;
    WorldRect m_sourceRect = {0, 0, 0, 0};
    int m_bKeepAspect = 1;
};

class CPageThumbnailFrame : public CThumbnailFrame {
    DECLARE_SERIAL(CPageThumbnailFrame)
public:
    CPageThumbnailFrame() = default;
    CPageThumbnailFrame(CFrame* pShown, int bQuickDraw) : CThumbnailFrame(pShown, bQuickDraw) {}
    CPageThumbnailFrame(const CPageThumbnailFrame& other) : CThumbnailFrame(other) {}

    int GetKind() const override { return KindPageThumbnailFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindPageThumbnailFrame || CThumbnailFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CPageThumbnailFrame(*this); }
    // The whole page, centred on the origin, when the shown object is a page with a format.
    WorldRect GetSourceRect() const override;
};
