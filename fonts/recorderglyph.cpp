// The font recorder's simple glyph program strings: control values, then the contours as
// moves, lines and curves whose coordinates refer to the control values where they can.

#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>

namespace recorder {
namespace {

constexpr size_t kValueGroup = 8;   // control values behind one mask byte
constexpr size_t kCountNibble = 15; // counts up to this share one byte
constexpr int kShortcutControls = 16;

// A coordinate's format against the previous one and the control list: the same value, a
// control value (*index), a small difference or an absolute value, tried in that order.
uint8_t formatOf(int32_t value, int32_t previous, const std::vector<int32_t>& list, int* index)
{
    if (value == previous)
        return pfr::kFmtSame;
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        *index = static_cast<int>(found - list.begin());
        return pfr::kFmtControl;
    }
    if (value - previous >= -128 && value - previous <= 127)
        return pfr::kFmtDelta;
    return pfr::kFmtAbsolute;
}

class Encoder {
public:
    explicit Encoder(const ControlLists& controls) : m_controls(controls) {}

    std::vector<uint8_t> bytes;

    void controlValues()
    {
        const size_t nx = m_controls.xs.size();
        const size_t ny = m_controls.ys.size();
        if (nx == 0 && ny == 0) {
            bytes.push_back(0);
        } else if (nx <= kCountNibble && ny <= kCountNibble) {
            bytes.push_back(pfr::kCountsPacked);
            bytes.push_back(static_cast<uint8_t>(ny << 4 | nx));
        } else {
            bytes.push_back(static_cast<uint8_t>((nx ? pfr::kXCountByte : 0) | (ny ? pfr::kYCountByte : 0)));
            if (nx)
                bytes.push_back(static_cast<uint8_t>(nx));
            if (ny)
                bytes.push_back(static_cast<uint8_t>(ny));
        }
        std::vector<int32_t> values = m_controls.xs;
        values.insert(values.end(), m_controls.ys.begin(), m_controls.ys.end());
        int32_t previous = 0;
        for (size_t group = 0; group < values.size(); group += kValueGroup) {
            const size_t maskAt = bytes.size();
            bytes.push_back(0);
            for (size_t k = group; k < std::min(values.size(), group + kValueGroup); ++k) {
                const int32_t difference = values[k] - previous;
                if (difference >= 0 && difference <= 255) {
                    bytes.push_back(static_cast<uint8_t>(difference));
                } else {
                    bytes[maskAt] = static_cast<uint8_t>(bytes[maskAt] | 1 << (k - group));
                    PutBig16(&bytes, static_cast<uint16_t>(static_cast<int16_t>(values[k])));
                }
                previous = values[k];
            }
        }
    }

    void move(const RecPoint& p, bool outer)
    {
        const Coded c = code(p);
        bytes.push_back(static_cast<uint8_t>((outer ? pfr::kOpMoveOuter : pfr::kOpMoveHole) | c.nibble));
        append(c);
    }

    void line(const RecPoint& p)
    {
        const Coded c = code(p);
        if (c.nibble == (pfr::kFmtControl | pfr::kFmtSame << 2) && c.xIndex < kShortcutControls)
            bytes.push_back(static_cast<uint8_t>(pfr::kOpHLine | c.xIndex));
        else if (c.nibble == (pfr::kFmtSame | pfr::kFmtControl << 2) && c.yIndex < kShortcutControls)
            bytes.push_back(static_cast<uint8_t>(pfr::kOpVLine | c.yIndex));
        else {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpLine | c.nibble));
            append(c);
        }
    }

    void curve(const RecPoint& c1, const RecPoint& c2, const RecPoint& end, int depth)
    {
        const Coded first = code(c1);
        const Coded second = code(c2);
        const Coded third = code(end);
        if (first.nibble == 0xE && second.nibble == 0x8 && third.nibble == 0xB) {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpHVCurve | depth));
        } else if (first.nibble == 0xB && second.nibble == 0x2 && third.nibble == 0xE) {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpVHCurve | depth));
        } else {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpCurve | depth << 4 | first.nibble));
            append(first);
            bytes.push_back(static_cast<uint8_t>(second.nibble | third.nibble << 4));
            append(second);
            append(third);
            return;
        }
        append(first);
        append(second);
        append(third);
    }

private:
    // A point coded against the previous point, which it then becomes.
    struct Coded {
        uint8_t nibble;
        int xIndex;
        int yIndex;
        int32_t x;
        int32_t y;
        int32_t previousX;
        int32_t previousY;
    };

    Coded code(const RecPoint& p)
    {
        Coded c = {0, 0, 0, p.x, p.y, m_previousX, m_previousY};
        const uint8_t fx = formatOf(p.x, m_previousX, m_controls.xs, &c.xIndex);
        const uint8_t fy = formatOf(p.y, m_previousY, m_controls.ys, &c.yIndex);
        c.nibble = static_cast<uint8_t>(fx | fy << 2);
        m_previousX = p.x;
        m_previousY = p.y;
        return c;
    }

    void coordinate(uint8_t format, int32_t value, int32_t previous, int index)
    {
        if (format == pfr::kFmtControl)
            bytes.push_back(static_cast<uint8_t>(index));
        else if (format == pfr::kFmtDelta)
            bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));
        else if (format == pfr::kFmtAbsolute)
            PutBig16(&bytes, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }

    void append(const Coded& c)
    {
        coordinate(c.nibble & 3, c.x, c.previousX, c.xIndex);
        coordinate(c.nibble >> 2, c.y, c.previousY, c.yIndex);
    }

    const ControlLists& m_controls;
    int32_t m_previousX = 0;
    int32_t m_previousY = 0;
};

// Halvings that bring the controls' distance from the chord down to one outline unit.
int curveDepth(const RecPoint& p0, const RecPoint& c1, const RecPoint& c2, const RecPoint& p3)
{
    const double dx = p3.x - p0.x;
    const double dy = p3.y - p0.y;
    const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    auto distance = [&](const RecPoint& c) { return std::fabs((c.x - p0.x) * dy - (c.y - p0.y) * dx) / length; };
    double deviation = std::max(distance(c1), distance(c2));
    int depth = 0;
    while (deviation > 1 && depth < pfr::kMaxDepth) {
        deviation /= 4;
        ++depth;
    }
    return depth;
}

bool fitsShort(const RecPoint& p)
{
    return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
}

} // namespace

bool EncodeSimpleGlyph(const OrderedContours& set, const std::vector<size_t>& which, const ControlLists& controls,
                       std::vector<uint8_t>* out)
{
    Encoder encoder(controls);
    encoder.controlValues();
    for (size_t c : which) {
        const Contour& contour = set.contours[c];
        for (const RecPoint& p : contour)
            if (!fitsShort(p))
                return false;
        encoder.move(contour[0], set.outer[c]);
        RecPoint last = contour[0];
        std::vector<RecPoint> pending;
        for (size_t i = 1; i <= contour.size(); ++i) {
            const bool closing = i == contour.size();
            const RecPoint& p = closing ? contour[0] : contour[i];
            if (!closing && p.control) {
                pending.push_back(p);
                continue;
            }
            if (pending.size() == 2)
                encoder.curve(pending[0], pending[1], p, curveDepth(last, pending[0], pending[1], p));
            else if (!closing)
                encoder.line(p); // a closing line is implied
            pending.clear();
            last = p;
        }
    }
    encoder.bytes.push_back(pfr::kOpEnd);
    *out = std::move(encoder.bytes);
    return true;
}

} // namespace recorder
