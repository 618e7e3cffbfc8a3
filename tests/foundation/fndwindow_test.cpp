// The foundation's windows on the window system, with texts from the built resource library:
// the error box, the progress dialog and the unit controls.
#include "foundation/err.h"
#include "foundation/progdlg.h"
#include "foundation/units.h"

#include "foundation/res.h"
#include "foundation/shared.h"
#include "foundation/uiutil.h"
#include "foundation_test_util.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/display.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shared configuration in a fresh folder, strings and boxes from the window system and the
// built resource library, the window utilities started and an owner window.
class FndWindowTest : public ConfigTest {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        // The library is found before drive C: moves to the test's folder.
        m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_library, nullptr);
        ConfigTest::SetUp();
        FndSetHooks(nullptr);
        ResSetResourceInstance(m_library);
        ErrLoadTexts();
        UiHelpersInit();
        m_owner = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override
    {
        ProgClose();
        ProgSetDialogOps(nullptr);
        DestroyWindow(m_owner);
        UiHelpersTerm();
        ResSetResourceInstance(nullptr);
        FreeLibrary(m_library);
        platform::WinTestClearAnswers();
        ConfigTest::TearDown();
    }
    HWND child(LPCSTR className, DWORD style, int id)
    {
        return CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 150, m_owner,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    HINSTANCE m_library = nullptr;
    HWND m_owner = nullptr;
};

std::string itemText(HWND dialog, int id)
{
    char text[128] = {};
    GetDlgItemText(dialog, id, text, sizeof(text));
    return text;
}

RECT itemRect(HWND dialog, int id)
{
    RECT rect = {};
    UiGetDlgItemRect(dialog, id, &rect);
    return rect;
}

TEST_F(FndWindowTest, ErrorBoxShowsTheResourceTexts)
{
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    struct Case {
        const char* file;
        const char* text;
        int flag;
        const char* caption;
        const char* body;
    };
    const Case cases[] = {
        {"units.c", nullptr, 0, "Internal error (error 1001 in UNITS, line 272)", "The operation could not be completed."},
        {"listman", "Lists", 1, "Lists (error 1001 in LISTMAN, line 272)",
         "A serious error occurred. Save your work under a new name and restart."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        EXPECT_EQ(ErrReport(1001, c.file, 272, c.text, c.flag), IDOK);
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.body);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONHAND | MB_SYSTEMMODAL));
        ASSERT_EQ(platform::WinTestBeeps().size(), 1u);
        EXPECT_EQ(platform::WinTestBeeps()[0], static_cast<UINT>(MB_ICONHAND));
    }
}

