// Objects of other programs in the page view, driven as a user would: Insert › Object and its
// dialog, the chart and map tools, placeholders, double clicks, in-place editing with the
// frame's shared menu and tool space, undo and redo, saving and reopening, with the tests' own
// object server registered or not.
#include "tests/tools/pagetooltest.h"

#include "document/notemgr.h"
#include "document/oleobject.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showcntritem.h"
#include "foundation/res.h"
#include "objects/objectkind.h"
#include "objects/templateobject.h"
#include "platform/framework/app.h"
#include "platform/framework/frame.h"
#include "dialogs/pastespecialdlg.h"
#include "document/frameselection.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/olechangeicondialog.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/oleinsertdialog.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/dropfiles.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/dialogowner.h"
#include "tests/support/objectserver/serverclient.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "tests/views/programdialogs.h"
#include "tools/dragsourcetool.h"
#include "views/showtool.h"
#include "views/toolids.h"

#include <cstring>
#include <string>

namespace viewtest {
namespace {

using namespace test_server;

// One inch in world units.
constexpr LONG kInch = 254000;

class PageObjectsTest : public PageToolTest {
protected:
    // The commands tested open the program's dialogs.
    ProgramDialogs m_programDialogs;
    void SetUp() override
    {
        m_dir = testing_support::TestTempDir();
        testing_support::UseFreshRegistry(m_dir);
        PageToolTest::SetUp();
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        // Objects still running stop before their document goes.
        for (COleClientItem* pItem : COleClientItem::GetDocumentItems(m_pDoc))
            pItem->Close(OLECLOSE_NOSAVE);
        platform::WinTestClearAnswers();
        PageToolTest::TearDown();
    }

    // The items of the document that show objects of other programs.
    std::vector<CShowCntrItem*> items()
    {
        std::vector<CShowCntrItem*> found;
        for (COleClientItem* pItem : COleClientItem::GetDocumentItems(m_pDoc))
            if (auto* pShow = dynamic_cast<CShowCntrItem*>(pItem))
                found.push_back(pShow);
        return found;
    }
    static WorldRect rectOf(CFrame* pFrame)
    {
        WorldRect r;
        pFrame->GetRectAtTime(&r, nullptr);
        return r;
    }
    // Runs Insert › Object, answering its dialog with the step.
    void insertObjectCommand(std::function<void(HWND)> step)
    {
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back(std::move(step));
        command(ID_INSERT_OBJECT);
        EXPECT_TRUE(owner.steps.empty()) << "the insert-object dialog did not open";
    }
    // A dialog step: picks the listed class with that user type (create new) and presses OK.
    static std::function<void(HWND)> chooseClass(const std::string& userType)
    {
        return [userType](HWND dialog) {
            HWND list = GetDlgItem(dialog, COleInsertDialog::IDC_CLASS_LIST);
            const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(userType.c_str()));
            ASSERT_GE(index, 0) << userType << " is not listed";
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        };
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::WinTestMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    void setProportional(bool bOn) { m_pDoc->GetPreferences()->m_bProportionalInsert = bOn ? 1 : 0; }
    // A picture object of the test server placed in the rectangle, running no more.
    CShowCntrItem* insertPicture(const WorldRect& at)
    {
        m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
        if (m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, &at, nullptr) != 1)
            return nullptr;
        CShowCntrItem* pItem = items().back();
        pItem->Close();
        return pItem;
    }
    void selectOnly(CFrame* pFrame)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(1);
        pSelection->Select(pFrame, 1, 1, 0);
    }
    // The bytes of a stream of the item's storage ("" when it has none).
    static std::string streamOf(COleClientItem* pItem, const char* name)
    {
        IStream* pStream = nullptr;
        if (!pItem->GetStorage() ||
            FAILED(pItem->GetStorage()->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
            return "";
        std::string bytes;
        char chunk[256];
        ULONG nRead = 0;
        while (SUCCEEDED(pStream->Read(chunk, sizeof chunk, &nRead)) && nRead > 0)
            bytes.append(chunk, nRead);
        pStream->Release();
        return bytes;
    }
    static void putOnClipboard(UINT nFormat, HGLOBAL hData)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(nFormat, hData);
        CloseClipboard();
    }

    std::string m_dir;
};

TEST_F(PageObjectsTest, WithoutAnyServerTheDialogSaysSoAndTheToolsShowTheirMessages)
{
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    // Insert › Object: an empty list, the dialog saying that nothing is registered.
    bool bChecked = false;
    insertObjectCommand([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, COleInsertDialog::IDC_CLASS_LIST, LB_GETCOUNT, 0, 0), 0);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, COleInsertDialog::IDC_NONE_REGISTERED)));
        // OK without a class keeps the dialog open; Cancel ends it.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dialog));
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        bChecked = true;
    });
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);

    const struct {
        const char* name;
        ToolType tool;
        std::string message;
    } cases[] = {
        {"chart tool", ToolChart, ResLoadString(CShowDoc::IDS_NO_CHART_SERVER)},
        {"map tool", ToolMap, ResLoadString(CShowDoc::IDS_NO_MAP_SERVER)},
        {"note tool", ToolInsertObject, ResLoadString(CShowDoc::IDS_INSERT_FAILED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        if (c.tool == ToolInsertObject)
            command(ID_INSERT_NOTE);
        else
            CreateTool(m_pView, c.tool, 1);
        const int nChildren = m_pSlide->GetChildCount();
        drag({device(POINT{0, 0}), device(POINT{kInch, -kInch})});
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
        EXPECT_TRUE(items().empty());
    }
}

TEST_F(PageObjectsTest, InsertObjectPlacesTheChosenClassAndActivatesItInPlace)
{
    testing_support::RegisterTestServer();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    // The chart program's class is left out of the list.
    std::vector<std::string> listed;
    insertObjectCommand([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, COleInsertDialog::IDC_CLASS_LIST);
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, COleInsertDialog::IDC_NONE_REGISTERED)));
        chooseClass(kPictureUserType)(dialog);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"Test Map", "Test Note", "Test Picture"}));
    // The user drags the new object's rectangle: 2 inches by 2 inches.
    ASSERT_EQ(GetCurrentToolType(m_pView), ToolInsertObject);
    const int nChildren = m_pSlide->GetChildCount();
    setProportional(true);
    drag({device(POINT{0, 0}), device(POINT{2 * kInch, -2 * kInch})});
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
    ASSERT_EQ(items().size(), 1u);
    CShowCntrItem* pItem = items()[0];
    CFrame* pFrame = pItem->GetFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetParent(), m_pSlide);
    // Proportional: the object is twice as wide as high, so the box keeps its width.
    const WorldRect placed = rectOf(pFrame);
    EXPECT_NEAR(placed.right - placed.left, 2 * kInch, pixel());
    EXPECT_NEAR(placed.top - placed.bottom, kInch, pixel());

    // Shown means active in place: the object's window over the frame, its menu on the frame
    // window with the object's popup, its tool strip taken from the frame's client area.
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::activeUIState));
    EXPECT_EQ(testing_support::TestServerStats().inPlaceWindows, 1);
    HMENU shared = GetMenu(m_hFrame);
    ASSERT_NE(shared, nullptr);
    bool bPicture = false;
    for (int i = 0; i < GetMenuItemCount(shared); ++i) {
        char text[32] = "";
        GetMenuString(shared, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        bPicture = bPicture || std::string(text) == "&Picture";
    }
    EXPECT_TRUE(bPicture);
    EXPECT_EQ(m_pFrame->m_rectInPlaceBorder.top, kToolHeight);
    EXPECT_TRUE(m_pFrame->IsInPlaceObjectCommand(kCmdGrow));

    // Editing in place: 'G' makes the object twice as wide; it asks for a position twice as
    // wide and the frame follows.
    HWND objectWindow = GetFocus();
    ASSERT_NE(objectWindow, m_hView);
    SIZE before;
    ASSERT_TRUE(pItem->GetExtent(&before));
    platform::WinInjectKey('G', true);
    platform::WinInjectKey('G', false);
    Pump();
    const WorldRect grown = rectOf(pFrame);
    EXPECT_NEAR(grown.right - grown.left, 4 * kInch, 2 * pixel());
    EXPECT_NEAR(grown.left, placed.left, 2 * pixel());
    SIZE extent;
    ASSERT_TRUE(pItem->GetExtent(&extent));
    EXPECT_EQ(extent.cx, 2 * before.cx);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Escape leaves the in-place state: the frame's own menu and all its space come back.
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
    EXPECT_EQ(testing_support::TestServerStats().inPlaceWindows, 0);
    EXPECT_NE(GetMenu(m_hFrame), shared);
    EXPECT_EQ(m_pFrame->m_rectInPlaceBorder.top, 0);

    // A double click opens it in place again; a click beside it ends that.
    const POINT centre = device(POINT{(grown.left + grown.right) / 2, (grown.top + grown.bottom) / 2});
    doubleClick(centre);
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::activeUIState));
    click(device(POINT{-4 * kInch, 3 * kInch}));
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
    // With Ctrl it opens in a window of its own.
    doubleClick(centre, true);
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::openState));
    const auto& stats = testing_support::TestServerStats();
    EXPECT_EQ(stats.verbs[stats.verbCount - 1], OLEIVERB_OPEN);
    pItem->Close();
    EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
    EXPECT_FALSE(pItem->IsRunning());

    // Undo takes the frame away, redo brings the same frame back.
    m_pDoc->Undo(m_pView);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    m_pDoc->Redo(m_pView);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    EXPECT_EQ(pFrame->GetParent(), m_pSlide);
}

