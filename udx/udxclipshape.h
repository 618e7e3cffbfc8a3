// Operations on clip shapes (UdxClipShape, udxstage.h): copying, transforming, freeing,
// intersecting, and the chain of clip nodes from which the current clip is recomputed.
//
// A kind-4 shape owns its two arrays once copied (its MemHandles are set). An empty clip, where
// nothing is visible, is a kind-4 shape with count 0; kind 0 means no clipping at all.
#pragma once

#include "udx/udxstage.h"

struct GduClipShape;

// Copies the shape; a path gets new arrays of max(capacity, count) nodes. 1, or 0 when the
// arrays cannot be had (the destination is then an empty path).
int UdxClipShapeCopy(const UdxClipShape* source, UdxClipShape* destination, int capacity);
// Copies the shape with its filled open subpaths closed. 1, or 0 as UdxClipShapeCopy.
int UdxClipShapeCopyClosed(const UdxClipShape* source, UdxClipShape* destination);
// Copies the shape mapped through the matrix (bounds are not reordered after a mirror).
int UdxClipShapeTransform(const UdxClipShape* source, UdxClipShape* destination, const AffineMatrix* matrix);
// Frees a path's arrays and sets kind 0; a null shape is harmless (0).
int UdxClipShapeFree(UdxClipShape* shape);
// Sets an empty clip (kind 4, count 0, no arrays).
void UdxClipShapeSetEmpty(UdxClipShape* shape);
// True for a clip through which nothing is visible.
bool UdxClipShapeIsEmpty(const UdxClipShape* shape);
// Replaces shape by its intersection with other.
void UdxClipShapeIntersect(UdxClipShape* shape, const UdxClipShape* other);
// The clip engine's form of the shape; kind 0 for none.
void UdxClipShapeToGdu(const UdxClipShape* shape, GduClipShape* out);
// The output becomes the part of the path shape inside the clip (kind 4, possibly empty).
// Returns the clip engine's result; 0 for a clip of kind 0.
int UdxClipPathToClipShape(const UdxClipShape* path, const UdxClipShape* clip, UdxClipShape* output);
// Bounds of the shape (left, top, right, bottom; y up); false for kind 0 and bands.
bool UdxClipShapeBounds(const UdxClipShape* shape, WorldRect* bounds);

// One entry of a clip chain: its own copy of the shape and its mode (0 replace, 1 intersect).
class WUdxClipNode {
public:
    WUdxClipNode(int mode, const UdxClipShape* shape, int shared);
    virtual ~WUdxClipNode();
    WUdxClipNode(const WUdxClipNode&) = delete;
    WUdxClipNode& operator=(const WUdxClipNode&) = delete;

    int m_shared;
    UdxClipShape m_shape;
    int m_mode;
    WUdxClipNode* m_pPrev = nullptr;
    WUdxClipNode* m_pNext = nullptr;
    int m_onDevice = 0; // the clip-on-device flag in force when the node was pushed
};

// Links node after the chain's last node; returns node.
WUdxClipNode* UdxClipChainAppend(WUdxClipNode* chain, WUdxClipNode* node);
WUdxClipNode* UdxClipChainLast(WUdxClipNode* node);
// The clip all nodes from first give together, into output (freed first).
void UdxClipChainCompute(const WUdxClipNode* first, UdxClipShape* output);
