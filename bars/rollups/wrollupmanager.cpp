#include "bars/rollups/wrollupmanager.h"

#include "bars/rollups/rollupids.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wgroup_internal.h"
#include "bars/rollups/wrollup.h"
#include "foundation/res.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(WRollupManager, CDocument)

BEGIN_MESSAGE_MAP(WRollupManager, CDocument)
END_MESSAGE_MAP()

namespace {

// Group titles are compared by their first 30 characters.
constexpr int kTitleCompare = 30;

WGroup* groupAt(const CObArray& list, int index)
{
    return static_cast<WGroup*>(list.GetAt(index));
}

int heightOf(const RECT& r)
{
    return r.bottom - r.top;
}

int widthOf(const RECT& r)
{
    return r.right - r.left;
}

} // namespace

WRollupManager::WRollupManager() = default;

WRollupManager::WRollupManager(CFrameWnd* frame) : m_pFrame(frame) {}

WRollupManager::~WRollupManager()
{
    DeleteAllGroups();
    RollupReleaseCaptionResources();
}

void WRollupManager::DeleteAllGroups()
{
    for (CObArray* list : {&m_leftGroups, &m_rightGroups}) {
        for (INT_PTR i = list->GetSize() - 1; i >= 0; --i)
            delete groupAt(*list, static_cast<int>(i));
        list->RemoveAll();
    }
}

BOOL WRollupManager::Initialise(int value1, int value2)
{
    m_appValue1 = value1;
    m_appValue2 = value2;
    return TRUE;
}

WGroup* WRollupManager::GetGroupAt(int index) const
{
    const int left = static_cast<int>(m_leftGroups.GetSize());
    if (index < 0 || index >= GetGroupCount())
        return nullptr;
    return index < left ? groupAt(m_leftGroups, index) : groupAt(m_rightGroups, index - left);
}

// ---------------------------------------------------------------------------------------------
// Saved form

void WRollupManager::serializeGroups(CArchive& ar, CObArray& groups)
{
    if (ar.IsStoring()) {
        if (groups.GetSize() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<WORD>(groups.GetSize());
        for (int i = 0; i < groups.GetSize(); ++i)
            ar << groups.GetAt(i);
        return;
    }
    WORD count = 0;
    ar >> count;
    ar.EnsureAvailable(static_cast<ULONGLONG>(count) * sizeof(WORD));
    for (int i = 0; i < count; ++i) {
        auto* group = static_cast<WGroup*>(ar.ReadNewObject(RUNTIME_CLASS(WGroup)));
        if (group == nullptr)
            continue;
        group->m_pManager = this;
        group->m_pFrame = m_pFrame;
        group->m_pParentWnd = m_pFrame;
        groups.Add(group);
    }
}

void WRollupManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_layoutVersion) << static_cast<WORD>(m_appValue1) << static_cast<WORD>(m_appValue2);
        serializeGroups(ar, m_leftGroups);
        serializeGroups(ar, m_rightGroups);
        return;
    }
    WORD version = 0;
    WORD value1 = 0;
    WORD value2 = 0;
    ar >> version >> value1 >> value2;
    m_layoutVersion = version;
    m_appValue1 = value1;
    m_appValue2 = value2;
    DeleteAllGroups();
    serializeGroups(ar, m_leftGroups);
    serializeGroups(ar, m_rightGroups);
}

// ---------------------------------------------------------------------------------------------
// Finding

WGroup* WRollupManager::FindGroup(int groupId) const
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (GetGroupAt(i)->m_groupId == groupId)
            return GetGroupAt(i);
    return nullptr;
}

WGroup* WRollupManager::IsGroup(CObject* object) const
{
    if (object == nullptr)
        return nullptr;
    for (int i = 0; i < GetGroupCount(); ++i)
        if (GetGroupAt(i) == object)
            return GetGroupAt(i);
    return nullptr;
}

WRollup* WRollupManager::FindRollup(int rollupId) const
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (WRollup* rollup = GetGroupAt(i)->FindRollup(rollupId))
            return rollup;
    return nullptr;
}

