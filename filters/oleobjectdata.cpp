// The data objects of other programs give: the best of it for drawing, the exchange formats
// their programs offer, and files read through those programs.
#include "filters/oleformats.h"

#include "foundation/res.h"
#include "platform/framework/oleclientitem.h"
#include "platform/ole/comobject.h"
#include "platform/system/globalmem.h"
#include "platform/system/registry.h"
#include "platform/window/clipboard.h"

#include <cstring>
#include <string>

namespace {

// The index of the class id's text in the data formats key.
constexpr size_t kClassTextAt = 6;
constexpr size_t kClassTextLength = 38;

FORMATETC describe(UINT format, DWORD aspect, DWORD tymed)
{
    FORMATETC description;
    description.cfFormat = static_cast<CLIPFORMAT>(format);
    description.dwAspect = aspect;
    description.tymed = tymed;
    return description;
}

// A copy of a block of global memory, zero-initialised beyond what is copied; null when the
// block cannot be read.
HGLOBAL copyBlock(HGLOBAL hFrom)
{
    const void* pFrom = hFrom ? GlobalLock(hFrom) : nullptr;
    if (!pFrom)
        return nullptr;
    const size_t size = GlobalSize(hFrom);
    HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
    void* pTo = hCopy ? GlobalLock(hCopy) : nullptr;
    if (pTo) {
        std::memcpy(pTo, pFrom, size);
        GlobalUnlock(hCopy);
    }
    GlobalUnlock(hFrom);
    return pTo ? hCopy : nullptr;
}

// Whether a registry value names the format: its text begins with the name.
bool namesFormat(const char* value, const char* name)
{
    return name && *name && std::strncmp(value, name, std::strlen(name)) == 0;
}

// The client site of an object run only to read a file: it saves nothing and shows nothing.
class ImportSite : public ole_internal::ComObject<IOleClientSite> {
public:
    ImportSite() : ComObject(IID_IOleClientSite) {}
    HRESULT SaveObject() override { return S_OK; }
    HRESULT ShowObject() override { return E_NOTIMPL; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return S_OK; }

private:
    ~ImportSite() override = default;
};

} // namespace

int OleGetObjectData(COleClientItem* item, STGMEDIUM* medium, UINT* format, DWORD aspect)
{
    if (medium)
        *medium = STGMEDIUM();
    if (format)
        *format = 0;
    auto* data = item && medium && format ? static_cast<IDataObject*>(item->GetObjectInterface(IID_IDataObject))
                                          : nullptr;
    if (!data)
        return 0;
    FORMATETC tries[6];
    int count = 0;
    if (aspect == DVASPECT_CONTENT)
        for (OleFormat own : {OLE_FORMAT_EXCHANGE32, OLE_FORMAT_EXCHANGE, OLE_FORMAT_METAFILE})
            tries[count++] = describe(OleGetFormat(own), DVASPECT_CONTENT, TYMED_HGLOBAL);
    tries[count++] = describe(CF_METAFILEPICT, aspect, TYMED_MFPICT);
    tries[count++] = describe(CF_ENHMETAFILE, aspect, TYMED_ENHMF);
    tries[count++] = describe(CF_DIB, aspect, TYMED_HGLOBAL);
    int found = 0;
    for (int i = 0; i < count && !found; ++i)
        if (data->GetData(&tries[i], medium) == S_OK && medium->hData) {
            *format = tries[i].cfFormat;
            found = 1;
        } else {
            ReleaseStgMedium(medium);
        }
    data->Release();
    return found;
}

BOOL OleIsOwnClass(IStorage* storage)
{
    CLSID stored = CLSID_NULL, own = CLSID_NULL;
    return storage && SUCCEEDED(ReadClassStg(storage, &stored)) &&
           SUCCEEDED(CLSIDFromString(ResLoadString(IDS_OLE_OWN_CLASS), &own)) && stored == own;
}

