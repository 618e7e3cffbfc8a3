// CNoteFrame: a page that shows pictures of slides with their note texts, through a list of
// couples (slide-picture frame, note-text frame) taken from its layout. CSpeakerNoteFrame shows
// the slides' speaker notes, CHandoutFrame their handout notes. Their page group tells each
// page which slides it shows.
#pragma once

#include "document/notescouple.h"
#include "document/pageframe.h"

class CSlideFrame;

class CNoteFrame : public CPageFrame {
    DECLARE_SERIAL(CNoteFrame)
public:
    enum : int { AttrNeedsLayout = 376, AttrCouples = 380 };

    // An empty couple list; the page needs its layout.
    CNoteFrame() = default;
    CNoteFrame(const CNoteFrame& other) : CPageFrame(other) {}

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // A slide picture leaving the page makes the page need its layout again.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    int GetKind() const override { return KindNoteFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindNoteFrame || CPageFrame::IsKind(nKind);
    }
    // The page group repaginates first.
    int Draw(CDrawEnv* pEnv) override;
    // The page's update, then the page group lays the page out when it needs it.
    int UpdateFromOwner() override;
    // A couple member that leaves the page is cleared in its couple.
    int RemoveChild(CFrame* pFrame) override;
    // The page's layout application, then couples of the children that follow the layout's.
    int ApplyLayout(CLayoutPageFrame* pLayout) override;

    // The note text of the slide that this kind of page shows; null here.
    virtual CTextObject* GetNotesText(CSlideFrame* /*pSlide*/) const { return nullptr; }
    virtual int SetNeedsLayout(int bNeeds);
    virtual int NeedsLayout() const { return m_bNeedsLayout; }

    int AddCouple(CPageThumbnailFrame* pPicture, CDrawObjectFrame* pText);
    void ClearCouples();
    int GetCoupleCount() const { return m_couples.GetCount(); }
    WNotesCouple* GetCouple(int nIndex) const { return m_couples.GetAt(nIndex); }
    // The couple's frames are hidden and emptied. Returns 1.
    int HideCouple(int nIndex);
    // The couple shows the slide and its text object (none leaves the text frame empty); 0
    // when the index is not below the count.
    int ShowCouple(int nIndex, CSlideFrame* pSlide, CTextObject* pText);
    void HideAllCouples();

    // The page's stored form, needsLayout, then the couples.
    void Serialize(CArchive& ar) override;

private:
    int m_bNeedsLayout = 1;
    WNotesCoupleList m_couples;
};

class CSpeakerNoteFrame : public CNoteFrame {
    DECLARE_SERIAL(CSpeakerNoteFrame)
public:
    CSpeakerNoteFrame() = default;
    CSpeakerNoteFrame(const CSpeakerNoteFrame& other) : CNoteFrame(other) {}

    int GetKind() const override { return KindSpeakerNoteFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindSpeakerNoteFrame || CNoteFrame::IsKind(nKind);
    }
    CTextObject* GetNotesText(CSlideFrame* pSlide) const override;
};

class CHandoutFrame : public CNoteFrame {
    DECLARE_SERIAL(CHandoutFrame)
public:
    CHandoutFrame() = default;
    CHandoutFrame(const CHandoutFrame& other) : CNoteFrame(other) {}

    int GetKind() const override { return KindHandoutFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindHandoutFrame || CNoteFrame::IsKind(nKind);
    }
    CTextObject* GetNotesText(CSlideFrame* pSlide) const override;
};
