#include "fills/fountainpresets.h"

#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <string>

namespace {

LRESULT comboMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessage(dialog, IDC_FOUNTAIN_PRESETS, message, wParam, lParam);
}

// The edit text of the combo, cut to a preset name's 31 characters.
std::string comboName(HWND dialog)
{
    char name[FOUNTAIN_PRESET_NAME_SIZE] = "";
    GetDlgItemText(dialog, IDC_FOUNTAIN_PRESETS, name, FOUNTAIN_PRESET_NAME_SIZE);
    return name;
}

int findEntry(HWND dialog, const std::string& name)
{
    return static_cast<int>(comboMessage(dialog, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(name.c_str())));
}

// Asks a question of the fountain dialog; true for OK.
bool confirm(HWND dialog, const std::string& text)
{
    std::string caption = ResLoadString(IDS_FOUNTAIN_CAPTION);
    return MessageBox(dialog, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}

} // namespace

void FountainPresetsFillCombo(HWND dialog, const FountainPresets* presets)
{
    char name[FOUNTAIN_PRESET_NAME_SIZE];
    int count = FountainPresetsCount(presets);
    for (int i = 0; i < count; ++i)
        if (FountainPresetGetName(presets, i, name))
            comboMessage(dialog, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

BOOL FountainPresetApply(HWND dialog, const FountainPresets* presets, FillFountain* fountain)
{
    int selected = static_cast<int>(comboMessage(dialog, CB_GETCURSEL, 0, 0));
    return selected >= 0 && FountainPresetGetBody(presets, selected, fountain);
}

void FountainPresetAdd(HWND dialog, FountainPresets* presets, const FillFountain* fountain)
{
    std::string name = comboName(dialog);
    if (name.empty())
        return;
    int found = findEntry(dialog, name);
    if (found < 0) {
        int index = static_cast<int>(comboMessage(dialog, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str())));
        // The list follows the combo's order; a preset that cannot be added takes its name out
        // again, so the two never differ.
        if (index >= 0 && !FountainPresetInsertAt(presets, index, name.c_str(), fountain))
            comboMessage(dialog, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    } else if (confirm(dialog, ResLoadString(IDS_FOUNTAIN_REPLACE_PRESET))) {
        (void)FountainPresetReplaceAt(presets, found, name.c_str(), fountain);
    } else {
        comboMessage(dialog, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    SetFocus(GetDlgItem(dialog, IDC_FOUNTAIN_PRESETS));
}

void FountainPresetDelete(HWND dialog, FountainPresets* presets)
{
    std::string name = comboName(dialog);
    int found = name.empty() ? -1 : findEntry(dialog, name);
    if (found < 0)
        return;
    // The name goes in place of "%s" as plain text: the question is not used as a format.
    std::string question = ResLoadString(IDS_FOUNTAIN_DELETE_PRESET);
    size_t mark = question.find("%s");
    if (mark != std::string::npos)
        question.replace(mark, 2, name);
    if (!confirm(dialog, question))
        return;
    comboMessage(dialog, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
    (void)FountainPresetRemoveAt(presets, found);
}
