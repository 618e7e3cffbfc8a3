// WRollupManager: owns every roll-up group of a frame in two ordered lists, one per frame edge
// (side 1 the left edge, any other side the right), finds roll-ups by id, opens them, stacks
// the docked groups into a column along their edge, carries out the commands that act on all
// groups and invents names for new groups. It is a document without template or views: the
// document base serves as a serialisable command target. An application subclass overrides
// Initialise to make its first groups and roll-ups.
//
// The manager and its groups release the caption resources the groups share when it is
// deleted.
#pragma once

#include "platform/framework/arrays.h"
#include "platform/framework/document.h"

class CFrameWnd;
class WGroup;
class WRollup;

class WRollupManager : public CDocument {
    DECLARE_DYNCREATE(WRollupManager)
public:
    // Shortest buffer NextGroupName writes into.
    static constexpr int kGroupNameBuffer = 260;
    // The highest number NextGroupName hands out successfully.
    static constexpr int kMaxGroupNumber = 200;

    WRollupManager();
    explicit WRollupManager(CFrameWnd* frame);
    // Deletes every group, left edge first, last first within a list.
    ~WRollupManager() override;

    // WORD layoutVersion, appValue1, appValue2, then the left and right groups as object
    // arrays. Loading accepts only groups (and their roll-ups) and replaces the lists; a load
    // that fails leaves the groups read so far in the lists for the destructor.
    void Serialize(CArchive& ar) override;

    // Stores the two values; TRUE. Subclasses make their groups and roll-ups here.
    virtual BOOL Initialise(int value1, int value2);

    WGroup* FindGroup(int groupId) const;
    // The object when it is one of the groups, else null.
    WGroup* IsGroup(CObject* object) const;
    // The first member with that id, left groups first.
    WRollup* FindRollup(int rollupId) const;
    BOOL IsRollupOpen(int rollupId) const;
    // Sends the message to the roll-up's window when it is open; else 0.
    LRESULT SendToRollup(int rollupId, UINT message, WPARAM wParam, LPARAM lParam) const;
    // Inserts into the group's side list at the index; an index outside 0..count appends.
    void AddGroup(WGroup* group, int index);
    // Removes the group from its side list without deleting it: its index there, or -1.
    int RemoveGroup(WGroup* group);
    // Scanning the side's list from the end, the first docked group that is not rolled up.
    WGroup* LastOpenDockedGroup(int side) const;
    // Appends the roll-up to the group with that id and makes it current there; FALSE without
    // such a group.
    BOOL AttachRollup(WRollup* rollup, int groupId);
    // Re-stacks the docked groups of that group's side.
    void ArrangeSide(WGroup* group);
    void GetArea(LPRECT rect) const { *rect = m_area; }
    // Computes the area when it is still empty: the frame's client rectangle left free by its
    // control bars, in screen coordinates. It is not recomputed afterwards.
    void EnsureArea();
    // The frame's client area left free by its control bars now, in screen coordinates; empty
    // without a frame window.
    RECT FreeArea() const;
    // Opens a roll-up, at a screen point when atPoint is set (the group then floats there).
    WRollup* OpenRollup(int rollupId, BOOL activate, CObject* object, BOOL atPoint, int x, int y);
    // Shows a roll-up in its group; null when the group's window cannot be made.
    WRollup* ShowRollupInGroup(WGroup* group, WRollup* rollup, BOOL activate, CObject* object);
    // Docks every group; rolled up at once with the flag, else by the roll-up command.
    void DockAll(BOOL rollupOnly);
    // Closes every open group, rolling it up first with the flag.
    void CloseAll(BOOL rollupFirst);
    // A group name no group has yet: string IDS_ROLLUP_GROUP_NAME and a number. FALSE when the
    // number would be over kMaxGroupNumber (the buffer then holds that candidate).
    BOOL NextGroupName(char* buffer) const;

    // The side list a group of that side belongs to.
    CObArray& SideList(int side) { return side == 1 ? m_leftGroups : m_rightGroups; }
    const CObArray& SideList(int side) const { return side == 1 ? m_leftGroups : m_rightGroups; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    void SetFrame(CFrameWnd* frame) { m_pFrame = frame; }
    // Every group, left edge first, in list order.
    int GetGroupCount() const { return static_cast<int>(m_leftGroups.GetSize() + m_rightGroups.GetSize()); }
    WGroup* GetGroupAt(int index) const;

    CObArray m_leftGroups;
    CObArray m_rightGroups;
    // The frame's free client area in screen coordinates; computed once, when first needed.
    RECT m_area{};
    int m_appValue1 = 0;
    int m_appValue2 = 0;
    int m_layoutVersion = 2;

protected:
    // Deletes every group, left edge first, last first within a list, and empties the lists.
    void DeleteAllGroups();

    DECLARE_MESSAGE_MAP()

private:
    void serializeGroups(CArchive& ar, CObArray& groups);

    CFrameWnd* m_pFrame = nullptr;
};
