// The collection sheet, the insert-slide wizard's collection pages, the import-collection
// dialog and the collection browser opened from their commands in the running program: what
// they show, what a confirmed pick does to the presentation in its undo step, and what
// closing or cancelling leaves.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/support/input.h"

#include "app/appids.h"
#include "dialogs/backgroundlayoutproperties.h"
#include "dialogs/collectionbrowserdlg.h"
#include "dialogs/collectionproppage.h"
#include "dialogs/collectionsheet.h"
#include "dialogs/importcollectiondlg.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/objectsheet.h"
#include "dialogs/orvexwizard.h"
#include "dialogs/textproppage.h"
#include "document/backgroundpageframe.h"
#include "document/docgroupframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/res.h"
#include "objects/templateobject.h"
#include "objects/textattributes.h"
#include "objects/textobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/propertysheet.h"
#include "platform/system/paths.h"
#include "platform/window/commctrl.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/views/viewcmdtest.h"
#include "text/textattrset.h"
#include "views/backgroundsorterview.h"
#include "views/showview.h"
#include "views/sorterview.h"
#include "views/thumbnailview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

// Modal dialogs owned by the collection sheet's frame (the import-collection dialog) wait for
// input there, not in the main frame: their steps run from this hook.
std::vector<std::function<void(HWND)>> g_sheetSteps;
WNDPROC g_sheetFrameProc = nullptr;

LRESULT CALLBACK sheetFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_sheetSteps.empty()) {
        auto step = g_sheetSteps.front();
        g_sheetSteps.erase(g_sheetSteps.begin());
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(g_sheetFrameProc, hWnd, msg, wParam, lParam);
}

class CollectionTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        g_sheetSteps.clear();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
    }
    void TearDown() override
    {
        EXPECT_TRUE(g_sheetSteps.empty()) << "a step for a dialog of the sheet was not used";
        g_sheetSteps.clear();
        for (const std::string& file : m_madeFiles)
            std::filesystem::remove(file);
        ShowAppTest::TearDown();
    }

    static void Pump() { platform::WinPumpMessages(); }
    static void Idle()
    {
        AfxGetApp()->OnIdle(0);
        Pump();
    }

    // A second slide background: a copy of the default one, added to the background group.
    CPageFrame* AddBackground()
    {
        CFrame* pCopy = m_pDoc->GetDefaultSlideBackground()->Clone();
        pCopy->SetTemplateId(0);
        m_pDoc->AddFrameToGroup(pCopy, m_pDoc->GetSlideBackgroundGroup(), nullptr);
        return static_cast<CPageFrame*>(pCopy);
    }
    // Makes the page the only one picked in the page's thumbnails.
    static void Pick(CCollectionPropPage* pPage, CFrame* pPick)
    {
        CGroupFrame* pGroup = pPage->GetSortView()->GetPageGroup();
        ASSERT_NE(pGroup, nullptr);
        ASSERT_NE(pGroup->GetOwnSelection(), nullptr);
        pGroup->GetOwnSelection()->DeselectAll(0);
        if (pPick)
            pGroup->GetOwnSelection()->Select(pPick, 1, 0, 1);
    }
    // A layout of the shared collection that the slide does not have.
    CFrame* OtherSharedLayout(CPageFrame* pSlide) const
    {
        CGroupFrame* pGallery = m_pDoc->GetSlideLayoutGallery();
        for (int i = 0; pGallery && i < pGallery->GetChildCount(); ++i)
            if (pGallery->GetChildAt(i)->GetTemplateId() != pSlide->GetLayout()->GetTemplateId())
                return pGallery->GetChildAt(i);
        return nullptr;
    }

    CCollectionSheet* Sheet() const
    {
        CCollectionSheetFrame* pFrame = CCollectionSheetFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
    void SheetCommand(UINT nId) const { Sheet()->SendMessage(WM_COMMAND, nId, 0); }

    // Saves the presentation as a file of the program directory's folder (made by the test and
    // removed after it); the Windows-style path.
    std::string SaveInProgramDir(CShowDoc* pDoc, const std::string& folder, const std::string& name)
    {
        const std::string hostFolder = std::string(VISTELLE_BIN_DIR) + "/" + folder;
        std::filesystem::create_directories(hostFolder);
        const std::string host = hostFolder + "/" + name;
        m_madeFiles.push_back(host);
        const std::string path = platform::PathFromHost(host);
        EXPECT_TRUE(pDoc->OnSaveDocument(path.c_str())) << host;
        return path;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    std::vector<std::string> m_madeFiles;
};

// ---------------------------------------------------------------------------------------------
// The collection sheet

TEST_F(CollectionTest, SheetOpensOnceAndOkGivesTheSlideThePickedBackgroundInOneStep)
{
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    CPageFrame* pOriginal = pSlide->GetBackground();
    CPageFrame* pOther = AddBackground();
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);

    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    CCollectionSheetFrame* pFrame = CCollectionSheetFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    // A second command neither opens another sheet nor disturbs this one.
    Command(CCollectionSheetFrame::ID_LAYOUTS);
    EXPECT_EQ(CCollectionSheetFrame::GetCurrent(), pFrame);

    CBackgroundPropPage* pPage = Sheet()->GetBackgroundPage();
    ASSERT_EQ(Sheet()->GetActivePage(), pPage);
    EXPECT_EQ(pPage->GetShownGroup(), m_pDoc->GetSlideBackgroundGroup());
    ASSERT_NE(pPage->GetSortView(), nullptr);
    EXPECT_TRUE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_OWN));
    EXPECT_EQ(pPage->GetSortView()->GetPageCount(), 2);
    ExpectDrawnAsTemplate(pPage->m_hWnd, "background-page",
                          {{CCollectionPropPage::IDC_SOURCE, {70, 5, 110, 80}, true},
                           {CCollectionPropPage::IDC_IMPORT, {186, 4, 48, 14}},
                           {CCollectionPropPage::IDC_PLACEHOLDER, {6, 24, 228, 90}}});

    // Close leaves the presentation alone.
    Pick(pPage, pOther);
    SheetCommand(IDCLOSE);
    EXPECT_EQ(CCollectionSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(pSlide->GetBackground(), pOriginal);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    ASSERT_NE(Sheet(), nullptr);
    Pick(Sheet()->GetBackgroundPage(), pOther);
    SheetCommand(IDOK);
    EXPECT_EQ(CCollectionSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(pSlide->GetBackground(), pOther);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CBackgroundPropPage::IDS_UNDO));
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(pSlide->GetBackground(), pOriginal);
}

