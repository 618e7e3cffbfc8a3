// View switching in the running application: the commands of the View menu replace the
// presentation window's view in place, and switching to the open kind only activates it; the
// views' reports in the status bar and context help.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "app/pospalette.h"
#include "app/vistellestatusbar.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "fills/fillmodule.h"
#include "foundation/help.h"
#include "graphics/geometrypages.h"
#include "graphics/objectproperties.h"
#include "graphics/shapepages.h"
#include "objects/minidrawobject.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "udx/udxhead.h"
#include "views/animview.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/pageview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, TheViewCommandsShowEachKindInThePresentationWindow)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CSlideView)));
    CDocument* pDoc = pView->GetDocument();
    WINDOWPLACEMENT before{};
    before.length = sizeof(before);
    pView->GetParentFrame()->GetWindowPlacement(&before);

    struct Case {
        UINT nCommand;
        CRuntimeClass* pClass;
        const char* shot;
    };
    const Case cases[] = {
        {ID_VIEW_SORTER, RUNTIME_CLASS(CSorterView), "sorter"},
        {ID_VIEW_BACKGROUND, RUNTIME_CLASS(CBackgroundView), "background"},
        {ID_VIEW_SPEAKER_NOTES, RUNTIME_CLASS(CSpeakerView), "speakernotes"},
        {ID_VIEW_HANDOUT, RUNTIME_CLASS(CHandoutView), "handout"},
        {ID_VIEW_MASTER2, RUNTIME_CLASS(CMasterView), "master"},
        {ID_VIEW_OUTLINE, RUNTIME_CLASS(COutlineView), "outline"},
        {ID_VIEW_ANIMATION, RUNTIME_CLASS(WAnimView), "animation"},
        {ID_VIEW_SLIDE, RUNTIME_CLASS(CSlideView), "slide"},
    };
    for (const Case& c : cases) {
        Command(c.nCommand);
        Shoot(c.shot);
        CView* pNow = MainFrame()->GetActiveChildView();
        ASSERT_NE(pNow, nullptr) << c.shot;
        EXPECT_STREQ(pNow->GetRuntimeClass()->m_lpszClassName, c.pClass->m_lpszClassName);
        EXPECT_EQ(pNow->GetDocument(), pDoc) << c.shot;
        // One window per presentation, in the place of the one it replaced.
        int nViews = 0;
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos) {
            pDoc->GetNextView(pos);
            ++nViews;
        }
        EXPECT_EQ(nViews, 1) << c.shot;
        WINDOWPLACEMENT now{};
        now.length = sizeof(now);
        pNow->GetParentFrame()->GetWindowPlacement(&now);
        EXPECT_EQ(now.showCmd, before.showCmd) << c.shot;
        EXPECT_TRUE(EqualRect(&now.rcNormalPosition, &before.rcNormalPosition)) << c.shot;
        if (auto* pMaster = dynamic_cast<CMasterView*>(pNow)) {
            EXPECT_EQ(pMaster->GetMasterId(), 9151);
        }
    }
    // The slide view opens on its page: some white of the sheet is on the screen.
    CView* pSlide = MainFrame()->GetActiveChildView();
    EXPECT_TRUE(HasPixelOf(ClientOnScreen(pSlide->m_hWnd), RGB(255, 255, 255)));
}

// Each view kind comes with the cel palette or without it: the sorter and the outline hide it,
// every other kind shows it again.
TEST_F(ShowAppTest, TheViewCommandsShowTheCelPaletteExceptInTheSorterAndTheOutline)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CPOSPalette* pPalette = MainFrame()->GetCelPalette();
    ASSERT_NE(pPalette, nullptr);
    ASSERT_NE(pPalette->GetSafeHwnd(), nullptr);
    const auto shown = [&] {
        return pPalette->IsFloating() ? pPalette->m_pDockBar->GetParent()->IsWindowVisible()
                                      : pPalette->IsWindowVisible();
    };
    struct Case {
        UINT nCommand;
        BOOL bShown;
    };
    const Case cases[] = {
        {ID_VIEW_SORTER, FALSE},          {ID_VIEW_SLIDE, TRUE},          {ID_VIEW_OUTLINE, FALSE},
        {ID_VIEW_BACKGROUND, TRUE},       {ID_VIEW_SORTER, FALSE},        {ID_VIEW_SPEAKER_NOTES, TRUE},
        {ID_VIEW_OUTLINE, FALSE},         {ID_VIEW_HANDOUT, TRUE},        {ID_VIEW_SORTER, FALSE},
        {ID_VIEW_MASTER1, TRUE},          {ID_VIEW_OUTLINE, FALSE},       {ID_VIEW_HANDOUT_LAYOUT, TRUE},
        {ID_VIEW_SORTER, FALSE},          {ID_VIEW_SPEAKER_NOTE_LAYOUT, TRUE},
    };
    for (const Case& c : cases) {
        Command(c.nCommand);
        EXPECT_EQ(shown(), c.bShown) << c.nCommand;
    }
}

