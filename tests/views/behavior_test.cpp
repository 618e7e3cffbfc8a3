// The page views' behaviours on the headless display: page turning, the sheet-tab behaviours on
// a real sheet-tab window with injected clicks, the add-page, go-to, origin, guideline and
// popup behaviours, and the grid and guideline setup protocols.
#include "tests/views/viewtest.h"

#include "controls/sheettabs.h"
#include "document/geomtransactions.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "objects/textobject.h"
#include "platform/framework/app.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tools/texttool.h"
#include "views/behaviordesktop.h"
#include "views/behaviorflip.h"
#include "views/behaviorgrid.h"
#include "views/behaviortab.h"
#include "views/handoutview.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {
namespace {

// The application's main window for the behaviours that send it commands: records them.
class CommandRecorder : public CFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM /*lParam*/) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

class TestApp : public CWinApp {
};

// An application whose main window records commands, for the life of a test.
class MainWindowScope {
public:
    MainWindowScope()
    {
        m_pRecorder = new CommandRecorder;
        m_pRecorder->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100));
        m_app.m_pMainWnd = m_pRecorder;
    }
    ~MainWindowScope()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pRecorder->GetSafeHwnd()))
            m_pRecorder->DestroyWindow();
    }
    const std::vector<UINT>& Commands() const { return m_pRecorder->commands; }

private:
    TestApp m_app;
    CommandRecorder* m_pRecorder = nullptr; // deletes itself with its window
};

using BehaviorTest = ViewTest;

// ---------------------------------------------------------------------------------------------
// Page turning

struct FlipCase {
    const char* name;
    LONG mode;
    int start;       // the current slide before the run (-1: none selected)
    int target;      // mode 4: the slide index of the fixed target, -1 for a page of another group
    BOOL result;
    int after;       // the current slide afterwards
};

TEST_F(BehaviorTest, SlideFlipChoosesTheTargetByModeAndRepaints)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    const FlipCase cases[] = {
        {"next", WThingFlipBehavior::ModeNext, 0, 0, TRUE, 1},
        {"next on the last slide", WThingFlipBehavior::ModeNext, 2, 0, TRUE, 2},
        {"previous", WThingFlipBehavior::ModePrevious, 2, 0, TRUE, 1},
        {"previous on the first slide", WThingFlipBehavior::ModePrevious, 0, 0, TRUE, 0},
        {"first", WThingFlipBehavior::ModeFirst, 2, 0, TRUE, 0},
        {"last", WThingFlipBehavior::ModeLast, 0, 0, TRUE, 2},
        {"fixed target", WThingFlipBehavior::ModeTarget, 0, 2, TRUE, 2},
        {"target of another group", WThingFlipBehavior::ModeTarget, 1, -1, TRUE, 1},
        {"unknown mode", 9, 1, 0, FALSE, 1},
    };
    for (const FlipCase& c : cases) {
        m_pDoc->SelectSlide(c.start);
        void* pTarget = nullptr;
        if (c.mode == WThingFlipBehavior::ModeTarget)
            pTarget = c.target >= 0 ? static_cast<CFrame*>(m_pDoc->GetSlide(c.target))
                                    : static_cast<CFrame*>(m_pDoc->GetCurrentHandout());
        Pump();
        platform::WinTestClearPaints();
        EXPECT_EQ(CSlideFlipBehavior(c.mode, pTarget, pView).Run(), c.result) << c.name;
        EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), c.after) << c.name;
        Pump();
        bool bPainted = false;
        for (const platform::WinTestPaintRecord& record : platform::WinTestPaints())
            bPainted = bPainted || record.hwnd == pView->GetSafeHwnd();
        EXPECT_TRUE(bPainted) << c.name << ": the view repaints whatever the result";
    }
}

