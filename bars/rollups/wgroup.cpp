// WGroup: members, showing, layout, rolling up and down, the group's commands and its saved
// form. The non-client area is in wgroupframe.cpp.
#include "bars/rollups/wgroup.h"

#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup_internal.h"
#include "bars/rollups/wrollup.h"
#include "bars/rollups/wrollupmanager.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/ddx.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/system/clock.h"
#include "platform/window/commctrl.h"

#include <cstdint>

IMPLEMENT_SERIAL(WGroup, WDialog, 1)

BEGIN_MESSAGE_MAP(WGroup, WDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SYSCOMMAND()
    ON_WM_GETMINMAXINFO()
    ON_NOTIFY(TVN_SELCHANGED, IDC_ROLLUP_GROUP_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_ROLLUP_GROUP_TREE, OnTreeBeginDrag)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_ROLLUP_GROUP_TREE, OnTreeBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_ROLLUP_GROUP_TREE, OnTreeEndLabelEdit)
END_MESSAGE_MAP()

namespace {

constexpr int kTitleLimit = 127;
constexpr int kMenuTitleLimit = 30;
// Distance of a taken-out group from the group it came from.
constexpr int kTakeOutOffset = 20;

int heightOf(const RECT& r)
{
    return r.bottom - r.top;
}

int widthOf(const RECT& r)
{
    return r.right - r.left;
}

// Waits until the tick count changes (on the virtual clock of tests: moves it on).
void waitForTick()
{
    DWORD start = ::GetTickCount();
    while (::GetTickCount() == start)
        ::Sleep(1);
}

} // namespace

WGroup::WGroup() : WDialog(IDD_ROLLUP_GROUP, nullptr) {}

WGroup::WGroup(WRollupManager* manager, CWnd* frame, int groupId, UINT titleStringId, int rolledUp, int docked,
               int savedValue, int savedFlag, int side)
    : WDialog(IDD_ROLLUP_GROUP, frame), m_pManager(manager), m_groupId(groupId), m_titleStringId(titleStringId),
      m_savedFlag(savedFlag), m_rolledUp(rolledUp), m_savedValue(savedValue), m_docked(docked), m_side(side),
      m_pFrame(frame)
{
    if (titleStringId != 0)
        m_title = CString(ResLoadString(titleStringId)).Left(kTitleLimit);
}

WGroup::~WGroup()
{
    for (int i = 0; i < GetMemberCount(); ++i) {
        WRollup* rollup = GetMember(i);
        if (rollup != nullptr && (m_deletePersistent != 0 || !rollup->IsPersistent()))
            delete rollup;
    }
    m_members.RemoveAll();
    m_pCurrent = nullptr;
    if (HasWindow())
        DestroyWindow();
}

WRollup* WGroup::GetMember(int index) const
{
    if (index < 0 || index >= GetMemberCount())
        return nullptr;
    return static_cast<WRollup*>(m_members.GetAt(index));
}

WRollup* WGroup::FindRollup(int rollupId) const
{
    for (int i = 0; i < GetMemberCount(); ++i)
        if (GetMember(i)->m_rollupId == rollupId)
            return GetMember(i);
    return nullptr;
}

RECT WGroup::WindowRectInFrame() const
{
    if (!HasWindow())
        return m_savedRect;
    RECT r{};
    GetWindowRect(&r);
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->ScreenToClient(&r);
    return r;
}

void WGroup::updateSavedRect()
{
    if (HasWindow())
        m_savedRect = WindowRectInFrame();
}

// ---------------------------------------------------------------------------------------------
// Saved form

void WGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        updateSavedRect();
        ar << m_title;
        ar << static_cast<WORD>(m_titleStringId) << static_cast<WORD>(m_groupId) << static_cast<WORD>(m_windowOpen)
           << static_cast<WORD>(m_savedFlag) << static_cast<WORD>(m_rolledUp) << static_cast<WORD>(m_savedValue)
           << static_cast<WORD>(m_docked) << static_cast<WORD>(m_showList) << static_cast<WORD>(m_pinned)
           << static_cast<WORD>(m_side) << static_cast<WORD>(m_deletePersistent);
        RollupStoreRect(ar, m_savedRect);
        // A group without members stores 0: no roll-up has that id in this program.
        WRollup* current = m_pCurrent != nullptr ? m_pCurrent : GetMember(0);
        ar << static_cast<WORD>(current != nullptr ? current->m_rollupId : 0);
        if (GetMemberCount() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<WORD>(GetMemberCount());
        for (int i = 0; i < GetMemberCount(); ++i)
            ar << GetMember(i);
        return;
    }
    ar >> m_title;
    m_title = m_title.Left(kTitleLimit);
    m_titleStringId = static_cast<UINT>(RollupLoadWord(ar));
    // Groups made by taking members out have the id -1, stored as 0xFFFF.
    m_groupId = static_cast<int16_t>(RollupLoadWord(ar));
    m_windowOpen = RollupLoadWord(ar);
    m_savedFlag = RollupLoadWord(ar);
    m_rolledUp = RollupLoadWord(ar);
    m_savedValue = RollupLoadWord(ar);
    m_docked = RollupLoadWord(ar);
    m_showList = RollupLoadWord(ar);
    m_pinned = RollupLoadWord(ar);
    m_side = RollupLoadWord(ar);
    m_deletePersistent = RollupLoadWord(ar);
    RollupLoadRect(ar, m_savedRect);
    int currentId = RollupLoadWord(ar);
    int count = RollupLoadWord(ar);
    // Each member takes at least its 16-bit reference.
    ar.EnsureAvailable(static_cast<ULONGLONG>(count) * sizeof(WORD));
    m_pCurrent = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* rollup = static_cast<WRollup*>(ar.ReadNewObject(RUNTIME_CLASS(WRollup)));
        if (rollup == nullptr)
            continue;
        rollup->m_pGroup = this;
        m_members.Add(rollup);
        if (m_pCurrent == nullptr && rollup->m_rollupId == currentId)
            m_pCurrent = rollup;
    }
}

// ---------------------------------------------------------------------------------------------
// Window and members

