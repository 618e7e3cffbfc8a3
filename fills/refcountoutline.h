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
    // A copy of the other's record; arrowhead blocks are shared. The count starts at 0.
    WRefCountOutline(const WRefCountOutline& other);
    WRefCountOutline& operator=(const WRefCountOutline&) = delete;

    // Copies the whole source (both flags), its colour only, or all but the colour (pen only).
    // With the duplicate and pen flags each arrowhead gets a new interned copy of its block.
    // Returns bColor || bPen.
    int CopyFrom(const OutlineRecord* pSource, BOOL bColor, BOOL bPen, BOOL bDuplicate);
    // TRUE when the 136 record bytes are equal; FALSE for null.
    BOOL IsEqual(const WRefCountOutline* pOther) const;

    // 0 when the flag word is 1; else the overprint flag becomes 1 for mode 1, 0 otherwise: 1.
    int SetOverprint(int nMode);
    // 0 (flag word 1), 1 (overprint set) or 2.
    int GetOverprint() const;

    // The record, then each non-zero arrowhead's block (u32 size, bytes). Loading checks the
    // dash count and each arrowhead block, interns the blocks and throws CArchiveException on
    // damaged data.
    void Serialize(CArchive& ar) override;

    LONG m_nRefCount = 0;
    OutlineRecord m_record;
};
