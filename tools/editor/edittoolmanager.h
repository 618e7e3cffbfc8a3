// WEditToolManager: the registered tools of one host and the stack of the tool that is current
// with the temporary trackers pushed over it. It is itself a tool that forwards every event to
// its current tool; a host's views hand it their input.
//
// The manager owns its registered tools for its whole life; an unregistered tool (a tracker) is
// deleted when its entry is popped or the stack is cleared. A completion callback of a pushed
// tool learns how the tracker ended when it is popped.
#pragma once

#include "tools/editor/edittool.h"

#include <vector>

class WEditToolManager : public WEditTool {
public:
    typedef EditCompletionProc CompletionProc;

    WEditToolManager() = default;
    ~WEditToolManager() override;

    // Takes the tool, registered under the id; the first one registered becomes current. 1.
    int Register(WEditHost* pHost, int nId, WEditTool* pTool);
    // Makes the first tool registered under the id current, unless the current tool has the
    // id already; 0 for an id never registered (nothing changes).
    int SelectById(WEditHost* pHost, int nId, int bKeepStack);
    void Select(WEditHost* pHost, WEditTool* pTool, int bKeepStack);
    // The tool becomes current over the stack; it is activated. 1.
    int Push(WEditHost* pHost, WEditTool* pTool, CompletionProc pfnDone);
    // Ends the top entry with the result (see the callback); the tool current afterwards.
    WEditTool* Pop(WEditHost* pHost, int nResult);
    int ClearStack();
    WEditTool* GetCurrentTool() const { return m_pCurrent; }
    int GetStackDepth() const { return static_cast<int>(m_stack.size()); }

    // The forwarded tool operations.
    int Activate(WEditHost* pHost) override;
    // Deactivates the current tool and forgets it; the stack stays until the next Select.
    int Deactivate(WEditHost* pHost) override;
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    void ShowFeedback(WEditHost* pHost, int bOn) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnPointerExtra(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnContextMenu(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // 1 without asking the current tool.
    int IsGestureActive() override { return 1; }
    int OnSelectionChanged(WEditHost* pHost) override;
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnChar(WEditHost* pHost, UINT nChar, UINT nRepeat, UINT nFlags) override;
    int OnUpdateCommand(CCmdUI* pCmdUI) override;
    int OnCommand(WEditHost* pHost, UINT nId) override;
    int GetUndoText(CString* pText) override;
    int GetRedoText(CString* pText) override;

private:
    struct StackEntry {
        WEditTool* pTool;
        WEditTool* pPrevious;
        CompletionProc pfnDone;
    };

    WEditTool* m_pCurrent = nullptr;
    std::vector<StackEntry> m_stack;
    std::vector<WEditTool*> m_registered; // owned
};
