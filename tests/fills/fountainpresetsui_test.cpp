// The fountain presets in the fountain dialog's combo box and buttons.
#include "fills/fountainpresets.h"

#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

FillFountain bodyWith(WORD kind, WORD stops)
{
    FillFountain f;
    std::memset(&f, 0, sizeof(f));
    f.header.type = FillTypeFountain;
    f.kind = kind;
    f.stopCount = stops;
    for (WORD i = 0; i < stops; ++i)
        f.stops[i].position = static_cast<WORD>(i * 10 + 1);
    return f;
}

class FountainPresetsUiTest : public MemLevelTest {
protected:
    void SetUp() override
    {
        MemLevelTest::SetUp();
        m_hooks.strings = {{IDS_FOUNTAIN_CAPTION, "Fountain Fill"},
                           {IDS_FOUNTAIN_DEFAULT_PRESET, "Black to White"},
                           {IDS_FOUNTAIN_DELETE_PRESET, "Delete the preset \"%s\"?"},
                           {IDS_FOUNTAIN_REPLACE_PRESET, "Replace it?"}};
        platform::WinTestClearAnswers();
        std::string host = testing_support::FreshTempDir("presetsui");
        ASSERT_EQ(FountainPresetsLoadFrom(&m_presets, (platform::PathFromHost(host) + "\\").c_str()),
                  FountainPresetsDefault);
        m_dialog = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_dialog, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        platform::WinTestClearAnswers();
        FountainPresetsFree(&m_presets);
        MemLevelTest::TearDown();
    }

    HWND makeCombo(DWORD style)
    {
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | style, 10, 10, 200, 150,
                                  m_dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FOUNTAIN_PRESETS)),
                                  nullptr, nullptr);
        EXPECT_NE(combo, nullptr);
        FountainPresetsFillCombo(m_dialog, &m_presets);
        return combo;
    }
    Names comboNames() const
    {
        Names names;
        HWND combo = GetDlgItem(m_dialog, IDC_FOUNTAIN_PRESETS);
        int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    Names listNames() const
    {
        Names names;
        char name[FOUNTAIN_PRESET_NAME_SIZE];
        for (int i = 0; i < FountainPresetsCount(&m_presets); ++i) {
            EXPECT_TRUE(FountainPresetGetName(&m_presets, i, name));
            names.push_back(name);
        }
        return names;
    }
    void type(const char* text) { SetDlgItemText(m_dialog, IDC_FOUNTAIN_PRESETS, text); }
    WORD presetKind(int index) const
    {
        FillFountain f = bodyWith(0, 0);
        EXPECT_TRUE(FountainPresetGetBody(&m_presets, index, &f));
        return f.kind;
    }

    FndTestHooks m_hooks;
    FountainPresets m_presets;
    HWND m_dialog = nullptr;
};

TEST_F(FountainPresetsUiTest, TheComboListsThePresetsInListOrder)
{
    FillFountain f = bodyWith(2, 2);
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 0, "Zulu", &f));
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 9, "Alpha", &f));
    makeCombo(0);
    EXPECT_EQ(comboNames(), (Names{"Zulu", "Black to White", "Alpha"}));
}

TEST_F(FountainPresetsUiTest, ANewNameGoesWhereTheComboPutsIt)
{
    HWND combo = makeCombo(CBS_SORT);
    m_presets.modified = FALSE;
    FillFountain radial = bodyWith(2, 3);
    type("Aqua");
    FountainPresetAdd(m_dialog, &m_presets, &radial);
    type("Zebra");
    FountainPresetAdd(m_dialog, &m_presets, &radial);
    EXPECT_EQ(comboNames(), (Names{"Aqua", "Black to White", "Zebra"}));
    EXPECT_EQ(listNames(), comboNames());
    EXPECT_EQ(presetKind(0), 2);
    EXPECT_EQ(presetKind(1), 1);
    EXPECT_TRUE(m_presets.modified);
    // A combo box with an edit passes the focus on to its edit.
    EXPECT_TRUE(GetFocus() == combo || IsChild(combo, GetFocus()));
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    // Names are cut to 31 characters.
    type("A name much longer than thirty-one characters");
    FountainPresetAdd(m_dialog, &m_presets, &radial);
    EXPECT_EQ(listNames()[0], "A name much longer than thirty-");
    EXPECT_EQ(listNames(), comboNames());
}

