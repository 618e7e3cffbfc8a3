// The fill property page: a loaded record chooses the type button and pane, type switches keep
// the last record of each type, and the sheet's OK hands the edited record to the host while
// Cancel leaves the host's record alone.
#include "fills/fillpage.h"
#include "fills/patterndialog.h"
#include "fills/fountaindialog.h"
#include "fillstest.h"
#include "pentest.h"

#include "colourui/colourui.h"
#include "controls/popupgridpicker.h"
#include "foundation/res.h"
#include "tests/dialogs/dialogshot.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What the host's apply callback saw.
int g_nApplied = 0;
FillUniform g_applied = {};
FillFountain g_appliedFountain = {};

void RecordApply(const FillRecord* record)
{
    ++g_nApplied;
    std::memset(&g_appliedFountain, 0, sizeof g_appliedFountain);
    std::memcpy(&g_appliedFountain, record, FillRecordStoredSize(record));
    std::memcpy(&g_applied, &g_appliedFountain, sizeof g_applied);
}

// The colour dialog stand-in: answers with the colour below, or cancels.
BOOL g_bDialogAnswer = TRUE;
ColorValue g_dialogColour = {};
int g_nDialogRuns = 0;
DWORD g_dialogHelp = 0;

BOOL AnswerColourDialog(ColorContext*, HWND, LPCSTR, ColorValue* colour, BYTE*, DWORD help)
{
    ++g_nDialogRuns;
    g_dialogHelp = help;
    if (g_bDialogAnswer)
        *colour = g_dialogColour;
    return g_bDialogAnswer;
}

// A host page whose record is the shape's fill the test sets.
class HostFillPage : public WFillPage {
public:
    const FillRecord* GetFillRecord() override { return &m_host.header; }
    union {
        FillRecord header;
        FillUniform uniform;
        FillFountain fountain;
    } m_host = {};
};

