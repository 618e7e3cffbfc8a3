// Export of drawings as Windows metafiles (placeable, 1440 units an inch or fewer when the
// picture is too large for 16-bit coordinates) and enhanced metafiles (0.01 mm a unit): the
// drawing export route hands the module a pipeline whose paths, in uniform fills and plain
// outlines (the pipeline breaks every other fill, outline and text into those), are kept in
// world units and written as polygons and polylines when the export ends: fills and closed
// outlines as polygons, open outlines as polylines. Curves are flattened. The picture is the
// request's bounds, or what was drawn when they are empty.
#pragma once

#include "filters/fltrequest.h"

// The drawing export's first call (message 5): puts the module's callback table into the
// request's drawTable and starts a new picture. 0 without the services it needs.
LONG MetaExportBegin(FilterRequest* request, bool enhanced);
// The end of an export (message 7): writes the picture through the request's writer and forgets
// it. 0 when nothing was begun or the writer refuses.
LONG MetaExportEnd(FilterRequest* request);
