// WOutlineHandle: an object's outline, a copy-on-write handle on a shared, interned
// WRefCountOutline. Every change builds a changed copy and binds it interned; setters return 0
// when nothing changes (the handle then keeps its attribute object).
#pragma once

#include "fills/attrhandle.h"

class WOutlineHandle : public WAttrHandle<WRefCountOutline, WRCOutlineList> {
    DECLARE_SERIAL(WOutlineHandle)
public:
    // The default outline, solid with the flag, of kind none without it.
    explicit WOutlineHandle(BOOL bSolid = FALSE, WRCOutlineList* pList = nullptr);
    // Shares the other's outline (without interning) and takes its list.
    WOutlineHandle(const WOutlineHandle& other) : WAttrHandle(other) {}

    // New handles; the caller deletes them.
    // An outline copied from the record (kind none for null); with the duplicate flag its
    // arrowhead blocks are copied and interned.
    static WOutlineHandle* WOutlineHandleFromRecord(const OutlineRecord* pRecord, BOOL bDuplicate,
                                                    WRCOutlineList* pList = nullptr);
    // A solid outline of that width and colour with the dash style and arrowheads of the given
    // 1-based numbers (0 none; WRefCountOutline's pen constructor).
    static WOutlineHandle* WOutlineHandleFromPen(LONG nWidth, const ColorValue* pColor, int nDash, int nStartArrow,
                                                 int nEndArrow, WRCOutlineList* pList = nullptr);
    // Shares the other's outline.
    static WOutlineHandle* WOutlineHandleCopy(const WOutlineHandle& other);

    // Runs the pen dialog over parent on a copy of this outline (of a none outline without
    // attribute). On OK binds the edited copy, interned, with its own interned copies of the
    // arrowheads, and returns 1; 0 on cancel (nothing changes).
    int EditPen(HWND hParent);
    // Runs the colour dialog over parent (title string 22558) on a copy's colour and PostScript
    // options. On OK binds the copy, an outline of kind none becoming solid, and returns 1; 0
    // on cancel or without a colour dialog (nothing changes).
    int EditColor(HWND hParent);

    // 1 always; a copy with the mode (1 overprint, 2 knock out) is bound unless there is no
    // attribute, the outline is none, or the mode is 0 or the current one.
    int SetOverprint(int nMode);
    // Binds a new default outline of kind none. Returns 1.
    int SetNone();
    const OutlineRecord* GetRecord() const { return m_pAttribute ? &m_pAttribute->m_record : nullptr; }
    // 0 without attribute or with flag word 1; 1 overprint; 2 knock out.
    int GetOverprint() const;
    // The flag word, 1 without attribute.
    WORD GetFlags() const;
    // 0 when equal; else binds a copy (a new solid outline without attribute) with the word: 1.
    int SetFlags(WORD wFlags);
    // The kind bits become nKind (1 none, 2 solid, 4 dashed), the option bits stay. 0 when
    // unchanged, else 1.
    int SetKind(int nKind);
    // World units; 0 without attribute or with flag word 1.
    LONG GetWidth() const;
    // 0 when equal to the current width; else a copy (or a new solid outline) with the width,
    // flag word 1 turned into 2, is bound: 1.
    int SetWidth(LONG nWidth);
    // 1 and the matrix when the outline is not none and follows its pen matrix; else 0.
    int GetPenMatrix(AffineMatrix* pMatrix) const;
    // The colour, null without attribute or with flag word 1.
    const ColorValue* GetColor() const;
    // 0 when equal to the current colour; else a copy with the colour, flag word 1 turned into
    // 2, or without attribute a new solid outline of width 1 in it, is bound: 1.
    int SetColor(const ColorValue* pColor);
    // Binds a copy of this outline (or of a none outline) that took from the other outline the
    // whole record (both flags), its colour, or all but its colour. Returns 1.
    int CopyFrom(const WOutlineHandle& other, BOOL bColor, BOOL bPen);

private:
    // A copy of the current attribute, or a new default one of the given kind.
    WRefCountOutline* makeCopy(BOOL bSolidDefault) const;
};

// Reads a whole outline handle object (or null) from the archive; any other class fails the
// load.
CArchive& operator>>(CArchive& ar, WOutlineHandle*& pOb);
