// What the animation view asks of its motion-path tool, which the tools build (CPathEditTool):
// the tool's mode, and the undo step names the view shares with it.
#pragma once

#include "platform/system/types.h"

class CPathEditMode {
public:
    enum Mode : int { DragNodes = 0, PickNodes = 1, DrawPath = 2 };
    // Undo step names: a moved or drawn path, removed nodes.
    enum : LONG { UndoMotionPath = 11548, UndoRemoveNodes = 11549 };

    virtual ~CPathEditMode() = default;
    virtual int GetMode() const = 0;
    virtual void SetMode(int nMode) = 0;
};
