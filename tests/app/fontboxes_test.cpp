// The text bar's font name and size boxes in the running program: a font or size confirmed in
// a box becomes the presentation's default for new text when nothing is selected, and the
// boxes follow what the view's attributes hold.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "controls/fontbox.h"
#include "document/showdoc.h"
#include "objects/textattributes.h"
#include "platform/window/display.h"
#include "views/showview.h"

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

} // namespace