TEST_F(BehaviorTest, FlipWithoutViewOrPagesChangesNothing)
{
    EXPECT_FALSE(CSlideFlipBehavior(WThingFlipBehavior::ModeNext, nullptr, nullptr).Run());
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    // The handout group of a new presentation may be empty: next and previous find nothing.
    CGroupFrame* pHandouts = m_pDoc->GetHandoutGroup();
    if (pHandouts && pHandouts->GetChildCount() == 0) {
        CHandoutFlipBehavior flip(WThingFlipBehavior::ModeNext, nullptr, pView);
        EXPECT_EQ(flip.GetNextThing(flip.GetCurrentThing()), nullptr);
        EXPECT_EQ(flip.GetPreviousThing(nullptr), nullptr);
    }
    // A page outside the group: its next page is the first, its previous none.
    CSlideFlipBehavior flip(WThingFlipBehavior::ModeNext, nullptr, pView);
    CFrame* pStranger = m_pDoc->GetCurrentHandout();
    EXPECT_EQ(flip.GetNextThing(pStranger), m_pDoc->GetSlide(0));
    EXPECT_EQ(flip.GetPreviousThing(pStranger), nullptr);
}

TEST_F(BehaviorTest, NextAndPreviousPageCommandsTurnTheSlideView)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 1);
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 2);
    pView->SendMessage(WM_COMMAND, ID_PAGE_PREVIOUS, 0);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 1);
}

// ---------------------------------------------------------------------------------------------
// Sheet tabs

class SheetTabsTest : public ViewTest {
protected:
    // The slide view and sheet tabs below it in the same frame, driven by the view's behaviour.
    void MakeTabs()
    {
        m_pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_tabs = std::make_unique<WSheetTabWnd>();
        m_pTabs = m_tabs.get();
        ASSERT_TRUE(m_pTabs->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 380, 600, 400), m_pFrame,
                                    0x5000));
        m_pView->MoveWindow(0, 0, 600, 380);
        m_pBehavior = new CUpdtTabViewBeh(m_pView, CUpdtTabViewBeh::kTabMenuId);
        m_pTabs->SetTabBehavior(m_pBehavior);
        EXPECT_EQ(m_pBehavior->GetSheetTabs(), m_pTabs);
        Update();
    }
    void Update()
    {
        m_pBehavior->Run();
        Pump();
    }
    std::string ExpectedLabel(int i)
    {
        CString label;
        m_pDoc->GetSlide(i)->GetDisplayName(label, m_pView->GetViewTitle(), i + 1);
        return static_cast<LPCSTR>(label);
    }
    void ClickTab(int index)
    {
        POINT corners[4];
        m_pTabs->GetTabCorners(index, corners);
        POINT at{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4,
                 (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4};
        m_pTabs->ClientToScreen(&at);
        platform::WinInjectMouseMove(at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        Pump();
    }

    void TearDown() override
    {
        // The tabs go while their behaviour's view is still there.
        m_tabs.reset();
        ViewTest::TearDown();
    }

    CSlideView* m_pView = nullptr;
    std::unique_ptr<WSheetTabWnd> m_tabs;   // a child window of the frame
    WSheetTabWnd* m_pTabs = nullptr;        // m_tabs.get()
    CUpdtTabViewBeh* m_pBehavior = nullptr; // owned by the tabs
};

TEST_F(SheetTabsTest, OneTabPerSlideWithTheCurrentSlideSelected)
{
    m_pDoc->SelectSlide(1);
    MakeTabs();
    ASSERT_EQ(m_pTabs->GetTabCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(m_pTabs->GetTabText(i)), ExpectedLabel(i)) << i;
    EXPECT_EQ(m_pTabs->GetCurrentTab(), 1);
    SavePng("tabs");
}

TEST_F(SheetTabsTest, ALongSlideNameIsCutToTheTitleAndFourCharacters)
{
    MakeTabs();
    m_pDoc->GetSlide(2)->SetName("A slide with a long name");
    Update();
    CString ellipsis;
    AfxLoadString(CUpdtTabViewBeh::kEllipsisId, ellipsis);
    const int nRoom = m_pView->GetViewTitle().GetLength() + 4;
    const std::string label = m_pTabs->GetTabText(2);
    EXPECT_EQ(static_cast<int>(label.size()), nRoom);
    EXPECT_EQ(label, std::string("A slide with a long name").substr(0, nRoom - ellipsis.GetLength()) +
                         static_cast<LPCSTR>(ellipsis));
}

TEST_F(SheetTabsTest, DeletingTheLastSlidesMakesTheLastOneLeftCurrent)
{
    while (m_pDoc->GetSlideCount() < 6)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    MakeTabs();
    ASSERT_EQ(m_pTabs->GetTabCount(), 6);
    m_pDoc->SelectSlide(5);
    for (int i = 0; i < 2; ++i) {
        m_pDoc->SelectSlide(m_pDoc->GetSlideCount() - 1);
        ASSERT_TRUE(m_pDoc->DeleteCurrentSlide());
    }
    // The next update leaves one tab per slide left, the current slide's selected.
    Update();
    EXPECT_EQ(m_pTabs->GetTabCount(), 4);
    EXPECT_EQ(m_pTabs->GetCurrentTab(), m_pDoc->GetCurrentSlideIndex());
    EXPECT_LT(m_pDoc->GetCurrentSlideIndex(), 4);
}

// Unnamed slides are labelled by their place: after slides are inserted, deleted or moved the
// next update gives every tab the title and the number of the slide now at its place, and
// selects the current slide's tab.
TEST_F(SheetTabsTest, LabelsFollowTheSlidesPlacesAfterInsertingDeletingAndMoving)
{
    while (m_pDoc->GetSlideCount() < 4)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    m_pDoc->SelectSlide(1);
    MakeTabs();
    CGroupFrame* pSlides = m_pDoc->GetSlideGroup();
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a slide inserted before the current one",
         [&] { m_pDoc->AddFrameToGroup(new CSlideFrame, pSlides, m_pDoc->GetSlide(1)); }},
        {"the second slide deleted",
         [&] {
             m_pDoc->SelectSlide(1);
             ASSERT_TRUE(m_pDoc->DeleteCurrentSlide());
         }},
        {"the last slide moved to the front",
         [&] {
             CFrame* pLast = m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1);
             AddReference(pLast);
             pSlides->RemoveChild(pLast);
             pSlides->InsertChild(pLast, m_pDoc->GetSlide(0), 1);
             pLast->Release();
         }},
        {"the third slide made current", [&] { m_pDoc->SelectSlide(2); }},
    };
    const std::string title = static_cast<LPCSTR>(m_pView->GetViewTitle());
    for (const auto& step : steps) {
        step.change();
        Update();
        const int nCount = m_pDoc->GetSlideCount();
        ASSERT_EQ(m_pTabs->GetTabCount(), nCount) << step.what;
        for (int i = 0; i < nCount; ++i)
            EXPECT_EQ(std::string(m_pTabs->GetTabText(i)), title + " " + std::to_string(i + 1))
                << step.what << ": tab " << i;
        EXPECT_EQ(m_pTabs->GetCurrentTab(), m_pDoc->GetCurrentSlideIndex()) << step.what;
    }
}

