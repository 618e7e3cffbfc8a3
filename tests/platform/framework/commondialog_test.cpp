// The common dialogs through their framework objects: the file dialog listing a folder by its
// filters and returning the typed name, the overwrite question, the find and replace dialogs
// sending the registered message with their flags, the font dialog's choice and the printer set-up.
#include "dialogfixture.h"
#include "filedialogdriver.h"

#include "platform/framework/filedialog.h"
#include "platform/framework/findreplacedialog.h"
#include "platform/framework/fontdialog.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "platform/window/commdlg.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <utime.h>

namespace {

UINT g_msgFindReplace = 0;

// The owner of the dialogs: it records the find dialogs' messages.
class COwnerWnd : public CIdleOwnerWnd {
public:
    struct FindMessage {
        DWORD flags;
        std::string findWhat;
        std::string replaceWith;
        CFindReplaceDialog* pNotifier;
    };
    std::vector<FindMessage> m_finds;

protected:
    LRESULT OnFindReplace(WPARAM, LPARAM lParam)
    {
        auto* fr = reinterpret_cast<FINDREPLACE*>(lParam);
        m_finds.push_back(FindMessage{fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : "",
                                      CFindReplaceDialog::GetNotifier(lParam)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CIdleOwnerWnd)
    ON_REGISTERED_MESSAGE(g_msgFindReplace, OnFindReplace)
END_MESSAGE_MAP()

std::vector<std::string> ListItems(HWND dlg, int id)
{
    std::vector<std::string> items;
    HWND list = ::GetDlgItem(dlg, id);
    int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[MAX_PATH] = {};
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::string ItemText(HWND dlg, int id)
{
    char text[MAX_PATH] = {};
    ::GetDlgItemText(dlg, id, text, sizeof(text));
    return text;
}

class CommonDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        g_msgFindReplace = ::RegisterWindowMessage(FINDMSGSTRING);
        ASSERT_TRUE(m_dlgOwner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Dialog owner",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
        m_hostDir = testing_support::TestTempDir();
        for (const char* name : {"a.txt", "b.txt", "c.dat"})
            std::ofstream(m_hostDir + "/" + name) << name;
        std::filesystem::create_directory(m_hostDir + "/sub");
        std::ofstream(m_hostDir + "/sub/d.txt") << "d";
        m_folder = platform::PathFromHost(m_hostDir);
    }
    void TearDown() override
    {
        m_dlgOwner.DestroyWindow();
        std::error_code error;
        std::filesystem::remove_all(m_hostDir, error);
        DialogFixture::TearDown();
    }

    COwnerWnd m_dlgOwner;
    std::string m_hostDir;
    std::string m_folder; // the same folder as a program path
};

const char kTextFilter[] = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";

TEST_F(CommonDialogTest, TheFileDialogListsTheFolderByTheFilterAndReturnsTheTypedName)
{
    // The default extension comes as a pattern, the way the program's string gives it.
    CFileDialog dlg(TRUE, "*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, &m_dlgOwner);
    dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
    std::vector<std::string> files, folders;
    std::string shownName, shownFolder;
    bool readOnlyShown = true;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        files = ListItems(hDlg, IDC_FILE_LIST);
        folders = ListItems(hDlg, IDC_FILE_DIRS);
        shownName = ItemText(hDlg, IDC_FILE_NAME);
        shownFolder = ItemText(hDlg, IDC_FILE_PATH);
        readOnlyShown = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_FILE_READONLY)) != 0;
        Type("notes");
        Key(VK_RETURN);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"[..]", "[sub]"}));
    EXPECT_EQ(shownName, "*.txt");
    // The user reads the folder as the host system names it.
    EXPECT_EQ(shownFolder, m_hostDir);
    EXPECT_FALSE(readOnlyShown) << "OFN_HIDEREADONLY";
    EXPECT_EQ(std::string(dlg.GetPathName()), m_folder + "\\notes.txt");
    EXPECT_STREQ(dlg.GetFileName(), "notes.txt");
    EXPECT_STREQ(dlg.GetFileExt(), "txt");
    EXPECT_STREQ(dlg.GetFileTitle(), "notes");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 1u);
    EXPECT_FALSE(dlg.m_ofn.Flags & OFN_EXTENSIONDIFFERENT);
}

