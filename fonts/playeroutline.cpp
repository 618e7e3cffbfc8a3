// The player's outline output and its contour reversal, chunk by chunk over as many passes as
// a contour needs.

#include "fonts/playeroutline.h"

#include <algorithm>

PlayerPathTable::PlayerPathTable(const FontPlayerOutputSpec& out, void* user, const PlayerScaling& scaling, int32_t ox,
                                 int32_t oy, PlayerPathEntry* entries, size_t capacity)
    : m_out(out), m_user(user), m_scaling(scaling), m_ox(ox), m_oy(oy), m_options(out.options ? *out.options : 0),
      m_capacity(capacity), m_entries(entries)
{
}

void PlayerPathTable::resetPasses()
{
    m_counter = m_done = 0;
    m_wanted = -1;
    m_passDone = -1;
}

bool PlayerPathTable::BeginChar(PlayerPoint, PlayerPoint, PlayerPoint)
{
    resetPasses();
    return true;
}

bool PlayerPathTable::BeginElement(PlayerPoint, PlayerPoint)
{
    resetPasses();
    return true;
}

void PlayerPathTable::Stem(int kind, int32_t e1, int32_t e2)
{
    // Once a glyph, and only for a map that keeps each axis on its own.
    if (!emitting() || m_wanted >= 0 || m_scaling.xClass > kAxisMinus || m_scaling.yClass > kAxisMinus)
        return;
    if (kind == 1 && m_out.verticalStem) {
        const int sign = m_scaling.xClass == kAxisMinus ? -1 : 1;
        m_out.verticalStem(x(sign * e1), x(sign * e2), m_user);
    } else if (kind == 2 && m_out.horizontalStem) {
        const int sign = m_scaling.yClass == kAxisMinus ? -1 : 1;
        m_out.horizontalStem(y(sign * e1), y(sign * e2), m_user);
    }
}

void PlayerPathTable::BeginContour(PlayerPoint p, bool inner)
{
    m_current = p;
    if (!emitting())
        return;
    const int turns = ((m_options & kFpReverseContours) ? 1 : 0) + ((m_options & kFpReverseOuterContours) && !inner ? 1 : 0) +
                      (m_turned ? 1 : 0);
    m_reversed = turns % 2 == 1;
    if (!m_reversed) {
        if (m_out.moveTo)
            m_out.moveTo(x(p.x), y(p.y), m_user);
        return;
    }
    m_overflow = 0;
    if (m_capacity < 4) {
        m_failed = true;
        return;
    }
    m_entries[0] = {p, false};
    m_count = 1;
}

void PlayerPathTable::CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth)
{
    if (!emitting()) {
        m_current = end;
        return;
    }
    if (!m_out.curveTo) {
        PlayerSplitCurve(this, m_current, c1, c2, end, std::min(depth, kPlayerMaxCurveDepth));
        return;
    }
    m_current = end;
    if (m_reversed) {
        const PlayerPoint points[3] = {c1, c2, end};
        segment(points, 3);
        return;
    }
    m_out.curveTo(x(c1.x), y(c1.y), x(c2.x), y(c2.y), x(end.x), y(end.y), m_user);
}

void PlayerPathTable::LineTo(PlayerPoint p)
{
    m_current = p;
    if (!emitting())
        return;
    if (m_reversed)
        segment(&p, 1);
    else if (m_out.lineTo)
        m_out.lineTo(x(p.x), y(p.y), m_user);
}

void PlayerPathTable::segment(const PlayerPoint* points, int count)
{
    // Past the chunk wanted in this pass nothing is kept.
    if (m_wanted >= 0 && m_overflow > m_wanted)
        return;
    if (m_count + static_cast<size_t>(count) > m_capacity) {
        if (++m_overflow > kMaxChunks) {
            m_failed = true;
            return;
        }
        if (m_wanted >= 0 && m_overflow > m_wanted)
            return;
        // The next chunk starts where this one ends.
        m_entries[0] = {m_entries[m_count - 1].p, false};
        m_count = 1;
    }
    for (int i = 0; i < count; ++i)
        m_entries[m_count++] = {points[i], i < count - 1};
}

void PlayerPathTable::flushReversed()
{
    // Backwards from the chunk's last point: a control point before a point ends a curve whose
    // control points come swapped.
    for (size_t i = m_count - 1; i > 0;) {
        if (m_entries[i - 1].control) {
            const PlayerPoint c1 = m_entries[i - 1].p, c2 = m_entries[i - 2].p, end = m_entries[i - 3].p;
            m_out.curveTo(x(c1.x), y(c1.y), x(c2.x), y(c2.y), x(end.x), y(end.y), m_user);
            i -= 3;
        } else {
            if (m_out.lineTo)
                m_out.lineTo(x(m_entries[i - 1].p.x), y(m_entries[i - 1].p.y), m_user);
            i -= 1;
        }
    }
}

void PlayerPathTable::EndContour()
{
    if (!emitting()) {
        ++m_counter;
        return;
    }
    ++m_counter;
    if (m_reversed) {
        // The contour's last chunk comes first, from the contour's last point.
        if (m_wanted < 0 && m_out.moveTo)
            m_out.moveTo(x(m_entries[m_count - 1].p.x), y(m_entries[m_count - 1].p.y), m_user);
        flushReversed();
        const int chunk = m_wanted < 0 ? m_overflow : m_wanted;
        if (chunk > 0) {
            m_wanted = chunk - 1; // the glyph is decoded again for the chunk before
            return;
        }
    }
    if (m_out.closeContour)
        m_out.closeContour(m_user);
    ++m_done;
    m_wanted = -1;
}

bool PlayerPathTable::endPass()
{
    if (m_failed || m_counter == m_done)
        return true;
    // Every pass hands over a contour or a chunk; one that did not (a glyph read again through
    // a reader that answers otherwise) would be asked for again for ever.
    if (m_done == m_passDone && m_wanted == m_passWanted) {
        m_failed = true;
        return true;
    }
    m_passDone = m_done;
    m_passWanted = m_wanted;
    m_counter = 0;
    return false;
}

bool PlayerPathTable::EndElement()
{
    return endPass();
}

bool PlayerPathTable::EndChar()
{
    return endPass();
}

int32_t PlayerPathTable::x(int32_t v) const
{
    return PlayerAdd(m_ox, PlayerSubPixelsToFixed(m_scaling, v));
}

int32_t PlayerPathTable::y(int32_t v) const
{
    return PlayerAdd(m_oy, PlayerNegate(PlayerSubPixelsToFixed(m_scaling, v)));
}
