// The outline property page: refresh from the working record, the no-outline state, Apply and
// its kinds, the dash picker and the pen dialog behind Edit.
#include "fills/outlinepage.h"
#include "pentest.h"

#include "colourdialogcall.h"

#include "colourui/colourui.h"
#include "controls/mructrl.h"
#include "controls/popupgridpicker.h"
#include "fills/pendialog.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "tests/dialogs/dialogshot.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A page whose subclass part counts its calls and keeps what Apply saw.
class CountingOutlinePage : public WOutlinePage {
public:
    void Apply() override
    {
        ++m_nApplied;
        m_applied = m_record;
    }
    void BeforeRefresh() override { ++m_nRefreshed; }

    int m_nApplied = 0;
    int m_nRefreshed = 0;
    OutlineRecord m_applied = {};
};

class OutlinePageTest : public PenUiTest {
protected:
    // The application registers the classes of the page's controls at start-up.
    void SetUp() override
    {
        PenUiTest::SetUp();
        ASSERT_NE(NbxRegisterClass(), 0);
        ASSERT_TRUE(RegisterMruControlClass());
        // The page starts the pen dialog's resources, which the fixture has started already.
        m_pPage = std::make_unique<CountingOutlinePage>();
    }
    void TearDown() override
    {
        if (m_pPage->m_hWnd)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        NbxUnregisterClass();
        PenUiTest::TearDown();
    }
    // Binds the record and makes the page's window.
    void open()
    {
        m_page().SetOutline(nullptr, &m_context, &m_record);
        ASSERT_TRUE(m_page().Create(MAKEINTRESOURCE(WOutlinePage::IDD), &m_owner));
    }
    HWND page() const { return m_pPage->m_hWnd; }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page(), id)) != FALSE; }
    bool checked(int id) const { return ::IsDlgButtonChecked(page(), id) == BST_CHECKED; }

    std::unique_ptr<CountingOutlinePage> m_pPage;
    CountingOutlinePage& m_page() { return *m_pPage; }
};

TEST_F(OutlinePageTest, TheDefaultsAreAThinBlackSolidOutline)
{
    WOutlinePage fresh;
    const OutlineRecord& record = fresh.GetWorkingRecord();
    EXPECT_EQ(record.flags, OutlineKindSolid);
    EXPECT_EQ(record.width, 762);
    EXPECT_EQ(record.stretch, 100);
    EXPECT_EQ(record.color.model, ClrModelCMYK);
    EXPECT_EQ(record.color.comp[3], 100);
    EXPECT_EQ(record.dashCount, 0);
    EXPECT_EQ(record.psOptions.screenFrequency, 60);
}

TEST_F(OutlinePageTest, RefreshShowsTheRecordAndTheNoOutlineState)
{
    m_record.flags = OutlineKindSolid | OutlineFollowsPenMatrix;
    open();
    EXPECT_EQ(m_page().m_nRefreshed, 1);
    EXPECT_DOUBLE_EQ(NbxGetValue(page(), WOutlinePage::IDC_WIDTH, kWorld), 25400);
    EXPECT_FALSE(checked(WOutlinePage::IDC_BEHIND_FILL));
    EXPECT_TRUE(checked(WOutlinePage::IDC_FOLLOWS_MATRIX));
    EXPECT_FALSE(m_page().IsNoOutline());
    EXPECT_TRUE(enabled(WOutlinePage::IDC_EDIT));

    // A none record disables the outline's controls; one with an outline enables them again.
    m_page().SetOutline(nullptr, &m_context, nullptr);
    OutlineRecord none = m_record;
    none.flags = OutlineKindNone | OutlineBehindFill;
    m_page().SetOutline(nullptr, &m_context, &none);
    m_page().SendMessage(WOutlinePage::WM_OUTLINE_REFRESH, 0, 0);
    EXPECT_TRUE(m_page().IsNoOutline());
    EXPECT_TRUE(checked(WOutlinePage::IDC_BEHIND_FILL));
    for (int id : {WOutlinePage::IDC_WIDTH, WOutlinePage::IDC_DASH, WOutlinePage::IDC_EDIT, WOutlinePage::IDC_END_ARROW})
        EXPECT_FALSE(enabled(id)) << id;
    m_page().SetOutline(nullptr, &m_context, &m_record);
    m_page().SendMessage(WOutlinePage::WM_OUTLINE_REFRESH, 0, 0);
    EXPECT_FALSE(m_page().IsNoOutline());
    EXPECT_TRUE(enabled(WOutlinePage::IDC_DASH));

    // The lock stops a refresh; wParam 1001 hides Apply even then.
    m_page().SetRefreshLock(TRUE);
    m_page().SendMessage(WOutlinePage::WM_OUTLINE_REFRESH, WOutlinePage::kHideApply, 0);
    EXPECT_EQ(m_page().m_nRefreshed, 3);
    EXPECT_FALSE(visible(page(), WOutlinePage::IDC_APPLY));
}