// The pipelines opened on a drawing context, however it is bound, convert colours through the
// application's colour context.
TEST_F(ShowAppTest, DrawingContextsUseTheApplicationsColourContext)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    ColorContext* pColours = m_app->m_pColorContext;
    ASSERT_NE(pColours, nullptr);
    ASSERT_EQ(CRenderContext::GetApplicationColorContext(), pColours);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    const std::function<void(CRenderContext&)> binds[] = {
        [&](CRenderContext& context) { context.InitFromDC(&memory); },
        [&](CRenderContext& context) { context.InitForView(pView, nullptr); },
        [&](CRenderContext& context) { context.InitForView(pView, &memory); },
    };
    for (size_t i = 0; i < std::size(binds); ++i) {
        CRenderContext context;
        binds[i](context);
        ASSERT_NE(context.GetDC(), nullptr) << i;
        WUdxHead* pHead = context.OpenPipeline(nullptr, CRenderContext::kDeviceDisplay);
        ASSERT_NE(pHead, nullptr) << i;
        EXPECT_EQ(context.GetClient().colorContext, pColours) << i;
        EXPECT_EQ(context.GetClient().dc, context.GetScaledDC()) << i;
        UdxClose(pHead);
    }
}

// The object properties' fill page works in the application's attribute context, the one that
// renders an applied texture's tile, not in the fill module's own.
TEST_F(ShowAppTest, TheObjectPropertiesFillPageWorksInTheApplicationsAttributeContext)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    FillAttrContext* pAttr = m_app->m_pFillAttrContext;
    ASSERT_NE(pAttr, nullptr);
    EXPECT_EQ(pAttr->preRender, 1);
    ASSERT_NE(pAttr, FillGetAttrContext());
    pView->SendMessage(WM_COMMAND, ID_GRAPHIC_PROPERTIES, 0);
    WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    auto* pPage = static_cast<WGSFillPage*>(GeoFindPage(pFrame->GetSheet(), RUNTIME_CLASS(WGSFillPage)));
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->Context(), nullptr);
    EXPECT_EQ(pPage->Context()->attrContext, pAttr);
    pFrame->DestroyWindow();
}

// The views' reports in the status bar: a page view's cursor position from the rulers' zero
// point in the document's unit (inches), cleared when the page view goes; the outline's
// current slide and the slide count.
TEST_F(ShowAppTest, TheStatusBarShowsTheCursorAndTheOutlinesSlide)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    POINT origin{0, 0};
    pView->GetRulerOrigin(origin);
    // One inch right of the zero point and two above it.
    POINT at{origin.x + 254000, origin.y + 508000};
    pView->LPtoDP(&at);
    // The pixel's own world point, in inches from the zero point.
    POINT world = at;
    pView->DPtoLP(&world);
    ASSERT_NEAR(world.x - origin.x, 254000, 10000);
    ASSERT_NEAR(world.y - origin.y, 508000, 10000);
    CString expected;
    expected.Format("%.2f, %.2f", (world.x - origin.x) / 254000.0, (world.y - origin.y) / 254000.0);
    pView->ClientToScreen(&at);
    platform::WinInjectMouseMove(at.x, at.y);
    platform::WinPumpMessages();
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatMousePosition), expected);

    Command(ID_VIEW_OUTLINE);
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatMousePosition), CString());
    auto* pOutline = dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pOutline, nullptr);
    // The slide view, going after the outline opened, cleared the selection information; the
    // outline reports again at the next change of the document.
    pOutline->GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
    expected.Format("%s %d of %d", "", 1, pOutline->GetEntryCount());
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), expected);
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatViewKind), CString("Outline"));
}

