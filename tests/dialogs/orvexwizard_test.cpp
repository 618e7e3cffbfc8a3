#include "dialogs/orvexwizard.h"

#include "dialogs/showwizardpage.h"
#include "platform/framework/msgmap.h"
#include "tests/dialogs/dialogs_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFirstTemplate = 312;
constexpr UINT kSecondTemplate = 311;
constexpr UINT kBackNextCancel = COrvexWizard::BUTTON_BACK | COrvexWizard::BUTTON_NEXT | COrvexWizard::BUTTON_CANCEL;
constexpr UINT kBackFinishCancel =
    COrvexWizard::BUTTON_BACK | COrvexWizard::BUTTON_FINISH | COrvexWizard::BUTTON_CANCEL;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A page that logs its activation and applying and may refuse to become active.
class CStepPage : public CWizardPage {
public:
    CStepPage(UINT nIDTemplate, const char* name) : CWizardPage(nIDTemplate, 0), m_name(name) {}
    BOOL OnSetActive() override
    {
        Log().push_back(m_name + " set-active");
        return !m_bRefuse && CWizardPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        Log().push_back(m_name + " apply");
        return CWizardPage::OnApply();
    }
    std::string m_name;
    BOOL m_bRefuse = FALSE;
};

// Three pages; the masks are the test's.
class CTestWizard : public COrvexWizard {
public:
    CTestWizard(CWnd* pParent, UINT mask0, UINT mask1, UINT mask2) : COrvexWizard("Wizard", pParent)
    {
        AddPage(&m_pages[0], mask0);
        AddPage(&m_pages[1], mask1);
        AddPage(&m_pages[2], mask2);
    }
    CStepPage m_pages[3] = {{kFirstTemplate, "one"}, {kSecondTemplate, "two"}, {kFirstTemplate, "three"}};
};

// The state of the button row: for each button that exists, its id, whether it is shown and
// whether it is enabled.
struct ButtonState {
    UINT nID;
    bool bVisible;
    bool bEnabled;
    bool operator==(const ButtonState& o) const
    {
        return nID == o.nID && bVisible == o.bVisible && bEnabled == o.bEnabled;
    }
};
std::ostream& operator<<(std::ostream& os, const ButtonState& b)
{
    return os << "{" << b.nID << (b.bVisible ? " shown" : " hidden") << (b.bEnabled ? " enabled}" : " disabled}");
}

std::vector<ButtonState> Buttons(HWND hWizard)
{
    std::vector<ButtonState> states;
    for (UINT nID : {21591u, 21534u, 6u, 7u, 21537u, 1u, 2u, 57669u})
        if (HWND h = ::GetDlgItem(hWizard, static_cast<int>(nID)))
            states.push_back({nID, ::IsWindowVisible(h) != FALSE, ::IsWindowEnabled(h) != FALSE});
    return states;
}

class OrvexWizardTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        Log().clear();
    }
    static RECT Rect(HWND hWizard, int id)
    {
        RECT rect{};
        HWND h = ::GetDlgItem(hWizard, id);
        ::GetWindowRect(h, &rect);
        ::MapWindowPoints(nullptr, hWizard, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static int DluWidth(CDialog& page, int dlu)
    {
        RECT rect{0, 0, dlu, 0};
        page.MapDialogRect(&rect);
        return rect.right;
    }
    static int DluHeight(CDialog& page, int dlu)
    {
        RECT rect{0, 0, 0, dlu};
        page.MapDialogRect(&rect);
        return rect.bottom;
    }
    static void Press(HWND hWizard, UINT nID) { ::SendMessage(hWizard, WM_COMMAND, nID, 0); }
};

} // namespace

