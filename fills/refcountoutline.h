// WRefCountOutline: a shared, reference-counted outline attribute. Handles (WOutlineHandle) bind
// to it and count themselves in m_nRefCount; it is never changed while bound (copy-on-write).
#pragma once

#include "fills/fillrecords.h"
#include "platform/framework/object.h"

class WRefCountOutline : public CObject {
    DECLARE_SERIAL(WRefCountOutline)
public:
    // The default outline, solid with the flag, of kind none without it.
    explicit WRefCountOutline(BOOL bSolid = FALSE);
    // A copy of the record (colour and pen, arrowhead blocks duplicated and interned with the
    // flag); a null record gives kind none.
    WRefCountOutline(const OutlineRecord* pRecord, BOOL bDuplicate);
    // A solid outline of that width and colour (stretch 100, identity pen matrix), then the dash
    // style and the arrowheads by their 1-based numbers (SetDashStyle, SetArrowhead); a number 0,
    // or one beyond its table, leaves no dash or no arrowhead there.
    WRefCountOutline(LONG nWidth, const ColorValue* pColor, int nDash, int nStartArrow, int nEndArrow);
    // A copy of the other's record; arrowhead blocks are shared. The count starts at 0.
    WRefCountOutline(const WRefCountOutline& other);
    WRefCountOutline& operator=(const WRefCountOutline&) = delete;

    // Copies the whole source (both flags), its colour only, or all but the colour (pen only).
    // With the duplicate and pen flags each arrowhead gets a new interned copy of its block.
    // Returns bColor || bPen.
    int CopyFrom(const OutlineRecord* pSource, BOOL bColor, BOOL bPen, BOOL bDuplicate);
    // TRUE when the 136 record bytes are equal; FALSE for null.
    BOOL IsEqual(const WRefCountOutline* pOther) const;

    // After starting the pen dialog resources: 0 when number (1 or more) is beyond the dash
    // style table; else the outline becomes dashed with that style (1).
    int SetDashStyle(int nNumber);
    // After starting the pen dialog resources, slot 0 (start) or 1 (end) of the outline: number
    // 0 clears it; a number up to the library's count gives it an interned copy of that
    // library entry. 0 when the number is beyond the library or its shape cannot be read.
    int SetArrowhead(int nSlot, int nNumber);

    // 0 when the flag word is 1; else the overprint flag becomes 1 for mode 1, 0 otherwise: 1.
    int SetOverprint(int nMode);
    // 0 (flag word 1), 1 (overprint set) or 2.
    int GetOverprint() const;

    // The record, then each non-zero arrowhead's block (u32 size, bytes). Loading checks the
    // dash count and each arrowhead block, interns the blocks and throws CArchiveException on
    // damaged data.
    void Serialize(CArchive& ar) override;

    // A failed load that made the attribute frees it as its handles would: only when none
    // holds it, and at the end of an open load bracket, which may list it already.
    BOOL DeleteUnheld() override;

    LONG m_nRefCount = 0;
    OutlineRecord m_record;
};
