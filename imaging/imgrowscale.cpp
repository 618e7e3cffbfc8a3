// Row stretchers by nearest pixel and row resamplers by area average and interpolation.
#include "imaging/imgrowscale.h"

#include <cstdint>
#include <cstring>

namespace {

template <LONG Bytes> void stretchRow(BYTE* dst, const BYTE* src, LONG D, LONG S)
{
    if (D == S) {
        std::memcpy(dst, src, static_cast<size_t>(D) * Bytes);
        return;
    }
    int64_t accumulator = 0;
    for (LONG j = 0; j < S; ++j, src += Bytes) {
        accumulator += D;
        while (accumulator >= S) {
            std::memcpy(dst, src, Bytes);
            dst += Bytes;
            accumulator -= S;
        }
    }
}

// Channel c of every pixel of a row of Bytes-byte pixels, reduced from n to m samples. Input
// samples span m units, outputs n units; a sample cut by an output's end gives the covered
// part to that output and the rest to the next one.
template <LONG Bytes> void reduceRow(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n)
{
    if (m == n) {
        std::memcpy(out, in, static_cast<size_t>(n) * Bytes);
        return;
    }
    for (LONG c = 0; c < Bytes; ++c) {
        const BYTE* sample = in + c;
        BYTE* result = out + c;
        DWORD sum = 0;
        LONG position = 0; // units of the current output already filled
        for (LONG j = 0; j + 1 < m; ++j, result += Bytes) {
            while (position + m <= n) {
                sum += weights[*sample];
                sample += Bytes;
                position += m;
            }
            const DWORD rest = static_cast<DWORD>(n - position);
            if (rest == 0) {
                *result = static_cast<BYTE>(sum / static_cast<DWORD>(n));
                sum = 0;
                position = 0;
                continue;
            }
            *result = static_cast<BYTE>((sum + rest * *sample) / static_cast<DWORD>(n));
            sum = (static_cast<DWORD>(m) - rest) * *sample;
            position = m - static_cast<LONG>(rest);
            sample += Bytes;
        }
        while (position + m <= n) {
            sum += weights[*sample];
            sample += Bytes;
            position += m;
        }
        *result = static_cast<BYTE>(sum / static_cast<DWORD>(n));
    }
}

template <LONG Bytes> void enlargeRow(BYTE* out, LONG m, const BYTE* in, LONG n)
{
    const DWORD twoM = 2 * static_cast<DWORD>(m), twoN = 2 * static_cast<DWORD>(n);
    LONG made = 0;
    auto copy = [&](const BYTE* sample) {
        std::memcpy(out, sample, Bytes);
        out += Bytes;
        ++made;
    };
    DWORD p = 0;
    while (made < m && p < static_cast<DWORD>(m)) {
        copy(in);
        p += twoN;
    }
    p -= static_cast<DWORD>(m);
    const BYTE* earlier = in;
    for (LONG k = 0; made < m && k + 1 < n;) {
        const BYTE* later = earlier + Bytes;
        for (LONG c = 0; c < Bytes; ++c)
            out[c] = static_cast<BYTE>((earlier[c] * (twoM - p) + later[c] * p) / twoM);
        out += Bytes;
        ++made;
        p += twoN;
        if (p >= twoM) {
            p -= twoM;
            ++k;
            earlier = later;
        }
    }
    const BYTE* last = in + static_cast<ptrdiff_t>(n - 1) * Bytes;
    while (made < m && p < static_cast<DWORD>(m)) {
        copy(last);
        p += twoN;
    }
    while (made < m)
        copy(out - Bytes);
}

} // namespace

BOOL ImgStretchRow8(BYTE* dst, const BYTE* src, LONG D, LONG S)
{
    stretchRow<1>(dst, src, D, S);
    return TRUE;
}

BOOL ImgStretchRow24(BYTE* dst, const BYTE* src, LONG D, LONG S)
{
    stretchRow<3>(dst, src, D, S);
    return TRUE;
}

BOOL ImgStretchRow32(BYTE* dst, const BYTE* src, LONG D, LONG S)
{
    stretchRow<4>(dst, src, D, S);
    return TRUE;
}

BOOL ImgStretchRow1(BYTE* dst, const BYTE* src, LONG srcBit, LONG D, LONG S)
{
    std::memset(dst, 0, (static_cast<size_t>(D) + 7) / 8);
    int64_t accumulator = 0;
    LONG out = 0;
    for (LONG j = 0; j < S; ++j) {
        const LONG bit = srcBit + j;
        const bool set = (src[bit >> 3] & (0x80 >> (bit & 7))) != 0;
        accumulator += D;
        for (; accumulator >= S; accumulator -= S, ++out)
            if (set)
                dst[out >> 3] = static_cast<BYTE>(dst[out >> 3] | (0x80 >> (out & 7)));
    }
    return TRUE;
}

void ImgMakeWeightTable(DWORD* weights, LONG factor)
{
    for (DWORD v = 0; v < 256; ++v)
        weights[v] = v * static_cast<DWORD>(factor);
}

void ImgReduceRow8(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n)
{
    reduceRow<1>(weights, out, m, in, n);
}

void ImgReduceRow24(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n)
{
    reduceRow<3>(weights, out, m, in, n);
}

void ImgReduceRow32(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n)
{
    reduceRow<4>(weights, out, m, in, n);
}

void ImgEnlargeRow8(BYTE* out, LONG m, const BYTE* in, LONG n)
{
    enlargeRow<1>(out, m, in, n);
}

void ImgEnlargeRow24(BYTE* out, LONG m, const BYTE* in, LONG n)
{
    enlargeRow<3>(out, m, in, n);
}

void ImgEnlargeRow32(BYTE* out, LONG m, const BYTE* in, LONG n)
{
    enlargeRow<4>(out, m, in, n);
}
