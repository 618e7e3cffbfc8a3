// The actor group dialog in the running application: its lists, its buttons, and OK as one
// undo step that makes, changes or dissolves an actor group; Cancel changes nothing.
#include "animation/actorgroupdlg.h"

#include "tests/app/apptestsupport.h"

#include "animation/celselection.h"
#include "animation/celsequence.h"
#include "document/actorgroupframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/window/commctrl.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

class ActorGroupDlgTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        m_pPage = m_pView->GetActivePage();
        ASSERT_NE(m_pPage, nullptr);
        m_nBefore = m_pPage->GetChildCount();
    }

    // Three rectangles of different sizes and places on the page; the listed frames' running
    // numbers follow the page's own frames (its placeholders).
    void AddShapes()
    {
        const WorldRect rects[] = {{-500000, 400000, -300000, 200000},
                                   {0, 300000, 400000, 100000},
                                   {200000, -100000, 300000, -400000}};
        for (const WorldRect& r : rects)
            m_shapes.push_back(AddRedRectangle(m_pView, r));
    }
    void Select(std::initializer_list<CFrame*> frames)
    {
        m_pView->GetSelection()->DeselectAll(0);
        for (CFrame* pFrame : frames)
            m_pView->GetSelection()->Select(pFrame, 1, 0, 1);
    }
    static std::vector<std::string> Labels(HWND hDlg, int nId)
    {
        std::vector<std::string> labels;
        HWND hList = ::GetDlgItem(hDlg, nId);
        const int n = static_cast<int>(::SendMessage(hList, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            LVITEM item{};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            ::SendMessage(hList, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            labels.push_back(text);
        }
        return labels;
    }
    static void SelectItem(HWND hDlg, int nId, int nItem)
    {
        HWND hList = ::GetDlgItem(hDlg, nId);
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessage(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&state));
        ::SetFocus(hList);
        NMHDR click{hList, static_cast<UINT_PTR>(nId), static_cast<UINT>(NM_CLICK)};
        ::SendMessage(hDlg, WM_NOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&click));
    }
    static void Click(HWND hDlg, int nId)
    {
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
    }
    static bool Enabled(HWND hDlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(hDlg, nId)) != FALSE; }
    WorldRect RectOf(CFrame* pFrame)
    {
        WorldRect r;
        pFrame->GetRectAtTime(&r, nullptr);
        return r;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CPageFrame* m_pPage = nullptr;
    int m_nBefore = 0;
    std::vector<CDrawObjectFrame*> m_shapes;
};

TEST_F(ActorGroupDlgTest, TwoSelectedFramesBecomeAGroupOnTheFirstOnesCornerInOneStep)
{
    AddShapes();
    Select({m_shapes[2], m_shapes[0]});
    const WorldRect first = RectOf(m_shapes[0]), third = RectOf(m_shapes[2]);
    std::vector<std::string> members, candidates;
    RunInNextDialog([&](HWND hDlg) {
        members = Labels(hDlg, WCreateActorGroupDlg::IDC_MEMBERS);
        candidates = Labels(hDlg, WCreateActorGroupDlg::IDC_CANDIDATES);
        EXPECT_TRUE(Enabled(hDlg, IDOK));
        ::SetDlgItemText(hDlg, WCreateActorGroupDlg::IDC_NAME, "Walker");
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CREATE_ACTOR_GROUP);
    // Members in page order, whatever the order of selecting; unnamed drawings by their type
    // and running number.
    const int n = m_nBefore;
    EXPECT_EQ(members, (std::vector<std::string>{"Drawing " + std::to_string(n + 1), "Drawing " + std::to_string(n + 3)}));
    EXPECT_EQ(candidates.back(), "Drawing " + std::to_string(n + 2));

    ASSERT_EQ(m_pPage->GetChildCount(), m_nBefore + 2);
    auto* pGroup = dynamic_cast<WActorGroupFrame*>(m_pPage->GetChildAt(m_pPage->GetChildCount() - 1));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(pGroup->GetChildAt(0), m_shapes[0]);
    EXPECT_EQ(pGroup->GetChildAt(1), m_shapes[2]);
    EXPECT_EQ(pGroup->GetNameRef(), CString("Walker"));
    EXPECT_NE(pGroup->GetAnimObject(), nullptr);
    // The second member moved onto the first one's top-left corner, keeping its size.
    const WorldRect moved = RectOf(m_shapes[2]);
    EXPECT_EQ(moved.left, first.left);
    EXPECT_EQ(moved.top, first.top);
    EXPECT_EQ(moved.right - moved.left, third.right - third.left);
    EXPECT_TRUE(m_pView->GetSelection()->HasMember(pGroup));

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pPage->GetChildCount(), m_nBefore + 3);
    EXPECT_EQ(m_shapes[2]->GetParent(), m_pPage);
    const WorldRect back = RectOf(m_shapes[2]);
    EXPECT_EQ(back.left, third.left);
    EXPECT_EQ(back.top, third.top);
}

