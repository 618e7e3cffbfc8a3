// The open and save dialog extension's names and keyword matching.
#include "filters/ui/opendlg.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/commctrl.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/resourcelibrary.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// What the caller's hook heard: the private messages, the name at OK, its child window and the
// description of a new file type.
struct Heard {
    std::vector<UINT> messages;
    std::string okName;
    LPARAM customData = 0;
    HWND child = nullptr;
    std::string typeText;
};
Heard g_heard;
// How the caller's hook answers: the extra controls it adds to its (empty) part of the dialog,
// the answer to storing the information fields, the folder of a new file type.
bool g_withExtras = false;
int g_frameWidth = 0; // when not 0 the caller's part has a preview frame this wide
UINT_PTR g_storeAnswer = 1;
std::string g_typeFolder;

// The caller's part of the dialog: the more/less button, the information fields below it and
// the view list.
void addExtras(HWND child)
{
    auto add = [child](const char* className, int id, int y, DWORD style) {
        CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, y, 100, 20, child,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    add("BUTTON", OPENDLG_MORE, 0, BS_PUSHBUTTON);
    add("EDIT", OPENDLG_INFO_FIRST, 40, ES_AUTOHSCROLL);
    add("EDIT", OPENDLG_INFO_SECOND, 70, ES_AUTOHSCROLL);
    add("COMBOBOX", OPENDLG_VIEW, 100, CBS_DROPDOWNLIST);
    add("STATIC", OPENDLG_PREVIEW_AREA, 0, SS_BLACKFRAME);
    // The part is as large as its controls, as a template's would be.
    ::SetWindowPos(child, nullptr, 0, 0, 100, 130, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK callerHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_heard.customData = reinterpret_cast<OPENFILENAME*>(lParam)->lCustData;
        g_heard.child = child;
        if (g_withExtras) addExtras(child);
        if (g_frameWidth)
            CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 0, 0, g_frameWidth, 30, child,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(OPENDLG_PREVIEW_FRAME)), nullptr, nullptr);
    }
    if (message >= OPENDLG_OK && message <= OPENDLG_TYPE_CHANGED) g_heard.messages.push_back(message);
    if (message == OPENDLG_OK) g_heard.okName = reinterpret_cast<const char*>(lParam);
    if (message == OPENDLG_STORE_INFO) return g_storeAnswer;
    if (message == OPENDLG_TYPE_CHANGED) {
        auto* change = reinterpret_cast<OpenDlgTypeChange*>(lParam);
        g_heard.typeText = change->typeText;
        strncpy(change->folder, g_typeFolder.c_str(), sizeof change->folder - 1);
    }
    return 0;
}

// What the owner does once the file dialog waits: by default it types the name and confirms.
std::string g_typed;
void typeAndConfirm(HWND dialog)
{
    ::SetDlgItemText(dialog, IDC_FILE_NAME, g_typed.c_str());
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
}
std::function<void(HWND)> g_step;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_step) {
        auto step = std::move(g_step);
        g_step = nullptr;
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

class OpenDlgWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WndRegisterControlClasses();
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "OpenDlgTestOwner";
        RegisterClass(&wc);
        m_owner = CreateWindowEx(0, "OpenDlgTestOwner", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_folder = platform::PathFromHost(testing_support::FreshTempDir("opendlg"));
        m_record.lStructSize = sizeof m_record;
        m_record.hwndOwner = m_owner;
        m_record.lpstrFilter = "Pictures\0*.png;*.jpg\0Every file\0*.*\0";
        m_record.nFilterIndex = 1;
        m_record.lpstrFile = m_file;
        m_record.nMaxFile = sizeof m_file;
        m_record.lpstrInitialDir = m_folder.c_str();
        m_record.Flags = OFN_ENABLEHOOK;
        m_record.lpfnHook = callerHook;
        m_record.lCustData = 77;
        g_heard = Heard{};
        g_withExtras = false;
        g_frameWidth = 0;
        g_storeAnswer = 1;
        g_typeFolder.clear();
        g_typed = "chart";
        g_step = typeAndConfirm;
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        DestroyWindow(m_owner);
    }

    testing_support::ResourceLibrary m_resources;
    HWND m_owner = nullptr;
    std::string m_folder;
    char m_file[MAX_PATH] = {};
    OPENFILENAME m_record{};
};

