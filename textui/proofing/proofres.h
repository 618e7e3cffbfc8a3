// The resource library as the framework's resource module while a proofing dialog runs: every
// dialog of proofing is made from a template of the library whichever module is current.
#pragma once

#include "foundation/res.h"
#include "platform/framework/app.h"

class ProofResourceScope {
public:
    ProofResourceScope() : m_hPrevious(AfxGetResourceHandle())
    {
        if (HINSTANCE hLibrary = ResGetResourceInstance())
            AfxSetResourceHandle(hLibrary);
    }
    ~ProofResourceScope() { AfxSetResourceHandle(m_hPrevious); }
    ProofResourceScope(const ProofResourceScope&) = delete;
    ProofResourceScope& operator=(const ProofResourceScope&) = delete;

private:
    HINSTANCE m_hPrevious;
};
