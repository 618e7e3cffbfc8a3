// CCreateTransaction: creates frames on its first Do and inserts them into a group directly
// after a reference frame (at the front, index 0, without one). A redo re-inserts the very
// same frames. Subclasses build their kind of frame in CreateFrame.
#pragma once

#include "document/transaction.h"
#include "foundation/worldrect.h"

class CDrawObject;
class CFrame;
class CGroupFrame;
class CInsertTransaction;

class CCreateTransaction : public CTransaction {
    DECLARE_SERIAL(CCreateTransaction)
public:
    CCreateTransaction() = default;
    // The created frames join the selection's clone (an empty one without a selection).
    CCreateTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                       const CFrameSelection* pSelection, CShowDoc* pDocument,
                       int bCreateOnFirstDo);
    ~CCreateTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    // The same count, parent and reference for the other selection.
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;

    // A new frame (one reference, the caller's), or null; nothing in the base.
    virtual CFrame* CreateFrame() { return nullptr; }

    CFrame* GetLastCreated() const { return m_pLastCreated; }

    // Stores nothing.
    void Serialize(CArchive& /*ar*/) override {}

protected:
    // count rounds of CreateFrame, stopping at the first failure.
    void CreateFrames();
    // Attaches a new frame to the document's graphics undo history before anything is set on
    // it, so that its attribute changes are recorded with the step; returns the frame.
    CFrame* AttachToHistory(CFrame* pFrame) const;

private:
    // The inserter of the target's frames after the reference frame.
    void BuildInserter(int bNotify);

    CGroupFrame* m_pParent = nullptr;
    CFrame* m_pReference = nullptr;
    LONG m_nCount = 0;
    CFrame* m_pLastCreated = nullptr;
    LONG m_bCreateOnFirstDo = 0;
    CInsertTransaction* m_pInserter = nullptr;
};

// Creates one CDrawObjectFrame around a content object, inserted after a reference frame.
class CCreateDrawFrameTransaction : public CCreateTransaction {
    DECLARE_SERIAL(CCreateDrawFrameTransaction)
public:
    CCreateDrawFrameTransaction() = default;
    // The frame gets the rectangle (0, 0, 254000, 254000 when none is given). Named by string
    // 209. Both forms take over the caller's reference to the content.
    CCreateDrawFrameTransaction(CGroupFrame* pParent, CFrame* pReference, CDrawObject* pContent,
                                const WorldRect* pRect, CShowDoc* pDocument);
    // The frame keeps the content's size and is moved to the position (not copied: it must
    // outlive the first Do).
    CCreateDrawFrameTransaction(CGroupFrame* pParent, CFrame* pReference, CDrawObject* pContent,
                                const POINT* pPosition, CShowDoc* pDocument);
    // Releases the content when no frame took it.
    ~CCreateDrawFrameTransaction() override;

    // The frame around the content, the first time only (the content goes to the frame).
    CFrame* CreateFrame() override;

private:
    CDrawObject* m_pContent = nullptr;
    WorldRect m_rect = {0, 0, 254000, 254000};
    const POINT* m_pPosition = nullptr;
    LONG m_bUseRect = 1;
};

// Creates slides with the document's slide page format; with defaults, also the document's
// default slide layout (the old layout's frames removed) and default slide background.
class CCreateSlideTransaction : public CCreateTransaction {
    DECLARE_SERIAL(CCreateSlideTransaction)
public:
    // With defaults. Both forms are named by string 207.
    CCreateSlideTransaction();
    CCreateSlideTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                            CShowDoc* pDocument, int bWithDefaults);

    CFrame* CreateFrame() override;

private:
    LONG m_bWithDefaults = 1;
};

// Creates background pages without a background of their own, with the slide page format.
class CCreateBackgroundTransaction : public CCreateTransaction {
    DECLARE_SERIAL(CCreateBackgroundTransaction)
public:
    CCreateBackgroundTransaction() = default;
    CCreateBackgroundTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                                 CShowDoc* pDocument)
        : CCreateTransaction(nCount, pParent, pReference, nullptr, pDocument, 1)
    {
    }

    CFrame* CreateFrame() override;
};

// Creates plain pages; only made through its class record.
class CCreatePageTransaction : public CCreateTransaction {
    DECLARE_SERIAL(CCreatePageTransaction)
public:
    CCreatePageTransaction() = default;

    CFrame* CreateFrame() override;
};
