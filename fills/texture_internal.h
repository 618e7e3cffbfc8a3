// What the texture sources share: the module's state and its messages.
#pragma once

#include "fills/texture.h"

#include <string>

// Messages of the texture module (resource strings) and their caption.
enum : UINT {
    kTxrCaption = 22536,
    kTxrBitmapFailed = 22542,  // the bitmap could not be made or the engine failed
    kTxrNoEntry = 22544,       // the engine library has no entry point
    kTxrNoLibrary = 22545,     // the engine library could not be loaded
    kTxrNoDialog = 22546,      // the texture dialog cannot open without the styles file
    kTxrStylesMissing = 22548, // the styles file is missing at start
};

// The most "L", "T" keys read from a list; the files are the user's.
constexpr int kTxrMaxListed = 1000;

struct TxrState {
    std::string stylesFile;
    std::string userFile;
    std::string stylesLibrary;
    TxrParamDef defs[kTxrMaxParams] = {};
};

TxrState& TxrModuleState();
// Builds the files' names and reads the styles library's name, without a message; false when
// the styles file is missing.
bool TxrBuildPaths();
// The value of a key; false when the key is missing.
bool TxrReadValue(const std::string& section, const std::string& key, const std::string& file, std::string* value);
// A warning with the module's caption; task-modal without an owner.
void TxrMessage(HWND owner, UINT text);