TEST_F(OpenDlgWrapperTest, TheCallersHookHearsTheNameWithTheTypesExtension)
{
    ASSERT_TRUE(OpenDlgGetSaveName(&m_record, FALSE));
    EXPECT_EQ(std::string(m_file), m_folder + "\\chart.png");
    EXPECT_EQ(g_heard.okName, m_folder + "\\chart.png");
    EXPECT_EQ(g_heard.customData, 77);
    ASSERT_GE(g_heard.messages.size(), 2u);
    EXPECT_EQ(std::vector<UINT>(g_heard.messages.end() - 2, g_heard.messages.end()),
              (std::vector<UINT>{OPENDLG_PREVIEW_STATE, OPENDLG_OK}));
    // The record is the caller's again.
    EXPECT_EQ(m_record.lpfnHook, callerHook);
    EXPECT_EQ(m_record.lCustData, 77);
    EXPECT_EQ(m_record.Flags, static_cast<DWORD>(OFN_ENABLEHOOK));
}

std::string textOf(HWND window)
{
    char text[64] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

LONG heightOf(HWND window)
{
    RECT rc{};
    ::GetWindowRect(window, &rc);
    return rc.bottom - rc.top;
}

// The extra part opens hidden: the more button shows it at the dialog's full size with its
// controls enabled, and hides it again; the view list offers its two entries. Cancelling is
// told to the caller.
TEST_F(OpenDlgWrapperTest, TheMoreButtonShowsAndHidesTheExtraPart)
{
    g_withExtras = true;
    struct Seen {
        std::string hiddenText, shownText;
        bool hiddenEnabled = true, shownEnabled = false, hiddenAgainEnabled = true;
        LONG hidden = 0, shown = 0, hiddenAgain = 0;
        LRESULT viewEntries = 0;
        std::string secondView;
    } seen;
    g_step = [&seen](HWND dialog) {
        HWND child = g_heard.child;
        HWND more = ::GetDlgItem(child, OPENDLG_MORE);
        seen.hiddenText = textOf(more);
        seen.hiddenEnabled = ::IsWindowEnabled(::GetDlgItem(child, OPENDLG_INFO_FIRST)) != 0;
        seen.hidden = heightOf(dialog);
        ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_MORE, BN_CLICKED), reinterpret_cast<LPARAM>(more));
        seen.shownText = textOf(more);
        seen.shownEnabled = ::IsWindowEnabled(::GetDlgItem(child, OPENDLG_INFO_FIRST)) != 0;
        seen.shown = heightOf(dialog);
        ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_MORE, BN_CLICKED), reinterpret_cast<LPARAM>(more));
        seen.hiddenAgainEnabled = ::IsWindowEnabled(::GetDlgItem(child, OPENDLG_INFO_SECOND)) != 0;
        seen.hiddenAgain = heightOf(dialog);
        HWND view = ::GetDlgItem(child, OPENDLG_VIEW);
        seen.viewEntries = ::SendMessage(view, CB_GETCOUNT, 0, 0);
        char entry[32] = {};
        ::SendMessage(view, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
        seen.secondView = entry;
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
    EXPECT_EQ(seen.hiddenText, "&More >>");
    EXPECT_EQ(seen.shownText, "&Less <<");
    EXPECT_FALSE(seen.hiddenEnabled);
    EXPECT_TRUE(seen.shownEnabled);
    EXPECT_FALSE(seen.hiddenAgainEnabled);
    EXPECT_LT(seen.hidden, seen.shown);
    EXPECT_EQ(seen.hiddenAgain, seen.hidden);
    EXPECT_EQ(seen.viewEntries, 2);
    EXPECT_EQ(seen.secondView, "Details");
    EXPECT_EQ(std::count(g_heard.messages.begin(), g_heard.messages.end(), OPENDLG_CANCEL), 1);
    EXPECT_EQ(std::count(g_heard.messages.begin(), g_heard.messages.end(), OPENDLG_OK), 0);
}

