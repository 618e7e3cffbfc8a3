// The print style controls of the print and options dialogs (the owner-drawn style combo, Save
// As and Delete) and the style dialog (template 12305), where the items a style records are
// ticked in a tree and the style is saved under a name.
#pragma once

#include "printman/printjob.h"
#include "platform/window/dialog.h"

constexpr UINT PrnStyleTemplate = 12305;

enum PrnStyleControl : int {
    PrnIdStyleChoice = 5050, // the options dialog's style combo
    PrnIdStyleSaveAs = 5051,
    PrnIdStyleDelete = 5052,
    PrnIdStyleName = 5180,   // the style dialog's name edit
    PrnIdStyleTree = 5181,   // and its tree of items
};

// Fills a style combo with the styles of the print profile and shows the job's style (nothing
// when it was changed since it was loaded); warns when the profile cannot be read.
void PrnStyleFillCombo(HWND dialog, int comboId, PrintJobBlock* job);
// Draws an item of an owner-drawn style combo.
void PrnStyleDrawComboItem(const DRAWITEMSTRUCT* item);
// The combo's choice (typed on an edit change, else chosen): a listed style is loaded and the
// option pages show it.
void PrnStyleSelect(HWND options, PrintJobBlock* job, WORD code);
// Deletes the style the combo names, after asking.
void PrnStyleDeleteCurrent(HWND options, PrintJobBlock* job);
// Delete is enabled exactly when the combo names a listed style.
void PrnStyleUpdateDelete(HWND options);
// Loads the style selected in the combo (nothing selected: nothing to do, 1); 0 when it fails.
int PrnStyleLoadChoice(PrintJobBlock* job, HWND dialog, int comboId);
// An option of item `item` changed in the options dialog: a style that records the item is
// marked modified and the combo shows no style.
void PrnStyleMarkModified(PrintJobBlock* job, HWND options, int item);
// The options dialog remembers the items' values (when it opens and when a style is loaded or
// saved); checking marks the style modified when an item it records has changed since, as the
// option pages leave their values in the job block (on a change of page and on OK).
void PrnStyleRemember(HWND options, PrintJobBlock* job);
void PrnStyleCheckChanges(HWND options, PrintJobBlock* job);
// The style item of a printer's-mark control of the options dialog (5060 to 5068, 5070); -1 for
// another control.
int PrnStyleItemOfMark(int controlId);
// The style dialog over the options dialog; IDOK when the style was saved.
INT_PTR PrnStyleRunDialog(HWND options, PrintJobBlock* job);
INT_PTR CALLBACK PrnStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