TEST_F(CommonDialogTest, TheFileDialogFollowsTheChosenFilterAndFolderAndAFileClickedIsReturned)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kTextFilter, &m_dlgOwner);
    dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
    std::vector<std::string> allFiles, subFiles;
    std::string shownFolder;
    bool readOnlyShown = false;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        readOnlyShown = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_FILE_READONLY)) != 0;
        HWND types = ::GetDlgItem(hDlg, IDC_FILE_TYPES);
        ::SendMessage(types, CB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        allFiles = ListItems(hDlg, IDC_FILE_LIST);
        // Into the sub-folder by a double click on its entry.
        HWND dirs = ::GetDlgItem(hDlg, IDC_FILE_DIRS);
        ::SendMessage(dirs, LB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_DIRS, LBN_DBLCLK), reinterpret_cast<LPARAM>(dirs));
        subFiles = ListItems(hDlg, IDC_FILE_LIST);
        shownFolder = ItemText(hDlg, IDC_FILE_PATH);
        HWND list = ::GetDlgItem(hDlg, IDC_FILE_LIST);
        ::SendMessage(list, LB_SETCURSEL, 0, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(readOnlyShown);
    EXPECT_EQ(allFiles, (std::vector<std::string>{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(subFiles, (std::vector<std::string>{"d.txt"}));
    EXPECT_EQ(shownFolder, m_hostDir + "/sub");
    EXPECT_EQ(std::string(dlg.GetPathName()), m_folder + "\\sub\\d.txt");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
}

// The Details button shows, in place of the two lists, the folders and then the files that the
// filter lists, each with its size in kilobytes (a started one counted whole), its type and its
// date; a folder is entered by a double click there, a file chosen by a click; List brings the
// two lists back.
TEST_F(CommonDialogTest, TheDetailsViewShowsTheFoldersAndFilesWithSizeTypeAndDate)
{
    std::ofstream(m_hostDir + "/big.txt") << std::string(3000, 'x');
    std::ofstream(m_hostDir + "/empty.txt");
    std::ofstream(m_hostDir + "/sub/kilo.txt") << std::string(1024, 'x');
    // b.txt last changed at a known moment, read back in local time.
    const time_t changed = 1700000000;
    const std::string bPath = m_hostDir + "/b.txt";
    struct utimbuf times{changed, changed};
    ASSERT_EQ(::utime(bPath.c_str(), &times), 0);
    struct tm local{};
    localtime_r(&changed, &local);
    char changedText[32];
    std::strftime(changedText, sizeof(changedText), "%Y-%m-%d %H:%M", &local);

    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kTextFilter, &m_dlgOwner);
    dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
    std::vector<std::vector<std::string>> topRows, subRows;
    bool listsHidden = false, detailsShownFirst = true, listsBack = false, detailsChecked = false;
    std::string clickedName;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        detailsShownFirst = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_FILE_DETAILS)) != 0;
        ClickViewButton(hDlg, IDC_FILE_VIEW_DETAILS);
        detailsChecked = ::SendDlgItemMessage(hDlg, IDC_FILE_TOOLBAR, TB_ISBUTTONCHECKED, IDC_FILE_VIEW_DETAILS, 0) != 0;
        listsHidden = DetailsShown(hDlg);
        topRows = DetailRows(hDlg);
        ClickDetailRow(hDlg, "sub", true);
        subRows = DetailRows(hDlg);
        ClickDetailRow(hDlg, "kilo.txt");
        clickedName = ItemText(hDlg, IDC_FILE_NAME);
        ClickViewButton(hDlg, IDC_FILE_VIEW_LIST);
        listsBack = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_FILE_LIST)) &&
                    !::IsWindowVisible(::GetDlgItem(hDlg, IDC_FILE_DETAILS));
        Key(VK_RETURN);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(detailsShownFirst);
    EXPECT_TRUE(detailsChecked);
    EXPECT_TRUE(listsHidden);
    ASSERT_EQ(topRows.size(), 6u);
    const std::vector<std::vector<std::string>> expectedTop = {
        {"..", "", "Folder"},          {"sub", "", "Folder"},       {"a.txt", "1 KB", "TXT File"},
        {"b.txt", "1 KB", "TXT File"}, {"big.txt", "3 KB", "TXT File"}, {"empty.txt", "0 KB", "TXT File"},
    };
    for (size_t i = 0; i < topRows.size(); ++i) {
        EXPECT_EQ(std::vector<std::string>(topRows[i].begin(), topRows[i].begin() + 3), expectedTop[i]) << i;
        EXPECT_EQ(topRows[i][3].size(), 16u) << topRows[i][0] << ": " << topRows[i][3];
    }
    EXPECT_EQ(topRows[3][3], changedText);
    ASSERT_EQ(subRows.size(), 3u);
    EXPECT_EQ(subRows[0][0], "..");
    EXPECT_EQ((std::vector<std::string>{subRows[1][0], subRows[1][1]}), (std::vector<std::string>{"d.txt", "1 KB"}));
    EXPECT_EQ((std::vector<std::string>{subRows[2][0], subRows[2][1]}), (std::vector<std::string>{"kilo.txt", "1 KB"}));
    EXPECT_EQ(clickedName, "kilo.txt");
    EXPECT_TRUE(listsBack);
    EXPECT_EQ(std::string(dlg.GetPathName()), m_folder + "\\sub\\kilo.txt");
}

