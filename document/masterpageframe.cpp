#include "document/masterpageframe.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CMasterPageFrame, CPageFrame, VERSIONABLE_SCHEMA | 1)
