#include "imaging/imgreduce.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kReduceCells = 32 * 32 * 32;
// A histogram counter stops here, so that the median cut's box populations (sums of counters)
// stay within 32 bits.
constexpr uint32_t kReduceCounterLimit = 65535;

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

int reduceCellIndex(int red, int green, int blue)
{
    return (red << 10) | (green << 5) | blue;
}

// The 32 x 32 x 32 counters of the median cut and popularity methods, from the engine's memory.
struct ReduceHistogram {
    ImgMemOwner<uint32_t> counters{static_cast<uint32_t*>(ImgMemAlloc(kReduceCells * sizeof(uint32_t)))};

    bool made() const { return counters != nullptr; }
    uint32_t at(int red, int green, int blue) const { return counters.get()[reduceCellIndex(red, green, blue)]; }

    // Counts every pixel of the rows the source gives (stopping at a missing row); a source
    // that cannot start leaves the histogram empty.
    void count(ImgPixelSource* source)
    {
        uint32_t* cells = counters.get();
        std::memset(cells, 0, kReduceCells * sizeof(uint32_t));
        if (source == nullptr)
            return;
        if (source->begin(source, 0, 0)) {
            for (LONG y = 0; y < source->height; ++y) {
                const BYTE* row = source->nextRow(source);
                if (row == nullptr)
                    break;
                for (LONG x = 0; x < source->width; ++x) {
                    const BYTE* bgr = row + 3 * x;
                    uint32_t& cell = cells[reduceCellIndex(bgr[2] >> 3, bgr[1] >> 3, bgr[0] >> 3)];
                    if (cell < kReduceCounterLimit)
                        ++cell;
                }
            }
        }
        source->end(source);
    }

    LONG usedCells() const
    {
        return static_cast<LONG>(std::count_if(counters.get(), counters.get() + kReduceCells,
                                               [](uint32_t c) { return c != 0; }));
    }
};

// A box of histogram cells, bounds per channel (red, green, blue), inclusive.
struct CutBox {
    int32_t population;
    BYTE low[3];
    BYTE high[3];
    BYTE colour[3]; // red, green, blue
    int32_t splittable;
};

// Calls visit(red, green, blue, counter) for every non-empty cell inside the box.
template <typename Visit> void forEachCellInBox(const ReduceHistogram& histogram, const CutBox& box, Visit visit)
{
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b)
                if (uint32_t counter = histogram.at(r, g, b))
                    visit(r, g, b, counter);
}

// Splits the box along its widest channel at the first coordinate where half its population is
// reached, or marks it unsplittable when it holds a single cell. true when a box was made.
bool splitCutBox(const ReduceHistogram& histogram, CutBox& box, CutBox& made)
{
    uint32_t axisCounts[3][32] = {};
    forEachCellInBox(histogram, box, [&](int r, int g, int b, uint32_t counter) {
        axisCounts[0][r] += counter;
        axisCounts[1][g] += counter;
        axisCounts[2][b] += counter;
    });
    int lo[3], range[3];
    for (int c = 0; c < 3; ++c) {
        int first = 0, last = 31;
        while (first < 31 && axisCounts[c][first] == 0)
            ++first;
        while (last > first && axisCounts[c][last] == 0)
            --last;
        lo[c] = first;
        range[c] = last - first;
    }
    if (range[0] == 0 && range[1] == 0 && range[2] == 0) {
        box.splittable = 0;
        return false;
    }
    // Ties go to the later channel.
    const int axis = (range[0] > range[1] && range[0] > range[2]) ? 0 : (range[1] > range[2] ? 1 : 2);
    const int64_t half = box.population / 2;
    int64_t sum = 0;
    int cut = lo[axis];
    for (;; ++cut) {
        sum += axisCounts[axis][cut];
        if (sum >= half)
            break;
    }
    if (sum == box.population) {
        sum -= axisCounts[axis][cut];
        --cut;
    }
    made = box;
    box.high[axis] = static_cast<BYTE>(cut);
    made.low[axis] = static_cast<BYTE>(cut + 1);
    made.population = static_cast<int32_t>(box.population - sum);
    made.splittable = 1;
    box.population = static_cast<int32_t>(sum);
    return true;
}

