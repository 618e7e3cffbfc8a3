// Proofing in a slide view: the spelling command finds a misspelled word in a body text and
// in a graphic text at rest and offers its correction in the proofreading dialog; changing it
// is one undo step of the document, which undo takes back to the stored bytes; a view whose
// selection holds no text offers only the all-pages scope. While the text tool edits the body,
// the pass runs over the edited text from the caret.
#include "tests/textui/proofsetup.h"
#include "tests/views/viewcmdtest.h"
#include "tests/views/viewtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "foundation/res.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/textservices.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/input.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofrdr.h"
#include "tools/texttool.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <memory>
#include <string>
#include <vector>

namespace viewtest {
namespace {

class ShowViewProofTest : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        WGeoText::DoneTextEnv();
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        m_setup = std::make_unique<ProofSetup>();
        m_pBody = new CBodyTextObject(WorldRect{0, 0, 0, 0});
        m_pBody->SetText("This is teh body.");
        auto* pFrame = new CDrawObjectFrame(m_pBody);
        WorldRect at = {-1000000, 100000, 1000000, -150000};
        pFrame->SetRectAtTime(&at, nullptr);
        m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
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
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
        m_setup.reset();
    }
    CDlgProofRdr* dialog() const
    {
        CProofEngine* pEngine = TxtGetProofEngine(m_pBody->GetStory()->environment());
        return pEngine ? pEngine->Dialog() : nullptr;
    }
    std::string dialogText(UINT id) const
    {
        char text[256] = {};
        ::GetDlgItemText(dialog()->GetSafeHwnd(), static_cast<int>(id), text, sizeof(text));
        return text;
    }
    int undoSteps() { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }
    void clickChange()
    {
        ::SendMessage(dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgProofRdr::IDC_CHANGE, BN_CLICKED), 0);
        Pump();
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans", false, kFMStyleNormal}}};
    std::unique_ptr<ProofSetup> m_setup;
    CBodyTextObject* m_pBody = nullptr;
    CPageView* m_pView = nullptr;
};

TEST_F(ShowViewProofTest, MisspelledWordIsChangedInOneUndoStep)
{
    const int before = undoSteps();
    m_pView->SendMessage(WM_COMMAND, ID_TEXT_SPELLING, 0);
    Pump();
    ASSERT_NE(dialog(), nullptr);
    std::string suggestion;
    dialog()->GetSelectedSuggestion(suggestion);
    EXPECT_EQ(suggestion, "the");
    // The context shows the sentence with the error selected.
    EXPECT_EQ(dialogText(CDlgProofRdr::IDC_CONTEXT), "This is teh body.");
    DWORD start = 0, end = 0;
    ::SendDlgItemMessage(dialog()->GetSafeHwnd(), CDlgProofRdr::IDC_CONTEXT, EM_GETSEL,
                         reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 8u);
    EXPECT_EQ(end, 11u);
    SavePng("dialog");

    clickChange();
    EXPECT_EQ(std::string(m_pBody->GetText()), "This is the body.");
    // No error is left: the check ends, closes the dialog and says that it is complete.
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().back().text, ResLoadString(IDS_PRF_DONE_SPELLING));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);

    m_pDoc->Undo(nullptr);
    EXPECT_EQ(std::string(m_pBody->GetText()), "This is teh body.");
}

// A graphic text on the slide, not being edited, is checked with the text frames.
TEST_F(ShowViewProofTest, AGraphicTextAtRestIsCheckedAndItsChangeIsOneUndoStep)
{
    m_pBody->SetText("This is the body.");
    auto* pWrapper = new CMiniTextObject(new WGraphicText(new WGeoText(POINT{0, -500000}, "Write teh title")));
    auto* pFrame = new CDrawObjectFrame(pWrapper);
    WorldRect bounds{0, 0, 0, 0};
    pWrapper->GetBounds(&bounds);
    pFrame->SetRectAtTime(&bounds, nullptr);
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    auto graphicText = [&] {
        const CTextPara& para = *pWrapper->GetText()->GetGeoText()->GetStory()->Paragraph(0);
        std::string s;
        for (LONG i = 0; i < para.length(); ++i)
            s.push_back(static_cast<char>(para.CellAt(i)->code));
        return s;
    };
    CFrameSelection through;
    const std::vector<BYTE> before = StoredFrames(m_pDoc, m_pDoc->GetSlide(0), through);
    const int steps = undoSteps();

    m_pView->SendMessage(WM_COMMAND, ID_TEXT_SPELLING, 0);
    Pump();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(CDlgProofRdr::IDC_CONTEXT), "Write teh title");
    std::string suggestion;
    dialog()->GetSelectedSuggestion(suggestion);
    EXPECT_EQ(suggestion, "the");
    clickChange();
    EXPECT_EQ(graphicText(), "Write the title");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    const std::vector<BYTE> changed = StoredFrames(m_pDoc, m_pDoc->GetSlide(0), through);
    EXPECT_NE(changed, before);

    m_pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(graphicText(), "Write teh title");
    EXPECT_EQ(StoredFrames(m_pDoc, m_pDoc->GetSlide(0), through), before);
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    Pump();
    EXPECT_EQ(StoredFrames(m_pDoc, m_pDoc->GetSlide(0), through), changed);
}

