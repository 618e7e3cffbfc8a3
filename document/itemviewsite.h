// What a container item needs of the view it is active in: its rectangle between the world and
// the view's device (client) coordinates, and the view's current time. The presentation views
// answer it (CShowView).
#pragma once

#include "platform/system/types.h"

class CPageFrame;
class WTime;

class CItemViewSite {
public:
    // World coordinates to the view's device coordinates, normalised; and back.
    virtual void ItemWorldToDevice(RECT* pRect) = 0;
    virtual void ItemDeviceToWorld(RECT* pRect) = 0;
    // The time at which the view shows its page (null: the frames' own rectangles).
    virtual const WTime* ItemViewTime() = 0;
    // The page that objects pasted into the view go on (null: none).
    virtual CPageFrame* ItemTargetPage() = 0;

protected:
    ~CItemViewSite() = default;
};