OleExchange OleGetExchangeFormat(const CLSID* clsid, LPCSTR fileName, UINT* format)
{
    if (format)
        *format = 0;
    CLSID cls = CLSID_NULL;
    if (clsid)
        cls = *clsid;
    else if (!fileName || FAILED(GetClassFile(fileName, &cls)))
        return OLE_EXCHANGE_NONE;
    CLSID own = CLSID_NULL;
    if (SUCCEEDED(CLSIDFromString(ResLoadString(IDS_OLE_OWN_CLASS), &own)) && cls == own)
        return OLE_EXCHANGE_OWN;
    std::string key = ResLoadString(IDS_OLE_FORMATS_KEY);
    char text[40] = "";
    if (key.size() < kClassTextAt + kClassTextLength || StringFromGUID2(cls, text, sizeof text) == 0)
        return OLE_EXCHANGE_NONE;
    key.replace(kClassTextAt, kClassTextLength, text);
    HKEY formats = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &formats) != ERROR_SUCCESS)
        return OLE_EXCHANGE_NONE;
    const char* exchange32 = ResLoadString(IDS_OLE_EXCHANGE_FORMAT);
    OleExchange found = OLE_EXCHANGE_NONE;
    char name[64];
    for (DWORD i = 0; found == OLE_EXCHANGE_NONE && RegEnumKey(formats, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
        char value[256] = "";
        LONG size = sizeof value;
        if (RegQueryValue(formats, name, value, &size) != ERROR_SUCCESS)
            continue;
        UINT which = 0;
        if (namesFormat(value, exchange32))
            which = OleGetFormat(OLE_FORMAT_EXCHANGE32);
        else if (namesFormat(value, "Orvex Presentation Exchange Data"))
            which = OleGetFormat(OLE_FORMAT_EXCHANGE);
        if (which) {
            found = OLE_EXCHANGE_FORMAT;
            if (format)
                *format = which;
        }
    }
    RegCloseKey(formats);
    return found;
}

OleExchange OleChooseFormat(const CLSID* clsid, LPCSTR fileName, IDataObject* data, FORMATETC* description)
{
    UINT format = 0;
    OleExchange found = OLE_EXCHANGE_NONE;
    if (data) {
        for (OleFormat own : {OLE_FORMAT_EXCHANGE32, OLE_FORMAT_EXCHANGE}) {
            const FORMATETC asked = describe(OleGetFormat(own), DVASPECT_CONTENT, TYMED_HGLOBAL);
            if (data->QueryGetData(&asked) == S_OK) {
                format = asked.cfFormat;
                found = OLE_EXCHANGE_FORMAT;
                break;
            }
        }
    } else {
        found = OleGetExchangeFormat(clsid, fileName, &format);
    }
    if (found == OLE_EXCHANGE_FORMAT && description)
        *description = describe(format, DVASPECT_CONTENT, TYMED_HGLOBAL);
    return found;
}

HGLOBAL OleGetData(IDataObject* data, UINT format, DVTARGETDEVICE* device, DWORD aspect, STGMEDIUM* medium)
{
    if (!medium)
        return nullptr;
    *medium = STGMEDIUM();
    if (!data)
        return nullptr;
    const DWORD tymed = format == CF_BITMAP ? TYMED_GDI : format == CF_METAFILEPICT ? TYMED_MFPICT : TYMED_HGLOBAL;
    FORMATETC asked = describe(format, aspect, tymed);
    asked.ptd = device;
    if (data->GetData(&asked, medium) != S_OK || !medium->hData) {
        ReleaseStgMedium(medium);
        return nullptr;
    }
    const bool bBlock = medium->tymed == TYMED_HGLOBAL || medium->tymed == TYMED_MFPICT;
    if (bBlock && !GlobalSize(medium->hData)) {
        ReleaseStgMedium(medium);
        return nullptr;
    }
    if (!medium->pUnkForRelease)
        return medium->hData;
    // The data stays the object's: the caller gets a copy of a block, and nothing else.
    HGLOBAL hCopy = bBlock ? copyBlock(medium->hData) : nullptr;
    const DWORD given = medium->tymed;
    ReleaseStgMedium(medium);
    if (hCopy) {
        medium->tymed = given;
        medium->hData = hCopy;
    }
    return hCopy;
}

HGLOBAL OleImportViaServer(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    const char* dot = std::strrchr(fileName, '.');
    char progId[256] = "";
    LONG size = sizeof progId;
    CLSID clsid = CLSID_NULL;
    UINT format = 0;
    if (RegQueryValue(HKEY_CLASSES_ROOT, dot ? dot : fileName, progId, &size) != ERROR_SUCCESS || !progId[0] ||
        FAILED(CLSIDFromProgID(progId, &clsid)) ||
        OleGetExchangeFormat(&clsid, nullptr, &format) != OLE_EXCHANGE_FORMAT)
        return nullptr;
    IOleObject* object = nullptr;
    if (FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object))))
        return nullptr;
    auto* site = new ImportSite;
    object->SetClientSite(site);
    IPersistFile* file = nullptr;
    IDataObject* data = nullptr;
    HGLOBAL hData = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(fileName, 0)) &&
        SUCCEEDED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) {
        STGMEDIUM medium;
        hData = OleGetData(data, format, nullptr, DVASPECT_CONTENT, &medium);
        // A metafile picture is no exchange data: only a block is answered.
        if (hData && medium.tymed != TYMED_HGLOBAL) {
            ReleaseStgMedium(&medium);
            hData = nullptr;
        }
    }
    if (data)
        data->Release();
    if (file)
        file->Release();
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object->Release();
    site->Release();
    return hData;
}