TEST_F(ShowViewProofTest, ScopesFollowTheSelection)
{
    struct Case {
        const char* name;
        bool selectBody;
        std::vector<std::string> scopes;
    } cases[] = {
        {"no text selected", false, {ResLoadString(IDS_SCOPE_ALL_PAGES)}},
        {"body selected", true, {ResLoadString(IDS_SCOPE_SELECTED_OBJECTS), ResLoadString(IDS_SCOPE_ALL_PAGES)}},
    };
    for (const Case& c : cases) {
        m_pView->GetSelection()->DeselectAll(1);
        if (c.selectBody)
            m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(m_pDoc->GetSlide(0)->GetChildCount() - 1), 1,
                                            0, 1);
        m_pView->GetSelection()->EndChange();
        m_pView->SendMessage(WM_COMMAND, ID_TEXT_SPELLING, 0);
        Pump();
        ASSERT_NE(dialog(), nullptr) << c.name;
        HWND hScope = ::GetDlgItem(dialog()->GetSafeHwnd(), CDlgProofRdr::IDC_SCOPE);
        std::vector<std::string> shown;
        for (LRESULT i = 0; i < ::SendMessage(hScope, CB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            ::SendMessage(hScope, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            shown.push_back(text);
        }
        EXPECT_EQ(shown, c.scopes) << c.name;
        ::SendMessage(dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgProofRdr::IDC_CLOSE, BN_CLICKED), 0);
        Pump();
        EXPECT_EQ(dialog(), nullptr) << c.name;
        EXPECT_EQ(std::string(m_pBody->GetText()), "This is teh body.") << c.name;
    }
}

// (The test's name is short: the proofing data folder lies below a folder named after it.)
TEST_F(ShowViewProofTest, TextToolChecksTheEditedTextFromTheCaret)
{
    CShowTool* pTool = CreateTool(m_pView, ToolTextEdit, 1);
    ASSERT_NE(pTool, nullptr);
    pTool->FinishEditing(m_pView);
    POINT body{0, -25000};
    m_pView->LPtoDP(&body);
    testing_support::PassDoubleClickTime();
    testing_support::MousePress(m_pView->GetSafeHwnd(), body.x, body.y);
    testing_support::MouseRelease(m_pView->GetSafeHwnd(), body.x, body.y);
    Pump();
    ASSERT_EQ(CTextEditTool::EditableText(pTool->GetEditedText()), m_pBody);
    // The caret at the text's start, before the misspelled word.
    (void)TxtSetCaret(m_pBody->GetStory(), nullptr, 0, 0);

    m_pView->SendMessage(WM_COMMAND, ID_TEXT_SPELLING, 0);
    Pump();
    ASSERT_NE(dialog(), nullptr);
    // Without a selection the only scope is the pass from the caret.
    HWND hScope = ::GetDlgItem(dialog()->GetSafeHwnd(), CDlgProofRdr::IDC_SCOPE);
    ASSERT_EQ(::SendMessage(hScope, CB_GETCOUNT, 0, 0), 1);
    char scope[64] = {};
    ::SendMessage(hScope, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(scope));
    EXPECT_STREQ(scope, ResLoadString(IDS_SCOPE_FROM_CARET));
    std::string suggestion;
    dialog()->GetSelectedSuggestion(suggestion);
    EXPECT_EQ(suggestion, "the");

    ::SendMessage(dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgProofRdr::IDC_CHANGE, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(std::string(m_pBody->GetText()), "This is the body.");
    EXPECT_EQ(dialog(), nullptr) << "no error is left";
    EXPECT_EQ(m_pView->GetCurrentTool(), pTool);
    EXPECT_EQ(CTextEditTool::EditableText(pTool->GetEditedText()), m_pBody) << "editing goes on";
}

} // namespace
} // namespace viewtest
