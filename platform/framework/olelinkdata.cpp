// Links to files in exchanged data: what Paste Link offers and makes.
#include "platform/framework/oleclientitem.h"
#include "platform/framework/oledata.h"
#include "platform/framework/oleexchange.h"
#include "platform/system/globalmem.h"
#include "platform/window/dropfiles.h"

#include <cstring>

namespace {

// The text of a block up to its first NUL or its end.
std::string textOf(HGLOBAL hText)
{
    std::string text;
    const auto* pBytes = hText ? static_cast<const char*>(GlobalLock(hText)) : nullptr;
    if (!pBytes)
        return text;
    const size_t nSize = GlobalSize(hText);
    text.assign(pBytes, strnlen(pBytes, nSize));
    GlobalUnlock(hText);
    return text;
}

// The first file the data names in the format, "" when none.
std::string pathIn(const COleDataObject* pData, UINT nFormat)
{
    HGLOBAL hData = pData->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
    if (!hData)
        return std::string();
    std::string path;
    if (nFormat == CF_HDROP) {
        const UINT nLength = DragQueryFile(hData, 0, nullptr, 0);
        if (nLength > 0) {
            path.resize(nLength + 1);
            DragQueryFile(hData, 0, &path[0], nLength + 1);
            path.resize(nLength);
        }
    } else {
        path = textOf(hData);
    }
    GlobalFree(hData);
    return path;
}

} // namespace

UINT OleLinkSourceFormat()
{
    static const UINT nFormat = RegisterClipboardFormat("Link Source");
    return nFormat;
}

bool OleDataLinkSource(const COleDataObject* pData, std::string* pPath, UINT* pFormat)
{
    if (pPath)
        pPath->clear();
    if (pFormat)
        *pFormat = 0;
    if (!pData)
        return false;
    static const UINT nFileName = RegisterClipboardFormat("FileName");
    for (UINT nFormat : {OleLinkSourceFormat(), nFileName, static_cast<UINT>(CF_HDROP)}) {
        if (!pData->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
            continue;
        const std::string path = pathIn(pData, nFormat);
        CLSID clsid;
        // Only a file whose program is registered can be linked to.
        if (path.empty() || FAILED(GetClassFile(path.c_str(), &clsid)))
            return false;
        if (pPath)
            *pPath = path;
        if (pFormat)
            *pFormat = nFormat;
        return true;
    }
    return false;
}

BOOL OleItemCanCreateLinkFromData(const COleDataObject* pDataObject)
{
    return OleDataLinkSource(pDataObject, nullptr, nullptr) ? TRUE : FALSE;
}

BOOL OleItemCreateLinkFromData(COleClientItem* pItem, COleDataObject* pDataObject)
{
    std::string path;
    return pItem && OleDataLinkSource(pDataObject, &path, nullptr) && pItem->CreateLinkFromFile(path.c_str());
}
