// WPageSelectTool: the page views' select tool of the graphic editor. A press on a guideline of
// the view drags the guideline (the view's guideline drag tool takes the press); every other
// press is the editor's select tool's.
//
//   wpageselecttool.cpp
#pragma once

#include "tools/editor/selecttool.h"

class WPageSelectTool : public WSelectTool {
public:
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
};
