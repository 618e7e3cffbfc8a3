#include "app/colorpref.h"

#include "foundation/help.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "tests/platform/framework/dialogfixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The resource library of the program directory as the framework's resource module.
class ColorPrefTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_hLibrary = ::LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_hLibrary, nullptr);
        m_hPrevResource = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_hPrevResource);
        DialogFixture::TearDown();
        ::FreeLibrary(m_hLibrary);
    }

    static bool Checked(HWND hDlg, int nID) { return ::IsDlgButtonChecked(hDlg, nID) == BST_CHECKED; }
    static bool OKEnabled(HWND hDlg) { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)) != FALSE; }
    static void ClickBox(HWND hDlg, int nID) { ::SendMessage(::GetDlgItem(hDlg, nID), BM_CLICK, 0, 0); }

    CWinApp m_app;
    HMODULE m_hLibrary = nullptr;
    HINSTANCE m_hPrevResource = nullptr;
};

} // namespace

TEST_F(ColorPrefTest, OKIsEnabledOnOpeningOnlyWhenABoxIsChecked)
{
    for (int bits = 0; bits < 8; ++bits) {
        ColorPrefChoice choice;
        choice.m_bGraphicText = bits & 1;
        choice.m_bShapes = (bits >> 1) & 1;
        choice.m_bTextFrames = (bits >> 2) & 1;
        CColorPref dlg(choice, &m_owner);
        bool bEnabled = false;
        bool bBoxesAsChosen = false;
        m_owner.m_steps.push_back([&](HWND hDlg) {
            bEnabled = OKEnabled(hDlg);
            bBoxesAsChosen = Checked(hDlg, CColorPref::IDC_GRAPHIC_TEXT) == (choice.m_bGraphicText != 0) &&
                             Checked(hDlg, CColorPref::IDC_SHAPES) == (choice.m_bShapes != 0) &&
                             Checked(hDlg, CColorPref::IDC_TEXT_FRAMES) == (choice.m_bTextFrames != 0);
            ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bBoxesAsChosen) << bits;
        EXPECT_EQ(bEnabled, bits != 0) << bits;
    }
}

TEST_F(ColorPrefTest, EveryClickReadsTheBoxesAgain)
{
    CColorPref dlg(ColorPrefChoice{}, &m_owner);
    std::vector<bool> enabled;
    m_owner.m_steps.push_back([&](HWND hDlg) {
        // Shapes only at first; clearing it leaves nothing checked.
        const int clicks[] = {CColorPref::IDC_SHAPES, CColorPref::IDC_TEXT_FRAMES, CColorPref::IDC_TEXT_FRAMES,
                              CColorPref::IDC_GRAPHIC_TEXT};
        for (int nID : clicks) {
            ClickBox(hDlg, nID);
            enabled.push_back(OKEnabled(hDlg));
        }
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(dlg.m_choice.m_bGraphicText, 1);
    EXPECT_EQ(dlg.m_choice.m_bShapes, 0);
    EXPECT_EQ(dlg.m_choice.m_bTextFrames, 0);
}

TEST_F(ColorPrefTest, ItsControlsHaveTheHelpBaseOfItsClass)
{
    std::vector<std::pair<UINT, DWORD_PTR>> calls;
    static std::vector<std::pair<UINT, DWORD_PTR>>* s_pCalls;
    s_pCalls = &calls;
    AfxSetHelpHook([](LPCSTR, UINT nCmd, DWORD_PTR dwData) { s_pCalls->emplace_back(nCmd, dwData); });
    CColorPref dlg(ColorPrefChoice{}, &m_owner);
    m_owner.m_steps.push_back([&](HWND hDlg) {
        HWND hBox = ::GetDlgItem(hDlg, CColorPref::IDC_TEXT_FRAMES);
        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, CColorPref::IDC_TEXT_FRAMES, hBox, 0, POINT{0, 0}};
        ::SendMessage(hDlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    AfxSetHelpHook(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(UINT{HELP_CONTEXTPOPUP}, DWORD_PTR{MAKELONG(CColorPref::IDC_TEXT_FRAMES, 348)}));
}

TEST(ColorPrefChoice, TheRememberedChoiceStartsAsShapesOnly)
{
    const ColorPrefChoice& remembered = CColorPref::Remembered();
    EXPECT_EQ(remembered.m_bGraphicText, 0);
    EXPECT_EQ(remembered.m_bShapes, 1);
    EXPECT_EQ(remembered.m_bTextFrames, 0);
}
