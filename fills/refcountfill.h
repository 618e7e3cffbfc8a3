// WRefCountFill: a shared, reference-counted fill attribute holding one fill record. Handles
// (WFillHandle) bind to it and count themselves in m_nRefCount; it is never changed while bound
// (copy-on-write). The tag is part of the fill's identity.
#pragma once

#include "fills/fillrecords.h"
#include "platform/framework/object.h"

class WRefCountFill : public CObject {
    DECLARE_SERIAL(WRefCountFill)
public:
    // The default uniform fill with the flag, a type-0 fill without it.
    explicit WRefCountFill(BOOL bUniform = FALSE);
    // A copy of the record (pattern bitmap duplicated and interned with the flag); null gives a
    // type-0 fill.
    WRefCountFill(const FillRecord* pRecord, BOOL bDuplicate);
    // A copy of the other's record, without its tag; the count starts at 0.
    WRefCountFill(const WRefCountFill& other);
    WRefCountFill& operator=(const WRefCountFill&) = delete;
    // Frees the record and what it references.
    ~WRefCountFill() override;

    // Frees the current record and makes a zeroed one with the type's room (the caller writes
    // the type word). Returns that size, 0 when memory is short (no record then).
    DWORD AllocRecord(WORD type);
    // Releases what the record references (images, pattern objects; never pattern bitmaps,
    // which belong to the block list) and frees it.
    void FreeRecord();
    // Copies a source record into this one, already allocated for the source's type. Pattern
    // objects are copied and images gain a reference; with the duplicate flag a two-colour
    // pattern bitmap gets a new interned copy, otherwise it is shared.
    void CopyRecord(const FillRecord* pSource, BOOL bDuplicate);
    // A new zeroed type-1 record of that colour; the count and the tag become 0. Returns 1, or 0
    // when memory is short.
    int SetUniformColor(const ColorValue* pColor);

    // The stored size of the record, 0 without one.
    DWORD RecordSize() const;
    // Type, tag, stored size and the stored bytes equal; FALSE for null.
    BOOL IsEqual(const WRefCountFill* pOther) const;

    // Types 1, 2, 7 and 8: the overprint flag becomes 1 for mode 1, else 0; 1. Others: 0.
    int SetOverprint(int nMode);
    // Types 1, 2, 7 and 8: 1 when the flag is set, else 2. Others: 0.
    int GetOverprint() const;

    // u32 type, u32 stored size, u32 tag, the record, then the type's extra data. Loading
    // checks sizes, counts and blocks and throws CArchiveException on damaged data.
    void Serialize(CArchive& ar) override;

    FillRecord* GetRecord() const { return m_pRecord; }
    WORD GetType() const { return m_pRecord ? m_pRecord->type : FillTypeNone; }

    // Sets the owner pointer in the record's pattern object (types 9 to 11).
    void SetPatternObjectOwner();

    // A failed load that made the attribute frees it as its handles would: only when none
    // holds it, and at the end of an open load bracket, which may list it already.
    BOOL DeleteUnheld() override;

    LONG m_nRefCount = 0;
    DWORD m_dwTag = 0;

private:
    FillRecord* m_pRecord = nullptr;
};

// The PostScript options of a record of type 1, 2, 7 or 8, else null.
PSOptions* FillRecordPSOptions(FillRecord* record);
// Types 9 to 11 (the pattern object and image carriers).
inline BOOL FillTypeHasPatternObject(WORD type)
{
    return type >= FillTypeFullColorPattern && type <= FillTypeTexture;
}
// A new pattern object block copied from another: the same name and values, the preview image
// with one more reference; for 0 a new zeroed block, since the output pipeline reaches a tile's
// record only through its block. 0 when memory is short.
MemHandle FillPatternObjectCopy(MemHandle block);
// Releases the preview image of a pattern object and frees the block (0 is harmless).
void FillPatternObjectFree(MemHandle block);
