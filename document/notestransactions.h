// The create transactions of notes pages: CCreateSpeakerNoteTransaction makes speaker-notes
// pages, CCreateHandoutTransaction handout pages, each with the given layout applied and the
// document's format and background of its kind. They insert their pages after a reference
// page of the group, as every create transaction does.
#pragma once

#include "document/createtransaction.h"

class CLayoutPageFrame;
class CNoteFrame;

// What both share: the layout the new pages take.
class CCreateNotesPageTransaction : public CCreateTransaction {
public:
    CCreateNotesPageTransaction() = default;
    CCreateNotesPageTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                                CShowDoc* pDocument, CLayoutPageFrame* pLayout)
        : CCreateTransaction(nCount, pParent, pReference, nullptr, pDocument, 1),
          m_pLayout(pLayout)
    {
    }
    // A new page of the subclass's kind with the layout linked (applied at the page's next
    // update), the document's page format and default background of that kind.
    CFrame* CreateFrame() override;

protected:
    virtual CNoteFrame* NewPage() const = 0;

private:
    CLayoutPageFrame* m_pLayout = nullptr;
};

class CCreateSpeakerNoteTransaction : public CCreateNotesPageTransaction {
    DECLARE_SERIAL(CCreateSpeakerNoteTransaction)
public:
    using CCreateNotesPageTransaction::CCreateNotesPageTransaction;

protected:
    CNoteFrame* NewPage() const override;
};

class CCreateHandoutTransaction : public CCreateNotesPageTransaction {
    DECLARE_SERIAL(CCreateHandoutTransaction)
public:
    using CCreateNotesPageTransaction::CCreateNotesPageTransaction;

protected:
    CNoteFrame* NewPage() const override;
};
