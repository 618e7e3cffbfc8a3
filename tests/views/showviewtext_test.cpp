// The text bar's commands in a slide view: without a selected text they change the document's
// attributes of new text (no undo step), the buttons show the attributes that apply, a selected
// text object's attributes are the view's until the selection changes, with a selected text
// they format it in one undo step, and change case acts on the selected texts in one undo step.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/transactionmanager.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/window/testhooks.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "views/pageview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace viewtest {
namespace {

class ShowViewTextTest : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        // A fresh text environment, made while the test's faces are there: styles derived in
        // an earlier test's environment do not outlive it.
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pView->GetSelection()->DeselectAll(1);
        m_pView->GetSelection()->EndChange();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        ViewTest::TearDown();
        TextServicesShutdown();
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // The state the bar shows after its idle update (the font boxes first, as on the bar).
    StateCmdUI shown(UINT nId)
    {
        CommandState(m_pView, ID_TEXT_FONT_NAME_BOX);
        return CommandState(m_pView, nId);
    }
    int undoSteps() { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }
    CTextAttributes* defaults() { return m_pDoc->GetDefaultTextAttributes(); }
    CTextObject* title() const
    {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pDoc->GetSlide(0)->GetChildAt(2));
        return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    }

    CPageView* m_pView = nullptr;
    // A face with its bold and italic.
    texttest::FontListScope m_fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
};

TEST_F(ShowViewTextTest, StyleTogglesChangeTheDefaultsOfNewTextWithoutAnUndoStep)
{
    struct Case {
        UINT nId;
        LONG CTextAttributes::*pMember;
    };
    const Case cases[] = {
        {ID_TEXT_BOLD, &CTextAttributes::m_bBold},
        {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic},
        {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline},
    };
    const int nSteps = undoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        const LONG nBefore = defaults()->*c.pMember;
        m_pDoc->SetModifiedFlag(FALSE);
        command(c.nId);
        EXPECT_EQ(defaults()->*c.pMember, nBefore ? 0 : 1);
        EXPECT_EQ(shown(c.nId).m_nCheck, nBefore ? 0 : 1);
        EXPECT_TRUE(m_pDoc->IsModified());
        command(c.nId);
        EXPECT_EQ(defaults()->*c.pMember, nBefore);
        EXPECT_EQ(shown(c.nId).m_nCheck, nBefore ? 1 : 0);
    }
    EXPECT_EQ(undoSteps(), nSteps);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(shown(ID_TEXT_BOLD).m_bEnabled, TRUE);
}

TEST_F(ShowViewTextTest, EachAlignmentCommandSetsItsCodeAndChecksOnlyItself)
{
    struct Case {
        UINT nId;
        LONG nAlignment;
    };
    const Case cases[] = {
        {ID_TEXT_ALIGN_CENTRE, 2},
        {ID_TEXT_ALIGN_JUSTIFIED, 3},
        {ID_TEXT_ALIGN_RIGHT, 1},
        {ID_TEXT_ALIGN_LEFT, 0},
    };
    const LONG nBold = defaults()->m_bBold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        command(c.nId);
        EXPECT_EQ(defaults()->m_nAlignment, c.nAlignment);
        for (const Case& other : cases)
            EXPECT_EQ(shown(other.nId).m_nCheck, other.nId == c.nId ? 1 : 0) << other.nId;
    }
    EXPECT_EQ(defaults()->m_bBold, nBold);
}

TEST_F(ShowViewTextTest, TheBulletToggleTurnsTheDefaultBulletOnAndOff)
{
    CBulletAttributes* pBullets = m_pDoc->GetDefaultBulletAttributes();
    const LONG nBefore = pBullets->m_nBulletValue;
    const LONG nChar = pBullets->m_nBulletChar;
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_bEnabled, TRUE);
    command(ID_TEXT_BULLET);
    EXPECT_EQ(pBullets->m_nBulletValue, nBefore ? 0 : 1);
    EXPECT_EQ(pBullets->m_nBulletChar, nChar);
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_nCheck, nBefore ? 0 : 1);
    command(ID_TEXT_BULLET);
    EXPECT_EQ(pBullets->m_nBulletValue, nBefore);
}

// A selected text object's attributes are shown; the commands format its text in the text
// undo step, and the defaults stay as they were.
TEST_F(ShowViewTextTest, ASelectedTextShowsItsOwnAttributesAndLeavesTheDefaults)
{
    CTextObject* pTitle = title();
    ASSERT_NE(pTitle, nullptr);
    pTitle->GetTextAttributes()->m_bItalic = 1;
    pTitle->GetTextAttributes()->m_nAlignment = 2;
    defaults()->m_bItalic = 0;
    defaults()->m_nAlignment = 0;
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_ITALIC).m_nCheck, 1);
    EXPECT_EQ(shown(ID_TEXT_ALIGN_CENTRE).m_nCheck, 1);
    EXPECT_TRUE(m_pView->HasTextSelection());

    const int nSteps = undoSteps();
    command(ID_TEXT_BOLD);
    command(ID_TEXT_BULLET);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(defaults()->m_bBold, 0);
    EXPECT_EQ(defaults()->m_bItalic, 0);
    EXPECT_EQ(undoSteps(), nSteps + 2);

    // Another selection: the shape holds no text, the defaults apply again.
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_ITALIC).m_nCheck, 0);
    EXPECT_EQ(shown(ID_TEXT_ALIGN_LEFT).m_nCheck, 1);
    EXPECT_FALSE(m_pView->HasTextSelection());
}

