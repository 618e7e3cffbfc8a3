// Server modules, and making, loading and saving objects over storages.
#include "platform/ole/embedding.h"

#include "platform/system/modules.h"
#include "platform/system/registry.h"

#include <cstring>

namespace {

constexpr char kLinkStream[] = "\1OleLink";
// A link path longer than this is not read.
constexpr ULONG kMaxLinkPath = 4096;

// Releases an interface pointer at the end of a scope.
template <class I>
struct Held {
    I* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
    void** out() { return reinterpret_cast<void**>(&p); }
};

// The object's IPersistStorage and IOleObject set up: the site given, then `init` on the
// persistence interface; the requested interface answered.
template <class Init>
HRESULT makeObject(REFCLSID clsid, REFIID riid, IOleClientSite* pClientSite, void** ppvObj, Init init)
{
    if (!ppvObj)
        return E_POINTER;
    *ppvObj = nullptr;
    Held<IOleObject> object;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object.out());
    if (FAILED(hr))
        return hr;
    Held<IPersistStorage> persist;
    hr = object.p->QueryInterface(IID_IPersistStorage, persist.out());
    if (SUCCEEDED(hr) && pClientSite)
        hr = object.p->SetClientSite(pClientSite);
    if (SUCCEEDED(hr))
        hr = init(object.p, persist.p);
    if (SUCCEEDED(hr))
        hr = object.p->QueryInterface(riid, ppvObj);
    if (FAILED(hr) && pClientSite)
        object.p->SetClientSite(nullptr);
    return hr;
}

HRESULT loadFromFile(IOleObject* pObject, LPCOLESTR lpszFileName)
{
    Held<IPersistFile> file;
    HRESULT hr = pObject->QueryInterface(IID_IPersistFile, file.out());
    return SUCCEEDED(hr) ? file.p->Load(lpszFileName, 0) : hr;
}

HRESULT writeLink(IStorage* pStg, const std::string& path)
{
    Held<IStream> stream;
    HRESULT hr =
        pStg->CreateStream(kLinkStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream.p);
    ULONG written = 0;
    if (SUCCEEDED(hr))
        hr = stream.p->Write(path.data(), static_cast<ULONG>(path.size()), &written);
    return SUCCEEDED(hr) && written != path.size() ? STG_E_WRITEFAULT : hr;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD /*dwClsContext*/, void* /*pvReserved*/, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    char id[40];
    StringFromGUID2(rclsid, id, sizeof id);
    char module[MAX_PATH];
    LONG size = sizeof module;
    if (RegQueryValue(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + id + "\\InprocServer32").c_str(), module,
                      &size) != ERROR_SUCCESS ||
        !module[0])
        return REGDB_E_CLASSNOTREG;
    // A server module stays loaded for the rest of the run: its objects may be anywhere.
    HMODULE hModule = LoadLibrary(module);
    if (!hModule)
        return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(hModule, OLE_GETCLASSOBJECT_ENTRY));
    if (!entry) {
        FreeLibrary(hModule);
        return CO_E_ERRORINDLL;
    }
    return entry(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    Held<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, factory.out());
    return SUCCEEDED(hr) ? factory.p->CreateInstance(pUnkOuter, riid, ppv) : hr;
}

HRESULT OleCreate(REFCLSID rclsid, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg, void** ppvObj)
{
    if (!pStg)
        return E_INVALIDARG;
    return makeObject(rclsid, riid, pClientSite, ppvObj, [&](IOleObject*, IPersistStorage* pPersist) {
        HRESULT hr = WriteClassStg(pStg, rclsid);
        return SUCCEEDED(hr) ? pPersist->InitNew(pStg) : hr;
    });
}

HRESULT OleCreateFromFile(LPCOLESTR lpszFileName, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg,
                          void** ppvObj)
{
    if (ppvObj)
        *ppvObj = nullptr;
    CLSID clsid;
    HRESULT hr = GetClassFile(lpszFileName, &clsid);
    if (FAILED(hr) || !pStg)
        return FAILED(hr) ? hr : E_INVALIDARG;
    return makeObject(clsid, riid, pClientSite, ppvObj, [&](IOleObject* pObject, IPersistStorage* pPersist) {
        HRESULT result = WriteClassStg(pStg, clsid);
        if (SUCCEEDED(result))
            result = pPersist->InitNew(pStg);
        return SUCCEEDED(result) ? loadFromFile(pObject, lpszFileName) : result;
    });
}

HRESULT OleCreateLinkToFile(LPCOLESTR lpszFileName, REFIID riid, IOleClientSite* pClientSite, IStorage* pStg,
                            void** ppvObj)
{
    HRESULT hr = OleCreateFromFile(lpszFileName, riid, pClientSite, pStg, ppvObj);
    if (SUCCEEDED(hr))
        hr = writeLink(pStg, lpszFileName);
    if (FAILED(hr) && ppvObj && *ppvObj) {
        static_cast<IUnknown*>(*ppvObj)->Release();
        *ppvObj = nullptr;
    }
    return hr;
}

bool OleGetLinkSource(IStorage* pStg, std::string* pPath)
{
    Held<IStream> stream;
    if (!pStg || FAILED(pStg->OpenStream(kLinkStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream.p)))
        return false;
    STATSTG stat = {};
    if (FAILED(stream.p->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxLinkPath)
        return false;
    std::string path(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    ULONG read = 0;
    if (FAILED(stream.p->Read(path.data(), static_cast<ULONG>(path.size()), &read)) || read != path.size() ||
        path.find('\0') != std::string::npos)
        return false;
    if (pPath)
        *pPath = path;
    return true;
}

HRESULT OleLoad(IStorage* pStg, REFIID riid, IOleClientSite* pClientSite, void** ppvObj)
{
    if (ppvObj)
        *ppvObj = nullptr;
    CLSID clsid;
    HRESULT hr = pStg ? ReadClassStg(pStg, &clsid) : E_INVALIDARG;
    if (FAILED(hr))
        return hr;
    std::string path;
    const bool bLink = OleGetLinkSource(pStg, &path);
    return makeObject(clsid, riid, pClientSite, ppvObj, [&](IOleObject* pObject, IPersistStorage* pPersist) {
        if (!bLink)
            return pPersist->Load(pStg);
        HRESULT result = pPersist->InitNew(pStg);
        if (SUCCEEDED(result) && FAILED(loadFromFile(pObject, path.c_str())))
            result = OLE_E_CANT_BINDTOSOURCE;
        return result;
    });
}

HRESULT OleSave(IPersistStorage* pPS, IStorage* pStg, BOOL fSameAsLoad)
{
    if (!pPS || !pStg)
        return E_INVALIDARG;
    if (OleGetLinkSource(pStg, nullptr))
        return S_OK;
    Held<IOleObject> object;
    CLSID clsid = CLSID_NULL;
    HRESULT hr = pPS->QueryInterface(IID_IOleObject, object.out());
    if (SUCCEEDED(hr))
        hr = object.p->GetUserClassID(&clsid);
    if (SUCCEEDED(hr))
        hr = WriteClassStg(pStg, clsid);
    if (SUCCEEDED(hr))
        hr = pPS->Save(pStg, fSameAsLoad);
    if (SUCCEEDED(hr))
        hr = pPS->SaveCompleted(nullptr);
    return hr;
}
