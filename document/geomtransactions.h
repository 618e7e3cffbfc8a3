// Geometric and attribute transactions: transforming frames by a matrix, fitting them to the
// page, renaming them, changing their start or end times and adding, removing or moving
// guidelines, each undoable and redoable without changing the page tree's membership.
#pragma once

#include "document/collection.h"
#include "document/matrix.h"
#include "document/showdoc.h"
#include "document/transaction.h"

#include <vector>

class WTime;

class CTransformTransaction : public CTransaction {
    DECLARE_SERIAL(CTransformTransaction)
public:
    // Kinds of transformation, each named after the undo name it gives the transaction: 203
    // "Size", 200 "Move", 221 "Skew" and 220 "Rotate".
    enum : LONG { TypeSize = 0, TypeMove = 1, TypeSkew = 2, TypeRotate = 3 };

    CTransformTransaction() = default;
    // Keeps a copy of the matrix; repeatable.
    CTransformTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                          const CMatrix* pMatrix, LONG nType);

    // Applies the matrix to the target's members. A singular matrix is refused (0, nothing
    // changes): its effect could not be undone.
    int Do(CObject* pContext) override;
    // Applies the inverse matrix.
    int Undo(CObject* pContext) override;
    // The same matrix and type for the other selection.
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;

    const CMatrix& GetMatrix() const { return m_matrix; }
    // The parent's own selection is left as it is: for the transforms the document makes by
    // itself (a page fitted to a new format, a frame following its owner), which must not
    // select what the user did not select.
    void LeaveParentSelection() { m_bLeavesParentSelection = TRUE; }

    // The transaction's base part, then the matrix's 48 bytes.
    void Serialize(CArchive& ar) override;

protected:
    CMatrix m_matrix;

private:
    // Notifies the target, applies the matrix to it, notifies again and keeps the parent's own
    // selection equal to the target (unless told to leave it).
    void Apply(const WAffineMatrix& matrix);

    LONG m_nType = TypeSize;
    BOOL m_bLeavesParentSelection = FALSE;
};

// Stretches the target to fill the page area (-W/2, H/2) to (W/2, -H/2) around the centre.
class CFitToTransaction : public CTransformTransaction {
    DECLARE_SERIAL(CFitToTransaction)
public:
    CFitToTransaction() = default;
    // Named by string 222.
    CFitToTransaction(const CFrameSelection* pFrames, SIZE size, CShowDoc* pDocument);

    // Recomputes the fit matrix for the target's current bounds, then transforms.
    int Do(CObject* pContext) override;
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;

private:
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
};

class CNameTransaction : public CTransaction {
    DECLARE_SERIAL(CNameTransaction)
public:
    CNameTransaction() = default;
    CNameTransaction(const CFrameSelection* pFrames, const CString& strNewName,
                     CShowDoc* pDocument);

    // 0 for an empty new name.
    int Do(CObject* pContext) override;
    // Gives each member back its own old name.
    int Undo(CObject* pContext) override;

private:
    std::vector<CString> m_oldNames;
    CString m_strNewName;
};

// The old times of a retime transaction.
class CTimeCollection : public CCollection {
    DECLARE_SERIAL(CTimeCollection)
public:
    CTimeCollection() = default;
    // Becomes the other's elements in order; nothing happens for this collection itself.
    virtual void CopyFrom(const CCollection& other) { Assign(other); }

protected:
    // Only times (or null), each read as a new object.
    CObject* ReadElement(CArchive& ar) override;
};

class CTimeTransaction : public CTransaction {
    DECLARE_SERIAL(CTimeTransaction)
public:
    // Empty: Do and Undo do nothing.
    CTimeTransaction() = default;
    // Sets the members' start times (bStart) or end times to a copy of the time.
    CTimeTransaction(const CFrameSelection* pFrames, const WTime& newTime, int bStart,
                     CShowDoc* pDocument);
    // Deletes the saved times and the new time.
    ~CTimeTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

private:
    void DeleteSavedTimes();

    CTimeCollection* m_pOldTimes = nullptr;
    WTime* m_pNewTime = nullptr;
    LONG m_bStart = 0;
};