TEST_F(OutlinePageTest, ApplyOnlyWhenModifiedAndKindsFollowTheToggle)
{
    struct Case {
        const char* what;
        WORD flags;
        WORD dashCount;
        bool toggle;
        WORD expected;
    };
    const Case cases[] = {
        {"no outline keeps the option bits", OutlineKindDashed | OutlineBehindFill | OutlineFollowsPenMatrix, 2, true,
         OutlineKindNone | OutlineBehindFill | OutlineFollowsPenMatrix},
        {"a none record with a dash becomes dashed", OutlineKindNone, 3, true, OutlineKindDashed},
        {"a none record without a dash becomes solid", OutlineKindNone | OutlineBehindFill, 0, true,
         OutlineKindSolid | OutlineBehindFill},
    };
    for (const Case& c : cases) {
        m_record.flags = c.flags;
        m_record.dashCount = c.dashCount;
        open();
        EXPECT_FALSE(m_page().ApplyPage()) << c.what << ": unmodified";
        EXPECT_EQ(m_page().m_nApplied, 0) << c.what;
        if (c.toggle)
            command(page(), WOutlinePage::IDC_NO_OUTLINE);
        command(page(), WOutlinePage::IDC_APPLY);
        EXPECT_EQ(m_page().m_nApplied, 1) << c.what;
        EXPECT_EQ(m_page().m_applied.flags, c.expected) << c.what;
        EXPECT_FALSE(m_page().IsModified()) << c.what;
        EXPECT_FALSE(enabled(WOutlinePage::IDC_APPLY)) << c.what;
        m_page().DestroyWindow();
        m_page().m_nApplied = 0;
    }
}

TEST_F(OutlinePageTest, ApplyRoundsTheWidthAndStoresTheUnit)
{
    // The colour button's colour and the no-outline button's picture, as the module's attribute
    // context has them.
    ColorContext colours;
    m_context.colorContext = &colours;
    m_context.buttonCache = BtnCacheCreate(ResGetResourceInstance());
    open();
    NbxSetValue(page(), WOutlinePage::IDC_WIDTH, 1234.5, kWorld);
    double shown = NbxGetValue(page(), WOutlinePage::IDC_WIDTH, kWorld);
    command(page(), WOutlinePage::IDC_BEHIND_FILL);
    ::ShowWindow(page(), SW_SHOW); // as the sheet shows its current page
    ExpectDrawnAsTemplate(page(), "width", {{WOutlinePage::IDC_WIDTH, {40, 7, 60, 14}},
                                            {WOutlinePage::IDC_WIDTH_UNITS, {104, 7, 69, 80}, true},
                                            {WOutlinePage::IDC_COLOR, {40, 25, 40, 14}},
                                            {WOutlinePage::IDC_NO_OUTLINE, {84, 25, 16, 14}},
                                            {WOutlinePage::IDC_DASH, {40, 43, 60, 14}},
                                            {WOutlinePage::IDC_START_ARROW, {40, 61, 40, 16}},
                                            {WOutlinePage::IDC_END_ARROW, {84, 61, 40, 16}},
                                            {WOutlinePage::IDC_BEHIND_FILL, {7, 84, 80, 10}},
                                            {WOutlinePage::IDC_FOLLOWS_MATRIX, {7, 97, 80, 10}},
                                            {WOutlinePage::IDC_EDIT, {104, 82, 69, 14}},
                                            {WOutlinePage::IDC_APPLY, {104, 100, 69, 14}}});
    ASSERT_TRUE(m_page().IsModified());
    ASSERT_TRUE(m_page().ApplyPage());
    EXPECT_EQ(m_page().m_applied.width, std::lround(shown));
    EXPECT_EQ(m_page().m_applied.flags & OutlineBehindFill, OutlineBehindFill) << "the box as the record set it";
    EXPECT_EQ(m_context.widthUnit, NbxGetUnit(page(), WOutlinePage::IDC_WIDTH));
    m_page().DestroyWindow();
    BtnCacheDestroy(m_context.buttonCache);
    m_context.buttonCache = 0;
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
}