TEST_F(OrvexWizardTest, BackAndNextWalkThePagesAndTheMasksChooseTheButtons)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel);
    std::vector<std::vector<ButtonState>> seen;
    std::vector<int> pages;
    m_owner.m_steps.push_back([&](HWND hWnd) {
        auto look = [&] {
            seen.push_back(Buttons(hWnd));
            pages.push_back(wizard.GetCurrentIndex());
        };
        look();
        Press(hWnd, COrvexWizard::ID_NEXT);
        look();
        Press(hWnd, COrvexWizard::ID_NEXT);
        look();
        // Next on the last page does nothing.
        Press(hWnd, COrvexWizard::ID_NEXT);
        look();
        Press(hWnd, COrvexWizard::ID_BACK);
        look();
        Press(hWnd, COrvexWizard::ID_BACK);
        look();
        Press(hWnd, COrvexWizard::ID_BACK);
        look();
        Press(hWnd, COrvexWizard::ID_NEXT);
        Press(hWnd, COrvexWizard::ID_NEXT);
        Log().clear();
        Press(hWnd, COrvexWizard::ID_FINISH);
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);

    // One button for each bit of any page's mask.
    const ButtonState first[] = {{21591, true, false}, {21534, true, true}, {21537, false, true}, {2, true, true}};
    const ButtonState middle[] = {{21591, true, true}, {21534, true, true}, {21537, false, true}, {2, true, true}};
    const ButtonState last[] = {{21591, true, true}, {21534, false, false}, {21537, true, true}, {2, true, true}};
    auto v = [](const ButtonState(&a)[4]) { return std::vector<ButtonState>(a, a + 4); };
    EXPECT_EQ(seen, (std::vector<std::vector<ButtonState>>{v(first), v(middle), v(last), v(last), v(middle), v(first),
                                                             v(first)}));
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 2, 1, 0, 0}));
    // Finish ends like the sheet's OK: every page that was shown applies.
    EXPECT_EQ(Log(), (std::vector<std::string>{"one apply", "two apply", "three apply"}));
}

// Enter presses the default button: Next on the pages before the last, then Finish, which the
// last page shows beside its disabled Next.
TEST_F(OrvexWizardTest, EnterStepsThroughThePagesWithNextAndEndsWithFinish)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel | COrvexWizard::BUTTON_NEXT);
    std::vector<int> pages;
    std::vector<LRESULT> defaults;
    for (int i = 0; i < 3; ++i)
        m_owner.m_steps.push_back([&, i](HWND hWnd) {
            pages.push_back(wizard.GetCurrentIndex());
            defaults.push_back(::SendMessage(hWnd, DM_GETDEFID, 0, 0));
            if (i == 2)
                Log().clear();
            Key(VK_RETURN);
        });
    // A wizard that Enter did not end is cancelled.
    m_owner.m_steps.push_back([&](HWND hWnd) { Press(hWnd, IDCANCEL); });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
    const LRESULT next = MAKELONG(COrvexWizard::ID_NEXT, DC_HASDEFID);
    const LRESULT finish = MAKELONG(COrvexWizard::ID_FINISH, DC_HASDEFID);
    EXPECT_EQ(defaults, (std::vector<LRESULT>{next, next, finish}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"one apply", "two apply", "three apply"}));
}