TEST_F(CollectionTest, LayoutPageAppliesASharedLayoutAsACopyInThePresentation)
{
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    CLayoutPageFrame* pOriginal = pSlide->GetLayout();
    ASSERT_NE(pOriginal, nullptr);
    CFrame* pShared = OtherSharedLayout(pSlide);
    ASSERT_NE(pShared, nullptr) << "the shared collection offers another layout";
    const int nLayouts = m_pDoc->GetSlideLayoutGroup()->GetChildCount();

    Command(CCollectionSheetFrame::ID_LAYOUTS);
    ASSERT_NE(Sheet(), nullptr);
    Sheet()->SetActivePage(1);
    CLayoutPropPage* pPage = Sheet()->GetLayoutPage();
    ASSERT_EQ(Sheet()->GetActivePage(), pPage);
    EXPECT_EQ(pPage->GetShownGroup(), m_pDoc->GetSlideLayoutGroup());
    ExpectDrawnAsTemplate(pPage->m_hWnd, "layout-page",
                          {{CLayoutPropPage::IDC_OWN_LAYOUTS, {6, 6, 80, 10}},
                           {CLayoutPropPage::IDC_SHARED_LAYOUTS, {90, 6, 80, 10}},
                           {CCollectionPropPage::IDC_PLACEHOLDER, {6, 24, 228, 90}}});
    ::SendDlgItemMessage(pPage->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
    EXPECT_EQ(pPage->GetShownGroup(), m_pDoc->GetSlideLayoutGallery());
    EXPECT_TRUE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_COLLECTION));
    EXPECT_FALSE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_OWN));

    Pick(pPage, pShared);
    SheetCommand(ID_APPLY_NOW);
    // The slide takes a copy that joined the presentation's layouts, never the shared page.
    CLayoutPageFrame* pApplied = pSlide->GetLayout();
    ASSERT_NE(pApplied, nullptr);
    EXPECT_NE(pApplied, static_cast<CFrame*>(pShared));
    EXPECT_EQ(pApplied->GetTemplateId(), pShared->GetTemplateId());
    EXPECT_TRUE(m_pDoc->GetSlideLayoutGroup()->HasChild(pApplied));
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CLayoutPropPage::IDS_UNDO));
    EXPECT_NE(CCollectionSheetFrame::GetCurrent(), nullptr) << "Apply keeps the sheet open";

    // Back to the presentation's own layouts.
    ::SendDlgItemMessage(pPage->m_hWnd, CLayoutPropPage::IDC_OWN_LAYOUTS, BM_CLICK, 0, 0);
    EXPECT_EQ(pPage->GetShownGroup(), m_pDoc->GetSlideLayoutGroup());
    EXPECT_TRUE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_OWN));

    m_pDoc->Undo(nullptr);
    EXPECT_EQ(pSlide->GetLayout(), pOriginal);
    EXPECT_EQ(m_pDoc->GetSlideLayoutGroup()->GetChildCount(), nLayouts);
}

TEST_F(CollectionTest, ApplyWithNothingPickedRecordsNothing)
{
    CPageFrame* pOriginal = m_pDoc->GetSlide(0)->GetBackground();
    AddBackground();
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    ASSERT_NE(Sheet(), nullptr);
    Pick(Sheet()->GetBackgroundPage(), nullptr);
    SheetCommand(ID_APPLY_NOW);
    SheetCommand(IDOK);
    EXPECT_EQ(m_pDoc->GetSlide(0)->GetBackground(), pOriginal);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

TEST_F(CollectionTest, SheetClosesAtIdleWithoutAViewAndAModifiedPresentationIsStillAskedFor)
{
    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    ASSERT_NE(Sheet(), nullptr);
    Idle();
    EXPECT_NE(CCollectionSheetFrame::GetCurrent(), nullptr) << "a view is active";

    // The sheet's thumbnails show the presentation too; closing its window must still ask
    // about the changes before the presentation goes.
    m_pDoc->SetModifiedFlag(TRUE);
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    MainFrame()->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    Idle();
    EXPECT_EQ(CCollectionSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1) << "one question about saving";
    EXPECT_EQ(MainFrame()->GetActiveChildView(), nullptr);
}

TEST_F(CollectionTest, BackgroundSourcesListTheCollectionFilesAndRefuseOneOpenAsAPresentation)
{
    // Two background collections: one opened as a presentation, one not.
    AddBackground();
    SaveInProgramDir(m_pDoc, "backgrnd", "zz-open.vtp");
    SaveInProgramDir(m_pDoc, "backgrnd", "zz-spare.vtp");
    CDocument* pOpen = AfxGetApp()->OpenDocumentFile(
        platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/backgrnd/zz-open.vtp").c_str());
    ASSERT_NE(pOpen, nullptr);
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();

    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    ASSERT_NE(Sheet(), nullptr);
    CBackgroundPropPage* pPage = Sheet()->GetBackgroundPage();
    HWND hCombo = ::GetDlgItem(pPage->m_hWnd, CCollectionPropPage::IDC_SOURCE);
    const auto entry = [hCombo](const char* name) {
        return static_cast<int>(::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name)));
    };
    const auto choose = [&](int nEntry) {
        ::SendMessage(hCombo, CB_SETCURSEL, nEntry, 0);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(CCollectionPropPage::IDC_SOURCE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hCombo));
    };
    EXPECT_EQ(::SendMessage(hCombo, CB_GETCURSEL, 0, 0), 0) << "this presentation first";
    ASSERT_GT(entry("zz-spare.vtp"), 0);
    ASSERT_GT(entry("zz-open.vtp"), 0);

    // The shipped collections: four plain colours and three banded looks.
    for (const auto& [file, nBackgrounds] : {std::pair<const char*, int>{"solid.vtp", 4}, {"banded.vtp", 3}}) {
        ASSERT_GT(entry(file), 0) << file;
        choose(entry(file));
        EXPECT_EQ(pPage->GetSortView()->GetPageCount(), nBackgrounds) << file;
    }
    choose(entry("zz-spare.vtp"));
    EXPECT_EQ(pPage->GetShownGroup(), pDoc->GetRoot()->GetBackgroundGallery());
    EXPECT_EQ(pPage->GetSortView()->GetPageCount(), 2) << "the file's two backgrounds";
    EXPECT_TRUE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_COLLECTION));

    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    choose(entry("zz-open.vtp"));
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1);
    EXPECT_NE(platform::WinTestMessageBoxes().back().text.find("zz-open.vtp"), std::string::npos);
    EXPECT_EQ(::SendMessage(hCombo, CB_GETCURSEL, 0, 0), entry("zz-spare.vtp")) << "the source before";

    choose(0);
    EXPECT_EQ(pPage->GetShownGroup(), pDoc->GetSlideBackgroundGroup());
    EXPECT_TRUE(pPage->GetSortView()->HasViewFlags(CCollectionPropPage::FLAGS_OWN));
}

// Delete in the background thumbnails deletes the picked background when no slide uses it, in
// one undo step; the first remaining background becomes the picked one and the default. A
// background in use, or one of a collection file, is refused with a message and stays.
TEST_F(CollectionTest, DeleteInTheBackgroundThumbnailsDeletesAnUnusedBackgroundOfThePresentation)
{
    CPageFrame* pUsed = m_pDoc->GetSlide(0)->GetBackground();
    CPageFrame* pSpare = AddBackground();
    m_pDoc->SetDefaultSlideBackground(static_cast<CBackgroundPageFrame*>(pSpare));
    Command(CCollectionSheetFrame::ID_BACKGROUNDS);
    ASSERT_NE(Sheet(), nullptr);
    CBackgroundPropPage* pPage = Sheet()->GetBackgroundPage();
    HWND hCombo = ::GetDlgItem(pPage->m_hWnd, CCollectionPropPage::IDC_SOURCE);
    const auto choose = [&](int nEntry) {
        ::SendMessage(hCombo, CB_SETCURSEL, nEntry, 0);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(CCollectionPropPage::IDC_SOURCE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hCombo));
    };
    const auto pressDelete = [&] {
        pPage->GetSortView()->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        pPage->GetSortView()->SendMessage(WM_KEYUP, VK_DELETE, 0);
    };
    CGroupFrame* pOwn = m_pDoc->GetSlideBackgroundGroup();
    ASSERT_EQ(pOwn->GetChildCount(), 2);
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);

    const struct {
        const char* name;
        bool bCollection;
        CFrame* pPick;
        UINT nMessage; // 0: deleted
    } cases[] = {
        {"in use", false, pUsed, CBackgroundSorterView::IDS_BACKGROUND_IN_USE},
        {"from a collection file", true, nullptr, CBackgroundSorterView::IDS_DELETE_REFUSED},
        {"unused", false, pSpare, 0},
    };
    for (const auto& c : cases) {
        choose(c.bCollection ? 1 : 0);
        CGroupFrame* pShown = pPage->GetShownGroup();
        ASSERT_NE(pShown, nullptr) << c.name;
        const int nShown = pShown->GetChildCount();
        Pick(pPage, c.pPick ? c.pPick : pShown->GetChildAt(0));
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        pressDelete();
        if (c.nMessage) {
            ASSERT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1) << c.name;
            EXPECT_EQ(platform::WinTestMessageBoxes().back().text, static_cast<LPCSTR>(ResLoadString(c.nMessage)))
                << c.name;
            EXPECT_EQ(pShown->GetChildCount(), nShown) << c.name;
            EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore) << c.name;
            continue;
        }
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes) << c.name;
        ASSERT_EQ(pOwn->GetChildCount(), 1) << c.name;
        EXPECT_EQ(pOwn->GetChildAt(0), pUsed);
        EXPECT_TRUE(pOwn->GetOwnSelection()->HasMember(pUsed));
        EXPECT_EQ(m_pDoc->GetDefaultSlideBackground(), pUsed);
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(IDS_UNDO_DELETE));
        m_pDoc->Undo(nullptr);
        EXPECT_EQ(pOwn->GetChildCount(), 2);
        EXPECT_EQ(m_pDoc->GetDefaultSlideBackground(), pSpare) << "the default comes back too";
    }
}

