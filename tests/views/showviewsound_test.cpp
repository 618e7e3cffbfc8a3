// The sound commands of a slide view: a new sound goes last on the current slide as one undo
// step with its editor open; the editor and output-device commands act on the first selected
// frame, or with nothing selected on the sound group's first selected sound, and on nothing
// when that is not a sound.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "controls/nbx.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveeditwnd.h"
#include "platform/framework/app.h"
#include "platform/window/testhooks.h"
#include "tests/platform/framework/dialogfixture.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <vector>

namespace viewtest {
namespace {

class SoundApp : public CWinApp {
};

class ShowViewSoundTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The editor's menu and the dialog's template come from the resource library.
        AfxSetResourceHandle(ResGetResourceInstance());
        // The output dialog's number boxes, as the program registers them at start.
        ASSERT_TRUE(NbxRegisterClass());
        ASSERT_TRUE(m_main.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                    0, 200, 100, nullptr, nullptr));
        m_app.m_pMainWnd = &m_main;
        m_pView = Show(RUNTIME_CLASS(CSlideView));
        ASSERT_NE(m_pView, nullptr);
        m_pView->GetSelection()->DeselectAll(1);
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        closeEditor();
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        NbxUnregisterClass();
        AfxSetResourceHandle(nullptr);
        platform::WinTestClearAnswers();
        ViewTest::TearDown();
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // Closes the editor as its close box does (a plain DestroyWindow would leave the program's
    // editor pointing at the deleted window).
    void closeEditor()
    {
        if (WWaveEditWindow* pEditor = SndEditorWindow()) {
            platform::WinTestAnswerMessageBox(nullptr, IDNO);
            pEditor->SendMessage(WM_CLOSE);
        }
        Pump();
        ASSERT_EQ(SndEditorWindow(), nullptr);
    }
    // The sound the open editor shows, null without an editor.
    static WWaveObject* editedSound()
    {
        WWaveEditWindow* pEditor = SndEditorWindow();
        return pEditor && pEditor->GetWaveDoc() ? pEditor->GetWaveDoc()->GetSound() : nullptr;
    }
    // A sound frame put into the group, the group keeping it.
    static WSoundObjectFrame* addSound(CGroupFrame* pGroup)
    {
        auto* pFrame = new WSoundObjectFrame(new WWaveObject(8, 1, 11025), nullptr);
        pGroup->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    // The stored form of the current slide's frames.
    std::vector<BYTE> storedBytes() { return StoredFrames(m_pDoc, m_pDoc->GetCurrentSlide(), m_stored); }

    SoundApp m_app;
    CIdleOwnerWnd m_main;
    CShowView* m_pView = nullptr;
    CFrameSelection m_stored;
};

TEST_F(ShowViewSoundTest, NewSoundGoesLastOnTheSlideAsOneUndoStepAndOpensItsEditor)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    ASSERT_NE(pSlide, nullptr);
    const int nChildren = pSlide->GetChildCount();
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    const std::vector<BYTE> before = storedBytes();

    command(ID_SOUND_NEW);

    ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1);
    auto* pFrame = dynamic_cast<WSoundObjectFrame*>(pSlide->GetChildAt(nChildren));
    ASSERT_NE(pFrame, nullptr);
    auto* pSound = dynamic_cast<WWaveObject*>(pFrame->GetSound());
    ASSERT_NE(pSound, nullptr);
    CString format;
    pSound->GetFormatText(format);
    CString expected;
    WWaveObject(8, 1, 11025).GetFormatText(expected);
    EXPECT_STREQ(format, expected);
    ASSERT_NE(pFrame->GetStartTime(), nullptr);
    ASSERT_NE(pFrame->GetEndTime(), nullptr);
    EXPECT_EQ(pFrame->GetStartTime()->GetTotalFrames(), 0);
    EXPECT_EQ(pFrame->GetEndTime()->GetTotalSeconds(), 1);
    EXPECT_EQ(pFrame->GetEndTime()->GetFrameNumber(), 0);
    EXPECT_EQ(editedSound(), pSound);
    EXPECT_EQ(::GetWindow(SndEditorWindow()->GetSafeHwnd(), GW_OWNER), m_main.GetSafeHwnd());
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_OBJECT);

    const std::vector<BYTE> after = storedBytes();
    EXPECT_NE(after, before);
    for (int nRound = 0; nRound < 2; ++nRound) {
        command(ID_EDIT_UNDO);
        EXPECT_EQ(pSlide->GetChildCount(), nChildren) << nRound;
        EXPECT_EQ(storedBytes(), before) << nRound;
        command(ID_EDIT_REDO);
        EXPECT_EQ(pSlide->GetChildAt(nChildren), pFrame) << nRound;
        EXPECT_EQ(storedBytes(), after) << nRound;
    }
}

