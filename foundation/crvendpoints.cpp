#include "foundation/crvendpoints.h"

#include "foundation/crv.h"

#include <algorithm>

namespace {

int slotOf(int kind)
{
    return kind == CrvEndStart ? 0 : kind == CrvEndFinish ? 1 : -1;
}

} // namespace

void CrvBuildEndPointList(CrvEndPointList* list, const POINT* points, const BYTE* types, int count)
{
    *list = CrvEndPointList{};
    if (!points || !types)
        return;
    for (int begin = 0; begin < count;) {
        int end = begin + 1;
        while (end < count && CrvNodeKind(types[end]) != NodeMoveTo)
            ++end;
        // An open subpath of two nodes or more has two ends.
        if (end - begin >= 2 && !(types[begin] & NodeClosed)) {
            for (int node : {begin, end - 1}) {
                list->points.push_back(points[node]);
                list->nodes.push_back(node);
            }
        }
        begin = end;
    }
}

int CrvEndPointListIsEmpty(const CrvEndPointList* list)
{
    return !list || list->nodes.empty();
}

int CrvHitEndPoint(CrvEndPointList* list, const WorldRect* pick, int kind)
{
    const int slot = slotOf(kind);
    if (!list || !pick || slot < 0)
        return 0;
    const LONG left = std::min(pick->left, pick->right);
    const LONG right = std::max(pick->left, pick->right);
    const LONG bottom = std::min(pick->top, pick->bottom);
    const LONG top = std::max(pick->top, pick->bottom);
    const int other = list->recorded[1 - slot];
    for (size_t i = 0; i < list->points.size(); ++i) {
        const POINT& p = list->points[i];
        if (static_cast<int>(i) == other || p.x < left || p.x > right || p.y < bottom || p.y > top)
            continue;
        list->recorded[slot] = static_cast<int>(i);
        return 1;
    }
    return 0;
}

int CrvEndPointRecorded(const CrvEndPointList* list, int kind)
{
    const int slot = slotOf(kind);
    return list && slot >= 0 && list->recorded[slot] >= 0 ? 1 : 0;
}

int CrvEndPointNode(const CrvEndPointList* list, int kind)
{
    return CrvEndPointRecorded(list, kind) ? list->nodes[list->recorded[slotOf(kind)]] : -1;
}

BOOL CrvEndPointAt(const CrvEndPointList* list, int kind, POINT* out)
{
    if (!CrvEndPointRecorded(list, kind) || !out)
        return FALSE;
    *out = list->points[list->recorded[slotOf(kind)]];
    return TRUE;
}