// Formatting selected text frames: the whole text, one undo step that gives back the stored
// form exactly; in a text being edited only the selected characters.
class ShowViewFormatTest : public ShowViewTextTest {
protected:
    void SetUp() override
    {
        ShowViewTextTest::SetUp();
        m_pTitle = title();
        ASSERT_NE(m_pTitle, nullptr);
        m_pTitle->SetText("Costs\rRent due");
        // The embedded sets say what the new text holds (no bullets), as after its creation.
        m_pTitle->UpdateAttributesFromText();
        m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    }
    // The story's stored form; a fill or outline stands as whether there is one.
    std::vector<uint8_t> Stored() const
    {
        std::vector<uint8_t> bytes;
        const TextStreamProc write = [](void* context, void* data, LONG size, LONG kind) -> BOOL {
            auto& out = *static_cast<std::vector<uint8_t>*>(context);
            if (kind != kTxtStreamBytes) {
                out.push_back(*static_cast<void**>(data) ? 1 : 0);
                return TRUE;
            }
            const auto* p = static_cast<const uint8_t*>(data);
            out.insert(out.end(), p, p + size);
            return TRUE;
        };
        EXPECT_TRUE(TxtWriteStory(m_pTitle->GetStory(), &bytes, write, nullptr, 0));
        return bytes;
    }
    // Which characters of the paragraph are bold, as 'B' and '.'.
    std::string BoldMap(LONG paragraph) const
    {
        const CTextPara& para = *m_pTitle->GetStory()->Paragraph(paragraph);
        std::string map;
        for (LONG i = 0; i < para.length(); ++i) {
            TextAttrSet set{};
            para.GetAttrsAt(i, set);
            map += (set.styleWord & kTxtStyleFace) == kTxtFaceBold ? 'B' : '.';
        }
        return map;
    }

    CTextObject* m_pTitle = nullptr;
};

TEST_F(ShowViewFormatTest, BoldOnASelectedFrameIsOneUndoStepThatRestoresTheStoredForm)
{
    const std::vector<uint8_t> before = Stored();
    ASSERT_EQ(BoldMap(0) + BoldMap(1), ".............");
    const int nSteps = undoSteps();
    command(ID_TEXT_BOLD);
    EXPECT_EQ(BoldMap(0), "BBBBB");
    EXPECT_EQ(BoldMap(1), "BBBBBBBB");
    EXPECT_EQ(shown(ID_TEXT_BOLD).m_nCheck, 1);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);
    command(ID_EDIT_REDO);
    EXPECT_EQ(BoldMap(1), "BBBBBBBB");
}

TEST_F(ShowViewFormatTest, InATextBeingEditedOnlyTheSelectedCharactersChange)
{
    ASSERT_TRUE(m_pTitle->BeginEdit(m_pView, nullptr));
    CTextStory* story = m_pTitle->GetStory();
    TxtSetCaret(story, nullptr, 0, 1);
    TxtSetSelectionEnd(story, nullptr, 1, 4);
    command(ID_TEXT_BOLD);
    EXPECT_EQ(BoldMap(0), ".BBBB");
    EXPECT_EQ(BoldMap(1), "BBBB....");
    command(ID_TEXT_ITALIC);
    const CTextPara& rent = *story->Paragraph(1);
    TextAttrSet set{};
    rent.GetAttrsAt(5, set);
    EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceRegular));
    m_pTitle->EndEdit();
}

TEST_F(ShowViewFormatTest, TheBulletToggleGivesEveryParagraphABulletAndTakesItAway)
{
    const std::vector<uint8_t> before = Stored();
    command(ID_TEXT_BULLET);
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 0));
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 1));
    EXPECT_EQ(m_pTitle->GetText(), CString("Costs\rRent due"));
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_nCheck, 1);
    command(ID_TEXT_BULLET);
    EXPECT_FALSE(TxtHasBullet(m_pTitle->GetStory(), -1));
    command(ID_EDIT_UNDO);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);
}

TEST_F(ShowViewTextTest, TheUnusedTextCommandIsAlwaysDisabled)
{
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_DISABLED).m_bEnabled, FALSE);
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_DISABLED).m_bEnabled, FALSE);
}

// Change case: the dialog's kind (sentence case, as it opens) applied to every text of the
// selection in one undo step; the command wants a selection that holds text.
TEST_F(ShowViewTextTest, ChangeCaseChangesTheSelectedTextsInOneStep)
{
    CTextObject* pTitle = title();
    ASSERT_NE(pTitle, nullptr);
    pTitle->SetText("hello WORLD. once more");
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHANGE_CASE).m_bEnabled, FALSE);
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 1, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHANGE_CASE).m_bEnabled, TRUE);

    // Cancelled, nothing changes.
    const int nSteps = undoSteps();
    platform::WinTestAnswerDialog(24004, IDCANCEL);
    command(ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(pTitle->GetText(), CString("hello WORLD. once more"));
    EXPECT_EQ(undoSteps(), nSteps);

    platform::WinTestAnswerDialog(24004, IDOK);
    command(ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(pTitle->GetText(), CString("Hello world. Once more"));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(pTitle->GetText(), CString("hello WORLD. once more"));
    command(ID_EDIT_REDO);
    EXPECT_EQ(pTitle->GetText(), CString("Hello world. Once more"));
}

} // namespace
} // namespace viewtest
