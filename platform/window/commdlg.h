// The common dialogs: file open and save, find and replace, font choice and printer set-up, each a dialog of
// the dialog manager made from a template built in code, with the customary records, flags and
// values. Also the writer of in-memory dialog templates they are built with.
//
// GetOpenFileName, GetSaveFileName and ChooseFont are modal; FindText and ReplaceText make a
// modeless dialog that reports to its owner through the registered message FINDMSGSTRING
// (lParam: the caller's FINDREPLACE, which must live as long as the dialog) and sends
// FR_DIALOGTERM as it closes. The caller's message loop gives the dialog its keys through
// IsDialogMessage.
#pragma once

#include "platform/gdi/font.h"
#include "platform/window/dialog.h"

#include <string>
#include <vector>

// Hooks and templates are supported by the Explorer-style file dialog only (OFN_EXPLORER with
// OFN_ENABLEHOOK and/or OFN_ENABLETEMPLATE); elsewhere those flags fail the call with
// CDERR_NOHOOK / CDERR_NOTEMPLATE.
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Errors of CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHOOK 0x000B
#define FNERR_BUFFERTOOSMALL 0x3003
#define FRERR_BUFFERLENGTHZERO 0x4001
#define CFERR_NOFONTS 0x2001

// The error of the last common dialog call, 0 when it succeeded or the user cancelled.
DWORD CommDlgExtendedError();

// ---------------------------------------------------------------------------------------------
// File open and save

typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of strings (a description, then patterns separated by ';'), ended by an empty one.
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    // The filter shown, from 1; set to the one in use on return.
    DWORD nFilterIndex;
    // In: the initial name; out: the full path chosen.
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    // Added to a typed name without an extension.
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAME, *LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_LONGNAMES 0x00200000

// The control ids of the file dialog.
#define IDC_FILE_NAME 1152  // edt1: the typed name
#define IDC_FILE_LIST 1120  // lst1: the files of the folder matching the filter
#define IDC_FILE_DIRS 1121  // lst2: the folders
#define IDC_FILE_TYPES 1136 // cmb1: the filters
#define IDC_FILE_PATH 1088  // stc1: the current folder
#define IDC_FILE_READONLY 1040 // chx1
// The tool bar of the view buttons: list (image 2) and details (image 3), one of them checked.
// The list shows the file list and the folders; the details view, a report list view, shows in
// their place the folders and then the files with their size, type and date of change.
#define IDC_FILE_TOOLBAR 1280
#define IDC_FILE_VIEW_LIST 1281
#define IDC_FILE_VIEW_DETAILS 1282
#define IDC_FILE_DETAILS 1283

// The Explorer-style extension. With OFN_EXPLORER and OFN_ENABLETEMPLATE a child dialog made
// from template lpTemplateName of hInstance (styles WS_CHILD | DS_CONTROL) sits below the
// standard controls, and the dialog grows to hold it; with OFN_ENABLEHOOK alone the child is
// empty. lpfnHook, when OFN_ENABLEHOOK is set, is the child's dialog procedure: it gets
// WM_INITDIALOG with the record as lParam, the messages of the child's controls and the
// notifications below (WM_NOTIFY with an OFNOTIFY whose hwndFrom is the file dialog). A hook
// refuses CDN_FILEOK by returning TRUE with a nonzero DWLP_MSGRESULT.
//
// With OFN_ALLOWMULTISELECT several files can be chosen; several come back as the folder and
// the names, each ending in a NUL, and a second NUL (nFileOffset is the first name's).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0)
#define CDN_SELCHANGE (CDN_FIRST - 1)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2)
#define CDN_FILEOK (CDN_FIRST - 5)
#define CDN_TYPECHANGE (CDN_FIRST - 6)

typedef struct tagOFNOTIFY {
    NMHDR hdr;
    LPOPENFILENAME lpOFN;
    LPSTR pszFile;
} OFNOTIFY, *LPOFNOTIFY;

// Messages the hook sends to the file dialog (the child's parent). The three queries take the
// buffer size in wParam and the buffer in lParam and return the length with the NUL, or the
// length needed when the buffer is too small (nothing is written then); a negative value when
// there is no answer. The selection's path holds each name in double quotes when several files
// are selected.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 4) // wParam the control id, lParam the text
#define CDM_HIDECONTROL (CDM_FIRST + 5)    // wParam the control id

// TRUE with the chosen path in lpstrFile; FALSE when cancelled or on an error.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);

// ---------------------------------------------------------------------------------------------
// Find and replace

