// CThumbnailFrame: a frame that shows a scaled picture of another object, as a rule a page;
// CPageThumbnailFrame shows a whole page, as the slide pictures of notes and handout pages do.
// Least needed so far: the shown object with its undo hook, the source rectangle, the stored
// form and the follow-the-owner answer of HasContent.
// FIXME: drawing the picture and fitting the frame to the page's aspect come with the thumbnail
// frames and the thumbnail generator.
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

    // Observed and counted; notifies a change of the frame. Returns 1.
    virtual int SetShownObject(CFrame* pShown);
    virtual WorldRect GetSourceRect() const { return m_sourceRect; }
    CFrame* GetShownObject() const { return m_pShown; }
    int IsQuickDraw() const { return m_bQuickDraw; }

    // The frame part, then the shown object, the source rectangle twice and quickDraw.
    void Serialize(CArchive& ar) override;

private:
    CFrame* m_pShown = nullptr;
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
