#include "imaging/imgreduce.h"

#include "imaging/imgimage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace {

constexpr int kCells = 32 * 32 * 32;

BOOL sourceBegin(ImgPixelSource* source, LONG x, LONG y)
{
    const ImgImage* image = source->image;
    if (image == nullptr || image->type != IMG_TYPE_RGB || image->pixels == nullptr)
        return FALSE;
    source->cursor = image->pixels + static_cast<ptrdiff_t>(y) * image->rowBytes + 3 * static_cast<ptrdiff_t>(x);
    return TRUE;
}

const BYTE* sourceNextRow(ImgPixelSource* source)
{
    const BYTE* row = source->cursor;
    source->cursor += source->rowBytes;
    return row;
}

BOOL sourceEnd(ImgPixelSource*)
{
    return TRUE;
}

int cellOf(const BYTE* bgr)
{
    return ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3);
}

// Reads every pixel of the source once; FALSE when it has none or cannot begin.
template <typename Visit> bool readPixels(ImgPixelSource* source, Visit visit)
{
    if (source == nullptr || source->width <= 0 || source->height <= 0 || !source->begin(source, 0, 0))
        return false;
    for (LONG y = 0; y < source->height; ++y) {
        const BYTE* row = source->nextRow(source);
        for (LONG x = 0; x < source->width; ++x)
            visit(row + 3 * x);
    }
    source->end(source);
    return true;
}

// Pixel count and colour sums (blue, green, red) of a set of pixels.
struct ColourSum {
    uint64_t count = 0;
    std::array<uint64_t, 3> sum{};

    void add(const ColourSum& other)
    {
        count += other.count;
        for (int c = 0; c < 3; ++c)
            sum[c] += other.sum[c];
    }

    void writeMean(BYTE* entry) const
    {
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<BYTE>(count != 0 ? sum[c] / count : 0);
    }
};

struct Histogram {
    std::vector<ColourSum> cells = std::vector<ColourSum>(kCells);

    bool build(ImgPixelSource* source)
    {
        return readPixels(source, [&](const BYTE* bgr) {
            ColourSum& cell = cells[static_cast<size_t>(cellOf(bgr))];
            ++cell.count;
            for (int c = 0; c < 3; ++c)
                cell.sum[c] += bgr[c];
        });
    }

    const ColourSum& at(int red, int green, int blue) const
    {
        return cells[static_cast<size_t>((red << 10) | (green << 5) | blue)];
    }
};

// A box of histogram cells, lower and upper cell per component (red, green, blue).
struct Box {
    std::array<int, 3> low{};
    std::array<int, 3> high{};
    ColourSum total;
};

// Totals the box and shrinks it to the cells that hold pixels.
void fitBox(const Histogram& histogram, Box& box)
{
    std::array<int, 3> low{31, 31, 31}, high{0, 0, 0};
    box.total = ColourSum{};
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b) {
                const ColourSum& cell = histogram.at(r, g, b);
                if (cell.count == 0)
                    continue;
                box.total.add(cell);
                const int at[3] = {r, g, b};
                for (int c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], at[c]);
                    high[c] = std::max(high[c], at[c]);
                }
            }
    if (box.total.count != 0) {
        box.low = low;
        box.high = high;
    }
}

bool splittable(const Box& box)
{
    return box.low != box.high;
}

// Splits the box at the median of its pixels along its longest side.
Box splitBox(const Histogram& histogram, Box& box)
{
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (box.high[c] - box.low[c] > box.high[axis] - box.low[axis])
            axis = c;
    uint64_t half = box.total.count / 2, seen = 0;
    int cut = box.low[axis];
    for (int v = box.low[axis]; v < box.high[axis]; ++v) {
        Box slice = box;
        slice.low[axis] = slice.high[axis] = v;
        for (int r = slice.low[0]; r <= slice.high[0]; ++r)
            for (int g = slice.low[1]; g <= slice.high[1]; ++g)
                for (int b = slice.low[2]; b <= slice.high[2]; ++b)
                    seen += histogram.at(r, g, b).count;
        cut = v;
        if (seen >= half)
            break;
    }
    Box upper = box;
    upper.low[axis] = cut + 1;
    box.high[axis] = cut;
    fitBox(histogram, box);
    fitBox(histogram, upper);
    return upper;
}

// A node of the colour tree; a leaf when it has no children.
struct TreeNode {
    std::array<int, 8> child{-1, -1, -1, -1, -1, -1, -1, -1};
    ColourSum colour;
    int level = 0;
    bool hasChildren = false;
};

int childIndex(const BYTE* bgr, int level)
{
    int shift = 7 - level;
    return (((bgr[2] >> shift) & 1) << 2) | (((bgr[1] >> shift) & 1) << 1) | ((bgr[0] >> shift) & 1);
}

} // namespace

void ImgInitPixelSource(ImgPixelSource* source, const ImgImage* image)
{
    *source = ImgPixelSource{};
    if (image != nullptr) {
        source->width = image->width;
        source->height = image->height;
        source->rowBytes = image->rowBytes;
    }
    source->begin = sourceBegin;
    source->nextRow = sourceNextRow;
    source->end = sourceEnd;
    source->image = image;
}