BOOL WRollupManager::IsRollupOpen(int rollupId) const
{
    WRollup* rollup = FindRollup(rollupId);
    return rollup != nullptr && rollup->m_open != 0;
}

LRESULT WRollupManager::SendToRollup(int rollupId, UINT message, WPARAM wParam, LPARAM lParam) const
{
    WRollup* rollup = FindRollup(rollupId);
    if (rollup == nullptr || rollup->m_open == 0 || !rollup->HasWindow())
        return 0;
    return rollup->SendMessage(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Lists

void WRollupManager::AddGroup(WGroup* group, int index)
{
    if (group == nullptr)
        return;
    CObArray& list = SideList(group->m_side);
    if (index < 0 || index > list.GetSize())
        list.Add(group);
    else
        list.InsertAt(index, group);
}

int WRollupManager::RemoveGroup(WGroup* group)
{
    for (CObArray* list : {&m_leftGroups, &m_rightGroups}) {
        for (int i = 0; i < list->GetSize(); ++i) {
            if (list->GetAt(i) == group) {
                list->RemoveAt(i);
                return i;
            }
        }
    }
    return -1;
}

WGroup* WRollupManager::LastOpenDockedGroup(int side) const
{
    const CObArray& list = SideList(side);
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        WGroup* group = groupAt(list, static_cast<int>(i));
        if (group->m_docked != 0 && group->m_rolledUp == 0)
            return group;
    }
    return nullptr;
}

BOOL WRollupManager::AttachRollup(WRollup* rollup, int groupId)
{
    WGroup* group = FindGroup(groupId);
    if (group == nullptr || rollup == nullptr)
        return FALSE;
    group->m_members.Add(rollup);
    rollup->m_pGroup = group;
    if (rollup->HasWindow() && group->HasWindow())
        rollup->SetParent(group);
    group->m_pCurrent = rollup;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Stacking

void WRollupManager::EnsureArea()
{
    if (!::IsRectEmpty(&m_area))
        return;
    m_area = FreeArea();
}

RECT WRollupManager::FreeArea() const
{
    RECT free{};
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return free;
    m_pFrame->RepositionBars(0, 0xFFFF, 0, CWnd::reposQuery, &free);
    m_pFrame->ClientToScreen(&free);
    return free;
}

void WRollupManager::ArrangeSide(WGroup* group)
{
    if (group == nullptr || !group->HasWindow())
        return;
    RECT window{};
    group->GetWindowRect(&window);
    const RECT caption = RollupSharedCaptionRect(group);
    if (group->m_rolledUp != 0) {
        int width = group->m_docked != 0 ? widthOf(caption) : widthOf(window);
        group->SetWindowPos(nullptr, 0, 0, width, heightOf(caption), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EnsureArea();
    const int side = group->m_side;
    const int columnX = side == WGroup::SideLeft ? m_area.left : m_area.right - widthOf(window);
    WGroup* last = LastOpenDockedGroup(side);
    int y = m_area.top;
    const CObArray& list = SideList(side);
    for (int i = 0; i < list.GetSize(); ++i) {
        WGroup* each = groupAt(list, i);
        if (!each->HasWindow() || each->m_windowOpen == 0 || each->m_docked == 0)
            continue;
        if (each->m_rolledUp != 0) {
            int x = side == WGroup::SideLeft ? m_area.left : m_area.right - widthOf(caption);
            each->SetWindowPos(nullptr, x, y, widthOf(caption), heightOf(caption), SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            RECT own{};
            each->GetWindowRect(&own);
            int x = each == last ? own.left : columnX;
            each->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        y += caption.bottom;
    }
}

// ---------------------------------------------------------------------------------------------
// Opening

WRollup* WRollupManager::OpenRollup(int rollupId, BOOL activate, CObject* object, BOOL atPoint, int x, int y)
{
    WRollup* rollup = FindRollup(rollupId);
    WGroup* group = rollup != nullptr ? rollup->m_pGroup : nullptr;
    if (rollup == nullptr || group == nullptr)
        return nullptr;
    if (atPoint) {
        group->m_docked = 0;
        if (group->HasWindow())
            ArrangeSide(group);
    }
    if (group->m_docked != 0) {
        WGroup* other = LastOpenDockedGroup(group->m_side);
        if (other != nullptr && other != group)
            other->RollUpCommand();
        RemoveGroup(group);
        AddGroup(group, -1);
        if (group->HasWindow())
            ArrangeSide(group);
    }
    if (atPoint) {
        // A point over the frame's control bars (a roll-up opened from a toolbox button lies
        // under the pointer) moves right and down into the free area, so that the new window
        // does not cover the bars.
        const RECT free = FreeArea();
        if (!::IsRectEmpty(&free)) {
            x = std::max(x, static_cast<int>(free.left));
            y = std::max(y, static_cast<int>(free.top));
        }
        group->m_placePoint = RECT{x, y, x, y};
        group->m_placing = 1;
    }
    ShowRollupInGroup(group, rollup, activate, object);
    group->m_placing = 0;
    return rollup;
}

WRollup* WRollupManager::ShowRollupInGroup(WGroup* group, WRollup* rollup, BOOL activate, CObject* object)
{
    if (rollup == nullptr)
        return nullptr;
    if (group == nullptr)
        return rollup;
    if (!group->EnsureWindow())
        return nullptr;
    if (group->m_rolledUp != 0)
        ArrangeSide(group);
    group->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (rollup != group->m_pCurrent) {
        WRollup* current = group->m_pCurrent;
        if (current != nullptr && current->m_open != 0) {
            if (current->HasWindow())
                current->DestroyWindow();
            current->m_open = 0;
        }
        group->m_pCurrent = rollup;
        if (activate || group->m_rolledUp == 0)
            group->ShowRollup(rollup, object);
    } else if (activate) {
        group->ShowRollup(rollup, object);
    }
    return rollup;
}

// ---------------------------------------------------------------------------------------------
// Commands on every group

void WRollupManager::DockAll(BOOL rollupOnly)
{
    for (int i = 0; i < GetGroupCount(); ++i) {
        WGroup* group = GetGroupAt(i);
        group->m_docked = 1;
        if (rollupOnly)
            group->m_rolledUp = 1;
        else if (group->m_rolledUp == 0)
            group->RollUpCommand();
    }
    if (rollupOnly)
        return;
    for (int i = 0; i < GetGroupCount(); ++i) {
        WGroup* group = GetGroupAt(i);
        if (group->m_windowOpen != 0)
            ArrangeSide(group);
    }
}

void WRollupManager::CloseAll(BOOL rollupFirst)
{
    for (CObArray* list : {&m_leftGroups, &m_rightGroups}) {
        const bool left = list == &m_leftGroups;
        for (int i = 0; i < list->GetSize(); ++i) {
            WGroup* group = groupAt(*list, i);
            if (group->m_windowOpen == 0 || !group->HasWindow())
                continue;
            if (rollupFirst && (!left || group->m_rolledUp == 0))
                group->SendMessage(WM_COMMAND, ID_ROLLUP_ROLLUP, 0);
            group->SendMessage(WM_COMMAND, ID_ROLLUP_CLOSE, 0);
        }
    }
}

BOOL WRollupManager::NextGroupName(char* buffer) const
{
    CString base = ResLoadString(IDS_ROLLUP_GROUP_NAME);
    for (int n = 1;; ++n) {
        std::snprintf(buffer, kGroupNameBuffer, "%s %d", static_cast<LPCSTR>(base), n);
        bool taken = false;
        for (int i = 0; i < GetGroupCount() && !taken; ++i)
            taken = std::strcmp(GetGroupAt(i)->m_title.Left(kTitleCompare), buffer) == 0;
        if (!taken)
            return n <= kMaxGroupNumber;
    }
}
