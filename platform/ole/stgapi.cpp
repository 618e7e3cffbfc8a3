// The functions that create and open compound files, and the class id helpers.
#include "platform/ole/docfile.h"

#include "platform/system/paths.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using namespace ole_internal;

namespace {

// The program names files Windows-style in code page 1252.
std::string stgHostPath(LPCOLESTR name)
{
    return platform::PathToHost(name);
}

// Opens or creates the compound file on a byte array and hands out its root. With a
// replaceTarget, the array is the file newFile that replaces the target at the first Commit.
HRESULT stgStartRoot(ILockBytes* bytes, DWORD mode, bool create, const std::string& name,
                     const std::string& newFile, const std::string& replaceTarget,
                     IStorage** ppstgOpen)
{
    try {
        auto doc = std::make_shared<DocFile>(bytes, mode, (mode & STGM_TRANSACTED) != 0);
        if (!replaceTarget.empty())
            doc->ReplaceOnCommit(newFile, replaceTarget);
        HRESULT hr = doc->Start(create);
        if (FAILED(hr))
            return hr;
        *ppstgOpen = NewRootStorage(std::move(doc), mode, name);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT stgCheckOut(IStorage** ppstgOpen)
{
    if (ppstgOpen == nullptr)
        return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    return S_OK;
}

} // namespace

HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved,
                         IStorage** ppstgOpen)
{
    HRESULT hr = stgCheckOut(ppstgOpen);
    if (FAILED(hr))
        return hr;
    if (reserved != 0)
        return STG_E_INVALIDPARAMETER;
    if (pwcsName == nullptr || pwcsName[0] == '\0')
        return STG_E_INVALIDNAME;
    if (FAILED(hr = CheckRootMode(grfMode)))
        return hr;
    if (!CanWrite(grfMode))
        return STG_E_INVALIDFLAG;
    std::string path = stgHostPath(pwcsName);
    if (path.empty())
        return STG_E_PATHNOTFOUND;
    struct stat info{};
    bool exists = stat(path.c_str(), &info) == 0;
    // A link stays a link: the file it leads to is the one replaced.
    if (exists) {
        char* real = realpath(path.c_str(), nullptr);
        if (real != nullptr)
            path = real;
        free(real);
    }
    if (exists && !(grfMode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;

    FileLockBytes* bytes = nullptr;
    std::string replaceTarget;
    if (exists) {
        // The old file stays until the new one is complete: write beside it, replace it at
        // Commit.
        if (!S_ISREG(info.st_mode))
            return STG_E_ACCESSDENIED;
        hr = FileLockBytes::CheckSharing(path, AccessOf(grfMode), ShareOf(grfMode));
        if (SUCCEEDED(hr))
            hr = FileLockBytes::CreateBeside(path, ShareOf(grfMode), &bytes);
        replaceTarget = path;
    } else {
        hr = FileLockBytes::Open(path, AccessOf(grfMode), ShareOf(grfMode), true, &bytes);
        if (hr == STG_E_FILENOTFOUND)
            hr = STG_E_PATHNOTFOUND; // the folder is missing
    }
    if (FAILED(hr))
        return hr;
    std::string written = bytes->Path();
    hr = stgStartRoot(bytes, grfMode, true, pwcsName, written, replaceTarget, ppstgOpen);
    bytes->Release();
    // A new file that could not be made is not left behind (a replacement removes itself).
    if (FAILED(hr) && replaceTarget.empty())
        unlink(written.c_str());
    return hr;
}

HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                       SNB snbExclude, DWORD reserved, IStorage** ppstgOpen)
{
    HRESULT hr = stgCheckOut(ppstgOpen);
    if (FAILED(hr))
        return hr;
    if (pstgPriority != nullptr || snbExclude != nullptr || reserved != 0)
        return STG_E_INVALIDPARAMETER;
    if (pwcsName == nullptr || pwcsName[0] == '\0')
        return STG_E_INVALIDNAME;
    if (FAILED(hr = CheckRootMode(grfMode)))
        return hr;
    if (grfMode & STGM_CREATE)
        return STG_E_INVALIDFLAG;
    std::string path = stgHostPath(pwcsName);
    if (path.empty())
        return STG_E_PATHNOTFOUND;
    FileLockBytes* bytes = nullptr;
    hr = FileLockBytes::Open(path, AccessOf(grfMode), ShareOf(grfMode), false, &bytes);
    if (FAILED(hr))
        return hr;
    hr = stgStartRoot(bytes, grfMode, false, pwcsName, std::string(), std::string(), ppstgOpen);
    bytes->Release();
    return hr;
}

HRESULT StgIsStorageFile(LPCOLESTR pwcsName)
{
    if (pwcsName == nullptr || pwcsName[0] == '\0')
        return STG_E_INVALIDNAME;
    std::string path = stgHostPath(pwcsName);
    if (path.empty())
        return STG_E_PATHNOTFOUND;
    FileLockBytes* bytes = nullptr;
    HRESULT hr = FileLockBytes::Open(path, STGM_READ, STGM_SHARE_DENY_NONE, false, &bytes);
    if (FAILED(hr))
        return hr;
    hr = StgIsStorageILockBytes(bytes);
    bytes->Release();
    return hr;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD reserved,
                                     IStorage** ppstgOpen)
{
    HRESULT hr = stgCheckOut(ppstgOpen);
    if (FAILED(hr))
        return hr;
    if (plkbyt == nullptr)
        return STG_E_INVALIDPOINTER;
    if (reserved != 0)
        return STG_E_INVALIDPARAMETER;
    if (FAILED(hr = CheckRootMode(grfMode)))
        return hr;
    if (!CanWrite(grfMode))
        return STG_E_INVALIDFLAG;
    STATSTG stat{};
    if (FAILED(hr = plkbyt->Stat(&stat, STATFLAG_NONAME)))
        return hr;
    if (stat.cbSize.QuadPart != 0 && !(grfMode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    return stgStartRoot(plkbyt, grfMode, true, std::string(), std::string(), std::string(),
                        ppstgOpen);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode,
                                   SNB snbExclude, DWORD reserved, IStorage** ppstgOpen)
{
    HRESULT hr = stgCheckOut(ppstgOpen);
    if (FAILED(hr))
        return hr;
    if (plkbyt == nullptr)
        return STG_E_INVALIDPOINTER;
    if (pstgPriority != nullptr || snbExclude != nullptr || reserved != 0)
        return STG_E_INVALIDPARAMETER;
    if (FAILED(hr = CheckRootMode(grfMode)))
        return hr;
    if (grfMode & STGM_CREATE)
        return STG_E_INVALIDFLAG;
    return stgStartRoot(plkbyt, grfMode, false, std::string(), std::string(), std::string(),
                        ppstgOpen);
}

HRESULT StgIsStorageILockBytes(ILockBytes* plkbyt)
{
    static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (plkbyt == nullptr)
        return STG_E_INVALIDPOINTER;
    uint8_t start[8] = {};
    ULONG got = 0;
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    HRESULT hr = plkbyt->ReadAt(zero, start, sizeof(start), &got);
    if (FAILED(hr))
        return hr;
    return got == sizeof(start) && std::memcmp(start, kSignature, sizeof(start)) == 0 ? S_OK
                                                                                      : S_FALSE;
}

HRESULT WriteClassStg(IStorage* pStg, REFCLSID rclsid)
{
    return pStg != nullptr ? pStg->SetClass(rclsid) : E_INVALIDARG;
}

HRESULT ReadClassStg(IStorage* pStg, CLSID* pclsid)
{
    if (pStg == nullptr || pclsid == nullptr)
        return E_INVALIDARG;
    *pclsid = CLSID_NULL;
    STATSTG stat{};
    HRESULT hr = pStg->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr))
        *pclsid = stat.clsid;
    return hr;
}