LONG ImgReducePopularity(ImgPixelSource* source, BYTE* entries, LONG count)
{
    if (entries == nullptr || count < 1)
        return 0;
    try {
        Histogram histogram;
        if (!histogram.build(source))
            return 0;
        std::vector<int> used;
        for (int cell = 0; cell < kCells; ++cell)
            if (histogram.cells[static_cast<size_t>(cell)].count != 0)
                used.push_back(cell);
        std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
            return histogram.cells[static_cast<size_t>(a)].count > histogram.cells[static_cast<size_t>(b)].count;
        });
        LONG written = std::min<LONG>(count, static_cast<LONG>(used.size()));
        for (LONG i = 0; i < written; ++i) {
            int cell = used[static_cast<size_t>(i)];
            entries[3 * i] = static_cast<BYTE>((cell & 31) * 255 / 31);
            entries[3 * i + 1] = static_cast<BYTE>(((cell >> 5) & 31) * 255 / 31);
            entries[3 * i + 2] = static_cast<BYTE>((cell >> 10) * 255 / 31);
        }
        return written;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LONG ImgReduceMedianCut(ImgPixelSource* source, BYTE* entries, LONG count)
{
    if (entries == nullptr || count < 1)
        return 0;
    try {
        Histogram histogram;
        if (!histogram.build(source))
            return 0;
        std::vector<Box> boxes(1);
        boxes[0].high = {31, 31, 31};
        fitBox(histogram, boxes[0]);
        if (boxes[0].total.count == 0)
            return 0;
        while (static_cast<LONG>(boxes.size()) < count) {
            Box* largest = nullptr;
            for (Box& box : boxes)
                if (splittable(box) && (largest == nullptr || box.total.count > largest->total.count))
                    largest = &box;
            if (largest == nullptr)
                break;
            Box upper = splitBox(histogram, *largest);
            boxes.push_back(upper);
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i].total.writeMean(entries + 3 * i);
        return static_cast<LONG>(boxes.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LONG ImgReduceOctree(ImgPixelSource* source, BYTE* entries, LONG count)
{
    if (entries == nullptr || count < 1)
        return 0;
    try {
        std::vector<TreeNode> nodes(1);
        LONG leaves = 0;
        bool read = readPixels(source, [&](const BYTE* bgr) {
            int node = 0;
            for (int level = 0; level < 8; ++level) {
                int slot = childIndex(bgr, level);
                if (nodes[static_cast<size_t>(node)].child[static_cast<size_t>(slot)] < 0) {
                    TreeNode fresh;
                    fresh.level = level + 1;
                    nodes.push_back(fresh);
                    nodes[static_cast<size_t>(node)].child[static_cast<size_t>(slot)] = static_cast<int>(nodes.size() - 1);
                    nodes[static_cast<size_t>(node)].hasChildren = true;
                    if (level == 7)
                        ++leaves;
                }
                node = nodes[static_cast<size_t>(node)].child[static_cast<size_t>(slot)];
            }
            ColourSum& leaf = nodes[static_cast<size_t>(node)].colour;
            ++leaf.count;
            for (int c = 0; c < 3; ++c)
                leaf.sum[c] += bgr[c];
        });
        if (!read || leaves == 0)
            return 0;
        // Merge nodes into leaves level by level from the deepest, the least used of a level
        // first: when a level is reached, every child of its nodes is a leaf.
        for (int level = 7; level >= 0 && leaves > count; --level) {
            std::vector<int> candidates;
            for (size_t i = 0; i < nodes.size(); ++i) {
                TreeNode& node = nodes[i];
                if (node.level != level || !node.hasChildren)
                    continue;
                node.colour = ColourSum{};
                for (int c : node.child)
                    if (c >= 0)
                        node.colour.add(nodes[static_cast<size_t>(c)].colour);
                candidates.push_back(static_cast<int>(i));
            }
            std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
                return nodes[static_cast<size_t>(a)].colour.count < nodes[static_cast<size_t>(b)].colour.count;
            });
            for (size_t k = 0; k < candidates.size() && leaves > count; ++k) {
                TreeNode& merged = nodes[static_cast<size_t>(candidates[k])];
                LONG children = 0;
                for (int& c : merged.child)
                    if (c >= 0) {
                        ++children;
                        c = -1;
                    }
                merged.hasChildren = false;
                leaves -= children - 1;
            }
        }
        // The leaves reachable from the root, in tree order.
        LONG written = 0;
        std::vector<int> stack{0};
        while (!stack.empty()) {
            int index = stack.back();
            stack.pop_back();
            const TreeNode& node = nodes[static_cast<size_t>(index)];
            if (!node.hasChildren) {
                if (node.colour.count != 0 && written < count)
                    node.colour.writeMean(entries + 3 * written++);
                continue;
            }
            for (int c = 7; c >= 0; --c)
                if (node.child[static_cast<size_t>(c)] >= 0)
                    stack.push_back(node.child[static_cast<size_t>(c)]);
        }
        return written;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
