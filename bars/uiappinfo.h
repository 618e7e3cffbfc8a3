// The application record that the shared user-interface layer keeps from start-up: where the
// profile and configuration files live, the identity strings written into their headers and
// the resource id of the default menu; and two small services of the layer, the enabling of a
// dialog's control by id and the layer's option word.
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
    // Not the application's block: the folder of the user's own copies of the configuration
    // files (UiSetUserDir), ending in a backslash when not empty.
    std::string userDir;
};

// Copies the block into the layer's record (null texts become empty) and returns 1.
BOOL UiSetAppInfo(const AppInfoBlock& block);
// The layer's record once UiSetAppInfo has run, otherwise null.
const UiAppInfoRecord* UiGetAppInfo();
// Forgets the record again (application exit and tests).
void UiClearAppInfo();
// The program directory is shared by the users of the machine and only read; the layer's
// configuration files that the program writes (bars, menus, key files, the roll-up layout) are
// the user's own copies in this folder. Empty (the default): the program directory holds them.
void UiSetUserDir(const char* dir);

enum class UiConfigUse { Read, Write };
// The path of one of the layer's configuration files, folder + filePrefix + tail: to write, in
// the user's folder (the program directory without one); to read, the user's copy when it
// exists, else the program directory's. An empty text while the record is not set.
std::string UiConfigFilePath(const char* tail, UiConfigUse use);

// Enables or disables the dialog's control with the id; nothing for a control it lacks.
void UiEnableDlgItem(HWND hDialog, int nId, BOOL bEnable);
// The layer's option word; bit 0 (always set) turns the tool bars' tips on.
DWORD UiLayerOption();
enum : DWORD { UiOptionToolTips = 1 };