// The sizing rule of an insertion, on a page of 10 by 7.5 inches with an object twice as wide
// as high: the expected sizes are the rule's own worked examples.
TEST_F(PageObjectsTest, AnInsertedObjectIsSizedByThePageTheRectangleAndItsProportions)
{
    testing_support::RegisterTestServer();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_pDoc->GetSlideFormat()->SetPageSize(10 * kInch, 15 * kInch / 2);
    const WorldRect click = {kInch, kInch, kInch, kInch};
    const struct {
        const char* name;
        bool bProportional;
        const WorldRect* pRect;
        WorldRect expected;
    } cases[] = {
        // 6.25 by 3.125 inches, centred on the origin.
        {"proportional, no rectangle", true, nullptr, {-793750, 396875, 793750, -396875}},
        // The requested 5/8 of the page (6.25 by 4.6875 inches), which the running object
        // takes.
        {"not proportional, no rectangle", false, nullptr, {-793750, 595312, 793750, -595312}},
        // Half the page centred on the point, fitted to the object: 5 by 2.5 inches.
        {"proportional, at a point", true, &click, {-381000, 571500, 889000, -63500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setProportional(c.bProportional);
        m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
        ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, c.pRect, nullptr), 1);
        CShowCntrItem* pItem = items().back();
        const WorldRect r = rectOf(pItem->GetFrame());
        // The extent goes through hundredths of a millimetre: 100 world units.
        EXPECT_NEAR(r.left, c.expected.left, 100);
        EXPECT_NEAR(r.top, c.expected.top, 100);
        EXPECT_NEAR(r.right, c.expected.right, 100);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 100);
        pItem->Close(OLECLOSE_NOSAVE);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(PageObjectsTest, AFrameTheUserSizedFollowsTheObjectsExtentInProportion)
{
    testing_support::RegisterTestServer();
    setProportional(false);
    const WorldRect box = {0, 0, 2 * kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, &box, nullptr), 1);
    CShowCntrItem* pItem = items().back();
    pItem->Deactivate();
    // A first change sizes the frame from the extent; then the user makes the frame 3 inches
    // wide, and the object doubles its width.
    ASSERT_TRUE(pItem->DoVerb(2, m_pView));
    WorldRect sized = rectOf(pItem->GetFrame());
    sized.right = sized.left + 3 * kInch;
    pItem->GetFrame()->SetRectAtTime(&sized, nullptr);
    ASSERT_TRUE(pItem->DoVerb(1, m_pView)); // the server's "Grow"
    const WorldRect r = rectOf(pItem->GetFrame());
    EXPECT_EQ(r.right - r.left, 6 * kInch);
    EXPECT_EQ(r.top - r.bottom, sized.top - sized.bottom);
}

