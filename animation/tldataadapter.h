// CTLDataAdapter: the timeline's flat, indexed view of a presentation. At the top level the
// items are the slides, laid end to end, then the presentation's own sounds; inside a slide they
// are the slide's frames. Times are whole frame counts at the frame rate in force. Edits go to
// the document as its own operations: selection in the groups' selections, renaming, times and
// transition durations with undo, the show flag.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/system/types.h"

class CFrame;
class CGroupFrame;
class CShowDoc;
class WTime;

class CTLDataAdapter {
public:
    // Edit flags of an item: its start, its end (and with both the whole bar) can change.
    enum TLItemEditFlags : int { EditStart = 1, EditEnd = 2 };
    // Resource strings: the undo steps of renaming and of time changes, and the name prefixes of
    // unnamed items at the top level and inside a slide.
    enum : UINT { IDS_UNDO_RENAME = 224, IDS_UNDO_TIMES = 226, IDS_TOP_PREFIX = 11626, IDS_SLIDE_PREFIX = 11627 };

    // Loads the prefixes, then Attach.
    explicit CTLDataAdapter(CShowDoc* pDoc);
    CTLDataAdapter(const CTLDataAdapter&) = delete;
    CTLDataAdapter& operator=(const CTLDataAdapter&) = delete;

    // The top level of the document (null: nothing listed).
    void Attach(CShowDoc* pDoc);
    // Goes into the lowest selected slide; 1 when the level changed.
    int EnterSelectedSlide();
    // Back to the top level; 1 when the level changed.
    int LeaveLevel();
    int GetLevel() const { return m_nLevel; }
    CGroupFrame* GetCurrentGroup() const { return m_pCurrentGroup; }

    int GetItemCount() const;
    int GetSlideCount() const;
    int GetSoundCount() const;
    // The group an item belongs to; null for an index past the items at the top level.
    CGroupFrame* GetItemGroup(int nIndex) const;
    // The item's position in its group; -1 past the items at the top level.
    int GetLocalIndex(int nIndex) const;
    // The item's frame, looked up now; the index must be valid.
    CFrame* LookupItem(int nIndex) const;
    // The same through a one-entry cache, emptied on attach and on level changes.
    CFrame* GetItem(int nIndex);
    // Null for an index outside the items.
    CFrame* GetItemChecked(int nIndex);
    // The item listing the frame at this level, -1 for null or a frame not listed.
    int IndexOf(const CFrame* pFrame) const;
    int GetEditFlags(int nIndex) const;

    BOOL IsItemSelected(int nIndex) const;
    // Selects the item (added to the selection with bAdd); at the top level a plain selection
    // of a slide clears the sounds' selection and the other way round.
    void SelectItem(int nIndex, int bAdd);
    // Selects or deselects the items first..last; without bKeep the selections are cleared first.
    void SelectRange(int nFirst, int nLast, int bSelect, int bKeep, int bNotify);

    // The frame's name, or the level's prefix, a blank and index + 1.
    void GetItemName(int nIndex, CString& rName) const;
    // Renames the item in an undo step of its own.
    void RenameItem(int nIndex, const CString& strName);
    int GetShowFlag(int nIndex) const;
    void SetShowFlag(int nIndex, int nValue);

    // Start in frames: top-level slides end to end, all else from their start time.
    LONG GetStartFrame(int nIndex) const;
    void GetItemSpan(int nIndex, LONG* pStart, LONG* pEnd) const;
    // End time minus start time of the item's frame. Returns 1.
    int GetDuration(int nIndex, WTime* pOut) const;
    // Without bCommit nothing changes; negative counts become 0. Return 1.
    int SetStartFrame(int nIndex, LONG nFrames, int bCommit);
    // For a top-level slide the value is its length.
    int SetEndFrame(int nIndex, LONG nFrames, int bCommit);
    // Moves the item keeping its length; 0 when the start stays where it is.
    int MoveToFrame(int nIndex, LONG nStart, int bCommit);

    // The duration of the item's entry or exit transition, null without one.
    WTime* GetEntryDuration(int nIndex) const;
    WTime* GetExitDuration(int nIndex) const;
    // Records and sets the duration; 0 without such a transition or for a null time.
    int SetEntryDuration(int nIndex, const WTime* pTime);
    int SetExitDuration(int nIndex, const WTime* pTime);

private:
    int setTransitionDuration(int nIndex, const WTime* pTime, bool bEntry);
    void clearCache();

    CShowDoc* m_pDoc = nullptr;
    int m_nLevel = 0;
    CGroupFrame* m_pCurrentGroup = nullptr;
    CGroupFrame* m_pSlideGroup = nullptr;
    CGroupFrame* m_pSoundGroup = nullptr;
    int m_nCachedIndex = -1;
    CFrame* m_pCachedFrame = nullptr;
    CString m_strTopPrefix;
    CString m_strSlidePrefix;
};