// Edited information fields: before the dialog closes the user is asked; Yes has the caller
// store them (a failure is told), No has the name announced again.
TEST_F(OpenDlgWrapperTest, EditedInformationIsStoredWhenTheUserSaysSo)
{
    const struct {
        const char* name;
        int answer;
        UINT_PTR stored;
        UINT told;   // the message the caller hears for the fields
        size_t boxes; // the question, and the warning of a failed store
    } cases[] = {
        {"stored", IDYES, 1, OPENDLG_STORE_INFO, 1},
        {"failing to store", IDYES, 0, OPENDLG_STORE_INFO, 2},
        {"not stored", IDNO, 1, OPENDLG_NAME_CHANGED, 1},
    };
    g_withExtras = true;
    for (const auto& c : cases) {
        g_storeAnswer = c.stored;
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, c.answer);
        g_step = [](HWND dialog) {
            HWND child = g_heard.child;
            ::SetDlgItemText(child, OPENDLG_INFO_FIRST, "new words");
            ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_INFO_FIRST, EN_CHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(child, OPENDLG_INFO_FIRST)));
            typeAndConfirm(dialog);
        };
        g_heard.messages.clear();
        EXPECT_TRUE(OpenDlgGetSaveName(&m_record, FALSE)) << c.name;
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), c.boxes) << c.name;
        EXPECT_EQ(boxes[0].text, "The file's information was changed. Store the changes?") << c.name;
        const auto told = std::find(g_heard.messages.begin(), g_heard.messages.end(), c.told);
        const auto ok = std::find(g_heard.messages.begin(), g_heard.messages.end(), OPENDLG_OK);
        EXPECT_TRUE(told < ok) << c.name;
        EXPECT_EQ(std::count(g_heard.messages.begin(), g_heard.messages.end(), OPENDLG_CANCEL), 0) << c.name;
    }
}

