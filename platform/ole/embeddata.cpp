// Data given through data objects: releasing a medium.
#include "platform/ole/embedding.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

void ReleaseStgMedium(STGMEDIUM* pMedium)
{
    if (!pMedium)
        return;
    if (pMedium->pUnkForRelease) {
        pMedium->pUnkForRelease->Release();
    } else if (pMedium->hData) {
        switch (pMedium->tymed) {
        case TYMED_HGLOBAL:
            GlobalFree(pMedium->hData);
            break;
        case TYMED_MFPICT:
            if (auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(pMedium->hData))) {
                DeleteMetaFile(pPicture->hMF);
                GlobalUnlock(pMedium->hData);
            }
            GlobalFree(pMedium->hData);
            break;
        case TYMED_ENHMF:
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(pMedium->hData));
            break;
        case TYMED_GDI:
            DeleteObject(pMedium->hData);
            break;
        default:
            break;
        }
    }
    *pMedium = STGMEDIUM();
}