class FillPageTest : public PenUiTest {
protected:
    void SetUp() override
    {
        PenUiTest::SetUp();
        g_nApplied = 0;
        g_nDialogRuns = 0;
        g_dialogHelp = 0;
        g_bDialogAnswer = TRUE;
        g_dialogColour = Rgb(10, 20, 30);
        m_prevDialog = ClrGetColorDialogProc();
        ClrSetColorDialogProc(AnswerColourDialog);
        m_pPage = std::make_unique<HostFillPage>();
        m_pPage->m_host.uniform.header.type = FillTypeUniform;
        m_pPage->m_host.uniform.color = Rgb(200, 100, 50);
    }
    void TearDown() override
    {
        if (m_pPage && m_pPage->m_hWnd)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        ClrSetColorDialogProc(m_prevDialog);
        PenUiTest::TearDown();
    }
    void open(FillPageApplyProc apply = RecordApply, FillPagePickerProc pickerAction = nullptr)
    {
        m_pPage->Init(&m_owner, &m_context, apply, pickerAction, FALSE);
        ASSERT_TRUE(m_pPage->Create(MAKEINTRESOURCE(WFillPage::IDD), &m_owner));
    }
    HWND page() const { return m_pPage->m_hWnd; }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page(), id)) != FALSE; }
    FillDialogContext& context() const { return *m_pPage->Context(); }
    // The window of the pane shown, checked to be the only visible one.
    HWND shownPane() const
    {
        HWND shown = nullptr;
        for (HWND child = ::GetWindow(page(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgCtrlID(child) == 0 && (::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE)) {
                EXPECT_EQ(shown, nullptr) << "two panes are shown";
                shown = child;
            }
        return shown;
    }
    void chooseColourByEdit() { command(page(), WFillPage::IDC_EDIT); }

    ClrColorDialogProc m_prevDialog = nullptr;
    std::unique_ptr<HostFillPage> m_pPage;
};

bool SameColour(const ColorValue& a, const ColorValue& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(FillPageTest, TheLoadedRecordLightsItsTypeButtonAndShowsItsPane)
{
    struct Case {
        WORD type;
        UINT button;
        bool pane;
        bool edit;
        // The tile button (never enabled: the host gives no object to tile over).
        bool tile;
    } cases[] = {
        {FillTypeNone, WFillPage::IDC_NONE, true, false, false},
        {FillTypeUniform, WFillPage::IDC_UNIFORM, true, true, false},
        {FillTypeFountain, WFillPage::IDC_FOUNTAIN, true, true, false},
        {FillTypeTwoColorPattern, WFillPage::IDC_TWO_COLOR, true, true, false},
        {FillTypeTwoColorPatternAlt, WFillPage::IDC_TWO_COLOR, true, true, false},
        {FillTypeTexture, WFillPage::IDC_TEXTURE, true, true, true},
        {FillTypeVectorPattern, WFillPage::IDC_VECTOR, true, true, false},
        {FillTypeFullColorPattern, WFillPage::IDC_FULL_COLOR, true, true, false},
        // Types without an editor here are shown by their button only.
        {FillTypePostScript, WFillPage::IDC_POSTSCRIPT, false, false, false},
    };
    open();
    for (const Case& c : cases) {
        std::memset(&m_pPage->m_host, 0, sizeof m_pPage->m_host);
        m_pPage->m_host.header.type = c.type;
        if (c.type == FillTypeFountain)
            m_pPage->m_host.fountain.stopCount = 2;
        ASSERT_EQ(::SendMessage(page(), WFillPage::WM_FILL_REFRESH, 0, 0), 1) << c.type;
        EXPECT_EQ(context().currentButton, c.button) << c.type;
        EXPECT_EQ(shownPane() != nullptr, c.pane) << c.type;
        EXPECT_EQ(context().paneWindow, shownPane()) << c.type;
        EXPECT_EQ(enabled(WFillPage::IDC_EDIT), c.edit) << c.type;
        EXPECT_EQ(visible(page(), WFillPage::IDC_TILE), c.tile) << c.type;
        EXPECT_FALSE(enabled(WFillPage::IDC_TILE)) << c.type;
    }
    EXPECT_FALSE(visible(page(), WFillPage::IDC_POSTSCRIPT));
    EXPECT_TRUE(enabled(WFillPage::IDC_FULL_COLOR));
    EXPECT_TRUE(enabled(WFillPage::IDC_VECTOR));
    EXPECT_TRUE(enabled(WFillPage::IDC_TWO_COLOR));
    EXPECT_TRUE(enabled(WFillPage::IDC_TEXTURE));
    EXPECT_TRUE(enabled(WFillPage::IDC_NONE));
    EXPECT_TRUE(enabled(WFillPage::IDC_UNIFORM));
    EXPECT_TRUE(enabled(WFillPage::IDC_FOUNTAIN));
}

// The previews that open a picker carry the marker of more choices in their bottom-right corner:
// those of the two-colour, vector, texture, uniform and full-colour buttons, not the others.
TEST_F(FillPageTest, PreviewsThatOpenAPickerShowTheMarker)
{
    // The marker takes its size from the dialog font, which the fill dialogs' support sets up.
    ASSERT_EQ(FillDlgSupportStart(), 1);
    open();
    // A full-colour pattern without an image: a plain preview whatever the button.
    std::memset(&m_pPage->m_host, 0, sizeof m_pPage->m_host);
    m_pPage->m_host.header.type = FillTypeFullColorPattern;
    ASSERT_EQ(::SendMessage(page(), WFillPage::WM_FILL_REFRESH, 0, 0), 1);
    ::ShowWindow(page(), SW_SHOW);
    HWND preview = ::GetDlgItem(context().paneWindow, WFillPreviewWnd::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    // The preview's bottom-right corner, painted as the current button asks.
    auto corner = [&](UINT button) {
        context().currentButton = button;
        ::InvalidateRect(preview, nullptr, FALSE);
        ::UpdateWindow(preview);
        RECT client = {};
        ::GetClientRect(preview, &client);
        HDC dc = ::GetDC(preview);
        std::vector<COLORREF> pixels;
        for (int y = client.bottom - 20; y < client.bottom; ++y)
            for (int x = client.right - 20; x < client.right; ++x)
                pixels.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(preview, dc);
        return pixels;
    };
    const std::vector<COLORREF> plain = corner(0);
    struct Case {
        UINT button;
        bool marker;
    } cases[] = {
        {WFillPage::IDC_TWO_COLOR, true}, {WFillPage::IDC_VECTOR, true},    {WFillPage::IDC_TEXTURE, true},
        {WFillPage::IDC_UNIFORM, true},   {WFillPage::IDC_FULL_COLOR, true}, {WFillPage::IDC_FOUNTAIN, false},
        {WFillPage::IDC_NONE, false},     {WFillPage::IDC_POSTSCRIPT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(corner(c.button) != plain, c.marker) << c.button;
}

TEST_F(FillPageTest, OkHandsTheHostTheChosenTypeAndColour)
{
    // The pictures of the type buttons and the uniform pane's swatch, as the module's attribute
    // context has them.
    ColorContext colours;
    m_context.colorContext = &colours;
    m_context.buttonCache = BtnCacheCreate(ResGetResourceInstance());
    m_pPage->m_host.header.type = FillTypeNone;
    open();
    EXPECT_FALSE(enabled(WFillPage::IDC_APPLY));
    command(page(), WFillPage::IDC_UNIFORM);
    chooseColourByEdit();
    EXPECT_EQ(g_nDialogRuns, 1);
    EXPECT_TRUE(m_pPage->IsModified());
    EXPECT_TRUE(enabled(WFillPage::IDC_APPLY));
    ::ShowWindow(page(), SW_SHOW); // as the sheet shows its current page
    ExpectDrawnAsTemplate(page(), "uniform", {{WFillPage::IDC_NONE, {7, 7, 14, 14}},
                                              {WFillPage::IDC_UNIFORM, {7, 22, 14, 14}},
                                              {WFillPage::IDC_FOUNTAIN, {7, 37, 14, 14}},
                                              {WFillPage::IDC_TWO_COLOR, {7, 52, 14, 14}},
                                              {WFillPage::IDC_FULL_COLOR, {7, 67, 14, 14}},
                                              {WFillPage::IDC_VECTOR, {7, 82, 14, 14}},
                                              {WFillPage::IDC_TEXTURE, {7, 97, 14, 14}},
                                              {WFillPage::IDC_EDIT, {26, 110, 50, 14}},
                                              {WFillPage::IDC_APPLY, {143, 110, 50, 14}}});
    EXPECT_EQ(g_nApplied, 0) << "nothing reaches the host before OK";

    EXPECT_TRUE(m_pPage->OnApply());
    ASSERT_EQ(g_nApplied, 1);
    EXPECT_EQ(g_applied.header.type, FillTypeUniform);
    EXPECT_TRUE(SameColour(g_applied.color, g_dialogColour));
    EXPECT_FALSE(m_pPage->IsModified());
    EXPECT_FALSE(enabled(WFillPage::IDC_APPLY));
    // A second OK without a change hands nothing more.
    m_pPage->OnApply();
    EXPECT_EQ(g_nApplied, 1);
    m_pPage->DestroyWindow();
    BtnCacheDestroy(m_context.buttonCache);
    m_context.buttonCache = 0;
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
}

TEST_F(FillPageTest, CancelLeavesTheHostsRecord)
{
    open();
    const auto original = m_pPage->m_host;
    chooseColourByEdit();
    command(page(), WFillPage::IDC_NONE);
    m_pPage->OnReset();
    EXPECT_EQ(g_nApplied, 0);
    EXPECT_EQ(std::memcmp(&m_pPage->m_host, &original, sizeof original), 0);
}

TEST_F(FillPageTest, ACancelledColourDialogChangesNothing)
{
    open();
    g_bDialogAnswer = FALSE;
    chooseColourByEdit();
    EXPECT_EQ(g_nDialogRuns, 1);
    EXPECT_EQ(g_dialogHelp, 8585u) << "the uniform colour's help";
    m_pPage->OnApply();
    ASSERT_EQ(g_nApplied, 1) << "Edit counts as a change even when cancelled";
    EXPECT_TRUE(SameColour(g_applied.color, Rgb(200, 100, 50)));
}

TEST_F(FillPageTest, SwitchingAwayAndBackRestoresTheUniformColour)
{
    open();
    chooseColourByEdit();
    command(page(), WFillPage::IDC_NONE);
    EXPECT_EQ(context().record.header.type, FillTypeNone);
    EXPECT_EQ(context().currentButton, static_cast<UINT>(WFillPage::IDC_NONE));
    command(page(), WFillPage::IDC_UNIFORM);
    EXPECT_TRUE(SameColour(context().record.uniform.color, g_dialogColour));
    // The PostScript texture cannot be chosen, even by a stray command.
    command(page(), WFillPage::IDC_POSTSCRIPT);
    EXPECT_EQ(context().record.header.type, FillTypeUniform);
}

// The two-colour pane: switching to it gives the default pattern record, Edit runs the pattern
// dialog on it, and switching away and back keeps the edit for the page's Apply.
// The host's picker actions heard: the record's type and the action.
std::vector<std::pair<WORD, int>> g_pickerActions;
void RecordPickerAction(const FillRecord* record, int action)
{
    g_pickerActions.emplace_back(record->type, action);
}

// Item 103 of the pattern pickers' menu is the host's picker action: the two-colour picker
// drops it; the vector picker keeps it, enabled while the host gave the action, which the
// command hands the vector record and 1, marking the page modified.
TEST_F(FillPageTest, ThePickerActionIsOfferedForVectorPatternsAndReachesTheHost)
{
    g_pickerActions.clear();
    open(RecordApply, RecordPickerAction);
    // The state of item 103 once the pane has seen the picker's menu open: -1 when it is gone.
    auto actionItem = [](HWND pane) {
        HMENU menu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(IDM_PATTERN_PICKER));
        HMENU popup = ::GetSubMenu(menu, 0);
        ::SendMessage(pane, WM_POPUPGRID_MENU, reinterpret_cast<WPARAM>(popup), -1);
        const UINT state = ::GetMenuState(popup, IDC_PICKER_ACTION, MF_BYCOMMAND);
        ::DestroyMenu(menu);
        return state == UINT(-1) ? -1 : int(state & MF_GRAYED ? 0 : 1);
    };
    command(page(), WFillPage::IDC_TWO_COLOR);
    EXPECT_EQ(actionItem(shownPane()), -1);
    command(page(), WFillPage::IDC_VECTOR);
    ASSERT_EQ(context().record.header.type, FillTypeVectorPattern);
    HWND pane = shownPane();
    EXPECT_EQ(actionItem(pane), 1);
    m_pPage->SetModified(FALSE);
    ::SendMessage(pane, WM_COMMAND, MAKEWPARAM(IDC_PICKER_ACTION, 0), 0);
    const std::vector<std::pair<WORD, int>> expected = {{WORD(FillTypeVectorPattern), 1}};
    EXPECT_EQ(g_pickerActions, expected);
    EXPECT_TRUE(m_pPage->IsModified());
    m_pPage->Init(&m_owner, &m_context, RecordApply, nullptr, FALSE);
    EXPECT_EQ(actionItem(pane), 0) << "no action from the host";
}

TEST_F(FillPageTest, TheTwoColourPaneEditsThePatternsTiles)
{
    open();
    command(page(), WFillPage::IDC_TWO_COLOR);
    ASSERT_EQ(context().record.header.type, FillTypeTwoColorPattern);
    EXPECT_EQ(context().record.twoColor.tile.tileWidth, 254000) << "the default record";
    m_owner.m_steps.push_back([](HWND dialog) {
        command(dialog, IDC_PAT_SMALL);
        command(dialog, IDOK);
    });
    command(page(), WFillPage::IDC_EDIT);
    EXPECT_TRUE(m_owner.m_steps.empty()) << "the pattern dialog ran";
    command(page(), WFillPage::IDC_UNIFORM);
    command(page(), WFillPage::IDC_TWO_COLOR);
    command(page(), WFillPage::IDC_APPLY);
    ASSERT_EQ(g_nApplied, 1);
    ASSERT_EQ(g_applied.header.type, FillTypeTwoColorPattern);
    const auto* applied = reinterpret_cast<const FillTwoColorPattern*>(&g_appliedFountain);
    EXPECT_EQ(applied->tile.tileWidth, 63500);
    EXPECT_EQ(applied->tile.tileHeight, 63500);
}

TEST_F(FillPageTest, ANewPageOffersBlackWhenUniformIsChosen)
{
    m_pPage->m_host.header.type = FillTypeNone;
    open();
    command(page(), WFillPage::IDC_UNIFORM);
    EXPECT_EQ(context().record.uniform.color.model, ClrModelCMYK);
    EXPECT_EQ(context().record.uniform.color.comp[3], 100);
    EXPECT_EQ(context().record.uniform.psOptions.screenFrequency, 60);
}

TEST_F(FillPageTest, WithoutAnApplyCallbackThePageStaysModified)
{
    open(nullptr);
    command(page(), WFillPage::IDC_NONE);
    command(page(), WFillPage::IDC_APPLY);
    EXPECT_TRUE(m_pPage->IsModified());
    EXPECT_TRUE(enabled(WFillPage::IDC_APPLY));
}

TEST_F(FillPageTest, RefreshWithHideApplyHidesTheApplyButton)
{
    open();
    EXPECT_TRUE(visible(page(), WFillPage::IDC_APPLY));
    ::SendMessage(page(), WFillPage::WM_FILL_REFRESH, WFillPage::kHideApply, 0);
    EXPECT_FALSE(visible(page(), WFillPage::IDC_APPLY));
}

TEST_F(FillPageTest, TheContextIsTheAttributeContextsWhileThePageLives)
{
    open();
    EXPECT_EQ(m_context.fillPageContext, m_pPage->Context());
    m_pPage->DestroyWindow();
    m_pPage.reset();
    EXPECT_EQ(m_context.fillPageContext, nullptr);
}

// A page opened while another page of the same attribute context lives works on a context of its
// own: each page frees only its own, and the attribute context keeps the first page's.
TEST_F(FillPageTest, ASecondLivePageWorksOnAContextOfItsOwn)
{
    open();
    FillDialogContext* first = m_pPage->Context();
    auto second = std::make_unique<HostFillPage>();
    second->m_host.uniform.header.type = FillTypeUniform;
    second->m_host.uniform.color = Rgb(1, 2, 3);
    second->Init(&m_owner, &m_context, RecordApply, nullptr, FALSE);
    ASSERT_TRUE(second->Create(MAKEINTRESOURCE(WFillPage::IDD), &m_owner));
    EXPECT_NE(second->Context(), first);
    EXPECT_EQ(second->Context()->attrContext, &m_context);
    EXPECT_EQ(m_context.fillPageContext, first);
    EXPECT_TRUE(SameColour(second->Context()->record.uniform.color, Rgb(1, 2, 3)));
    EXPECT_TRUE(SameColour(context().record.uniform.color, Rgb(200, 100, 50))) << "each page shows its own record";
    second->DestroyWindow();
    second.reset();
    EXPECT_EQ(m_context.fillPageContext, first);
    // The first page still works on its context.
    ASSERT_EQ(::SendMessage(page(), WFillPage::WM_FILL_REFRESH, 0, 0), 1);
    EXPECT_TRUE(SameColour(context().record.uniform.color, Rgb(200, 100, 50)));
}

// A radial fountain of three stops.
FillFountain ThreeStopFountain()
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = FountainRadial;
    fountain.centerX = 10;
    fountain.blend = FountainBlendCustom;
    fountain.midPointSwitch = 1;
    fountain.midPoint = 50;
    fountain.stopCount = 3;
    fountain.stops[0] = {Rgb(0, 0, 0), 0, 0};
    fountain.stops[1] = {Rgb(0, 128, 0), 30, 0};
    fountain.stops[2] = {Rgb(255, 255, 255), 100, 0};
    return fountain;
}

TEST_F(FillPageTest, SwitchingFromFountainToUniformAndBackRestoresTheFountain)
{
    m_pPage->m_host.fountain = ThreeStopFountain();
    open();
    const FillFountain before = context().record.fountain;
    command(page(), WFillPage::IDC_UNIFORM);
    EXPECT_EQ(context().record.header.type, FillTypeUniform);
    command(page(), WFillPage::IDC_FOUNTAIN);
    EXPECT_EQ(context().currentButton, static_cast<UINT>(WFillPage::IDC_FOUNTAIN));
    EXPECT_EQ(std::memcmp(&context().record.fountain, &before, FillRecordStoredSize(&before.header)), 0);
}

TEST_F(FillPageTest, TheFountainPaneSetsTheKindAndRunsTheFountainDialog)
{
    m_context.fountainPreviewSteps = 50;
    m_context.fountainStepsLimit = 256;
    m_pPage->m_host.fountain = ThreeStopFountain();
    open();
    HWND pane = shownPane();
    ASSERT_NE(pane, nullptr);
    command(pane, WFountainFillPane::IDC_KIND_LINEAR + 2);
    EXPECT_EQ(context().record.fountain.kind, FountainConical);
    EXPECT_TRUE(m_pPage->IsModified());

    m_owner.m_steps.push_back([](HWND dialog) {
        NbxSetValue(dialog, IDC_FOUNTAIN_ANGLE, 45, kWorld);
        command(dialog, IDC_FOUNTAIN_ANGLE, NBXN_COMMIT);
        command(dialog, IDOK);
    });
    // The no-file warning of the presets' folder is answered.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    command(page(), WFillPage::IDC_EDIT);
    EXPECT_TRUE(m_owner.m_steps.empty()) << "the fountain dialog ran";
    EXPECT_EQ(context().record.fountain.angle, 45000000);

    m_pPage->OnApply();
    ASSERT_EQ(g_nApplied, 1);
    FillFountain expected = ThreeStopFountain();
    expected.kind = FountainConical;
    expected.angle = 45000000;
    EXPECT_EQ(std::memcmp(&g_appliedFountain, &expected, FillRecordStoredSize(&expected.header)), 0);
}

TEST_F(FillPageTest, DraggingTheFountainPanesPreviewMovesTheCentre)
{
    m_pPage->m_host.fountain = ThreeStopFountain();
    open();
    HWND pane = shownPane();
    ASSERT_NE(pane, nullptr);
    HWND preview = ::GetDlgItem(pane, WFillPreviewWnd::IDC_PREVIEW);
    RECT rect = {};
    ::GetClientRect(preview, &rect);
    POINT centre = {rect.right / 2, rect.bottom / 2};
    POINT to = {centre.x - rect.right / 4, centre.y - rect.bottom / 4};
    ::SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    ::SendMessage(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_EQ(context().record.fountain.centerX, (to.x - centre.x) * 100 / rect.right);
    EXPECT_EQ(context().record.fountain.centerY, (centre.y - to.y) * 100 / rect.bottom) << "up is positive";
    EXPECT_EQ(context().record.fountain.angle, 0) << "a radial fountain's drag moves the centre";
    EXPECT_TRUE(m_pPage->IsModified());
    EXPECT_EQ(context().lastFountain.centerX, context().record.fountain.centerX) << "remembered as the last fountain";
}

} // namespace