typedef struct tagFINDREPLACE {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    WORD wFindWhatLen;
    WORD wReplaceWithLen;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} FINDREPLACE, *LPFINDREPLACE;

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define FR_FINDNEXT 0x00000008
#define FR_REPLACE 0x00000010
#define FR_REPLACEALL 0x00000020
#define FR_DIALOGTERM 0x00000040
#define FR_SHOWHELP 0x00000080
#define FR_ENABLEHOOK 0x00000100
#define FR_ENABLETEMPLATE 0x00000200
#define FR_NOUPDOWN 0x00000400
#define FR_NOMATCHCASE 0x00000800
#define FR_NOWHOLEWORD 0x00001000
#define FR_ENABLETEMPLATEHANDLE 0x00002000
#define FR_HIDEUPDOWN 0x00004000
#define FR_HIDEMATCHCASE 0x00008000
#define FR_HIDEWHOLEWORD 0x00010000

// The message the find and replace dialogs send their owner.
#define FINDMSGSTRING "commdlg_FindReplace"

// The control ids of the find and replace dialogs.
#define IDC_FIND_WHAT 1152    // edt1
#define IDC_REPLACE_WITH 1153 // edt2
#define IDC_FIND_WHOLEWORD 1040 // chx1
#define IDC_FIND_MATCHCASE 1041 // chx2
#define IDC_FIND_UP 1056      // rad1
#define IDC_FIND_DOWN 1057    // rad2
#define IDC_FIND_REPLACE 1024 // psh1
#define IDC_FIND_REPLACEALL 1025 // psh2

// The modeless dialog, shown; null on an error (CommDlgExtendedError says which).
HWND FindText(LPFINDREPLACE fr);
HWND ReplaceText(LPFINDREPLACE fr);

// ---------------------------------------------------------------------------------------------
// Font choice

typedef struct tagCHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONT lpLogFont;
    // Out: the size chosen, in tenths of a point.
    INT iPointSize;
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
} CHOOSEFONT, *LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_LIMITSIZE 0x00002000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000

// nFontType bits.
#define SIMULATED_FONTTYPE 0x8000
#define PRINTER_FONTTYPE 0x4000
#define SCREEN_FONTTYPE 0x2000
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400

// The control ids of the font dialog.
#define IDC_FONT_FACE 1136  // cmb1
#define IDC_FONT_STYLE 1137 // cmb2
#define IDC_FONT_SIZE 1138  // cmb3
#define IDC_FONT_STRIKEOUT 1040 // chx1
#define IDC_FONT_UNDERLINE 1041 // chx2
#define IDC_FONT_SAMPLE 1092 // stc5
#define IDC_FONT_EFFECTS 1072 // grp1

// TRUE with the choice in *lpLogFont, iPointSize, nFontType (and rgbColors with CF_EFFECTS).
BOOL ChooseFont(LPCHOOSEFONT cf);

namespace platform {

// A classic dialog template built in memory: the dialog's head, then one item per Add, each
// DWORD-aligned as the dialog manager expects. Texts are code page 1252.
class DlgTemplateWriter {
public:
    // With a face name the template carries DS_SETFONT and that font.
    DlgTemplateWriter(DWORD style, int x, int y, int cx, int cy, const char* caption, const char* faceName = nullptr,
                      WORD pointSize = 8);
    // A control of a class given by name ("Button", "Edit", ...); WS_CHILD | WS_VISIBLE added.
    void Add(const char* className, const char* text, DWORD style, int x, int y, int cx, int cy, int id,
             DWORD exStyle = 0);
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void put(WORD w) { m_words.push_back(w); }
    void putDword(DWORD d);
    void putText(const char* text);
    void alignDword();
    std::vector<WORD> m_words;
};

} // namespace platform

// ---------------------------------------------------------------------------------------------
// Printer set-up

typedef struct tagPD {
    DWORD lStructSize;
    HWND hwndOwner;
    // In and out: the printer's device mode (a DEVMODE) and names (a DEVNAMES and its strings),
    // in global memory; null in takes the default printer. The dialog frees the handles it
    // replaces on OK.
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnPrintHook;
    LPCCHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLG, *LPPRINTDLG;

#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_PRINTSETUP 0x00000040
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000

#define PDERR_NODEFAULTPRN 0x1008

// The control ids of the printer set-up dialog.
#define IDC_PRINT_NAME 1136      // cmb1: the printers
#define IDC_PRINT_PAPER 1137     // cmb2: the paper sizes of the printer chosen
#define IDC_PRINT_PORTRAIT 1056  // rad1
#define IDC_PRINT_LANDSCAPE 1057 // rad2

// The set-up form only (PD_PRINTSETUP): the printer, its paper size and the orientation. The
// printing form belongs to the print manager; without PD_PRINTSETUP the call fails with
// CDERR_INITIALIZATION. TRUE on OK, with the choice in hDevMode and hDevNames.
BOOL PrintDlg(LPPRINTDLG pd);
// A DEVNAMES record in global memory, as PrintDlg answers it, naming the printer and its port;
// null when memory runs out. The caller owns it.
HGLOBAL PrintDlgNewDevNames(LPCSTR device, LPCSTR port, BOOL isDefault);
