// The settings store: defaults of an empty profile, the screen-sized page formats, the 16-bit
// printer values, and a load and save that keeps every value.
#include "app/preferencesstore.h"
#include "document/preferences.h"

#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/modules.h"
#include "platform/window/display.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinScreenResize(1024, 768);
        m_hostDir = testing_support::TestTempDir();
        m_profile = platform::PathFromHost(m_hostDir + "/vistelle.ini");
        m_app.m_pszProfileName = m_profile.c_str();
        m_hLibrary = ::LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_hLibrary, nullptr);
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(nullptr);
        ::FreeLibrary(m_hLibrary);
        std::filesystem::remove_all(m_hostDir);
    }
    void WriteProfile(const std::string& text) { std::ofstream(m_hostDir + "/vistelle.ini") << text; }
    std::string ReadProfile() const
    {
        std::ifstream in(m_hostDir + "/vistelle.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CWinApp m_app;
    std::string m_hostDir;
    std::string m_profile;
    HINSTANCE m_hLibrary = nullptr;
};

TEST_F(PreferencesStoreTest, AnEmptyProfileGivesTheDefaults)
{
    CPreferencesStore store;
    EXPECT_EQ(store.m_nDefaultTextSize, 24);
    EXPECT_EQ(store.m_strDefaultFontName, CString("Arial"));
    EXPECT_EQ(store.m_bShowStartupQuery, 1);
    EXPECT_EQ(store.GetPreferences()->m_nUndoLimit, 5);
    EXPECT_TRUE(store.GetPreferences()->GetUserInfo1().IsEmpty());
    // Group A: the screen, landscape, 1-inch margins; B and C: portrait letter.
    const PreferencesPageGroup& a = store.m_pageGroups[0];
    EXPECT_EQ(a.nPaperIndex, 4);
    EXPECT_EQ(a.bOrientation, 1);
    EXPECT_EQ(a.nWidth, store.GetScreenWidth());
    EXPECT_EQ(a.nHeight, store.GetScreenHeight());
    for (int nMargin : a.nMargins)
        EXPECT_EQ(nMargin, 254000);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(store.m_pageGroups[i].nUseCode, i);
        EXPECT_EQ(store.m_pageGroups[i].nWidth, 2159000);
        EXPECT_EQ(store.m_pageGroups[i].nHeight, 2794000);
    }
}

TEST_F(PreferencesStoreTest, AScreenSizedPortraitGroupTurnsTheScreen)
{
    WriteProfile("[Page Setup]\nSlidePaper=4\nSlideOrientation=0\nSlideWidth=1\nSlideHeight=2\n");
    CPreferencesStore store;
    // 1024 by 768 pixels at 96 pixels per inch.
    EXPECT_EQ(store.GetScreenWidth(), 2709333);
    EXPECT_EQ(store.GetScreenHeight(), 2032000);
    EXPECT_EQ(store.m_pageGroups[0].nWidth, 2032000);
    EXPECT_EQ(store.m_pageGroups[0].nHeight, 2709333);
}

TEST_F(PreferencesStoreTest, PrinterValuesKeepTheirLow16Bits)
{
    WriteProfile("[Preferences]\nPrinterValue1=70000\nPrinterValue2=-1\n");
    CPreferencesStore store;
    EXPECT_EQ(store.GetPreferences()->m_nPrinterValue1, 4464);
    EXPECT_EQ(store.GetPreferences()->m_nPrinterValue2, -1);
}

TEST_F(PreferencesStoreTest, SavedValuesLoadAgain)
{
    {
        CPreferencesStore store;
        store.m_nDefaultTextSize = 31;
        store.m_strDefaultFontName = "Courier";
        store.m_bShowStartupQuery = 0;
        store.m_pageGroups[1].nMargins[2] = 1234;
        store.m_strMainWindowPlacement = "0,3,-1,-1,-1,-1,1,2,3,4";
        store.GetPreferences()->m_nUndoLimit = 9;
        store.GetPreferences()->m_nPrinterValue1 = -5;
        store.GetPreferences()->SetUserInfo2("Orvex");
        store.Save();
    }
    CPreferencesStore again;
    EXPECT_EQ(again.m_nDefaultTextSize, 31);
    EXPECT_EQ(again.m_strDefaultFontName, CString("Courier"));
    EXPECT_EQ(again.m_bShowStartupQuery, 0);
    EXPECT_EQ(again.m_pageGroups[1].nMargins[2], 1234);
    EXPECT_EQ(again.m_strMainWindowPlacement, CString("0,3,-1,-1,-1,-1,1,2,3,4"));
    EXPECT_EQ(again.GetPreferences()->m_nUndoLimit, 9);
    EXPECT_EQ(again.GetPreferences()->m_nPrinterValue1, -5);
    EXPECT_EQ(again.GetPreferences()->GetUserInfo2(), CString("Orvex"));
    // The margin keys name the values 2, 4, 1, 3: value 3 is the fourth key.
    EXPECT_NE(ReadProfile().find("NotesMargin3=1234"), std::string::npos);
}

} // namespace
