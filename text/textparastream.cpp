// The stored form of a paragraph: its style number, then its content (record table with the
// handles of live records, cells, placement table), all integers little-endian.
#include "text/textpara.h"

#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/textenv.h"
#include "text/textstreamio.h"

#include <cmath>
#include <vector>

namespace {

constexpr LONG kCellStoredSize = 12;
constexpr LONG kPlacementStoredSize = 24;

} // namespace

CTextPara::CTextPara(CTextParaContext* context, TextStorySettings* settings, void* stream,
                     TextStreamProc read, DWORD* counter, BOOL shortLayout)
    : CTextPara(context, settings)
{
    DWORD bytes = 0;
    TextStreamIo io(stream, read, &bytes);
    const bool allocated = m_cells.Allocate(0);
    const bool content =
        allocated && (shortLayout ? io.ReadWord(&m_style, true) && ReadStreamContentShort(stream, read, &bytes)
                                  : io.Get32(&m_style) && ReadStreamContent(stream, read, &bytes));
    if (content)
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
    if (!io.Get32(&recordCount))
        return FALSE;

    if (!makeReadTable(recordCount))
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

    settleReadUses(recordCount);
    return TRUE;
}

BOOL CTextPara::makeReadTable(LONG count)
{
    if (count < 1 || count > CharRecordTable::kMaxRecords)
        return FALSE;
    // A table of exactly count slots: placeholders fill it, and compacting cuts the slack that
    // growth leaves.
    m_records = CharRecordTable();
    CharAttrRecord placeholder{};
    placeholder.useCount = 1;
    for (LONG i = 1; i < count; ++i) {
        if (m_records.StoreCharRecord(placeholder) != i)
            return FALSE;
    }
    return m_records.CompactCharRecords(TRUE, *this) && m_records.attrRecordCount() == count;
}

void CTextPara::settleReadUses(LONG recordCount)
{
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
}

// ---- The short layout.

namespace {

constexpr LONG kShortRecordSize = 36;
constexpr LONG kShortCellSize = 8;
constexpr LONG kWorldPerThousandth = 254;
// Cells of these kinds keep their width in world units.
constexpr LONG kWideCellKinds[] = {3, 4};

bool keepsWorldWidth(LONG kind)
{
    return kind == kWideCellKinds[0] || kind == kWideCellKinds[1];
}

SHORT thousandths(LONG world)
{
    return static_cast<SHORT>(world / kWorldPerThousandth);
}

// The style bits the short record keeps beyond the face: the three decoration groups and the
// position, packed three, three, three and two bits from bit 0.
WORD packStyle(DWORD style)
{
    return static_cast<WORD>(((style >> 18) & 7) | (((style >> 21) & 7) << 3) | (((style >> 24) & 7) << 6) |
                             (((style >> 27) & 3) << 9));
}

DWORD unpackStyle(DWORD face, WORD packed)
{
    return (face & kTxtStyleFace) | (static_cast<DWORD>(packed & 7) << 18) |
           (static_cast<DWORD>((packed >> 3) & 7) << 21) | (static_cast<DWORD>((packed >> 6) & 7) << 24) |
           (static_cast<DWORD>((packed >> 9) & 3) << 27);
}

// The cell marks in the short flags word: bits 0-3 for marks 28-31.
constexpr int kShortMarkShift = 28;

} // namespace

BOOL CTextPara::WriteShort(void* stream, TextStreamProc write, DWORD* counter)
{
    tidy(TRUE);
    DWORD bytes = 0;
    TextStreamIo io(stream, write, &bytes);
    const CTextEnv* e = env();
    CTextStyleSheet* sheet = e && (e->flags & kTxtEnvOwnSheet) ? e->styleSheet : nullptr;
    const BOOL written = io.WriteWord(TxtStyleStreamNumber(sheet, m_style), true) &&
                         WriteStreamContentShort(stream, write, &bytes);
    if (counter)
        *counter = bytes;
    return written;
}

