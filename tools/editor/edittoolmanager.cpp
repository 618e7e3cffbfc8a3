#include "tools/editor/edittoolmanager.h"

namespace {

int handled(int nAnswer)
{
    return nAnswer ? 1 : 0;
}

} // namespace

WEditToolManager::~WEditToolManager()
{
    ClearStack();
    for (WEditTool* pTool : m_registered)
        delete pTool;
    m_registered.clear();
}

int WEditToolManager::Register(WEditHost* pHost, int nId, WEditTool* pTool)
{
    pTool->SetRegistered(1);
    pTool->SetToolId(nId);
    m_registered.push_back(pTool);
    if (!m_pCurrent)
        Select(pHost, pTool, 0);
    return 1;
}

int WEditToolManager::SelectById(WEditHost* pHost, int nId, int bKeepStack)
{
    if (m_pCurrent && m_pCurrent->GetToolId() == nId)
        return 1;
    for (WEditTool* pTool : m_registered) {
        if (pTool->GetToolId() == nId) {
            Select(pHost, pTool, bKeepStack);
            return 1;
        }
    }
    return 0;
}

void WEditToolManager::Select(WEditHost* pHost, WEditTool* pTool, int bKeepStack)
{
    if (m_pCurrent)
        m_pCurrent->Deactivate(pHost);
    if (!bKeepStack)
        ClearStack();
    Push(pHost, pTool, nullptr);
}

int WEditToolManager::Push(WEditHost* pHost, WEditTool* pTool, CompletionProc pfnDone)
{
    m_stack.push_back(StackEntry{pTool, m_pCurrent, pfnDone});
    m_pCurrent = pTool;
    pTool->SetManager(this);
    pTool->Activate(pHost);
    return 1;
}

WEditTool* WEditToolManager::Pop(WEditHost* pHost, int nResult)
{
    if (m_stack.empty())
        return nullptr;
    int bGoOn = 0;
    do {
        const StackEntry entry = m_stack.back();
        m_stack.pop_back();
        if (!entry.pTool->IsRegistered())
            delete entry.pTool;
        m_pCurrent = entry.pPrevious;
        bGoOn = 0;
        if (entry.pfnDone)
            entry.pfnDone(pHost, m_pCurrent, nResult, &bGoOn);
    } while (bGoOn && !m_stack.empty());
    if (!m_pCurrent && !m_registered.empty())
        Select(pHost, m_registered.front(), 0);
    return m_pCurrent;
}

int WEditToolManager::ClearStack()
{
    for (const StackEntry& entry : m_stack)
        if (!entry.pTool->IsRegistered())
            delete entry.pTool;
    m_stack.clear();
    m_pCurrent = nullptr;
    return 1;
}

int WEditToolManager::Activate(WEditHost* pHost)
{
    return m_pCurrent ? handled(m_pCurrent->Activate(pHost)) : 0;
}

int WEditToolManager::Deactivate(WEditHost* pHost)
{
    if (!m_pCurrent)
        return 0;
    const int nAnswer = m_pCurrent->Deactivate(pHost);
    m_pCurrent = nullptr;
    return nAnswer;
}

void WEditToolManager::DrawFeedback(WEditHost* pHost, ScaledDC* pDC)
{
    if (m_pCurrent)
        m_pCurrent->DrawFeedback(pHost, pDC);
}

void WEditToolManager::ShowFeedback(WEditHost* pHost, int bOn)
{
    if (m_pCurrent)
        m_pCurrent->ShowFeedback(pHost, bOn);
}

int WEditToolManager::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnButtonDown(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnDoubleClick(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnButtonUp(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnMouseMove(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnPointerExtra(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnPointerExtra(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnContextMenu(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return m_pCurrent ? handled(m_pCurrent->OnContextMenu(pHost, nFlags, pPoint)) : 0;
}

int WEditToolManager::OnSelectionChanged(WEditHost* pHost)
{
    return m_pCurrent ? handled(m_pCurrent->OnSelectionChanged(pHost)) : 0;
}

int WEditToolManager::OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags)
{
    return m_pCurrent ? handled(m_pCurrent->OnKeyDown(pHost, nKey, nRepeat, nFlags)) : 0;
}

int WEditToolManager::OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags)
{
    return m_pCurrent ? handled(m_pCurrent->OnKeyUp(pHost, nKey, nRepeat, nFlags)) : 0;
}

int WEditToolManager::OnChar(WEditHost* pHost, UINT nChar, UINT nRepeat, UINT nFlags)
{
    return m_pCurrent ? handled(m_pCurrent->OnChar(pHost, nChar, nRepeat, nFlags)) : 0;
}

int WEditToolManager::OnUpdateCommand(CCmdUI* pCmdUI)
{
    return m_pCurrent ? handled(m_pCurrent->OnUpdateCommand(pCmdUI)) : 0;
}

int WEditToolManager::OnCommand(WEditHost* pHost, UINT nId)
{
    return m_pCurrent ? handled(m_pCurrent->OnCommand(pHost, nId)) : 0;
}

int WEditToolManager::GetUndoText(CString* pText)
{
    return m_pCurrent ? handled(m_pCurrent->GetUndoText(pText)) : 0;
}

int WEditToolManager::GetRedoText(CString* pText)
{
    return m_pCurrent ? handled(m_pCurrent->GetRedoText(pText)) : 0;
}