TEST_F(PageObjectsTest, PlaceholdersAreFilledInTheirOwnFrame)
{
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    const WorldRect at = {-2 * kInch, kInch, 2 * kInch, -kInch};
    const POINT centre = device(POINT{0, 0});
    // Without servers: the object placeholder's dialog lists nothing; the chart placeholder
    // does nothing; the map placeholder says that no map program is there.
    {
        CDrawObjectFrame* pFrame = AddFrame(m_pSlide, new WTemplateObject(KindOleObject), at);
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back([](HWND dialog) {
            EXPECT_EQ(SendDlgItemMessage(dialog, COleInsertDialog::IDC_CLASS_LIST, LB_GETCOUNT, 0, 0), 0);
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        doubleClick(centre);
        EXPECT_TRUE(owner.steps.empty());
        EXPECT_TRUE(dynamic_cast<WTemplateObject*>(pFrame->GetContent()));
        m_pSlide->RemoveChild(pFrame);
    }
    for (int nKind : {KindChartObject, KindMapObject}) {
        SCOPED_TRACE(nKind);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CDrawObjectFrame* pFrame = AddFrame(m_pSlide, new WTemplateObject(nKind), at);
        doubleClick(centre);
        const std::vector<std::string> expected =
            nKind == KindMapObject ? std::vector<std::string>{ResLoadString(CShowDoc::IDS_NO_MAP_SERVER)}
                                   : std::vector<std::string>{};
        EXPECT_EQ(messages(), expected);
        EXPECT_TRUE(dynamic_cast<WTemplateObject*>(pFrame->GetContent()));
        m_pSlide->RemoveChild(pFrame);
    }

    // With the server: each placeholder takes its object into the same frame.
    testing_support::RegisterTestServer();
    setProportional(true);
    const struct {
        int nKind;
        int nObjectKind;
    } cases[] = {{KindOleObject, KindOleObject}, {KindChartObject, KindChartObject}, {KindMapObject, KindMapObject}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CDrawObjectFrame* pFrame = AddFrame(m_pSlide, new WTemplateObject(c.nKind), at);
        const int nChildren = m_pSlide->GetChildCount();
        testing_support::DialogOwner owner(m_hFrame);
        if (c.nKind == KindOleObject)
            owner.steps.push_back(chooseClass(kPictureUserType));
        doubleClick(centre);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
        auto* pObject = dynamic_cast<COleObject*>(pFrame->GetContent());
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->GetKind(), c.nObjectKind);
        EXPECT_EQ(pObject->GetItem()->GetFrame(), pFrame);
        EXPECT_EQ(CurrentUndoName(m_pDoc), CShowDoc::IDS_UNDO_INSERT_OBJECT);
        // Fitted to the object (twice as wide as high) and centred in the placeholder.
        const WorldRect r = rectOf(pFrame);
        EXPECT_NEAR(r.right - r.left, 4 * kInch, 100);
        EXPECT_NEAR(r.top - r.bottom, 2 * kInch, 100);
        EXPECT_EQ(r.left, at.left);
        pObject->GetItem()->Close(OLECLOSE_NOSAVE);
        click(device(POINT{-4 * kInch, 3 * kInch}));
    }
}

TEST_F(PageObjectsTest, ChartsTakeTextAndDataAndMapsAreShownThroughTheirServer)
{
    testing_support::RegisterTestServer();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    testing_support::ResetTestServerStats();
    // A chart of a text: the chart's method 3 takes it.
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    CChartObjItem* pChart = m_pDoc->InsertChartWithText(m_pView, "Sales 10 20 30", m_pSlide, nullptr);
    ASSERT_NE(pChart, nullptr);
    EXPECT_STREQ(testing_support::TestServerStats().lastText, "Sales 10 20 30");
    EXPECT_EQ(testing_support::TestServerStats().verbs[0], OLEIVERB_HIDE);
    // An empty text is refused: message 135 and no chart frame left.
    const int nChildren = m_pSlide->GetChildCount();
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    EXPECT_EQ(m_pDoc->InsertChartWithText(m_pView, "", m_pSlide, nullptr), nullptr);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "'' could not be taken in.");
    // Chart data goes over in the chart's format.
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, 16);
    const WorldRect at = {0, 0, kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    EXPECT_NE(m_pDoc->InsertChartWithData(m_pView, hData, m_pSlide, nullptr, &at), nullptr);
    EXPECT_EQ(testing_support::TestServerStats().chartDataBlocks, 1);
    EXPECT_EQ(testing_support::TestServerStats().verbs[testing_support::TestServerStats().verbCount - 1], 10);
    // A map is shown (verb -1), here in place.
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    CMapItem* pMap = m_pDoc->InsertMap(m_pView, m_pSlide, nullptr, nullptr, nullptr);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(dynamic_cast<COleObject*>(pMap->GetContent())->GetKind(), KindMapObject);
    EXPECT_EQ(pMap->GetItemState(), static_cast<UINT>(COleClientItem::activeUIState));
}