// Deleting sounds takes the selected sounds out of the presentation's own sounds in one undo
// step named as a deletion; sounds on slides and unselected sounds stay.
TEST_F(ShowViewSoundTest, DeleteSoundsTakesTheSelectedPresentationSoundsInOneStep)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    CGroupFrame* pSounds = m_pDoc->GetSoundGroup();
    ASSERT_NE(pSounds, nullptr);
    ASSERT_NE(pSounds->GetOwnSelection(), nullptr);
    const int nSlideChildren = pSlide->GetChildCount() + 1;
    WSoundObjectFrame* pOnSlide = addSound(pSlide);
    WSoundObjectFrame* pA = addSound(pSounds);
    WSoundObjectFrame* pB = addSound(pSounds);
    WSoundObjectFrame* pC = addSound(pSounds);
    const std::vector<CFrame*> all = {pA, pB, pC};
    const auto soundsLeft = [&] {
        std::vector<CFrame*> left;
        for (int i = 0; i < pSounds->GetChildCount(); ++i)
            left.push_back(pSounds->GetChildAt(i));
        return left;
    };
    struct Case {
        const char* name;
        std::vector<CFrame*> selected; // in the sound group
        std::vector<CFrame*> left;
    };
    const Case cases[] = {
        {"two of three selected", {pA, pC}, {pB}},
        {"the sound on the slide selected in the view", {}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pView->GetSelection()->DeselectAll(1);
        m_pView->GetSelection()->Select(pOnSlide, 1, 1, 1);
        pSounds->GetOwnSelection()->DeselectAll(0);
        for (CFrame* pFrame : c.selected)
            pSounds->GetOwnSelection()->Select(pFrame, 1, 0, 1);
        const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
        command(ID_SOUND_DELETE);
        EXPECT_EQ(soundsLeft(), c.left);
        EXPECT_EQ(pSlide->GetChildCount(), nSlideChildren);
        if (c.left.size() == all.size())
            continue;
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps + 1);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_DELETE);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(soundsLeft(), all);
    }
    // Without sounds in the presentation nothing happens.
    for (CFrame* pFrame : all)
        pSounds->RemoveChild(pFrame);
    command(ID_SOUND_DELETE);
    EXPECT_EQ(pSounds->GetChildCount(), 0);
    EXPECT_EQ(pSlide->GetChildCount(), nSlideChildren);
    m_pView->GetSelection()->DeselectAll(1);
}

TEST_F(ShowViewSoundTest, EditorAndOutputCommandsActOnTheTargetSoundOnly)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    WSoundObjectFrame* pOnSlide = addSound(pSlide);
    CGroupFrame* pSounds = m_pDoc->GetSoundGroup();
    ASSERT_NE(pSounds, nullptr);
    ASSERT_NE(pSounds->GetOwnSelection(), nullptr);
    addSound(pSounds); // first in the group, never selected
    WSoundObjectFrame* pInGroup = addSound(pSounds);

    struct Case {
        const char* name;
        std::vector<CFrame*> selected;  // in the view, in order
        CFrame* pGroupSelected;         // in the sound group
        WSoundObjectFrame* pTarget;     // null: no sound is acted on
    };
    const Case cases[] = {
        {"a selected sound", {pOnSlide}, pInGroup, pOnSlide},
        {"a shape first, then a sound", {m_pShape, pOnSlide}, pInGroup, nullptr},
        {"nothing selected: the group's selected sound", {}, pInGroup, pInGroup},
        {"nothing selected anywhere", {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(1);
        for (CFrame* pFrame : c.selected)
            pSelection->Select(pFrame, 1, 1, 1);
        pSounds->GetOwnSelection()->DeselectAll(0);
        if (c.pGroupSelected)
            pSounds->GetOwnSelection()->Select(c.pGroupSelected, 1, 0, 1);
        WWaveObject* pExpected = c.pTarget ? dynamic_cast<WWaveObject*>(c.pTarget->GetSound()) : nullptr;

        command(ID_SOUND_EDIT);
        EXPECT_EQ(editedSound(), pExpected);
        closeEditor();

        int nDialogs = 0;
        HWND hOwner = nullptr;
        m_main.m_steps.push_back([&](HWND hDialog) {
            ++nDialogs;
            hOwner = ::GetWindow(hDialog, GW_OWNER);
            ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
        });
        command(ID_SOUND_OUTPUT);
        EXPECT_EQ(nDialogs, pExpected ? 1 : 0);
        if (pExpected) {
            EXPECT_EQ(hOwner, m_main.GetSafeHwnd());
        }
        m_main.m_steps.clear();
    }
    m_pView->GetSelection()->DeselectAll(1);
}

} // namespace
} // namespace viewtest