TEST_F(ActorGroupDlgTest, OneMemberIsRefusedAndCancelChangesNothing)
{
    AddShapes();
    Select({m_shapes[1]});
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    RunInNextDialog([&](HWND hDlg) {
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        // The warning leaves the dialog open: a second step cancels it.
        RunInNextDialog([](HWND hAgain) { ::PostMessage(hAgain, WM_COMMAND, IDCANCEL, 0); });
    });
    Command(ID_CREATE_ACTOR_GROUP);
    EXPECT_TRUE(SawMessageBox("at least two"));
    EXPECT_EQ(m_pPage->GetChildCount(), m_nBefore + 3);
    EXPECT_EQ(m_shapes[1]->GetParent(), m_pPage);
}

// Editing the selected group: a member removed with the button goes back among the candidates
// and to the page, a kind-0 cel past the new cel count becomes the last cel; removing every
// member asks first and dissolves the group.
TEST_F(ActorGroupDlgTest, EditingAGroupChangesItsCelsOrDissolvesIt)
{
    AddShapes();
    Select({m_shapes[0], m_shapes[1], m_shapes[2]});
    RunInNextDialog([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
    Command(ID_CREATE_ACTOR_GROUP);
    auto* pGroup = dynamic_cast<WActorGroupFrame*>(m_pPage->GetChildAt(m_pPage->GetChildCount() - 1));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    auto* pSequence = new WCelSequence;
    auto* pSegment = new WCelSeqSegment(new WStartEndSelection(2, 2, 0));
    pSegment->SetMode(0);
    pSequence->AddSegment(pSegment, 0);
    pGroup->SetCelSequence(pSequence);

    std::vector<std::string> members, candidates;
    bool bRemoveOnWithoutFocus = true, bRemoveOnWithFocus = false;
    RunInNextDialog([&](HWND hDlg) {
        members = Labels(hDlg, WCreateActorGroupDlg::IDC_MEMBERS);
        bRemoveOnWithoutFocus = Enabled(hDlg, WCreateActorGroupDlg::IDC_REMOVE);
        SelectItem(hDlg, WCreateActorGroupDlg::IDC_MEMBERS, 1);
        bRemoveOnWithFocus = Enabled(hDlg, WCreateActorGroupDlg::IDC_REMOVE);
        Click(hDlg, WCreateActorGroupDlg::IDC_REMOVE);
        candidates = Labels(hDlg, WCreateActorGroupDlg::IDC_CANDIDATES);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CREATE_ACTOR_GROUP);
    EXPECT_EQ(members.size(), 3u);
    EXPECT_FALSE(bRemoveOnWithoutFocus);
    EXPECT_TRUE(bRemoveOnWithFocus);
    ASSERT_FALSE(candidates.empty());
    ASSERT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(m_shapes[1]->GetParent(), m_pPage);
    auto* pCels = dynamic_cast<WStartEndSelection*>(pSegment->GetSelection());
    ASSERT_NE(pCels, nullptr);
    EXPECT_EQ(pCels->GetStart(), 1);

    platform::WinTestAnswerMessageBox(nullptr, IDYES);
    RunInNextDialog([&](HWND hDlg) {
        for (int i = 0; i < 2; ++i)
            SelectItem(hDlg, WCreateActorGroupDlg::IDC_MEMBERS, i);
        Click(hDlg, WCreateActorGroupDlg::IDC_REMOVE);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CREATE_ACTOR_GROUP);
    EXPECT_TRUE(SawMessageBox("Dissolve"));
    EXPECT_EQ(m_pPage->GetChildCount(), m_nBefore + 3);
    for (CDrawObjectFrame* pShape : m_shapes)
        EXPECT_EQ(pShape->GetParent(), m_pPage);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pPage->GetChildCount(), m_nBefore + 2);
    EXPECT_EQ(m_shapes[0]->GetParent(), pGroup);
}

} // namespace
