// The call protocol of the thesaurus library "tsltre60": the blocks that the library allocates
// and the thesaurus engine fills and reads, declared once for both sides.
//
// Conventions: every entry point answers REFailed on failure and anything else on success; the
// details are in the status record of the block. Blocks are allocated and freed only by
// "REmemory"; what the library builds (the meaning list with its words) is owned by the library
// and stays valid until the next look-up on the database or the database's close. All calls
// run on the caller's thread. Pointer fields are pointer-sized; nothing here is stored.
#pragma once

#include "platform/system/types.h"

// The longest host path of a folder handed to the module, with its terminating zero.
constexpr size_t kReHostPathChars = 4096;

constexpr LONG REFailed = 8;

// Actions and codes of the calls.
constexpr LONG REActionStart = 470; // allocate, start, open, read first
constexpr LONG REActionEnd = 480;   // free, end, close, release
constexpr LONG REActionNext = 430;  // read the next
constexpr LONG RECodeApp = 100;
constexpr LONG RECodeFind = 240;
constexpr LONG RECodeEntry = 495;
constexpr LONG RECodeMeaningList = 490;

// Block kinds of "REmemory".
constexpr LONG REKindApp = 510;
constexpr LONG REKindDatabase = 520;
constexpr LONG REKindEntryList = 540;
constexpr LONG REKindEntry = 550;
constexpr LONG REKindParameter = 590;

// Status kinds and codes.
constexpr LONG REStatusWarning = 4;
constexpr LONG REStatusError = 8;
constexpr SHORT REWarnNotFound = -350;
constexpr SHORT REWarnNotFoundToo = -304;
constexpr SHORT REWarnLastEntry = -352;
constexpr SHORT REWarnSilent = -417;
constexpr SHORT REWarnNoMeaning = -476;
constexpr SHORT REErrNoMemory = -100;
constexpr SHORT REErrBadBlock = -254;
constexpr SHORT REErrNoFile = -256;
constexpr SHORT REErrDamagedFile = -550;

// Bit of REDatabaseBlock::flags: all meanings with their synonyms come in one pass.
constexpr DWORD REDbCompleteEntries = 1;

struct REStatus {
    LONG kind;
    SHORT warning;
    SHORT error;
};

struct REAppBlock {
    SHORT id;
    BYTE reserved2[14];
    REStatus* status;
};

struct REDatabaseBlock {
    const char* const* files; // the data directory (a host path of fewer than kReHostPathChars), then the thesaurus file name
    SHORT value4;             // 128
    SHORT reserved6;
    LONG value8;              // 0
    SHORT appId;
    SHORT reserved14;
    DWORD flags;
    SHORT type;               // 6: search kind 3; 3, 8 and 12: meanings shown without labels
    BYTE reserved22[8];
    SHORT value30;
    BYTE reserved32[6];
    SHORT longestWord38;
    SHORT longestWord40;
    SHORT reserved42;
    SHORT longestLabel44;
    BYTE reserved46[38];
    REStatus* status;
};

struct REEntryListBlock {
    char* word; // the library's buffer of longestWord38 + 1 bytes
    SHORT reserved4;
    BYTE searchKind;
    BYTE reserved7;
    SHORT value8;
    SHORT reserved10;
    LONG value12;
    BYTE reserved16[8];
    REStatus* status;
    LONG data28;
    SHORT value32;
    SHORT reserved34;
    LONG* firstEntry;
};

struct REEntryBlock {
    LONG id;
    SHORT value4;
    SHORT reserved6;
    LONG value8;
    BYTE reserved12[8];
    REStatus* status;
    LONG reserved24;
    LONG data;
};

struct RESynonym {
    const char* word;
    const char* note; // a note that begins with "*" is shown without parentheses
};

struct REMeaning {
    const char* word;
    const char* label;
    LONG reserved8;
    LONG entryId;
    SHORT synonymCount;
    SHORT reserved18;
    RESynonym** synonyms;
};

struct REMeaningList {
    BYTE reserved0[12];
    SHORT count;
    SHORT firstMeaning;
    SHORT firstSynonym;
    SHORT reserved18;
    REMeaning** meanings;
};

struct REParameterBlock {
    REDatabaseBlock* database;
    LONG value4;
    LONG* value8;
    SHORT value12;
    SHORT meaning;
    BYTE value16;
    BYTE reserved17[3];
    LONG value20;
    LONG reserved24;
    LONG data28;
    BYTE lastEntry;
    BYTE reserved33[3];
    REStatus* status;
    REMeaningList* result;
};

// "REmemory": (handle out, parent block, kind, action, 0).
typedef LONG (*REMemoryProc)(void** handle, void* parent, LONG kind, LONG action, LONG zero);
// The other six: (block, code, action).
typedef LONG (*REBlockProc)(void* block, LONG code, LONG action);

#define RE_LIBRARY_NAME "tsltre60.dll"
