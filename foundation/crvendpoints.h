// The open ends of a path: the first and the last node of every open subpath of two nodes or
// more, by point and node index. A gesture that starts or finishes on one of them records it,
// so that its stroke can be joined to the path there.
//
//   crvendpoints.cpp
#pragma once

#include "foundation/worldrect.h"
#include "platform/system/types.h"

#include <vector>

// The two ends a gesture records.
enum : int { CrvEndStart = 1, CrvEndFinish = 2 };

struct CrvEndPointList {
    std::vector<POINT> points;
    std::vector<int> nodes;
    // The entries recorded as the start and the finish end; -1 for none.
    int recorded[2] = {-1, -1};
};

// The open ends of the nodes, nothing recorded.
void CrvBuildEndPointList(CrvEndPointList* list, const POINT* points, const BYTE* types, int count);
int CrvEndPointListIsEmpty(const CrvEndPointList* list);
// Records the first end inside the rectangle (either corner order) that is not recorded
// already as the other kind; 1 when one was recorded, else 0.
int CrvHitEndPoint(CrvEndPointList* list, const WorldRect* pick, int kind);
int CrvEndPointRecorded(const CrvEndPointList* list, int kind);
// The node index of the recorded end, -1 when none.
int CrvEndPointNode(const CrvEndPointList* list, int kind);
// The point of the recorded end; FALSE (out unchanged) when none.
BOOL CrvEndPointAt(const CrvEndPointList* list, int kind, POINT* out);