// Menu prompts that the view puts into the status bar: the highlighted item's prompt (the first
// line of its string) covers the panes once the menu loop idles; separators, pop-ups and item 0
// show nothing; a system command takes the framework's string of its own; closing the menu gives
// the view's reports back.
TEST_F(ShowAppTest, AHighlightedMenuItemsPromptShowsInTheStatusBarUntilTheMenuCloses)
{
    constexpr UINT kToolbarsItem = 21764; // "&Toolbars...\nMore Toolbars..."
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    const CString kind = pBar->CategoryText(CVistelleStatusBar::CatViewKind);
    ASSERT_FALSE(kind.IsEmpty());

    struct Case {
        const char* name;
        UINT item;
        UINT flags;
        UINT shownId;
        const char* prompt; // over the panes; empty for an id without a string
    };
    const Case cases[] = {
        {"command", kToolbarsItem, MF_HILITE, kToolbarsItem, "&Toolbars..."},
        {"separator", kToolbarsItem, MF_SEPARATOR, 0, ""},
        {"pop-up", 3, MF_POPUP | MF_HILITE, 0, ""},
        {"menu break", kToolbarsItem, MF_MENUBREAK, 0, ""},
        {"item 0", 0, MF_HILITE, 0, ""},
        {"system command", SC_MOVE, MF_HILITE | MF_SYSMENU, AFX_IDS_SCFIRST + 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pView->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), 0);
        pView->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
        // The id shown is what the next message answers as the one before.
        const UINT shown = static_cast<UINT>(pView->SendMessage(WM_SETMESSAGESTRING, c.shownId, 0));
        EXPECT_EQ(shown, c.shownId);
        EXPECT_TRUE(pBar->PromptShown());
        EXPECT_EQ(pBar->PromptText(), CString(c.prompt));
    }

    // The closing menu gives the reports back; the next prompt waits for the menu loop's idle.
    pView->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(pBar->PromptShown());
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatViewKind), kind);
    pView->SendMessage(WM_MENUSELECT, MAKEWPARAM(kToolbarsItem, MF_HILITE), 0);
    EXPECT_FALSE(pBar->PromptShown());
    pView->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_TRUE(pBar->PromptShown());
    pView->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(pBar->PromptShown());
    EXPECT_EQ(static_cast<UINT>(pView->SendMessage(WM_SETMESSAGESTRING, 0, 0)),
              static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

// A command that is not available in the view says so in its message box, not with the
// program's name.
TEST_F(ShowAppTest, ACommandNotAvailableHereSaysSo)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    pView->SendMessage(WM_COMMAND, ID_NEW_BACKGROUND_NOT_HERE, 0);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_NE(platform::WinTestMessageBoxes()[0].text.find("not available"), std::string::npos)
        << platform::WinTestMessageBoxes()[0].text;
}

std::vector<std::pair<UINT, DWORD_PTR>>& helpCalls()
{
    static std::vector<std::pair<UINT, DWORD_PTR>> calls;
    return calls;
}

// A right click at the view's client point (its popup menu closed again at once), then the
// context-help command at the menu's point.
void askContextHelpAt(CShowView* pView, POINT client, const std::function<void(UINT)>& command)
{
    helpCalls().clear();
    POINT screen = client;
    pView->ClientToScreen(&screen);
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    command(ID_CONTEXT_HELP_AT_MENU);
}

// Context help at the point of the last context menu: the view kind's help base over an empty
// part of the desktop, the frames' base and the frame's kind over a frame.
TEST_F(ShowAppTest, ContextHelpNamesTheViewKindOrTheFrameAtTheMenuPoint)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CPageFrame* pPage = pView->GetActivePage();
    ASSERT_NE(pPage, nullptr);
    // A shape in the middle of the slide.
    WorldRect rect{-500000, 400000, 500000, -400000};
    auto* pFrame = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, rect));
    pFrame->SetRectAtTime(&rect, nullptr);
    pPage->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    POINT overFrame{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    pView->LPtoDP(&overFrame);
    AfxSetHelpHook([](LPCSTR, UINT nCmd, DWORD_PTR dwData) { helpCalls().emplace_back(nCmd, dwData); });
    struct Case {
        POINT client;
        DWORD_PTR nExpected;
    };
    const Case cases[] = {
        {POINT{2, 2}, static_cast<DWORD>(MAKELONG(0, 417))},
        {overFrame, static_cast<DWORD>(MAKELONG(pFrame->GetKind(), 449))},
    };
    for (const Case& c : cases) {
        askContextHelpAt(pView, c.client, [this](UINT nId) { Command(nId); });
        ASSERT_EQ(helpCalls().size(), 1u) << c.client.x;
        EXPECT_EQ(helpCalls()[0].first, static_cast<UINT>(HELP_CONTEXTPOPUP));
        EXPECT_EQ(helpCalls()[0].second, c.nExpected) << c.client.x;
    }
    AfxSetHelpHook(nullptr);
}

