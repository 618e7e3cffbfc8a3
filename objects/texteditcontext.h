// A render context of a view for the length of one editing operation on a text object: the
// caret and selection are drawn on it at once.
#pragma once

#include "objects/rendercontext.h"
#include "views/showview.h"

class EditContext {
public:
    explicit EditContext(CShowView* pView)
        : m_pContext(pView ? pView->CreateRenderContext() : nullptr)
    {
    }
    ~EditContext() { CShowView::DeleteRenderContext(m_pContext); }
    EditContext(const EditContext&) = delete;
    EditContext& operator=(const EditContext&) = delete;
    ScaledDC* sdc() const { return m_pContext ? m_pContext->GetScaledDC() : nullptr; }

private:
    CRenderContext* m_pContext;
};
