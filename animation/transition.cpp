#include "animation/transition.h"

IMPLEMENT_DYNAMIC(WTransition, WVistObject)
