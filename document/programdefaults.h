// CProgramDefaults: what a presentation takes from the running program rather than from its
// file: the program-wide settings a new presentation starts from, the default attributes of
// new text, the page format the user chose for each page kind, and the key text of a command's
// shortcut for the Undo and Redo captions. The shell's main window answers them; the document
// defines the interface so that it needs nothing of the shell (ProgramDefaults finds it).
#pragma once

#include "platform/framework/cstring.h"

class CPageFormat;
class CPreferences;
class CTextAttributes;

class CProgramDefaults {
public:
    virtual ~CProgramDefaults() = default;

    // The program-wide settings, null when there are none.
    virtual CPreferences* GetPreferences() const = 0;
    // Copies the default attributes of new text into the caller's object.
    virtual void GetDefaultTextAttributes(CTextAttributes& attributes) const = 0;
    // The user's page format of page kind 0 (slides), 1 (speaker notes) or 2 (handouts), null
    // when there is none.
    virtual CPageFormat* GetCustomPageFormat(int nKind) const = 0;
    // A tab and the key text of the command's first shortcut, or empty.
    virtual CString GetShortcutText(UINT nCommandId) const = 0;
};

// The running program's defaults (its main window's), null while it has none (a document made
// without the program, as in a scratch build).
CProgramDefaults* ProgramDefaults();