TEST_F(PageObjectsTest, NoteCommandsActOnNotesOnly)
{
    testing_support::RegisterTestServer();
    const WorldRect at = {0, 0, kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kNoteClass, &at, nullptr), 1);
    CShowCntrItem* pNote = items().back();
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, &at, nullptr), 1);
    CShowCntrItem* pPicture = items().back();
    pNote->Close();
    pPicture->Close();
    CNoteMgr* pNotes = m_pDoc->GetNoteMgr();
    const int nPictureOption = pPicture->GetFrame()->GetOptionFlag();
    pNote->GetFrame()->SetOptionFlag(0);
    EXPECT_TRUE(CNoteMgr::IsNoteItem(pNote));
    EXPECT_FALSE(CNoteMgr::IsNoteItem(pPicture));

    testing_support::ResetTestServerStats();
    const struct {
        const char* name;
        UINT nCommand;
        CShowCntrItem* pItem;
        int nResult;
        UINT nFlags;
    } cases[] = {
        {"verb 1 on the note", 33167, pNote, 1, CNoteMgr::FlagUpdateViews | CNoteMgr::FlagRefreshExtents},
        {"verb 1 on a picture", 33167, pPicture, 0, CNoteMgr::FlagUpdateViews | CNoteMgr::FlagRefreshExtents},
        {"hide the note", 33171, pNote, 1, CNoteMgr::FlagUpdateViews},
        {"show every note", 33139, nullptr, 1, CNoteMgr::FlagUpdateViews | CNoteMgr::FlagAllNotes},
        {"every note's option on", 33140, nullptr, 1, CNoteMgr::FlagAllNotes},
        {"not a note command", 33000, pNote, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UINT nFlags = 0;
        EXPECT_EQ(pNotes->OnNoteCommand(c.nCommand, c.pItem, &nFlags), c.nResult);
        EXPECT_EQ(nFlags, c.nFlags);
    }
    // The note ran for its verb (started hidden, told verb 1, closed again); the picture never.
    const auto& stats = testing_support::TestServerStats();
    EXPECT_EQ(stats.dispatchCalls, 1);
    EXPECT_EQ(stats.lastDispatchId, 1);
    EXPECT_FALSE(pNote->IsRunning());
    EXPECT_TRUE(pNote->GetFrame()->IsVisible());
    EXPECT_EQ(pNote->GetFrame()->GetOptionFlag(), 1);
    EXPECT_EQ(pPicture->GetFrame()->GetOptionFlag(), nPictureOption);
}

TEST_F(PageObjectsTest, ShowingAllNotesWithoutNotesAnswersOneWithOnlyTheAllFlag)
{
    UINT nFlags = 0;
    EXPECT_EQ(m_pDoc->GetNoteMgr()->OnNoteCommand(33139, nullptr, &nFlags), 1);
    // Flag 1 goes with showing every note, whatever their number.
    EXPECT_EQ(nFlags & CNoteMgr::FlagAllNotes, CNoteMgr::FlagAllNotes);
    nFlags = 0;
    EXPECT_EQ(m_pDoc->GetNoteMgr()->OnNoteCommand(33140, nullptr, &nFlags), 1);
    EXPECT_EQ(nFlags, static_cast<UINT>(CNoteMgr::FlagAllNotes));
}

class PasteApp : public CWinApp {};

// Whether the picture drawn holds a pixel of the colour.
bool drawsColour(COleClientItem* pItem, COLORREF colour)
{
    HDC hScreen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 80, 80);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    PatBlt(hdc, 0, 0, 80, 80, WHITENESS);
    CDC dc;
    dc.Attach(hdc);
    const RECT bounds = {0, 0, 80, 80};
    pItem->Draw(&dc, &bounds);
    dc.Detach();
    bool bFound = false;
    for (int y = 0; y < 80 && !bFound; ++y)
        for (int x = 0; x < 80 && !bFound; ++x)
            bFound = GetPixel(hdc, x, y) == colour;
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
    return bFound;
}

// A dialog step of the change-icon dialog: the standard icon at the list's index (-1: the
// default icon), the label, OK.
std::function<void(HWND)> chooseIcon(int nIndex, const char* label)
{
    return [nIndex, label](HWND dialog) {
        if (nIndex < 0) {
            SendDlgItemMessage(dialog, COleChangeIconDialog::IDC_DEFAULT, BM_CLICK, 0, 0);
        } else {
            SendDlgItemMessage(dialog, COleChangeIconDialog::IDC_FROM_LIST, BM_CLICK, 0, 0);
            HWND list = GetDlgItem(dialog, COleChangeIconDialog::IDC_ICON_LIST);
            ASSERT_TRUE(IsWindowEnabled(list)) << "the list is for the list choice";
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COleChangeIconDialog::IDC_ICON_LIST, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list));
        }
        SetDlgItemText(dialog, COleChangeIconDialog::IDC_LABEL, label);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    };
}