TEST_F(SheetTabsTest, ALeftClickOnATabShowsThatSlide)
{
    MakeTabs();
    ASSERT_EQ(m_pDoc->GetCurrentSlideIndex(), 0);
    platform::WinTestClearPaints();
    ClickTab(2);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 2);
    EXPECT_EQ(m_pTabs->GetCurrentTab(), 2);
    bool bPainted = false;
    for (const platform::WinTestPaintRecord& record : platform::WinTestPaints())
        bPainted = bPainted || record.hwnd == m_pView->GetSafeHwnd();
    EXPECT_TRUE(bPainted);
    // A click beside the tabs runs nothing.
    POINT last[4];
    m_pTabs->GetTabCorners(m_pTabs->GetTabCount() - 1, last);
    POINT beside{last[3].x + 40, 10};
    m_pTabs->ClientToScreen(&beside);
    platform::WinInjectMouseMove(beside.x, beside.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, beside.x, beside.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, beside.x, beside.y);
    Pump();
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 2);
}

// A click on another slide's tab while a text is edited lets the text tool finish the edit
// first: the text leaves editing and no frame stays recorded as edited on the slide left.
TEST_F(SheetTabsTest, ALeftClickOnATabFinishesTheTextBeingEdited)
{
    MakeTabs();
    auto* pTool = dynamic_cast<CTextEditTool*>(CreateTool(m_pView, ToolTextEdit, 1));
    ASSERT_NE(pTool, nullptr);
    CFrame* pEdited = pTool->GetEditedText();
    ASSERT_NE(pEdited, nullptr);
    CTextObject* pText = CTextEditTool::EditableText(pEdited);
    ASSERT_NE(pText, nullptr);
    ASSERT_TRUE(pText->IsEditing());
    ClickTab(1);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 1);
    EXPECT_FALSE(pText->IsEditing());
    EXPECT_EQ(pTool->GetEditedText(), nullptr);
}

