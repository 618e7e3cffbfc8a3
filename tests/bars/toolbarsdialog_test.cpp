// The tool bars dialog on the bars of a main frame: the list and its check boxes, the size
// radios, new, renamed, deleted and reset bars, and what OK applies (and Cancel leaves).
#include "tests/bars/barframe_fixture.h"

#include "bars/customize/toolbarsdialog.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "foundation/res.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

constexpr int kStandard = 11550;
constexpr int kDrawing = 11553;

class ToolBarsDialogTest : public BarFrameTest {
protected:
    void TearDown() override
    {
        if (m_dialog.m_hWnd != nullptr)
            m_dialog.DestroyWindow();
        platform::WinTestClearAnswers();
        BarFrameTest::TearDown();
    }
    void Open()
    {
        m_dialog.m_pFrame = Frame();
        ASSERT_TRUE(m_dialog.Create(WToolBarsDialog::IDD, Frame()));
    }
    int ItemOf(LPCSTR text) const
    {
        for (int i = 0; i < m_dialog.m_list.GetItemCount(); ++i) {
            if (m_dialog.m_list.GetItemText(i, 0) == text)
                return i;
        }
        return -1;
    }
    std::string Text(int item) const { return static_cast<LPCSTR>(m_dialog.m_list.GetItemText(item, 0)); }
    void Select(int item)
    {
        m_dialog.m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Types a name into the running label edit and ends it with the key.
    void EndEdit(LPCSTR text, UINT key = VK_RETURN)
    {
        HWND edit = m_dialog.m_list.GetEditControl();
        ASSERT_NE(edit, nullptr);
        ::SetWindowText(edit, text);
        ::SendMessage(edit, WM_KEYDOWN, key, 0);
    }
    static std::string LastBoxText()
    {
        const auto& boxes = platform::WinTestMessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    static CString Caption(WOrvexToolBar* bar)
    {
        CString caption;
        bar->GetWindowText(caption);
        return caption;
    }

    WToolBarsDialog m_dialog;
};

TEST_F(ToolBarsDialogTest, ListsTheBarsWithTheirVisibilityAndSize)
{
    Open();
    int listed = 0;
    for (WOrvexToolBar* bar : BarListOf(Frame())->bars) {
        const int item = ItemOf(Caption(bar));
        if (bar->m_listedWhenVisible && !bar->IsWindowVisible()) {
            EXPECT_EQ(item, -1) << "a bar listed only when visible: " << static_cast<LPCSTR>(Caption(bar));
            continue;
        }
        ++listed;
        ASSERT_GE(item, 0) << static_cast<LPCSTR>(Caption(bar));
        EXPECT_EQ(m_dialog.IsItemTicked(item), bar->IsWindowVisible()) << static_cast<LPCSTR>(Caption(bar));
    }
    EXPECT_EQ(m_dialog.m_list.GetItemCount(), listed);
    EXPECT_EQ(m_dialog.SelectedItem(), 0);
    // All bars share size mode 0: the small radio alone is set.
    EXPECT_EQ(m_dialog.m_sizeSmall.SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(m_dialog.m_sizeMedium.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(m_dialog.m_sizeLarge.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // The first bar is built in: the button resets it.
    EXPECT_EQ(std::string(static_cast<LPCSTR>([&] {
                  CString text;
                  m_dialog.m_deleteButton.GetWindowText(text);
                  return text;
              }())),
              ResLoadString(WToolBarsDialog::IDS_RESET));
}

TEST_F(ToolBarsDialogTest, CheckBoxesChangeVisibilityOnlyAtOk)
{
    Open();
    const int standard = ItemOf(Caption(Bar(kStandard)));
    const int drawing = ItemOf(Caption(Bar(kDrawing)));
    ASSERT_GE(standard, 0);
    ASSERT_GE(drawing, 0);
    ASSERT_TRUE(Bar(kStandard)->IsWindowVisible());
    ASSERT_FALSE(Bar(kDrawing)->IsWindowVisible());
    m_dialog.ToggleItem(standard);
    // Space on the selected item toggles it too.
    Select(drawing);
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = m_dialog.m_list.m_hWnd;
    key.hdr.idFrom = WToolBarsDialog::IDC_LIST;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_SPACE;
    m_dialog.SendMessage(WM_NOTIFY, WToolBarsDialog::IDC_LIST, reinterpret_cast<LPARAM>(&key));
    EXPECT_FALSE(m_dialog.IsItemTicked(standard));
    EXPECT_TRUE(m_dialog.IsItemTicked(drawing));
    Pump();
    EXPECT_TRUE(Bar(kStandard)->IsWindowVisible()) << "nothing changes before OK";
    EXPECT_FALSE(Bar(kDrawing)->IsWindowVisible());

    m_dialog.OnOK();
    Pump();
    EXPECT_FALSE(Bar(kStandard)->IsWindowVisible());
    EXPECT_TRUE(Bar(kDrawing)->IsWindowVisible());
}

TEST_F(ToolBarsDialogTest, NewBarsAreNamedInTurnAndMadeAtOk)
{
    const size_t before = BarListOf(Frame())->bars.size();
    Open();
    const std::string base = ResLoadString(WToolBarsDialog::IDS_NEW_NAME);
    m_dialog.OnNew();
    ASSERT_NE(m_dialog.m_list.GetEditControl(), nullptr) << "the new item's label is edited";
    EndEdit("", VK_ESCAPE);
    m_dialog.OnNew();
    EndEdit("", VK_ESCAPE);
    const int count = m_dialog.m_list.GetItemCount();
    EXPECT_EQ(Text(count - 2), base + "1");
    EXPECT_EQ(Text(count - 1), base + "2");
    EXPECT_TRUE(m_dialog.IsItemTicked(count - 1));
    // A name given to a new item may equal another new item's name: only bars are compared.
    m_dialog.m_list.EditLabel(count - 1);
    EndEdit((base + "1").c_str());
    EXPECT_EQ(Text(count - 1), base + "1");

    m_dialog.OnOK();
    Pump();
    BarList* list = BarListOf(Frame());
    ASSERT_EQ(list->bars.size(), before + 2);
    for (size_t i = before; i < list->bars.size(); ++i) {
        EXPECT_EQ(std::string(static_cast<LPCSTR>(Caption(list->bars[i]))), base + "1");
        EXPECT_FALSE(list->bars[i]->m_builtIn);
        EXPECT_TRUE(list->bars[i]->IsFloating());
        EXPECT_TRUE(list->bars[i]->IsWindowVisible());
    }
}

TEST_F(ToolBarsDialogTest, RenamingRefusesBuiltInBarsEmptyAndTakenNames)
{
    ASSERT_TRUE(BarCreateNew(Frame(), "Mine", 0, 120, 120, TRUE, nullptr));
    WOrvexToolBar* mine = BarFindByCaption("Mine", Frame());
    ASSERT_NE(mine, nullptr);
    Open();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);

    // A built-in bar: refused with its message, no edit.
    EXPECT_EQ(m_dialog.m_list.EditLabel(ItemOf(Caption(Bar(kStandard)))), nullptr);
    EXPECT_EQ(LastBoxText(), ResLoadString(WToolBarsDialog::IDS_BUILT_IN_NAME));

    struct Case {
        const char* typed;
        std::string message; // empty: accepted
        const char* after;
    };
    const std::string taken = std::string(ResLoadString(WToolBarsDialog::IDS_NAME_TAKEN_1)) + "Mine" +
                              ResLoadString(WToolBarsDialog::IDS_NAME_TAKEN_2);
    const std::string takenStandard = std::string(ResLoadString(WToolBarsDialog::IDS_NAME_TAKEN_1)) +
                                      static_cast<LPCSTR>(Caption(Bar(kStandard))) +
                                      ResLoadString(WToolBarsDialog::IDS_NAME_TAKEN_2);
    const Case cases[] = {
        {"   ", ResLoadString(WToolBarsDialog::IDS_EMPTY_NAME), "Mine"},
        // The bar's own unchanged name counts as taken.
        {"Mine", taken, "Mine"},
        {"Standard", takenStandard, "Mine"},
        {"  Yours  ", "", "Yours"},
    };
    int item = ItemOf("Mine");
    ASSERT_GE(item, 0);
    for (const Case& c : cases) {
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        if (m_dialog.m_list.GetEditControl() == nullptr) {
            ASSERT_NE(m_dialog.m_list.EditLabel(item), nullptr) << c.typed;
        }
        EndEdit(c.typed);
        EXPECT_EQ(Text(item), c.after) << c.typed;
        if (c.message.empty()) {
            EXPECT_TRUE(platform::WinTestMessageBoxes().empty()) << c.typed;
            EXPECT_EQ(m_dialog.m_list.GetEditControl(), nullptr) << c.typed;
        } else {
            EXPECT_EQ(LastBoxText(), c.message) << c.typed;
            EXPECT_NE(m_dialog.m_list.GetEditControl(), nullptr) << "the edit starts again: " << c.typed;
        }
    }
    EXPECT_EQ(std::string(static_cast<LPCSTR>(Caption(mine))), "Mine") << "renamed only at OK";
    m_dialog.OnOK();
    EXPECT_EQ(std::string(static_cast<LPCSTR>(Caption(mine))), "Yours");
}

TEST_F(ToolBarsDialogTest, DeleteWaitsForOkAndSelectsTheNewLastItem)
{
    ASSERT_TRUE(BarCreateNew(Frame(), "Mine", 0, 120, 120, TRUE, nullptr));
    Open();
    const int count = m_dialog.m_list.GetItemCount();
    const int item = ItemOf("Mine");
    ASSERT_EQ(item, count - 1);
    Select(item);
    CString label;
    m_dialog.m_deleteButton.GetWindowText(label);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(label)), ResLoadString(WToolBarsDialog::IDS_DELETE));
    m_dialog.OnDeleteOrReset();
    EXPECT_EQ(m_dialog.m_list.GetItemCount(), count - 1);
    EXPECT_EQ(m_dialog.SelectedItem(), count - 2);
    EXPECT_NE(BarFindByCaption("Mine", Frame()), nullptr) << "deleted only at OK";
    m_dialog.OnOK();
    EXPECT_EQ(BarFindByCaption("Mine", Frame()), nullptr);
}

TEST_F(ToolBarsDialogTest, ResetActsAtOnceAndSurvivesCancel)
{
    WOrvexToolBar* standard = Bar(kStandard);
    const int items = standard->GetItemCount();
    ASSERT_GT(items, 0);
    standard->ClearItems();
    Open();
    Select(ItemOf(Caption(standard)));

    platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
    m_dialog.OnDeleteOrReset();
    EXPECT_EQ(standard->GetItemCount(), 0) << "Cancel in the question keeps the bar as it is";
    const std::string question = std::string(ResLoadString(WToolBarsDialog::IDS_RESET_ASK_1)) +
                                 static_cast<LPCSTR>(Caption(standard)) +
                                 ResLoadString(WToolBarsDialog::IDS_RESET_ASK_2);
    EXPECT_EQ(LastBoxText(), question);

    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_dialog.OnDeleteOrReset();
    EXPECT_EQ(standard->GetItemCount(), items);
    EXPECT_GE(ItemOf(Caption(standard)), 0) << "a built-in bar stays listed";
    m_dialog.DestroyWindow(); // the dialog is cancelled
    EXPECT_EQ(standard->GetItemCount(), items);
}

TEST_F(ToolBarsDialogTest, MixedSizesSetNoRadioAndKeepEachBarsSize)
{
    Bar(kStandard)->SetSizeMode(1);
    Open();
    EXPECT_EQ(m_dialog.m_sizeSmall.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(m_dialog.m_sizeMedium.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(m_dialog.m_sizeLarge.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    m_dialog.OnOK();
    EXPECT_EQ(Bar(kStandard)->m_sizeMode, 1);
    EXPECT_EQ(Bar(kDrawing)->m_sizeMode, 0);
}

TEST_F(ToolBarsDialogTest, ARadioGivesEveryBarItsSize)
{
    Bar(kStandard)->SetSizeMode(1);
    Open();
    m_dialog.m_sizeLarge.SendMessage(BM_SETCHECK, BST_CHECKED);
    std::vector<WOrvexToolBar*> listed;
    for (WOrvexToolBar* bar : BarListOf(Frame())->bars) {
        if (ItemOf(Caption(bar)) >= 0)
            listed.push_back(bar);
    }
    ASSERT_FALSE(listed.empty());
    m_dialog.OnOK();
    for (WOrvexToolBar* bar : listed)
        EXPECT_EQ(bar->m_sizeMode, 2) << static_cast<LPCSTR>(Caption(bar));
}

TEST_F(ToolBarsDialogTest, CustomizeEndsWithOkAndTheRequest)
{
    Open();
    EXPECT_TRUE(m_dialog.GetDlgItem(WToolBarsDialog::IDC_CUSTOMIZE)->IsWindowEnabled())
        << "the frame handles command 53350";
    m_dialog.OnCustomize();
    EXPECT_EQ(m_dialog.m_customizeRequested, 1);
}

}  // namespace