// Change Icon on the selected note: the dialog opens on the note's icon and label (at first its
// class's: the application icon and the class's short type), and OK gives the note the icon
// and label chosen, which it shows when drawn as an icon (the warning icon is a yellow
// triangle) and keeps in its storage; Cancel changes nothing; other objects never open the
// dialog.
TEST_F(PageObjectsTest, ChangeIconGivesTheSelectedNoteTheChosenIconAndLabel)
{
    testing_support::RegisterTestServer();
    PasteApp app;
    app.m_pMainWnd = m_pFrame;
    const WorldRect at = {0, 0, kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kNoteClass, &at, nullptr), 1);
    CShowCntrItem* pNote = items().back();
    pNote->Close();
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, &at, nullptr), 1);
    CShowCntrItem* pPicture = items().back();
    pPicture->Close();
    std::string shortType;
    ASSERT_TRUE(SUCCEEDED(OleRegGetUserType(kNoteClass, USERCLASSTYPE_SHORT, &shortType)));
    EXPECT_EQ(pNote->GetIconLabel(), shortType);
    EXPECT_EQ(pNote->GetIconId(), 32512);

    // Cancel, then OK with the warning icon (the list's fourth) and a label of the user's.
    std::string startLabel;
    {
        selectOnly(pNote->GetFrame());
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back([&startLabel](HWND dialog) {
            char text[64] = "";
            GetDlgItemText(dialog, COleChangeIconDialog::IDC_LABEL, text, sizeof text);
            startLabel = text;
            EXPECT_EQ(IsDlgButtonChecked(dialog, COleChangeIconDialog::IDC_CURRENT), static_cast<UINT>(BST_CHECKED));
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        owner.steps.push_back(chooseIcon(3, "Read me"));
        command(ID_NOTE_ICON_CHANGE);
        EXPECT_EQ(owner.steps.size(), 1u);
        EXPECT_EQ(pNote->GetIconId(), 32512) << "cancelled";
        command(ID_NOTE_ICON_CHANGE);
        EXPECT_TRUE(owner.steps.empty());
    }
    EXPECT_EQ(startLabel, shortType);
    EXPECT_EQ(pNote->GetIconId(), 32515);
    EXPECT_EQ(pNote->GetIconLabel(), "Read me");
    EXPECT_EQ(pNote->GetDrawAspect(), static_cast<DVASPECT>(DVASPECT_CONTENT)) << "the icon shows when asked to";
    EXPECT_FALSE(drawsColour(pNote, RGB(255, 255, 0)));
    UINT nFlags = 0;
    EXPECT_EQ(m_pDoc->GetNoteMgr()->OnNoteCommand(33169, pNote, &nFlags), 1);
    EXPECT_EQ(pNote->GetDrawAspect(), static_cast<DVASPECT>(DVASPECT_ICON));
    EXPECT_TRUE(drawsColour(pNote, RGB(255, 255, 0)));
    // The icon picture is the icon over its label: wider than the icon for a long label.
    SIZE extent = {0, 0};
    ASSERT_TRUE(pNote->GetExtent(&extent));
    EXPECT_GT(extent.cx, 32 * 2540 / 96);

    // The storage keeps the choice: an item made from it shows the same.
    HGLOBAL hImage = OleItemStorageImage(pNote);
    ASSERT_NE(hImage, nullptr);
    auto* pCopy = new CShowCntrItem(m_pDoc);
    ASSERT_TRUE(OleItemCreateFromImage(pCopy, hImage));
    GlobalFree(hImage);
    EXPECT_EQ(pCopy->GetIconId(), 32515);
    EXPECT_EQ(pCopy->GetIconLabel(), "Read me");
    pCopy->Delete();

    // A picture is no note: no dialog, nothing changed.
    testing_support::DialogOwner owner(m_hFrame);
    owner.steps.push_back([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    nFlags = 0;
    EXPECT_EQ(m_pDoc->GetNoteMgr()->OnNoteCommand(ID_NOTE_ICON_CHANGE, pPicture, &nFlags), 0);
    EXPECT_EQ(nFlags, 0u);
    EXPECT_EQ(owner.steps.size(), 1u) << "the dialog opened for a picture";
    app.m_pMainWnd = nullptr;
}

// Change Icon of all notes opens the dialog on the first note and gives every note the choice;
// without notes it opens nothing and answers only the all-notes flag.
TEST_F(PageObjectsTest, ChangeIconOfAllNotesGivesEveryNoteTheChoice)
{
    testing_support::RegisterTestServer();
    PasteApp app;
    app.m_pMainWnd = m_pFrame;
    CNoteMgr* pNotes = m_pDoc->GetNoteMgr();
    {
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
        UINT nFlags = 0;
        EXPECT_EQ(pNotes->OnNoteCommand(ID_NOTES_ALL_ICON_CHANGE, nullptr, &nFlags), 0);
        EXPECT_EQ(nFlags, static_cast<UINT>(CNoteMgr::FlagAllNotes));
        EXPECT_EQ(owner.steps.size(), 1u) << "the dialog opened without notes";
    }
    const WorldRect at = {0, 0, kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    std::vector<CShowCntrItem*> made;
    for (const CLSID& clsid : {kNoteClass, kPictureClass, kNoteClass}) {
        ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, clsid, &at, nullptr), 1);
        made.push_back(items().back());
        made.back()->Close();
    }
    ASSERT_TRUE(made[0]->SetIcon(32516, "First"));
    std::string startLabel;
    testing_support::DialogOwner owner(m_hFrame);
    owner.steps.push_back([&startLabel](HWND dialog) {
        char text[64] = "";
        GetDlgItemText(dialog, COleChangeIconDialog::IDC_LABEL, text, sizeof text);
        startLabel = text;
        chooseIcon(-1, "All")(dialog);
    });
    selectOnly(made[1]->GetFrame());
    command(ID_NOTES_ALL_ICON_CHANGE);
    EXPECT_TRUE(owner.steps.empty());
    EXPECT_EQ(startLabel, "First") << "the dialog starts from the first note";
    for (int i : {0, 2}) {
        EXPECT_EQ(made[static_cast<size_t>(i)]->GetIconId(), 32512) << i;
        EXPECT_EQ(made[static_cast<size_t>(i)]->GetIconLabel(), "All") << i;
    }
    EXPECT_NE(made[1]->GetIconLabel(), "All") << "a picture is no note";
    app.m_pMainWnd = nullptr;
}

// Paste Special links to a file on the clipboard whose program is registered: the dialog opens
// on Paste Link with the program's type, and the object comes in linked to the file, drawing
// the file's picture, in the paste's undo step. A file no program is registered for offers no
// link.
TEST_F(PageObjectsTest, PasteSpecialLinksToAFileOfARegisteredProgram)
{
    testing_support::RegisterTestServer();
    setProportional(true);
    const std::string file = m_dir + "/star.tpic";
    testing_support::WriteHostFile(file, "2 4000 1000\n");
    const std::string other = m_dir + "/star.unknown";
    testing_support::WriteHostFile(other, "2 4000 1000\n");
    const struct {
        const char* name;
        UINT nFormat;
        std::string path;
        bool bLinked;
    } cases[] = {
        {"a dropped file", CF_HDROP, file, true},
        {"a link source", OleLinkSourceFormat(), file, true},
        {"a file of no program", CF_HDROP, other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL hData = nullptr;
        if (c.nFormat == CF_HDROP) {
            hData = platform::DropFilesCreate({c.path}, POINT{0, 0});
        } else {
            hData = GlobalAlloc(GMEM_MOVEABLE, c.path.size() + 1);
            std::memcpy(GlobalLock(hData), c.path.c_str(), c.path.size() + 1);
            GlobalUnlock(hData);
        }
        putOnClipboard(c.nFormat, hData);
        const size_t nItems = items().size();
        bool bOpened = false;
        bool bLinkChecked = false;
        bool bLinkEnabled = false;
        std::string first;
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back([&](HWND dialog) {
            bOpened = true;
            bLinkChecked = IsDlgButtonChecked(dialog, CPasteSpecialDialog::IDC_PASTE_LINK) == BST_CHECKED;
            bLinkEnabled = IsWindowEnabled(GetDlgItem(dialog, CPasteSpecialDialog::IDC_PASTE_LINK)) != FALSE;
            char text[64] = "";
            SendDlgItemMessage(dialog, CPasteSpecialDialog::IDC_FORMAT_LIST, LB_GETTEXT, 0,
                               reinterpret_cast<LPARAM>(text));
            first = text;
            SendMessage(dialog, WM_COMMAND, c.bLinked ? IDOK : IDCANCEL, 0);
        });
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ResGetResourceInstance());
        command(ID_EDIT_PASTE_SPECIAL);
        AfxSetResourceHandle(previous);
        if (!c.bLinked) {
            // Nothing on the clipboard can be pasted: the command does not open the dialog,
            // or opens it with nothing to link.
            EXPECT_TRUE(!bOpened || !bLinkEnabled);
            EXPECT_EQ(items().size(), nItems);
            continue;
        }
        EXPECT_TRUE(bOpened);
        EXPECT_TRUE(bLinkChecked) << "only a link can be pasted";
        EXPECT_EQ(first, kPictureUserType);
        ASSERT_EQ(items().size(), nItems + 1);
        CShowCntrItem* pItem = items().back();
        EXPECT_TRUE(pItem->IsLinked());
        EXPECT_FALSE(pItem->IsRunning());
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
        // The file's object is four times as wide as high, and the frame keeps that.
        const WorldRect r = rectOf(pItem->GetFrame());
        EXPECT_NEAR(r.right - r.left, 4 * (r.top - r.bottom), 400);
        // Colour 2 of the server is blue.
        EXPECT_TRUE(drawsColour(pItem, kColours[2] & 0xFFFFFF));
        m_pDoc->Undo(m_pView);
    }
}


// A dropped or pasted file that no import filter reads is embedded by the program registered
// for its kind, sized as any new object (5/8 of the page, at the object's proportions) and
// centred on the page, in an undo step of its own.
TEST_F(PageObjectsTest, AFileNoFilterReadsIsEmbeddedByItsProgramWhenPasted)
{
    testing_support::RegisterTestServer();
    setProportional(true);
    PasteApp app;
    app.m_pMainWnd = m_pFrame;
    const std::string file = m_dir + "/sun.tpic";
    testing_support::WriteHostFile(file, "1 3000 1500\n");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, platform::DropFilesCreate({file}, POINT{0, 0}));
    CloseClipboard();
    const int nChildren = m_pSlide->GetChildCount();
    command(ID_EDIT_PASTE);
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    ASSERT_EQ(items().size(), 1u);
    const WorldRect r = rectOf(items()[0]->GetFrame());
    SIZE page = {0, 0};
    m_pDoc->GetSlideFormat()->GetPageSize(&page);
    EXPECT_EQ(r.left, -r.right);
    EXPECT_EQ(r.top, -r.bottom);
    EXPECT_NEAR(r.right - r.left, 5 * page.cx / 8, 100);
    EXPECT_NEAR(r.top - r.bottom, (r.right - r.left) / 2, 100);
    EXPECT_FALSE(items()[0]->IsLinked());
    m_pDoc->Undo(m_pView);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
}

TEST_F(PageObjectsTest, ASavedObjectReopensDrawsAndSavesBackByteForByte)
{
    testing_support::RegisterTestServer();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    const WorldRect at = {-kInch, kInch, kInch, -kInch};
    m_pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(m_pDoc->InsertObjectFromClass(m_pView, m_pSlide, kPictureClass, &at, nullptr), 1);
    CShowCntrItem* pItem = items().back();
    ASSERT_TRUE(pItem->DoVerb(2, m_pView)); // recolour: the second colour
    const std::string first = m_dir + "/first.vst";
    const std::string second = m_dir + "/second.vst";
    ASSERT_TRUE(m_pDoc->OnSaveDocument(platform::PathFromHost(first).c_str()));
    pItem->Close();

    // Reopened without running the object: the cached picture draws, in the new colour, and a
    // save writes the item's storage unchanged.
    CShowDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(platform::PathFromHost(first).c_str()));
    std::vector<COleClientItem*> loaded = COleClientItem::GetDocumentItems(&reopened);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0]->IsRunning());
    SIZE extent;
    ASSERT_TRUE(loaded[0]->GetExtent(&extent));
    EXPECT_EQ(extent.cx, kNewWidth);
    ASSERT_TRUE(reopened.OnSaveDocument(platform::PathFromHost(second).c_str()));

    std::string firstList, secondList;
    const std::string check = std::string(VISTELLE_TEST_DATA) + "/platform/ole/olecheck.py";
    if (!testing_support::ProgramInstalled("python3") ||
        testing_support::RunProgram({"/usr/bin/python3", check, "list", first}, &firstList) != 0)
        GTEST_SKIP() << "python3-olefile is not available";
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/python3", check, "list", second}, &secondList), 0);
    // Every stream of the item's storage, with its size and checksum, as the independent reader
    // lists it.
    auto embedding = [](const std::string& listing) {
        std::string lines;
        size_t pos = 0;
        while (pos < listing.size()) {
            const size_t end = listing.find('\n', pos);
            const std::string line = listing.substr(pos, end - pos);
            if (line.find("Embedding 1") != std::string::npos)
                lines += line + "\n";
            pos = end == std::string::npos ? listing.size() : end + 1;
        }
        return lines;
    };
    EXPECT_NE(embedding(firstList).find("TestData"), std::string::npos) << firstList;
    EXPECT_NE(embedding(firstList).find("OlePres000"), std::string::npos) << firstList;
    EXPECT_EQ(embedding(firstList), embedding(secondList));
}

