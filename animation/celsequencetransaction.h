// CCelSequenceTransaction: gives an actor group another cel sequence (or none); undo gives back
// the one it had. The sequences are whole objects, so the dialogs edit a copy and hand it over
// here, and the group never holds a half-edited sequence.
#pragma once

#include "document/transaction.h"

class WActorGroupFrame;
class WCelSequence;

class CCelSequenceTransaction : public CTransaction {
public:
    // Takes over the sequence (null: the group is to have none).
    CCelSequenceTransaction(WActorGroupFrame* pGroup, WCelSequence* pSequence, CShowDoc* pDocument);
    // Deletes the sequence the transaction holds: the new one while undone, the old one while
    // done.
    ~CCelSequenceTransaction() override;

    // Both exchange the group's sequence with the held one and tell the group's observers.
    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    // Nothing: the group and its sequences are not stored with the history.
    void Serialize(CArchive& ar) override;

private:
    void exchange();

    WActorGroupFrame* m_pGroup;
    WCelSequence* m_pHeld;
};