// What Enter does on a wizard's first page, by the buttons the page shows.
TEST_F(OrvexWizardTest, EnterPressesTheFirstOfNextFinishAndOkThatThePageShows)
{
    struct Case {
        const char* name;
        UINT mask;
        UINT nDefault;
        INT_PTR nResult; // of the wizard, which the test cancels when Enter left it open
        int nPageAfter;  // -1: the wizard ended
    };
    const Case cases[] = {
        {"Next", kBackNextCancel, COrvexWizard::ID_NEXT, IDCANCEL, 1},
        {"Finish", kBackFinishCancel, COrvexWizard::ID_FINISH, IDOK, -1},
        {"OK", COrvexWizard::BUTTON_OK | COrvexWizard::BUTTON_CANCEL, IDOK, IDOK, -1},
        {"none of them: the wizard stays", COrvexWizard::BUTTON_BACK | COrvexWizard::BUTTON_CANCEL, 0, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWizard wizard(&m_owner, c.mask, kBackNextCancel, kBackFinishCancel);
        LRESULT nDefault = -1;
        int nPageAfter = -1;
        m_owner.m_steps.clear();
        m_owner.m_steps.push_back([&](HWND hWnd) {
            nDefault = ::SendMessage(hWnd, DM_GETDEFID, 0, 0);
            Key(VK_RETURN);
        });
        m_owner.m_steps.push_back([&](HWND hWnd) {
            nPageAfter = wizard.GetCurrentIndex();
            Press(hWnd, IDCANCEL);
        });
        EXPECT_EQ(wizard.DoModal(), c.nResult);
        EXPECT_EQ(nDefault, c.nDefault != 0 ? MAKELONG(c.nDefault, DC_HASDEFID) : 0);
        EXPECT_EQ(nPageAfter, c.nPageAfter);
    }
}

TEST_F(OrvexWizardTest, APageThatRefusesLeavesTheWizardOnTheOldPageWithItsButtons)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel);
    wizard.m_pages[1].m_bRefuse = TRUE;
    ASSERT_TRUE(wizard.Create(&m_owner));
    Pump();
    std::vector<ButtonState> before = Buttons(wizard.m_hWnd);
    Press(wizard.m_hWnd, COrvexWizard::ID_NEXT);
    EXPECT_EQ(wizard.GetCurrentIndex(), 0);
    EXPECT_TRUE(wizard.m_pages[0].IsWindowVisible());
    EXPECT_EQ(Buttons(wizard.m_hWnd), before);
    wizard.DestroyWindow();
}

TEST_F(OrvexWizardTest, AModelessWizardHasNoButtonRow)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel);
    ASSERT_TRUE(wizard.Create(&m_owner));
    Pump();
    EXPECT_TRUE(Buttons(wizard.m_hWnd).empty());
    wizard.DestroyWindow();
}

