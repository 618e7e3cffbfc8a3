// A view for document tests that records the update hints it receives.
#pragma once

#include "platform/framework/view.h"

#include <utility>
#include <vector>

class HintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override { m_hints.push_back({lHint, pHint}); }
    std::vector<std::pair<LPARAM, CObject*>> m_hints;
};
