// CProofText: a content object whose text the views' proofing passes check at rest. The views
// walk the text frames of a scope and hand each one's text the steps of the pass and the user's
// decisions through these operations.
#pragma once

#include "platform/system/types.h"

class CTextStory;
struct ScaledDC;

class CProofText {
public:
    // The story checked (its environment's proofing engine runs the pass); null without one.
    virtual CTextStory* GetProofStory() const = 0;
    // Starts a pass: scope 1 the text selection, 3 from the caret, anything else the whole
    // text.
    virtual void BeginProof(LONG nScope) = 0;
    // The next step of the pass: 4 when the pass is done, 3 when it failed, otherwise the engine
    // waits for the user (6).
    virtual LONG ContinueProof(HWND hView, ScaledDC* pContext, LONG nScope, LONG nArg) = 0;
    // Applies the user's decision; a change is recorded in the open undo step and the
    // observers are told. The engine's answer.
    virtual LONG ApplyProof(LONG nAction) = 0;
    // Ends the pass and resets the story's pass position.
    virtual void EndProof() = 0;

protected:
    ~CProofText() = default;
};