// The counter-weighted mean cell of the box, scaled from cells (0 to 31) to bytes.
void setCutBoxColour(const ReduceHistogram& histogram, CutBox& box)
{
    uint64_t sums[3] = {};
    forEachCellInBox(histogram, box, [&](int r, int g, int b, uint32_t counter) {
        sums[0] += uint64_t(counter) * unsigned(r);
        sums[1] += uint64_t(counter) * unsigned(g);
        sums[2] += uint64_t(counter) * unsigned(b);
    });
    for (int c = 0; c < 3; ++c)
        box.colour[c] = box.population > 0 ? static_cast<BYTE>(sums[c] * 255 / (uint64_t(box.population) * 31)) : 0;
}

int brightnessKey(const BYTE* rgb)
{
    return 30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2];
}

// --- The colour tree --------------------------------------------------------------------------

struct TreeNode {
    BYTE childIndex;
    BYTE depth;
    BYTE childMask;
    uint32_t weight;
    uint32_t pixels;
    uint64_t sums[3]; // red, green, blue
    TreeNode* parent; // the free list's link while the node is free
    TreeNode* nextLeaf;
    TreeNode* child[8];
};

constexpr int kTreeBlockNodes = 1024;
constexpr LONG kTreeNodeLimit = 65535;

// The tree of the octree method: nodes come in blocks from the engine's memory and are all given
// back when the tree goes.
class ColourTree {
public:
    explicit ColourTree(uint64_t pixelCount)
    {
        int bits = 0;
        while (bits < 64 && (pixelCount >> bits) != 0)
            ++bits;
        const int s = pixelCount == 0 ? 32 : std::max(32 - bits, 0);
        for (int d = 0; d <= 8; ++d)
            shift_[d] = std::max(s - d, 0);
        root_ = takeNode(nullptr, 0, 0);
        if (root_ != nullptr) {
            root_->parent = root_;
            root_->weight = 0xFFFFFFFFu;
            interiors_ = 1;
        }
    }
    ~ColourTree()
    {
        for (void* block : blocks_)
            ImgMemFree(block);
    }
    ColourTree(const ColourTree&) = delete;
    ColourTree& operator=(const ColourTree&) = delete;

    bool made() const { return root_ != nullptr; }

    // Adds a run of length pixels of one colour; false when a node cannot be had.
    bool insert(BYTE red, BYTE green, BYTE blue, uint32_t length)
    {
        if (interiors_ + leaves_ > kTreeNodeLimit) {
            collapseDeepestLevel();
            --maxDepth_;
        }
        TreeNode* node = root_;
        for (int k = 1; k <= maxDepth_; ++k) {
            const int bit = 8 - k;
            const int index = ((red >> bit) & 1) | (((green >> bit) & 1) << 1) | (((blue >> bit) & 1) << 2);
            TreeNode* next = node->child[index];
            if (next == nullptr) {
                next = takeNode(node, index, k);
                if (next == nullptr)
                    return false;
                node->child[index] = next;
                node->childMask = static_cast<BYTE>(node->childMask | (1 << index));
                if (k == maxDepth_) {
                    next->nextLeaf = leafHead_;
                    leafHead_ = next;
                    ++leaves_;
                } else {
                    ++interiors_;
                }
            }
            next->weight += length << shift_[k];
            node = next;
        }
        node->pixels += length;
        node->sums[0] += uint64_t(length) * red;
        node->sums[1] += uint64_t(length) * green;
        node->sums[2] += uint64_t(length) * blue;
        return true;
    }

    // Merges the least weighted leaves into their parents until at most count colours remain.
    void reduce(LONG count)
    {
        LONG colours = leaves_;
        uint32_t threshold = 1;
        while (colours > count) {
            uint32_t smallestKept = 0xFFFFFFFEu;
            pruningPass(threshold, colours - count, colours, smallestKept);
            threshold = smallestKept;
        }
    }

