// Helpers shared by the foundation tests: string and message-box hooks that record what the
// foundation asked for, and a memory level opened and closed around each test.
#pragma once

#include "foundation/fndhooks.h"
#include "foundation/mem.h"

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
