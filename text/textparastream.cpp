// The stored form of a paragraph: its style number, then its content (record table with the
// handles of live records, cells, placement table), all integers little-endian.
#include "text/textpara.h"

#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/textenv.h"
#include "text/textstreamio.h"

#include <vector>

namespace {

constexpr LONG kCellStoredSize = 12;
constexpr LONG kPlacementStoredSize = 24;

} // namespace

CTextPara::CTextPara(CTextParaContext* context, TextStorySettings* settings, void* stream,
                     TextStreamProc read, DWORD* counter)
    : CTextPara(context, settings)
{
    DWORD bytes = 0;
    TextStreamIo io(stream, read, &bytes);
    if (m_cells.Allocate(0) && io.Get32(&m_style) && ReadStreamContent(stream, read, &bytes))
        m_paraFlags |= kParaValid;
    if (counter)
        *counter = bytes;
}

BOOL CTextPara::Write(void* stream, TextStreamProc write, DWORD* counter)
{
    tidy(TRUE);
    DWORD bytes = 0;
    TextStreamIo io(stream, write, &bytes);
    const CTextEnv* e = env();
    CTextStyleSheet* sheet = e && (e->flags & kTxtEnvOwnSheet) ? e->styleSheet : nullptr;
    const BOOL written = io.Put32(TxtStyleStreamNumber(sheet, m_style)) &&
                         WriteStreamContent(stream, write, &bytes);
    if (counter)
        *counter = bytes;
    return written;
}

BOOL CTextPara::WriteStreamContent(void* stream, TextStreamProc write, DWORD* counter) const
{
    TextStreamIo io(stream, write, counter);
    io.Put32(m_records.attrRecordCount());
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        const CharAttrRecord& r = m_records.Record(i);
        uint8_t bytes[kCharAttrRecordStoredSize];
        CharRecordToBytes(r, bytes);
        io.Bytes(bytes, kCharAttrRecordStoredSize);
        if (r.useCount <= 0)
            continue;
        WFillHandle* fill = r.fill;
        WOutlineHandle* outline = r.outline;
        if (r.flags & kCharFill)
            io.Handle(&fill, kTxtStreamFill);
        if (r.flags & kCharOutline)
            io.Handle(&outline, kTxtStreamOutline);
    }
    io.Put32(length());
    for (LONG i = 0; i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        uint8_t bytes[kCellStoredSize];
        platform::LePutI32(bytes, cell.width);
        platform::LePut16(bytes + 4, cell.code);
        platform::LePut16(bytes + 6, cell.spare);
        platform::LePut32(bytes + 8, cell.cellFlags);
        io.Bytes(bytes, kCellStoredSize);
    }
    io.Put32(m_placements ? 1 : 0);
    for (LONG i = 0; m_placements && i < length(); ++i) {
        const TextPlacement& p = *m_placements->At(i);
        const LONG fields[6] = {p.horzOffset,   p.vertOffset,   p.rotation,
                                p.pathDistance, p.pathVertical, p.pathShift};
        uint8_t bytes[kPlacementStoredSize];
        for (int f = 0; f < 6; ++f)
            platform::LePutI32(bytes + 4 * f, fields[f]);
        io.Bytes(bytes, kPlacementStoredSize);
    }
    return io.Ok();
}

BOOL CTextPara::ReadStreamContent(void* stream, TextStreamProc read, DWORD* counter)
{
    if (length() != 0)
        return FALSE;
    TextStreamIo io(stream, read, counter);
    LONG recordCount = 0;
    if (!io.Get32(&recordCount) || recordCount < 1 || recordCount > CharRecordTable::kMaxRecords)
        return FALSE;

    // A table of exactly recordCount slots: placeholders fill it, and compacting cuts the slack
    // that growth leaves.
    m_records = CharRecordTable();
    CharAttrRecord placeholder{};
    placeholder.useCount = 1;
    for (LONG i = 1; i < recordCount; ++i) {
        if (m_records.StoreCharRecord(placeholder) != i)
            return FALSE;
    }
    if (!m_records.CompactCharRecords(TRUE, *this) || m_records.attrRecordCount() != recordCount)
        return FALSE;
    for (LONG i = 0; i < recordCount; ++i) {
        uint8_t bytes[kCharAttrRecordStoredSize];
        if (!io.Bytes(bytes, kCharAttrRecordStoredSize))
            return FALSE;
        CharAttrRecord& r = m_records.Record(i);
        CharRecordFromBytes(bytes, r);
        // The writer gives the handles of live records only.
        if (r.useCount > 0 && (r.flags & kCharFill))
            io.Handle(&r.fill, kTxtStreamFill);
        if (r.useCount > 0 && (r.flags & kCharOutline))
            io.Handle(&r.outline, kTxtStreamOutline);
        if (!io.Ok())
            return FALSE;
    }

    LONG cellCount = 0;
    if (!io.Get32(&cellCount) || cellCount < 0 || cellCount > kMaxLength)
        return FALSE;
    for (LONG i = 0; i < cellCount; ++i) {
        uint8_t bytes[kCellStoredSize];
        if (!io.Bytes(bytes, kCellStoredSize))
            return FALSE;
        TextCell* cell = m_cells.Insert(length());
        if (!cell)
            return FALSE;
        cell->width = platform::LeGetI32(bytes);
        cell->code = platform::LeGet16(bytes + 4);
        cell->spare = platform::LeGet16(bytes + 6);
        cell->cellFlags = platform::LeGet32(bytes + 8);
    }

    LONG hasPlacements = 0;
    if (!io.Get32(&hasPlacements))
        return FALSE;
    if (hasPlacements) {
        m_placements.reset(new (std::nothrow) TextGapBuffer<TextPlacement>);
        if (!m_placements || !m_placements->Allocate(0))
            return FALSE;
        for (LONG i = 0; i < cellCount; ++i) {
            uint8_t bytes[kPlacementStoredSize];
            TextPlacement* p = io.Bytes(bytes, kPlacementStoredSize)
                                   ? m_placements->Insert(m_placements->count())
                                   : nullptr;
            if (!p)
                return FALSE;
            LONG* fields[6] = {&p->horzOffset,   &p->vertOffset,   &p->rotation,
                               &p->pathDistance, &p->pathVertical, &p->pathShift};
            for (int f = 0; f < 6; ++f)
                *fields[f] = platform::LeGetI32(bytes + 4 * f);
        }
    }

    // Use counts follow the cells, whatever the stream said.
    std::vector<LONG> uses(static_cast<size_t>(recordCount), 0);
    uses[0] = 1;
    for (LONG i = 0; i < length(); ++i) {
        TextCell& cell = *CellAt(i);
        if (TxtCellRecord(cell) >= recordCount)
            cell.cellFlags &= ~kCellRecordMask;
        ++uses[static_cast<size_t>(TxtCellRecord(cell))];
    }
    for (LONG i = 0; i < recordCount; ++i) {
        CharAttrRecord& r = m_records.Record(i);
        if (uses[static_cast<size_t>(i)] == 0) {
            TxtFreeFill(r.fill);
            TxtFreeOutline(r.outline);
            r = CharAttrRecord{};
        } else {
            r.useCount = static_cast<SHORT>(uses[static_cast<size_t>(i)]);
        }
    }
    return TRUE;
}
