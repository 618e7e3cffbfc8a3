#include "udx/udxclipshape.h"

#include "foundation/mem.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxpaths.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives the path shape fresh arrays of capacity nodes; false (empty path) when they fail.
bool allocatePath(UdxClipShape* shape, int capacity)
{
    shape->kind = UdxClipPath;
    shape->path = {0, nullptr, nullptr, 0, 0};
    if (capacity <= 0)
        return true;
    void* points = nullptr;
    void* types = nullptr;
    MemHandle pointsHandle = 0, typesHandle = 0;
    if (!MemAllocLocked(&pointsHandle, &points, DWORD(capacity) * sizeof(POINT)))
        return false;
    if (!MemAllocLocked(&typesHandle, &types, DWORD(capacity))) {
        MemFree(pointsHandle);
        return false;
    }
    shape->path.points = static_cast<POINT*>(points);
    shape->path.types = static_cast<BYTE*>(types);
    shape->path.pointsHandle = pointsHandle;
    shape->path.typesHandle = typesHandle;
    return true;
}

// Gathers the clip engine's result into the output shape.
int CALLBACK appendPiece(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* output = static_cast<UdxClipShape*>(data);
    if (count <= 0)
        return 1;
    const int old = output->path.count;
    UdxClipShape grown;
    if (!allocatePath(&grown, old + count))
        return 0;
    if (old > 0) {
        std::memcpy(grown.path.points, output->path.points, sizeof(POINT) * old);
        std::memcpy(grown.path.types, output->path.types, old);
    }
    std::memcpy(grown.path.points + old, points, sizeof(POINT) * count);
    std::memcpy(grown.path.types + old, types, count);
    grown.path.count = old + count;
    UdxClipShapeFree(output);
    *output = grown;
    return 1;
}

void setRect(UdxClipShape* shape, LONG top, LONG left, LONG bottom, LONG right)
{
    shape->kind = UdxClipRect;
    shape->rect = {top, left, bottom, right};
    // A rectangle with nothing inside is an empty clip, not one that a device might reorder.
    if (left >= right || bottom >= top)
        UdxClipShapeSetEmpty(shape);
}

} // namespace

void UdxClipShapeSetEmpty(UdxClipShape* shape)
{
    shape->kind = UdxClipPath;
    shape->path = {0, nullptr, nullptr, 0, 0};
}

bool UdxClipShapeIsEmpty(const UdxClipShape* shape)
{
    return shape->kind == UdxClipPath && shape->path.count <= 0;
}

int UdxClipShapeCopy(const UdxClipShape* source, UdxClipShape* destination, int capacity)
{
    *destination = *source;
    if (source->kind != UdxClipPath)
        return 1;
    const int count = std::max(source->path.count, 0);
    if (!allocatePath(destination, std::max(capacity, count))) {
        UdxClipShapeSetEmpty(destination);
        return 0;
    }
    if (count > 0) {
        std::memcpy(destination->path.points, source->path.points, sizeof(POINT) * count);
        std::memcpy(destination->path.types, source->path.types, count);
    }
    destination->path.count = count;
    return 1;
}

int UdxClipShapeCopyClosed(const UdxClipShape* source, UdxClipShape* destination)
{
    *destination = *source;
    if (source->kind != UdxClipPath)
        return 1;
    const int count = std::max(source->path.count, 0);
    const int open = UdxCountOpenFilledSubpaths(count, source->path.points, source->path.types);
    if (!allocatePath(destination, count + open)) {
        UdxClipShapeSetEmpty(destination);
        return 0;
    }
    destination->path.count = count == 0 ? 0
                                         : UdxCloseFilledSubpaths(count, source->path.points, source->path.types,
                                                                  destination->path.points, destination->path.types);
    return 1;
}

