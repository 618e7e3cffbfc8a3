// Crossings in the player's crossing tables, and the cell records grey output keeps in the same
// tables instead.

#include "fonts/playercrossings.h"

#include <algorithm>
#include <cmath>

namespace {

// Empty heads and row flags for as many of the rows as leave room for a crossing of entries
// entries; false when not even one row does.
bool beginRows(const PlayerCrossingTables& t, int rows, int entries, int* headed, uint32_t* next)
{
    *headed = static_cast<int>(std::min<int64_t>(rows, int64_t{t.capacity} - entries));
    if (*headed < 1)
        return false;
    std::fill(t.links, t.links + *headed, uint16_t{0xFFFF});
    std::fill(t.flags, t.flags + *headed, uint8_t{0});
    *next = static_cast<uint32_t>(*headed);
    return true;
}

} // namespace

bool PlayerCrossingBand::Begin(int first, int rows)
{
    m_first = first;
    return beginRows(m_t, rows, 1, &m_rows, &m_next);
}

uint16_t PlayerCrossingBand::Add(int row, int column, bool up)
{
    if (m_next >= m_t.capacity)
        return kNone;
    const auto at = static_cast<uint16_t>(m_next++);
    m_t.columns[at] = static_cast<int16_t>(column);
    m_t.flags[at] = up ? kUp : 0;
    uint16_t* link = &m_t.links[row - m_first];
    for (; *link != kNone && m_t.columns[*link] <= column; ++m_walked)
        link = &m_t.links[*link];
    m_t.links[at] = *link;
    *link = at;
    return at;
}

void PlayerCrossingBand::Hint(uint16_t at)
{
    if ((m_t.flags[at] & kHints) != kHints)
        ++m_t.flags[at];
}

void PlayerCrossingBand::MergeTurns(int row)
{
    int winding = 0, downUp = 0, upDown = 0;
    for (uint16_t at = Head(row); at != kNone; at = Next(at)) {
        const int step = Up(at) ? 1 : -1;
        winding += step;
        downUp += (Flags(at) & (kTurnDownUpFirst | kTurnDownUpSecond)) ? step : 0;
        upDown += (Flags(at) & (kTurnUpDownFirst | kTurnUpDownSecond)) ? step : 0;
        const uint16_t next = Next(at);
        if (winding == 0 && downUp != 0 && upDown != 0 && next != kNone) {
            const int middle = (Column(at) + Column(next)) >> 1;
            SetColumn(at, middle);
            SetColumn(next, middle);
        }
    }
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
