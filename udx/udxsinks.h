// The sinks the head builds for each device type, and the miter angle limit their client
// data gives the filters.
#pragma once

#include "udx/udxstage.h"

// The sink of the device type with its client data; null for a type without a sink here, for
// null client data (except the callback sink, which takes a null table, and the metafile glue,
// which then feeds the generator of the glue drawing a pattern) or when memory runs out.
WUdxStage* UdxCreateSink(int deviceType, WUdxStage* head, void* client);
// The miter angle limit for the filters: the client's own for the device-context and
// memory-image sinks, else 45 degrees.
Angle UdxSinkMiterLimit(int deviceType, const void* client);