TEST_F(OutlinePageTest, TheDashPickerDashesTheWorkingRecord)
{
    open();
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 2);
    command(page(), WOutlinePage::IDC_DASH);
    const OutlineRecord& record = m_page().GetWorkingRecord();
    EXPECT_EQ(record.flags & OutlineKindMask, OutlineKindDashed);
    EXPECT_EQ(record.dashCount, 4);
    EXPECT_EQ(record.dashes[0], 6);
    EXPECT_TRUE(m_page().IsModified());
    platform::WinTestAnswerDialog(IDD_POPUPGRID, 0);
    command(page(), WOutlinePage::IDC_DASH);
    EXPECT_EQ(record.flags & OutlineKindMask, OutlineKindSolid);
    EXPECT_EQ(record.dashCount, 0);
}

TEST_F(OutlinePageTest, EditRunsThePenDialogOnTheWorkingRecord)
{
    m_record.flags = OutlineKindNone | OutlineBehindFill;
    m_record.dashCount = 2;
    open();
    // A none record with a dash goes to the dialog dashed; Cancel puts back that flag word.
    platform::WinTestAnswerDialog(IDD_PEN_DIALOG, IDCANCEL);
    command(page(), WOutlinePage::IDC_EDIT);
    EXPECT_EQ(m_page().GetWorkingRecord().flags, OutlineKindDashed | OutlineBehindFill);

    // OK on a solid record drops its dash; the page's width is read truncated before.
    m_record.flags = OutlineKindSolid;
    m_page().SetOutline(nullptr, &m_context, &m_record);
    m_page().SendMessage(WOutlinePage::WM_OUTLINE_REFRESH, 0, 0);
    NbxSetValue(page(), WOutlinePage::IDC_WIDTH, 999.75, kWorld);
    double shown = NbxGetValue(page(), WOutlinePage::IDC_WIDTH, kWorld);
    platform::WinTestAnswerDialog(IDD_PEN_DIALOG, IDOK);
    command(page(), WOutlinePage::IDC_EDIT);
    EXPECT_EQ(m_page().GetWorkingRecord().dashCount, 0);
    EXPECT_EQ(m_page().GetWorkingRecord().width, static_cast<LONG>(std::trunc(shown)));
}

TEST_F(OutlinePageTest, TheColourPickersOpenTheColourDialogWithTheOutlineHelpId)
{
    ColorContext colours;
    m_context.colorContext = &colours;
    const ColourDialogStandIn standIn;
    struct Case {
        const char* where;
        std::function<const OutlineRecord&()> pick; // the custom cell chosen; the record it edits
        std::string title;
    } cases[] = {
        {"the page's colour button",
         [&]() -> const OutlineRecord& {
             open();
             command(page(), WOutlinePage::IDC_COLOR, CLR_BUTTON_CUSTOM);
             return m_page().GetWorkingRecord();
         },
         ""},
        {"the pen dialog's colour button",
         [&]() -> const OutlineRecord& {
             m_owner.m_steps.push_back([](HWND dialog) {
                 command(dialog, IDC_PEN_COLOR, CLR_BUTTON_CUSTOM);
                 command(dialog, IDOK);
             });
             EXPECT_EQ(PenDialogRun(m_owner.m_hWnd, &m_context, &m_record), 1);
             return m_record;
         },
         ResLoadString(IDS_PEN_CAPTION)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ColourDialogCalls() = ColourDialogCall{};
        const OutlineRecord& record = c.pick();
        EXPECT_EQ(ColourDialogCalls().runs, 1);
        EXPECT_EQ(ColourDialogCalls().helpId, 8586u);
        EXPECT_EQ(ColourDialogCalls().title, c.title);
        EXPECT_TRUE(ClrEqual(&record.color, &kPickedColour));
    }
    EXPECT_TRUE(m_page().IsModified());
    m_page().DestroyWindow();
    ClrUiFreeContext(&colours);
    m_context.colorContext = nullptr;
}

} // namespace
