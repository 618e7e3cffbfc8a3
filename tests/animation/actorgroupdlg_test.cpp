// The actor group and cel sequence dialogs in the running application, opened from their
// commands: the lists and buttons of the one, the kinds, speeds, cel box and preview of the
// other, and OK as one undo step that makes, changes or dissolves an actor group or gives it
// the edited cel sequence; Cancel changes nothing.
#include "animation/actorgroupdlg.h"
#include "animation/celsequencedlg.h"

#include "tests/app/apptestsupport.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "document/actorgroupframe.h"
#include "document/anim/celselection.h"
#include "document/anim/celsequence.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/gdi/gdi.h"
#include "platform/window/commctrl.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "views/animpreview.h"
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
    // The screen point of an item of a list, or below its items for -1.
    static POINT ItemPoint(HWND hDlg, int nId, int nItem)
    {
        HWND hList = ::GetDlgItem(hDlg, nId);
        RECT r{};
        if (nItem >= 0) {
            r.left = LVIR_LABEL;
            ::SendMessage(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&r));
        } else {
            ::GetClientRect(hList, &r);
            r.top = r.bottom - 6;
        }
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(hList, &pt);
        return pt;
    }
    // A press, a move in two steps and a release of the left button, as the mouse makes them.
    static void DragWithMouse(POINT from, POINT to)
    {
        platform::WinInjectMouseMove(from.x, from.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        platform::WinPumpMessages();
        platform::WinInjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2 + 1);
        platform::WinPumpMessages();
        platform::WinInjectMouseMove(to.x, to.y);
        platform::WinPumpMessages();
        platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
        platform::WinPumpMessages();
    }
    static bool Enabled(HWND hDlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(hDlg, nId)) != FALSE; }
    // No control of the dialog lies over another: each label, list and button can be read and
    // pressed whole.
    static void ExpectControlsApart(HWND hDlg)
    {
        std::vector<std::pair<int, RECT>> controls;
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            RECT r{};
            ::GetWindowRect(h, &r);
            controls.emplace_back(::GetDlgCtrlID(h), r);
        }
        ASSERT_GT(controls.size(), 1u);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT both{};
                EXPECT_FALSE(::IntersectRect(&both, &controls[i].second, &controls[j].second))
                    << "controls " << controls[i].first << " and " << controls[j].first;
            }
    }
    // The start of the first segment's cels of the group's sequence, -1 without one.
    static LONG FirstCels(WActorGroupFrame* pGroup, LONG* pEnd = nullptr)
    {
        WCelSequence* pSequence = pGroup->GetCelSequence();
        WCelSeqSegment* pSegment = pSequence && pSequence->GetSegmentCount() > 0 ? pSequence->GetSegment(0) : nullptr;
        auto* pCels = pSegment ? dynamic_cast<WStartEndSelection*>(pSegment->GetSelection()) : nullptr;
        if (pEnd)
            *pEnd = pCels ? pCels->GetEnd() : -1;
        return pCels ? pCels->GetStart() : -1;
    }
    // The three shapes made into a group by the dialog, which leaves it selected alone.
    WActorGroupFrame* MakeGroupOfThree()
    {
        AddShapes();
        Select({m_shapes[0], m_shapes[1], m_shapes[2]});
        RunInNextDialog([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
        Command(ID_CREATE_ACTOR_GROUP);
        return dynamic_cast<WActorGroupFrame*>(m_pPage->GetChildAt(m_pPage->GetChildCount() - 1));
    }
    static std::vector<std::string> ListLines(HWND hDlg, int nId)
    {
        std::vector<std::string> lines;
        const int n = static_cast<int>(::SendDlgItemMessage(hDlg, nId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            ::SendDlgItemMessage(hDlg, nId, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    // Chooses a line of the kind list as a click does.
    static void ChooseKind(HWND hDlg, int nLine)
    {
        ::SendDlgItemMessage(hDlg, WCelSequenceDlg::IDC_KINDS, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(WCelSequenceDlg::IDC_KINDS, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, WCelSequenceDlg::IDC_KINDS)));
    }
    static void ClickRadio(HWND hDlg, int nId)
    {
        ::CheckRadioButton(hDlg, WCelSequenceDlg::IDC_SPEED_FIRST, WCelSequenceDlg::IDC_SPEED_LAST, nId);
        Click(hDlg, nId);
    }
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
        ExpectControlsApart(hDlg);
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

// Dragging items with the mouse: within the member list it reorders the members, from the
// candidates it inserts them at the drop point, from the members to the candidates it takes
// them out, and a release outside both lists changes nothing. OK makes the group in the
// member list's order.
TEST_F(ActorGroupDlgTest, DraggingItemsMovesThemBetweenAndWithinTheLists)
{
    AddShapes();
    const int n = m_nBefore;
    const std::string d1 = "Drawing " + std::to_string(n + 1), d2 = "Drawing " + std::to_string(n + 2),
                      d3 = "Drawing " + std::to_string(n + 3);
    enum { Members = WCreateActorGroupDlg::IDC_MEMBERS, Candidates = WCreateActorGroupDlg::IDC_CANDIDATES,
           Name = WCreateActorGroupDlg::IDC_NAME };
    struct Case {
        const char* name;
        int nFrom, nItem; // the item; -1 for the last candidate
        int nTo, nAt;     // the item dropped on; -1 below the items
        std::vector<std::string> members;
    } cases[] = {
        {"ReorderMembers", Members, 1, Members, 0, {d3, d1}},
        {"OntoItself", Members, 1, Members, 1, {d1, d3}},
        {"CandidateBetweenMembers", Candidates, -1, Members, 1, {d1, d2, d3}},
        {"CandidateBelowMembers", Candidates, -1, Members, -1, {d1, d3, d2}},
        {"MemberToCandidates", Members, 0, Candidates, 0, {d3}},
        {"ReleasedOutside", Members, 0, Name, 0, {d1, d3}},
    };
    for (const Case& c : cases) {
        Select({m_shapes[0], m_shapes[2]});
        std::vector<std::string> members;
        RunInNextDialog([&](HWND hDlg) {
            int nItem = c.nItem;
            if (nItem < 0)
                nItem = static_cast<int>(::SendDlgItemMessage(hDlg, Candidates, LVM_GETITEMCOUNT, 0, 0)) - 1;
            POINT to{};
            if (c.nTo == Name) {
                RECT r = WindowOnScreen(::GetDlgItem(hDlg, Name));
                to = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            } else {
                to = ItemPoint(hDlg, c.nTo, c.nAt);
            }
            DragWithMouse(ItemPoint(hDlg, c.nFrom, nItem), to);
            members = Labels(hDlg, Members);
            EXPECT_EQ(::GetCapture(), nullptr) << c.name;
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        Command(ID_CREATE_ACTOR_GROUP);
        EXPECT_EQ(members, c.members) << c.name;
    }

    // The reordered members make the group in that order, on the corner of the new first.
    Select({m_shapes[0], m_shapes[2]});
    const WorldRect third = RectOf(m_shapes[2]);
    RunInNextDialog([&](HWND hDlg) {
        DragWithMouse(ItemPoint(hDlg, Members, 1), ItemPoint(hDlg, Members, 0));
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CREATE_ACTOR_GROUP);
    auto* pGroup = dynamic_cast<WActorGroupFrame*>(m_pPage->GetChildAt(m_pPage->GetChildCount() - 1));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(pGroup->GetChildAt(0), m_shapes[2]);
    EXPECT_EQ(pGroup->GetChildAt(1), m_shapes[0]);
    EXPECT_EQ(RectOf(m_shapes[0]).left, third.left);
    EXPECT_EQ(RectOf(m_shapes[0]).top, third.top);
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
    EXPECT_EQ(FirstCels(pGroup), 1);
    // Undo gives the group its three cels and the cel it showed back.
    Command(ID_EDIT_UNDO);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    EXPECT_EQ(FirstCels(pGroup), 2);
    Command(ID_EDIT_REDO);
    ASSERT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(FirstCels(pGroup), 1);
    Select({pGroup});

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

// The kinds in their order, the controls each kind uses, and OK giving the group the edited
// sequence as one undo step: the group had none, and undo takes the new one away again.
TEST_F(ActorGroupDlgTest, TheCelSequenceDialogGivesTheGroupItsSequenceInOneStep)
{
    WActorGroupFrame* pGroup = MakeGroupOfThree();
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetCelSequence(), nullptr);
    std::vector<std::string> kinds;
    bool bCelOnForLoop = true, bSpeedOnForLoop = false, bCelOnForSingle = false, bSpeedOnForSingle = true;
    RunInNextDialog([&](HWND hDlg) {
        kinds = ListLines(hDlg, WCelSequenceDlg::IDC_KINDS);
        // A new segment loops.
        EXPECT_EQ(::SendDlgItemMessage(hDlg, WCelSequenceDlg::IDC_KINDS, LB_GETCURSEL, 0, 0), 1);
        bCelOnForLoop = Enabled(hDlg, WCelSequenceDlg::IDC_CEL);
        bSpeedOnForLoop = Enabled(hDlg, WCelSequenceDlg::IDC_SPEED_FIRST);
        ChooseKind(hDlg, 0);
        bCelOnForSingle = Enabled(hDlg, WCelSequenceDlg::IDC_CEL);
        bSpeedOnForSingle = Enabled(hDlg, WCelSequenceDlg::IDC_SPEED_LAST);
        TypeInNumbox(hDlg, WCelSequenceDlg::IDC_CEL, "3");
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CEL_SEQUENCE);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Single Cel", "Loop", "Reverse", "Ping-Pong", "Random"}));
    EXPECT_FALSE(bCelOnForLoop);
    EXPECT_TRUE(bSpeedOnForLoop);
    EXPECT_TRUE(bCelOnForSingle);
    EXPECT_FALSE(bSpeedOnForSingle);
    WCelSequence* pSequence = pGroup->GetCelSequence();
    ASSERT_NE(pSequence, nullptr);
    ASSERT_EQ(pSequence->GetSegmentCount(), 1);
    WCelSeqSegment* pSegment = pSequence->GetSegment(0);
    EXPECT_EQ(pSegment->GetMode(), WCelSeqSegment::CelModeFirst);
    LONG nEnd = -1;
    EXPECT_EQ(FirstCels(pGroup, &nEnd), 2);
    EXPECT_EQ(nEnd, 2);
    // The segment lasts as long as the slide.
    EXPECT_EQ(pSegment->GetDuration().GetTotalFrames(), m_pDoc->GetCurrentSlide()->GetEndTime()->GetTotalFrames());
    EXPECT_EQ(pSequence->GetCelAt(0), 2);
    EXPECT_EQ(pGroup->GetCurrentCel(nullptr), pGroup->GetChildAt(0));

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pGroup->GetCelSequence(), nullptr);
    EXPECT_EQ(pGroup->GetParent(), m_pPage);
    Command(ID_EDIT_REDO);
    ASSERT_NE(pGroup->GetCelSequence(), nullptr);
    EXPECT_EQ(FirstCels(pGroup), 2);
}

// A running kind takes every cel at the chosen speed; the cel box never goes below 1 or past
// the cel count; Cancel leaves the sequence and the undo history as they were.
TEST_F(ActorGroupDlgTest, TheCelSequenceDialogKeepsItsCelInRangeAndCancelChangesNothing)
{
    WActorGroupFrame* pGroup = MakeGroupOfThree();
    ASSERT_NE(pGroup, nullptr);
    struct Case {
        const char* typed;
        LONG nCel;
    } cases[] = {{"0", 0}, {"9", 2}, {"2", 1}};
    for (const Case& c : cases) {
        RunInNextDialog([&](HWND hDlg) {
            ChooseKind(hDlg, 0);
            TypeInNumbox(hDlg, WCelSequenceDlg::IDC_CEL, c.typed);
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        Command(ID_CEL_SEQUENCE);
        EXPECT_EQ(FirstCels(pGroup), c.nCel) << c.typed;
    }
    RunInNextDialog([&](HWND hDlg) {
        char shown[16] = {};
        ::GetWindowText(::GetDlgItem(NbxFromItem(hDlg, WCelSequenceDlg::IDC_CEL)->m_hWnd, WNumbox::IDC_INLINE_EDIT), shown,
                        sizeof(shown));
        EXPECT_STREQ(shown, "2");
        ChooseKind(hDlg, 3);
        ClickRadio(hDlg, WCelSequenceDlg::IDC_SPEED_FIRST + 2);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CEL_SEQUENCE);
    WCelSeqSegment* pSegment = pGroup->GetCelSequence()->GetSegment(0);
    EXPECT_EQ(pSegment->GetMode(), WCelSeqSegment::CelModePingPong);
    EXPECT_EQ(pSegment->GetSpeed(), 2);
    LONG nEnd = -1;
    EXPECT_EQ(FirstCels(pGroup, &nEnd), 0);
    EXPECT_EQ(nEnd, 2);

    WCelSequence* pBefore = pGroup->GetCelSequence();
    RunInNextDialog([&](HWND hDlg) {
        ChooseKind(hDlg, 4);
        ClickRadio(hDlg, WCelSequenceDlg::IDC_SPEED_FIRST);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_CEL_SEQUENCE);
    EXPECT_EQ(pGroup->GetCelSequence(), pBefore);
    EXPECT_EQ(pSegment->GetMode(), WCelSeqSegment::CelModePingPong);
    EXPECT_EQ(pSegment->GetSpeed(), 2);
    // The last step is still the ping-pong one.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(FirstCels(pGroup), 1);
}

// The preview plays copies of the page's actor groups with the settings as they stand, the
// whole page fitted into its pane without scroll bars; the group itself keeps its sequence
// until OK.
TEST_F(ActorGroupDlgTest, TheCelSequencePreviewPlaysCopiesWithTheSettings)
{
    WActorGroupFrame* pGroup = MakeGroupOfThree();
    ASSERT_NE(pGroup, nullptr);
    bool bPlaying = false, bCopyShown = false, bCopyHasSettings = false;
    RunInNextDialog([&](HWND hDlg) {
        ChooseKind(hDlg, 0);
        TypeInNumbox(hDlg, WCelSequenceDlg::IDC_CEL, "2");
        ::CheckDlgButton(hDlg, WCelSequenceDlg::IDC_PREVIEW, BST_CHECKED);
        Click(hDlg, WCelSequenceDlg::IDC_PREVIEW);
        CAnimPreview* pPreview = nullptr;
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h && !pPreview; h = ::GetWindow(h, GW_HWNDNEXT))
            if (HWND hView = ::GetWindow(h, GW_CHILD))
                pPreview = dynamic_cast<CAnimPreview*>(CWnd::FromHandlePermanent(hView));
        ASSERT_NE(pPreview, nullptr);
        bPlaying = pPreview->GetPlayState() == WAnimView::PlayingForward;
        auto* pCopies = dynamic_cast<CGroupFrame*>(pPreview->GetSource());
        auto* pCopy = pCopies && pCopies->GetChildCount() == 1
                          ? dynamic_cast<WActorGroupFrame*>(pCopies->GetChildAt(0))
                          : nullptr;
        bCopyShown = pCopy && pCopy != pGroup;
        bCopyHasSettings = bCopyShown && pCopy->GetCelSequence() && pCopy->GetCelSequence()->GetCelAt(0) == 1;
        EXPECT_EQ(pGroup->GetCelSequence(), nullptr);
        // The preview fits the page into its pane: the pane's middle is the page's.
        pPreview->UpdateWindow();
        const RECT pane = ClientOnScreen(pPreview->m_hWnd);
        EXPECT_EQ(ScreenPixel((pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2), RGB(255, 255, 255));
        EXPECT_EQ(::GetWindowLong(pPreview->m_hWnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
        Shoot("preview");
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_CEL_SEQUENCE);
    EXPECT_TRUE(bPlaying);
    EXPECT_TRUE(bCopyShown);
    EXPECT_TRUE(bCopyHasSettings);
    EXPECT_EQ(FirstCels(pGroup), 1);
}

// The command runs only for a single selected actor group: with two frames selected no dialog
// opens (an unexpected dialog would fail the test).
TEST_F(ActorGroupDlgTest, TheCelSequenceCommandNeedsOneActorGroup)
{
    AddShapes();
    Select({m_shapes[0], m_shapes[1]});
    EXPECT_FALSE(WCelSequenceDlg::CanRun(m_pView));
    Command(ID_CEL_SEQUENCE);
    Select({m_shapes[0]});
    EXPECT_FALSE(WCelSequenceDlg::CanRun(m_pView));
}

} // namespace
