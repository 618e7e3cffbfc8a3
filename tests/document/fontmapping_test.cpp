// Opening a presentation whose text names a face this machine lacks, in a program whose main
// window the user sees: the font mapping dialog shows over it when the mapping table says to
// ask. OK maps the face to the substitute shown, Cancel fails the open and leaves the file as it
// was; a table that does not ask, or a program that shows no window, maps the face without a
// dialog.
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fonts/fontmanager.h"
#include "fonts/fontmaptable.h"
#include "foundation/cfg.h"
#include "document/placeholdertext.h"
#include "platform/framework/app.h"
#include "platform/framework/wnd.h"
#include "platform/system/paths.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/document/presentationfiletest.h"
#include "tests/support/dialogowner.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"
#include "text/textstory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr DWORD kMappingStyleNormal = 0x40;
constexpr UINT kMappingList = 28124;

// The first title of the document's slides, or null.
CTitleTextObject* firstTitle(CShowDoc& doc)
{
    CTitleTextObject* found = nullptr;
    doc.GetSlideGroup()->ForEachLeaf(
        [](CFrame* pFrame, void* pArg) {
            auto* pObject = dynamic_cast<CDrawObjectFrame*>(pFrame);
            auto* pTitle = pObject ? dynamic_cast<CTitleTextObject*>(pObject->GetContent()) : nullptr;
            if (pTitle)
                *static_cast<CTitleTextObject**>(pArg) = pTitle;
            return pTitle ? 0 : 1;
        },
        &found);
    return found;
}

LONG fontOfFirstCharacter(CTitleTextObject* pTitle)
{
    const CTextPara& para = *pTitle->GetStory()->Paragraph(0);
    return para.records().Record(TxtCellRecord(*para.CellAt(0))).font;
}

std::vector<char> fileBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string mappingTablePath()
{
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + "fontmap.tbl";
}

class FontMappingOpenTest : public PresentationFileTest {
protected:
    FontMappingOpenTest() : PresentationFileTest({{"Liberation Serif"}, {"Liberation Sans"}}) {}

    // A presentation of one slide whose title "Ag" is set in Liberation Serif.
    void SaveTitleInSerif(const char* file)
    {
        CShowDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto* pSlide = new CSlideFrame;
        AddTitle(pSlide, "Liberation Serif", kMappingStyleNormal);
        doc.AddFrameToGroup(pSlide, doc.GetSlideGroup(), nullptr);
        ASSERT_TRUE(doc.OnSaveDocument(DocPath(file)));
    }
};

TEST_F(FontMappingOpenTest, AMissingFaceIsMappedThroughTheDialogWhenTheTableAsks)
{
    UdxTestConfiguration configuration(true);
    ASSERT_TRUE(configuration.IsReady());
    SaveTitleInSerif("named.vst");
    const std::string hostFile = m_hostDir + "/named.vst";
    const std::vector<char> saved = fileBytes(hostFile);
    ASSERT_FALSE(saved.empty());
    // The mapper's first opening makes the table from the program's resources: the table the
    // program ships asks.
    ASSERT_EQ(FMEnsureMappingTable(), 1);
    FMCloseMappingTable();
    const std::string table = mappingTablePath();
    FMapTable shipped;
    ASSERT_EQ(FMapReadTable(table.c_str(), &shipped), kFMapOk);
    ASSERT_NE(shipped.settings.ask, 0u);

    // A machine without the face, and a program with a main window.
    texttest::FontListScope machine({{"Liberation Sans"}});
    ASSERT_TRUE(machine.Started());
    const LONG sans = texttest::FontListScope::NumberOf("Liberation Sans");
    testing_support::DialogOwner owner;
    CWinApp app;
    CWnd mainWindow;
    mainWindow.Attach(owner.hwnd());
    app.m_pMainWnd = &mainWindow;

    struct Case {
        const char* what;
        uint32_t ask;
        bool visible; // the main window
        INT_PTR answer; // pressed when the dialog shows
        bool shown;
        bool opened;
    } cases[] = {
        {"asking, OK", 1, true, IDOK, true, true},
        {"asking, Cancel", 1, true, IDCANCEL, true, false},
        {"not asking", 0, true, IDCANCEL, false, true},
        // A program with no window shown (a tool that makes files) has nobody to answer.
        {"asking, main window hidden", 1, false, IDCANCEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMCloseMappingTable();
        FMapTable settings = shipped;
        settings.settings.ask = c.ask;
        ASSERT_EQ(FMapWriteTable(table.c_str(), settings), kFMapOk);
        ::ShowWindow(owner.hwnd(), c.visible ? SW_SHOWNA : SW_HIDE);
        std::string line;
        owner.steps = {[&line, &c](HWND dialog) {
            char text[256] = {};
            SendDlgItemMessage(dialog, kMappingList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
            line = text;
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.answer), 0);
        }};
        const size_t boxesBefore = platform::WinTestMessageBoxes().size();
        CShowDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(DocPath("named.vst")) != FALSE, c.opened);
        EXPECT_EQ(owner.steps.empty(), c.shown);
        if (c.shown) {
            EXPECT_EQ(line.rfind("Liberation Se", 0), 0u) << line;
            EXPECT_NE(line.find("\tLiberation Sa"), std::string::npos) << line;
        }
        if (c.opened) {
            CTitleTextObject* pTitle = firstTitle(doc);
            ASSERT_NE(pTitle, nullptr);
            EXPECT_EQ(fontOfFirstCharacter(pTitle), sans);
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), boxesBefore);
        } else {
            // The program tells the user the file could not be opened, and the file stays.
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(fileBytes(hostFile), saved);
        }
    }
    app.m_pMainWnd = nullptr;
    mainWindow.Detach();
}

} // namespace