BOOL WGroup::EnsureWindow()
{
    if (m_windowOpen != 0 && HasWindow())
        return TRUE;
    // The member list is a common control.
    ::InitCommonControls();
    if (!Create(IDD_ROLLUP_GROUP, m_pFrame))
        return FALSE;
    m_windowOpen = 1;
    if (m_title.IsEmpty() && m_pManager != nullptr) {
        char name[WRollupManager::kGroupNameBuffer] = {};
        if (m_pManager->NextGroupName(name)) {
            m_title = name;
            PaintFrame();
        }
    }
    RECT window{};
    GetWindowRect(&window);
    if (m_placing != 0) {
        SetWindowPos(nullptr, m_placePoint.left, m_placePoint.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (!::IsRectEmpty(&m_savedRect)) {
        POINT corner{m_savedRect.left, m_savedRect.top};
        if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
            m_pFrame->ClientToScreen(&corner);
        SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RebuildTree();
    return TRUE;
}

BOOL WGroup::OnInitDialog()
{
    WDialog::OnInitDialog();
    // The member list takes the layer's dialog font, as the other dialogs of the layer do.
    UiSetDialogFontEx(m_hWnd, reinterpret_cast<LPARAM>(ResGetResourceInstance()), TRUE);
    return TRUE;
}

void WGroup::DoDataExchange(CDataExchange* pDX)
{
    WDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROLLUP_GROUP_TREE, m_tree);
}

void WGroup::RebuildTree()
{
    if (!hasTree())
        return;
    m_tree.DeleteAllItems();
    if (m_title.IsEmpty() && m_pManager != nullptr) {
        char name[WRollupManager::kGroupNameBuffer] = {};
        if (m_pManager->NextGroupName(name)) {
            m_title = name;
            PaintFrame();
        }
    }
    HTREEITEM root = m_tree.InsertRoot(m_title);
    for (int i = 0; i < GetMemberCount(); ++i)
        m_tree.AddRollup(GetMember(i));
    m_tree.Expand(root, TVE_EXPAND);
}

void WGroup::AddRollup(WRollup* rollup)
{
    if (rollup == nullptr)
        return;
    rollup->m_pGroup = this;
    if (rollup->HasWindow() && HasWindow())
        rollup->SetParent(this);
    if (m_pCurrent != nullptr && m_pCurrent != rollup && m_pCurrent->m_open != 0 && m_pCurrent->HasWindow())
        m_pCurrent->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    m_members.Add(rollup);
    m_pCurrent = rollup;
    rollup->EnsureTitle();
    if (hasTree()) {
        m_tree.AddRollup(rollup);
        m_tree.SelectRollup(rollup);
    }
}

void WGroup::RemoveRollup(WRollup* rollup)
{
    for (int i = 0; i < GetMemberCount(); ++i) {
        if (GetMember(i) == rollup) {
            m_members.RemoveAt(i);
            break;
        }
    }
    m_pCurrent = GetMemberCount() > 0 ? GetMember(GetMemberCount() - 1) : nullptr;
    if (hasTree()) {
        if (m_draggedItem != nullptr && m_pDraggedRollup == rollup)
            m_tree.DeleteItem(m_draggedItem);
        else
            m_tree.RemoveRollup(rollup);
        if (GetMemberCount() < 2 && GetMemberCount() > 0)
            m_tree.SelectRollup(GetMember(0));
    }
    RollDown();
}

void WGroup::MoveRollupsFrom(WGroup* other)
{
    if (other == nullptr || other == this)
        return;
    for (int i = 0; i < other->GetMemberCount(); ++i) {
        WRollup* rollup = other->GetMember(i);
        rollup->m_pGroup = this;
        if (rollup->HasWindow() && HasWindow())
            rollup->SetParent(this);
        m_members.Add(rollup);
        m_pCurrent = rollup;
        if (hasTree())
            m_tree.AddRollup(rollup);
    }
    other->m_members.RemoveAll();
    other->m_pCurrent = nullptr;
}

void WGroup::MergeFrom(WGroup* other)
{
    if (other == nullptr || other == this)
        return;
    if (m_pCurrent != nullptr && m_pCurrent->m_open != 0 && m_pCurrent->HasWindow())
        m_pCurrent->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    WRollup* remembered = other->m_pCurrent != nullptr ? other->m_pCurrent : other->GetMember(0);
    int rememberedId = remembered != nullptr ? remembered->m_rollupId : 0;
    MoveRollupsFrom(other);
    WRollup* chosen = remembered != nullptr ? FindRollup(rememberedId) : nullptr;
    if (chosen != nullptr) {
        m_pCurrent = chosen;
        if (hasTree())
            m_tree.SelectRollup(chosen);
    }
    RollDown();
}

void WGroup::Dissolve()
{
    if (m_pManager != nullptr) {
        if (m_docked != 0) {
            m_docked = 0;
            m_pManager->ArrangeSide(this);
        }
        m_pManager->RemoveGroup(this);
    }
    m_deletePersistent = 0;
    delete this;
}

void WGroup::SelectMember(WRollup* rollup)
{
    if (rollup == nullptr || rollup == m_pCurrent)
        return;
    // Selecting the member's item has the same effect, through the list's notification.
    if (hasTree() && m_tree.GetSelectedRollup() != rollup && m_tree.SelectRollup(rollup))
        return;
    activateMember(rollup);
}

void WGroup::activateMember(WRollup* rollup)
{
    if (rollup == nullptr)
        return;
    if (rollup == m_pCurrent) {
        if (rollup->m_open != 0 && rollup->HasWindow())
            rollup->SetFocus();
        return;
    }
    if (m_pCurrent != nullptr && m_pCurrent->m_open != 0 && m_pCurrent->HasWindow() && m_placing == 0)
        m_pCurrent->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    m_pCurrent = rollup;
    if (rollup->HasWindow())
        ShowRollup(rollup, rollup->GetContextObject());
    else if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->SendMessage(WM_COMMAND, static_cast<WPARAM>(rollup->m_commandId), 0);
    if (rollup->m_open != 0 && rollup->HasWindow())
        rollup->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Showing and layout

void WGroup::ShowRollup(WRollup* rollup, CObject* object)
{
    if (rollup == nullptr || !HasWindow())
        return;
    if (rollup->m_open == 0) {
        if (object != nullptr)
            rollup->SetContextObject(object);
        if (rollup->CreateRollupWindow(rollup->m_templateId, this))
            rollup->m_open = 1;
        m_pCurrent = rollup;
        if (hasTree())
            m_tree.SelectRollup(rollup);
    } else if (rollup->IsPersistent() && rollup != m_pCurrent) {
        if (object != nullptr)
            rollup->SetContextObject(object);
        m_pCurrent = rollup;
        if (hasTree())
            m_tree.SelectRollup(rollup);
    }
    if (rollup->m_open != 0 && rollup->IsPersistent())
        rollup->m_destroyOnClose = 0;
    if (!rollup->HasWindow())
        return;
    LayoutForRollup(rollup);
    rollup->ShowWindow(SW_SHOW);
    rollup->SetFocus();
}

void WGroup::setFrameStyleFor(WRollup* rollup)
{
    bool sizing = GetMemberCount() <= 1 && rollup != nullptr && rollup->m_resizable != 0;
    ModifyStyle(WS_THICKFRAME, sizing ? WS_THICKFRAME : 0, SWP_FRAMECHANGED);
}

void WGroup::LayoutForRollup(WRollup* rollup)
{
    if (rollup == nullptr || !HasWindow() || !rollup->HasWindow())
        return;
    RECT rollupRect{};
    rollup->GetWindowRect(&rollupRect);
    SIZE size{widthOf(rollupRect), heightOf(rollupRect)};
    // A roll-up that was sized by the user comes back at that size.
    if (!::IsRectEmpty(&rollup->m_savedRect) &&
        (widthOf(rollup->m_savedRect) != size.cx || heightOf(rollup->m_savedRect) != size.cy))
        size = SIZE{widthOf(rollup->m_savedRect), heightOf(rollup->m_savedRect)};

    int width = size.cx + 12;
    int top = 4;
    int listBottom = 0;
    const bool showList = m_showList != 0 && GetMemberCount() >= 2 && hasTree();
    if (showList) {
        RECT list{};
        m_tree.GetWindowRect(&list);
        ScreenToClient(&list);
        m_tree.SetWindowPos(nullptr, 0, 0, width - 10, heightOf(list), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_tree.ShowWindow(SW_SHOWNOACTIVATE);
        listBottom = list.bottom;
        top = listBottom + 4;
    } else if (hasTree()) {
        m_tree.ShowWindow(SW_HIDE);
    }
    const RECT caption = RollupSharedCaptionRect(this);
    int height = heightOf(caption) + size.cy + 8 + listBottom;
    if (GetMemberCount() <= 1 && rollup->m_resizable != 0)
        height += ::GetSystemMetrics(SM_CYBORDER);
    rollup->SetWindowPos(nullptr, 4, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    RECT window{};
    GetWindowRect(&window);
    int left = (m_docked != 0 && m_side == SideRight) ? window.right - width : window.left;
    SetWindowPos(nullptr, left, window.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_rolledUp = 0;
    setFrameStyleFor(rollup);
    PaintFrame();
    animateHeight(height);
}

void WGroup::AnimationHeights(int h, int target, CDWordArray& heights)
{
    heights.RemoveAll();
    if (h != target + 1) {
        int step = (target - h) / 4 + 1;
        int acceleration = (target - h) / 16 + 1;
        int direction = h <= target ? 1 : -1;
        // Shrinking by a few pixels would give a step away from the target (and a loop that
        // never ends): every step moves toward it and never slows down.
        if (step * direction < 1)
            step = direction;
        if (acceleration * direction < 0)
            acceleration = 0;
        while (h * direction < target * direction) {
            heights.Add(static_cast<DWORD>(h));
            h += step;
            step += acceleration;
        }
    }
    heights.Add(static_cast<DWORD>(target));
}

void WGroup::animateHeight(int target)
{
    if (!HasWindow())
        return;
    RECT window{};
    GetWindowRect(&window);
    CDWordArray heights;
    if (IsWindowVisible())
        AnimationHeights(heightOf(window), target, heights);
    else
        heights.Add(static_cast<DWORD>(target));
    for (int i = 0; i < heights.GetSize(); ++i) {
        int h = static_cast<int>(heights.GetAt(i));
        SetWindowPos(nullptr, 0, 0, widthOf(window), h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (i + 1 < heights.GetSize()) {
            UpdateWindow();
            waitForTick();
            if (!HasWindow())
                return;
        }
    }
}

void WGroup::RollUp(BOOL immediate)
{
    if (m_rolledUp != 0 || !HasWindow())
        return;
    m_rolledUp = 1;
    if (hasTree())
        m_tree.ShowWindow(SW_HIDE);
    const RECT caption = RollupSharedCaptionRect(this);
    int target = heightOf(caption);
    RECT window{};
    GetWindowRect(&window);
    int height = immediate ? target : heightOf(window);
    if (m_side == SideLeft) {
        SetWindowPos(nullptr, 0, 0, widthOf(window), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (m_docked != 0) {
        int width = widthOf(caption);
        SetWindowPos(nullptr, window.right - width, window.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_pCurrent != nullptr && m_pCurrent->m_resizable != 0) {
        ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
        PaintFrame();
    }
    if (!immediate)
        animateHeight(target);
}

BOOL WGroup::RollUpCommand()
{
    if (m_pCurrent != nullptr && !m_pCurrent->IsPersistent() && m_pCurrent->HasWindow()) {
        int32_t refuse = 0;
        m_pCurrent->SendMessage(WM_ROLLUP_QUERYCLOSE, 0, reinterpret_cast<LPARAM>(&refuse));
        if (refuse != 0)
            return FALSE;
    }
    if (m_pCurrent != nullptr && m_pCurrent->HasWindow())
        m_pCurrent->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    RollUp(FALSE);
    return TRUE;
}

int WGroup::RollDown()
{
    WGroup* other = m_pManager != nullptr ? m_pManager->LastOpenDockedGroup(m_side) : nullptr;
    if (other != nullptr && other != this && m_docked != 0) {
        if (!CanCloseRollups(FALSE))
            return 0;
        other->RollUpCommand();
    }
    if (m_docked != 0 && other != this && m_pManager != nullptr) {
        m_pManager->RemoveGroup(this);
        m_pManager->AddGroup(this, -1);
        m_pManager->ArrangeSide(this);
    }
    if (m_pCurrent == nullptr)
        return 0;
    if (m_pCurrent->HasWindow())
        ShowRollup(m_pCurrent, m_pCurrent->GetContextObject());
    else if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_pCurrent->m_commandId), 0);
    return 0;
}

BOOL WGroup::CanCloseRollups(BOOL includePersistent)
{
    for (int i = 0; i < GetMemberCount(); ++i) {
        WRollup* rollup = GetMember(i);
        if (!rollup->HasWindow() || (rollup->IsPersistent() && !includePersistent))
            continue;
        int32_t refuse = 0;
        rollup->SendMessage(WM_ROLLUP_QUERYCLOSE, 0, reinterpret_cast<LPARAM>(&refuse));
        if (refuse != 0)
            return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Commands

void WGroup::closeGroupCommand()
{
    if (!CanCloseRollups(TRUE))
        return;
    for (int i = 0; i < GetMemberCount(); ++i) {
        WRollup* rollup = GetMember(i);
        if (rollup->m_open == 0 || !rollup->HasWindow())
            continue;
        if (rollup->IsPersistent())
            rollup->m_destroyOnClose = 1;
        rollup->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    }
    PostMessage(WM_CLOSE);
}

void WGroup::dockCommand()
{
    if (m_pManager == nullptr)
        return;
    RECT area{};
    m_pManager->EnsureArea();
    m_pManager->GetArea(&area);
    WGroup* expanded = m_pManager->LastOpenDockedGroup(m_side);
    if (m_rolledUp == 0) {
        if (expanded != nullptr && expanded != this) {
            // The other expanded group of the column rolls up at once.
            if (expanded->m_pCurrent != nullptr && expanded->m_pCurrent->HasWindow())
                expanded->m_pCurrent->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
            expanded->RollUp(TRUE);
        }
        m_docked = 1;
        m_pManager->RemoveGroup(this);
        m_pManager->AddGroup(this, -1);
        RECT window{};
        GetWindowRect(&window);
        int x = m_side == SideLeft ? area.left : area.right - widthOf(window);
        SetWindowPos(nullptr, x, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_docked = 1;
        if (expanded != nullptr && expanded != this) {
            m_pManager->RemoveGroup(expanded);
            m_pManager->AddGroup(expanded, -1);
        }
    }
    m_pManager->ArrangeSide(this);
}

WGroup* WGroup::newGroupAt(const RECT& placePoint)
{
    auto* group = new WGroup;
    group->m_pManager = m_pManager;
    group->m_groupId = -1;
    group->m_pFrame = m_pFrame;
    group->m_pParentWnd = m_pFrame;
    group->m_side = m_side;
    if (m_pManager != nullptr)
        m_pManager->AddGroup(group, -1);
    group->m_placePoint = placePoint;
    group->m_placing = 1;
    group->EnsureWindow();
    group->m_placing = 0;
    return group;
}

void WGroup::TakeOutCurrent()
{
    WRollup* rollup = m_pCurrent;
    if (rollup == nullptr || !HasWindow())
        return;
    if (rollup->HasWindow())
        rollup->SetFocus();
    RECT window{};
    GetWindowRect(&window);
    int dx = (m_docked != 0 && m_side == SideRight) ? -kTakeOutOffset : kTakeOutOffset;
    RECT place{window.left + dx, window.top + kTakeOutOffset, window.left + dx, window.top + kTakeOutOffset};
    WGroup* group = newGroupAt(place);
    if (rollup->HasWindow())
        rollup->SetFocus();
    group->AddRollup(rollup);
    RemoveRollup(rollup);
    if (rollup->HasWindow() && m_pManager != nullptr)
        m_pManager->ShowRollupInGroup(group, rollup, TRUE, nullptr);
    else
        group->RollDown();
}

BOOL WGroup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_ROLLUP_CLOSEALL:
        if (m_pManager != nullptr)
            m_pManager->CloseAll(TRUE);
        return TRUE;
    case ID_ROLLUP_DOCKALL:
        if (m_pManager != nullptr)
            m_pManager->DockAll(FALSE);
        return TRUE;
    case ID_ROLLUP_CLOSE: closeGroupCommand(); return TRUE;
    case ID_ROLLUP_ROLLDOWN: RollDown(); return TRUE;
    case ID_ROLLUP_ROLLUP: RollUpCommand(); return TRUE;
    case ID_ROLLUP_DOCK: dockCommand(); return TRUE;
    case ID_ROLLUP_PIN:
    case ID_ROLLUP_UNPIN:
        m_pinned = id == ID_ROLLUP_PIN ? 1 : 0;
        PaintFrame();
        return TRUE;
    case ID_ROLLUP_SHOWLIST:
    case ID_ROLLUP_HIDELIST:
        m_showList = id == ID_ROLLUP_SHOWLIST ? 1 : 0;
        LayoutForRollup(m_pCurrent);
        return TRUE;
    case ID_ROLLUP_HELP:
        if (m_pCurrent != nullptr && m_pCurrent->HasWindow())
            m_pCurrent->SendMessage(WM_COMMANDHELP, 0, static_cast<LPARAM>(m_pCurrent->m_nIDHelp));
        return TRUE;
    case ID_ROLLUP_TAKEOUT: TakeOutCurrent(); return TRUE;
    default: break;
    }
    // A member's entry of the context menu shows that member.
    if (HIWORD(wParam) == 0 && lParam == 0) {
        for (int i = 0; i < GetMemberCount(); ++i) {
            if (GetMember(i)->m_commandId == static_cast<int>(id)) {
                SelectMember(GetMember(i));
                return TRUE;
            }
        }
    }
    return WDialog::OnCommand(wParam, lParam);
}

void WGroup::OnOK()
{
    if (m_pCurrent != nullptr && m_pCurrent->m_open != 0 && m_pCurrent->m_keepFocus == 0 && m_pFrame != nullptr &&
        m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->SetFocus();
}

void WGroup::OnCancel()
{
    OnOK();
}

// ---------------------------------------------------------------------------------------------
// Messages

void WGroup::OnClose()
{
    SetFocus();
    updateSavedRect();
    // The column closes up as if the group were not docked; it stays docked for its next
    // showing.
    if (m_docked != 0 && m_pManager != nullptr) {
        m_docked = 0;
        m_pManager->ArrangeSide(this);
        m_docked = 1;
    }
    m_windowOpen = 0;
    m_rolledUp = 1;
    DestroyWindow();
}

void WGroup::OnDestroy()
{
    updateSavedRect();
    m_windowOpen = 0;
    WDialog::OnDestroy();
}

void WGroup::OnSize(UINT, int, int)
{
    Default();
    if (GetMemberCount() != 1 || m_rolledUp != 0)
        return;
    WRollup* rollup = GetMember(0);
    if (rollup->m_open == 0 || rollup->m_resizable == 0 || !rollup->HasWindow())
        return;
    RECT client{};
    GetClientRect(&client);
    if (!::IsRectEmpty(&m_lastClient) &&
        (widthOf(client) != widthOf(m_lastClient) || heightOf(client) != heightOf(m_lastClient))) {
        RECT r{};
        rollup->GetWindowRect(&r);
        rollup->SetWindowPos(nullptr, 0, 0, widthOf(r) + widthOf(client) - widthOf(m_lastClient),
                             heightOf(r) + heightOf(client) - heightOf(m_lastClient),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate();
    }
    m_lastClient = client;
}

void WGroup::OnActivate(UINT nState, CWnd*, BOOL)
{
    if (nState == WA_INACTIVE && m_windowOpen != 0 && m_pinned == 0 &&
        (m_pCurrent == nullptr || m_pCurrent->IsHoldingGroupOpen() == 0))
        PostMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
    Default();
}

void WGroup::fillContextMenu(CMenu& popup)
{
    HMENU members = ::GetSubMenu(popup.GetSafeHmenu(), 0);
    const bool many = GetMemberCount() >= 2;
    auto remove = [&](UINT id) { ::DeleteMenu(popup.GetSafeHmenu(), id, MF_BYCOMMAND); };
    if (!many || m_rolledUp != 0) {
        remove(ID_ROLLUP_SHOWLIST);
        remove(ID_ROLLUP_HIDELIST);
        if (members != nullptr)
            ::DeleteMenu(members, 0, MF_BYPOSITION);
    }
    if (many && members != nullptr) {
        for (int i = 0; i < GetMemberCount(); ++i) {
            WRollup* rollup = GetMember(i);
            UINT flags = MF_STRING | (rollup == m_pCurrent ? MF_CHECKED : 0);
            ::AppendMenu(members, flags, static_cast<UINT_PTR>(rollup->m_commandId),
                         rollup->m_title.Left(kMenuTitleLimit));
        }
    }
    if (m_docked != 0)
        remove(ID_ROLLUP_DOCK);
    remove(m_pinned != 0 ? ID_ROLLUP_PIN : ID_ROLLUP_UNPIN);
    if (m_rolledUp == 0) {
        remove(ID_ROLLUP_ROLLDOWN);
        if (!many) {
            remove(ID_ROLLUP_TAKEOUT);
            ::DeleteMenu(popup.GetSafeHmenu(), 0, MF_BYPOSITION);
        } else {
            remove(m_showList == 0 ? ID_ROLLUP_HIDELIST : ID_ROLLUP_SHOWLIST);
        }
    } else {
        remove(ID_ROLLUP_ROLLUP);
        remove(ID_ROLLUP_TAKEOUT);
        if (!many)
            ::DeleteMenu(popup.GetSafeHmenu(), 0, MF_BYPOSITION);
    }
}

void WGroup::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_ROLLUP_GROUP_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    fillContextMenu(*popup);
    if (m_pCurrent != nullptr)
        m_pCurrent->AdjustGroupMenu(popup);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void WGroup::OnMouseMove(UINT, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pDraggedRollup != nullptr) {
        const bool overGroup = RollupGroupUnder(m_pManager, screen) != nullptr;
        HCURSOR shape = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(overGroup ? IDC_ROLLUP_DROP : IDC_ROLLUP_DRAG));
        if (shape != nullptr)
            ::SetCursor(shape);
        return;
    }
    if (m_captionDrag != 0) {
        captionDragMove(screen);
        return;
    }
    if (!buttonMouseMove(screen))
        Default();
}

void WGroup::OnLButtonUp(UINT, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pDraggedRollup != nullptr) {
        memberDragEnd(screen);
        return;
    }
    if (m_captionDrag != 0) {
        // The merge may delete this group: nothing of it is used afterwards.
        captionDragEnd(screen);
        return;
    }
    if (!buttonLButtonUp(screen))
        Default();
}

// ---------------------------------------------------------------------------------------------
// The member list

void WGroup::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    auto* rollup = reinterpret_cast<WRollup*>(change->itemNew.lParam);
    if (rollup != nullptr && rollup != m_pCurrent) {
        activateMember(rollup);
    } else if (rollup == nullptr && m_placing == 0 && GetMemberCount() > 0) {
        // The group's own item stands for its first member.
        m_tree.SelectRollup(GetMember(0));
    } else if (m_pCurrent != nullptr && m_pCurrent->m_open != 0 && m_pCurrent->HasWindow()) {
        m_pCurrent->SetFocus();
    }
    *pResult = 0;
}

void WGroup::OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* drag = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    char text[WGroupTree::kTextLimit + 2] = {};
    m_tree.GetItemText(drag->itemNew.hItem, text, sizeof text);
    for (int i = 0; i < GetMemberCount(); ++i) {
        WRollup* rollup = GetMember(i);
        if (rollup->m_title.Left(WGroupTree::kTextLimit).CompareNoCase(text) != 0)
            continue;
        m_pDraggedRollup = rollup;
        m_draggedItem = drag->itemNew.hItem;
        HCURSOR shape = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ROLLUP_DRAG));
        if (shape != nullptr)
            ::SetCursor(shape);
        SetCapture();
        m_placing = 1;
        return;
    }
}

void WGroup::OnTreeBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Only the group's name can be edited.
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    *pResult = info->item.hItem != m_tree.GetRoot() ? TRUE : FALSE;
}

void WGroup::OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    *pResult = 0;
    if (info->item.pszText == nullptr || info->item.hItem != m_tree.GetRoot())
        return;
    m_tree.SetItemText(info->item.hItem, info->item.pszText);
    m_title = CString(info->item.pszText).Left(kTitleLimit);
    PaintFrame();
}

void WGroup::memberDragEnd(CPoint screen)
{
    WRollup* rollup = m_pDraggedRollup;
    ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // Dropped on a group (this one included: the member moves to the end of its list), or on
    // no group: a new group at the drop point.
    WGroup* target = RollupGroupUnder(m_pManager, screen);
    const bool created = target == nullptr;
    if (created)
        target = newGroupAt(RECT{screen.x, screen.y, screen.x, screen.y});
    if (rollup->HasWindow())
        rollup->SetFocus();
    target->AddRollup(rollup);
    RemoveRollup(rollup);
    if (created && rollup->HasWindow() && m_pManager != nullptr)
        m_pManager->ShowRollupInGroup(target, rollup, TRUE, nullptr);
    else
        target->RollDown();
    m_pDraggedRollup = nullptr;
    m_draggedItem = nullptr;
    if (target->HasWindow())
        target->SetFocus();
    m_placing = 0;
}
