// The speaker-notes variant of the outline view: the current slide's speaker notes as plain text
// without slide structure, written back into the slide's notes text.
#include "tests/views/viewtest.h"

#include "document/clipformats.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "objects/textobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/oledata.h"
#include "platform/framework/oledragdrop.h"
#include "platform/window/display.h"
#include "platform/window/dropfiles.h"
#include "tests/support/tempdir.h"
#include "tests/views/viewcmdtest.h"
#include "views/outlinenotesview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstring>
#include <string>

namespace viewtest {
namespace {

class OutlineNotesViewTest : public ViewTest {
protected:
    CTextObject* NotesOf(int nSlide) const
    {
        return static_cast<CSlideFrame*>(m_pDoc->GetSlide(nSlide))->GetSpeakerNotesText();
    }
    std::string Notes(int nSlide) const { return static_cast<LPCSTR>(NotesOf(nSlide)->GetText()); }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            platform::WinInjectChar(static_cast<unsigned char>(*p));
        Pump();
    }
};

TEST_F(OutlineNotesViewTest, EditsTheCurrentSlidesSpeakerNotesAsPlainText)
{
    NotesOf(1)->SetText("Remember");
    m_pDoc->SelectSlide(1);
    m_pDoc->m_nOutlineScale = 1016000;
    auto* pView =
        dynamic_cast<CSpeakerNotesOutlineView*>(Show(RUNTIME_CLASS(CSpeakerNotesOutlineView)));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetZoom(), 508000);
    EXPECT_EQ(pView->GetEntryCount(), 0);
    EXPECT_EQ(pView->GetNotesText(), NotesOf(1));
    pView->SetFocus();
    COutlineText* pStory = pView->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(0)), "Remember");
    const int slides = m_pDoc->GetSlideCount();

    // Enter and a space write the text back; Tab is a character; nothing turns into a slide.
    pStory->SetCaret(0, 8);
    Type("\rSay hi\tall");
    ASSERT_EQ(pStory->ParagraphCount(), 2);
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(1)), "Say hi\tall");
    EXPECT_EQ(pStory->Level(1), kOutlineTitleLevel);
    EXPECT_TRUE(pView->IsTypingPending());
    const std::string before = Notes(1);
    Type(" ");
    EXPECT_FALSE(pView->IsTypingPending());
    EXPECT_EQ(Notes(1), "Remember\rSay hi\tall ");
    EXPECT_EQ(m_pDoc->GetSlideCount(), slides);
    // Promote and demote are not commands here.
    pView->SendMessage(WM_COMMAND, ID_OUTLINE_DEMOTE, 0);
    pView->SendMessage(WM_COMMAND, ID_OUTLINE_PROMOTE, 0);
    Pump();
    EXPECT_EQ(pStory->Level(1), kOutlineTitleLevel);
    // Undo takes back the last write, in the notes and in the view.
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(Notes(1), before);
    EXPECT_EQ(static_cast<LPCSTR>(pStory->Text(1)), before.substr(before.find('\r') + 1));
    // Backspace at a paragraph's start joins the two without touching a slide; the join waits
    // with the typing to be written back.
    pStory->SetCaret(1, 0);
    platform::WinInjectKey(VK_BACK, true);
    platform::WinInjectKey(VK_BACK, false);
    Pump();
    EXPECT_EQ(pStory->ParagraphCount(), 1);
    EXPECT_EQ(m_pDoc->GetSlideCount(), slides);
    EXPECT_TRUE(pView->IsTypingPending());

    // Another current slide: what waits goes to the first slide's notes, and the new one's are
    // shown and edited.
    const std::string first = static_cast<LPCSTR>(pStory->Text(0));
    m_pDoc->SelectSlide(2);
    pView->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(pView->GetNotesText(), NotesOf(2));
    ASSERT_EQ(pStory->ParagraphCount(), 1);
    EXPECT_EQ(pStory->Length(0), 0);
    Type("x ");
    EXPECT_EQ(Notes(2), "x ");
    EXPECT_EQ(Notes(1), first);
    EXPECT_EQ(Notes(2).find("Remember"), std::string::npos);

    // Closing it writes pending typing back and leaves the outline's zoom alone.
    Type("y");
    Show(RUNTIME_CLASS(CSlideView));
    EXPECT_EQ(Notes(2), "x y");
    EXPECT_EQ(m_pDoc->m_nOutlineScale, 1016000);
}

// The notes take text alone: a paste with slides on the clipboard inserts its text and makes
// no slide, slides alone cannot be pasted, and a drag of slides or of a text file is refused
// where one of text is taken.
TEST_F(OutlineNotesViewTest, PasteAndDropTakeTextAndNeverSlides)
{
    NotesOf(1)->SetText("Remember");
    m_pDoc->SelectSlide(1);
    auto* pView =
        dynamic_cast<CSpeakerNotesOutlineView*>(Show(RUNTIME_CLASS(CSpeakerNotesOutlineView)));
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const int slides = m_pDoc->GetSlideCount();
    RegisterFrameClipboardFormats();
    const UINT nSlide = FrameClipboardFormats().nSlide;
    auto global = [](const char* text) {
        const size_t n = std::strlen(text) + 1;
        HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(::GlobalLock(hText), text, n);
        ::GlobalUnlock(hText);
        return hText;
    };

    // Slides with their text on the clipboard: the text goes in at the caret.
    {
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(nSlide), global("slides"));
        source.CacheGlobalData(CF_TEXT, global(" Plans"));
        source.SetClipboard();
    }
    EXPECT_TRUE(CommandState(pView, ID_EDIT_PASTE).m_bEnabled);
    pStory->SetCaret(0, 8);
    pView->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    Pump();
    EXPECT_EQ(Notes(1), "Remember Plans");
    EXPECT_EQ(m_pDoc->GetSlideCount(), slides);

    // Slides alone: nothing to paste.
    {
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(nSlide), global("slides"));
        source.SetClipboard();
    }
    EXPECT_FALSE(CommandState(pView, ID_EDIT_PASTE).m_bEnabled);

    struct Case {
        const char* name;
        CLIPFORMAT format;
        bool bTaken;
    };
    const std::string file = testing_support::TestTempDir() + "/notes.txt";
    testing_support::WriteHostFile(file, "One");
    const Case cases[] = {
        {"slides", static_cast<CLIPFORMAT>(nSlide), false},
        {"a text file", CF_HDROP, false},
        {"text", CF_TEXT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataSource source;
        source.CacheGlobalData(c.format, c.format == CF_HDROP ? platform::DropFilesCreate({file}, POINT{0, 0})
                                                              : global("Plans"));
        COleDataObject data;
        data.Attach(&source);
        const DWORD dwProposed = pView->OnDragEnter(&data, 0, CPoint(100, 10));
        pView->OnDragLeave();
        Pump();
        EXPECT_EQ(dwProposed != DROPEFFECT_NONE, c.bTaken);
    }
    EXPECT_EQ(m_pDoc->GetSlideCount(), slides);
}

} // namespace
} // namespace viewtest
