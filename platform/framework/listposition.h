// POSITION iteration over a std::list, for the framework classes that hand out positions of
// their lists (documents of a template, views of a document). A position is the 1-based index
// of the next element; it stays valid while the list does not change.
#pragma once

#include "platform/framework/forward.h"
#include "platform/system/types.h"

#include <iterator>
#include <list>

template <class T>
POSITION AfxListHeadPosition(const std::list<T*>& list)
{
    return list.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

template <class T>
T* AfxListGetNext(const std::list<T*>& list, POSITION& rPosition)
{
    size_t nIndex = static_cast<size_t>(reinterpret_cast<UINT_PTR>(rPosition)) - 1;
    auto it = list.begin();
    std::advance(it, static_cast<long>(nIndex));
    rPosition = nIndex + 1 < list.size() ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(nIndex + 2)) : nullptr;
    return *it;
}