TEST_F(FountainPresetsUiTest, AnExistingNameInAnotherCaseAsksBeforeReplacing)
{
    makeCombo(CBS_SORT);
    m_presets.modified = FALSE;
    FillFountain conical = bodyWith(3, 2);
    SendDlgItemMessage(m_dialog, IDC_FOUNTAIN_PRESETS, CB_SETCURSEL, 0, 0);
    type("BLACK TO WHITE");
    platform::WinTestAnswerMessageBox("Fountain Fill", IDCANCEL);
    FountainPresetAdd(m_dialog, &m_presets, &conical);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    const platform::WinTestMessageBoxRecord& box = platform::WinTestMessageBoxes()[0];
    EXPECT_EQ(box.text, "Replace it?");
    EXPECT_EQ(box.type, UINT(MB_OKCANCEL | MB_TASKMODAL));
    // Cancel keeps the old preset and clears the selection.
    EXPECT_EQ(presetKind(0), 1);
    EXPECT_EQ(listNames(), Names{"Black to White"});
    EXPECT_FALSE(m_presets.modified);
    EXPECT_EQ(SendDlgItemMessage(m_dialog, IDC_FOUNTAIN_PRESETS, CB_GETCURSEL, 0, 0), CB_ERR);

    type("black to white");
    platform::WinTestAnswerMessageBox("Fountain Fill", IDOK);
    FountainPresetAdd(m_dialog, &m_presets, &conical);
    EXPECT_EQ(presetKind(0), 3);
    EXPECT_EQ(listNames(), Names{"black to white"});
    EXPECT_EQ(comboNames().size(), 1u);
    EXPECT_TRUE(m_presets.modified);
}

TEST_F(FountainPresetsUiTest, AnEmptyNameDoesNothing)
{
    makeCombo(CBS_SORT);
    m_presets.modified = FALSE;
    FillFountain f = bodyWith(1, 2);
    type("");
    FountainPresetAdd(m_dialog, &m_presets, &f);
    FountainPresetDelete(m_dialog, &m_presets);
    EXPECT_EQ(listNames(), Names{"Black to White"});
    EXPECT_EQ(comboNames(), Names{"Black to White"});
    EXPECT_FALSE(m_presets.modified);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(FountainPresetsUiTest, DeletingNeedsTheWholeNameAndAnOK)
{
    makeCombo(CBS_SORT);
    FillFountain f = bodyWith(4, 2);
    type("%n%s 100%");
    FountainPresetAdd(m_dialog, &m_presets, &f);
    m_presets.modified = FALSE;

    type("Black");
    FountainPresetDelete(m_dialog, &m_presets);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());

    type("black TO white");
    platform::WinTestAnswerMessageBox("Fountain Fill", IDCANCEL);
    FountainPresetDelete(m_dialog, &m_presets);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, "Delete the preset \"black TO white\"?");
    EXPECT_EQ(listNames().size(), 2u);
    EXPECT_FALSE(m_presets.modified);

    // The name is put into the question as it is, never read as a format.
    type("%n%s 100%");
    platform::WinTestAnswerMessageBox("Fountain Fill", IDOK);
    FountainPresetDelete(m_dialog, &m_presets);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 2u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[1].text, "Delete the preset \"%n%s 100%\"?");
    EXPECT_EQ(listNames(), Names{"Black to White"});
    EXPECT_EQ(comboNames(), Names{"Black to White"});
    EXPECT_TRUE(m_presets.modified);
}

TEST_F(FountainPresetsUiTest, ApplyCopiesTheSelectedPreset)
{
    makeCombo(0);
    FillFountain square = bodyWith(4, 3);
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 1, "Square", &square));
    SendDlgItemMessage(m_dialog, IDC_FOUNTAIN_PRESETS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Square"));

    FillFountain edited = bodyWith(2, 5);
    SendDlgItemMessage(m_dialog, IDC_FOUNTAIN_PRESETS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_FALSE(FountainPresetApply(m_dialog, &m_presets, &edited));
    EXPECT_EQ(edited.kind, 2);
    SendDlgItemMessage(m_dialog, IDC_FOUNTAIN_PRESETS, CB_SETCURSEL, 1, 0);
    EXPECT_TRUE(FountainPresetApply(m_dialog, &m_presets, &edited));
    EXPECT_EQ(edited.kind, 4);
    EXPECT_EQ(edited.stopCount, 3);
    EXPECT_EQ(edited.stops[2].position, 21);
    EXPECT_EQ(edited.stops[4].position, 41); // beyond the preset's stops: as it was
}

} // namespace
