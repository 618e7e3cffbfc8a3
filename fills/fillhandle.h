// WFillHandle: an object's fill, a copy-on-write handle on a shared, interned WRefCountFill.
// Every change builds a changed copy and binds it interned; setters return 0 when nothing
// changes or the change does not apply to the fill's type. The outline handle lives in
// fills/outlinehandle.h and comes with this header.
#pragma once

#include "fills/attrhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/worldrect.h"

class WFillHandle : public WAttrHandle<WRefCountFill, WRCFillList> {
    DECLARE_SERIAL(WFillHandle)
public:
    // The default uniform fill with the flag, a type-0 fill without it.
    explicit WFillHandle(BOOL bUniform = FALSE, WRCFillList* pList = nullptr);
    // Shares the other's fill (without interning) and takes its list.
    WFillHandle(const WFillHandle& other) : WAttrHandle(other) {}

    // New handles; the caller deletes them.
    // A uniform fill of the colour.
    static WFillHandle* WFillHandleFromColor(const ColorValue* pColor, WRCFillList* pList = nullptr);
    // A fill copied from the record (type 0 for null); with the duplicate flag a two-colour
    // pattern bitmap is copied and interned.
    static WFillHandle* WFillHandleFromRecord(const FillRecord* pRecord, BOOL bDuplicate,
                                              WRCFillList* pList = nullptr);
    // Shares the other's fill.
    static WFillHandle* WFillHandleCopy(const WFillHandle& other);

    // The editors (fillhandleedit.cpp). Each runs over parent on a copy of the fill (a type-0
    // fill without attribute), first turned into the editor's type with that type's editor
    // defaults when it is of another type; on OK the copy is bound and the result is 1, on
    // cancel it is dropped and the result 0 (nothing changes).
    // The editor of the fill's own type; 0 for types without one.
    int EditCurrent(HWND hParent);
    // The colour dialog (title string 22572) on the colour and PostScript options; 0 while no
    // colour dialog is installed.
    int EditUniform(HWND hParent);
    // The fountain dialog with the module's attribute context; non-zero preset steps are written
    // into the fountain's steps first.
    int EditFountain(HWND hParent, int nPresetSteps);
    // The texture dialog on the texture. On OK the tile becomes 500000 world units square and,
    // when both sizes are non-zero, the texture must render at that size (else the result is 0).
    int EditTexture(HWND hParent, LONG nRenderWidth, LONG nRenderHeight);
    // The pattern dialog on a two-colour pattern (a type-8 fill and any other type start from
    // the type-7 default).
    int EditTwoColorPattern(HWND hParent);
    // The full-colour pattern dialog on a full-colour pattern (any other type starts from the
    // type-9 default). On OK the picture fills 500000 world units square of each tile.
    int EditFullColorPattern(HWND hParent);
    // The vector pattern dialog on a copy of the record (a vector pattern, else the default);
    // after OK a pattern with a drawing becomes the handle's. 1 when it did.
    int EditVectorPattern(HWND hParent);

    // Binds the other handle's fill without interning. Returns 1.
    int AssignFrom(const WFillHandle& other);
    int Assign(const WFillHandle& other) { return AssignFrom(other); }
    const FillRecord* GetRecord() const { return m_pAttribute ? m_pAttribute->GetRecord() : nullptr; }
    // The fill's tag, 0 without attribute.
    DWORD GetTag() const;
    // Binds a copy carrying the tag. Returns 0.
    int SetTag(DWORD dwTag);
    // The fill type, 0 without attribute or record.
    WORD GetType() const;
    // Binds a new type-0 fill. Returns 1.
    int SetNone();
    // 0 when the fill has no overprint flag (types other than 1, 2, 7, 8), the mode is 0 or the
    // current one; else binds a copy with the mode (1 overprint, 2 knock out): 1.
    int SetOverprint(int nMode);
    // Types 1, 2, 7, 8: 1 overprint, 2 knock out; other types 0.
    int GetOverprint() const;
    // The tile parameters of types 7 to 11, else null.
    const FillTileParams* GetTileParams() const;
    // Types 7 to 11: binds a copy with the parameters (1); 0 when equal or of another type.
    int SetTileParams(const FillTileParams* pParams);
    // The pattern object block of types 9 to 11, else 0.
    MemHandle GetPatternObject() const;
    // Types 9 to 11: binds a copy whose pattern object is a new copy of the block (or none): 1.
    // 0 without attribute, for the current block or for other types.
    int SetPatternObject(MemHandle block);
    // The colour of a uniform fill, else null.
    const ColorValue* GetUniformColor() const;
    // Binds a new uniform fill of the colour (1); 0 when the fill is of a type above 1 (a
    // fountain, pattern or texture stays).
    int SetUniformColor(const ColorValue* pColor);
    // The temporary-storage image id of types 9 to 11, else 0.
    DWORD GetImageId() const;
    // Types 9 to 11: binds a copy holding the id with one more reference (1); 0 when equal or of
    // another type.
    int SetImageId(DWORD id);
    // The tile rectangle of types 9 to 11, else an empty rectangle.
    void GetTileRect(WorldRect* pRect) const;
    // Types 9 to 11: binds a copy with the rectangle (1); 0 without attribute, when equal or of
    // another type.
    int SetTileRect(const WorldRect* pRect);

private:
    // A copy of the current attribute, or a new type-0 fill.
    WRefCountFill* makeCopy() const;
    const FillPatternTile* patternTile() const;
};

// Reads a whole fill handle object (or null) from the archive; any other class fails the load.
CArchive& operator>>(CArchive& ar, WFillHandle*& pOb);
