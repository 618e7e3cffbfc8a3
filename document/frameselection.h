// CFrameSelection: a set of frames that an operation acts on: the view's selection, the
// argument of structural transactions, the clipboard's content and each group's record of its
// selected children. It is a group whose members are not adopted: a member keeps its parent
// and document and only gains one reference from the selection. Members that share a parent
// stay in that parent's z-order.
#pragma once

#include "document/groupframe.h"

class CTextAttributes;
class CBulletAttributes;
class CTextObject;
class WGraphicGroup;
class WGraphicSelection;
class WObject;
struct CRuntimeClass;
struct TextAttrSet;

class CFrameSelection : public CGroupFrame {
    DECLARE_SERIAL(CFrameSelection)
public:
    CFrameSelection();
    // Empty, then the members (or children) of the given group or selection.
    explicit CFrameSelection(const CGroupFrame* pGroup);
    CFrameSelection(const CFrameSelection& other);

    WTransactionList* SetTransactionList(WTransactionList* pHistory) override
    {
        return CGroupFrame::SetTransactionList(pHistory);
    }
    // Only the selection's own document; members keep theirs.
    int SetDocument(CDocument* pDocument) override { return CFrame::SetDocument(pDocument); }
    int SetVisible(int bVisible) override;
    // The union of the members' rectangles; nothing is stored.
    void GetRectAtTime(WorldRect* pOut, const WTime* pTime) override;
    int NotifyChanged() override;
    // One member, a content frame whose content can be broken apart (converted to curves).
    int CanBreakApart() override;
    // At least two members, each a content frame whose graphic object has a path.
    int CanCombine();
    int BreakApart() override { return 0; }
    int CanConvertToCurve() override;
    int ConvertToCurve() override;
    int RemoveAll() override { return DeselectAll(0); }
    int RemoveChild(CFrame* pFrame) override { return Deselect(pFrame, 0); }
    int InsertChild(CFrame* pFrame, CFrame* /*pBefore*/, int /*bAdopt*/) override
    {
        return Select(pFrame, 1, 0, 0);
    }

    virtual CFrameSelection* CloneSelection() const { return new CFrameSelection(*this); }
    virtual int TransformMembers(const WAffineMatrix* pMatrix, const WTime* pTime)
    {
        return Transform(pMatrix, pTime);
    }
    // The native clipboard format that fits the members: the first page decides.
    virtual UINT GetClipboardFormat() const;
    virtual CFrameSelection* AsSelection() { return this; }
    virtual int IsEqual(const CFrameSelection& other) const;
    virtual int IsNotEqual(const CFrameSelection& other) const { return !IsEqual(other); }
    // Tell the document root that the selection changed (1003) or is about to (1004).
    virtual int EndChange();
    virtual int BeginChange();
    virtual int SelectionQuery1() { return 1; }
    virtual int SelectionQuery2() { return 1; }
    virtual int SelectionQuery3() { return 1; }
    virtual int SelectionQuery4() { return 1; }
    virtual int SelectionQuery5() { return 1; }
    virtual int HasTextAny() { return HasText(); }
    virtual int HasTextAny2() { return HasText(); }
    // 1 when a member is a content frame holding a text object.
    virtual int HasTextObject();

    // Adds a frame (once); with bKeep 0 the other members go first. Without bAppend a frame
    // goes before the first member of the same parent that lies in front of it.
    int Select(CFrame* pFrame, int bKeep, int bNotify, int bAppend);
    int Deselect(CFrame* pFrame, int bNotify);
    // Sends no EndChange: the caller does when its change is complete.
    int DeselectAll(int bNotify);
    int SelectChildrenOf(CGroupFrame* pGroup, int bNotify);
    int SetMembersFrom(const CGroupFrame* pGroup);
    void CopyFrom(const CFrameSelection& other);
    int HasMember(const CFrame* pFrame) const { return HasChild(pFrame); }
    // 1 when a member is a content frame whose content is of the class or derived from it.
    int HasContentOfClass(const CRuntimeClass* pClass) const;
    // 1 when a member is a content frame whose content's graphic object is pObject.
    int HasGraphicObject(const WObject* pObject) const;
    int SetDocumentOrStore(CDocument* pDocument, int bPropagate);
    // The frame at the top of the parent chain.
    static CFrame* FindRoot(CFrame* pFrame);

    // The bridge to the graphics layer's operations: the shared graphic objects of the
    // members' content frames (of the content frames inside member groups too, with
    // bDescend), in a new group that only refers to them, and a new graphic selection of them
    // all over that group. 1 when both were made and, with bStrict, every member gave an
    // object; the caller frees what *ppGroup and *ppSelection hold with FreeGraphicSelection
    // in every case. 0 at once for an empty selection.
    int BuildGraphicSelection(WGraphicGroup** ppGroup, WGraphicSelection** ppSelection, int bStrict,
                              int bDescend) const;
    // Adds the graphic objects of the group's content frames (of its groups' too, with
    // bDescend). Returns 1.
    static int AddGroupGraphics(const CGroupFrame* pGroup, WGraphicGroup* pGraphics, int bDescend);
    // Lets go of the objects without deleting them, then deletes the group and the selection.
    static void FreeGraphicSelection(WGraphicGroup* pGroup, WGraphicSelection* pSelection);

    // ---- Text (frameselectiontext.cpp): each operation formats the text objects of the
    // members, groups searched, as their range is (the selection of the one being edited, else
    // the whole text), and reads their embedded sets back. Graphic texts (kind 36) take what
    // applies to a text as a whole.

    // The groups the engine's partial set marks, on text objects and graphic texts.
    virtual int ApplyTextStyle(const TextAttrSet& set);
    // The marked fields of the character set, on text objects and graphic texts.
    virtual int ApplyCharAttributes(const CTextAttributes& attrs);
    // The marked bullet and paragraph fields, on text objects only.
    virtual int ApplyParagraphAttributes(const CBulletAttributes& attrs);
    // The paragraph alignment (a code of CTextAttributes::m_nAlignment), on text objects and
    // graphic texts.
    virtual int SetAlignment(LONG nAlignment);
    // The case of the texts by the kind (kTxtCase... of the text engine).
    int ChangeCase(LONG nKind);

    // That of the group: the members are stored as the children.
    void Serialize(CArchive& ar) override { CGroupFrame::Serialize(ar); }

private:
    // The only member when it is a content frame, else null.
    CFrame* SoleContentFrame() const;
    // Calls fn on the content of every text frame among the members that is a Content (a text
    // object unless given). Returns 1.
    template <typename Content = CTextObject, typename Fn>
    int ForEachTextObject(Fn fn);
    // The root of the first member's parent chain, told directly of a selection change.
    void TellRoot(int nChange);

    int m_bNotifyingChange = 0;
};
