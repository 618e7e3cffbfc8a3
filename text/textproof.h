// Proofing passes: a story is walked paragraph by paragraph and each sentence is handed to the
// proofing engine of its environment, which checks spelling or grammar and, on an error, stops
// with its dialog showing. The host then applies the user's decision (TxtProofApply) and asks
// for the next error (TxtProofNext) until the pass ends; TxtProofReset ends or abandons it.
//
// Results: kTxtProofDone (4) the pass (or a paragraph) is finished, 5 go on (internal), 6 the
// engine stopped on an error; other values are the engine's. The story keeps the pass position
// in its state record; each paragraph keeps its own position inside itself.
#pragma once

#include "platform/system/types.h"

#include <string>

class CTextStory;
struct CTextEnv;
struct ScaledDC;

constexpr LONG kTxtProofDone = 4;
constexpr LONG kTxtProofGoOn = 5;
constexpr LONG kTxtProofStopped = 6;

// Pass scopes.
constexpr LONG kTxtProofSelection = 1;
constexpr LONG kTxtProofFromCaret = 3;

// The proofing engine as the passes use it. The proofing code supplies it (CTextEnv::proofer).
class TextProofer {
public:
    // Checks an 8-bit text for the window's check: 3 failure, 5 nothing to show, 6 an error is
    // shown.
    virtual LONG CheckText(HWND window, const char* text) = 0;
    // TRUE when the user confirmed the question of the resource library string.
    virtual BOOL AskQuestion(UINT stringId) = 0;
    // Ends the engine's check; with the flag it tells the user that the check is complete.
    virtual LONG EndCheck(BOOL showMessage) = 0;
    // The current error's range and the part to delete, relative to the text checked.
    virtual void GetErrorRange(LONG* start, LONG* end) = 0;
    virtual void GetDeleteRange(LONG* start, LONG* end) = 0;
    // The replacement of the current error, and the user's edited text.
    virtual void GetReplacement(std::string& text) = 0;
    virtual void GetEditedText(std::string& text) = 0;
    // The length of the engine's copy of the text checked, with the changes made to it so far.
    virtual LONG CheckedLength() = 0;
    // Carries the decision on in the engine; its answer is TxtProofApply's.
    virtual LONG ApplyAction() = 0;

protected:
    ~TextProofer() = default;
};

// Begins a pass over the story: the selection (scope 1), from the caret (3), or all of it.
// Returns 1.
LONG TxtProofBegin(CTextStory* story, LONG scope);
// The next step of the pass: kTxtProofDone when the pass is finished, otherwise the result of
// the check that stopped. interactive is set after the user's action (the sentence that stopped
// is done).
LONG TxtProofNext(CTextStory* story, HWND window, ScaledDC* context, LONG scope, BOOL interactive);
// Applies the user's decision to the current error of the current paragraph; the engine's
// answer.
LONG TxtProofApply(CTextStory* story, LONG action);
// Resets the engine for a new pass and the story's pass position.
LONG TxtProofReset(CTextStory* story);
// The paragraph the pass has reached.
LONG TxtGetProofParagraph(const CTextStory* story);
// The error the pass stopped at: its paragraph and its offsets there. FALSE when the story has
// no pass or the engine no error.
BOOL TxtGetProofError(CTextStory* story, LONG* paragraph, LONG* start, LONG* end);