TEST_F(CommonDialogTest, OpeningAMissingFileWithFileMustExistAsksAgain)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kTextFilter, &m_dlgOwner);
    dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_dlgOwner.m_steps.push_back([](HWND) {
        Type("missing.txt");
        Key(VK_RETURN);
    });
    m_dlgOwner.m_steps.push_back([](HWND) { Key(VK_ESCAPE); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_NE(platform::WinTestMessageBoxes()[0].text.find("File not found."), std::string::npos);
}

TEST_F(CommonDialogTest, ANameStartingAtTheRootIsTakenFromTheDrivesRootWithEitherSeparator)
{
    // A name typed without a drive, from the root: "\dir\x" or, as a user of this host types it, "/dir/x".
    std::string rooted = m_folder.substr(2) + "\\sub\\e.txt";
    std::string slashed = rooted;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    for (const std::string& typed : {rooted, slashed}) {
        // A name taken from the wrong folder brings up "Path does not exist." and the dialog stays.
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, &m_dlgOwner);
        dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
        m_dlgOwner.m_steps.push_back([&typed](HWND) {
            Type(typed.c_str());
            Key(VK_RETURN);
        });
        m_dlgOwner.m_steps.push_back([](HWND) { Key(VK_ESCAPE); });
        EXPECT_EQ(dlg.DoModal(), IDOK) << typed;
        m_dlgOwner.m_steps.clear();
        EXPECT_EQ(std::string(dlg.GetPathName()), m_folder + "\\sub\\e.txt") << typed;
    }
}

TEST_F(CommonDialogTest, SavingOverAnExistingFileAsksFirst)
{
    struct Case {
        int answer;
        INT_PTR result;
        const char* what;
    };
    for (const Case& c : {Case{IDNO, IDCANCEL, "no keeps the dialog open"}, Case{IDYES, IDOK, "yes replaces"}}) {
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, c.answer);
        CFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, &m_dlgOwner);
        dlg.m_ofn.lpstrInitialDir = m_folder.c_str();
        m_dlgOwner.m_steps.push_back([](HWND) {
            Type("a");
            Key(VK_RETURN);
        });
        m_dlgOwner.m_steps.push_back([](HWND) { Key(VK_ESCAPE); });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        m_dlgOwner.m_steps.clear();
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, m_hostDir + "/a.txt already exists.\nDo you want to replace it?");
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].caption, "Save As");
    }
}

