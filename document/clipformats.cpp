#include "document/clipformats.h"

UINT g_nFrameFormat = 0;
UINT g_nSlideFormat = 0;
UINT g_nBackgroundFormat = 0;
UINT g_nLayoutFormat = 0;
