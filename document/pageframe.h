// CPageFrame: a page of the presentation. A group whose children are the objects placed on the
// page, linked to the background page drawn behind it, the layout whose placeholders it
// instantiates and the master those placeholders follow; it keeps the title, body and two
// header/footer placeholder frames, a frame painting its own background fill and a private page
// format that shares the values of the document's format. Slides, backgrounds, layouts,
// masters, notes and handout pages derive from it.
#pragma once

#include "document/groupframe.h"

class CDrawObjectFrame;
class CLayoutPageFrame;
class CMasterPageFrame;
class CPageFormat;
class CTextObject;

class CPageFrame : public CGroupFrame {
    DECLARE_SERIAL(CPageFrame)
public:
    // Undo attribute numbers of this class.
    enum : int {
        AttrPageSize = 284,
        AttrBackground = 304,
        AttrNoBackground = 308,
        AttrFillFrame = 312,
        AttrMaster = 316,
        AttrBodyFrame = 320,
        AttrTitleFrame = 324,
        AttrSecondaryHF = 328,
        AttrSecondaryHFPlaced = 332,
        AttrPrimaryHF = 336,
        AttrPrimaryHFPlaced = 340,
        AttrLayout = 364,
        AttrLayoutApplied = 368,
        AttrPageFormat = 372,
    };

    // With its own selection, shown from 0:00:00 to 0:00:10, and two header/footer frames
    // (primary, then secondary) that are not children.
    CPageFrame();
    // The group copy, then the page's links and settings taken from the other page.
    CPageFrame(const CPageFrame& other);
    // Drops every link and the page format, releases the stored thumbnail.
    ~CPageFrame() override;

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // The page's notice filter (see ownerlink.cpp).
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    int GetKind() const override { return KindPageFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindPageFrame || CGroupFrame::IsKind(nKind);
    }
    // With backgrounds asked for: the fill and the background page's children, then the page's
    // own children.
    int Draw(CDrawEnv* pEnv) override;
    // Brings master, layout and background up to date, applies the layout once and fits the
    // content to a changed page format.
    int UpdateFromOwner() override;
    // The group, the background page and the fill frame; 1 only when every call succeeded.
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;
    // Title, body and header/footer frames lose their owner (the first two also their field).
    int RemoveChild(CFrame* pFrame) override;
    // Placeholder frames take their field when it is free; the frame takes the page's times.
    int InsertChild(CFrame* pFrame, CFrame* pBefore, int bAdopt) override;

    // Selects, in the own selection, every child lying wholly inside the rectangle at that time.
    virtual int SelectFramesInRect(const WTime* pTime, const WorldRect* pRect);
    // Removes, by one undoable transaction, every child that follows its owner's presence and
    // whose owner lies inside the page or inside its master. 0 for no page.
    virtual int RemoveFramesOwnedBy(CPageFrame* pPage);
    // Instantiates the layout's placeholders on the page, each following its owner.
    virtual int ApplyLayout(CLayoutPageFrame* pLayout);

    CPageFrame* GetBackground() const { return m_pBackground; }
    CDrawObjectFrame* GetFillFrame() const { return m_pFillFrame; }
    CDrawObjectFrame* GetBodyFrame() const { return m_pBodyFrame; }
    CDrawObjectFrame* GetTitleFrame() const { return m_pTitleFrame; }
    CDrawObjectFrame* GetPrimaryHFFrame() const { return m_pPrimaryHF; }
    CDrawObjectFrame* GetSecondaryHFFrame() const { return m_pSecondaryHF; }
    CLayoutPageFrame* GetLayout() const { return m_pLayout; }
    CPageFormat* GetPageFormat() const { return m_pPageFormat; }
    void GetPageSize(LONG* pWidth, LONG* pHeight) const;
    int GetNoBackground() const { return m_bNoBackground; }
    int IsLayoutApplied() const { return m_bLayoutApplied; }
    int IsPrimaryHFPlaced() const { return m_bPrimaryHFPlaced; }
    int IsSecondaryHFPlaced() const { return m_bSecondaryHFPlaced; }
    CMasterPageFrame* GetOwnMaster() const { return m_pMaster; }
    // The page's master, else that of its layout, of the layout's layout and so on.
    CMasterPageFrame* GetMaster() const;

