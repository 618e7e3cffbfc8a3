// The text bar's font name and size boxes in the running program: a font or size confirmed in
// a box becomes the presentation's default for new text when nothing is selected, and the
// boxes follow what the view's attributes hold.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "controls/fontbox.h"
#include "document/showdoc.h"
#include "objects/textattributes.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "views/showview.h"

#include <functional>
#include <string>

namespace {

constexpr UINT kFileNew = 33040;

// Chooses the entry whose item data is the value, as a click in the dropped list does: the
// selection, then the confirmation the combo's parent hands back to it.
bool choose(HWND hCombo, LPARAM value)
{
    const int count = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (::SendMessage(hCombo, CB_GETITEMDATA, i, 0) != value)
            continue;
        ::SendMessage(hCombo, CB_SETCURSEL, i, 0);
        ::SendMessage(::GetParent(hCombo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hCombo), CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(hCombo));
        platform::WinPumpMessages();
        return true;
    }
    return false;
}

// A click, then the pump of the program's own message loop (whose bars see the keys first).
void clickThroughApp(const std::function<void()>& pump, HWND hWnd, int x, int y)
{
    testing_support::MousePress(hWnd, x, y);
    testing_support::MouseRelease(hWnd, x, y);
    pump();
    testing_support::PassDoubleClickTime();
}

TEST_F(ShowAppTest, TheTextBarsBoxesChooseTheDefaultFontAndSize)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();
    ASSERT_NE(pDoc, nullptr);
    CWnd* pName = MainFrame()->GetDescendantWindow(kFontNameComboId, TRUE);
    CWnd* pSize = MainFrame()->GetDescendantWindow(kFontSizeComboId, TRUE);
    ASSERT_NE(pName, nullptr);
    ASSERT_NE(pSize, nullptr);
    EXPECT_TRUE(pName->IsWindowEnabled());
    EXPECT_TRUE(pSize->IsWindowEnabled());
    // Shown as a drop-down field, without a scroll bar of its own.
    EXPECT_EQ(pName->GetStyle() & WS_VSCROLL, 0u);

    ASSERT_TRUE(choose(pSize->m_hWnd, 36));
    EXPECT_EQ(pDoc->GetDefaultTextAttributes()->m_nSize, 36);

    // Another font than the default one.
    const int32_t nBefore = pDoc->GetDefaultTextAttributes()->m_nFont;
    const int count = static_cast<int>(pName->SendMessage(CB_GETCOUNT));
    ASSERT_GT(count, 1);
    LPARAM other = pName->SendMessage(CB_GETITEMDATA, 0);
    if (other == nBefore)
        other = pName->SendMessage(CB_GETITEMDATA, 1);
    ASSERT_TRUE(choose(pName->m_hWnd, other));
    EXPECT_EQ(pDoc->GetDefaultTextAttributes()->m_nFont, other);
    EXPECT_FALSE(pDoc->GetDefaultTextAttributes()->m_strFontName.IsEmpty());

    // The idle update shows the view's attributes in the boxes again.
    MainFrame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    int nSize = 0;
    ASSERT_TRUE(FontSizeComboGetCurrent(&nSize));
    EXPECT_EQ(nSize, 36);
    FontNumber nFont = -1;
    ASSERT_TRUE(FontComboGetSelectedFont(&nFont));
    EXPECT_EQ(nFont, other);
    Shoot("boxes");
    EXPECT_EQ(Exit(), 0);
}

