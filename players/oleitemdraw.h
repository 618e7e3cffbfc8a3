// An embedded object's picture into the output pipeline: the presentation its item caches (a
// metafile or a DIB), played through the metafile fronts. The object's own program never runs
// here, so this sits with the players, beneath the document that draws its objects.
#pragma once

#include "foundation/worldrect.h"
#include "platform/system/types.h"

class COleClientItem;
class WUdxHead;

// Plays the item's cached presentation into the pipeline over the destination (world units,
// y up): an enhanced or Windows metafile through the metafile players, a DIB as an image. No
// object's program runs here, so the cache is drawn as stored, whatever the pipeline; the
// aspect is the one the item draws with. 0 when drawn; 1 without an item, pipeline,
// destination or picture, or when the picture cannot be read.
int OleItemToPipeline(COleClientItem* item, const WorldRect* destination, WUdxHead* pipeline, DWORD aspect);