// Another file type: the caller hears its description and may name its folder, which the
// dialog then lists.
TEST_F(OpenDlgWrapperTest, AnotherFileTypeMayMoveTheDialogToItsFolder)
{
    const std::string sounds = m_folder + "\\sounds";
    ASSERT_TRUE(::CreateDirectory(sounds.c_str(), nullptr));
    g_typeFolder = sounds;
    std::string folderShown;
    g_step = [&folderShown](HWND dialog) {
        HWND types = ::GetDlgItem(dialog, IDC_FILE_TYPES);
        ::SendMessage(types, CB_SETCURSEL, 1, 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_FILE_TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        char folder[MAX_PATH] = {};
        ::SendMessage(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
        folderShown = folder;
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
    EXPECT_EQ(g_heard.typeText, "Every file");
    EXPECT_EQ(folderShown, sounds);
}

// The caller paints the preview whenever its area is repainted; the laid-out dialog stands in
// the middle of the screen.
TEST_F(OpenDlgWrapperTest, ThePreviewIsAskedForAtEveryRepaintInACentredDialog)
{
    g_withExtras = true;
    long paintsAsked = 0;
    POINT centre{}, middle{};
    g_step = [&](HWND dialog) {
        const auto paints = [] {
            return std::count(g_heard.messages.begin(), g_heard.messages.end(), OPENDLG_PAINT_PREVIEW);
        };
        const long before = paints();
        HWND area = ::GetDlgItem(g_heard.child, OPENDLG_PREVIEW_AREA);
        ::InvalidateRect(area, nullptr, TRUE);
        ::UpdateWindow(area);
        paintsAsked = paints() - before;
        RECT window{};
        ::GetWindowRect(dialog, &window);
        centre = POINT{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
        middle = POINT{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
    EXPECT_EQ(paintsAsked, 1);
    EXPECT_NEAR(centre.x, middle.x, 1);
    EXPECT_NEAR(centre.y, middle.y, 1);
}

// In an open dialog the preview area shows 100 by 100 pixels inside its frame and keeps its
// bottom left corner; a save dialog leaves it as the caller made it.
TEST_F(OpenDlgWrapperTest, AnOpenDialogsPreviewAreaIsAHundredPixelsSquare)
{
    g_withExtras = true;
    for (bool open : {true, false}) {
        RECT client{}, window{};
        POINT bottomLeft{};
        g_step = [&](HWND dialog) {
            HWND area = ::GetDlgItem(g_heard.child, OPENDLG_PREVIEW_AREA);
            ::GetClientRect(area, &client);
            ::GetWindowRect(area, &window);
            bottomLeft = POINT{window.left, window.bottom};
            ::ScreenToClient(g_heard.child, &bottomLeft);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        if (open) {
            EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
            EXPECT_EQ(client.right - client.left, 100);
            EXPECT_EQ(client.bottom - client.top, 100);
        } else {
            OpenDlgGetSaveName(&m_record, FALSE);
            EXPECT_EQ(window.right - window.left, 100); // as made: 100 by 20
            EXPECT_EQ(window.bottom - window.top, 20);
        }
        EXPECT_EQ(bottomLeft.x, 0) << open;
        EXPECT_EQ(bottomLeft.y, 20) << open;
    }
}

RECT rectIn(HWND dialog, HWND control)
{
    RECT rc{};
    ::GetWindowRect(control, &rc);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// OK and Cancel stand in a column right of the dialog's other controls and inside it, as wide
// as the caller's preview frame or else as an open or a save dialog's buttons are.
TEST_F(OpenDlgWrapperTest, OkAndCancelStandInAColumnOnTheRight)
{
    struct Case {
        const char* name;
        bool open;
        int frameWidth;
        int widthUnits; // when no frame
    };
    const Case cases[] = {
        {"open", true, 0, 110},
        {"save", false, 0, 42},
        {"open with a frame", true, 90, 0},
        {"save with a frame", false, 72, 0},
    };
    for (const Case& c : cases) {
        g_frameWidth = c.frameWidth;
        RECT ok{}, cancel{}, client{}, units{3, 4, c.widthUnits, 0};
        LONG othersRight = 0;
        g_step = [&](HWND dialog) {
            ::MapDialogRect(dialog, &units);
            ok = rectIn(dialog, ::GetDlgItem(dialog, IDOK));
            cancel = rectIn(dialog, ::GetDlgItem(dialog, IDCANCEL));
            ::GetClientRect(dialog, &client);
            for (int id : {IDC_FILE_NAME, IDC_FILE_LIST, IDC_FILE_DIRS, IDC_FILE_TYPES, IDC_FILE_READONLY})
                othersRight = std::max(othersRight, rectIn(dialog, ::GetDlgItem(dialog, id)).right);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        if (c.open)
            OpenDlgGetOpenName(&m_record, FALSE);
        else
            OpenDlgGetSaveName(&m_record, FALSE);
        const LONG width = c.frameWidth ? c.frameWidth : units.right;
        EXPECT_EQ(ok.right - ok.left, width) << c.name;
        EXPECT_EQ(cancel.right - cancel.left, width) << c.name;
        EXPECT_EQ(ok.top, units.left) << c.name;
        EXPECT_EQ(cancel.left, ok.left) << c.name;
        EXPECT_EQ(cancel.top, ok.bottom + units.top) << c.name;
        EXPECT_GE(ok.left, othersRight + units.left) << c.name;
        EXPECT_LE(ok.right, client.right) << c.name << ": inside the dialog";
        EXPECT_LE(cancel.bottom, client.bottom) << c.name;
    }
}

// The index of the dialog's tool bar button that shows this image (-1 when none), and the button.
LRESULT toolButton(HWND bar, int image, TBBUTTON* button)
{
    const LRESULT count = ::SendMessage(bar, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (::SendMessage(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(button)) &&
            button->iBitmap == image)
            return i;
    return -1;
}

void clickToolButton(HWND bar, int image)
{
    TBBUTTON button{};
    RECT rc{};
    const LRESULT i = toolButton(bar, image, &button);
    ASSERT_GE(i, 0) << "no button with image " << image;
    ::SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    const LPARAM middle = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    ::SendMessage(bar, WM_LBUTTONUP, 0, middle);
}

// The details view (the tool bar's button with image 3) chosen in one dialog is chosen again in
// the next ones, until the list view (image 2) is chosen.
TEST_F(OpenDlgWrapperTest, TheDetailsViewChosenLastIsChosenAgain)
{
    struct Step {
        bool detailsAtStart;
        int click; // the image of the button clicked, 0 for none
    };
    const Step steps[] = {{false, 2}, {false, 3}, {true, 0}, {true, 2}, {false, 0}};
    int dialog = 0;
    for (const Step& step : steps) {
        LRESULT details = -1;
        g_step = [&](HWND window) {
            HWND bar = ::FindWindowEx(window, nullptr, TOOLBARCLASSNAME, nullptr);
            ASSERT_NE(bar, nullptr);
            TBBUTTON button{};
            if (toolButton(bar, 3, &button) >= 0)
                details = ::SendMessage(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(button.idCommand), 0);
            if (step.click) clickToolButton(bar, step.click);
            ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
        };
        if (dialog % 2)
            OpenDlgGetSaveName(&m_record, FALSE);
        else
            EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
        if (dialog > 0) {
            EXPECT_EQ(details, step.detailsAtStart ? 1 : 0) << "dialog " << dialog;
        }
        ++dialog;
    }
}

void writeFile(const std::string& path)
{
    HANDLE file = ::CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    ::CloseHandle(file);
}

// The keyword search button lists the files of the type in the dialog's folder in place of its
// file list (the search dialog is confirmed as it stands, without keywords); a folder without
// them is told.
TEST_F(OpenDlgWrapperTest, TheKeywordSearchListsTheFilesFound)
{
    writeFile(m_folder + "\\a.png");
    writeFile(m_folder + "\\b.txt");
    g_withExtras = true;
    std::vector<std::string> listed;
    const std::string picture = m_folder + "\\a.png";
    g_step = [&listed, &picture](HWND dialog) {
        HWND child = g_heard.child;
        HWND search = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, child,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(OPENDLG_SEARCH)), nullptr, nullptr);
        platform::WinTestAnswerDialog(3400, IDOK);
        ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_SEARCH, BN_CLICKED), reinterpret_cast<LPARAM>(search));
        HWND list = ::GetDlgItem(dialog, IDC_FILE_LIST);
        for (LRESULT i = 0; i < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char entry[MAX_PATH] = {};
            ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            listed.push_back(entry);
        }
        // Without the picture nothing is found.
        ::DeleteFile(picture.c_str());
        ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_SEARCH, BN_CLICKED), reinterpret_cast<LPARAM>(search));
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{m_folder + "\\a.png"}));
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No file with these keywords was found.");
}

// While a search's result is listed, the file list and the name edit reach over the folder
// controls, which are hidden; entering another folder brings the folder's listing and the
// layout back, with the details view that showed before.
TEST_F(OpenDlgWrapperTest, ASearchResultTakesTheFolderControlsRoomUntilTheFolderChanges)
{
    writeFile(m_folder + "\\a.png");
    ASSERT_TRUE(::CreateDirectory((m_folder + "\\sub").c_str(), nullptr));
    g_withExtras = true;
    const std::string sub = m_folder + "\\sub";
    g_step = [&sub](HWND dialog) {
        HWND child = g_heard.child;
        HWND list = ::GetDlgItem(dialog, IDC_FILE_LIST);
        HWND name = ::GetDlgItem(dialog, IDC_FILE_NAME);
        const auto place = [dialog](HWND control) {
            RECT rect{};
            ::GetWindowRect(control, &rect);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        const RECT listBefore = place(list), nameBefore = place(name);
        LONG right = 0;
        for (int id : {IDC_FILE_DIRS, IDC_FILE_PATH, IDC_FILE_TOOLBAR})
            right = std::max(right, place(::GetDlgItem(dialog, id)).right);
        ASSERT_GT(right, listBefore.right);
        // The details view shows when the search starts.
        ::SendMessage(dialog, WM_COMMAND, IDC_FILE_VIEW_DETAILS, 0);
        HWND search = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, child,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(OPENDLG_SEARCH)), nullptr, nullptr);
        platform::WinTestAnswerDialog(3400, IDOK);
        ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_SEARCH, BN_CLICKED), reinterpret_cast<LPARAM>(search));
        EXPECT_TRUE(::IsWindowVisible(list));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, IDC_FILE_DETAILS)));
        for (int id : {IDC_FILE_DIRS, IDC_FILE_PATH, IDC_FILE_TOOLBAR})
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, id))) << id;
        const RECT listWide = place(list), nameWide = place(name);
        EXPECT_EQ(listWide.left, listBefore.left);
        EXPECT_EQ(listWide.top, listBefore.top);
        EXPECT_EQ(listWide.bottom, listBefore.bottom);
        EXPECT_EQ(listWide.right, right);
        EXPECT_EQ(nameWide.left, nameBefore.left);
        EXPECT_EQ(nameWide.right, right);

        ::SetDlgItemText(dialog, IDC_FILE_NAME, sub.c_str());
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        const RECT listBack = place(list), nameBack = place(name);
        EXPECT_EQ(listBack.right, listBefore.right);
        EXPECT_EQ(nameBack.right, nameBefore.right);
        for (int id : {IDC_FILE_PATH, IDC_FILE_TOOLBAR})
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, id))) << id;
        // The details view takes the place of both lists again.
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, IDC_FILE_DETAILS)));
        ::SendMessage(dialog, WM_COMMAND, IDC_FILE_VIEW_LIST, 0);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, IDC_FILE_DIRS)));
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
}