// Copying one object of another program puts its own data on the clipboard (its storage, no
// picture of the selection); pasting it back makes a second item of its own, with the same
// data under a number of its own, which a save keeps apart from the first.
TEST_F(PageObjectsTest, ACopiedObjectOffersItsOwnDataAndPastesAsAnItemOfItsOwn)
{
    testing_support::RegisterTestServer();
    CShowCntrItem* pFirst = insertPicture(WorldRect{-kInch, kInch, kInch, -kInch});
    ASSERT_NE(pFirst, nullptr);
    // Recoloured and still running: the copy takes its state as it is now.
    ASSERT_TRUE(pFirst->DoVerb(2, m_pView));
    selectOnly(pFirst->GetFrame());
    command(ID_EDIT_COPY);
    EXPECT_TRUE(IsClipboardFormatAvailable(OleEmbeddedObjectFormat()));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data")));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    pFirst->Close();

    const int nChildren = m_pSlide->GetChildCount();
    command(ID_EDIT_PASTE);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    ASSERT_EQ(items().size(), 2u);
    CShowCntrItem* pSecond = items()[1] == pFirst ? items()[0] : items()[1];
    ASSERT_NE(pSecond->GetFrame(), nullptr);
    EXPECT_NE(pSecond->GetFrame(), pFirst->GetFrame());
    EXPECT_EQ(pSecond->GetFrame()->GetParent(), m_pSlide);
    EXPECT_NE(pSecond->GetItemNumber(), pFirst->GetItemNumber());
    EXPECT_FALSE(streamOf(pFirst, "TestData").empty());
    EXPECT_EQ(streamOf(pSecond, "TestData"), streamOf(pFirst, "TestData"));
    // One undo step.
    m_pDoc->Undo(m_pView);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    m_pDoc->Redo(m_pView);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    // The pasted object runs and takes verbs as the first does.
    EXPECT_TRUE(pSecond->DoVerb(1, m_pView));
    pSecond->Close();

    // Saved and reopened: two items, each with its own storage.
    const std::string file = m_dir + "/two.vst";
    ASSERT_TRUE(m_pDoc->OnSaveDocument(platform::PathFromHost(file).c_str()));
    CShowDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(platform::PathFromHost(file).c_str()));
    const std::vector<COleClientItem*> loaded = COleClientItem::GetDocumentItems(&reopened);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(streamOf(loaded[0], "TestData"), streamOf(loaded[1], "TestData"));

    // Frame data cut short inside the object's storage pastes nothing and leaves no item.
    selectOnly(pFirst->GetFrame());
    command(ID_EDIT_COPY);
    const UINT nFrames = RegisterClipboardFormat("Orvex Vistelle Frame Selection");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hFrames = GetClipboardData(nFrames);
    ASSERT_NE(hFrames, nullptr);
    const std::string whole(static_cast<const char*>(GlobalLock(hFrames)), GlobalSize(hFrames));
    GlobalUnlock(hFrames);
    CloseClipboard();
    // The storage is the bulk of the data: half of it ends inside.
    const std::string cut = whole.substr(0, whole.size() / 2);
    HGLOBAL hCut = GlobalAlloc(GMEM_MOVEABLE, cut.size());
    std::memcpy(GlobalLock(hCut), cut.data(), cut.size());
    GlobalUnlock(hCut);
    putOnClipboard(nFrames, hCut);
    const size_t nItems = items().size();
    const int nBefore = m_pSlide->GetChildCount();
    command(ID_EDIT_PASTE);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    EXPECT_EQ(items().size(), nItems);
}

