// The table of character attribute records of one paragraph (its attrRecords and
// attrRecordCount) with the records' use counts.
//
// Every character cell of the paragraph names one record by index and holds one use of it.
// Record 0 is the plain record (no flags) with a permanent use. A slot whose useCount is 0 or
// less is free and all zero. A record with kCharFill or kCharOutline owns its handle copy.
//
// The cells themselves belong to the paragraph: operations that re-point cells or measure
// records call back through CharRecordOwner, which the paragraph implements.
#pragma once

#include "text/textattrset.h"

#include <vector>

class CharRecordTable;

// What the table needs of the paragraph that owns it.
class CharRecordOwner {
public:
    // Re-points every cell that names oldIndex to newIndex, each cell moving its use
    // (RetainCharRecord(newIndex), ReleaseCharRecord(oldIndex)).
    virtual void RemapAllCells(CharRecordTable& table, LONG oldIndex, LONG newIndex) = 0;
    // Measures the record's metrics for its effective font, style and size against the
    // paragraph's resolved set; FALSE when that fails.
    virtual BOOL MeasureCharRecord(CharAttrRecord& record, const TextAttrSet& set) = 0;
    // The faces (style bits 0-17) that the font offers; FALSE when the font manager cannot say.
    virtual BOOL GetFontFaces(LONG font, DWORD& faces) = 0;

protected:
    ~CharRecordOwner() = default;
};

class CharRecordTable {
public:
    // Slots added when no slot is free.
    static constexpr LONG kGrowBy = 6;
    // Cells hold the index in 12 bits, so no table has more slots.
    static constexpr LONG kMaxRecords = 4096;

    // One slot: the plain record with its permanent use.
    CharRecordTable();
    // A slot-by-slot copy in which every record gets its own copies of its fill and outline.
    CharRecordTable(const CharRecordTable& other);
    CharRecordTable& operator=(const CharRecordTable& other);
    // Deletes the handle copies of every slot.
    ~CharRecordTable();

    LONG attrRecordCount() const { return static_cast<LONG>(m_attrRecords.size()); }
    // The slot at index (0 <= index < attrRecordCount()).
    CharAttrRecord& Record(LONG index) { return m_attrRecords[static_cast<size_t>(index)]; }
    const CharAttrRecord& Record(LONG index) const
    {
        return m_attrRecords[static_cast<size_t>(index)];
    }
    BOOL IsLive(LONG index) const
    {
        return index >= 0 && index < attrRecordCount() && Record(index).useCount > 0;
    }

    // useCount + 1; an index outside the table is ignored.
    void RetainCharRecord(LONG index);
    // useCount - 1; when that was the last use, the record's handle copies are deleted and the
    // slot is cleared (free). An index outside the table is ignored.
    void ReleaseCharRecord(LONG index);

    // Copies the record as it stands (useCount included; it takes over the record's handles)
    // into the lowest free slot from index 1, growing the table by kGrowBy slots when none is
    // free. Returns the index, or -1 (nothing changed) when the table cannot grow.
    LONG StoreCharRecord(const CharAttrRecord& record);

    // TRUE when a and b have the same flags 0-7 and equal values in every field that a marks
    // (fills and outlines equal when they share one interned attribute).
    static BOOL CharRecordsEqual(const CharAttrRecord& a, const CharAttrRecord& b);

    // Clears the flags whose values equal the set's (deleting a fill or outline copy that equals
    // the set's), then measures the record. Returns the measuring's result.
    static BOOL NormaliseCharRecord(CharAttrRecord& record, const TextAttrSet& set,
                                    CharRecordOwner& owner);

    // The index of a live record equal to the given one (whose own handle copies are then
    // deleted), or of the normalised record stored in a new slot with useCount 0; 0 when the
    // record has no flags. The caller's first SetCellCharRecord makes the first use. Returns -1
    // when the record cannot be stored, its handle copies then deleted. Either way the record's
    // handles are no longer the caller's.
    LONG FindOrAddCharRecord(CharAttrRecord& record, const TextAttrSet& set,
                             CharRecordOwner& owner);

    // Builds a record from the marked character attributes of a partial set. The fill and
    // outline are new copies with copyHandles, else the set's own pointers.
    static void CharRecordFromSet(CharAttrRecord& record, const TextAttrSet& partial,
                                  BOOL copyHandles);

    // Applies the partial set request to a cell's record currentIndex (an index outside the
    // table counts as record 0) against the paragraph's resolved set; with force every applied
    // attribute is kept in the record even where it equals the paragraph's. Returns the index
    // the cell is to name (shared or new, with no use taken yet), or -1 when the new record
    // cannot be stored (nothing changed).
    LONG ApplyCharAttrsToRecord(LONG currentIndex, const TextAttrSet& request,
                                const TextAttrSet& paraSet, BOOL force, CharRecordOwner& owner);

    // The character attributes shared by every live record but record 0 and bulletIndex: font,
    // size, style word, fill and outline. Fails (0) when some cells use record 0 or nothing is
    // shared. On success set is cleared and takes the shared values with their marks; its fill
    // and outline are the first record's pointers (borrowed), marked only when shared.
    BOOL CommonCharAttrs(TextAttrSet& set, LONG bulletIndex);

    // Removes from every live record but record 0 and bulletIndex the attributes equal to the
    // set's; a record left without flags has its cells re-pointed to record 0.
    void StripCharAttrs(const TextAttrSet& set, LONG bulletIndex, CharRecordOwner& owner);

    // Makes equal live records one: the cells of the later record move to the earlier.
    void MergeCharRecords(CharRecordOwner& owner);

    // Moves live records down into free slots, re-pointing their cells; with truncate, shortens
    // the table to its live prefix. Returns FALSE only when the table could not be shortened
    // (it then stays as long as it was).
    BOOL CompactCharRecords(BOOL truncate, CharRecordOwner& owner);

private:
    static void copyHandlesOf(CharAttrRecord& record);
    static void freeHandlesOf(CharAttrRecord& record);
    void freeAllHandles();

    std::vector<CharAttrRecord> m_attrRecords;
};