// The view list shows the folder's entries as the dialog's list or as its details.
TEST_F(OpenDlgWrapperTest, TheViewListShowsTheListOrTheDetails)
{
    g_withExtras = true;
    g_step = [](HWND dialog) {
        HWND child = g_heard.child;
        HWND view = ::GetDlgItem(child, OPENDLG_VIEW);
        ASSERT_EQ(::SendMessage(view, CB_GETCOUNT, 0, 0), 2);
        for (int entry : {1, 0, 1}) {
            SCOPED_TRACE(entry);
            ::SendMessage(view, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
            ::SendMessage(child, WM_COMMAND, MAKEWPARAM(OPENDLG_VIEW, CBN_SELCHANGE), reinterpret_cast<LPARAM>(view));
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, IDC_FILE_DETAILS)) != FALSE, entry == 1);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, IDC_FILE_LIST)) != FALSE, entry == 0);
        }
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(OpenDlgGetOpenName(&m_record, FALSE), 1);
}

// The search reads the keywords of each file of the type through the caller and keeps those
// that match; with every folder it goes down the folders below, depth first.
TEST(OpenDlgSearchTest, FilesOfTheTypeWhoseKeywordsMatch)
{
    const std::string folder = platform::PathFromHost(testing_support::FreshTempDir("opendlg-search"));
    ASSERT_TRUE(::CreateDirectory((folder + "\\sub").c_str(), nullptr));
    for (const char* name : {"\\red.png", "\\blue.png", "\\plain.png", "\\red.jpg", "\\sub\\deep.png"})
        writeFile(folder + name);
    const std::map<std::string, std::string> keywords = {
        {"red.png", "Red, Warm"}, {"blue.png", "blue"}, {"red.jpg", "red"}, {"deep.png", "red, blue"}};
    OpenDlgSearch search;
    search.folder = folder + "\\";
    search.extension = "png";
    search.keywordsOf = [&keywords](const std::string& path, std::string* text) {
        const auto it = keywords.find(path.substr(path.find_last_of('\\') + 1));
        if (it == keywords.end()) return false;
        *text = it->second;
        return true;
    };
    const struct {
        const char* expression;
        bool allFolders;
        std::vector<std::string> found;
    } cases[] = {
        {"red", false, {"\\red.png"}},
        {"red", true, {"\\red.png", "\\sub\\deep.png"}},
        {"red+blue , warm", true, {"\\red.png", "\\sub\\deep.png"}},
        {"", false, {"\\blue.png", "\\plain.png", "\\red.png"}},
        {"green", true, {}},
    };
    for (const auto& c : cases) {
        search.expression = c.expression;
        search.allFolders = c.allFolders;
        std::vector<std::string> expected;
        for (const std::string& name : c.found) expected.push_back(folder + name);
        EXPECT_EQ(OpenDlgSearchFiles(search), expected) << c.expression << " " << c.allFolders;
    }
}

