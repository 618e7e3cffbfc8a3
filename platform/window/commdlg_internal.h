// What the common dialogs' files share: the extended error of the last call and small helpers
// over the controls of a dialog.
#pragma once

#include "platform/window/commdlg.h"

#include <string>

namespace platform {

// Sets the error CommDlgExtendedError reports (0: none).
void CdlgSetError(DWORD error);

// Checks a record on entry: its size field against the record's size, and the hook and
// template flags (neither supported). Sets the error (or clears it) and says whether to go on.
// `record` null fails as a wrong size.
bool CdlgCheckRecord(const void* record, DWORD sizeField, size_t size, DWORD flags, DWORD hookFlag,
                     DWORD templateFlags);

// The text of a control of `dialog`.
std::string CdlgItemText(HWND dialog, int id);

// Shows or hides, and enables or disables, a control of `dialog` by the record's flags: hidden
// when `hide`, else disabled when `disable`.
void CdlgHideOrDisable(HWND dialog, int id, bool hide, bool disable);

} // namespace platform
