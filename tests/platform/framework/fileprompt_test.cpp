// File Open, Save and Save As of the framework asking for the file with the file dialog: the
// template's file type as the filter and default extension, the typed name saved or opened,
// and a cancelled dialog saving or opening nothing.
#include "apptest.h"

#include "platform/framework/frameworkids.h"
#include "platform/ole/storage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "tests/support/tempdir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The steps run, one each time, while a modal dialog owned by the main frame waits for input.
std::vector<std::function<void(HWND)>> g_steps;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK IdleStepProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND hDlg = reinterpret_cast<HWND>(lParam);
        if (g_steps.empty()) {
            // A dialog nobody expected: closed, so that the test fails instead of waiting.
            ADD_FAILURE() << "unexpected modal dialog";
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        auto step = g_steps.front();
        g_steps.erase(g_steps.begin());
        step(hDlg);
        return 0;
    }
    return ::CallWindowProc(g_frameProc, hWnd, msg, wParam, lParam);
}

std::string ItemText(HWND hDlg, int id)
{
    char text[MAX_PATH] = {};
    ::GetDlgItemText(hDlg, id, text, sizeof(text));
    return text;
}

std::string WindowText(HWND hWnd)
{
    char text[MAX_PATH] = {};
    ::GetWindowText(hWnd, text, sizeof(text));
    return text;
}

std::vector<std::string> FilterNames(HWND hDlg)
{
    std::vector<std::string> names;
    HWND hTypes = ::GetDlgItem(hDlg, IDC_FILE_TYPES);
    int n = static_cast<int>(::SendMessage(hTypes, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[MAX_PATH] = {};
        ::SendMessage(hTypes, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        names.push_back(text);
    }
    return names;
}

// Replaces the file name field with the text typed and presses Enter (or Escape).
void TypeName(HWND hDlg, const char* name)
{
    ::SendDlgItemMessage(hDlg, IDC_FILE_NAME, EM_SETSEL, 0, -1);
    for (const char* p = name; *p != '\0'; ++p)
        platform::WinInjectChar(static_cast<unsigned char>(*p));
    platform::WinInjectKey(VK_RETURN, true);
    platform::WinInjectKey(VK_RETURN, false);
}

void PressEscape(HWND)
{
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
}

// What the dialog showed when it came up.
struct Shown {
    std::string title;
    std::string name;
    std::string folder;
    std::vector<std::string> filters;
};

std::function<void(HWND)> Record(Shown& shown, std::function<void(HWND)> then)
{
    return [&shown, then](HWND hDlg) {
        shown = Shown{WindowText(hDlg), ItemText(hDlg, IDC_FILE_NAME), ItemText(hDlg, IDC_FILE_PATH),
                      FilterNames(hDlg)};
        then(hDlg);
    };
}

// The application fixture with the test folder as the current one (where the dialog starts
// for a document without a path when the folder holds files of the type) and the steps hooked
// to the main frame.
class FilePromptTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        g_steps.clear();
        m_folder = platform::PathFromHost(m_hostDir);
        ASSERT_GT(::GetCurrentDirectory(sizeof(m_savedDir), m_savedDir), 0u);
        ASSERT_TRUE(::SetCurrentDirectory(m_folder.c_str()));
        g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(MainFrame()->m_hWnd, GWLP_WNDPROC,
                                                                   reinterpret_cast<LONG_PTR>(IdleStepProc)));
    }
    void TearDown() override
    {
        if (MainFrame() != nullptr && ::IsWindow(MainFrame()->m_hWnd))
            ::SetWindowLongPtr(MainFrame()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
        EXPECT_TRUE(g_steps.empty()) << "a dialog expected did not come";
        g_steps.clear();
        ::SetCurrentDirectory(m_savedDir);
        AppTest::TearDown();
    }

    int FilesInFolder() const
    {
        int nFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_hostDir)) {
            (void)entry;
            ++nFiles;
        }
        return nFiles;
    }

    std::string m_folder;
    char m_savedDir[MAX_PATH] = {};
};

const std::vector<std::string> kTestFilters{"Test Files (*.tst)", "All Files (*.*)"};

} // namespace