// ---------------------------------------------------------------------------------------------
// The import-collection dialog

class ImportCollectionTest : public CollectionTest {
protected:
    // A file with the default background and one more, then a new presentation with the sheet
    // open on its background page, whose frame runs the steps of its dialogs.
    void SetUp() override
    {
        CollectionTest::SetUp();
        AddBackground();
        m_strFile = platform::PathFromHost(HostPath("source.vst"));
        ASSERT_TRUE(m_pDoc->OnSaveDocument(m_strFile.c_str()));
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        Command(CCollectionSheetFrame::ID_BACKGROUNDS);
        ASSERT_NE(Sheet(), nullptr);
        g_sheetFrameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
            CCollectionSheetFrame::GetCurrent()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sheetFrameProc)));
    }
    int Backgrounds() const { return m_pDoc->GetSlideBackgroundGroup()->GetChildCount(); }
    void PressImport() { Sheet()->GetBackgroundPage()->SendMessage(WM_COMMAND, CCollectionPropPage::IDC_IMPORT, 0); }

    std::string m_strFile;
};

TEST_F(ImportCollectionTest, PickedBackgroundsJoinThePresentationInOneStepAndClosingImportsNothing)
{
    const struct {
        const char* name;
        UINT nEnd;  // the command that ends the dialog, WM_CLOSE for the close box
        bool bPickAll;
        int nAdded;
    } cases[] = {
        {"import all", CImportCollectionDlg::IDC_IMPORT, true, 1},
        {"the other button", CImportCollectionDlg::IDC_IMPORT_ALT, true, 1},
        {"nothing picked", CImportCollectionDlg::IDC_IMPORT, false, 0},
        {"close box", WM_CLOSE, true, 0},
    };
    for (const auto& c : cases) {
        const int nBefore = Backgrounds();
        const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
        TypeNameInNextFileDialog(m_strFile.c_str());
        CShowDoc* pScratch = nullptr;
        g_sheetSteps.push_back([&](HWND hDlg) {
            auto* pDialog = dynamic_cast<CImportCollectionDlg*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(pDialog, nullptr);
            pScratch = pDialog->GetScratchDocument();
            ASSERT_NE(pScratch, nullptr);
            ASSERT_NE(pDialog->GetSourceView(), nullptr);
            EXPECT_EQ(pDialog->GetSourceView()->GetPageCount(), 2) << c.name;
            if (&c == &cases[0])
                ExpectDrawnAsTemplate(hDlg, "import",
                                      {{CImportCollectionDlg::IDC_PLACEHOLDER, {6, 6, 248, 126}},
                                       {CImportCollectionDlg::IDC_IMPORT, {144, 140, 52, 14}},
                                       {CImportCollectionDlg::IDC_IMPORT_ALT, {202, 140, 52, 14}}});
            CFrameSelection* pPicked = pScratch->GetSlideBackgroundGroup()->GetOwnSelection();
            pPicked->DeselectAll(0);
            if (c.bPickAll)
                pPicked->Select(pScratch->GetSlideBackgroundGroup()->GetChildAt(1), 1, 0, 1);
            if (c.nEnd == WM_CLOSE)
                ::PostMessage(hDlg, WM_CLOSE, 0, 0);
            else
                ::PostMessage(hDlg, WM_COMMAND, c.nEnd, 0);
        });
        PressImport();
        EXPECT_EQ(Backgrounds(), nBefore + c.nAdded) << c.name;
        if (c.nEnd == WM_CLOSE) {
            EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore) << c.name;
            continue;
        }
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CImportCollectionDlg::IDS_UNDO_IMPORT)) << c.name;
        m_pDoc->Undo(nullptr);
        EXPECT_EQ(Backgrounds(), nBefore) << c.name;
    }
}

// The middle of the picture of a page of the collection's sorter, in the view's client area.
LPARAM PictureMiddle(CThumbnailView* pView, int nIndex)
{
    const RECT picture = pView->GetImageRect(nIndex);
    const CPoint scroll = pView->GetDeviceScrollPosition();
    return MAKELPARAM((picture.left + picture.right) / 2 - scroll.x, (picture.top + picture.bottom) / 2 - scroll.y);
}

// A click on a picture of the collection's sorter: a press and a release, as the mouse sends them.
void ClickPicture(CThumbnailView* pView, int nIndex)
{
    const LPARAM at = PictureMiddle(pView, nIndex);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pView->SendMessage(WM_LBUTTONUP, 0, at);
}

// A double click on a picture of the collection's sorter (a click, then the double click and
// its release, as the mouse sends them).
void DoubleClickPicture(CThumbnailView* pView, int nIndex)
{
    ClickPicture(pView, nIndex);
    const LPARAM at = PictureMiddle(pView, nIndex);
    pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    pView->SendMessage(WM_LBUTTONUP, 0, at);
}

// A double click on a background of the collection sheet's page gives it to the slide as Apply
// does; the presentation window stays as it was. In the import dialog it imports the page and
// ends the dialog as its import button does.
TEST_F(ImportCollectionTest, ADoubleClickOnAPictureAppliesOrImportsThatPage)
{
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    CPageFrame* pOriginal = pSlide->GetBackground();
    CPageFrame* pOther = AddBackground();
    CView* pWindowView = MainFrame()->GetActiveChildView();
    CBackgroundPropPage* pPage = Sheet()->GetBackgroundPage();
    ASSERT_NE(pPage->GetSortView(), nullptr);
    ASSERT_EQ(pPage->GetSortView()->IndexOfPage(pOther), 1);
    DoubleClickPicture(pPage->GetSortView(), 1);
    platform::WinPumpMessages();
    EXPECT_EQ(pSlide->GetBackground(), pOther);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CBackgroundPropPage::IDS_UNDO));
    EXPECT_EQ(MainFrame()->GetActiveChildView(), pWindowView);
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(pSlide->GetBackground(), pOriginal);

    const int nBefore = Backgrounds();
    TypeNameInNextFileDialog(m_strFile.c_str());
    g_sheetSteps.push_back([&](HWND hDlg) {
        auto* pDialog = dynamic_cast<CImportCollectionDlg*>(CWnd::FromHandlePermanent(hDlg));
        ASSERT_NE(pDialog, nullptr);
        ASSERT_NE(pDialog->GetSourceView(), nullptr);
        pDialog->GetScratchDocument()->GetSlideBackgroundGroup()->GetOwnSelection()->DeselectAll(0);
        // The double click ends the dialog itself.
        DoubleClickPicture(pDialog->GetSourceView(), 1);
    });
    PressImport();
    EXPECT_EQ(Backgrounds(), nBefore + 1);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CImportCollectionDlg::IDS_UNDO_IMPORT));
}

