// The run-length coding of pixel rows.
#include "players/zmfplyr/zmfrle.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPacketUnits = 128;

size_t unitOf(int mode)
{
    return mode == kZmfRleMode24 ? 3 : 1;
}

} // namespace

size_t ZmfRleBound(size_t length)
{
    // Literal packets only, the last unit filled to three bytes: one control byte per 128 units.
    return length + 2 + (length + kPacketUnits - 1) / kPacketUnits + 1;
}

size_t ZmfRleEncodeRow(int mode, const BYTE* source, size_t length, BYTE* destination)
{
    size_t unit = unitOf(mode);
    size_t units = (length + unit - 1) / unit;
    // Units past the end of the row read as zero bytes.
    auto byteAt = [&](size_t u, size_t i) { return u * unit + i < length ? source[u * unit + i] : BYTE(0); };
    auto same = [&](size_t a, size_t b) {
        for (size_t i = 0; i < unit; ++i)
            if (byteAt(a, i) != byteAt(b, i))
                return false;
        return true;
    };
    size_t out = 0;
    auto putUnit = [&](size_t u) {
        for (size_t i = 0; i < unit; ++i)
            destination[out++] = byteAt(u, i);
    };
    size_t at = 0;
    while (at < units) {
        size_t run = 1;
        while (at + run < units && same(at + run, at))
            ++run;
        if (run >= 2) {
            size_t left = run;
            while (left - 1 >= kPacketUnits) {
                destination[out++] = BYTE(1 - int(kPacketUnits));
                putUnit(at);
                left -= kPacketUnits;
            }
            destination[out++] = BYTE(1 - int(left));
            putUnit(at);
            at += run;
            continue;
        }
        // A literal to the first unit that equals the one before it.
        size_t end = at + 1;
        while (end < units && !same(end, end - 1))
            ++end;
        for (size_t first = at; first < end; first += kPacketUnits) {
            size_t n = std::min(kPacketUnits, end - first);
            destination[out++] = BYTE(n - 1);
            for (size_t u = first; u < first + n; ++u)
                putUnit(u);
        }
        at = end;
    }
    return out;
}

size_t ZmfRleDecodeRow(int mode, const BYTE* coded, size_t codedLength, BYTE* destination, size_t rowSize)
{
    size_t unit = unitOf(mode);
    size_t in = 0, out = 0;
    while (in < codedLength && out < rowSize) {
        int control = coded[in++];
        if (control < 128) {
            size_t n = size_t(control + 1) * unit;
            for (size_t i = 0; i < n && in < codedLength && out < rowSize; ++i)
                destination[out++] = coded[in++];
        } else {
            if (codedLength - in < unit)
                break;
            const BYTE* piece = coded + in;
            in += unit;
            int repeats = 1 - static_cast<signed char>(control);
            for (int r = 0; r < repeats && out < rowSize; ++r)
                for (size_t i = 0; i < unit && out < rowSize; ++i)
                    destination[out++] = piece[i];
        }
    }
    size_t padded = std::min(rowSize, (out + 3) / 4 * 4);
    std::memset(destination + out, 0, padded - out);
    return padded;
}
