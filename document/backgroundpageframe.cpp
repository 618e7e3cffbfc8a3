#include "document/backgroundpageframe.h"

#include "document/drawobjectframe.h"
#include "objects/drawenv.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CBackgroundPageFrame, CPageFrame, VERSIONABLE_SCHEMA | 1)

int CBackgroundPageFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    if (nEvent == AnimEventEnd)
        return 1;
    CDrawObjectFrame* pFill = GetFillFrame();
    int bOk = 1;
    if (pFill) {
        DWORD nSaved = pEnv ? pEnv->m_nFlags : 0;
        if (pEnv && (nEvent == AnimEventStart || nEvent == AnimEventPrepare))
            pEnv->m_nFlags &= ~static_cast<DWORD>(CDrawEnv::MaskPass);
        bOk = pFill->OnAnimEvent(nEvent, pEnv) != 0;
        if (pEnv)
            pEnv->m_nFlags = nSaved;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pChild = GetChildAt(i))
            pChild->OnAnimEvent(nEvent, pEnv);
    }
    return nEvent == AnimEventStart ? 1 : bOk;
}
