// CDocGroupFrame: the root of a document's page tree. Its children are the page groups of the
// presentation (slides, sounds, notes and handout pages, backgrounds, layouts, masters and the
// galleries); named members reach each group directly, and six default members name the pages
// that new pages receive. The root is the document's listener: notifications that climb to it
// become update hints of every view.
#pragma once

#include "document/groupframe.h"

class CBackgroundPageFrame;
class CGroupPageFrame;
class CLayoutPageFrame;
class CNotesGroupPageFrame;

class CDocGroupFrame : public CGroupFrame {
    DECLARE_SERIAL(CDocGroupFrame)
public:
    // Undo attribute numbers of the default members.
    enum : int {
        AttrDefaultSlideLayout = 308,
        AttrDefaultSlideBackground = 312,
        AttrDefaultHandoutBackground = 316,
        AttrDefaultSpeakerNoteBackground = 320,
        AttrDefaultHandoutLayout = 324,
        AttrDefaultSpeakerNoteLayout = 328,
    };

    // No own selection, every member null.
    CDocGroupFrame();
    CDocGroupFrame(const CDocGroupFrame&) = delete;
    CDocGroupFrame& operator=(const CDocGroupFrame&) = delete;
    // The notes groups stop observing the slide group first.
    ~CDocGroupFrame() override;

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // Forwards the notice to the document's views as an update hint, then the group's handling.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    // A notice without data reaches the views without an object.
    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    // A child named by a member clears that member.
    int RemoveChild(CFrame* pFrame) override;

    // The page groups of a new document, added as children; the notes groups observe the slide
    // group. Returns 1.
    int CreateGroups();
    // Inserts the child into the group before pBefore (at the end for null) and releases the
    // caller's reference; 0 (nothing done) without child or group.
    int AddChild(CFrame* pChild, CGroupFrame* pGroup, CFrame* pBefore);

    CGroupPageFrame* GetSlides() const { return m_pSlides; }
    CGroupFrame* GetSounds() const { return m_pSounds; }
    CNotesGroupPageFrame* GetSpeakerNotes() const { return m_pSpeakerNotes; }
    CNotesGroupPageFrame* GetHandouts() const { return m_pHandouts; }
    CGroupPageFrame* GetSlideBackgrounds() const { return m_pSlideBackgrounds; }
    CGroupPageFrame* GetHandoutBackgrounds() const { return m_pHandoutBackgrounds; }
    CGroupPageFrame* GetSpeakerNoteBackgrounds() const { return m_pSpeakerNoteBackgrounds; }
    CGroupPageFrame* GetSlideLayouts() const { return m_pSlideLayouts; }
    CGroupPageFrame* GetSpeakerNoteLayouts() const { return m_pSpeakerNoteLayouts; }
    CGroupPageFrame* GetHandoutLayouts() const { return m_pHandoutLayouts; }
    CGroupPageFrame* GetMasters() const { return m_pMasters; }
    CGroupPageFrame* GetSlideLayoutGallery() const { return m_pSlideLayoutGallery; }
    CGroupPageFrame* GetSpeakerNoteLayoutGallery() const { return m_pSpeakerNoteLayoutGallery; }
    CGroupPageFrame* GetHandoutLayoutGallery() const { return m_pHandoutLayoutGallery; }
    CGroupPageFrame* GetBackgroundGallery() const { return m_pBackgroundGallery; }
    CLayoutPageFrame* GetDefaultSlideLayout() const { return m_pDefaultSlideLayout; }
    CBackgroundPageFrame* GetDefaultSlideBackground() const { return m_pDefaultSlideBackground; }
    CBackgroundPageFrame* GetDefaultHandoutBackground() const { return m_pDefaultHandoutBackground; }
    CBackgroundPageFrame* GetDefaultSpeakerNoteBackground() const { return m_pDefaultSpeakerNoteBackground; }
    CLayoutPageFrame* GetDefaultHandoutLayout() const { return m_pDefaultHandoutLayout; }
    CLayoutPageFrame* GetDefaultSpeakerNoteLayout() const { return m_pDefaultSpeakerNoteLayout; }
    int GetKeepGalleries() const { return m_bKeepGalleries; }
    void SetKeepGalleries(int bKeep) { m_bKeepGalleries = bKeep; }