TEST_F(CommonDialogTest, FileDialogErrorsAreReportedWithoutADialog)
{
    char buffer[5] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof(ofn) - 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof(buffer);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    ofn.lStructSize = sizeof(ofn);
    ofn.Flags = OFN_ENABLEHOOK;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));

    // A name longer than the buffer: the size needed is in its first word.
    ofn.Flags = 0;
    ofn.hwndOwner = m_dlgOwner.m_hWnd;
    ofn.lpstrInitialDir = m_folder.c_str();
    m_dlgOwner.m_steps.push_back([](HWND) {
        Type("long.txt");
        Key(VK_RETURN);
    });
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    std::memcpy(&needed, buffer, sizeof(needed));
    EXPECT_EQ(needed, m_folder.size() + sizeof("\\long.txt"));
}

TEST_F(CommonDialogTest, TheFindDialogSendsTheRegisteredMessageWithItsFlags)
{
    auto* pDlg = new CFindReplaceDialog;
    ASSERT_TRUE(pDlg->Create(TRUE, "cat", nullptr, FR_DOWN | FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, &m_dlgOwner));
    HWND hDlg = pDlg->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hDlg));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_FIND_WHOLEWORD)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_FIND_UP)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_FIND_MATCHCASE)));
    EXPECT_EQ(ItemText(hDlg, IDC_FIND_WHAT), "cat");

    // The text is selected in the focused edit: typing replaces it; Tab reaches the match case
    // box, Space checks it, Enter presses Find Next.
    ::SetFocus(::GetDlgItem(hDlg, IDC_FIND_WHAT));
    ::SendDlgItemMessage(hDlg, IDC_FIND_WHAT, EM_SETSEL, 0, -1);
    Type("dog");
    Key(VK_TAB);
    Key(VK_SPACE);
    Key(VK_RETURN);
    Pump();
    ASSERT_EQ(m_dlgOwner.m_finds.size(), 1u);
    const COwnerWnd::FindMessage& found = m_dlgOwner.m_finds[0];
    EXPECT_EQ(found.flags, static_cast<DWORD>(FR_FINDNEXT | FR_MATCHCASE | FR_DOWN | FR_HIDEUPDOWN | FR_HIDEWHOLEWORD));
    EXPECT_EQ(found.findWhat, "dog");
    EXPECT_EQ(found.pNotifier, pDlg);
    EXPECT_STREQ(pDlg->GetFindString(), "dog");
    EXPECT_TRUE(pDlg->MatchCase());

    // The dialog object frees itself with its window: its address is taken while it lives.
    const auto frAddress = reinterpret_cast<LPARAM>(&pDlg->m_fr);
    Key(VK_ESCAPE);
    Pump();
    ASSERT_EQ(m_dlgOwner.m_finds.size(), 2u);
    EXPECT_TRUE(m_dlgOwner.m_finds[1].flags & FR_DIALOGTERM);
    EXPECT_EQ(m_dlgOwner.m_finds[1].pNotifier, pDlg) << "the owner hears of the end while the object lives";
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(frAddress), nullptr) << "the object went with its window";
}

