// The on-screen palette's page of the customisation sheet: the defaults written when the profile
// has no palette section, the stored settings shown, the hint beside the right-button choice,
// and OK applying the settings to the palette bar and storing them (rows held to the box's range).
#include "tests/bars/barframe_fixture.h"

#include "bars/customize/customizesheet.h"
#include "bars/palette/celpalette.h"
#include "bars/palette/palprop.h"
#include "bars/palette/palsettings.h"
#include "controls/nbx.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/profile.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using bars_test::BarFrameTest;

constexpr const char* kSection = "Palette Properties";

class PalPropTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        ASSERT_NE(NbxRegisterClass(), 0);
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void TearDown() override
    {
        CloseSheet();
        if (m_palette != nullptr)
            m_palette->DestroyWindow();
        m_palette.reset();
        NbxUnregisterClass();
        BarFrameTest::TearDown();
    }
    void MakePalette()
    {
        m_palette = std::make_unique<WCelPalette>();
        CelPaletteDescriptor descriptor;
        descriptor.cellCount = 40;
        descriptor.dockBarId = AFX_IDW_DOCKBAR_BOTTOM;
        ASSERT_TRUE(m_palette->Create(Frame(), descriptor, 0xE800, FALSE));
        Frame()->RecalcLayout();
        m_palette->Refit(nullptr);
        Pump();
    }
    void OpenSheet()
    {
        m_page = std::make_unique<WPalProp>(m_palette.get());
        m_sheet = std::make_unique<WCustomizeSheet>("Customize", Frame(), 0);
        m_sheet->AddPage(m_page.get());
        ASSERT_TRUE(m_sheet->Create(Frame()));
        Pump();
        ASSERT_NE(m_page->GetSettings(), nullptr);
    }
    void CloseSheet()
    {
        if (m_sheet != nullptr && m_sheet->m_hWnd != nullptr)
            m_sheet->DestroyWindow();
        m_sheet.reset();
        m_page.reset();
    }
    static void Store(const char* key, const char* value)
    {
        WritePrivateProfileString(kSection, key, value, PaletteProfilePath().profileFile.c_str());
    }
    static std::string Stored(const char* key)
    {
        char text[64] = {};
        GetPrivateProfileString(kSection, key, "", text, sizeof text, PaletteProfilePath().profileFile.c_str());
        return text;
    }
    bool Checked(UINT id) const { return m_page->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    bool HintShown() const { return (m_page->GetDlgItem(WPalProp::IDC_POPUP_HINT)->GetStyle() & WS_VISIBLE) != 0; }
    void Click(UINT id)
    {
        CWnd* button = m_page->GetDlgItem(id);
        button->SendMessage(BM_CLICK);
        Pump();
    }
    void TypeRows(const char* text)
    {
        CWnd* box = m_page->GetDlgItem(WPalProp::IDC_ROWS);
        ::SetWindowText(::GetDlgItem(box->m_hWnd, WNumbox::IDC_INLINE_EDIT), text);
    }

    std::unique_ptr<WCelPalette> m_palette;
    std::unique_ptr<WPalProp> m_page;
    std::unique_ptr<WCustomizeSheet> m_sheet;
};

TEST_F(PalPropTest, OpeningWithoutASectionWritesTheDefaultsThatCancelKeeps)
{
    OpenSheet();
    CloseSheet();
    const std::pair<const char*, const char*> expected[] = {
        {"RowsColsDocked", "1"}, {"ShowNullFill", "0"},   {"Use3DWells", "1"},       {"Large Swatches", "0"},
        {"DockPosition", "59422"}, {"XFloatPos", "0"},    {"YFloatPos", "0"},        {"FloatRows", "1"},
        {"FloatCols", "1"},       {"DisplayPopupMenu", "0"}, {"ShowOnScreenPalette", "1"},
        {"OSPCelStartIndex", "0"}, {"OSPaletteOrientation", "4"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Stored(key), value) << key;
}

TEST_F(PalPropTest, TheBoxesShowTheStoredSettings)
{
    struct Case {
        const char* name;
        const char* large;
        const char* nullFill;
        const char* wells;
        const char* popup;
        const char* rows;
    };
    const Case cases[] = {
        {"all on, pop-up menu", "1", "1", "1", "1", "3"},
        {"all off, outline colour", "0", "0", "0", "0", "7"},
    };
    for (const Case& c : cases) {
        Store("DockPosition", "59422");
        Store("Large Swatches", c.large);
        Store("ShowNullFill", c.nullFill);
        Store("Use3DWells", c.wells);
        Store("DisplayPopupMenu", c.popup);
        Store("RowsColsDocked", c.rows);
        OpenSheet();
        const bool popup = std::string(c.popup) == "1";
        EXPECT_EQ(Checked(WPalProp::IDC_LARGE), std::string(c.large) == "1") << c.name;
        EXPECT_EQ(Checked(WPalProp::IDC_NULL_FILL), std::string(c.nullFill) == "1") << c.name;
        EXPECT_EQ(Checked(WPalProp::IDC_WELLS), std::string(c.wells) == "1") << c.name;
        EXPECT_EQ(Checked(WPalProp::IDC_POPUP_MENU), popup) << c.name;
        EXPECT_EQ(Checked(WPalProp::IDC_SET_OUTLINE), !popup) << c.name;
        EXPECT_EQ(HintShown(), !popup) << c.name;
        EXPECT_EQ(NbxGetValue(m_page->m_hWnd, WPalProp::IDC_ROWS, 22), std::stod(c.rows)) << c.name;
        CloseSheet();
    }
}

TEST_F(PalPropTest, TheRightButtonChoiceShowsAndHidesTheHintAndOkStoresIt)
{
    OpenSheet();
    ASSERT_TRUE(HintShown());
    Click(WPalProp::IDC_POPUP_MENU);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(m_page->GetSettings()->popupMenu, 0) << "the record waits for OK";
    Click(WPalProp::IDC_SET_OUTLINE);
    EXPECT_TRUE(HintShown());
    Click(WPalProp::IDC_POPUP_MENU);
    m_page->OnOK();
    EXPECT_EQ(Stored("DisplayPopupMenu"), "1");
}

TEST_F(PalPropTest, OkAppliesTheSettingsToTheBarAndHoldsRowsToTheRange)
{
    MakePalette();
    // The bar's own wells state wins over the stored one.
    Store("Use3DWells", "0");
    OpenSheet();
    EXPECT_TRUE(Checked(WPalProp::IDC_WELLS));
    Click(WPalProp::IDC_LARGE);
    Click(WPalProp::IDC_WELLS);
    TypeRows("9");
    m_page->SendMessage(WM_COMMAND, MAKEWPARAM(WPalProp::IDC_ROWS, NBXN_COMMIT),
                        reinterpret_cast<LPARAM>(m_page->GetDlgItem(WPalProp::IDC_ROWS)->m_hWnd));
    EXPECT_EQ(m_page->GetSettings()->rowsDocked, 7) << "a committed value is taken at once";
    m_page->OnOK();
    EXPECT_EQ(m_palette->GetCellSize(), 32);
    EXPECT_EQ(m_palette->GetWellsState(), 0);
    EXPECT_EQ(Stored("Large Swatches"), "1");
    EXPECT_EQ(Stored("Use3DWells"), "0");
    EXPECT_EQ(Stored("RowsColsDocked"), "7");
}

}  // namespace
