// The call protocol of the spelling and grammar library "tsltpr60": the request records that
// the proofing engine fills and the library answers, declared once for both sides.
//
// Conventions: every entry point takes (record, function code, flags) and answers a status word:
// 0 success, the other values as PrStatus names them; the three status words of a record carry
// the details. Records are zeroed by the caller before use. What the library returns through a
// record (texts, error lists, suggestion lists, rule lists, language lists) is owned by the
// library and stays valid until the matching release call, the next call of the same kind on
// the connection, or the connection's close. All calls run on the caller's thread.
//
// The fields follow the record layouts the engine was designed for, in order; pointer fields are
// pointer-sized, so the byte offsets hold only on a 32-bit build. Nothing here is stored.
#pragma once

#include "platform/system/types.h"

// Status words of the library.
enum PrStatus : DWORD {
    PrOk = 0,
    PrWarning = 4,      // d1: a warning code (PrWarn...)
    PrNoMemory = 200,
    PrNotReady = 210,
    PrBadRequest = 220, // d1: a request code (PrBad...)
    PrFileError = 230,  // d1: a file code (PrFile...)
    PrRetry = 240,      // ask again with flags 64
};

// Warning codes (status PrWarning).
constexpr LONG PrWarnNoBreak = 508; // no hyphenation data: the word has no break points
// Request codes (status PrBadRequest).
constexpr LONG PrBadConnection = 101;
constexpr LONG PrBadHandle = 102;
constexpr LONG PrBadFunction = 103;
constexpr LONG PrBadLanguage = 104;
constexpr LONG PrTooManyConnections = 105;
constexpr LONG PrTextTooLong = 106;
// File codes (status PrFileError).
constexpr LONG PrFileNotFound = -101;
constexpr LONG PrFileUnreadable = -102;
constexpr LONG PrFileDamaged = -103;
constexpr LONG PrFileNotWritten = -105;

// Function codes.
constexpr DWORD PrAppOpen = 1, PrAppClose = 2;
constexpr DWORD PrDbOpen = 1, PrDbClose = 2, PrDbHyphenation = 4;
constexpr DWORD PrDbHyphenOpenFlag = 0x100, PrDbHyphenCloseFlag = 0x200;
constexpr DWORD PrPdOpen = 1, PrPdClose = 2;
constexpr DWORD PrPdOpenCreate = 3;   // flags of an open that may create the file
constexpr DWORD PrPdCloseSave = 2;    // flags of a close that writes the words back
constexpr DWORD PrRuleRelease = 0x11, PrRuleSet = 0x200, PrRuleExplain = 0x300, PrRuleList = 0x400,
                PrRuleSetLevel = 0x500, PrRuleDefaults = 0x600, PrRuleGetLevel = 0x700;
constexpr DWORD PrBufSpelling = 12, PrBufGrammar = 13, PrBufBoth = 14;
constexpr DWORD PrBufRecheck = 0x0001; // flag bit of PRCheckRecord::flags
constexpr DWORD PrErrTexts = 16, PrErrRelease = 17;
constexpr DWORD PrWordHyphenate = 7, PrWordSuggest = 8, PrWordAdd = 9, PrWordRelease = 17;
constexpr DWORD PrWordSuggestAgain = 64;

// Error classes.
constexpr BYTE PrClassSpelling = 1; // with sub-class 1
constexpr BYTE PrClassGrammar = 2;  // sub-class = the rule id

// The mark the engine writes into an error it has dealt with.
constexpr BYTE PrMarkSkipped = 1;
constexpr BYTE PrMarkChanged = 2;

struct PRStatusWords {
    DWORD status;
    DWORD d1;
    DWORD d2;
};

// Application record: PRapp and PRrule.
struct PRAppRecord {
    BYTE connection;
    BYTE database;
    BYTE reserved2;
    BYTE ruleId;
    BYTE reserved4;
    BYTE languageCode;
    BYTE ruleState;
    BYTE anyLanguage; // 0xFF for PrRuleList and PrRuleExplain
    void* result;     // PrRuleList: the first PRRuleNode; PrRuleExplain: a PRRuleExplanation
    WORD reserved12;
    WORD ruleLevel;   // PrRuleGetLevel: 3, 4 or 5
    PRStatusWords words;
};

// A file of a request: the name and the folder it lies in (ending with a separator). The folder
// is a host path, which may be as long as the host allows: the program can be installed deep in
// the host's folders.
constexpr size_t kPrHostPathChars = 4096;
struct PRFileName {
    char* name;
    char directory[kPrHostPathChars];
};