TEST_F(SheetTabsTest, ALeftClickWithoutACurrentToolShowsNothing)
{
    MakeTabs();
    while (PopTool(m_pView)) {
    }
    ClickTab(1);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 0);
}

TEST_F(SheetTabsTest, HandingTheSameBehaviourAgainKeepsIt)
{
    MakeTabs();
    m_pTabs->SetTabBehavior(m_pBehavior);
    Update();
    EXPECT_EQ(m_pTabs->GetTabCount(), 3);
    EXPECT_NE(m_pBehavior->GetLeftClickBehavior(), nullptr);
    EXPECT_NE(m_pBehavior->GetRightClickBehavior(), nullptr);
    EXPECT_EQ(m_pBehavior->GetDoubleClickBehavior(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Desktop behaviours

TEST_F(BehaviorTest, AddPagePresetsTheInsertSideAndSendsInsertSlides)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    MainWindowScope main;
    m_pDoc->SetInsertSlideParams(1, 0, 3.0);
    EXPECT_TRUE(WAddPageBehavior(pView, 1).Run());
    EXPECT_EQ(m_pDoc->GetInsertSlidePosition(), 1);
    EXPECT_EQ(m_pDoc->GetInsertSlideFlag(), 1);
    EXPECT_EQ(m_pDoc->GetInsertSlideCount(), 3.0);
    EXPECT_TRUE(WAddPageBehavior(pView, 0).Run());
    EXPECT_EQ(m_pDoc->GetInsertSlidePosition(), 0);
    EXPECT_EQ(main.Commands(), (std::vector<UINT>{WAddPageBehavior::kInsertSlidesCommand,
                                                  WAddPageBehavior::kInsertSlidesCommand}));
    EXPECT_FALSE(WAddPageBehavior(nullptr, 1).Run());
}

TEST_F(BehaviorTest, GoToSendsTheCommandOfTheViewKind)
{
    const struct {
        CRuntimeClass* pClass;
        UINT nCommand;
    } cases[] = {
        {RUNTIME_CLASS(CSlideView), WGotoPageBehavior::kGotoSlide},
        {RUNTIME_CLASS(CHandoutView), WGotoPageBehavior::kGotoHandout},
        {RUNTIME_CLASS(CSpeakerView), WGotoPageBehavior::kGotoSpeakerNote},
    };
    for (const auto& c : cases) {
        auto* pView = dynamic_cast<CPageView*>(Show(c.pClass));
        ASSERT_NE(pView, nullptr) << c.pClass->m_lpszClassName;
        MainWindowScope main;
        EXPECT_TRUE(WGotoPageBehavior(pView).Run());
        EXPECT_EQ(main.Commands(), std::vector<UINT>{c.nCommand}) << c.pClass->m_lpszClassName;
    }
    EXPECT_FALSE(WGotoPageBehavior(nullptr).Run());
}

TEST_F(BehaviorTest, TheOriginDropBecomesWorldUnits)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    POINT world{-500000, 300000};
    POINT device = world;
    pView->LPtoDP(&device);
    WVistOriginBehavior origin(pView);
    EXPECT_TRUE(origin.SetPoint(device));
    EXPECT_NEAR(origin.GetPoint().x, world.x, 4000);
    EXPECT_NEAR(origin.GetPoint().y, world.y, 4000);
    WVistOriginBehavior orphan(nullptr);
    EXPECT_FALSE(orphan.SetPoint(device));
    EXPECT_FALSE(orphan.Run());
}

TEST_F(BehaviorTest, ADroppedGuidelineIsOneUndoStepUnlessItSnapsToAnother)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    CGuidelineArray* pGuidelines = m_pDoc->GetSlideGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    POINT device{300, 200};
    POINT world = device;
    pView->DPtoLP(&world);

    CVistGuidelineBehavior horizontal(WGuidelineBehavior::ModeHorizontal, pView);
    horizontal.SetPoint(device);
    EXPECT_TRUE(horizontal.Run());
    ASSERT_EQ(pGuidelines->size(), 1u);
    EXPECT_EQ(pGuidelines->at(0)->GetOrientation(), 1);
    EXPECT_EQ(pGuidelines->at(0)->GetPosition(), world.y);

    // Dropped one pixel away: within the snap distance, nothing is added and no step opens.
    CVistGuidelineBehavior again(WGuidelineBehavior::ModeHorizontal, pView);
    again.SetPoint(POINT{device.x + 40, device.y + 1});
    EXPECT_TRUE(again.Run());
    EXPECT_EQ(pGuidelines->size(), 1u);

    // A vertical guideline at the same point is no neighbour of the horizontal one.
    CVistGuidelineBehavior vertical(WGuidelineBehavior::ModeVertical, pView);
    vertical.SetPoint(device);
    EXPECT_TRUE(vertical.Run());
    ASSERT_EQ(pGuidelines->size(), 2u);
    EXPECT_EQ(pGuidelines->at(1)->GetOrientation(), 0);
    EXPECT_EQ(pGuidelines->at(1)->GetPosition(), world.x);

    // Each drop was its own step named "Add Guideline": undo takes them back one by one.
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(pGuidelines->size(), 1u);
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_TRUE(pGuidelines->empty());

    EXPECT_FALSE(CVistGuidelineBehavior(WGuidelineBehavior::ModeVertical, nullptr).Run());
    EXPECT_FALSE(CVistGuidelineBehavior(7, pView).Run());
}

