#include "fills/fillhandle.h"
#include "text/text_internal.h"

#include <new>

WFillHandle* TxtCopyFill(const WFillHandle* h)
{
    if (!h)
        return nullptr;
    try {
        return WFillHandle::WFillHandleCopy(*h);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

WOutlineHandle* TxtCopyOutline(const WOutlineHandle* h)
{
    if (!h)
        return nullptr;
    try {
        return WOutlineHandle::WOutlineHandleCopy(*h);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TxtFreeFill(WFillHandle*& h)
{
    delete h;
    h = nullptr;
}

void TxtFreeOutline(WOutlineHandle*& h)
{
    delete h;
    h = nullptr;
}

BOOL TxtFillsEqual(const WFillHandle* a, const WFillHandle* b)
{
    if (!a || !b)
        return a == b;
    return a->SameAs(*b);
}

BOOL TxtOutlinesEqual(const WOutlineHandle* a, const WOutlineHandle* b)
{
    if (!a || !b)
        return a == b;
    return a->SameAs(*b);
}