// Adds, removes or moves one guideline of one of the document's guideline arrays. A move
// takes the guideline standing at position + delta to position.
class CGuidelineTransaction : public CTransaction {
    DECLARE_SERIAL(CGuidelineTransaction)
public:
    enum : LONG { TypeAdd = 0, TypeRemove = 1, TypeMove = 2 };

    // An addition of a horizontal guideline, views updated.
    CGuidelineTransaction();
    // Named by string 228 (add), 230 (remove) or 231 (move). Without bUpdateViews, the first
    // Do of a move leaves the views alone (the caller has shown the move already).
    CGuidelineTransaction(LONG nType, LONG nOrientation, LONG nPosition, LONG nDelta,
                          CGuidelineArray* pGuidelines, int bUpdateViews, CShowDoc* pDocument);

    // An addition updates the views with the new guideline (hint 1200), a removal does not;
    // a move updates them with the old and the new guideline when asked to. 1 when every
    // part succeeded.
    int Do(CObject* pContext) override;
    // Performs the opposite addition, removal or move.
    int Undo(CObject* pContext) override;

    LONG GetPosition() const { return m_nPosition; }
    LONG GetDelta() const { return m_nDelta; }

private:
    // Sends hint 1200 with the guideline of the orientation at the position (null when none).
    void UpdateViewsAt(LONG nPosition);
    // Takes the first guideline of the orientation at the position out and deletes it.
    int DeleteGuideline(LONG nPosition);

    CGuidelineArray* m_pGuidelines = nullptr;
    LONG m_nPosition = 0;
    LONG m_nDelta = 0;
    LONG m_nOrientation = 1;
    LONG m_nType = TypeAdd;
    LONG m_bUpdateViews = 1;
};

class CInsertTransaction;
class CRemoveFromParentTransaction;

// Replaces frames by new ones made on the first Do: a remover takes the old frames out of
// their groups and an adder puts the new ones into the destination, in an order each command
// sets (undo runs them backwards). 0 when nothing could be made.
class CReplaceFramesTransaction : public CTransaction {
    DECLARE_DYNAMIC(CReplaceFramesTransaction)
public:
    ~CReplaceFramesTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;

protected:
    CReplaceFramesTransaction() = default;
    CReplaceFramesTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                              CShowDoc* pDocument, UINT nNameId, int bAddFirst);

    // Makes the new frames and sets the remover and the adder; 0 when nothing can be made.
    virtual int Build() = 0;
    void SetSteps(CTransaction* pRemover, CTransaction* pAdder);
    CGroupFrame* GetDestination() const { return m_pDestination; }

private:
    CGroupFrame* m_pDestination = nullptr;
    LONG m_bAddFirst = 0;
    CTransaction* m_pRemover = nullptr;
    CTransaction* m_pAdder = nullptr;
};

// Replaces the target's shapes by one shape of all their outlines, placed after the last of
// them, with the last one's fill and outline. Named by string 243.
class CCombineTransaction : public CReplaceFramesTransaction {
    DECLARE_SERIAL(CCombineTransaction)
public:
    CCombineTransaction() = default;
    CCombineTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                        CShowDoc* pDocument);

protected:
    // 0 when a member holds no graphic object or nothing can be combined.
    int Build() override;
};

// Replaces the target's first frame by frames of the pieces its content splits into, placed
// before it and selected. Named by string 244.
class CBreakApartTransaction : public CReplaceFramesTransaction {
    DECLARE_SERIAL(CBreakApartTransaction)
public:
    CBreakApartTransaction() = default;
    CBreakApartTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                           CShowDoc* pDocument);

protected:
    // 0 for an empty target or a first frame whose content does not split.
    int Build() override;
};

// Replaces the target's frames by copies whose content is converted to curves, placed at the
// end of the destination and selected. Named by string 242.
class CToCurveTransaction : public CReplaceFramesTransaction {
    DECLARE_SERIAL(CToCurveTransaction)
public:
    CToCurveTransaction() = default;
    CToCurveTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                        CShowDoc* pDocument);

protected:
    int Build() override;
};
