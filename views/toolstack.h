// CToolStack: the stack of tools each view embeds; its top is the current tool and its bottom
// the view's mode tool. It holds the tools but decides nothing: CreateTool, PopTool and
// PopAllTools (showtool.h) make, activate, deactivate and delete them.
#pragma once

#include "document/stack.h"

class CShowTool;

class CToolStack : public CStack {
    DECLARE_DYNAMIC(CToolStack)
public:
    CShowTool* GetTop() const;
    CShowTool* GetBottom() const;
};