TEST_F(BehaviorTest, TheGuidelinePopupSendsTheGuidelinesCommand)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    MainWindowScope main;
    EXPECT_TRUE(CVistPopupGuidelineBehavior(pView).Run());
    EXPECT_TRUE(CVistPopupGuidelineBehavior(nullptr).Run());
    EXPECT_EQ(main.Commands(), std::vector<UINT>{CVistPopupGuidelineBehavior::kGuidelinesCommand});
    // The generic popup without a menu shows nothing.
    EXPECT_FALSE(WPopupBehavior().Run());
}

// ---------------------------------------------------------------------------------------------
// Grid and guideline setup

// The protocol of a grid setup run: load, the sheet, and after OK the store.
class ScriptedGridSetup : public WGridSetupBehavior {
public:
    ScriptedGridSetup(BOOL bLoad, BOOL bOk, BOOL bStore) : m_bLoad(bLoad), m_bOk(bOk), m_bStore(bStore) {}
    BOOL Load() override
    {
        log += "L";
        return m_bLoad;
    }
    BOOL DoModal() override
    {
        log += "M";
        return m_bOk;
    }
    BOOL Store() override
    {
        log += "S";
        return m_bStore;
    }
    std::string log;

private:
    BOOL m_bLoad, m_bOk, m_bStore;
};

TEST(GridSetupRun, LoadsRunsTheSheetAndStoresOnlyAfterOk)
{
    const struct {
        const char* name;
        BOOL load, ok, store, result;
        const char* log;
    } cases[] = {
        {"ok", TRUE, TRUE, TRUE, TRUE, "LMS"},
        {"cancel", TRUE, FALSE, TRUE, TRUE, "LM"},
        {"failed load, cancel", FALSE, FALSE, TRUE, FALSE, "LM"},
        {"failed load, ok: nothing stored", FALSE, TRUE, TRUE, FALSE, "LM"},
        {"failed store", TRUE, TRUE, FALSE, FALSE, "LMS"},
    };
    for (const auto& c : cases) {
        ScriptedGridSetup setup(c.load, c.ok, c.store);
        EXPECT_EQ(setup.Run(), c.result) << c.name;
        EXPECT_EQ(setup.log, c.log) << c.name;
    }
}