TEST_F(OrvexWizardTest, TheButtonsLieRightAlignedUnderThePageWithTheirCaptionsWidths)
{
    constexpr UINT kMask = COrvexWizard::BUTTON_BACK | COrvexWizard::BUTTON_NEXT | COrvexWizard::BUTTON_6 |
                           COrvexWizard::BUTTON_FINISH | COrvexWizard::BUTTON_CANCEL;
    CTestWizard wizard(&m_owner, kMask, kMask, kMask | COrvexWizard::BUTTON_HELP);
    m_owner.m_steps.push_back([&](HWND hWnd) {
        CDialog& page = wizard.m_pages[0];
        RECT client;
        ::GetClientRect(hWnd, &client);
        RECT back = Rect(hWnd, COrvexWizard::ID_BACK);
        RECT next = Rect(hWnd, COrvexWizard::ID_NEXT);
        RECT button6 = Rect(hWnd, COrvexWizard::ID_BUTTON6);
        RECT finish = Rect(hWnd, COrvexWizard::ID_FINISH);
        RECT cancel = Rect(hWnd, IDCANCEL);
        int gap = DluWidth(page, 4);
        // Widths: 50 without a line feed, 40 after one, and the width cut to ten characters.
        EXPECT_EQ(back.right - back.left, DluWidth(page, 50));
        EXPECT_EQ(finish.right - finish.left, DluWidth(page, 40));
        EXPECT_EQ(button6.right - button6.left, DluWidth(page, 7));
        // Back touches Next; the others are a gap apart; the row ends a margin from the edge.
        EXPECT_EQ(back.right, next.left);
        EXPECT_EQ(next.right + gap, button6.left);
        EXPECT_EQ(button6.right + gap, finish.left);
        EXPECT_EQ(finish.right + gap, cancel.left);
        EXPECT_EQ(cancel.right, client.right - gap);
        EXPECT_EQ(cancel.bottom, client.bottom - DluHeight(page, 4));
        // The page lies above the row.
        RECT pageRect;
        page.GetWindowRect(&pageRect);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&pageRect), 2);
        EXPECT_EQ(pageRect.left, gap + 1);
        EXPECT_LT(pageRect.bottom, cancel.top);
        // The Help button of the last page exists, hidden here and disabled.
        HWND hHelp = ::GetDlgItem(hWnd, COrvexWizard::ID_HELP_BUTTON);
        ASSERT_NE(hHelp, nullptr);
        EXPECT_FALSE(::IsWindowVisible(hHelp));
        EXPECT_FALSE(::IsWindowEnabled(hHelp));
        ::SendMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

TEST_F(OrvexWizardTest, AnEtchedLineSeparatesThePageFromTheButtons)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel);
    COLORREF upper = 0;
    COLORREF lower = 0;
    m_owner.m_steps.push_back([&](HWND hWnd) {
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT page;
        wizard.m_pages[0].GetWindowRect(&page);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&page), 2);
        HDC hdc = ::GetDC(hWnd);
        int x = (page.left + page.right) / 2;
        upper = ::GetPixel(hdc, x, page.bottom + 1);
        lower = ::GetPixel(hdc, x, page.bottom + 2);
        ::ReleaseDC(hWnd, hdc);
        ::SendMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    wizard.DoModal();
    EXPECT_EQ(upper, ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(lower, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(OrvexWizardTest, PagesWithoutButtonsGetNoButtonBand)
{
    CTestWizard wizard(&m_owner, 0, 0, 0);
    m_owner.m_steps.push_back([&](HWND hWnd) {
        EXPECT_TRUE(Buttons(hWnd).empty());
        RECT client;
        ::GetClientRect(hWnd, &client);
        RECT page;
        wizard.m_pages[0].GetWindowRect(&page);
        EXPECT_EQ(client.bottom, DluHeight(wizard.m_pages[0], 4) + (page.bottom - page.top));
        wizard.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

TEST_F(OrvexWizardTest, TheSystemMenuHoldsOnlyMoveAndCloseAndTheClassReportsAsASheet)
{
    CTestWizard wizard(&m_owner, kBackNextCancel, kBackNextCancel, kBackFinishCancel);
    EXPECT_STREQ(wizard.GetRuntimeClass()->m_lpszClassName, "CPropertySheet");
    EXPECT_TRUE(wizard.IsKindOf(RUNTIME_CLASS(CPropertySheet)));
    std::vector<UINT> items;
    m_owner.m_steps.push_back([&](HWND hWnd) {
        HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
            items.push_back(::GetMenuItemID(hMenu, i));
        ::SendMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    wizard.DoModal();
    EXPECT_EQ(items, (std::vector<UINT>{SC_MOVE, SC_CLOSE}));
}

namespace {

// A wizard page by the name of the wizard-page help table: help base 2083.
class CInsertSlidesPage : public CShowWizardPage {
    DECLARE_DYNAMIC(CInsertSlidesPage)
public:
    CInsertSlidesPage() : CShowWizardPage(kFirstTemplate, 0) {}

protected:
    MENU_PROBE_HANDLERS()
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CInsertSlidesPage, CShowWizardPage)
BEGIN_MESSAGE_MAP(CInsertSlidesPage, CShowWizardPage)
    ON_MENU_PROBE()
END_MESSAGE_MAP()

} // namespace

TEST_F(OrvexWizardTest, AWizardPagesMenuExplainsWhateverWasClicked)
{
    COrvexWizard wizard("Wizard", &m_owner);
    CInsertSlidesPage page;
    wizard.AddPage(&page, kBackNextCancel);
    ASSERT_TRUE(wizard.Create(&m_owner));
    Pump();
    HWND hLabel = ::GetWindow(page.m_hWnd, GW_CHILD);
    const struct {
        HWND hTarget;
        HelpCall expected;
    } rows[] = {
        {::GetDlgItem(page.m_hWnd, 1102), Popup(2083, 1102)},
        // Static texts get the menu too; their help id carries no control.
        {hLabel, Popup(2083, 0)},
    };
    int nShown = 0;
    for (const auto& row : rows) {
        HelpCalls().clear();
        MenuProbe::Steps().push_back([] { Keys({VK_DOWN, VK_RETURN}); });
        SendContextMenu(page.m_hWnd, Inside(row.hTarget));
        Pump();
        EXPECT_EQ(MenuProbe::Shown(), ++nShown);
        ASSERT_EQ(HelpCalls().size(), 1u);
        EXPECT_EQ(HelpCalls()[0], row.expected);
    }
    wizard.DestroyWindow();
}
