// Outline output of the font resource player: a decoded glyph handed to the caller's path
// callbacks in 16.16 device units, y down. Contours the output's option word asks for, and a
// stroke's second side, come the other way round: they are buffered a chunk at a time in a
// table of fixed size and handed over from the last chunk to the first, the glyph being
// decoded again for each earlier chunk, so that a contour of any length needs no more memory
// than the table, which the player lays over its crossing tables (fonts/playercrossings.h).
#pragma once

#include "fonts/fontplayer.h"
#include "fonts/playerglyph.h"

#include <cstddef>

// An entry of the reversing table: a point of a line or curve, and whether it is a curve's
// control point.
struct PlayerPathEntry {
    PlayerPoint p;
    bool control;
};

class PlayerPathTable : public OutputMethodTable {
public:
    // The chunks of one contour at most: a longer contour fails the character.
    static constexpr int kMaxChunks = 64;

    // The output's callbacks and option word, handed the glyph at origin (ox, oy) (16.16, y down),
    // with the reversing table's capacity entries (a table of fewer than 4, which cannot hold a
    // curve and the point it starts from, fails every contour to be turned round).
    PlayerPathTable(const FontPlayerOutputSpec& out, void* user, const PlayerScaling& scaling, int32_t ox, int32_t oy,
                    PlayerPathEntry* entries, size_t capacity);

    bool BeginChar(PlayerPoint escapement, PlayerPoint boxMin, PlayerPoint boxMax) override;
    bool BeginElement(PlayerPoint boxMin, PlayerPoint boxMax) override;
    void Stem(int kind, int32_t edge1, int32_t edge2) override;
    void TurnContours(bool turned) override { m_turned = turned; }
    void BeginContour(PlayerPoint p, bool inner) override;
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) override;
    void LineTo(PlayerPoint p) override;
    void EndContour() override;
    bool EndElement() override;
    bool EndChar() override;

    // False when a contour to be turned round was longer than the chunks allowed, or a pass
    // handed over nothing new.
    bool Complete() const { return !m_failed; }

private:
    void resetPasses();
    // Whether this pass hands over the current contour: the first not yet handed over whole.
    bool emitting() const { return !m_failed && m_counter == m_done; }
    void buffer(PlayerPoint p, bool control);
    void segment(const PlayerPoint* points, int count);
    void flushReversed();
    bool endPass();
    int32_t x(int32_t v) const;
    int32_t y(int32_t v) const;

    const FontPlayerOutputSpec& m_out;
    void* m_user;
    const PlayerScaling& m_scaling;
    int32_t m_ox;
    int32_t m_oy;
    uint16_t m_options;
    size_t m_capacity;
    PlayerPoint m_current = {};
    // Pass state: contours met in this pass, contours handed over whole, the chunk of the
    // current contour wanted in this pass (-1 the last), and the chunks filled so far.
    int m_counter = 0;
    int m_done = 0;
    int m_wanted = -1;
    int m_overflow = 0;
    int m_passDone = -1; // where the last pass ended
    int m_passWanted = -1;
    bool m_reversed = false;
    bool m_turned = false; // the contours run the other way round (a stroke's second side)
    bool m_failed = false;
    PlayerPathEntry* m_entries;
    size_t m_count = 0; // entries of the chunk being buffered
};
