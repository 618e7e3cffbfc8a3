#include "views/toolstack.h"

#include "views/showtool.h"

IMPLEMENT_DYNAMIC(CToolStack, CStack)

CShowTool* CToolStack::GetTop() const
{
    return static_cast<CShowTool*>(Top());
}

CShowTool* CToolStack::GetBottom() const
{
    return static_cast<CShowTool*>(Bottom());
}