TEST_F(ImportCollectionTest, AFileThatIsNoPresentationEndsTheDialogAndImportsNothing)
{
    const std::string host = HostPath("notes.vst");
    {
        std::FILE* pFile = std::fopen(host.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs("not a presentation", pFile);
        std::fclose(pFile);
    }
    const int nBefore = Backgrounds();
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    TypeNameInNextFileDialog(platform::PathFromHost(host).c_str());
    PressImport();
    EXPECT_EQ(Backgrounds(), nBefore);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
    EXPECT_GT(platform::WinTestMessageBoxes().size(), nBoxes) << "the failed open is reported";
    EXPECT_NE(CCollectionSheetFrame::GetCurrent(), nullptr);
}

TEST_F(ImportCollectionTest, ThePresentationsOwnFileIsRefused)
{
    ASSERT_TRUE(m_pDoc->OnSaveDocument(m_strFile.c_str()));
    m_pDoc->SetPathName(m_strFile.c_str(), FALSE);
    std::string otherCase = m_strFile;
    for (char& ch : otherCase)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& typed : {m_strFile, otherCase}) {
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        TypeNameInNextFileDialog(typed.c_str());
        PressImport();
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1) << typed;
        EXPECT_EQ(platform::WinTestMessageBoxes().back().text, ResLoadString(CCollectionPropPage::IDS_SAME_FILE));
    }
}

// ---------------------------------------------------------------------------------------------
// The insert-slide wizard's collection pages

class InsertWizardPagesTest : public CollectionTest {
protected:
    void RunWizard(std::function<void(CInsertSlideWizard&)> step)
    {
        RunInNextDialog([step](HWND hWizard) {
            auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
            ASSERT_NE(pWizard, nullptr);
            step(*pWizard);
        });
        Command(ID_INSERT_SLIDES);
    }
    // One slide inserted with the wizard from the layout of the shared collection.
    void InsertSlideFromSharedLayout(CFrame* pLayout)
    {
        RunWizard([pLayout](CInsertSlideWizard& wizard) {
            wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
            CLayoutPropPage* pLayouts = wizard.GetLayoutPage();
            ::SendDlgItemMessage(pLayouts->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
            Pick(pLayouts, pLayout);
            wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
        });
    }
    static std::string Caption(CWnd& wnd)
    {
        CString text;
        wnd.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
};

TEST_F(InsertWizardPagesTest, TheNewSlidesTakeThePicksOfThePagesReachedInTheInsertStep)
{
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    CLayoutPageFrame* pFirstLayout = pFirst->GetLayout();
    CPageFrame* pDefaultBackground = pFirst->GetBackground();
    CPageFrame* pOther = AddBackground();
    CFrame* pShared = OtherSharedLayout(pFirst);
    ASSERT_NE(pShared, nullptr);
    const LONG nSharedId = pShared->GetTemplateId();

    const struct {
        const char* name;
        int nLastPage;  // the page Finish is pressed on
        bool bLayout;
        bool bBackground;
    } cases[] = {
        {"finish on the first page", 0, false, false},
        {"finish on the layout page", 1, true, false},
        {"finish on the background page", 2, true, true},
    };
    for (const auto& c : cases) {
        RunWizard([&](CInsertSlideWizard& wizard) {
            TypeInNumbox(wizard.GetInsertPage()->m_hWnd, CInsertSlidesPage::IDC_COUNT, "2");
            const std::string strInsert = Caption(wizard);
            for (int i = 0; i < c.nLastPage; ++i)
                wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
            if (c.nLastPage >= 1) {
                CLayoutPropPage* pLayouts = wizard.GetLayoutPage();
                ::SendDlgItemMessage(pLayouts->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
                EXPECT_EQ(pLayouts->GetShownGroup(), m_pDoc->GetSlideLayoutGallery());
                Pick(pLayouts, pShared);
            }
            if (c.nLastPage == 2) {
                EXPECT_EQ(Caption(wizard), strInsert + " - Background");
                ExpectDrawnAsTemplate(wizard.GetBackgroundPage()->m_hWnd, "wizard-background",
                                      {{CCollectionPropPage::IDC_IMPORT, {186, 4, 48, 14}},
                                       {CCollectionPropPage::IDC_PLACEHOLDER, {6, 24, 228, 90}}});
                Pick(wizard.GetBackgroundPage(), pOther);
                // Back names the layout page, Next the background page again.
                wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_BACK, 0);
                EXPECT_EQ(Caption(wizard), strInsert + " - Layout");
                wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
            }
            wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
        });
        ASSERT_EQ(m_pDoc->GetSlideCount(), 3) << c.name;
        EXPECT_EQ(m_pDoc->GetSlide(0), pFirst) << c.name;
        EXPECT_EQ(pFirst->GetLayout(), pFirstLayout) << c.name << ": the current slide keeps its layout";
        EXPECT_EQ(pFirst->GetBackground(), pDefaultBackground) << c.name;
        for (int i = 1; i < 3; ++i) {
            CPageFrame* pNew = m_pDoc->GetSlide(i);
            ASSERT_NE(pNew->GetLayout(), nullptr) << c.name;
            EXPECT_EQ(pNew->GetLayout()->GetTemplateId() == nSharedId, c.bLayout) << c.name;
            EXPECT_EQ(pNew->GetBackground() == pOther, c.bBackground) << c.name;
        }
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), CInsertSlideWizard::IDS_UNDO_NEW_SLIDE) << c.name;
        m_pDoc->Undo(nullptr);
        EXPECT_EQ(m_pDoc->GetSlideCount(), 1) << c.name;
        EXPECT_EQ(pFirst->GetLayout(), pFirstLayout) << c.name;
    }
}

