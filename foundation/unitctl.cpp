// Unit selection controls: combo and list boxes of unit names.
#include "foundation/units.h"

#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

namespace {

int unitStyle(int flags)
{
    return (flags & kUnitStyleLong) ? 1 : (flags & kUnitStyleShort) ? 2 : 4;
}

// The messages of the control kind the flags name; false for other controls.
struct UnitBoxMessages {
    UINT addString;
    UINT getCurSel;
    UINT findStringExact;
    UINT setCurSel;
};

bool unitBoxMessages(int flags, UnitBoxMessages* messages)
{
    if (flags & kUnitComboBox)
        *messages = {CB_ADDSTRING, CB_GETCURSEL, CB_FINDSTRINGEXACT, CB_SETCURSEL};
    else if (flags & kUnitListBox)
        *messages = {LB_ADDSTRING, LB_GETCURSEL, LB_FINDSTRINGEXACT, LB_SETCURSEL};
    else
        return false;
    return true;
}

} // namespace

void UnitFillControl(HWND dialog, int id, const UnitType* list, int flags)
{
    if (!list || list[0] < 0)
        return;
    int style = unitStyle(flags);
    UnitBoxMessages messages;
    if (unitBoxMessages(flags, &messages)) {
        for (const UnitType* unit = list; *unit >= 0; ++unit)
            SendDlgItemMessage(dialog, id, messages.addString, 0,
                               reinterpret_cast<LPARAM>(UnitGetName(*unit, style)));
    } else if (flags & kUnitWindowText) {
        SetDlgItemText(dialog, id, UnitGetName(list[0], style));
    }
}

UnitType UnitGetSelectedUnit(HWND dialog, int id, const UnitType* list, int flags)
{
    if (!list || list[0] < 0)
        return 0;
    UnitBoxMessages messages;
    if (!unitBoxMessages(flags, &messages))
        return list[0];
    LRESULT selection = SendDlgItemMessage(dialog, id, messages.getCurSel, 0, 0);
    // No selection, or an entry the list does not have: the first unit.
    for (LRESULT index = 0; selection >= 0 && list[index] >= 0; ++index)
        if (index == selection)
            return list[index];
    return list[0];
}

void UnitSelectUnit(HWND dialog, int id, int flags, UnitType unit)
{
    UnitBoxMessages messages;
    if (!unitBoxMessages(flags, &messages))
        return;
    // The whole name: a prefix search would take "mm" for "m".
    LRESULT index = SendDlgItemMessage(dialog, id, messages.findStringExact, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(UnitGetName(unit, unitStyle(flags))));
    if (index >= 0)
        SendDlgItemMessage(dialog, id, messages.setCurSel, static_cast<WPARAM>(index), 0);
}
