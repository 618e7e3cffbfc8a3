// Making and destroying a text environment, and the engine's questions to its host.
//
// An environment either takes the style sheet its host gives, or has the host manage styles
// through its procedure, or makes and owns a sheet of its own with the three default styles.
// Where the host is not asked the engine answers from that sheet itself.
#pragma once

#include "text/textenv.h"

// A new environment for the host's record, or null (nothing left allocated). The fill module
// is started for it and a level of the memory manager held open, so that its blocks outlive
// the modules that hold levels of their own. When the environment makes its own sheet, the
// sheet is written into the record's styleSheet so that the host can hold it.
CTextEnv* TxtCreateEnv(TextHostCallbacks* host);
// Frees everything the environment owns (its own sheet included), stops the fill module once
// and closes its memory level. Every story of the environment must have been destroyed. Null
// is harmless.
void TxtDestroyEnv(CTextEnv* env);

// TRUE for a Japanese system: the [intl] language is "jpn" in any case and the country is 81.
BOOL TxtIsJapaneseLocale(const char* language, INT country);

// Whether the engine may draw into the frame now (asks the host; frame id -1 is never asked).
BOOL TxtHostMayDraw(const CTextEnv* env, LONG frameId);
// Whether a long layout or drawing loop should stop now (asks the host).
BOOL TxtHostShouldStop(const CTextEnv* env);
// The host request (code of kTxtHostRequest) for the window that owns the font mapping dialog
// when a read names fonts this system lacks, and its block. A host that leaves the owner null
// (one without a user to answer, such as a build tool or a fuzz run) has the fonts mapped
// without asking.
constexpr UINT kTxtHostMappingOwner = 3;
struct TextHostOwnerBlock {
    DWORD_PTR hostContext;
    HWND owner; // in null
};
// The window that owns the font mapping dialog (asks the host); null when fonts are to be
// mapped without asking.
HWND TxtHostMappingOwner(const CTextEnv* env);
// The style of a new paragraph: the host's default when it manages styles, else the sheet's
// kind-2 default for a single-paragraph story and its kind-3 default otherwise (-1 when the
// environment has neither).
LONG TxtDefaultParaStyle(const CTextEnv* env, BOOL singleParagraph);
