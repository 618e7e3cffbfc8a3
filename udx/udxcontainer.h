// The container filter: the head links one for a single DrawPath whose attributes carry a
// container when the sink cannot draw containers. It draws the outline and fill, then for each
// piece of the shape pushes a clip inside which the client draws the contents through hook A.
#pragma once

#include "udx/udxfilter.h"

// The record the container word of an attribute pair points to (owned by the caller).
struct UdxContainerRecord {
    LONG value;    // handed to hook A
    LONG reserved; // not touched
    LONG pass;     // set to 0 after every clip-and-draw pass
};

class WUdxContainerFilter : public WUdxFilter {
public:
    WUdxContainerFilter(WUdxStage* head, WUdxStage* next) : WUdxFilter(head, next) {}

    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
};
