// CLayoutPageFrame: a layout page. Its children are the placeholders that pages instantiate
// and follow; a notes or handout layout also lists its pairs of slide-picture and note-text
// placeholders (couples), which are children of the layout.
#pragma once

#include "document/notescouple.h"
#include "document/pageframe.h"

class CLayoutPageFrame : public CPageFrame {
    DECLARE_SERIAL(CLayoutPageFrame)
public:
    CLayoutPageFrame() = default;
    // The page copy; each couple takes the copied children at the same child indices.
    CLayoutPageFrame(const CLayoutPageFrame& other);

    int GetKind() const override { return KindLayoutPageFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindLayoutPageFrame || CPageFrame::IsKind(nKind);
    }
    CFrame* Clone() const override { return new CLayoutPageFrame(*this); }

    // Either frame may be null. Returns 1.
    int AddCouple(CPageThumbnailFrame* pPicture, CDrawObjectFrame* pText);
    // 0 when there is no last couple.
    int SetLastCoupleText(CDrawObjectFrame* pText);
    WNotesCouple* GetCouple(int nIndex) const { return m_couples.GetAt(nIndex); }
    int GetCoupleCount() const { return m_couples.GetCount(); }
    int ClearCouples();
    const WNotesCoupleList& GetCouples() const { return m_couples; }

    // The page's stored form, then the couples.
    void Serialize(CArchive& ar) override;

private:
    WNotesCoupleList m_couples;
};
