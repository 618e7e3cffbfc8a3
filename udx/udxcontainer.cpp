#include "udx/udxcontainer.h"

#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "udx/udxpaths.h"
#include "udx/udxutils/udxtext.h"

#include <algorithm>

namespace {

UdxClipShape pathClip(int count, const POINT* points, const BYTE* types)
{
    UdxClipShape shape = {};
    shape.kind = UdxClipPath;
    shape.path = {count, const_cast<POINT*>(points), const_cast<BYTE*>(types), 0, 0};
    return shape;
}

} // namespace

UdxResult WUdxContainerFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                        const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!pair || !pair->container)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    const OutlineRecord* outline = pair->outline;
    const bool behind = outline && (outline->flags & OutlineBehindFill);
    if (behind) {
        const UdxAttributePair outlinePair = {nullptr, outline, nullptr, 0, nullptr};
        (void)m_pNext->DrawPath(&outlinePair, count, points, types, bounds, extent);
    }
    UdxResult result = UdxOk;
    if (pair->fill) {
        const UdxAttributePair fillPair = {pair->fill, nullptr, pair->lens, 0, nullptr};
        if (!pair->lens || !bounds) {
            result = m_pNext->DrawPath(&fillPair, count, points, types, bounds, extent);
        } else {
            // A lens paints its fill over the bounds rectangle, clipped to the path.
            POINT box[5];
            BYTE boxTypes[5];
            GduRectToPoints(bounds->left, bounds->top, bounds->right, bounds->bottom, box, boxTypes);
            const UdxClipShape clip = pathClip(count, points, types);
            result = m_pNext->PushClipShape(&clip, 1, 1);
            if (result == UdxOk) {
                result = m_pNext->DrawPath(&fillPair, 5, box, boxTypes, bounds, extent);
                pair->container->pass = 0;
                m_pNext->PopClipShape();
            }
        }
    }
    if (UdxAnyCloseFlag(count, types)) {
        WUdxStage* sink = FindLast();
        UdxResult contents = UdxOk;
        int at = 0;
        while (at < count) {
            // A piece: the nodes that start a new group, then those up to the next such node.
            const int length = UdxGlyphRunLength(types + at, count - at);
            if (length <= 0)
                break;
            WorldRect box;
            GduPointsBounds(points + at, length, &box);
            POINT a = {box.left, box.top}, b = {box.right, box.bottom};
            if (m_pNext->IsRectVisible(&a, &b)) {
                const UdxClipShape clip = pathClip(length, points + at, types + at);
                UdxResult pushed = m_pNext->PushClipShape(&clip, 1, 1);
                if (pushed != UdxOk) {
                    contents = pushed;
                    break;
                }
                UdxResult drawn = sink->CallClientHookA(pair->container->value);
                pair->container->pass = 0;
                m_pNext->PopClipShape();
                // A hook answering 0 asks the contents to stop.
                if (drawn == 0) {
                    contents = UdxAborted;
                    break;
                }
            }
            at += length;
        }
        result = contents;
    }
    if (outline && !behind) {
        const UdxAttributePair outlinePair = {nullptr, outline, nullptr, 0, nullptr};
        (void)m_pNext->DrawPath(&outlinePair, count, points, types, bounds, extent);
    }
    return result;
}