int UdxClipShapeTransform(const UdxClipShape* source, UdxClipShape* destination, const AffineMatrix* matrix)
{
    int ok = UdxClipShapeCopy(source, destination, 0);
    switch (destination->kind) {
    case UdxClipXBand: {
        POINT p[2] = {{destination->xBand.left, 0}, {destination->xBand.right, 0}};
        MatTransformPoints(p, matrix, 2);
        destination->xBand = {p[0].x, p[1].x};
        break;
    }
    case UdxClipYBand: {
        POINT p[2] = {{0, destination->yBand.lower}, {0, destination->yBand.upper}};
        MatTransformPoints(p, matrix, 2);
        destination->yBand = {p[0].y, p[1].y};
        break;
    }
    case UdxClipRect: {
        POINT p[2] = {{destination->rect.left, destination->rect.top}, {destination->rect.right, destination->rect.bottom}};
        MatTransformPoints(p, matrix, 2);
        destination->rect = {p[0].y, p[0].x, p[1].y, p[1].x};
        break;
    }
    case UdxClipPath:
        if (destination->path.count > 0)
            MatTransformPoints(destination->path.points, matrix, destination->path.count);
        break;
    default:
        break;
    }
    return ok;
}

int UdxClipShapeFree(UdxClipShape* shape)
{
    if (!shape)
        return 0;
    int result = 1;
    if (shape->kind == UdxClipPath) {
        if (shape->path.pointsHandle)
            result = MemFree(shape->path.pointsHandle);
        if (shape->path.typesHandle)
            result = MemFree(shape->path.typesHandle);
    }
    shape->kind = UdxClipNone;
    return result;
}

void UdxClipShapeToGdu(const UdxClipShape* shape, GduClipShape* out)
{
    std::memset(out, 0, sizeof(*out));
    switch (shape->kind) {
    case UdxClipXBand:
        out->kind = 2;
        out->values[0] = shape->xBand.left;
        out->values[1] = shape->xBand.right;
        out->values[2] = 2;
        break;
    case UdxClipYBand:
        out->kind = 2;
        out->values[0] = shape->yBand.lower;
        out->values[1] = shape->yBand.upper;
        out->values[2] = 1;
        break;
    case UdxClipRect:
        out->kind = 3;
        out->values[0] = shape->rect.left;
        out->values[1] = shape->rect.top;
        out->values[2] = shape->rect.right;
        out->values[3] = shape->rect.bottom;
        break;
    case UdxClipPath:
        out->kind = 1;
        out->points = shape->path.points;
        out->types = shape->path.types;
        out->count = shape->path.count;
        break;
    default:
        out->kind = 0;
        break;
    }
}

int UdxClipPathToClipShape(const UdxClipShape* path, const UdxClipShape* clip, UdxClipShape* output)
{
    UdxClipShapeFree(output);
    UdxClipShapeSetEmpty(output);
    if (clip->kind == UdxClipNone || path->kind != UdxClipPath || path->path.count <= 0)
        return 0;
    // An empty clip leaves nothing; the engine need not be asked.
    if (UdxClipShapeIsEmpty(clip))
        return 1;
    GduClipShape gdu;
    UdxClipShapeToGdu(clip, &gdu);
    return GduClipPathToShape(path->path.points, path->path.types, path->path.count, &gdu, appendPiece, output);
}