// Each view kind answers its own help base over an empty part of the view; a kind that
// derives from another has topics of its own (the background view is a slide view).
TEST_F(ShowAppTest, ContextHelpOverAnEmptyPartNamesEachViewKindsOwnBase)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    AfxSetHelpHook([](LPCSTR, UINT nCmd, DWORD_PTR dwData) { helpCalls().emplace_back(nCmd, dwData); });
    const struct {
        UINT nSwitch;
        const char* pszKind;
        WORD nBase;
    } kinds[] = {
        {ID_VIEW_SLIDE, "CSlideView", 417},          {ID_VIEW_SORTER, "CSorterView", 418},
        {ID_VIEW_SPEAKER_NOTES, "CSpeakerView", 420}, {ID_VIEW_HANDOUT, "CHandoutView", 421},
        {ID_VIEW_ANIMATION, "WAnimView", 422},       {ID_VIEW_BACKGROUND, "CBackgroundView", 423},
        {ID_VIEW_OUTLINE, "COutlineView", 424},      {ID_VIEW_MASTER1, "CMasterView", 425},
        {ID_VIEW_HANDOUT_LAYOUT, "CHandoutLayoutView", 426},
        {ID_VIEW_SPEAKER_NOTE_LAYOUT, "CSpeakerNoteLayoutView", 427},
    };
    for (const auto& kind : kinds) {
        Command(kind.nSwitch);
        auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr);
        ASSERT_STREQ(pView->GetRuntimeClass()->m_lpszClassName, kind.pszKind);
        // The far corner, below and right of any page or thumbnail.
        RECT client{};
        pView->GetClientRect(&client);
        askContextHelpAt(pView, POINT{client.right - 3, client.bottom - 3}, [this](UINT nId) { Command(nId); });
        ASSERT_EQ(helpCalls().size(), 1u) << kind.pszKind;
        EXPECT_EQ(helpCalls()[0].second, static_cast<DWORD>(MAKELONG(0, kind.nBase))) << kind.pszKind;
    }
    AfxSetHelpHook(nullptr);
}

// A zoom picked from the View menu with the keyboard: once the menus have closed and the view
// has zoomed, the screen is what a full repaint draws; nothing of the menus stays behind and
// the bars keep their buttons.
TEST_F(ShowAppTest, ZoomFromTheViewMenuLeavesNothingOfTheMenusBehind)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    ASSERT_NE(MainFrame()->GetActiveChildView(), nullptr);
    platform::WinPumpMessages();
    const auto screen = [] {
        std::vector<COLORREF> pixels;
        HDC hdc = ::GetDC(nullptr);
        const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                pixels.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(nullptr, hdc);
        return pixels;
    };
    // Alt+V, Z (the Zoom submenu), A (actual size).
    const std::pair<int, bool> keys[] = {{VK_MENU, true}, {'V', true}, {'V', false}, {VK_MENU, false},
                                         {'Z', true},     {'Z', false}, {'A', true}, {'A', false}};
    for (const auto& k : keys)
        platform::WinInjectKey(k.first, k.second);
    platform::WinPumpMessages();
    const std::vector<COLORREF> shown = screen();
    Shoot("zoomed"); // repaints everything first
    const std::vector<COLORREF> repainted = screen();
    ASSERT_EQ(shown.size(), repainted.size());
    size_t nDiffer = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        nDiffer += shown[i] != repainted[i] ? 1 : 0;
    EXPECT_EQ(nDiffer, 0u);
}

} // namespace