// A progress on the window system's dialog, with the owner as parent.
class ProgWindowTest : public FndWindowTest {
protected:
    void SetUp() override
    {
        FndWindowTest::SetUp();
        ProgSetDialogOps(ProgGetWindowDialogOps());
    }
    HWND open(LPCSTR text, int end)
    {
        EXPECT_EQ(ProgOpen(m_owner, "Saving", text, nullptr, 0, end, TRUE), 1);
        return FindWindow(nullptr, "Saving");
    }
    void clickCancel(HWND dialog) { PostMessage(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }
};

TEST_F(ProgWindowTest, DialogDisablesTheParentUntilClosed)
{
    HWND dialog = open(nullptr, 100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(m_owner));
    EXPECT_EQ(itemText(dialog, kProgIdText), "% done");
    EXPECT_EQ(ProgShow(FALSE), TRUE);
    EXPECT_FALSE(IsWindowVisible(dialog));
    ProgClose();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(ProgWindowTest, NumberShowsPercentagesOrPositions)
{
    struct Case {
        const char* text;
        const char* shownAt3;
    };
    for (const Case& c : {Case{nullptr, "30"}, Case{"files", "3"}}) {
        SCOPED_TRACE(c.shownAt3);
        HWND dialog = open(c.text, 10);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(itemText(dialog, kProgIdNumber), "0");
        EXPECT_EQ(ProgSetPosition(3), 1);
        EXPECT_EQ(itemText(dialog, kProgIdNumber), c.shownAt3);
        ProgClose();
    }
}

TEST_F(ProgWindowTest, NumberAndTextAreLaidOutSideBySide)
{
    HWND dialog = open("Copying the slides", 10);
    ASSERT_NE(dialog, nullptr);
    RECT number = itemRect(dialog, kProgIdNumber);
    RECT text = itemRect(dialog, kProgIdText);
    EXPECT_EQ(text.left, number.right + 1);
    EXPECT_EQ(text.top, number.top);
    EXPECT_EQ(text.bottom, number.bottom);
    // A longer text moves the pair to the left to keep it centred.
    ProgSetText("Copying the slides and their notes");
    RECT wider = itemRect(dialog, kProgIdNumber);
    EXPECT_LT(wider.left, number.left);
    EXPECT_EQ(itemText(dialog, kProgIdText), "Copying the slides and their notes");
}

TEST_F(ProgWindowTest, SubRangeMapsOntoTheNumberAndTheBar)
{
    HWND dialog = open(nullptr, 100);
    ASSERT_NE(dialog, nullptr);
    ProgSetPosition(20);
    ProgBeginSubRange(50);
    ProgSetPosition(50);
    EXPECT_EQ(itemText(dialog, kProgIdNumber), "45");
    ProgEndSubRange();
    EXPECT_EQ(itemText(dialog, kProgIdNumber), "70");

    // The bar is filled over 70 % of its width with the button-text colour.
    HWND bar = GetDlgItem(dialog, kProgIdBar);
    UpdateWindow(bar);
    RECT client;
    GetClientRect(bar, &client);
    HDC dc = GetDC(bar);
    int middle = client.bottom / 2;
    int filledEnd = (client.right + 1) * 70 / 100;
    EXPECT_EQ(GetPixel(dc, 0, middle), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, filledEnd - 1, middle), GetSysColor(COLOR_BTNTEXT));
    EXPECT_NE(GetPixel(dc, filledEnd + 1, middle), GetSysColor(COLOR_BTNTEXT));
    ReleaseDC(bar, dc);
}

TEST_F(ProgWindowTest, CancelButtonStopsTheNextPosition)
{
    HWND dialog = open(nullptr, 100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ProgSetPosition(10), 1);
    clickCancel(dialog);
    EXPECT_EQ(ProgSetPosition(20), 0);
    EXPECT_EQ(ProgIsCancelled(), 1);
    EXPECT_EQ(itemText(dialog, kProgIdNumber), "10");
}

TEST_F(ProgWindowTest, EscapeReachesTheDialogThroughThePump)
{
    HWND dialog = open(nullptr, 100);
    ASSERT_NE(dialog, nullptr);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    EXPECT_EQ(ProgSetPosition(20), 0);
    EXPECT_EQ(ProgIsCancelled(), 1);
}

TEST_F(ProgWindowTest, CancelAsksFirstWhenConfirmationIsOn)
{
    HWND dialog = open(nullptr, 100);
    ASSERT_NE(dialog, nullptr);
    ProgSetCancelConfirm(TRUE, nullptr);
    struct Case {
        int answer;
        int next;
    };
    for (const Case& c : {Case{IDNO, 1}, Case{IDYES, 0}}) {
        SCOPED_TRACE(c.answer);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox("Cancel", c.answer);
        clickCancel(dialog);
        EXPECT_EQ(ProgPumpMessages(), c.next);
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Do you want to cancel?");
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    }
}

TEST_F(ProgWindowTest, PumpingLeavesTheQuitRequestToTheApplication)
{
    ASSERT_NE(open(nullptr, 100), nullptr);
    PostQuitMessage(3);
    EXPECT_EQ(ProgSetPosition(10), 1);
    ProgClose();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(FndWindowTest, SharedStartupPlugsInTheDialog)
{
    ASSERT_EQ(SharedStartup(), 1);
    EXPECT_EQ(ProgOpen(m_owner, "Printing", nullptr, nullptr, 0, 100, TRUE), 1);
    EXPECT_NE(FindWindow(nullptr, "Printing"), nullptr);
    ProgClose();
    SharedShutdown();
    EXPECT_EQ(ProgOpen(m_owner, "Printing", nullptr, nullptr, 0, 100, TRUE), 1);
    EXPECT_EQ(FindWindow(nullptr, "Printing"), nullptr);
    ProgClose();
}

std::vector<std::string> boxEntries(HWND box, UINT countMessage, UINT textMessage)
{
    std::vector<std::string> entries;
    LRESULT count = SendMessage(box, countMessage, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        char text[32] = {};
        SendMessage(box, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

TEST_F(FndWindowTest, UnitBoxesFillSelectAndReturnUnits)
{
    struct Case {
        LPCSTR className;
        DWORD style;
        int kind;
        UINT getCount;
        UINT getText;
    };
    const Case cases[] = {
        {"COMBOBOX", CBS_DROPDOWNLIST, kUnitComboBox, CB_GETCOUNT, CB_GETLBTEXT},
        {"LISTBOX", 0, kUnitListBox, LB_GETCOUNT, LB_GETTEXT},
    };
    const UnitType* list = UnitGetUnitList(8);
    int id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        HWND box = child(c.className, c.style, ++id);
        ASSERT_NE(box, nullptr);
        UnitFillControl(m_owner, id, list, c.kind | kUnitStyleShort);
        EXPECT_EQ(boxEntries(box, c.getCount, c.getText),
                  (std::vector<std::string>{"in", "mm", "pi", "pt", "ci", "dd", "ft", "mi", "cm", "m", "km"}));
        // Nothing selected yet: the first unit.
        EXPECT_EQ(UnitGetSelectedUnit(m_owner, id, list, c.kind), UNIT_INCH);
        // "m" is not taken for "mm", nor "mi" for "m".
        for (UnitType unit : {UNIT_METRE, UNIT_MILE, UNIT_MILLIMETRE, UNIT_KILOMETRE}) {
            UnitSelectUnit(m_owner, id, c.kind | kUnitStyleShort, unit);
            EXPECT_EQ(UnitGetSelectedUnit(m_owner, id, list, c.kind), unit);
        }
        EXPECT_EQ(UnitGetSelectedUnit(m_owner, id, nullptr, c.kind), 0);
        DestroyWindow(box);
    }
}

TEST_F(FndWindowTest, UnitNameStylesAndWindowText)
{
    HWND combo = child("COMBOBOX", CBS_DROPDOWNLIST, 310);
    const UnitType points[] = {UNIT_POINT, UNIT_CENTIMETRE, -1};
    UnitFillControl(m_owner, 310, points, kUnitComboBox | kUnitStyleLong);
    UnitFillControl(m_owner, 310, points, kUnitComboBox);
    EXPECT_EQ(boxEntries(combo, CB_GETCOUNT, CB_GETLBTEXT),
              (std::vector<std::string>{"Points", "Centimeters", "point", "centimeter"}));
    UnitSelectUnit(m_owner, 310, kUnitComboBox, UNIT_CENTIMETRE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);

    HWND label = child("STATIC", 0, 311);
    UnitFillControl(m_owner, 311, points, kUnitWindowText | kUnitStyleLong);
    EXPECT_EQ(itemText(m_owner, 311), "Points");
    EXPECT_EQ(UnitGetSelectedUnit(m_owner, 311, points, kUnitWindowText), UNIT_POINT);
    DestroyWindow(label);
    DestroyWindow(combo);
}

} // namespace