TEST_F(CommonDialogTest, TheReplaceDialogReportsReplaceAndReplaceAllWithBothTexts)
{
    char findWhat[128] = "old";
    char replaceWith[128] = "new";
    FINDREPLACE fr{};
    fr.lStructSize = sizeof(fr);
    fr.hwndOwner = m_dlgOwner.m_hWnd;
    fr.Flags = FR_HIDEUPDOWN | FR_HIDEWHOLEWORD;
    fr.lpstrFindWhat = findWhat;
    fr.wFindWhatLen = sizeof(findWhat);
    fr.lpstrReplaceWith = replaceWith;
    fr.wReplaceWithLen = sizeof(replaceWith);
    HWND hDlg = ReplaceText(&fr);
    ASSERT_NE(hDlg, nullptr);
    ::SetDlgItemText(hDlg, IDC_REPLACE_WITH, "newer");
    ::SendDlgItemMessage(hDlg, IDC_FIND_REPLACE, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(hDlg, IDC_FIND_REPLACEALL, BM_CLICK, 0, 0);
    ::SetDlgItemText(hDlg, IDC_FIND_WHAT, "");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_FIND_REPLACEALL))) << "nothing to find";
    ::SendMessage(hDlg, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(m_dlgOwner.m_finds.size(), 3u);
    EXPECT_EQ(m_dlgOwner.m_finds[0].flags & (FR_REPLACE | FR_REPLACEALL | FR_FINDNEXT), static_cast<DWORD>(FR_REPLACE));
    EXPECT_EQ(m_dlgOwner.m_finds[1].flags & (FR_REPLACE | FR_REPLACEALL | FR_FINDNEXT), static_cast<DWORD>(FR_REPLACEALL));
    EXPECT_EQ(m_dlgOwner.m_finds[1].findWhat, "old");
    EXPECT_EQ(m_dlgOwner.m_finds[1].replaceWith, "newer");
    EXPECT_EQ(m_dlgOwner.m_finds[1].pNotifier, nullptr) << "a record of the caller's own";
    EXPECT_TRUE(m_dlgOwner.m_finds[2].flags & FR_DIALOGTERM);
    EXPECT_FALSE(::IsWindow(hDlg));

    fr.wFindWhatLen = 0;
    EXPECT_EQ(FindText(&fr), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FRERR_BUFFERLENGTHZERO));
}

int CALLBACK FirstFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<std::string*>(lParam) = logFont->lfFaceName;
    return 0;
}

TEST_F(CommonDialogTest, TheFontDialogOffersTheInstalledFacesAndReturnsTheChoice)
{
    std::string face;
    HDC hdc = ::GetDC(nullptr);
    EnumFontFamilies(hdc, nullptr, FirstFace, reinterpret_cast<LPARAM>(&face));
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    ASSERT_FALSE(face.empty());

    LOGFONT initial{};
    std::strncpy(initial.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    initial.lfHeight = -MulDiv(12, dpi, 72);
    CFontDialog dlg(&initial, CF_EFFECTS | CF_SCREENFONTS, nullptr, &m_dlgOwner);
    std::string shownFace, shownSize;
    int faces = 0;
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        shownFace = ItemText(hDlg, IDC_FONT_FACE);
        shownSize = ItemText(hDlg, IDC_FONT_SIZE);
        faces = static_cast<int>(::SendDlgItemMessage(hDlg, IDC_FONT_FACE, CB_GETCOUNT, 0, 0));
        ::SetDlgItemText(hDlg, IDC_FONT_SIZE, "big");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); // refused: not a number
        ::SetDlgItemText(hDlg, IDC_FONT_SIZE, "14");
        ::SendDlgItemMessage(hDlg, IDC_FONT_STYLE, CB_SETCURSEL, 2, 0); // Bold
        ::CheckDlgButton(hDlg, IDC_FONT_UNDERLINE, BST_CHECKED);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownFace, face);
    EXPECT_EQ(shownSize, "12");
    EXPECT_GE(faces, 1);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, "Size must be a number.");
    EXPECT_STREQ(dlg.GetFaceName(), face.c_str());
    EXPECT_EQ(dlg.GetSize(), 140);
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_FALSE(dlg.IsItalic());
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_STREQ(dlg.GetStyleName(), "Bold");
    LOGFONT chosen{};
    dlg.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfHeight, -MulDiv(14, dpi, 72));
    EXPECT_EQ(dlg.m_cf.nFontType & (BOLD_FONTTYPE | SCREEN_FONTTYPE), BOLD_FONTTYPE | SCREEN_FONTTYPE);
}

} // namespace

