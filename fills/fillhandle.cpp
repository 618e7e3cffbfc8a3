#include "fills/fillhandle.h"

WFillHandle* WFillHandle::WFillHandleCopy(const WFillHandle& other)
{
    return new WFillHandle(other);
}

WOutlineHandle* WOutlineHandle::WOutlineHandleCopy(const WOutlineHandle& other)
{
    return new WOutlineHandle(other);
}
