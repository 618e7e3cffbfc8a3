// What the print dialogs share: the job block and request behind a dialog (window properties),
// the message that tells the parent which dialog or page is open, the help item of the system
// menu, check boxes mirrored to flag bits, and the PostScript preferences they write.
#pragma once

#include "printman/printjob.h"
#include "platform/window/dialog.h"

#include <string>

// Sent to the parent with (wParam) the dialog and (lParam) a context number when a print dialog
// or page opens or changes page, and with 0 when it closes; a dialog that receives it passes it
// on to its own parent.
constexpr UINT PrnMsgDialogContext = 20624;
// The system menu's items: the printer information (print dialog only) and help.
constexpr UINT PrnSysMenuPrinterInfo = 1;
constexpr UINT PrnSysMenuHelp = 2;

// The block held in "DWL_USER" of a dialog; null when there is none.
PrintJobBlock* PrnDlgJob(HWND dialog);
// The block a print page opens on: the one its WM_INITDIALOG brings, else the one of the dialog
// that owns the page through its tabbed host (the host gives its pages no opening argument).
PrintJobBlock* PrnDlgInitJob(HWND page, LPARAM lParam);
// The window a print dialog or page reports to: the dialog that owns it through a tabbed host,
// else its parent.
HWND PrnDlgOwner(HWND dialog);
// Stores the block in "DWL_USER" and its request in "PRNPARMS" of the dialog (null: removes them).
void PrnDlgAttach(HWND dialog, PrintJobBlock* job);
// Sends PrnMsgDialogContext to the dialog's parent.
void PrnDlgNotifyParent(HWND dialog, HWND window, LPARAM context);
// Appends a separator, with `printerInfo` the printer information item (string 12555), and the
// help item (string 12671) to the system menu.
void PrnDlgAddHelpItem(HWND dialog, bool printerInfo = false);
// Shows (or hides) and enables (or disables) a control.
void PrnDlgShow(HWND dialog, int id, bool show);
void PrnDlgEnable(HWND dialog, int id, bool enable);
// A check box from a bit, a bit from a check box.
void PrnDlgCheck(HWND dialog, int id, bool checked);
bool PrnDlgChecked(HWND dialog, int id);
inline void PrnSetBits(DWORD* word, DWORD mask, bool on)
{
    *word = on ? (*word | mask) : (*word & ~mask);
}
// Writes a PostScript preference (key string `keyId` in the section of string 12493).
void PrnWritePsPreference(UINT keyId, LONG value);
// The messages every print dialog and page answers alike: the help item of the system menu and
// context help (context `helpContext`), the context message and the waits of the dialogs opened
// from it passed on to the parent (so the owner of the print sees them), and on WM_DESTROY the
// closing context and the release of the properties. True when the message is answered.
bool PrnDlgHandleCommon(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD helpContext);
// Runs a print dialog of the resource library's template on the job, with the number box class
// registered for as long as it runs; the dialog's result.
INT_PTR PrnDlgRun(HWND owner, UINT templateId, DLGPROC proc, PrintJobBlock* job);
// Shows a task-modal warning captioned with the job's title.
void PrnDlgWarn(const PrintJobBlock* job, const char* text);

// A dialog that asks for the name to save something under (its edit 1048 starts with
// `initial`): OK with an empty name shows error 13008 and stays; a name that `exists` is saved
// only when the question `replaceQuestion` (a format with the name) is answered Yes; either way
// `taken` gets the name and the dialog ends with IDOK.
struct PrnNameDialog {
    DWORD helpContext;
    int maxLength;
    UINT replaceQuestion;
    bool (*exists)(const char* name);
    void (*save)(PrintJobBlock* job, const char* name);
    void (*taken)(PrintJobBlock* job, const char* name);
};
// The dialog procedure's work for such a dialog; the job block comes with WM_INITDIALOG.
INT_PTR PrnDlgNameProc(const PrnNameDialog& spec, const std::string& initial, HWND dialog, UINT message,
                       WPARAM wParam, LPARAM lParam);
