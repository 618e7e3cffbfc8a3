// Rendering into a new picture over a device rectangle of an environment's render context:
// a memory context compatible with the environment's takes its mapping with the window
// origin at the rectangle's world top-left, and a copy of the environment's drawing state,
// with extra option bits, is handed to what draws. Content objects render themselves this
// way (CDrawObject::RenderToBitmap, RenderToMask); group frames render their children.
#pragma once

#include "platform/system/types.h"

#include <functional>

class CDrawEnv;
class WBitmapObject;
struct WorldRect;

// Draws into the environment it is given.
using PictureDrawer = std::function<void(CDrawEnv* pEnv)>;

// A new bitmap of the device rectangle's size (both corners included) in the format of the
// environment's device, filled with dwFill (a PatBlt raster operation) and then drawn by
// draw with the environment's option bits plus dwExtraFlags. Its draw scales relate the
// rectangle's world extent to the rectangle the environment points to, when it points to
// one. The caller owns it. Null without an environment, a render context or a rectangle.
WBitmapObject* RenderPictureToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect, DWORD dwFill,
                                     DWORD dwExtraFlags, const PictureDrawer& draw);

// A new one-bit mask of the same size, white, drawn with CDrawEnv::RenderingMask added to
// dwExtraFlags, so that it is black where something draws. The caller owns it; null as above.
WBitmapObject* RenderPictureToMask(CDrawEnv* pEnv, const RECT* pDeviceRect, DWORD dwExtraFlags,
                                   const PictureDrawer& draw);

// A one-bit mask that does not rely on what draws honouring the mask option (a played picture
// keeps its own colours): the picture drawn once on white and once on black, combined so that
// only the pixels it leaves untouched stay 1. The caller owns it; null as above.
WBitmapObject* RenderPictureToTwoPassMask(CDrawEnv* pEnv, const RECT* pDeviceRect, const PictureDrawer& draw);

// A new enhanced-metafile content recording the picture over the world rectangle at the
// environment's mapping, through a pipeline of the metafile device type; its frame is the
// rectangle's device extent (right and bottom included) in hundredths of a millimetre of the
// environment's device. The caller owns it; null without a render context or when no
// recording can begin.
class CMetafileObject;
CMetafileObject* RenderPictureToMetafile(CDrawEnv* pEnv, const WorldRect* pRect, const PictureDrawer& draw);
