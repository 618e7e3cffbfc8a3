// The colour dialog's palette menu: naming and deleting the colour in the user palette, and a
// new, opened or saved user palette file (through the palette file commands).
#include "colourui/colordialog.h"

#include "colourui/halftonedialog.h"
#include "colourui/palettefiles.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

enum : UINT {
    kPaletteMenu = 14338,
    kCaption = 14336,
    kConfirmDelete = 14429,
};

// The strip shows the user palette from its start again and the view follows it.
void showNewPalette(HWND dialog, ClrColorDialogRecord* record)
{
    ::SendMessage(record->strip, CCM_SELECTENTRY, 0, 0);
    ClrLayoutColorView(dialog, record);
    ::InvalidateRect(record->strip, nullptr, TRUE);
}

BOOL confirmDelete(HWND dialog, LPCSTR name)
{
    char text[256];
    std::snprintf(text, sizeof text, ResLoadString(kConfirmDelete), name);
    char caption[64];
    lstrcpyn(caption, ResLoadString(kCaption), sizeof caption);
    return ::MessageBox(dialog, text, caption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void deleteColour(HWND dialog, ClrColorDialogRecord* record)
{
    ColorContext* context = record->context;
    char name[PAL_NAME_SIZE] = {};
    ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, name, sizeof name);
    const int index = PalFindColorAndName(context, PalTypeUser, record->colour, name);
    if (index < 0 || !confirmDelete(dialog, name))
        return;
    ::SendMessage(record->strip, CCM_SELECTENTRY, static_cast<WPARAM>(index), 0);
    ::SendMessage(record->strip, CCM_DELETEENTRY, 0, 0);
    if (PalGetCount(context, PalTypeUser) == 0) {
        if (context->ownerWindow != nullptr)
            ::SendMessage(context->ownerWindow, PAL_RELOADED_MESSAGE, 0, 0);
    } else {
        ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_STRIP, 0);
    }
}

} // namespace

BOOL ClrPaletteMenuCommand(HWND dialog, ClrColorDialogRecord* record, int command)
{
    ColorContext* context = record->context;
    switch (command) {
    case ClrCmdNameColour: {
        int index = PalFindColor(context, PalTypeUser, record->colour, nullptr, 0);
        if (index < 0)
            index = PalGetCount(context, PalTypeUser);
        char name[PAL_NAME_SIZE] = {};
        ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, name, sizeof name);
        ColorValue colour = *record->colour;
        PalSetEntry(context, index, &colour, name);
        ::InvalidateRect(record->strip, nullptr, TRUE);
        break;
    }
    case ClrCmdDeleteColour:
        deleteColour(dialog, record);
        break;
    case ClrCmdNewPalette:
    case ClrCmdOpenPalette:
        if (ClrOpenPalette(context, dialog, nullptr, TRUE, command == ClrCmdNewPalette)) {
            showNewPalette(dialog, record);
            // A new palette is written once the strip and the view show it.
            if (command == ClrCmdNewPalette)
                ClrSavePalette(context, dialog, FALSE);
        }
        break;
    case ClrCmdSavePaletteAs:
    case ClrCmdSavePalette:
        ClrSavePalette(context, dialog, command == ClrCmdSavePaletteAs);
        break;
    default:
        return FALSE;
    }
    ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog), record->notifyValue);
    return TRUE;
}

void ClrShowPaletteMenu(HWND dialog, ClrColorDialogRecord* record)
{
    HMENU menu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(kPaletteMenu));
    if (menu == nullptr)
        return;
    ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, record->name, sizeof record->name);
    RECT button{};
    ::GetWindowRect(::GetDlgItem(dialog, IDC_CLRDLG_PALETTE_BUTTON), &button);
    HMENU popup = ::GetSubMenu(menu, 0);
    ClrEnableColorMenus(record, popup, FALSE);
    const int command = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, button.left, button.bottom, 0, dialog, nullptr);
    ::DestroyMenu(menu);
    if (command != 0)
        ClrPaletteMenuCommand(dialog, record, command);
}

int ClrFindEntryByName(ColorContext* context, int type, LPCSTR text, int current)
{
    if (text == nullptr || text[0] == 0)
        return current;
    char wanted[PAL_NAME_SIZE];
    lstrcpyn(wanted, text, sizeof wanted);
    const bool number = std::isdigit(static_cast<unsigned char>(wanted[0])) != 0;
    int remembered = -1;
    const int count = PalGetCount(context, type);
    for (int i = 0; i < count; ++i) {
        char stored[PAL_NAME_SIZE] = {};
        char name[PAL_NAME_SIZE] = {};
        if (!PalGetEntry(context, type, i, nullptr, stored, sizeof stored))
            continue;
        PalMakeEntryName(name, sizeof name, stored, type);
        if (!ClrInkNameMatches(name, wanted))
            continue;
        if (!number)
            return i;
        // A number matches where it starts a number of the name: 185 is not the end of 1185.
        const char* at = std::strstr(name, wanted);
        if (at == name || !std::isdigit(static_cast<unsigned char>(at[-1])))
            return i;
        remembered = i;
    }
    return remembered >= 0 ? remembered : current;
}

void ClrSearchEntry(HWND dialog, ClrColorDialogRecord* record)
{
    char text[PAL_NAME_SIZE] = {};
    ::GetDlgItemText(dialog, IDC_CLRDLG_SEARCH, text, sizeof text);
    const int current = static_cast<int>(::SendMessage(record->mainView, CCM_GETSELECTION, 0, 0));
    const int found = ClrFindEntryByName(record->context, ClrNamePaletteType(record->context->dialogByte), text, current);
    if (found == current || found < 0)
        return;
    ::SendMessage(record->mainView, CCM_SELECTENTRY, static_cast<WPARAM>(found), 0);
    record->searching = TRUE;
    ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_MAIN, 0);
    record->searching = FALSE;
}
