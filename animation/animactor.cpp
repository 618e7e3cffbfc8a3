#include "animation/animactor.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WAnimActor, WAnimObject, VERSIONABLE_SCHEMA | 1)
