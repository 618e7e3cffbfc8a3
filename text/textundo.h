// The undo store of a story being edited: the records of the actions done in it, each holding
// copies of the paragraphs the action was about to change and the selection before it. The
// store hangs on the story's state only while the story is edited with undo enabled
// (texteditops.h has the functions that use it).
#pragma once

#include "text/textpara.h"
#include "text/textrange.h"

#include <memory>
#include <vector>

// Kinds of an undo record.
constexpr LONG kTxtUndoSelection = 0; // only the selection changed
constexpr LONG kTxtUndoInPlace = 1;   // the paragraphs first .. last changed in place
constexpr LONG kTxtUndoRemoved = 2;   // count paragraphs after first were removed (joined)
constexpr LONG kTxtUndoInserted = 3;  // count paragraphs were inserted after last

// Types of an undo record (their names are strings kTxtUndoTextBase + type).
constexpr LONG kTxtUndoTyping = 1;
constexpr LONG kTxtUndoBreak = 2;
constexpr LONG kTxtUndoDelete = 3;
constexpr LONG kTxtUndoDeleteParagraphs = 4;
constexpr LONG kTxtUndoReplace = 5;
constexpr LONG kTxtUndoPaste = 6;
constexpr LONG kTxtUndoExtend = 7;
constexpr LONG kTxtUndoCaret = 8;
constexpr LONG kTxtUndoAttributes = 11; // several attribute groups at once; one group: 12 .. 26
constexpr LONG kTxtUndoBulletIndents = 16;
constexpr LONG kTxtUndoKerning = 24;
constexpr LONG kTxtUndoCase = 27;

struct TextUndoRecord {
    LONG type = 0;
    LONG kind = kTxtUndoSelection;
    TextRange selection;
    LONG first = -1; // index of the first saved paragraph
    LONG last = -1;
    std::vector<std::unique_ptr<CTextPara>> paragraphs; // copies of first .. last
    LONG count = 0; // kinds 2 and 3: paragraphs removed or inserted
};

struct TextUndoStore {
    std::vector<std::unique_ptr<TextUndoRecord>> undo; // oldest first
    std::vector<std::unique_ptr<TextUndoRecord>> redo; // oldest first
    LONG limit = 0;
};