    // The colours of the nodes that hold pixels, children before their parent, in reverse.
    LONG write(BYTE* entries, LONG count) const
    {
        std::vector<const TreeNode*> order;
        collect(root_, order);
        LONG written = std::min<LONG>(count, static_cast<LONG>(order.size()));
        for (LONG i = 0; i < written; ++i) {
            const TreeNode* node = order[order.size() - 1 - static_cast<size_t>(i)];
            const uint64_t n = node->pixels;
            for (int c = 0; c < 3; ++c)
                entries[3 * i + 2 - c] = static_cast<BYTE>((node->sums[c] + n / 2) / n);
        }
        return written;
    }

private:
    TreeNode* takeNode(TreeNode* parent, int childIndex, int depth)
    {
        if (free_ == nullptr) {
            auto* block = static_cast<TreeNode*>(ImgMemAlloc(kTreeBlockNodes * sizeof(TreeNode)));
            if (block == nullptr)
                return nullptr;
            try {
                blocks_.push_back(block);
            } catch (...) {
                ImgMemFree(block);
                return nullptr;
            }
            for (int i = 0; i < kTreeBlockNodes; ++i) {
                block[i].parent = free_;
                free_ = &block[i];
            }
        }
        TreeNode* node = free_;
        free_ = node->parent;
        std::memset(node, 0, sizeof(TreeNode));
        node->parent = parent;
        node->childIndex = static_cast<BYTE>(childIndex);
        node->depth = static_cast<BYTE>(depth);
        return node;
    }

    void giveBack(TreeNode* node)
    {
        node->parent = free_;
        free_ = node;
    }

    static void addColour(TreeNode* to, const TreeNode* from)
    {
        to->pixels += from->pixels;
        for (int c = 0; c < 3; ++c)
            to->sums[c] += from->sums[c];
    }

    // Every leaf goes into its parent; the last child of a parent takes the parent's place.
    void collapseDeepestLevel()
    {
        TreeNode** link = &leafHead_;
        while (TreeNode* leaf = *link) {
            TreeNode* parent = leaf->parent;
            parent->childMask = static_cast<BYTE>(parent->childMask & ~(1 << leaf->childIndex));
            parent->child[leaf->childIndex] = nullptr;
            if (parent->childMask != 0) {
                addColour(parent, leaf);
                *link = leaf->nextLeaf;
                giveBack(leaf);
                --leaves_;
                continue;
            }
            addColour(leaf, parent);
            leaf->depth = parent->depth;
            leaf->childIndex = parent->childIndex;
            leaf->parent = parent->parent;
            leaf->weight = parent->weight;
            leaf->parent->child[leaf->childIndex] = leaf;
            giveBack(parent);
            --interiors_;
            link = &leaf->nextLeaf;
        }
    }

    void pruningPass(uint32_t threshold, LONG excess, LONG& colours, uint32_t& smallestKept)
    {
        TreeNode** link = &leafHead_;
        while (TreeNode* node = *link) {
            if (node->weight > threshold) {
                smallestKept = std::min(smallestKept, node->weight);
                link = &node->nextLeaf;
                continue;
            }
            if (excess == 0)
                return;
            TreeNode* parent = node->parent;
            parent->childMask = static_cast<BYTE>(parent->childMask & ~(1 << node->childIndex));
            if (parent->pixels != 0) {
                --colours;
                --excess;
            }
            addColour(parent, node);
            *link = node->nextLeaf;
            if (parent->childMask == 0) {
                // The parent is a leaf now, in the merged node's place; it waits for the next pass.
                parent->nextLeaf = *link;
                *link = parent;
                smallestKept = std::min(smallestKept, parent->weight);
                link = &parent->nextLeaf;
            }
        }
    }

    static void collect(const TreeNode* node, std::vector<const TreeNode*>& order)
    {
        for (int i = 0; i < 8; ++i)
            if (node->childMask & (1 << i))
                collect(node->child[i], order);
        if (node->pixels != 0)
            order.push_back(node);
    }

    std::vector<void*> blocks_;
    TreeNode* free_ = nullptr;
    TreeNode* root_ = nullptr;
    TreeNode* leafHead_ = nullptr;
    int maxDepth_ = 8;
    int shift_[9] = {};
    LONG interiors_ = 0;
    LONG leaves_ = 0;
};