// The layouts of the wizard's layout page are in its Tab order after the Import button, and the
// arrow keys move the pick among them there: Tab from Import reaches them, Right picks the next
// layout, Shift+Tab goes back to Import, and Finish inserts a slide of the layout picked by key.
TEST_F(InsertWizardPagesTest, TabReachesTheLayoutsAndTheArrowKeysPickOne)
{
    CGroupFrame* pGallery = m_pDoc->GetSlideLayoutGallery();
    ASSERT_GE(pGallery->GetChildCount(), 2);
    const LONG nSecondId = pGallery->GetChildAt(1)->GetTemplateId();
    HWND hFocusAtView = nullptr, hFocusBack = nullptr, hViewSeen = nullptr;
    CFrame* pPickedByKey = nullptr;
    RunWizard([&](CInsertSlideWizard& wizard) {
        wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
        CLayoutPropPage* pLayouts = wizard.GetLayoutPage();
        ::SendDlgItemMessage(pLayouts->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
        ASSERT_EQ(pLayouts->GetShownGroup(), pGallery);
        ::SetFocus(::GetDlgItem(pLayouts->m_hWnd, CCollectionPropPage::IDC_IMPORT));
        // Each key is handled by the wizard's own loop before it waits again for the next step.
        testing_support::KeyStroke(VK_TAB);
        RunInNextDialog([&, pLayouts](HWND) {
            hFocusAtView = ::GetFocus();
            hViewSeen = pLayouts->GetSortView() ? pLayouts->GetSortView()->GetSafeHwnd() : nullptr;
            testing_support::KeyStroke(VK_RIGHT);
            RunInNextDialog([&, pLayouts](HWND) {
                pPickedByKey = pLayouts->GetChosenPage();
                testing_support::KeyStroke(VK_TAB, true);
                RunInNextDialog([&](HWND hWizard) {
                    hFocusBack = ::GetFocus();
                    ::SendMessage(hWizard, WM_COMMAND, COrvexWizard::ID_FINISH, 0);
                });
            });
        });
    });
    ASSERT_NE(hViewSeen, nullptr);
    EXPECT_EQ(hFocusAtView, hViewSeen) << "Tab from Import reaches the layouts";
    EXPECT_EQ(pPickedByKey, pGallery->GetChildAt(1)) << "Right picks the second layout";
    EXPECT_NE(hFocusBack, hViewSeen) << "Shift+Tab leaves the layouts";
    ASSERT_EQ(m_pDoc->GetSlideCount(), 2);
    ASSERT_NE(m_pDoc->GetSlide(1)->GetLayout(), nullptr);
    EXPECT_EQ(m_pDoc->GetSlide(1)->GetLayout()->GetTemplateId(), nSecondId);
}

// Alt with the letter of a wizard button works while the focus is in the count box, whose edit
// takes every key, and no item of the page shares a button's letter: Alt+N goes to the layout
// page, Alt+B back, and Alt+F finishes.
TEST_F(InsertWizardPagesTest, AltWithAButtonsLetterWorksInTheCountBox)
{
    std::string strFirst, strAfterNext, strAfterBack;
    RunWizard([&](CInsertSlideWizard& wizard) {
        const auto focusCount = [&wizard] {
            HWND hBox = ::GetDlgItem(wizard.GetInsertPage()->m_hWnd, CInsertSlidesPage::IDC_COUNT);
            HWND hEdit = hBox ? ::GetWindow(hBox, GW_CHILD) : nullptr;
            ::SetFocus(hEdit ? hEdit : hBox);
        };
        strFirst = Caption(wizard);
        focusCount();
        testing_support::KeyStroke('N', false, false, true);
        RunInNextDialog([&, focusCount](HWND) {
            strAfterNext = Caption(wizard);
            testing_support::KeyStroke('B', false, false, true);
            RunInNextDialog([&, focusCount](HWND) {
                strAfterBack = Caption(wizard);
                focusCount();
                testing_support::KeyStroke('F', false, false, true);
            });
        });
    });
    EXPECT_EQ(strAfterNext, strFirst + " - Layout") << "Alt+N went to the layout page";
    EXPECT_EQ(strAfterBack, strFirst) << "Alt+B came back";
    EXPECT_EQ(m_pDoc->GetSlideCount(), 2) << "Alt+F finished the wizard";
}

// The title of the master a shared layout follows, made bold in the master view before a slide
// is inserted from that layout: the new slide's title shows bold, and a later change of the
// master (italic) reaches it too.
TEST_F(InsertWizardPagesTest, AMastersTitleFormatReachesASlideInsertedFromASharedLayout)
{
    constexpr LONG kFirstMasterId = 9150;
    auto* pShared = dynamic_cast<CPageFrame*>(OtherSharedLayout(m_pDoc->GetSlide(0)));
    ASSERT_NE(pShared, nullptr);
    CPageFrame* pMaster = pShared->GetMaster();
    ASSERT_NE(pMaster, nullptr);
    ASSERT_EQ(m_pDoc->FindMaster(pMaster->GetTemplateId()), pMaster);
    auto textOf = [](CFrame* pFrame) {
        auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
        return pDrawFrame ? dynamic_cast<CTextObject*>(pDrawFrame->GetContent()) : nullptr;
    };
    CTextObject* pMasterTitle = textOf(pMaster->GetTitleFrame());
    ASSERT_NE(pMasterTitle, nullptr);
    // The master's title selected in its master view and formatted from the main frame.
    auto formatMasterTitle = [&](UINT nCommand) {
        Command(ID_VIEW_MASTER1 + static_cast<UINT>(pMaster->GetTemplateId() - kFirstMasterId));
        auto* pMasterView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pMasterView, nullptr);
        ASSERT_EQ(pMasterView->GetActivePage(), pMaster);
        pMasterView->GetSelection()->Select(pMaster->GetTitleFrame(), 0, 1, 1);
        Command(nCommand);
        Command(ID_VIEW_SLIDE);
    };
    formatMasterTitle(ID_TEXT_BOLD);
    ASSERT_TRUE(pMasterTitle->GetLevelTextAttributes(0)->m_bBold);

    InsertSlideFromSharedLayout(pShared);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 2);
    CPageFrame* pNew = m_pDoc->GetSlide(1);
    ASSERT_EQ(pNew->GetMaster(), pMaster);
    CTextObject* pTitle = textOf(pNew->GetTitleFrame());
    ASSERT_NE(pTitle, nullptr);
    pTitle->SetText("Results");
    // The slide view draws the new slide, which takes over its owners' changes.
    m_pDoc->SelectSlide(1);
    auto redraw = [this] {
        CView* pView = MainFrame()->GetActiveChildView();
        ASSERT_NE(pView, nullptr);
        pView->Invalidate(TRUE);
        pView->UpdateWindow();
        Pump();
    };
    redraw();
    Shoot("inserted");
    auto attributes = [pTitle] {
        TextAttrSet set{};
        pTitle->GetRangeAttrSet(&set, 0, pTitle->GetText().GetLength());
        return CTextAttributes(set);
    };
    EXPECT_TRUE(attributes().m_bBold);
    formatMasterTitle(ID_TEXT_ITALIC);
    m_pDoc->SelectSlide(1);
    redraw();
    EXPECT_TRUE(attributes().m_bBold);
    EXPECT_TRUE(attributes().m_bItalic);
}

