// Settings written in a burst: the user's configuration seeded at a first start, everything the
// program keeps as it ends. Each profile or registry write rewrites its whole file and syncs it
// to disk; a burst of a hundred keys would sync the same file a hundred times. While a batch is
// open, profile and registry changes are kept in memory (and read back from there), and when
// the outermost batch closes each changed file is written once, atomically, with one sync.
#pragma once

#include "platform/system/types.h"

namespace platform {

class SettingsBatch {
public:
    SettingsBatch();
    // Closes the batch when Close was not called.
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    // Writes what the batch holds, unless an outer batch is still open. FALSE with the last
    // error when a file could not be written; the other files are written all the same, and a
    // file that failed keeps its old content.
    BOOL Close();

private:
    bool m_open = true;
};

// Whether a batch is open (for the profile and registry modules).
bool SettingsBatchIsOpen();

} // namespace platform