// An entry of a database's language list.
struct PRLanguageEntry {
    BYTE code;
    BYTE reserved[7];
    char dialects[8]; // up to eight dialect characters, NUL-ended when shorter
    PRLanguageEntry* next;
};

struct PRLanguageList {
    DWORD reserved0;
    DWORD reserved4;
    PRLanguageEntry* first;
};

// Database record: PRdb.
struct PRDbRecord {
    BYTE connection;
    BYTE database;
    BYTE constants[6]; // 0, 17, 16, 19, 0, 1
    WORD value8;       // 50
    WORD reserved10;
    WORD userFile;     // 1 with a user file, 2 for the hyphenation database
    WORD reserved14[3];
    BYTE languageCode;
    BYTE reserved21;
    WORD dialect;
    WORD dialectOfIndex;
    BYTE dialectFlags; // returned by a scan open: bit 7 dialect 128, bit 6 64, bit 5 32
    BYTE reserved27;
    WORD reserved28;
    WORD value30;      // 10240 when the main database opens, 0 for a scan
    PRFileName* mainFile;
    PRFileName* hyphenFile;
    PRFileName* userFileName;
    PRLanguageList* languages; // returned by the main database open
    PRStatusWords words;
};

// Personal dictionary record: PRpd.
struct PRPdRecord {
    BYTE connection;
    BYTE dictionary;
    BYTE reserved2[2];
    PRFileName* file;
    BYTE mode8;
    BYTE mode9;
    BYTE languageCode;
    BYTE reserved11;
    PRStatusWords words;
};

// A node of a rule list.
struct PRRuleNode {
    const char* name;
    WORD reserved4;
    BYTE id;
    BYTE state; // bit 0 first flag on, bit 1 off, bit 2 second flag on, bit 3 off
    DWORD reserved8;
    PRRuleNode* next;
};

struct PRRuleExplanation {
    const char* text;
};

// The library's suggestions: NUL-ended texts at chars + offsets[i].
struct PRSuggestionList {
    const char* chars;
    const WORD* offsets;
    WORD reserved8;
    WORD count;
};

// The word of an error, reached as the record describes it.
struct PRErrorWord {
    DWORD reserved0;
    const char* const* text;
};

// An error record of a check.
struct PRErrorRecord {
    WORD start;
    WORD length;
    DWORD reserved4;
    WORD deleteStart;
    WORD deleteLength;
    BYTE errorClass;
    BYTE subClass;
    BYTE reserved14[10];
    PRSuggestionList* suggestions;
    DWORD reserved28;
    PRErrorRecord* next;
    DWORD reserved36[2];
    BYTE mark; // written by the engine: PrMarkSkipped, PrMarkChanged
    BYTE reserved45[3];
    PRErrorWord* word;
};

// Check request record: PRbuf.
struct PRCheckRecord {
    const char* text;
    BYTE connection;
    BYTE database;
    WORD flags; // 0x20, PrBufRecheck when the text is sent again
    WORD length;
    WORD start;
    DWORD reserved12;
    BYTE* work; // 20 bytes; the word at 6 is the check parameter
    BYTE* six;  // 1, 1, 0, 0, 0, 0
    PRErrorRecord* errors;
    DWORD reserved28;
    BYTE languageCode;
    BYTE reserved33;
    WORD dialect;
    BYTE one;
    BYTE reserved37[3];
    PRStatusWords words;
};

// Error information record: PRerr.
struct PRErrInfoRecord {
    BYTE connection;
    BYTE database;
    WORD reserved2;
    PRErrorRecord* error;
    BYTE value8; // 21
    BYTE reserved9[3];
    const char* title;
    const char* explanation;
    const char* detail;
    BYTE value24; // 21
    BYTE reserved25[15];
    BYTE languageCode;
    BYTE reserved41[3];
    PRStatusWords words;
    WORD dialect;
};

// Word request record: PRword.
struct PRWordRecord {
    const char* word;
    PRSuggestionList* suggestions; // returned by PrWordSuggest
    DWORD hyphenMask;              // returned by PrWordHyphenate: bit 31 - j, a break after j + 1
    BYTE reserved12[80];
    BYTE* work;                    // 152 bytes
    PRStatusWords words;
    WORD reserved108;
    BYTE value110;
    BYTE value111;
    BYTE value112;
    BYTE connection;
    BYTE database;
    BYTE dictionary;
    BYTE languageCode;
};

// The type of every entry point.
typedef DWORD (*PREntryProc)(void* record, DWORD code, DWORD flags);

// Names of the entry points and of the library.
#define PR_LIBRARY_NAME "tsltpr60.dll"