// Data of another program that holds only an object: a plain paste places it at its extent
// centred on the page's origin; paste special lists it first, by its program's type (or as an
// "Object" when its class is not registered here), and embeds it as a new object of its own
// undo step, which keeps its extent as it does not run.
TEST_F(PageObjectsTest, AnObjectOnTheClipboardAloneIsPastedAndLeadsPasteSpecial)
{
    testing_support::RegisterTestServer();
    CShowCntrItem* pSource = insertPicture(WorldRect{-kInch, kInch, kInch, -kInch});
    ASSERT_NE(pSource, nullptr);
    HGLOBAL hImage = OleItemStorageImage(pSource);
    ASSERT_NE(hImage, nullptr);
    putOnClipboard(OleEmbeddedObjectFormat(), hImage);
    m_pSlide->RemoveChild(pSource->GetFrame());

    const int nChildren = m_pSlide->GetChildCount();
    command(ID_EDIT_PASTE);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    CShowCntrItem* pPasted = items().back();
    ASSERT_NE(pPasted, pSource);
    // The new object's extent: 50.8 by 25.4 mm.
    const WorldRect pasted = rectOf(pPasted->GetFrame());
    EXPECT_EQ(pasted.left, -kNewWidth * 100 / 2);
    EXPECT_EQ(pasted.right, kNewWidth * 100 / 2);
    EXPECT_EQ(pasted.top, kNewHeight * 100 / 2);
    EXPECT_EQ(pasted.bottom, -kNewHeight * 100 / 2);

    const struct {
        const char* name;
        bool bRegistered;
        std::string listed;
    } cases[] = {
        {"registered", true, kPictureUserType},
        {"not registered", false, ResLoadString(CPasteSpecialDialog::IDS_OBJECT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bRegistered)
            testing_support::UseFreshRegistry(m_dir);
        const size_t nItems = items().size();
        std::string first;
        testing_support::DialogOwner owner(m_hFrame);
        owner.steps.push_back([&first](HWND dialog) {
            char text[64] = "";
            SendDlgItemMessage(dialog, CPasteSpecialDialog::IDC_FORMAT_LIST, LB_GETTEXT, 0,
                               reinterpret_cast<LPARAM>(text));
            first = text;
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        // The dialog's template comes from the resource module.
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ResGetResourceInstance());
        command(ID_EDIT_PASTE_SPECIAL);
        AfxSetResourceHandle(previous);
        EXPECT_TRUE(owner.steps.empty()) << "the paste special dialog did not open";
        EXPECT_EQ(first, c.listed);
        ASSERT_EQ(items().size(), nItems + 1);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
        // The object does not run: it keeps its own extent, centred on the origin.
        const WorldRect r = rectOf(items().back()->GetFrame());
        EXPECT_EQ(r.right - r.left, kNewWidth * 100);
        EXPECT_EQ(r.top - r.bottom, kNewHeight * 100);
        EXPECT_EQ(r.left, -r.right);
    }
}

// A file of the object's program dropped on the page from another program is embedded, sized
// as a new object and centred on the page; a drag of the object out of the page offers it in
// its own exchange format besides the frames, for other programs to take.
TEST_F(PageObjectsTest, ObjectsAreDroppedInAsFilesAndDraggedOutInTheirOwnFormat)
{
    testing_support::RegisterTestServer();
    setProportional(true);
    PasteApp app;
    app.m_pMainWnd = m_pFrame;
    const std::string file = m_dir + "/moon.tpic";
    testing_support::WriteHostFile(file, "2 4000 2000\n");
    COleDataSource dropped;
    dropped.CacheGlobalData(CF_HDROP, platform::DropFilesCreate({file}, POINT{0, 0}));
    COleDataObject data;
    data.Attach(&dropped);
    const int nChildren = m_pSlide->GetChildCount();
    const CPoint at(device(POINT{0, 0}));
    ASSERT_NE(m_pView->OnDragEnter(&data, 0, at), static_cast<DWORD>(DROPEFFECT_NONE));
    m_pView->OnDragOver(&data, 0, at);
    m_pView->OnDrop(&data, DROPEFFECT_COPY, at);
    Pump();
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    ASSERT_EQ(items().size(), 1u);
    CShowCntrItem* pItem = items()[0];
    SIZE page = {0, 0};
    m_pDoc->GetSlideFormat()->GetPageSize(&page);
    const WorldRect r = rectOf(pItem->GetFrame());
    EXPECT_NEAR(r.right - r.left, 5 * page.cx / 8, 100);
    EXPECT_NEAR(r.top - r.bottom, (r.right - r.left) / 2, 100);
    EXPECT_EQ(r.left, -r.right);
    EXPECT_EQ(streamOf(pItem, "TestData").size(), 12u);
    pItem->Close();

    // The drag source of a press on the object.
    selectOnly(pItem->GetFrame());
    auto* pSource = dynamic_cast<CFrameDragSourceTool*>(CreateTool(m_pView, ToolDragSource, 0));
    ASSERT_NE(pSource, nullptr);
    POINT press = device(POINT{0, 0});
    pSource->CShowTool::OnLButtonDown(m_pView, 0, &press);
    ReleaseCapture();
    std::unique_ptr<COleDataSource> offered(pSource->CreateDataSource(m_pView));
    PopTool(m_pView);
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->HasFormat(static_cast<CLIPFORMAT>(OleEmbeddedObjectFormat())));
    COleDataObject dragged;
    dragged.Attach(offered.get());
    auto* pCopy = new CShowCntrItem(m_pDoc);
    ASSERT_TRUE(OleItemCreateFromData(pCopy, &dragged));
    EXPECT_EQ(streamOf(pCopy, "TestData"), streamOf(pItem, "TestData"));
    pCopy->Delete();
}

} // namespace
} // namespace viewtest
