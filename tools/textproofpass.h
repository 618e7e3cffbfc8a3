// The one proofing pass the page views' text tools run at a time over the text they edit: the
// view it runs in, the kind of check, the scopes offered to the proofreading dialog (the
// selection when there is one, then from the caret) and the scope chosen. The dialog's requests
// reach the pass through the engine's host procedure; the tool of the pass's view answers them
// with its text (a TextProofSubject).
//
//   textproofpass.cpp
#pragma once

#include "platform/system/types.h"

class CShowView;
class CTextStory;

// The text a pass works on, as the tool that edits it reaches it.
class TextProofSubject {
public:
    virtual ~TextProofSubject() = default;
    virtual CTextStory* ProofStory() = 0;
    virtual void ProofBegin(LONG nScope) = 0;
    // The next step; kTxtProofDone when the pass is over.
    virtual LONG ProofNext(CShowView* pView, LONG nScope, BOOL bInteractive) = 0;
    // Applies the dialog's decision; the engine's answer.
    virtual LONG ProofApply(CShowView* pView, LONG nAction) = 0;
    virtual void ProofReset() = 0;
};

// Hands a request of the dialog to the view's current tool, which answers it with
// TextProofRequest on its text (1 when it edits none).
using TextProofRoute = LONG (*)(CShowView* pView, LONG nCode, LONG nIndex);

// Starts a pass of the kind (0 spelling, 1 grammar, 2 both) over the subject in the view; the
// dialog's later requests take the route.
void TextProofStart(CShowView* pView, TextProofSubject& subject, LONG nKind, TextProofRoute route);
// A request of the proofreading dialog (its action code and value) during the view's pass; the
// dialog's answer, 1 when the pass is not the view's.
LONG TextProofRequest(CShowView* pView, TextProofSubject& subject, LONG nCode, LONG nIndex);