// A slide inserted from the "Chart" layout carries the layout's chart placeholder: the slide
// view shows it as a grey dotted frame round the chart picture with its caption below, and a
// double click on it, without a chart program, leaves it as it is.
TEST_F(InsertWizardPagesTest, ASlideFromTheChartLayoutShowsItsChartPlaceholder)
{
    constexpr LONG kChartLayoutId = 8006;
    CGroupFrame* pGallery = m_pDoc->GetSlideLayoutGallery();
    ASSERT_NE(pGallery, nullptr);
    CFrame* pChartLayout = pGallery->FindByTemplateId(kChartLayoutId);
    ASSERT_NE(pChartLayout, nullptr);
    InsertSlideFromSharedLayout(pChartLayout);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 2);
    CPageFrame* pNew = m_pDoc->GetSlide(1);
    CDrawObjectFrame* pFrame = nullptr;
    WTemplateObject* pPlaceholder = nullptr;
    for (int i = 0; i < pNew->GetChildCount() && !pPlaceholder; ++i) {
        pFrame = dynamic_cast<CDrawObjectFrame*>(pNew->GetChildAt(i));
        pPlaceholder = pFrame ? dynamic_cast<WTemplateObject*>(pFrame->GetContent()) : nullptr;
    }
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_EQ(pPlaceholder->GetPlaceholderKind(), 29);

    m_pDoc->SelectSlide(1);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetActivePage(), pNew);
    pView->Invalidate(TRUE);
    pView->UpdateWindow();
    Pump();
    Shoot("chart-placeholder");
    WorldRect rect;
    pFrame->GetRectAtTime(&rect, nullptr);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) {
        pView->LPtoDP(&corner);
        pView->ClientToScreen(&corner);
    }
    const LONG left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
    const LONG top = std::min(corners[0].y, corners[1].y), bottom = std::max(corners[0].y, corners[1].y);
    ASSERT_GT(right - left, 100);
    ASSERT_GT(bottom - top, 100);
    // The dotted frame: grey on some pixels of its top edge, not on all.
    int nGrey = 0;
    for (LONG x = left + 2; x < right - 2; ++x)
        nGrey += ScreenPixel(x, top) == RGB(127, 127, 127) || ScreenPixel(x, top + 1) == RGB(127, 127, 127);
    EXPECT_GT(nGrey, (right - left) / 5);
    EXPECT_LT(nGrey, right - left - 4);
    // The picture stands in the middle; the page shows plainly between it and the frame.
    const LONG cx = (left + right) / 2, cy = (top + bottom) / 2;
    const COLORREF page = ScreenPixel(left + 6, cy);
    EXPECT_TRUE(HasPixelOf(RECT{left + 6, top + 6, right - 6, bottom - 6}, page));
    bool bPicture = false;
    for (LONG y = cy - 10; y <= cy + 10 && !bPicture; ++y)
        for (LONG x = cx - 10; x <= cx + 10 && !bPicture; ++x)
            bPicture = ScreenPixel(x, y) != page;
    EXPECT_TRUE(bPicture);
    // The caption in the lower third: the pixels of its letters.
    bool bCaption = false;
    for (LONG y = top + (bottom - top) * 2 / 3; y < bottom - 4 && !bCaption; ++y)
        for (LONG x = left + 4; x < right - 4 && !bCaption; ++x)
            bCaption = ScreenPixel(x, y) != page && ScreenPixel(x, y) != RGB(127, 127, 127);
    EXPECT_TRUE(bCaption);

    // A double click goes to the new-chart insertion, which without a chart program inserts
    // nothing and says nothing (the chart tool is the one that tells); the placeholder stays.
    testing_support::PassDoubleClickTime();
    POINT at{cx, cy};
    pView->ScreenToClient(&at);
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    for (int i = 0; i < 2; ++i) {
        testing_support::MousePress(pView->m_hWnd, at.x, at.y);
        testing_support::MouseRelease(pView->m_hWnd, at.x, at.y);
        Pump();
    }
    EXPECT_FALSE(SawMessageBox(ResLoadString(IDS_NO_CHART_PROGRAM)));
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes);
    EXPECT_EQ(pFrame->GetContent(), pPlaceholder);
}

