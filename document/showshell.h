// CShowShell: what the document, its views, tools and dialogs ask of the running program's
// shell: its file dialog, which presentations are open, its program folder, the process-wide
// colour and fill contexts start-up makes, the shape library of the shape tool, and the shell's
// own dialogs (the options sheet, the run-time options) with the run-time player it ships.
// The shell lives above everything that asks, so the document defines the interface and the
// application object implements it; ShowShell finds it, and without one (a document or view made
// without the program) every caller does what it did before the program was up.
#pragma once

#include "platform/framework/cstring.h"

class CGroupFrame;
class CPreferences;
class CWnd;
struct ColorContext;
struct FillAttrContext;

// The options command: the shell opens its settings sheet, a presentation answers it too.
inline constexpr UINT kOptionsCommand = 32855;

class CShowShell {
public:
    virtual ~CShowShell() = default;

    // The file dialog of saving (bOpen FALSE) or opening: a format code 1 to 4, 0 on cancel;
    // nKind 1 offers all four formats, 2 the template and presentation pairs.
    virtual int PromptFileName(CString& fileName, BOOL bOpen, int nKind) = 0;
    // 1 when a document of the program has that path.
    virtual int IsDocumentOpen(LPCSTR lpszPath) = 0;
    // The program folder, with no trailing separator.
    virtual const CString& GetProgramDir() const = 0;

    // The colour and fill attribute contexts start-up made, null before.
    virtual ColorContext* GetColorContext() const = 0;
    virtual FillAttrContext* GetFillAttrContext() const = 0;

    // The shape library of the shape tool, null until LoadShapeLibrary has read it; 1 when read.
    virtual CGroupFrame* GetShapeLibrary() const = 0;
    virtual int LoadShapeLibrary() = 0;

    // The options sheet, modal over pParent, on the active presentation's settings; TRUE on OK.
    virtual BOOL EditOptions(CWnd* pParent) = 0;
    // The options of a run-time save on the settings, modal over pParent; TRUE on OK.
    virtual BOOL EditRunTimeOptions(CPreferences* pSettings, CWnd* pParent) = 0;
    // Copies the run-time player to the chosen path, its marker naming the show, and gives the
    // path the show is to be saved under; FALSE, with the path left empty, when that failed.
    virtual BOOL WriteRunTimePlayer(const CString& chosenPath, CString& showPath) = 0;
};

// The running program's shell (its application object), null without one.
CShowShell* ShowShell();
