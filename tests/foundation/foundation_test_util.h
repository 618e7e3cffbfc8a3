// Helpers shared by the foundation tests: string and message-box hooks that record what the
// foundation asked for, and a memory level opened and closed around each test.
#pragma once

#include "foundation/fndhooks.h"
#include "foundation/mem.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct RecordedBox {
    std::string text;
    std::string caption;
    UINT style;
};

// The hooks of one test: strings from a table, boxes recorded and answered.
class FndTestHooks {
public:
    FndTestHooks();
    ~FndTestHooks();

    std::map<UINT, std::string> strings;
    std::vector<RecordedBox> boxes;
    std::vector<UINT> beeps;
    int boxAnswer = 1;
    int busyDepth = 0;
    int busyCalls = 0;

private:
    static FndTestHooks* s_current;
    static int loadString(UINT id, LPSTR buffer, int size);
    static int messageBox(LPCSTR text, LPCSTR caption, UINT style);
    static void messageBeep(UINT type);
    static void beginBusy();
    static void endBusy();
};

// Opens a memory level for the test and closes it afterwards, so every test starts with fresh
// handle tables.
class MemLevelTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override { MemTerm(); }
};

// The folder for temporary files of the foundation tests.
std::string FndTestTempDir();

// A fixture with the shared configuration in a fresh folder: drive C: is the test's folder,
// the registry store, the private temporary folder, the per-user configuration folder and the
// named objects live inside it, and "ConfigDir" names C:\APP\CONFIG, which holds an
// "orvexapp.ini" (lower case on disk). Strings and message boxes go to the test hooks.
class ConfigTest : public testing_support::DriveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces app/config/orvexapp.ini with the given text.
    void writeAppIni(const std::string& text);
    // Sets "ConfigDir" (a null text removes the value) and forgets what the configuration
    // located or cached before.
    void setConfigDir(const char* folder);

    FndTestHooks hooks;

private:
    std::string m_savedDriveC;
    std::string m_savedNamedObjects;
    bool m_hadNamedObjects = false;
};

// The shared configuration with temporary storage started over a memory level: the private
// temporary folder exists and is cleaned up, for tests of what keeps data in temporary files.
class TmpStorageTest : public ConfigTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
