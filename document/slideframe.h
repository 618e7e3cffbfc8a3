// CSlideFrame: a slide. Besides the page it owns the two note texts that its speaker-notes
// page and its handout page show; neither is ever a child of the slide.
#pragma once

#include "document/pageframe.h"

class CSlideFrame : public CPageFrame {
    DECLARE_SERIAL(CSlideFrame)
public:
    // Shown from 0:00:00 to 0:00:05, with two empty note texts.
    CSlideFrame();
    // The page copy, then copies of the other's note texts.
    CSlideFrame(const CSlideFrame& other);
    // Releases both texts.
    ~CSlideFrame() override;

    int GetKind() const override { return KindSlideFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindSlideFrame || CPageFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CSlideFrame(*this); }
    // Also hands the history to both note texts.
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;

    CTextObject* GetSpeakerNotesText() const { return m_pSpeakerNotesText; }
    CTextObject* GetHandoutNotesText() const { return m_pHandoutNotesText; }
    // The speaker-notes text becomes a copy of the text; 0 for no text on either side.
    int CopySpeakerNotesText(const CTextObject* pText);

    // The two note texts (a presentation only), then the page's stored form.
    void Serialize(CArchive& ar) override;

private:
    void SetSlideDefaults();

    CTextObject* m_pSpeakerNotesText = nullptr;
    CTextObject* m_pHandoutNotesText = nullptr;
};
