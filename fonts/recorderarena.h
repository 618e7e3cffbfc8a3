// The font recorder's arena: the one block its client hands it, holding the recorder's context
// at the top, an upper area that grows down from below it and a lower area that grows up from
// the start. Records inside it name each other by their offset from the arena's start (0 for
// none), so a block of records read back to the place it was written from stays valid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

typedef uint32_t ArenaRef;

// A field wider than 16 bits in an arena record: kept as 16-bit halves, so that records need
// no more than an even boundary.
template <class T>
class Even {
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) % 2 == 0, "an arena field of 16-bit halves");

public:
    Even() = default;
    Even(const T& value) { std::memcpy(m_halves, &value, sizeof(T)); }
    Even& operator=(const T& value)
    {
        std::memcpy(m_halves, &value, sizeof(T));
        return *this;
    }
    operator T() const { return get(); }
    T get() const
    {
        T value;
        std::memcpy(&value, m_halves, sizeof(T));
        return value;
    }

private:
    uint16_t m_halves[sizeof(T) / 2];
};

// A record's reference to another record.
typedef Even<ArenaRef> ArenaLink;

struct RecorderArena {
    uint8_t* base = nullptr; // offsets count from here
    uint32_t start = 0;      // the lower area's first byte
    uint32_t low = 0;        // the lower area ends here
    uint32_t lowMark = 0;
    uint32_t high = 0;       // the upper area starts here
    uint32_t highMark = 0;
    uint32_t top = 0;        // the upper area's end: where the context starts
    uint32_t lowestHigh = 0; // the lowest the upper area reached, for reloading blocks into it
};

// Records are kept on even boundaries: their fields are at most 16 bits wide, or Even.
constexpr uint32_t kArenaAlign = 2;

inline uint32_t ArenaAlignUp(uint32_t v)
{
    return (v + kArenaAlign - 1) & ~(kArenaAlign - 1);
}

// Lays an arena over size bytes at block, keeping `reserved` bytes at its top for the context
// (placed at *context); false when not even the context fits.
bool ArenaInit(RecorderArena* arena, void* block, uint32_t size, uint32_t reserved, uint32_t contextAlign,
               void** context);
// The free bytes between the two areas.
inline uint32_t ArenaFree(const RecorderArena& arena)
{
    return arena.high > arena.low ? arena.high - arena.low : 0;
}
// n bytes from the lower area, on a record boundary or right at the low pointer; 0 when the
// areas would cross. With `limit` the lower area must also stay below it.
ArenaRef ArenaTakeLow(RecorderArena* arena, uint32_t n, bool aligned, uint32_t limit = UINT32_MAX);
// n bytes from the upper area, on a record boundary; 0 when the areas would cross.
ArenaRef ArenaTakeHigh(RecorderArena* arena, uint32_t n);

template <class T>
T* ArenaAt(const RecorderArena& arena, ArenaRef ref)
{
    return ref ? reinterpret_cast<T*>(arena.base + ref) : nullptr;
}

// Balanced search trees of records in the arena. A node starts with its left and right links
// and its height: ArenaLink left, right; uint8_t height.
namespace arenatree {

template <class Node>
int heightOf(const RecorderArena& arena, ArenaRef ref)
{
    return ref ? ArenaAt<Node>(arena, ref)->height : 0;
}

template <class Node>
void updateHeight(const RecorderArena& arena, ArenaRef ref)
{
    Node* node = ArenaAt<Node>(arena, ref);
    node->height = static_cast<uint8_t>(1 + std::max(heightOf<Node>(arena, node->left), heightOf<Node>(arena, node->right)));
}

// Lifts the node's child on one side (left: a right rotation) into its place.
template <class Node>
ArenaRef rotate(const RecorderArena& arena, ArenaRef ref, ArenaLink Node::*side, ArenaLink Node::*other)
{
    Node* node = ArenaAt<Node>(arena, ref);
    const ArenaRef child = node->*side;
    node->*side = ArenaAt<Node>(arena, child)->*other;
    ArenaAt<Node>(arena, child)->*other = ref;
    updateHeight<Node>(arena, ref);
    updateHeight<Node>(arena, child);
    return child;
}

template <class Node>
ArenaRef rebalance(const RecorderArena& arena, ArenaRef ref)
{
    updateHeight<Node>(arena, ref);
    Node* node = ArenaAt<Node>(arena, ref);
    const int lean = heightOf<Node>(arena, node->left) - heightOf<Node>(arena, node->right);
    if (lean > 1 || lean < -1) {
        // The taller side's child is lifted, after its own inner grandchild when that is taller.
        ArenaLink Node::*side = lean > 1 ? &Node::left : &Node::right;
        ArenaLink Node::*other = lean > 1 ? &Node::right : &Node::left;
        const Node* child = ArenaAt<Node>(arena, node->*side);
        if (heightOf<Node>(arena, child->*side) < heightOf<Node>(arena, child->*other))
            node->*side = rotate<Node>(arena, node->*side, other, side);
        return rotate<Node>(arena, ref, side, other);
    }
    return ref;
}

} // namespace arenatree

// Inserts a node whose key is not in the tree yet (compare(a, b) < 0 when a goes before b);
// the tree's new root.
template <class Node, class Compare>
ArenaRef ArenaTreeInsert(const RecorderArena& arena, ArenaRef root, ArenaRef ref, Compare compare)
{
    if (!root) {
        Node* node = ArenaAt<Node>(arena, ref);
        node->left = node->right = 0;
        node->height = 1;
        return ref;
    }
    Node* at = ArenaAt<Node>(arena, root);
    if (compare(*ArenaAt<Node>(arena, ref), *at) < 0)
        at->left = ArenaTreeInsert<Node>(arena, at->left, ref, compare);
    else
        at->right = ArenaTreeInsert<Node>(arena, at->right, ref, compare);
    return arenatree::rebalance<Node>(arena, root);
}

// The node for which toward(node) is 0 (negative: the key lies left of the node); 0 for none.
template <class Node, class Toward>
ArenaRef ArenaTreeFind(const RecorderArena& arena, ArenaRef root, Toward toward)
{
    while (root) {
        const Node* node = ArenaAt<Node>(arena, root);
        const int side = toward(*node);
        if (side == 0)
            return root;
        root = side < 0 ? node->left : node->right;
    }
    return 0;
}

// Visits the nodes in key order; stops when visit returns false (and then gives false).
template <class Node, class Visit>
bool ArenaTreeWalk(const RecorderArena& arena, ArenaRef root, Visit&& visit)
{
    if (!root)
        return true;
    const Node* node = ArenaAt<Node>(arena, root);
    return ArenaTreeWalk<Node>(arena, node->left, visit) && visit(*node) &&
           ArenaTreeWalk<Node>(arena, node->right, visit);
}
