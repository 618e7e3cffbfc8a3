// The print commands of the running program's views: File > Print from the outline view prints
// the outline of a three-slide presentation to the PostScript-file printer, rendered by
// Ghostscript: the titles, the slide numbers and the rule appear where the outline's pagination
// puts them. The print preview command prints only when its window is left with Print.
#include "tests/app/fileprinterapptest.h"

#include "app/appids.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/res.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "printman/printrequest.h"
#include "tests/support/embeddeditem.h"
#include "tests/support/objectserver/serverclient.h"
#include "tests/support/program.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <filesystem>

using testing_support::RenderedPage;

namespace {

constexpr int kDpi = 100;
constexpr LONG kInch = 254000;

class ViewPrintCommandTest : public FilePrinterAppTest {
protected:
    static void setTitle(CPageFrame* slide, const char* title)
    {
        if (CTextObject* text = COutlineText::TextOf(slide->GetTitleFrame())) {
            text->SetText(title);
            return;
        }
        auto* text = new CTitleTextObject(WorldRect{-1000000, 800000, 1000000, 500000});
        text->SetText(title);
        auto* frame = new CDrawObjectFrame(text);
        WorldRect at{-1000000, 800000, 1000000, 500000};
        frame->SetRectAtTime(&at, nullptr);
        slide->InsertChild(frame, nullptr, 1);
        frame->Release();
    }

    // Whether some pixel of the world box (left, top, right, bottom on the page) is dark.
    static bool darkIn(const RenderedPage& page, LONG left, LONG top, LONG right, LONG bottom)
    {
        const int x0 = page.width / 2 + MulDiv(left, kDpi, kInch);
        const int x1 = page.width / 2 + MulDiv(right, kDpi, kInch);
        const int y0 = page.height / 2 - MulDiv(top, kDpi, kInch);
        const int y1 = page.height / 2 - MulDiv(bottom, kDpi, kInch);
        for (int y = std::max(y0, 0); y <= std::min(y1, page.height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, page.width - 1); ++x) {
                const unsigned p = page.pixel(x, y);
                if (((p >> 16) & 255) < 128 && ((p >> 8) & 255) < 128 && (p & 255) < 128)
                    return true;
            }
        return false;
    }
};

TEST_F(ViewPrintCommandTest, ThreeSlideOutlinePrintsTitlesNumbersAndRule)
{
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    CView* first = MainFrame()->GetActiveChildView();
    ASSERT_NE(first, nullptr);
    auto* doc = dynamic_cast<CShowDoc*>(first->GetDocument());
    ASSERT_NE(doc, nullptr);
    while (doc->GetSlideCount() < 3)
        ASSERT_TRUE(doc->AddFrameToGroup(new CSlideFrame, doc->GetSlideGroup(), nullptr));
    const char* titles[3] = {"Harbour", "Lighthouse", "Mooring"};
    for (int i = 0; i < 3; ++i)
        setTitle(doc->GetSlide(i), titles[i]);
    Command(ID_VIEW_OUTLINE);
    ASSERT_NE(dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView()), nullptr);

    std::string out = HostPath("outline.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(std::filesystem::exists(out));
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 1);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;

    // The same pagination on the printer's paper says where everything is.
    PrintRequest* request = PrnRequestCreate();
    ASSERT_NE(request, nullptr);
    const SIZE paper{request->Job->PaperWidth, request->Job->PaperHeight};
    PrnRequestFree(request);
    EXPECT_NEAR(page.width, MulDiv(paper.cx, kDpi, kInch), 1);
    COutlineText outline(doc);
    ASSERT_EQ(outline.Paginate(paper), 1);
    const OutlinePrintPage* record = outline.GetPrintPage(0);
    ASSERT_EQ(record->numberPositions.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const LONG baseline = record->numberPositions[i];
        // The slide number in its column and the title one inch from the left edge.
        EXPECT_TRUE(darkIn(page, record->numberX, baseline + kInch / 8, record->ruleX - kInch / 50, baseline))
            << "number " << i + 1;
        EXPECT_TRUE(darkIn(page, record->textOrigin.x, baseline + kInch / 8, record->textOrigin.x + kInch,
                           baseline))
            << titles[i];
    }
    // The rule runs beside the text, and nothing is printed below the text.
    const LONG ruleMiddle = record->ruleX + 1984;
    EXPECT_TRUE(darkIn(page, ruleMiddle, (record->textTop + record->textBottom) / 2, ruleMiddle,
                       (record->textTop + record->textBottom) / 2));
    EXPECT_FALSE(darkIn(page, -paper.cx / 2, record->textBottom - kInch / 10, paper.cx / 2, -paper.cy / 2));
    EXPECT_FALSE(darkIn(page, -paper.cx / 2, paper.cy / 2, paper.cx / 2, record->textTop + kInch / 10));
    EXPECT_EQ(Exit(), 0);
}