// The size box used with the keys and the mouse as a user does: a size typed over the one shown
// and Enter, an entry chosen with the arrow keys (list closed, then dropped) and Enter, and a
// click on the dropped list's scroll bar, which scrolls the list and leaves it open for a
// click on an entry. Each confirmed size becomes the default for new text. The starting size,
// which no preset entry holds, shows in the box as its text.
TEST_F(ShowAppTest, TheSizeBoxTakesTypedSizesKeyChoicesAndScrolling)
{
    using namespace testing_support;
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();
    CWnd* pSize = MainFrame()->GetDescendantWindow(kFontSizeComboId, TRUE);
    ASSERT_NE(pSize, nullptr);
    const HWND hCombo = pSize->m_hWnd;
    const HWND hEdit = ::GetWindow(hCombo, GW_CHILD);
    ASSERT_NE(hEdit, nullptr);
    auto size = [&] { return static_cast<int>(pDoc->GetDefaultTextAttributes()->m_nSize); };
    auto shown = [&] {
        char text[32] = {};
        ::GetWindowText(hEdit, text, sizeof text);
        return std::string(text);
    };
    auto pump = [&] { PumpThroughApp(); };
    auto click = [&](HWND hWnd, int x, int y) { clickThroughApp(pump, hWnd, x, y); };
    auto key = [&](int vk) {
        KeyStroke(vk);
        pump();
    };
    auto selectedSize = [&] {
        const LRESULT index = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
        return index < 0 ? -1 : static_cast<int>(::SendMessage(hCombo, CB_GETITEMDATA, index, 0));
    };
    MainFrame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    platform::WinPumpMessages();
    CTextAttributes program;
    MainFrame()->GetDefaultTextAttributes(program);
    EXPECT_EQ(size(), program.m_nSize) << "new text starts at the program's size";
    EXPECT_EQ(shown(), std::to_string(size()));

    // A typed size.
    RECT field;
    ::GetClientRect(hEdit, &field);
    click(hEdit, 4, field.bottom / 2);
    ::SendMessage(hEdit, EM_SETSEL, 0, -1);
    KeyText("13");
    pump();
    key(VK_RETURN);
    EXPECT_EQ(size(), 13);
    EXPECT_EQ(shown(), "13");

    // The arrow keys with the list closed, then with it dropped.
    click(hEdit, 4, field.bottom / 2);
    key(VK_UP);
    const int nClosedChoice = selectedSize();
    ASSERT_GT(nClosedChoice, 0);
    key(VK_RETURN);
    EXPECT_EQ(size(), nClosedChoice);
    click(hEdit, 4, field.bottom / 2);
    key(VK_DOWN);
    ASSERT_TRUE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    key(VK_DOWN);
    key(VK_DOWN);
    const int nDroppedChoice = selectedSize();
    ASSERT_GT(nDroppedChoice, 0);
    ASSERT_NE(nDroppedChoice, nClosedChoice);
    key(VK_RETURN);
    EXPECT_FALSE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(size(), nDroppedChoice);

    // The dropped list's scroll bar, at its lower arrow.
    RECT box;
    ::GetClientRect(hCombo, &box);
    click(hCombo, box.right - 4, box.bottom / 2);
    ASSERT_TRUE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    const HWND hList = ::GetCapture();
    ASSERT_NE(hList, nullptr);
    ::SendMessage(hList, LB_SETTOPINDEX, 0, 0);
    RECT list, listWindow;
    ::GetClientRect(hList, &list);
    ::GetWindowRect(hList, &listWindow);
    POINT corner{0, 0};
    ::ClientToScreen(hList, &corner);
    const int barMiddle = list.right + (listWindow.right - corner.x - list.right) / 2;
    click(hList, barMiddle, list.bottom - 4);
    EXPECT_TRUE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    const LRESULT top = ::SendMessage(hList, LB_GETTOPINDEX, 0, 0);
    EXPECT_EQ(top, 1);
    click(hList, 4, 4);
    EXPECT_FALSE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(size(), static_cast<int>(::SendMessage(hCombo, CB_GETITEMDATA, top, 0)));
    Shoot("chosen");
    EXPECT_EQ(Exit(), 0);
}

// The size box's list, first dropped after the largest size was chosen and then a size of no
// entry typed over it, opens showing its last entries down to its bottom: no blank rows under a
// list scrolled to the end while it was closed.
TEST_F(ShowAppTest, TheSizeListFirstDroppedAfterATypedSizeHasNoBlankRows)
{
    using namespace testing_support;
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CWnd* pSize = MainFrame()->GetDescendantWindow(kFontSizeComboId, TRUE);
    ASSERT_NE(pSize, nullptr);
    const HWND hCombo = pSize->m_hWnd;
    const HWND hEdit = ::GetWindow(hCombo, GW_CHILD);
    ASSERT_NE(hEdit, nullptr);
    auto pump = [&] { PumpThroughApp(); };
    auto click = [&](HWND hWnd, int x, int y) { clickThroughApp(pump, hWnd, x, y); };
    const int count = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
    ASSERT_TRUE(choose(hCombo, 72));
    RECT field;
    ::GetClientRect(hEdit, &field);
    click(hEdit, 4, field.bottom / 2);
    ::SendMessage(hEdit, EM_SETSEL, 0, -1);
    KeyText("13");
    pump();
    KeyStroke(VK_RETURN);
    pump();
    ASSERT_EQ(::SendMessage(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);

    RECT box;
    ::GetClientRect(hCombo, &box);
    click(hCombo, box.right - 4, box.bottom / 2);
    ASSERT_TRUE(::SendMessage(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    const HWND hList = ::GetCapture();
    ASSERT_NE(hList, nullptr);
    RECT list;
    ::GetClientRect(hList, &list);
    const int rows = list.bottom / static_cast<int>(::SendMessage(hList, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_LT(rows, count) << "the list scrolls";
    EXPECT_EQ(::SendMessage(hList, LB_GETTOPINDEX, 0, 0), count - rows);
    Shoot("dropped");
    KeyStroke(VK_ESCAPE);
    pump();
    EXPECT_EQ(Exit(), 0);
}

} // namespace