TEST(OpenDlgNameTest, TypedNamesGetTheTypesExtensionAndTheFolder)
{
    struct Case {
        const char* name;
        const char* typed;
        bool severalFiles;
        const char* expected; // null: no name
    };
    const Case cases[] = {
        {"no extension gets the default", "chart", false, "C:\\work\\chart.png"},
        {"a bare dot is dropped", "chart.", false, "C:\\work\\chart.png"},
        {"an extension of the type stays", "chart.JPG", false, "C:\\work\\chart.JPG"},
        {"another extension gets the default after it", "chart.txt", false, "C:\\work\\chart.txt.png"},
        {"blanks are trimmed", " \tchart.png \t", false, "C:\\work\\chart.png"},
        {"with several files the first word counts", "a.png b.png", true, "C:\\work\\a.png"},
        {"a full path keeps its folder", "D:\\other\\x.png", false, "D:\\other\\x.png"},
        {"wildcards give no name", "*.png", false, nullptr},
        {"nothing typed gives no name", "  ", false, nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        const bool built = OpenDlgBuildName(c.typed, "*.png;*.jpg", "png", c.severalFiles, "C:\\work", &name);
        EXPECT_EQ(built, c.expected != nullptr) << c.name;
        if (c.expected) {
            EXPECT_EQ(name, c.expected) << c.name;
        }
    }
    std::string any;
    ASSERT_TRUE(OpenDlgBuildName("notes.txt", "*.*", "png", false, "C:\\work", &any));
    EXPECT_EQ(any, "C:\\work\\notes.txt");
    EXPECT_FALSE(OpenDlgBuildName("a", "*.png", "png", false, std::string(260, 'x').c_str(), &any));
}

TEST(OpenDlgKeywordTest, TermsReadLeftToRightAsOrAndAnd)
{
    struct Case {
        const char* keywords;
        bool matches;
    };
    const Case cases[] = {
        {"a", true},
        {"b, c", true},
        {"x, c, b", true},
        {"b", false},
        {"c", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenDlgMatchKeywords("a,B+c", c.keywords), c.matches) << c.keywords;
    EXPECT_TRUE(OpenDlgMatchKeywords("  ", "anything"));
    EXPECT_TRUE(OpenDlgMatchKeywords("red + blue", "Blue ,RED"));
}

} // namespace