// An object embedded from another program prints: File > Print from the slide view plays the
// picture cached with the object (blue) into the print, where the slide has nothing else blue.
TEST_F(ViewPrintCommandTest, AnEmbeddedObjectPrintsItsPicture)
{
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    CPageFrame* slide = doc->GetCurrentSlide();
    ASSERT_NE(slide, nullptr);
    IStorage* storage = testing_support::NewItemStorage(RGB(0, 0, 255));
    ASSERT_NE(storage, nullptr);
    auto* item = new CShowCntrItem(doc);
    ASSERT_TRUE(item->CreateFromStorage(storage));
    storage->Release();
    auto* content = new COleObject;
    content->SetItem(item);
    auto* frame = new CDrawObjectFrame(content);
    const WorldRect at{-kInch, kInch, kInch, -kInch};
    frame->SetRectAtTime(&at, nullptr);
    ASSERT_TRUE(doc->AddFrameToGroup(frame, slide, nullptr));
    item->SetFrame(frame);

    std::string out = HostPath("object.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(std::filesystem::exists(out));
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    int blue = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const unsigned p = page.pixel(x, y);
            blue += ((p >> 16) & 255) < 64 && ((p >> 8) & 255) < 64 && (p & 255) > 192;
        }
    // Two inches square on the slide, printed at the scale that fits the slide on the paper.
    EXPECT_GT(blue, kDpi * kDpi);
    EXPECT_EQ(Exit(), 0);
}

// An object inserted through its program, recoloured blue there, prints in blue: its program
// saved the new picture with it when it stopped running.
TEST_F(ViewPrintCommandTest, AnObjectInsertedThroughItsProgramPrintsAsItWasLeft)
{
    ASSERT_TRUE(Start());
    testing_support::RegisterTestServer(0);
    Command(ID_NEW_PRESENTATION);
    auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    CPageFrame* slide = doc->GetCurrentSlide();
    ASSERT_NE(slide, nullptr);
    const WorldRect at{-kInch, kInch / 2, kInch, -kInch / 2};
    doc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(doc->InsertObjectFromClass(view, slide, test_server::kPictureClass, &at, nullptr), 1);
    std::vector<COleClientItem*> items = COleClientItem::GetDocumentItems(doc);
    ASSERT_EQ(items.size(), 1u);
    // The server's colours run red, green, blue.
    ASSERT_TRUE(items[0]->DoVerb(2, view));
    ASSERT_TRUE(items[0]->DoVerb(2, view));
    items[0]->Close();

    std::string out = HostPath("inserted.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(std::filesystem::exists(out));
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    int blue = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const unsigned p = page.pixel(x, y);
            blue += ((p >> 16) & 255) < 64 && ((p >> 8) & 255) < 64 && (p & 255) > 192;
        }
    // Two inches by one less the ellipse inside, at the scale that fits the slide on the paper.
    EXPECT_GT(blue, kDpi * kDpi / 2);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(ViewPrintCommandTest, PreviewPrintsOnlyWhenLeftWithPrint)
{
    constexpr UINT kPreviewWindow = 12320;
    constexpr UINT kProgramName = 528;
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(AddRedRectangle(view, WorldRect{-1000000, 700000, 0, 0}), nullptr);
    // The slides are wider than high: the paper is turned when asked.
    platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);

    // Closed: nothing is asked and nothing printed.
    platform::WinTestAnswerDialog(kPreviewWindow, 0);
    Command(ID_FILE_PRINT_PREVIEW);
    auto printouts = [this] {
        int n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_hostDir))
            n += entry.path().extension() == ".ps";
        return n;
    };
    EXPECT_EQ(printouts(), 0);

    platform::WinTestAnswerDialog(kPreviewWindow, 1);
    const std::string printed = HostPath("printed.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(printed).c_str());
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(std::filesystem::exists(printed));
    EXPECT_EQ(testing_support::CountPostScriptPages(printed), 1);
    EXPECT_EQ(printouts(), 1);
    EXPECT_EQ(Exit(), 0);
}

// Print Preview is an item of the File menu. While the preview is open the program's tool bars
// are hidden; leaving it shows again exactly the bars that were visible before (one was hidden).
TEST_F(ViewPrintCommandTest, PrintPreviewIsOnTheFileMenuAndHidesTheBarsWhileOpen)
{
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    // The menu that holds the item, and the item's text.
    HMENU bar = GetMenu(MainFrame()->GetSafeHwnd());
    std::string menuName, itemText;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            if (GetMenuItemID(popup, j) != ID_FILE_PRINT_PREVIEW)
                continue;
            char text[64] = {};
            GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            menuName = text;
            GetMenuString(popup, static_cast<UINT>(j), text, sizeof text, MF_BYPOSITION);
            itemText = text;
        }
    }
    EXPECT_EQ(menuName, "&File");
    EXPECT_EQ(itemText, "Print Pre&view");

    BarList* list = BarListOf(MainFrame());
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->bars.size(), 2u);
    MainFrame()->ShowControlBar(list->bars.back(), FALSE, FALSE);
    auto visibility = [list] {
        std::vector<bool> shown;
        for (WOrvexToolBar* bar : list->bars)
            shown.push_back(bar->IsWindowVisible() != FALSE);
        return shown;
    };
    const std::vector<bool> before = visibility();
    ASSERT_TRUE(before.front());
    std::vector<bool> during;
    RunInNextDialog([&during, &visibility](HWND preview) {
        during = visibility();
        PostMessage(preview, WM_COMMAND, IDCANCEL, 0);
    });
    // Chosen from the menu: the frame gets the item's command.
    SendMessage(MainFrame()->GetSafeHwnd(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(during, std::vector<bool>(before.size(), false));
    EXPECT_EQ(visibility(), before);
    EXPECT_EQ(Exit(), 0);
}

} // namespace
