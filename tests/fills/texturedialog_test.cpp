// The texture dialog over the shipped styles file: what it shows of a texture, choosing another
// texture, a typed value taken on OK, Preview's variation, Cancel, and a missing styles file.
#include "fills/texturedialog.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "fills/fillmodule.h"
#include "fills/fillui.h"
#include "customdialogtest.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr UnitType kPlain = 21;

class TextureDialogTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        hooks.strings[22536] = "Texture Fill";
        hooks.strings[22546] = "no styles";
        testing_support::WriteHostFile(
            host("app/custom/orvextsl.txr"),
            testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) + "/../data/custom/orvextsl.txr"));
        ASSERT_EQ(TxrStartup(), 1);
        std::memset(&m_context, 0, sizeof m_context);
        ASSERT_TRUE(TxrChooseLibrary(&m_record, ""));
    }
    void TearDown() override
    {
        TxrReset();
        FillDlgSupportStop();
        CustomFolderDialogTest::TearDown();
    }
    static bool visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
    static std::string text(HWND dialog, int id)
    {
        char buffer[64] = "";
        ::GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    int run() { return TxrTextureDialog(m_owner.m_hWnd, &m_context, &m_record); }

    FillAttrContext m_context;
    TextureRecord m_record = {};
};

TEST_F(TextureDialogTest, ShowsTheTexturesParametersInTheGrid)
{
    ASSERT_STREQ(m_record.texture, "Clouds");
    std::string style, library, firstLabel;
    bool numberShown = false, colourShown = false, unusedHidden = false;
    int listed = 0;
    m_owner.m_steps.push_back([&](HWND dialog) {
        style = text(dialog, IDC_TXR_STYLE);
        char name[32] = "";
        ::SendDlgItemMessage(dialog, IDC_TXR_LIBRARY, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(name));
        library = name;
        listed = static_cast<int>(::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETCOUNT, 0, 0));
        firstLabel = text(dialog, IDC_TXR_NUMBER_LABEL);
        // Clouds: numbers at columns 0 to 2 of row 0, colours at columns 0 and 1 of row 1.
        numberShown = visible(dialog, IDC_TXR_NUMBER + 2) && !visible(dialog, IDC_TXR_COLOR + 2);
        colourShown = visible(dialog, IDC_TXR_COLOR + 6) && !visible(dialog, IDC_TXR_NUMBER + 6);
        unusedHidden = !visible(dialog, IDC_TXR_NUMBER + 5) && !visible(dialog, IDC_TXR_COLOR + 5) &&
                       !visible(dialog, IDC_TXR_VARY + 5);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(style, "Style Name: Clouds");
    EXPECT_EQ(library, "Styles");
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(firstLabel, "Texture #");
    EXPECT_TRUE(numberShown);
    EXPECT_TRUE(colourShown);
    EXPECT_TRUE(unusedHidden);
}

// With the module's colour context the colour parameters' buttons show their colours: Sky is
// RGB 20, 45, 85 percent.
TEST_F(TextureDialogTest, ColourButtonsShowTheParametersColours)
{
    ASSERT_EQ(FillStartup(), 1);
    m_context.colorContext = FillGetColorContext();
    bool shown = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        HWND button = ::GetDlgItem(dialog, IDC_TXR_COLOR + 6);
        ::UpdateWindow(button);
        RECT client = {};
        ::GetClientRect(button, &client);
        HDC dc = ::GetDC(button);
        for (int y = 0; y < client.bottom && !shown; ++y)
            for (int x = 0; x < client.right && !shown; ++x)
                shown = ::GetPixel(dc, x, y) == RGB(51, 115, 217);
        ::ReleaseDC(button, dc);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown);
    m_context.colorContext = nullptr;
    FillShutdown();
}

TEST_F(TextureDialogTest, AnotherTextureAndATypedValueOnOk)
{
    m_owner.m_steps.push_back([&](HWND dialog) {
        // Bricks, then its mortar (column 2) typed above the maximum of 50.
        ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 1, 0);
        command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
        NbxSetValue(dialog, IDC_TXR_NUMBER + 2, 80, kPlain);
        command(dialog, IDC_TXR_NUMBER + 2, NBXN_COMMIT);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_STREQ(m_record.library, "");
    EXPECT_STREQ(m_record.texture, "Bricks");
    EXPECT_STREQ(m_record.style, "Bricks");
    EXPECT_EQ(m_record.paramCount, 7);
    EXPECT_EQ(m_record.params[0][0], 25) << "the style's default width";
    EXPECT_EQ(m_record.params[2][0], 50) << "a value above the maximum is kept at the maximum";
    EXPECT_EQ(std::vector<SHORT>(m_record.params[5], m_record.params[5] + 3), (std::vector<SHORT>{70, 30, 20}));
}

TEST_F(TextureDialogTest, PreviewVariesOnlyTheParametersMarkedToVary)
{
    const TextureRecord before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        // Clouds varies its texture number only; the detail's vary button is pressed too.
        command(dialog, IDC_TXR_VARY + 2);
        command(dialog, IDC_TXR_PREVIEW);
        command(dialog, IDOK);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(std::memcmp(m_record.params[1], before.params[1], sizeof before.params[1]), 0) << "softness stays";
    EXPECT_EQ(std::memcmp(m_record.params[3], before.params[3], sizeof before.params[3]), 0) << "colours stay";
    EXPECT_GE(m_record.params[2][0], 1);
    EXPECT_LE(m_record.params[2][0], 6);
    EXPECT_GE(m_record.params[0][0], 0);
}

TEST_F(TextureDialogTest, CancelKeepsTheRecordAndAMissingStylesFileRefuses)
{
    const TextureRecord before = m_record;
    m_owner.m_steps.push_back([&](HWND dialog) {
        ::SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, 3, 0);
        command(dialog, IDC_TXR_TEXTURES, LBN_SELCHANGE);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::memcmp(&before, &m_record, sizeof before), 0);

    std::filesystem::remove(host("app/custom/orvextsl.txr"));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_EQ(run(), 0);
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().back().text, "no styles");
}

} // namespace