// What the Explorer-style hook of the file dialog hears: set-up, folder, selection and type
// changes and the confirmation, which it may refuse; its queries of the dialog answer with the
// selection's path (several names quoted) and the folder.
namespace {

struct HookLog {
    std::vector<UINT> codes;
    std::vector<std::string> paths; // CDM_GETFILEPATH at each selection change
    std::string folder;             // CDM_GETFOLDERPATH at the confirmation
    HWND child = nullptr;
    LPARAM initParam = 0;
    int refusals = 0; // confirmations still to refuse
};
HookLog* g_hookLog = nullptr;

std::string queryText(HWND dialog, UINT msg)
{
    char buffer[MAX_PATH] = {};
    LRESULT length = ::SendMessage(dialog, msg, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return length > 0 ? std::string(buffer) : std::string("?");
}

UINT_PTR CALLBACK recordingHook(HWND child, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        g_hookLog->child = child;
        g_hookLog->initParam = lParam;
        return TRUE;
    }
    if (msg != WM_NOTIFY)
        return FALSE;
    const auto* n = reinterpret_cast<const OFNOTIFY*>(lParam);
    g_hookLog->codes.push_back(n->hdr.code);
    if (n->hdr.code == CDN_SELCHANGE)
        g_hookLog->paths.push_back(queryText(n->hdr.hwndFrom, CDM_GETFILEPATH));
    if (n->hdr.code == CDN_FILEOK) {
        g_hookLog->folder = queryText(::GetParent(child), CDM_GETFOLDERPATH);
        if (g_hookLog->refusals > 0) {
            --g_hookLog->refusals;
            ::SetWindowLongPtr(child, DWLP_MSGRESULT, 1);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

TEST_F(CommonDialogTest, TheExplorerStyleHookHearsTheDialogAndMayRefuseTheChoice)
{
    char buffer[MAX_PATH] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_dlgOwner.m_hWnd;
    ofn.lpstrFilter = "Text files\0*.txt\0All files\0*.*\0";
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrInitialDir = m_folder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    ofn.lpfnHook = recordingHook;
    HookLog log;
    log.refusals = 1;
    g_hookLog = &log;
    bool childInside = false;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        childInside = ::GetParent(log.child) == hDlg;
        HWND types = ::GetDlgItem(hDlg, IDC_FILE_TYPES);
        ::SendMessage(types, CB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        HWND list = ::GetDlgItem(hDlg, IDC_FILE_LIST);
        ::SendMessage(list, LB_SETSEL, TRUE, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        ::SendMessage(list, LB_SETSEL, TRUE, 2);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        // The first confirmation is refused and the dialog stays; the second ends it.
        Key(VK_RETURN);
        Key(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    g_hookLog = nullptr;
    EXPECT_TRUE(childInside);
    EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(log.codes, (std::vector<UINT>{CDN_INITDONE, CDN_FOLDERCHANGE, CDN_TYPECHANGE, CDN_SELCHANGE,
                                            CDN_SELCHANGE, CDN_FILEOK, CDN_FILEOK}));
    EXPECT_EQ(log.paths, (std::vector<std::string>{m_folder + "\\a.txt", m_folder + "\\\"a.txt\" \"c.dat\""}));
    EXPECT_EQ(log.folder, m_folder);
    // Several names come back as the folder and the names, each ended by a NUL, and one more.
    const std::string expected = m_folder + '\0' + "a.txt" + '\0' + "c.dat" + '\0' + '\0';
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
    EXPECT_EQ(ofn.nFileOffset, m_folder.size() + 1);
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

namespace {

// The device name a DEVNAMES block holds.
std::string DeviceOf(HGLOBAL hNames)
{
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(hNames));
    std::string device = names ? reinterpret_cast<const char*>(names) + names->wDeviceOffset : "";
    ::GlobalUnlock(hNames);
    return device;
}

DEVMODE ModeOf(HGLOBAL hMode)
{
    DEVMODE mode{};
    if (const auto* p = static_cast<const DEVMODE*>(::GlobalLock(hMode)))
        mode = *p;
    ::GlobalUnlock(hMode);
    return mode;
}

} // namespace

// The printer set-up dialog shows the default printer with its paper sizes and answers the
// paper and orientation chosen; shown again with that answer it starts from it, and Cancel
// leaves the answer as it was. Only the set-up form exists.
TEST_F(CommonDialogTest, ThePrinterSetUpDialogAnswersThePrinterPaperAndOrientationChosen)
{
    platform::PrinterSetCupsEnabled(false);
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_dlgOwner.m_hWnd;
    EXPECT_FALSE(::PrintDlg(&pd));
    EXPECT_EQ(::CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

    pd.Flags = PD_PRINTSETUP | PD_NOSELECTION | PD_NOPAGENUMS;
    std::string shownPrinter;
    int papers = 0;
    bool portraitShown = false;
    WORD chosenPaper = 0;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        shownPrinter = ItemText(hDlg, IDC_PRINT_NAME);
        papers = static_cast<int>(::SendDlgItemMessage(hDlg, IDC_PRINT_PAPER, CB_GETCOUNT, 0, 0));
        portraitShown = ::IsDlgButtonChecked(hDlg, IDC_PRINT_PORTRAIT) == BST_CHECKED;
        const int last = papers - 1;
        ::SendDlgItemMessage(hDlg, IDC_PRINT_PAPER, CB_SETCURSEL, static_cast<WPARAM>(last), 0);
        chosenPaper = static_cast<WORD>(::SendDlgItemMessage(hDlg, IDC_PRINT_PAPER, CB_GETITEMDATA, static_cast<WPARAM>(last), 0));
        ::CheckRadioButton(hDlg, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_LANDSCAPE);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(::PrintDlg(&pd));
    EXPECT_EQ(shownPrinter, PRINTER_FILE_NAME);
    EXPECT_GT(papers, 1);
    EXPECT_TRUE(portraitShown);
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_EQ(DeviceOf(pd.hDevNames), PRINTER_FILE_NAME);
    const DEVMODE chosen = ModeOf(pd.hDevMode);
    EXPECT_EQ(chosen.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(static_cast<WORD>(chosen.dmPaperSize), chosenPaper);
    EXPECT_TRUE((chosen.dmFields & (DM_ORIENTATION | DM_PAPERSIZE)) == (DM_ORIENTATION | DM_PAPERSIZE));

    // Again: the dialog starts from that answer; Cancel keeps it.
    HGLOBAL hMode = pd.hDevMode, hNames = pd.hDevNames;
    bool landscapeShown = false;
    WORD paperShown = 0;
    m_dlgOwner.m_steps.push_back([&](HWND hDlg) {
        landscapeShown = ::IsDlgButtonChecked(hDlg, IDC_PRINT_LANDSCAPE) == BST_CHECKED;
        const LRESULT at = ::SendDlgItemMessage(hDlg, IDC_PRINT_PAPER, CB_GETCURSEL, 0, 0);
        paperShown = static_cast<WORD>(::SendDlgItemMessage(hDlg, IDC_PRINT_PAPER, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(::PrintDlg(&pd));
    EXPECT_EQ(::CommDlgExtendedError(), 0u);
    EXPECT_TRUE(landscapeShown);
    EXPECT_EQ(paperShown, chosenPaper);
    EXPECT_EQ(pd.hDevMode, hMode);
    EXPECT_EQ(pd.hDevNames, hNames);
    ::GlobalFree(pd.hDevMode);
    ::GlobalFree(pd.hDevNames);
    platform::PrinterSetCupsEnabled(true);
}