    // Each returns 1; setting the current value again does nothing.
    int SetBackground(CPageFrame* pBackground);
    int SetFillFrame(CDrawObjectFrame* pFrame);
    int SetMaster(CMasterPageFrame* pMaster);
    int SetBodyFrame(CDrawObjectFrame* pFrame);
    int SetTitleFrame(CDrawObjectFrame* pFrame);
    int SetSecondaryHFFrame(CDrawObjectFrame* pFrame);
    int SetPrimaryHFFrame(CDrawObjectFrame* pFrame);
    // Also drops the own master link.
    int SetLayout(CLayoutPageFrame* pLayout);
    // The flag setters always record and store.
    int SetLayoutApplied(int bApplied);
    int SetNoBackground(int bNoBackground);
    int SetPageSize(LONG nWidth, LONG nHeight);
    // A new private format sharing the given format's values; the first one also sets the page
    // size. Null drops the format.
    int SetPageFormat(CPageFormat* pFormat);
    // Optionally removes the frames that follow the old layout, then links the new one; its
    // placeholders are instantiated by the next UpdateFromOwner.
    int ChangeLayout(CLayoutPageFrame* pLayout, int bRemoveOld);
    void ReleaseThumbnail();
    WBitmapObject* GetStoredThumbnail() const { return m_pStoredThumbnail; }

    void ShowPrimaryHF(int bShow);
    void ShowSecondaryHF(int bShow);
    int IsPrimaryHFShown() const { return m_pPrimaryHF && HasChild(FrameOf(m_pPrimaryHF)); }
    int IsSecondaryHFShown() const { return m_pSecondaryHF && HasChild(FrameOf(m_pSecondaryHF)); }
    // The header/footer frame takes a copy of the text; a never-shown frame is shown.
    int ApplyPrimaryHFText(const CTextObject* pText);
    int ApplySecondaryHFText(const CTextObject* pText);

    // Inserts one place behind the frontmost child (at the end of an empty page), or removes,
    // by a transaction added to the document's open undo step. 0 for no frame.
    int InsertFrameByTransaction(CFrame* pFrame);
    int RemoveFrameByTransaction(CFrame* pFrame);
    // Scales the page's free children to the page format's size by an undoable transform.
    int FitToPageFormat();
    // The fill frame's drawing, else the background page's fill, recursively.
    int DrawFill(CDrawEnv* pEnv);

    // The page items (links, flags, size, thumbnail), then the group part.
    void Serialize(CArchive& ar) override;

protected:
    static CFrame* FrameOf(CDrawObjectFrame* pFrame);
    // The construction defaults: times 0 to 10 seconds and the two header/footer frames.
    void SetPageDefaults();
    // The page copy's settings; a layout copy calls it before copying its couples.
    void CopyPageFrom(const CPageFrame& other);

private:
    // Record, notice before (when bNotify), and the counted (observed) link exchange; the
    // caller sends the notice after.
    template <class T>
    void ExchangeLink(int nId, T*& rMember, T* pNew, int bNotify, int bObserve);
    void ShowHF(CDrawObjectFrame* pFrame, int& rPlaced, int nPlacedId, int bShow);
    int ApplyHFText(CDrawObjectFrame* pFrame, int nKind, int bPlaced, const CTextObject* pText,
                    int bPrimary);
    // Drops every link without recording (destruction and loading).
    void DropLinks();
    // Loading: refuses links that lead back to this page.
    void CheckLinksAfterLoad();

    SIZE m_pageSize = {0, 0};
    LONG m_spareScale[2] = {100, 100};
    WBitmapObject* m_pStoredThumbnail = nullptr;
    CPageFrame* m_pBackground = nullptr;
    int m_bNoBackground = 0;
    CDrawObjectFrame* m_pFillFrame = nullptr;
    CMasterPageFrame* m_pMaster = nullptr;
    CDrawObjectFrame* m_pBodyFrame = nullptr;
    CDrawObjectFrame* m_pTitleFrame = nullptr;
    CDrawObjectFrame* m_pSecondaryHF = nullptr;
    int m_bSecondaryHFPlaced = 0;
    CDrawObjectFrame* m_pPrimaryHF = nullptr;
    int m_bPrimaryHFPlaced = 0;
    CLayoutPageFrame* m_pLayout = nullptr;
    int m_bLayoutApplied = 0;
    CPageFormat* m_pPageFormat = nullptr;
};
