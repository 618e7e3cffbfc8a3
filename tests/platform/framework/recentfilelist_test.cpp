// The recent-file list: the names it shows and the File menu item it turns into the list of
// recent files, whose items open their files.
#include "apptest.h"

#include "platform/framework/cmenu.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/recentfilelist.h"
#include "platform/system/files.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"

#include <string>
#include <vector>

namespace {

TEST(RecentFileListTest, TheNameShownIsShortenedToTheFileOrToTheEndsOfItsPath)
{
    struct Case {
        const char* name;
        const char* path;
        const char* curDir;
        const char* shown;
    };
    const Case cases[] = {
        {"in the current folder: the file's name", "C:\\work\\deck.vst", "C:\\work", "deck.vst"},
        {"the current folder compared without case", "C:\\work\\deck.vst", "c:\\WORK", "deck.vst"},
        {"in a folder below the current one: the path as the host names it", "C:\\work\\old\\deck.vst", "C:\\work",
         "/work/old/deck.vst"},
        {"a drive the host has no folder for: the path as it is", "D:\\talks\\deck.vst", "C:\\work",
         "D:\\talks\\deck.vst"},
        {"long: the root and the last folders that fit", "C:\\Presentations\\2026\\Quarterly\\Final\\deck.vst",
         "C:\\work", "/.../Quarterly/Final/deck.vst"},
        {"a long name stays whole", "C:\\folder\\a_very_long_name_of_a_presentation.vst", "C:\\work",
         "/.../a_very_long_name_of_a_presentation.vst"},
        {"a network path keeps its server and share", "\\\\server\\share\\projects\\2026\\deck.vst", "C:\\work",
         "\\\\server\\share\\...\\deck.vst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        list.Add(c.path);
        CString shown;
        ASSERT_TRUE(list.GetDisplayName(shown, 0, c.curDir, static_cast<int>(strlen(c.curDir))));
        EXPECT_EQ(shown, c.shown);
    }
    // An empty entry shows nothing.
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    CString shown = "stale";
    EXPECT_FALSE(list.GetDisplayName(shown, 0, "C:\\work", 7));
    EXPECT_TRUE(shown.IsEmpty());
}

// The texts of a popup's items ("-" for a separator) with "(greyed)" after a greyed one.
std::vector<std::string> Items(HMENU hMenu)
{
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (nState & MF_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        char text[128] = {};
        ::GetMenuString(hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        items.push_back(std::string(text) + (nState & MF_GRAYED ? " (greyed)" : ""));
    }
    return items;
}

// The current folder for a scope.
class CurrentFolder {
public:
    explicit CurrentFolder(LPCSTR lpszFolder)
    {
        ::GetCurrentDirectory(MAX_PATH, m_szOld);
        ::SetCurrentDirectory(lpszFolder);
    }
    ~CurrentFolder() { ::SetCurrentDirectory(m_szOld); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    char m_szOld[MAX_PATH] = {};
};

} // namespace

TEST_F(AppTest, TheRecentFileItemBecomesTheRecentFilesAndChoosingOneOpensIt)
{
    CurrentFolder folder(Path(""));
    CMenu file;
    ASSERT_TRUE(file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, ID_FILE_NEW, "&New");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");
    auto open = [&]() {
        MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file.GetSafeHmenu()), 0);
        return Items(file);
    };

    // No recent files: the item stays as it is, greyed.
    EXPECT_EQ(open(), (std::vector<std::string>{"&New", "-", "Recent File (greyed)", "-", "E&xit"}));

    // A presentation saved and closed, and a file of another folder whose name has an ampersand.
    CTestDoc* pDoc = NewDocument();
    CString deck = Path("deck.tst");
    ASSERT_TRUE(pDoc->DoSave(deck));
    pDoc->OnCloseDocument();
    m_app->AddToRecentFileList("C:\\R&D\\gone.tst");
    const std::vector<std::string> listed{"&New", "-", "&1 /R&&D/gone.tst", "&2 deck.tst", "-", "E&xit"};
    EXPECT_EQ(open(), listed);
    EXPECT_EQ(file.GetMenuItemID(2), static_cast<UINT>(ID_FILE_MRU_FILE1));
    EXPECT_EQ(file.GetMenuItemID(3), static_cast<UINT>(ID_FILE_MRU_FILE2));
    // Opened again, the menu shows the same list, not a second copy.
    EXPECT_EQ(open(), listed);

    // Choosing the presentation opens it, and it moves to the top.
    Command(ID_FILE_MRU_FILE2);
    ASSERT_EQ(m_app->GetOpenDocumentCount(), 1);
    POSITION pos = m_app->m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(m_app->m_pTemplate->GetNextDoc(pos)->GetPathName(), deck);
    EXPECT_EQ(open(), (std::vector<std::string>{"&New", "-", "&1 deck.tst", "&2 /R&&D/gone.tst", "-", "E&xit"}));

    // A file that no longer opens is reported and leaves the list.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    EXPECT_EQ(open(), (std::vector<std::string>{"&New", "-", "&1 deck.tst", "-", "E&xit"}));

    // With the list empty again the item comes back, greyed.
    m_app->m_pRecentFileList->Remove(0);
    EXPECT_EQ(open(), (std::vector<std::string>{"&New", "-", "Recent File (greyed)", "-", "E&xit"}));
}