// Reads the source's rows into the tree as runs of identical pixels; false when the source
// cannot start, a row is missing, a node cannot be had or the source cannot end.
bool insertRuns(ImgPixelSource* source, ColourTree& tree)
{
    if (!source->begin(source, 0, 0)) {
        source->end(source);
        return false;
    }
    bool ok = true;
    for (LONG y = 0; ok && y < source->height; ++y) {
        const BYTE* row = source->nextRow(source);
        if (row == nullptr) {
            ok = false;
            break;
        }
        for (LONG x = 0; ok && x < source->width;) {
            const BYTE* bgr = row + 3 * x;
            LONG end = x + 1;
            while (end < source->width && std::memcmp(row + 3 * end, bgr, 3) == 0)
                ++end;
            ok = tree.insert(bgr[2], bgr[1], bgr[0], static_cast<uint32_t>(end - x));
            x = end;
        }
    }
    return source->end(source) && ok;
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
    if (entries == nullptr || count < 1 || count > 256)
        return 0;
    ReduceHistogram histogram;
    ImgMemOwner<uint32_t> sorted(static_cast<uint32_t*>(ImgMemAlloc(kReduceCells * sizeof(uint32_t))));
    if (!histogram.made() || !sorted)
        return 0;
    histogram.count(source);
    const LONG cells = histogram.usedCells();
    if (cells == 0)
        return 0;
    const uint32_t* counters = histogram.counters.get();
    std::memcpy(sorted.get(), counters, kReduceCells * sizeof(uint32_t));
    const LONG n = std::min(count, cells);
    std::nth_element(sorted.get(), sorted.get() + (n - 1), sorted.get() + kReduceCells, std::greater<uint32_t>());
    const uint32_t threshold = sorted.get()[n - 1];
    LONG written = 0;
    for (int index = 0; index < kReduceCells && written < count; ++index) {
        if (counters[index] == 0 || counters[index] < threshold)
            continue;
        BYTE* entry = entries + 3 * written++;
        entry[0] = static_cast<BYTE>((index & 31) * 255 / 31);
        entry[1] = static_cast<BYTE>(((index >> 5) & 31) * 255 / 31);
        entry[2] = static_cast<BYTE>(((index >> 10) & 31) * 255 / 31);
    }
    return n;
}

LONG ImgReduceMedianCut(ImgPixelSource* source, BYTE* entries, LONG count)
{
    if (entries == nullptr || count < 1 || count > 256)
        return 0;
    ReduceHistogram histogram;
    if (!histogram.made())
        return 0;
    histogram.count(source);
    ImgMemOwner<CutBox> boxes(static_cast<CutBox*>(ImgMemAlloc(static_cast<size_t>(count) * sizeof(CutBox))));
    if (!boxes)
        return 0;
    const LONG n = std::min(count, histogram.usedCells());
    if (n == 0)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < kReduceCells; ++i)
        total += histogram.counters.get()[i];
    CutBox* box = boxes.get();
    box[0] = CutBox{static_cast<int32_t>(total), {0, 0, 0}, {31, 31, 31}, {0, 0, 0}, 1};
    LONG made = 1;
    while (made < n) {
        // The splittable box of the largest population; the first one wins ties.
        CutBox* largest = nullptr;
        for (LONG i = 0; i < made; ++i)
            if (box[i].splittable && (largest == nullptr || box[i].population > largest->population))
                largest = &box[i];
        if (largest == nullptr)
            break; // cannot happen: every box holds a non-empty cell
        if (splitCutBox(histogram, *largest, box[made]))
            ++made;
    }
    int keys[256];
    for (LONG i = 0; i < made; ++i) {
        setCutBoxColour(histogram, box[i]);
        keys[i] = brightnessKey(box[i].colour);
    }
    // Brightest first.
    for (LONG i = 0; i + 1 < made; ++i)
        for (LONG j = i + 1; j < made; ++j)
            if (keys[j] > keys[i]) {
                std::swap(keys[i], keys[j]);
                std::swap(box[i], box[j]);
            }
    for (LONG i = 0; i < made; ++i) {
        entries[3 * i] = box[i].colour[2];
        entries[3 * i + 1] = box[i].colour[1];
        entries[3 * i + 2] = box[i].colour[0];
    }
    return made;
}

LONG ImgReduceOctree(ImgPixelSource* source, BYTE* entries, LONG count)
{
    if (source == nullptr || entries == nullptr || count < 1 || count > 256)
        return 0;
    const uint64_t pixels = uint64_t(std::max<LONG>(source->width, 0)) * uint64_t(std::max<LONG>(source->height, 0));
    ColourTree tree(pixels);
    if (!tree.made() || !insertRuns(source, tree))
        return 0;
    tree.reduce(count);
    return tree.write(entries, count);
}
