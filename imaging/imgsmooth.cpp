// The smoothing scaled walk: source rows resampled to the destination's size by area average
// (reduction) or linear interpolation with sample centres aligned (enlargement), first along
// each row, then across rows, in an intermediate format.
#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Term {
    LONG index;
    int64_t weight;
};

// For each of m outputs from n inputs, the inputs it takes and their weights; every output
// is the weighted sum divided by divisor.
struct Plan {
    std::vector<std::vector<Term>> outputs;
    int64_t divisor = 1;
};

Plan planResample(LONG n, LONG m)
{
    Plan plan;
    plan.outputs.reserve(static_cast<size_t>(m));
    if (m == n) {
        // Equal sizes copy: interpolating would shift the samples by half a pixel.
        for (LONG j = 0; j < m; ++j)
            plan.outputs.push_back({{j, 1}});
        return plan;
    }
    if (m < n) {
        // Input i covers [i m, (i + 1) m), output j covers [j n, (j + 1) n).
        plan.divisor = n;
        for (LONG j = 0; j < m; ++j) {
            std::vector<Term> terms;
            int64_t low = int64_t{j} * n, high = low + n;
            for (LONG i = static_cast<LONG>(low / m); i < n && int64_t{i} * m < high; ++i) {
                int64_t overlap = std::min(int64_t{i + 1} * m, high) - std::max(int64_t{i} * m, low);
                if (overlap > 0)
                    terms.push_back({i, overlap});
            }
            plan.outputs.push_back(terms);
        }
        return plan;
    }
    // Enlarging: a phase p in units of 1 / 2m of an input step.
    int64_t twoM = 2 * int64_t{m}, p = 0;
    plan.divisor = twoM;
    auto copy = [&](LONG index) { plan.outputs.push_back({{index, twoM}}); };
    auto full = [&] { return static_cast<LONG>(plan.outputs.size()) >= m; };
    while (!full() && p < m) {
        copy(0);
        p += 2 * int64_t{n};
    }
    p -= m;
    LONG k = 0;
    while (!full() && k + 1 < n) {
        plan.outputs.push_back({{k, twoM - p}, {k + 1, p}});
        p += 2 * int64_t{n};
        if (p >= twoM) {
            ++k;
            p -= twoM;
        }
    }
    while (!full() && p < m) {
        copy(n - 1);
        p += 2 * int64_t{n};
    }
    while (!full())
        plan.outputs.push_back(plan.outputs.back());
    return plan;
}

// The intermediate format of a pair: four channels stay four channels; grey and 1-bit sources,
// and paletted sources into grey, become grey; the rest RGB.
ImgPixelFormat intermediateOf(ImgPixelFormat destination, ImgPixelFormat source)
{
    if (source == ImgPixelFormat::Quad)
        return ImgPixelFormat::Quad;
    if (source == ImgPixelFormat::Grey || source == ImgPixelFormat::Bit ||
        (source == ImgPixelFormat::Pal8 && destination == ImgPixelFormat::Grey))
        return ImgPixelFormat::Grey;
    return ImgPixelFormat::Rgb;
}

DWORD typeOf(ImgPixelFormat format)
{
    switch (format) {
    case ImgPixelFormat::Quad:
        return IMG_TYPE_QUAD;
    case ImgPixelFormat::Grey:
        return IMG_TYPE_GREY;
    default:
        return IMG_TYPE_RGB;
    }
}

// Source pixel (x, y) in the intermediate format.
void readSample(const ImgImage* source, ImgPixelFormat format, LONG x, LONG y, BYTE* out)
{
    if (format == ImgPixelFormat::Quad) {
        std::memcpy(out, ImgPixelAddress(source, x, y), 4);
        return;
    }
    BYTE bgr[3];
    ImgReadBgr(source, x, y, bgr);
    if (format == ImgPixelFormat::Grey)
        out[0] = ImgFormatOf(source) == ImgPixelFormat::Grey ? bgr[0] : ImgGreyOfBgr(bgr);
    else
        std::memcpy(out, bgr, 3);
}

} // namespace

BOOL ImgSmoothRows(ImgPixelFormat destinationFormat, const ImgImage* source, const ImgRect* sourceRect, LONG W,
                   LONG D, const std::function<bool(LONG row, const ImgImage* rowImage)>& deliver)
{
    LONG w = sourceRect->right - sourceRect->left + 1, S = sourceRect->top - sourceRect->bottom + 1;
    if (W <= 0 || D <= 0)
        return TRUE;
    if (w <= 0 || S <= 0)
        return FALSE;
    ImgPixelFormat format = intermediateOf(destinationFormat, ImgFormatOf(source));
    LONG b = ImgFormatBytes(format);
    LONG rowBytes = ImgRowBytes(W, 8 * b);
    if (rowBytes < 0 || int64_t{rowBytes} * (S + 1) > 0x40000000)
        return FALSE;
    try {
        Plan across = planResample(w, W), down = planResample(S, D);
        std::vector<BYTE> rows(static_cast<size_t>(rowBytes) * static_cast<size_t>(S));
        std::vector<BYTE> samples(static_cast<size_t>(w) * static_cast<size_t>(b));
        for (LONG i = 0; i < S; ++i) {
            for (LONG x = 0; x < w; ++x)
                readSample(source, format, sourceRect->left + x, sourceRect->bottom + i, &samples[size_t(x * b)]);
            BYTE* row = &rows[static_cast<size_t>(i) * static_cast<size_t>(rowBytes)];
            for (LONG j = 0; j < W; ++j)
                for (LONG c = 0; c < b; ++c) {
                    int64_t sum = 0;
                    for (const Term& t : across.outputs[static_cast<size_t>(j)])
                        sum += t.weight * samples[static_cast<size_t>(t.index * b + c)];
                    row[j * b + c] = static_cast<BYTE>(sum / across.divisor);
                }
        }
        std::vector<BYTE> out(static_cast<size_t>(rowBytes));
        ImgImage* rowImage = ImgCreateOnBits(typeOf(format), W, 1, 0, 0, out.data());
        if (rowImage == nullptr)
            return FALSE;
        BOOL result = TRUE;
        for (LONG r = 0; r < D && result; ++r) {
            for (LONG k = 0; k < W * b; ++k) {
                int64_t sum = 0;
                for (const Term& t : down.outputs[static_cast<size_t>(r)])
                    sum += t.weight * rows[static_cast<size_t>(t.index) * static_cast<size_t>(rowBytes) + size_t(k)];
                out[static_cast<size_t>(k)] = static_cast<BYTE>(sum / down.divisor);
            }
            result = deliver(r, rowImage) ? TRUE : FALSE;
        }
        ImgDestroy(rowImage);
        return result;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
