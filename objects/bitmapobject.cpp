#include "objects/bitmapobject.h"

IMPLEMENT_DYNAMIC(WBitmapObject, CDrawObject)