TEST_F(FilePromptTest, SavingANewDocumentAsksForTheNameAndAddsTheDefaultExtension)
{
    struct Case {
        UINT nCommand;
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {ID_FILE_SAVE, "deck", "deck.tst"},
        {ID_FILE_SAVE_AS, "plan", "plan.tst"},
        {ID_FILE_SAVE_AS, "notes.txt", "notes.txt"}, // an extension typed is kept
    };
    // The current folder holds a file of the type, so the dialog starts there.
    std::ofstream(HostPath("earlier.tst")) << "earlier";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CTestDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->m_text = c.typed;
        pDoc->SetModifiedFlag();
        std::string startName = std::string(static_cast<LPCSTR>(pDoc->GetTitle())) + ".tst";
        Shown shown;
        g_steps.push_back(Record(shown, [&](HWND hDlg) { TypeName(hDlg, c.typed); }));
        Command(c.nCommand);
        EXPECT_TRUE(g_steps.empty());
        EXPECT_EQ(shown.title, "Save As");
        EXPECT_EQ(shown.name, startName) << "the title with the template's extension";
        EXPECT_EQ(shown.folder, m_hostDir);
        EXPECT_EQ(shown.filters, kTestFilters);

        CString path = Path(c.saved);
        EXPECT_EQ(pDoc->GetPathName(), path);
        EXPECT_EQ(pDoc->GetTitle(), c.saved);
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(StgIsStorageFile(path), S_OK);
        pDoc->OnCloseDocument();
    }
}

TEST_F(FilePromptTest, SaveAsOfASavedDocumentStartsAtItsFileAndSaveDoesNotAsk)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    std::filesystem::create_directory(HostPath("sub"));
    CString path = Path("sub") + "\\kept.tst";
    ASSERT_TRUE(pDoc->DoSave(path));

    // Save of a document with a path writes it without a dialog (one would fail the test).
    pDoc->SetModifiedFlag();
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(pDoc->IsModified());

    Shown shown;
    g_steps.push_back(Record(shown, [](HWND hDlg) { TypeName(hDlg, "other"); }));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown.name, "kept.tst");
    EXPECT_EQ(shown.folder, m_hostDir + "/sub");
    EXPECT_EQ(pDoc->GetPathName(), Path("sub") + "\\other.tst");
    EXPECT_EQ(StgIsStorageFile(pDoc->GetPathName()), S_OK);
}

TEST_F(FilePromptTest, ASavedFileHasTheModeOfTheFileItReplacesOrANewFiles)
{
    // The document is written to a private temporary file first and renamed into place.
    testing_support::ScopedUmask mask(027);
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(pDoc->DoSave(Path("new.tst")));
    EXPECT_EQ(testing_support::HostFileMode(HostPath("new.tst")), 0640);
    ASSERT_EQ(chmod(HostPath("new.tst").c_str(), 0604), 0);
    ASSERT_TRUE(pDoc->DoSave(Path("new.tst")));
    EXPECT_EQ(testing_support::HostFileMode(HostPath("new.tst")), 0604);
    pDoc->OnCloseDocument();
}

TEST_F(FilePromptTest, FileOpenAsksForTheFileAndOpensIt)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_text = "Opened by name";
    CString path = Path("saved.tst");
    ASSERT_TRUE(pDoc->DoSave(path));
    pDoc->OnCloseDocument();
    ASSERT_EQ(m_app->GetOpenDocumentCount(), 0);

    Shown shown;
    g_steps.push_back(Record(shown, [](HWND hDlg) { TypeName(hDlg, "saved"); }));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(shown.title, "Open");
    EXPECT_EQ(shown.name, "*.tst") << "the template's filter is the first one";
    EXPECT_EQ(shown.filters, kTestFilters);
    ASSERT_EQ(m_app->GetOpenDocumentCount(), 1);
    POSITION pos = m_app->m_pTemplate->GetFirstDocPosition();
    auto* pOpened = static_cast<CTestDoc*>(m_app->m_pTemplate->GetNextDoc(pos));
    EXPECT_EQ(pOpened->GetPathName(), path);
    EXPECT_EQ(pOpened->m_text, "Opened by name");
}

TEST_F(FilePromptTest, CancellingTheDialogSavesAndOpensNothing)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    for (UINT nCommand : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_OPEN}) {
        SCOPED_TRACE(nCommand);
        g_steps.push_back(PressEscape);
        Command(nCommand);
        EXPECT_TRUE(g_steps.empty());
        EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
        EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(FilesInFolder(), 0);
    }
}