    // The default members: the attribute is recorded, then stored; no notification, no
    // reference of their own.
    void SetDefaultSlideLayout(CLayoutPageFrame* pLayout);
    void SetDefaultSlideBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultHandoutBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultSpeakerNoteBackground(CBackgroundPageFrame* pBackground);
    void SetDefaultHandoutLayout(CLayoutPageFrame* pLayout);
    void SetDefaultSpeakerNoteLayout(CLayoutPageFrame* pLayout);

    // Replacing a group: the present one leaves the children, the new one becomes the member
    // and the last child (the caller's reference passes to the root).
    void SetMasters(CGroupPageFrame* pGroup);
    void SetSlideLayoutGallery(CGroupPageFrame* pGroup);
    void SetSpeakerNoteLayoutGallery(CGroupPageFrame* pGroup);
    void SetHandoutLayoutGallery(CGroupPageFrame* pGroup);
    void SetBackgroundGallery(CGroupPageFrame* pGroup);

    // The group's stored form, then the twenty members as object references. Without
    // keepGalleries the galleries are written as empty groups. Loading checks every member
    // against the tree it read and gives unnamed groups back their roles (see the .cpp).
    void Serialize(CArchive& ar) override;

private:
    // The member slot of an attribute id, or null.
    CFrame** DefaultSlot(int nId);
    void ReplaceGroup(CGroupPageFrame*& rMember, CGroupPageFrame* pGroup);
    void SetDefault(int nId, CFrame* pPage);
    void ObserveSlides(int bObserve);
    // Storing: puts the galleries aside and empty groups in their places, and back.
    void SwapGalleriesForEmpty(CGroupPageFrame* (&aside)[4]);
    void RestoreGalleries(CGroupPageFrame* (&aside)[4]);
    // Loading: reads one member of the required class, which must be part of the tree read.
    CFrame* ReadMember(CArchive& ar, const CRuntimeClass* pClass, int bGroup);
    // 1 when the frame is one of the named groups or spares.
    int IsNamedGroup(const CFrame* pFrame) const;
    void ClearGroupMember(const CFrame* pFrame);
    // Loading: the unnamed children get their roles (spares, background gallery).
    void AdoptUnnamedGroups();

    CGroupFrame* m_pSounds = nullptr;
    CGroupPageFrame* m_pSlides = nullptr;
    CGroupPageFrame* m_pSlideBackgrounds = nullptr;
    CGroupPageFrame* m_pHandoutBackgrounds = nullptr;
    CGroupPageFrame* m_pSpeakerNoteBackgrounds = nullptr;
    CNotesGroupPageFrame* m_pSpeakerNotes = nullptr;
    CNotesGroupPageFrame* m_pHandouts = nullptr;
    CGroupPageFrame* m_pSlideLayouts = nullptr;
    CGroupPageFrame* m_pSpeakerNoteLayouts = nullptr;
    CGroupPageFrame* m_pHandoutLayouts = nullptr;
    CGroupPageFrame* m_pMasters = nullptr;
    CLayoutPageFrame* m_pDefaultSlideLayout = nullptr;
    CBackgroundPageFrame* m_pDefaultSlideBackground = nullptr;
    CBackgroundPageFrame* m_pDefaultHandoutBackground = nullptr;
    CBackgroundPageFrame* m_pDefaultSpeakerNoteBackground = nullptr;
    CLayoutPageFrame* m_pDefaultHandoutLayout = nullptr;
    CLayoutPageFrame* m_pDefaultSpeakerNoteLayout = nullptr;
    CGroupPageFrame* m_pSlideLayoutGallery = nullptr;
    CGroupPageFrame* m_pSpeakerNoteLayoutGallery = nullptr;
    CGroupPageFrame* m_pHandoutLayoutGallery = nullptr;
    CGroupPageFrame* m_pBackgroundGallery = nullptr;
    CGroupPageFrame* m_pSpare1 = nullptr;
    CGroupPageFrame* m_pSpare2 = nullptr;
    int m_bKeepGalleries = 0;
};
