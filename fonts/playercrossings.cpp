// Crossings in the player's crossing tables: each keeps the pixel decisions of its exact place
// (the first centre at or right of it, and whether it lies on a centre) and a sixteenth-pixel
// fraction for ordering and for the pixel that keeps a too thin span. Grey output keeps cell
// records in the same tables instead.

#include "fonts/playercrossings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kUp = 0x80;
constexpr uint8_t kOnCentre = 0x40;
constexpr uint8_t kFraction = 0x0F;

// The order of crossings in a row: column, then fraction, a crossing on a centre last.
int32_t orderKey(int16_t column, uint8_t flags)
{
    return int32_t{column} * 32 + (flags & kFraction) * 2 + ((flags & kOnCentre) ? 1 : 0);
}

// Empty heads for as many of the rows as leave room for a crossing of entries entries; false
// when not even one row does.
bool beginRows(const PlayerCrossingTables& t, int rows, int entries, int* headed, uint32_t* next)
{
    *headed = static_cast<int>(std::min<int64_t>(rows, int64_t{t.capacity} - entries));
    if (*headed < 1)
        return false;
    std::fill(t.links, t.links + *headed, uint16_t{0xFFFF});
    *next = static_cast<uint32_t>(*headed);
    return true;
}

} // namespace

bool PlayerCrossingBand::Begin(int first, int rows)
{
    m_first = first;
    return beginRows(m_t, rows, 1, &m_rows, &m_next);
}

bool PlayerCrossingBand::Add(int row, double x, int winding)
{
    if (m_next >= m_t.capacity)
        return false;
    // x lies in (column - 1/2, column + 1/2]: sub is its place past the centre before.
    const double centred = x - 0.5;
    const double column = std::ceil(centred);
    const double sub = centred - (column - 1);
    uint8_t flags = static_cast<uint8_t>(std::min(15, static_cast<int>(sub * 16)));
    if (sub >= 1)
        flags |= kOnCentre;
    if (winding > 0)
        flags |= kUp;
    const auto at = static_cast<uint16_t>(m_next++);
    m_t.columns[at] = static_cast<int16_t>(column);
    m_t.flags[at] = flags;
    // Linked in after every crossing that does not come later.
    const int32_t key = orderKey(m_t.columns[at], flags);
    uint16_t* link = &m_t.links[row - m_first];
    for (; *link != kNone && orderKey(m_t.columns[*link], m_t.flags[*link]) <= key; ++m_walked)
        link = &m_t.links[*link];
    m_t.links[at] = *link;
    *link = at;
    return true;
}

void PlayerCrossingBand::MoveToBoundary(uint16_t at, int column)
{
    // Halfway between the centres either side: the first centre right of it is column's, the
    // last one left of it the pixel before's.
    m_t.columns[at] = static_cast<int16_t>(column);
    m_t.flags[at] = static_cast<uint8_t>((m_t.flags[at] & kUp) | 8);
}

PlayerCrossing PlayerCrossingBand::Crossing(uint16_t at) const
{
    const int column = m_t.columns[at];
    const uint8_t flags = m_t.flags[at];
    const bool onCentre = (flags & kOnCentre) != 0;
    const double x = onCentre ? column + 0.5 : column - 0.5 + ((flags & kFraction) + 0.5) / 16;
    return {column, column + (onCentre ? 1 : 0), x, (flags & kUp) ? 1 : -1};
}

bool PlayerCellBand::Begin(int first, int rows, int left, int right)
{
    m_first = first;
    m_left = left;
    m_right = right;
    if (!beginRows(m_t, rows, 2, &m_rows, &m_next))
        return false;
    std::fill(m_t.columns, m_t.columns + m_rows, int16_t{0});
    return true;
}

bool PlayerCellBand::Add(int row, int column, uint8_t record)
{
    if (row < m_first || row >= m_first + m_rows || column >= m_right)
        return true;
    if (column < m_left) {
        // Only the winding reaches the band; a record that both falls and rises leaves it.
        const auto signedRecord = static_cast<int8_t>(record);
        int16_t& winding = m_t.columns[row - m_first];
        if (signedRecord >= 64 && winding < INT16_MAX)
            ++winding;
        else if (signedRecord < -64 && winding > INT16_MIN)
            --winding;
        return true;
    }
    if (m_next + 2 > m_t.capacity)
        return false;
    const auto at = static_cast<uint16_t>(m_next++);
    m_t.columns[at] = static_cast<int16_t>(column);
    m_t.flags[at] = record;
    uint16_t* link = &m_t.links[row - m_first];
    for (; *link != kNone && m_t.columns[*link] <= column; ++m_walked)
        link = &m_t.links[*link];
    m_t.links[at] = *link;
    *link = at;
    return true;
}
