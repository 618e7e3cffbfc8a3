// CNotesGroupPageFrame: the page group holding the notes pages of one kind. It keeps the
// number of pages matched to the number of slides (each page showing as many slides as its
// layout has couples) and tells each page which slides it shows. CSpeakerNoteGroupPageFrame
// holds speaker-notes pages, CHandoutGroupPageFrame handout pages.
#pragma once

#include "document/grouppageframe.h"

class CLayoutPageFrame;
class CNoteFrame;
class CSlideFrame;
class CTextObject;

class CNotesGroupPageFrame : public CGroupPageFrame {
    DECLARE_SERIAL(CNotesGroupPageFrame)
public:
    enum : int { AttrNeedsRepagination = 264 };

    CNotesGroupPageFrame() = default;
    CNotesGroupPageFrame(const CNotesGroupPageFrame& other)
        : CGroupPageFrame(other), m_bNeedsRepagination(other.m_bNeedsRepagination)
    {
    }

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // Slides inserted, removed or changed mark the pages that show them and the group.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    // Repaginates, then the object's own update.
    int UpdateFromOwner() override;
    CFrame* Clone() const override { return new CGroupPageFrame(*this); }

    // Adds count pages of this group's kind with the layout, by an undoable transaction; 0 in
    // this class.
    virtual int CreatePages(int /*nCount*/, CLayoutPageFrame* /*pLayout*/) { return 0; }
    virtual CTextObject* GetNotesText(CSlideFrame* /*pSlide*/) const { return nullptr; }
    // The document's current layout for this kind of page; null in this class.
    virtual CLayoutPageFrame* GetNotesLayout() const { return nullptr; }
    // The document's slide group, or null.
    virtual CGroupFrame* GetSlideGroup() const;

    int SetNeedsRepagination(int bNeeds);
    int NeedsRepagination() const { return m_bNeedsRepagination; }
    // Matches the number of pages to the slides (always keeping one page). 0 without slide
    // group or layout.
    int Repaginate();
    // Shows on the page the slides its couples stand for and hides the rest.
    int LayoutNotesPage(CNoteFrame* pPage);

    // The group's stored form, then needsRepagination.
    void Serialize(CArchive& ar) override;

private:
    int m_bNeedsRepagination = 1;
};

class CSpeakerNoteGroupPageFrame : public CNotesGroupPageFrame {
    DECLARE_SERIAL(CSpeakerNoteGroupPageFrame)
public:
    CSpeakerNoteGroupPageFrame() = default;
    CSpeakerNoteGroupPageFrame(const CSpeakerNoteGroupPageFrame& other)
        : CNotesGroupPageFrame(other)
    {
    }

    CFrame* Clone() const override { return new CSpeakerNoteGroupPageFrame(*this); }
    int CreatePages(int nCount, CLayoutPageFrame* pLayout) override;
    CTextObject* GetNotesText(CSlideFrame* pSlide) const override;
    CLayoutPageFrame* GetNotesLayout() const override;
};

class CHandoutGroupPageFrame : public CNotesGroupPageFrame {
    DECLARE_SERIAL(CHandoutGroupPageFrame)
public:
    CHandoutGroupPageFrame() = default;
    CHandoutGroupPageFrame(const CHandoutGroupPageFrame& other) : CNotesGroupPageFrame(other) {}

    CFrame* Clone() const override { return new CHandoutGroupPageFrame(*this); }
    int CreatePages(int nCount, CLayoutPageFrame* pLayout) override;
    CTextObject* GetNotesText(CSlideFrame* pSlide) const override;
    CLayoutPageFrame* GetNotesLayout() const override;
};