TEST_F(InsertWizardPagesTest, CancelOnTheLayoutPageChangesNothing)
{
    CFrame* pShared = OtherSharedLayout(m_pDoc->GetSlide(0));
    ASSERT_NE(pShared, nullptr);
    const int nLayouts = m_pDoc->GetSlideLayoutGroup()->GetChildCount();
    RunWizard([&](CInsertSlideWizard& wizard) {
        const std::string strInsert = Caption(wizard);
        wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
        EXPECT_EQ(Caption(wizard), strInsert + " - Layout");
        ExpectDrawnAsTemplate(wizard.GetLayoutPage()->m_hWnd, "wizard-layout",
                              {{CLayoutPropPage::IDC_OWN_LAYOUTS, {6, 6, 80, 10}},
                               {CCollectionPropPage::IDC_PLACEHOLDER, {6, 24, 228, 90}}});
        ::SendDlgItemMessage(wizard.GetLayoutPage()->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
        Pick(wizard.GetLayoutPage(), pShared);
        wizard.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(m_pDoc->GetSlideCount(), 1);
    EXPECT_EQ(m_pDoc->GetSlideLayoutGroup()->GetChildCount(), nLayouts);
}

// ---------------------------------------------------------------------------------------------
// The collection browser

// Collections of the program directory (written at build time) set aside for a test and put
// back after it.
class HiddenCollections {
public:
    explicit HiddenCollections(std::vector<int> collections)
    {
        for (int n : collections) {
            const std::string host = platform::PathToHost(static_cast<LPCSTR>(CCollectionBrowserDlg::CollectionPath(n)));
            std::error_code error;
            std::filesystem::rename(host, host + ".aside", error);
            if (!error)
                m_hidden.push_back(host);
        }
    }
    ~HiddenCollections()
    {
        for (const std::string& host : m_hidden) {
            std::error_code error;
            std::filesystem::rename(host + ".aside", host, error);
        }
    }
    HiddenCollections(const HiddenCollections&) = delete;
    HiddenCollections& operator=(const HiddenCollections&) = delete;
    size_t Count() const { return m_hidden.size(); }

private:
    std::vector<std::string> m_hidden;
};

std::vector<std::string> tabCaptions(HWND hTabs)
{
    std::vector<std::string> captions;
    const int nCount = static_cast<int>(::SendMessage(hTabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(hTabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

void selectTab(HWND hDlg, int nTab)
{
    HWND hTabs = ::GetDlgItem(hDlg, CCollectionBrowserDlg::IDC_TABS);
    ::SendMessage(hTabs, TCM_SETCURSEL, static_cast<WPARAM>(nTab), 0);
    NMHDR notify{hTabs, static_cast<UINT_PTR>(CCollectionBrowserDlg::IDC_TABS), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessage(hDlg, WM_NOTIFY, CCollectionBrowserDlg::IDC_TABS, reinterpret_cast<LPARAM>(&notify));
}

TEST_F(CollectionTest, BrowserShowsEachCollectionOnItsTabAndOkStartsAPresentationWithTheChosenLook)
{
    const struct {
        const char* name;
        UINT nEnd;
    } cases[] = {{"cancel", IDCANCEL}, {"close box", WM_CLOSE}, {"ok", IDOK}};
    for (const auto& c : cases) {
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        CView* pBefore = MainFrame()->GetActiveChildView();
        RunInNextDialog([&](HWND hDlg) {
            auto* pDialog = dynamic_cast<CCollectionBrowserDlg*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(pDialog, nullptr);
            HWND hTabs = ::GetDlgItem(hDlg, CCollectionBrowserDlg::IDC_TABS);
            EXPECT_EQ(tabCaptions(hTabs), (std::vector<std::string>{"Classic", "Modern", "Bright", "Business", "Plain"}))
                << c.name;
            for (int nTab = 0; nTab < CCollectionBrowserDlg::kCollectionCount; ++nTab)
                EXPECT_EQ(pDialog->CollectionOfTab(nTab), nTab);
            ASSERT_NE(pDialog->GetSorter(), nullptr);
            EXPECT_EQ(pDialog->GetSorter()->GetDocument(), pDialog->GetCollection(0));
            if (c.nEnd == IDCANCEL)
                ExpectDrawnAsTemplate(hDlg, "browser",
                                      {{CCollectionBrowserDlg::IDC_TABS, {6, 6, 288, 156}},
                                       {CCollectionBrowserDlg::IDC_PLACEHOLDER, {12, 24, 276, 132}},
                                       {IDOK, {188, 170, 50, 14}},
                                       {IDCANCEL, {244, 170, 50, 14}}});
            selectTab(hDlg, 2);
            CShowDoc* pShown = pDialog->GetSorter()->GetDocument();
            ASSERT_EQ(pShown, pDialog->GetCollection(2));
            ASSERT_EQ(pShown->GetSlideCount(), 3);
            CString name;
            pShown->GetSlide(1)->GetName(name);
            EXPECT_STREQ(name, "Lagoon");
            pShown->SelectSlide(1);
            if (c.nEnd == IDOK)
                Shoot("browser-bright");
            if (c.nEnd == WM_CLOSE)
                ::PostMessage(hDlg, WM_CLOSE, 0, 0);
            else
                ::PostMessage(hDlg, WM_COMMAND, c.nEnd, 0);
        });
        Command(ID_COLLECTION_BROWSER);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes) << c.name << ": every collection loads";
        CView* pAfter = MainFrame()->GetActiveChildView();
        if (c.nEnd != IDOK) {
            EXPECT_EQ(pAfter, pBefore) << c.name << ": no new presentation";
            continue;
        }
        ASSERT_NE(pAfter, pBefore) << "a new presentation";
        auto* pNewDoc = dynamic_cast<CShowDoc*>(pAfter->GetDocument());
        ASSERT_NE(pNewDoc, nullptr);
        CPageFrame* pLook = pNewDoc->GetSlide(0)->GetBackground();
        ASSERT_NE(pLook, nullptr);
        CString name;
        pLook->GetName(name);
        EXPECT_STREQ(name, "Lagoon") << "the chosen slide's background";
        EXPECT_NE(pLook->GetFillFrame(), nullptr);
        EXPECT_EQ(pNewDoc->GetSlide(0)->GetLayout()->GetTemplateId(), 8002) << "and its layout";
        Shoot("new-with-look");
        EXPECT_TRUE(HasPixelOf(ClientOnScreen(pAfter->m_hWnd), RGB(0, 150, 220))) << "the look's band";
    }
}

// The user picks a slide by clicking its picture, on the first tab as shown at opening and on a
// tab chosen afterwards; OK starts the presentation with the look of the clicked slide.
TEST_F(CollectionTest, BrowserTakesTheLookOfTheClickedSlide)
{
    const struct {
        int nTab;
        int nSlide;
    } cases[] = {{0, 1}, {0, 2}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        CString expected;
        CView* pBefore = MainFrame()->GetActiveChildView();
        RunInNextDialog([&](HWND hDlg) {
            auto* pDialog = dynamic_cast<CCollectionBrowserDlg*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(pDialog, nullptr);
            if (c.nTab != 0)
                selectTab(hDlg, c.nTab);
            CSorterView* pSorter = pDialog->GetSorter();
            ASSERT_NE(pSorter, nullptr);
            if (c.nTab != 0) {
                // The tab control above the sorter repaints its body on the change; the sorter's
                // border and scroll bar show again over it.
                Pump();
                RECT frame;
                ::GetWindowRect(pSorter->m_hWnd, &frame);
                RECT scrollBar = frame;
                scrollBar.left = frame.right - ::GetSystemMetrics(SM_CXVSCROLL) - 2;
                EXPECT_TRUE(HasPixelOf(scrollBar, RGB(0, 0, 0))) << "tab " << c.nTab << ": the scroll bar's dark edges";
            }
            CShowDoc* pShown = pSorter->GetDocument();
            ASSERT_EQ(pShown, pDialog->GetCollection(c.nTab));
            pShown->GetSlide(c.nSlide)->GetBackground()->GetName(expected);
            // Through the display's queue, so that the click finds its window as the mouse's does.
            const LPARAM at = PictureMiddle(pSorter, c.nSlide);
            testing_support::MousePress(pSorter->m_hWnd, GET_X_LPARAM(at), GET_Y_LPARAM(at));
            testing_support::MouseRelease(pSorter->m_hWnd, GET_X_LPARAM(at), GET_Y_LPARAM(at));
            Pump();
            testing_support::PassDoubleClickTime();
            EXPECT_EQ(pShown->GetCurrentSlideIndex(), c.nSlide) << "tab " << c.nTab << ", slide " << c.nSlide;
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        Command(ID_COLLECTION_BROWSER);
        CView* pAfter = MainFrame()->GetActiveChildView();
        ASSERT_NE(pAfter, pBefore) << "a new presentation";
        auto* pNewDoc = dynamic_cast<CShowDoc*>(pAfter->GetDocument());
        ASSERT_NE(pNewDoc, nullptr);
        CString name;
        pNewDoc->GetSlide(0)->GetBackground()->GetName(name);
        EXPECT_STREQ(name, expected) << "tab " << c.nTab << ", slide " << c.nSlide;
    }
}

TEST_F(CollectionTest, BrowserReportsACollectionThatDoesNotLoadAndTheTabsAfterItShowTheirOwn)
{
    HiddenCollections hidden({0});
    ASSERT_EQ(hidden.Count(), 1u);
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    RunInNextDialog([](HWND hDlg) {
        auto* pDialog = dynamic_cast<CCollectionBrowserDlg*>(CWnd::FromHandlePermanent(hDlg));
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(tabCaptions(::GetDlgItem(hDlg, CCollectionBrowserDlg::IDC_TABS)),
                  (std::vector<std::string>{"Modern", "Bright", "Business", "Plain"}));
        EXPECT_EQ(pDialog->CollectionOfTab(0), 1);
        EXPECT_EQ(pDialog->CollectionOfTab(3), 4);
        ASSERT_NE(pDialog->GetSorter(), nullptr);
        EXPECT_EQ(pDialog->GetSorter()->GetDocument(), pDialog->GetCollection(1)) << "the first that loaded";
        selectTab(hDlg, 1);
        EXPECT_EQ(pDialog->GetSorter()->GetDocument(), pDialog->GetCollection(2));
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_COLLECTION_BROWSER);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1);
    EXPECT_NE(platform::WinTestMessageBoxes().back().text.find("classic.vst"), std::string::npos);
}

TEST_F(CollectionTest, BrowserWithoutAnyCollectionOffersOnlyCancel)
{
    HiddenCollections hidden({0, 1, 2, 3, 4});
    ASSERT_EQ(hidden.Count(), static_cast<size_t>(CCollectionBrowserDlg::kCollectionCount));
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    CView* pBefore = MainFrame()->GetActiveChildView();
    RunInNextDialog([](HWND hDlg) {
        auto* pDialog = dynamic_cast<CCollectionBrowserDlg*>(CWnd::FromHandlePermanent(hDlg));
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(pDialog->GetSorter(), nullptr);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
        EXPECT_EQ(::SendDlgItemMessage(hDlg, CCollectionBrowserDlg::IDC_TABS, TCM_GETITEMCOUNT, 0, 0), 0);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_COLLECTION_BROWSER);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + CCollectionBrowserDlg::kCollectionCount);
    EXPECT_EQ(MainFrame()->GetActiveChildView(), pBefore);
}

// ---------------------------------------------------------------------------------------------
// The background and layout page

TEST_F(CollectionTest, BackgroundPageListsTheSlidesThatUseTheBackground)
{
    CPageFrame* pBackground = m_pDoc->GetSlide(0)->GetBackground();
    CPageFrame* pOther = AddBackground();
    for (const char* name : {"", "named", ""}) {
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1)->SetName(name);
        m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1)->SetBackground(pBackground);
    }
    m_pDoc->GetSlide(2)->SetBackground(pOther);
    const struct {
        CPageFrame* pPage;
        const char* expected;
    } rows[] = {
        {pBackground, "Slide 1, Slide 2, Slide 4"},
        {pOther, "named"},
        {nullptr, "None"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(CBackgroundLayoutProperties::SlideList(m_pDoc, row.pPage), row.expected);
    const struct {
        int nType;
        const char* expected;
    } kinds[] = {{0, "None"}, {1, "Uniform"}, {2, "Fountain"}, {3, ""}, {9, "Pattern"}, {10, ""}, {11, "Texture"}, {12, ""}};
    for (const auto& kind : kinds)
        EXPECT_STREQ(CBackgroundLayoutProperties::FillKindName(kind.nType), kind.expected) << kind.nType;
}

TEST_F(CollectionTest, PropertiesInTheBackgroundViewShowTheFillAndTheSlidesOfTheBackground)
{
    m_pDoc->GetSlide(0)->SetName("opening");
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    m_pDoc->GetSlide(1)->SetBackground(m_pDoc->GetSlide(0)->GetBackground());
    Command(ID_VIEW_BACKGROUND);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetActivePage(), m_pDoc->GetSlide(0)->GetBackground());
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);

    Command(CObjectSheet::ID_PROPERTIES);
    CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    CObjectSheet* pSheet = pFrame->GetSheet();
    ASSERT_TRUE(pSheet->IsInSheet(CObjectSheet::SlotBackgroundLayout));
    CShowPropertyPage* pPage = pSheet->GetSlotPage(CObjectSheet::SlotBackgroundLayout);
    ASSERT_EQ(pSheet->GetActivePage(), pPage);
    CString kind;
    CString slides;
    pPage->GetDlgItemText(CBackgroundLayoutProperties::IDC_KIND, kind);
    pPage->GetDlgItemText(CBackgroundLayoutProperties::IDC_SLIDES, slides);
    EXPECT_STREQ(slides, "Used by: opening, Slide 2");
    EXPECT_EQ(std::string(static_cast<LPCSTR>(kind)).rfind("Shows: ", 0), 0u) << static_cast<LPCSTR>(kind);
    ExpectDrawnAsTemplate(pPage->m_hWnd, "background-layout",
                          {{CBackgroundLayoutProperties::IDC_KIND, {6, 8, 208, 20}},
                           {CBackgroundLayoutProperties::IDC_SLIDES, {6, 34, 208, 80}}});
    // The page edits nothing: OK records no step.
    pSheet->SendMessage(WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

// In a master view the page names the master on show instead of a fill, and lists the slides
// whose background page is that master. The master view offers no Properties command of its
// own: the sheet opened in the background view follows the switch to the master view.
TEST_F(CollectionTest, PropertiesInTheMasterViewNameTheMasterAndTheSlidesOnIt)
{
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    m_pDoc->GetSlide(2)->SetName("closing");
    Command(ID_VIEW_BACKGROUND);
    Command(CObjectSheet::ID_PROPERTIES);
    CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    // The page's own title is set again for the master view.
    pFrame->GetSheet()->GetSlotPage(CObjectSheet::SlotBackgroundLayout)->SetWindowText("");
    Command(ID_VIEW_MASTER1);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CPageFrame* pMaster = pView->GetActivePage();
    ASSERT_NE(pMaster, nullptr);
    pMaster->SetName("Corporate");
    m_pDoc->GetSlide(0)->SetBackground(pMaster);
    m_pDoc->GetSlide(2)->SetBackground(pMaster);
    AfxGetApp()->OnIdle(0);
    Pump();
    ASSERT_EQ(CObjectSheetFrame::GetCurrent(), pFrame);
    CObjectSheet* pSheet = pFrame->GetSheet();
    ASSERT_TRUE(pSheet->IsInSheet(CObjectSheet::SlotBackgroundLayout));
    CShowPropertyPage* pPage = pSheet->GetSlotPage(CObjectSheet::SlotBackgroundLayout);
    CString kind;
    CString slides;
    pPage->GetDlgItemText(CBackgroundLayoutProperties::IDC_KIND, kind);
    pPage->GetDlgItemText(CBackgroundLayoutProperties::IDC_SLIDES, slides);
    EXPECT_STREQ(kind, "Shows: Corporate");
    EXPECT_STREQ(slides, "Used by: Slide 1, closing");
    CString title;
    pPage->GetWindowText(title);
    EXPECT_STREQ(title, "Background Fill");
}

// ---------------------------------------------------------------------------------------------
// The text page

TEST_F(CollectionTest, TextPropertiesShowTheSelectedTextsAttributesAndChangeNothing)
{
    auto* pText = new CTextObject(WorldRect{-400000, 300000, 400000, 0});
    pText->SetText("Heading");
    auto* pFrame = new CDrawObjectFrame(pText);
    WorldRect rect{-400000, 300000, 400000, 0};
    pFrame->SetRectAtTime(&rect, nullptr);
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(pFrame, m_pView->GetActivePage(), nullptr));
    CTextAttributes* pAttributes = pText->GetTextAttributes();
    const struct {
        const char* name;
        LONG bBold, bItalic, bUnderline;
        LONG nAlignment;
        int nAlignmentIndex;
    } cases[] = {
        {"bold, centred", 1, 0, 0, CTextAttributes::AlignCentre, 0},
        {"italic and underlined, an alignment the list does not show", 0, 1, 1, 5, -1},
    };
    for (const auto& c : cases) {
        pAttributes->m_bBold = c.bBold;
        pAttributes->m_bItalic = c.bItalic;
        pAttributes->m_bUnderline = c.bUnderline;
        pAttributes->m_nAlignment = c.nAlignment;
        m_pView->GetSelection()->DeselectAll(0);
        m_pView->GetSelection()->Select(pFrame, 1, 0, 0);
        const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
        bool bShown = false;
        RunInNextDialog([&](HWND hSheet) {
            bShown = true;
            auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            auto* pPage = dynamic_cast<CTextPropPage*>(pSheet->GetActivePage());
            ASSERT_NE(pPage, nullptr);
            HWND hPage = pPage->m_hWnd;
            EXPECT_EQ(::IsDlgButtonChecked(hPage, CTextPropPage::IDC_BOLD), static_cast<UINT>(c.bBold)) << c.name;
            EXPECT_EQ(::IsDlgButtonChecked(hPage, CTextPropPage::IDC_ITALIC), static_cast<UINT>(c.bItalic)) << c.name;
            EXPECT_EQ(::IsDlgButtonChecked(hPage, CTextPropPage::IDC_UNDERLINE), static_cast<UINT>(c.bUnderline)) << c.name;
            EXPECT_EQ(pPage->GetAlignmentIndex(), c.nAlignmentIndex) << c.name;
            EXPECT_EQ(::SendDlgItemMessage(hPage, CTextPropPage::IDC_SIZES, CB_GETCOUNT, 0, 0),
                      CTextPropPage::kLastSize - CTextPropPage::kFirstSize + 1);
            if (&c == &cases[0])
                ExpectDrawnAsTemplate(hPage, "text",
                                      {{CTextPropPage::IDC_SIZES, {50, 24, 60, 80}, true},
                                       {CTextPropPage::IDC_BOLD, {6, 64, 80, 10}},
                                       {CTextPropPage::IDC_UNDERLINE, {6, 92, 80, 10}}});
            // Even a changed box and OK write nothing back.
            ::SendDlgItemMessage(hPage, CTextPropPage::IDC_BOLD, BM_CLICK, 0, 0);
            ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
        });
        m_pView->SendMessage(WM_COMMAND, 32883, 0);
        Pump();
        EXPECT_TRUE(bShown) << c.name;
        EXPECT_EQ(pAttributes->m_bBold, c.bBold) << c.name;
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore) << c.name;
    }
}

} // namespace
