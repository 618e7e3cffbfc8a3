// Type assist: the switches of the automatic corrections made while text is typed and the list
// of replacement entries (a typed word and the text that replaces it), kept in a list file of
// the shared configuration's custom folder. Every text environment owns one object.
//
// An entry is one list record: the word as zero-terminated 16-bit characters, then the
// replacement likewise. The list is sorted ascending by the word lower-cased (each 8-bit half
// of a character lower-cased), compared as 16-bit strings; no two entries share a lower-cased
// word. The option word lives in the list's 4-byte header.
#pragma once

#include "foundation/listman.h"
#include "platform/window/winuser.h"

#include <string>

// Bits of the option word.
constexpr DWORD kTypeAssistTwoCapitals = 1u << 1;
constexpr DWORD kTypeAssistQuotes = 1u << 2;
constexpr DWORD kTypeAssistSentences = 1u << 3;
constexpr DWORD kTypeAssistDays = 1u << 4;
constexpr DWORD kTypeAssistReplace = 1u << 5;
constexpr DWORD kTypeAssistAllOptions = 0x3Eu;

// User values of the list file: the current format, and the older one whose entries may be out
// of order.
constexpr WORD kTypeAssistFormat = 4098;
constexpr WORD kTypeAssistOldFormat = 4097;

// Lengths of an entry: words and replacements as built, and as typed in the dialog.
constexpr int kTypeAssistMaxWord = 255;
constexpr int kTypeAssistMaxReplacement = 256;
constexpr int kTypeAssistEditWord = 63;
constexpr int kTypeAssistEditReplacement = 255;
// The most entries a list file may bring; the rest of a longer file is left out.
constexpr int kTypeAssistMaxEntries = 16384;

// String ids of the resource library.
constexpr UINT kTxtIdsTypeAssistNoFolder = 23552; // the folder cannot be used
constexpr UINT kTxtIdsTypeAssistCaption = 23622;
constexpr UINT kTxtIdsSentenceEnds = 23623;  // characters that end a sentence
constexpr UINT kTxtIdsFirstDayName = 23624;  // .. 23630, lower case
constexpr UINT kTxtIdsTypeAssistFile = 23631; // the list file's name
constexpr UINT kTxtIdsTypeAssistAskReplace = 23632;
constexpr UINT kTxtIdsTypeAssistAskDelete = 23633;
constexpr UINT kTxtTypeAssistDialog = 24015;
// The dialog tells its parent with this message that it is open (wParam the dialog window,
// lParam kTypeAssistNotifyValue) and, with lParam 0, that it closed.
constexpr UINT kTypeAssistParentMessage = 20624;
constexpr LONG kTypeAssistNotifyValue = 266456;

struct CTypeAssist {
    LONG notifyValue = 0;
    BOOL valid = FALSE;
    HWND dialog = nullptr;
    LONG listBoxCount = 0;
    LONG currentIndex = -1;
    WNDPROC editProc = nullptr;
    BOOL twoCapitals = FALSE;
    BOOL quotes = FALSE;
    BOOL sentences = FALSE;
    BOOL days = FALSE;
    BOOL replace = FALSE;
    DWORD savedOptions = 0;
    BOOL changed = FALSE;
    BOOL dirty = FALSE;
    char currentWord[64] = {};
    char currentReplacement[256] = {};
    char fileName[256] = {};
    char directory[256] = {};
    LMList list = 0;
    LMList workingList = 0;
};

// Makes the object and loads the list named by path (a name alone lies in the custom folder).
// Null without memory.
CTypeAssist* TypeAssistCreate(LPCSTR path);
// Destroys the lists and the object. Returns 1.
int TypeAssistDestroy(CTypeAssist* assist);
// The option word of the five switches; 0 for a null object.
DWORD TypeAssistGetOptions(const CTypeAssist* assist);
// Sets the five switches from the option word.
void TypeAssistSetOptions(CTypeAssist* assist, DWORD options);
// The replacement of the zero-terminated word: its own entry, or that of the word without its
// trailing ASCII punctuation, that punctuation then following the replacement. TRUE when found.
BOOL TypeAssistLookup(const CTypeAssist* assist, const WORD* word, std::u16string* replacement);
// Writes the list with the option word when it is dirty. 1 written, 0 not dirty or failure.
int TypeAssistSave(CTypeAssist* assist);

// Entries of a list (sorted as above).
// Inserts before the first entry whose lower-cased word is greater; 0 (nothing inserted) when an
// entry has the same lower-cased word or the list refuses, else 1.
int TypeAssistInsert(LMList list, const WORD* word, const WORD* replacement);
// The index of the entry of the word (compared lower-cased), or -1.
int TypeAssistFind(LMList list, const WORD* word);
// Gives the entry of the word (compared lower-cased) the replacement; 0 when there is none or
// the list refuses, else 1.
int TypeAssistSetReplacement(LMList list, const WORD* word, const WORD* replacement);
// Removes the entry of the word (compared lower-cased); 0 when there is none, else 1.
int TypeAssistRemove(LMList list, const WORD* word);
// The word and replacement of entry index; FALSE for a bad index or a damaged entry.
BOOL TypeAssistEntry(LMList list, int index, std::u16string* word, std::u16string* replacement);
// A new empty list with room for the option word.
LMList TypeAssistNewList();

// Runs the modal dialog on the environment's object (template 24015, typeassistdialog.cpp): the
// five switches and the entries, edited on a working copy; OK keeps and saves them, Cancel
// restores the switches and drops the copy. TRUE unless the dialog could not be made.
struct CTextEnv;
BOOL TxtRunTypeAssistDialog(HWND parent, CTextEnv* env);