TEST(GridSetupSheet, OptionsAndOriginFollowTheSheetsRules)
{
    WGridSetupBehavior setup;
    EXPECT_TRUE(setup.SetGridOption(1, 1));
    EXPECT_FALSE(setup.SetGridOption(7, 1));
    EXPECT_EQ(setup.GetGridOption(7), 0);
    EXPECT_EQ(setup.GetGridOption(1), 1);
    // Option 3 is the drawing-scale button's show flag.
    EXPECT_EQ(setup.GetGridOption(3), 1);
    setup.SetGridOption(3, 0);
    EXPECT_EQ(setup.GetGridOption(3), 0);
    // The origin is kept within 1800 inches either side.
    setup.SetOrigin(2000000000, -5);
    int x = 0;
    int y = 0;
    setup.GetOrigin(&x, &y);
    EXPECT_EQ(x, 457200000);
    EXPECT_EQ(y, -5);
}

TEST_F(BehaviorTest, GridSetupOfAViewWithoutRulersStoresNothing)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    CVistGridSetupBehavior setup(pView);
    // The page view's grid setup keeps the drawing-scale button hidden.
    EXPECT_EQ(setup.GetGridOption(3), 0);
    const POINT spacing = m_pDoc->m_gridSpacing;
    EXPECT_FALSE(setup.Run());
    EXPECT_EQ(m_pDoc->m_gridSpacing.x, spacing.x);
    EXPECT_EQ(m_pDoc->m_gridSpacing.y, spacing.y);
    EXPECT_FALSE(CVistGridSetupBehavior(nullptr).Run());
}

// A guideline sheet that counts how often it is shown.
class CountingGuideLineDlg : public WVistGuideLineDlg {
public:
    using WVistGuideLineDlg::WVistGuideLineDlg;
    INT_PTR DoModal() override
    {
        ++shown;
        return IDOK;
    }
    int shown = 0;
};

TEST_F(BehaviorTest, GuidelineSheetChangesEditTheLists)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    WVistGuideLineDlg dialog(pView, pView, UnitGetUnitList(1), UNIT_INCH, UNIT_INCH, 1, 0);
    WGuideLineDlg::Record first{100000, 0, UNIT_INCH};
    WGuideLineDlg::Record second{200000, 0, UNIT_INCH};
    WGuideLineDlg::Record vertical{-50000, 1, UNIT_INCH};
    const struct {
        int kind;
        const WGuideLineDlg::Record* record;
        std::vector<LONG> horizontal;
        std::vector<LONG> vertical;
    } steps[] = {
        {WGuideLineDlg::ChangeAdded, &first, {100000}, {}},
        {WGuideLineDlg::ChangeAdded, &second, {100000, 200000}, {}},
        {WGuideLineDlg::ChangeAdded, &vertical, {100000, 200000}, {-50000}},
        {WGuideLineDlg::ChangeDeleted, &vertical, {100000, 200000}, {}},
        {WGuideLineDlg::ChangeDeleted, &vertical, {100000, 200000}, {}},
        {WGuideLineDlg::ChangeDeleted, &first, {200000}, {}},
        {WGuideLineDlg::ChangeCancelled, &second, {200000}, {}},
        {WGuideLineDlg::ChangePageCleared, &second, {}, {}},
        {WGuideLineDlg::ChangeAdded, &vertical, {}, {-50000}},
        {WGuideLineDlg::ChangeAllCleared, nullptr, {}, {}},
    };
    for (const auto& step : steps) {
        dialog.OnGuidelineChange(step.kind, step.record);
        EXPECT_EQ(dialog.GetHorizontalPositions(), step.horizontal) << step.kind;
        EXPECT_EQ(dialog.GetVerticalPositions(), step.vertical) << step.kind;
    }
}

TEST_F(BehaviorTest, GuidelineSheetWithoutRulersIsNotShown)
{
    auto* pView = dynamic_cast<CSlideView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    CGuidelineArray* pGuidelines = m_pDoc->GetSlideGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    CShowDoc::AddGuideline(pGuidelines, 1, 100000);
    CountingGuideLineDlg dialog(pView, pView, UnitGetUnitList(1), -1, -1, 1, 0);
    // The view cannot report ruler units without rulers: the sheet is not shown.
    EXPECT_EQ(dialog.RunDialog(), IDCANCEL);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(pGuidelines->size(), 1u);
}

} // namespace
} // namespace viewtest