BOOL CTextPara::WriteStreamContentShort(void* stream, TextStreamProc write, DWORD* counter) const
{
    TextStreamIo io(stream, write, counter);
    io.WriteWord(m_records.attrRecordCount(), true);
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        const CharAttrRecord& r = m_records.Record(i);
        TextStreamHandleWord fill{kTxtStreamFill, r.fill, 0};
        TextStreamHandleWord outline{kTxtStreamOutline, r.outline, 0};
        if ((r.flags & kCharFill) && r.fill)
            io.Handle(&fill, kTxtStreamHandleWord);
        if ((r.flags & kCharOutline) && r.outline)
            io.Handle(&outline, kTxtStreamHandleWord);
        uint8_t b[kShortRecordSize] = {};
        platform::LePut16(b, static_cast<WORD>(r.flags & 0xFF));
        platform::LePut16(b + 2, static_cast<WORD>(r.font));
        platform::LePut32(b + 4, r.styleWord & kTxtStyleFace);
        platform::LePut16(b + 8, packStyle(r.styleWord));
        platform::LePut16(b + 10, static_cast<WORD>(thousandths(r.size)));
        platform::LePut16(b + 12, static_cast<WORD>(static_cast<long long>(r.rotation) * 10 / 1000000));
        platform::LePut32(b + 14, fill.word);
        platform::LePut32(b + 18, outline.word);
        platform::LePut16(b + 22, static_cast<WORD>(r.horzOffset));
        platform::LePut16(b + 24, static_cast<WORD>(r.vertOffset));
        platform::LePut16(b + 26, static_cast<WORD>(thousandths(r.capTop)));
        platform::LePut16(b + 28, static_cast<WORD>(thousandths(r.capBottom)));
        platform::LePut16(b + 30, static_cast<WORD>(thousandths(r.hyphenWidth)));
        platform::LePut16(b + 32, static_cast<WORD>(thousandths(r.spaceWidth)));
        platform::LePut16(b + 34, static_cast<WORD>(r.useCount));
        io.Bytes(b, kShortRecordSize);
    }
    io.WriteWord(length(), true);
    for (LONG i = 0; i < length(); ++i) {
        const TextCell& cell = *CellAt(i);
        const LONG kind = TxtCellKind(cell);
        uint8_t b[kShortCellSize] = {};
        if (keepsWorldWidth(kind))
            platform::LePutI32(b, cell.width);
        else
            platform::LePut16(b, static_cast<WORD>(thousandths(cell.width)));
        platform::LePut16(b + 4, cell.code);
        const DWORD flags = (static_cast<DWORD>(kind & 0xF) << 12) |
                            ((cell.cellFlags & kCellMarks) >> kShortMarkShift) |
                            ((static_cast<DWORD>(TxtCellRecord(cell)) & 0xFF) << 4);
        platform::LePut16(b + 6, static_cast<WORD>(flags));
        io.Bytes(b, kShortCellSize);
    }
    return io.Ok();
}

BOOL CTextPara::ReadStreamContentShort(void* stream, TextStreamProc read, DWORD* counter)
{
    if (length() != 0)
        return FALSE;
    TextStreamIo io(stream, read, counter);
    LONG recordCount = 0;
    if (!io.ReadWord(&recordCount, true) || !makeReadTable(recordCount))
        return FALSE;
    for (LONG i = 0; i < recordCount; ++i) {
        uint8_t b[kShortRecordSize];
        if (!io.Bytes(b, kShortRecordSize))
            return FALSE;
        const auto i16 = [&b](int at) { return static_cast<LONG>(static_cast<SHORT>(platform::LeGet16(b + at))); };
        CharAttrRecord& r = m_records.Record(i);
        r = CharAttrRecord{};
        r.flags = platform::LeGet16(b) & kCharAttrFlags;
        r.font = i16(2);
        r.styleWord = unpackStyle(platform::LeGet32(b + 4), platform::LeGet16(b + 8));
        // Through tenths of a point, as the short form was made to hold sizes.
        const double tenths = std::trunc((i16(10) + 1) * 10 * 0.072);
        r.size = static_cast<LONG>(std::trunc(tenths * 0.1 * 254000 / 72));
        r.rotation = i16(12) * 100000;
        r.horzOffset = i16(22);
        r.vertOffset = i16(24);
        r.capTop = i16(26) * kWorldPerThousandth;
        r.capBottom = i16(28) * kWorldPerThousandth;
        r.hyphenWidth = i16(30) * kWorldPerThousandth;
        r.spaceWidth = i16(32) * kWorldPerThousandth;
        r.decimalWidth = r.hyphenWidth;
        r.useCount = static_cast<SHORT>(i16(34));
        // The host turns its words back into handles; a word it cannot turn leaves the
        // characters the style's fill or outline.
        TextStreamHandleWord fill{kTxtStreamFill, nullptr, platform::LeGet32(b + 14)};
        TextStreamHandleWord outline{kTxtStreamOutline, nullptr, platform::LeGet32(b + 18)};
        if ((r.flags & kCharFill) && fill.word != 0 && io.Handle(&fill, kTxtStreamHandleWord))
            r.fill = static_cast<WFillHandle*>(fill.handle);
        io.Restart();
        if ((r.flags & kCharOutline) && outline.word != 0 && io.Handle(&outline, kTxtStreamHandleWord))
            r.outline = static_cast<WOutlineHandle*>(outline.handle);
        io.Restart();
        if (!r.fill)
            r.flags &= ~kCharFill;
        if (!r.outline)
            r.flags &= ~kCharOutline;
    }
    LONG cellCount = 0;
    if (!io.ReadWord(&cellCount, true) || cellCount < 0 || cellCount > kMaxLength)
        return FALSE;
    for (LONG i = 0; i < cellCount; ++i) {
        uint8_t b[kShortCellSize];
        if (!io.Bytes(b, kShortCellSize))
            return FALSE;
        TextCell* cell = m_cells.Insert(length());
        if (!cell)
            return FALSE;
        const WORD flags = platform::LeGet16(b + 6);
        const LONG kind = (flags >> 12) & 0xF;
        cell->code = platform::LeGet16(b + 4);
        cell->spare = 0;
        cell->cellFlags = (static_cast<DWORD>(kind) & kCellKindMask) |
                          (static_cast<DWORD>(flags & 0xF) << kShortMarkShift) |
                          (static_cast<DWORD>((flags >> 4) & 0xFF) << kCellRecordShift);
        cell->width = keepsWorldWidth(TxtCellKind(*cell))
                          ? platform::LeGetI32(b)
                          : static_cast<SHORT>(platform::LeGet16(b)) * kWorldPerThousandth;
    }
    settleReadUses(recordCount);
    return TRUE;
}
