// In the running application: while the text tool edits a text, the text bar's character
// commands (font, size, bold, italic, underline, alignments) format the edited text's
// selection, editing goes on, and the text keeps the change once editing ends.
#include "tests/tools/texttoolapptest.h"

#include "app/preferencesstore.h"
#include "controls/fontbox.h"
#include "document/pageframe.h"
#include "objects/textattributes.h"
#include "platform/framework/cmdtarget.h"
#include "text/textattrset.h"
#include "views/viewids.h"

#include <string>

namespace {

// An update request that records what the tool answers.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT nId) { m_nID = nId; }
    void Enable(BOOL bOn = TRUE) override { m_nEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck = 1) override { m_nChecked = nCheck; }
    int m_nEnabled = -1;
    int m_nChecked = -1;
};

class TextCharCommandsTest : public TextToolAppTest {
protected:
    // The character attributes the whole text shares.
    static CTextAttributes Shared(CTextObject* pText)
    {
        TextAttrSet set{};
        pText->GetAttrSet(&set);
        return CTextAttributes(set);
    }
    // Selects the typed line (Shift+Home from the caret at its end).
    void SelectLine()
    {
        testing_support::KeyStroke(VK_HOME, true);
        Command(0);
    }
    static bool OnPage(CSlideView* pView, CFrame* pFrame)
    {
        CPageFrame* pPage = pView->GetActivePage();
        for (int i = 0; pPage && i < pPage->GetChildCount(); ++i)
            if (pPage->GetChildAt(i) == pFrame)
                return true;
        return false;
    }
};

TEST_F(TextCharCommandsTest, AFontChosenInTheNameBoxFormatsTheTypedTextWhichStaysAfterEditing)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "Typed words"), nullptr);
    CTextObject* pText = EditedText(pView);
    CFrame* pFrame = pView->GetCurrentTool()->GetEditedText();
    SelectLine();
    const FontNumber nOld = Shared(pText).m_nFont;
    // Another font of the name box.
    FontNumber nChosen = -1;
    for (FontNumber n = 0; n < 64 && nChosen < 0; ++n) {
        FontNumber nSelected = -1;
        if (n != nOld && FontComboSelectFont(n) && FontComboGetSelectedFont(&nSelected) &&
            nSelected == n)
            nChosen = n;
    }
    ASSERT_GE(nChosen, 0) << "the name box lists a second font";

    Command(kFontNameCommand);
    EXPECT_EQ(EditedText(pView), pText) << "the font command leaves editing open";
    EXPECT_EQ(Shared(pText).m_nFont, nChosen);
    Shoot("font-chosen");
    // The change is a step of the text's own undo, the typing kept.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Shared(pText).m_nFont, nOld);
    EXPECT_EQ(std::string(pText->GetText()), "Typed words");
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Shared(pText).m_nFont, nChosen);

    Command(ID_SELECT_TOOL);
    ASSERT_TRUE(OnPage(pView, pFrame)) << "the text frame stays when editing ends";
    EXPECT_EQ(std::string(pText->GetText()), "Typed words");
    EXPECT_EQ(Shared(pText).m_nFont, nChosen);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
}

TEST_F(TextCharCommandsTest, StyleAlignmentAndSizeCommandsFormatTheSelectionAndShowInTheUpdates)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    constexpr LONG kJustified = 3;
    constexpr int kSize = 40;
    struct Case {
        UINT nId;
        LONG CTextAttributes::*pMember;
        LONG nExpected;
        bool bToggle; // a second command takes the style off again
    };
    const Case cases[] = {
        {ID_TEXT_BOLD, &CTextAttributes::m_bBold, 1, true},
        {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic, 1, true},
        {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline, 1, true},
        {ID_TEXT_ALIGN_CENTRE, &CTextAttributes::m_nAlignment, CTextAttributes::AlignCentre, false},
        {ID_TEXT_ALIGN_RIGHT, &CTextAttributes::m_nAlignment, CTextAttributes::AlignRight, false},
        {ID_TEXT_ALIGN_JUSTIFIED, &CTextAttributes::m_nAlignment, kJustified, false},
        {kFontSizeCommand, &CTextAttributes::m_nSize, kSize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        ASSERT_NE(StartEditing(pView, "Some text"), nullptr);
        CTextObject* pText = EditedText(pView);
        SelectLine();
        if (c.nId == kFontSizeCommand) {
            ASSERT_TRUE(FontSizeComboSelect(kSize));
        }
        Command(c.nId);
        ASSERT_EQ(EditedText(pView), pText);
        EXPECT_EQ(Shared(pText).*(c.pMember), c.nExpected);
        if (c.nId != kFontSizeCommand) {
            RecordingCmdUI update(c.nId);
            EXPECT_EQ(pView->GetCurrentTool()->OnUpdateCommand(pView, &update), 1);
            EXPECT_EQ(update.m_nChecked, 1);
            // The alignment in force needs no command.
            EXPECT_EQ(update.m_nEnabled, c.bToggle ? 1 : 0);
        }
        if (c.bToggle) {
            Command(c.nId);
            EXPECT_EQ(Shared(pText).*(c.pMember), 0);
        }
    }
}

// The size box's update shows the edited text's size, which becomes the program's current
// text size in its settings.
TEST_F(TextCharCommandsTest, TheSizeBoxsUpdateMakesTheEditedTextsSizeTheCurrentTextSize)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "Sized"), nullptr);
    SelectLine();
    ASSERT_TRUE(FontSizeComboSelect(40));
    Command(kFontSizeCommand);
    ASSERT_TRUE(FontSizeComboSelect(12));
    CPreferencesStore* pStore = MainFrame()->GetPreferencesStore();
    ASSERT_NE(pStore, nullptr);
    pStore->m_nDefaultTextSize = 12;
    RecordingCmdUI update(ID_TEXT_FONT_SIZE_BOX);
    EXPECT_EQ(pView->GetCurrentTool()->OnUpdateCommand(pView, &update), 1);
    int nShown = 0;
    ASSERT_TRUE(FontSizeComboGetCurrent(&nShown));
    EXPECT_EQ(nShown, 40);
    EXPECT_EQ(pStore->m_nDefaultTextSize, 40);
}

TEST_F(TextCharCommandsTest, BoldWithoutASelectionGoesToTheCharactersTypedNext)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "Plain "), nullptr);
    CTextObject* pText = EditedText(pView);
    Command(ID_TEXT_BOLD);
    testing_support::KeyText("bold");
    Command(0);
    EXPECT_EQ(std::string(pText->GetText()), "Plain bold");
    // The typed word is bold.
    testing_support::KeyStroke(VK_LEFT, true, true);
    Command(0);
    EXPECT_EQ(Shared(pText).m_bBold, 1);
}

} // namespace
