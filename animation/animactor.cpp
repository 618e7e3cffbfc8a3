#include "animation/animactor.h"

IMPLEMENT_DYNAMIC(WAnimActor, WAnimObject)