void UdxClipShapeIntersect(UdxClipShape* shape, const UdxClipShape* other)
{
    if (other->kind <= UdxClipNone || other->kind > UdxClipPath)
        return;
    if (UdxClipShapeIsEmpty(shape))
        return;
    if (UdxClipShapeIsEmpty(other)) {
        UdxClipShapeFree(shape);
        UdxClipShapeSetEmpty(shape);
        return;
    }
    // No clip intersected with a shape is that shape.
    if (shape->kind == UdxClipNone) {
        UdxClipShapeCopy(other, shape, 0);
        return;
    }
    if (other->kind == UdxClipPath || shape->kind == UdxClipPath) {
        UdxClipShape copy;
        UdxClipShapeCopy(shape, &copy, 0);
        if (other->kind == UdxClipPath && shape->kind != UdxClipPath)
            (void)UdxClipPathToClipShape(other, &copy, shape);
        else
            (void)UdxClipPathToClipShape(&copy, other, shape);
        UdxClipShapeFree(&copy);
        return;
    }
    const UdxClipShape s = *shape;
    switch (s.kind) {
    case UdxClipXBand:
        if (other->kind == UdxClipXBand) {
            LONG lo = std::max(s.xBand.left, other->xBand.left), hi = std::min(s.xBand.right, other->xBand.right);
            if (lo >= hi)
                UdxClipShapeSetEmpty(shape);
            else
                shape->xBand = {lo, hi};
        } else if (other->kind == UdxClipYBand) {
            setRect(shape, other->yBand.upper, s.xBand.left, other->yBand.lower, s.xBand.right);
        } else {
            setRect(shape, other->rect.top, std::max(other->rect.left, s.xBand.left), other->rect.bottom,
                    std::min(other->rect.right, s.xBand.right));
        }
        break;
    case UdxClipYBand:
        if (other->kind == UdxClipXBand) {
            setRect(shape, s.yBand.upper, other->xBand.left, s.yBand.lower, other->xBand.right);
        } else if (other->kind == UdxClipYBand) {
            LONG lo = std::max(s.yBand.lower, other->yBand.lower), hi = std::min(s.yBand.upper, other->yBand.upper);
            if (lo >= hi)
                UdxClipShapeSetEmpty(shape);
            else
                shape->yBand = {lo, hi};
        } else {
            setRect(shape, std::min(other->rect.top, s.yBand.upper), other->rect.left,
                    std::max(other->rect.bottom, s.yBand.lower), other->rect.right);
        }
        break;
    case UdxClipRect:
        if (other->kind == UdxClipXBand)
            setRect(shape, s.rect.top, std::max(s.rect.left, other->xBand.left), s.rect.bottom,
                    std::min(s.rect.right, other->xBand.right));
        else if (other->kind == UdxClipYBand)
            setRect(shape, std::min(s.rect.top, other->yBand.upper), s.rect.left,
                    std::max(s.rect.bottom, other->yBand.lower), s.rect.right);
        else
            setRect(shape, std::min(s.rect.top, other->rect.top), std::max(s.rect.left, other->rect.left),
                    std::max(s.rect.bottom, other->rect.bottom), std::min(s.rect.right, other->rect.right));
        break;
    default:
        break;
    }
}

bool UdxClipShapeBounds(const UdxClipShape* shape, WorldRect* bounds)
{
    if (shape->kind == UdxClipRect) {
        *bounds = {shape->rect.left, shape->rect.top, shape->rect.right, shape->rect.bottom};
        return true;
    }
    if (shape->kind == UdxClipPath) {
        if (shape->path.count <= 0) {
            *bounds = {0, 0, 0, 0};
            return true;
        }
        GduPointsBounds(shape->path.points, shape->path.count, bounds);
        return true;
    }
    *bounds = {0, 0, 0, 0};
    return false;
}

WUdxClipNode::WUdxClipNode(int mode, const UdxClipShape* shape, int shared) : m_shared(shared), m_mode(mode)
{
    if (shape)
        UdxClipShapeCopy(shape, &m_shape, 0);
    else
        m_shape.kind = UdxClipNone;
}

WUdxClipNode::~WUdxClipNode()
{
    if (m_pNext && m_pNext->m_shared == 0) {
        WUdxClipNode* next = m_pNext;
        m_pNext = nullptr;
        delete next;
    }
    UdxClipShapeFree(&m_shape);
    m_pPrev = m_pNext = nullptr;
}

WUdxClipNode* UdxClipChainLast(WUdxClipNode* node)
{
    while (node && node->m_pNext)
        node = node->m_pNext;
    return node;
}

WUdxClipNode* UdxClipChainAppend(WUdxClipNode* chain, WUdxClipNode* node)
{
    WUdxClipNode* last = UdxClipChainLast(chain);
    if (last) {
        last->m_pNext = node;
        node->m_pPrev = last;
    }
    return node;
}

void UdxClipChainCompute(const WUdxClipNode* first, UdxClipShape* output)
{
    UdxClipShapeFree(output);
    output->kind = UdxClipNone;
    for (const WUdxClipNode* node = first; node; node = node->m_pNext) {
        if (node->m_mode == 0 || output->kind == UdxClipNone) {
            UdxClipShapeFree(output);
            UdxClipShapeCopy(&node->m_shape, output, 0);
        } else if (node->m_mode == 1) {
            UdxClipShapeIntersect(output, &node->m_shape);
        }
    }
}
