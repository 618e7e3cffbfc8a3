#include "tools/textproofpass.h"

#include "foundation/res.h"
#include "text/texteditops.h"
#include "text/textproof.h"
#include "text/textstory.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofids.h"

#include <string>
#include <vector>

namespace {

struct TextProofState {
    CShowView* view = nullptr;
    TextProofRoute route = nullptr;
    std::vector<ProofScopeChoice> scopes;
    LONG kind = 0;
    LONG scope = -1; // -1 until the scopes are chosen again
};

TextProofState& proofState()
{
    static TextProofState state;
    return state;
}

// The proofreading dialog's requests go to the tool of the view whose pass runs.
LONG CALLBACK textProofProc(void*, UINT message, UINT code, void* data)
{
    TextProofState& state = proofState();
    if (message != kProofNotice || !state.view || !state.route)
        return 1;
    return state.route(state.view, static_cast<LONG>(code), static_cast<LONG>(reinterpret_cast<INT_PTR>(data)));
}

void proofBegin(TextProofSubject& subject)
{
    TextProofState& state = proofState();
    CTextStory* pStory = subject.ProofStory();
    if (state.scope == -1) {
        state.scopes.clear();
        if (pStory && TxtHasSelection(pStory))
            state.scopes.push_back({kTxtProofSelection, ResLoadString(IDS_SCOPE_SELECTION)});
        state.scopes.push_back({kTxtProofFromCaret, ResLoadString(IDS_SCOPE_FROM_CARET)});
        state.scope = state.scopes.front().key;
    }
    if (CProofEngine* pEngine = pStory ? TxtGetProofEngine(pStory->environment()) : nullptr) {
        pEngine->SetHostProc(textProofProc, TRUE);
        pEngine->SetScopeChoices(state.scopes, state.scope);
        pEngine->SetCheckKind(state.kind);
    }
    subject.ProofBegin(state.scope);
}

void proofEnd(TextProofSubject& subject)
{
    subject.ProofReset();
    TextProofState& state = proofState();
    state.scopes.clear();
    state.view = nullptr;
}

void proofNext(CShowView* pView, TextProofSubject& subject, BOOL bInteractive)
{
    if (subject.ProofNext(pView, proofState().scope, bInteractive) == kTxtProofDone)
        proofEnd(subject);
}

} // namespace

void TextProofStart(CShowView* pView, TextProofSubject& subject, LONG nKind, TextProofRoute route)
{
    TextProofState& state = proofState();
    state.view = pView;
    state.route = route;
    state.kind = nKind;
    state.scopes.clear();
    state.scope = -1;
    proofBegin(subject);
    proofNext(pView, subject, FALSE);
}

LONG TextProofRequest(CShowView* pView, TextProofSubject& subject, LONG nCode, LONG nIndex)
{
    TextProofState& state = proofState();
    if (state.view != pView)
        return 1;
    switch (nCode) {
    case ProofActivated:
        proofBegin(subject);
        proofNext(pView, subject, FALSE);
        return 1;
    case ProofClosed:
        proofEnd(subject);
        return 1;
    case ProofChangeContext:
    case ProofChange:
    case ProofChangeAll:
    case ProofDelete:
    case ProofDeleteAll:
    case ProofIgnore:
    case ProofIgnoreAll:
    case ProofAddWord:
        // The pass goes on unless the engine stopped on an error.
        if (subject.ProofApply(pView, nCode) != kTxtProofStopped)
            proofNext(pView, subject, TRUE);
        return 1;
    case ProofNextStep:
        proofNext(pView, subject, TRUE);
        return 1;
    case ProofScope:
        if (nIndex >= 0 && static_cast<size_t>(nIndex) < state.scopes.size())
            state.scope = state.scopes[static_cast<size_t>(nIndex)].key;
        proofBegin(subject);
        proofNext(pView, subject, FALSE);
        return 1;
    case ProofDeactivated:
        state.scope = -1;
        return 1;
    default:
        subject.ProofApply(pView, nCode);
        return 1;
    }
}
