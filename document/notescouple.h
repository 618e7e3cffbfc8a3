// WNotesCouple: a pair of a slide-picture frame and a note-text frame of a notes or handout
// layout or page. The couple holds no references: both frames are children of the page that
// owns the couple. WNotesCoupleList is the ordered list of owned couples that layouts and notes
// pages keep.
#pragma once

#include "platform/framework/object.h"

#include <vector>

class CDrawObjectFrame;
class CGroupFrame;
class CPageThumbnailFrame;

class WNotesCouple : public CObject {
    DECLARE_SERIAL(WNotesCouple)
public:
    WNotesCouple() = default;
    WNotesCouple(CPageThumbnailFrame* pPicture, CDrawObjectFrame* pText)
        : m_pPicture(pPicture), m_pText(pText)
    {
    }
    WNotesCouple(const WNotesCouple& other)
        : CObject(), m_pPicture(other.m_pPicture), m_pText(other.m_pText)
    {
    }
    WNotesCouple& operator=(const WNotesCouple&) = delete;

    CPageThumbnailFrame* GetPicture() const { return m_pPicture; }
    CDrawObjectFrame* GetText() const { return m_pText; }
    int SetPicture(CPageThumbnailFrame* pPicture)
    {
        m_pPicture = pPicture;
        return 1;
    }
    int SetText(CDrawObjectFrame* pText)
    {
        m_pText = pText;
        return 1;
    }

    // The picture, then the text, as object references (null allowed). Loading requires a page
    // thumbnail frame and a draw-object frame.
    void Serialize(CArchive& ar) override;

private:
    CPageThumbnailFrame* m_pPicture = nullptr;
    CDrawObjectFrame* m_pText = nullptr;
};

// Owns its couples; an entry may be null (a list read from a file may hold one).
class WNotesCoupleList {
public:
    WNotesCoupleList() = default;
    // A list holding copies of every couple, in order.
    WNotesCoupleList(const WNotesCoupleList& other) { AppendCopies(other); }
    WNotesCoupleList& operator=(const WNotesCoupleList&) = delete;
    ~WNotesCoupleList() { DeleteAll(); }

    int GetCount() const { return static_cast<int>(m_couples.size()); }
    // Null when the index is not below the count.
    WNotesCouple* GetAt(int nIndex) const;
    // Takes the couple over.
    void Append(WNotesCouple* pCouple) { m_couples.push_back(pCouple); }
    // Appends a copy of every couple of the other list; nothing for the list itself.
    void AppendCopies(const WNotesCoupleList& other);
    // The first couple whose picture or text is the frame, else null.
    WNotesCouple* Find(const CObject* pFrame) const;
    void DeleteAll();
    // Loading: every member must be a child of the page that keeps the list, since the
    // couples hold no references.
    void CheckMembersAreChildrenOf(const CGroupFrame* pPage) const;

    // A 16-bit count, then each couple as an object reference. Loading empties the list
    // first; every couple read must be a new object.
    void Serialize(CArchive& ar);

private:
    std::vector<WNotesCouple*> m_couples;
};
