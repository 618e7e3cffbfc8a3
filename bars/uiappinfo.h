// The application record that the shared user-interface layer keeps from start-up: where the
// profile and configuration files live, the identity strings written into their headers and
// the resource id of the default menu.
#pragma once

#include <string>

#include "platform/system/types.h"

// Filled by the application (cleared to zero first) and handed to UiSetAppInfo once; the layer
// keeps copies of the texts, never the pointers.
struct AppInfoBlock {
    const char* profileFile = nullptr;
    const char* programDir = nullptr;
    const char* secondDir = nullptr;
    const char* filePrefix = nullptr;
    const char* title = nullptr;
    const char* version = nullptr;
    DWORD menuResourceId = 0;
};

struct UiAppInfoRecord {
    BOOL initialised = FALSE;
    std::string profileFile;
    std::string programDir;  // ends in a backslash when not empty
    std::string secondDir;   // ends in a backslash when not empty
    std::string filePrefix;
    std::string title;
    std::string version;
    DWORD menuResourceId = 0;
};

// Copies the block into the layer's record (null texts become empty) and returns 1.
BOOL UiSetAppInfo(const AppInfoBlock& block);
// The layer's record once UiSetAppInfo has run, otherwise null.
const UiAppInfoRecord* UiGetAppInfo();
// Forgets the record again (application exit and tests).
void UiClearAppInfo();
// programDir + filePrefix + tail: the path of one of the layer's configuration files, or an
// empty text while the record is not set.
std::string UiConfigFilePath(const char* tail);
