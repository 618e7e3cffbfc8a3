#include "platform/ole/elements.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace ole_internal {

StorageObject::StorageObject(std::shared_ptr<DocFile> doc, uint32_t entry, DWORD mode,
                             std::string name)
    : ComObject<IStorage>(IID_IStorage), m_doc(std::move(doc)), m_mode(mode),
      m_name(std::move(name))
{
    m_element.entry = entry;
    m_doc->Register(&m_element);
}

StorageObject::~StorageObject()
{
    m_doc->Unregister(&m_element);
    if (m_element.entry == 0 && !m_doc->Closed())
        m_doc->Close();
}

IStorage* NewRootStorage(std::shared_ptr<DocFile> doc, DWORD mode, const std::string& name)
{
    return new StorageObject(std::move(doc), 0, mode, name);
}

HRESULT StorageObject::Usable() const
{
    return ElementUsable(*m_doc, m_element);
}

HRESULT StorageObject::Writable() const
{
    HRESULT hr = Usable();
    if (SUCCEEDED(hr) && (!CanWrite(m_mode) || !m_doc->Writable()))
        hr = STG_E_ACCESSDENIED;
    return hr;
}

HRESULT StorageObject::MakeChild(LPCOLESTR name, DWORD mode, bool create, EntryType type,
                                 uint32_t* entry)
{
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    hr = CheckChildMode(mode, type == kTypeStream);
    if (FAILED(hr))
        return hr;
    std::u16string stored;
    if (!NameFromAnsi(name, &stored))
        return STG_E_INVALIDNAME;
    if ((create || CanWrite(mode)) && FAILED(hr = Writable()))
        return hr;
    CompoundFile& engine = m_doc->Engine();
    uint32_t found = engine.FindChild(m_element.entry, stored);
    if (!create) {
        if (found == kNoStream || engine.Entry(found).type != type)
            return STG_E_FILENOTFOUND;
        if (m_doc->IsOpen(found))
            return STG_E_ACCESSDENIED;
        *entry = found;
        return S_OK;
    }
    if (found != kNoStream) {
        if (!(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        if (m_doc->IsOpen(found))
            return STG_E_ACCESSDENIED;
        std::vector<uint32_t> subtree;
        engine.CollectSubtree(found, &subtree);
        m_doc->RevertEntries(subtree);
        engine.Destroy(found);
    }
    return engine.CreateChild(m_element.entry, stored, type, entry);
}

template <class T>
HRESULT StorageObject::ChildObject(LPCOLESTR name, DWORD mode, bool create, bool reservedZero,
                                   T** out)
{
    if (out == nullptr)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!reservedZero)
        return STG_E_INVALIDPARAMETER;
    if (!create && (mode & STGM_CREATE))
        return STG_E_INVALIDFLAG;
    constexpr bool stream = std::is_same_v<T, IStream>;
    try {
        uint32_t entry = 0;
        HRESULT hr = MakeChild(name, mode, create, stream ? kTypeStream : kTypeStorage, &entry);
        if (SUCCEEDED(hr)) {
            if constexpr (stream)
                *out = new StreamObject(m_doc, entry, mode);
            else
                *out = new StorageObject(m_doc, entry, mode, std::string());
        }
        return hr;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT StorageObject::CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1,
                                    DWORD reserved2, IStream** ppstm)
{
    return ChildObject(pwcsName, grfMode, true, reserved1 == 0 && reserved2 == 0, ppstm);
}

HRESULT StorageObject::OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode,
                                  DWORD reserved2, IStream** ppstm)
{
    return ChildObject(pwcsName, grfMode, false, reserved1 == nullptr && reserved2 == 0, ppstm);
}

HRESULT StorageObject::CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1,
                                     DWORD reserved2, IStorage** ppstg)
{
    return ChildObject(pwcsName, grfMode, true, reserved1 == 0 && reserved2 == 0, ppstg);
}

HRESULT StorageObject::OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                                   SNB snbExclude, DWORD reserved, IStorage** ppstg)
{
    // Priority opens and exclusion lists are not supported.
    return ChildObject(pwcsName, grfMode, false,
                       pstgPriority == nullptr && snbExclude == nullptr && reserved == 0, ppstg);
}

HRESULT StorageObject::Commit(DWORD grfCommitFlags)
{
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    if (grfCommitFlags & ~DWORD{0xF})
        return STG_E_INVALIDFLAG;
    // Child storages work directly inside their root. STGC_ONLYIFCURRENT needs no check: the
    // root's sharing lets no other writer commit to the same file meanwhile.
    if (m_element.entry != 0)
        return S_OK;
    try {
        return m_doc->Commit();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT StorageObject::Revert()
{
    HRESULT hr = Usable();
    if (FAILED(hr) || m_element.entry != 0)
        return hr;
    try {
        return m_doc->Revert();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT StorageObject::EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                    IEnumSTATSTG** ppenum)
{
    if (ppenum == nullptr)
        return STG_E_INVALIDPOINTER;
    *ppenum = nullptr;
    if (reserved1 != 0 || reserved2 != nullptr || reserved3 != 0)
        return STG_E_INVALIDPARAMETER;
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    const CompoundFile& engine = m_doc->Engine();
    std::vector<uint32_t> children = engine.Entry(m_element.entry).children;
    std::sort(children.begin(), children.end(), [&engine](uint32_t a, uint32_t b) {
        return EntryLess(engine.Entry(a), engine.Entry(b));
    });
    std::vector<EnumStatStg::Item> items;
    for (uint32_t c : children) {
        const DirEntry& entry = engine.Entry(c);
        EnumStatStg::Item item{NameToAnsi(entry.name), DirEntry(),
                               entry.type == kTypeStream ? DWORD{STGTY_STREAM}
                                                         : DWORD{STGTY_STORAGE}};
        item.entry.size = entry.size;
        item.entry.clsid = entry.clsid;
        item.entry.stateBits = entry.stateBits;
        item.entry.ctime = entry.ctime;
        item.entry.mtime = entry.mtime;
        items.push_back(std::move(item));
    }
    *ppenum = new EnumStatStg(std::move(items));
    return S_OK;
}

HRESULT StorageObject::DestroyElement(LPCOLESTR pwcsName)
{
    HRESULT hr = Writable();
    if (FAILED(hr))
        return hr;
    std::u16string stored;
    if (!NameFromAnsi(pwcsName, &stored))
        return STG_E_INVALIDNAME;
    CompoundFile& engine = m_doc->Engine();
    uint32_t found = engine.FindChild(m_element.entry, stored);
    if (found == kNoStream)
        return STG_E_FILENOTFOUND;
    std::vector<uint32_t> subtree;
    engine.CollectSubtree(found, &subtree);
    m_doc->RevertEntries(subtree);
    engine.Destroy(found);
    return S_OK;
}

HRESULT StorageObject::RenameElement(LPCOLESTR pwcsOldName, LPCOLESTR pwcsNewName)
{
    HRESULT hr = Writable();
    if (FAILED(hr))
        return hr;
    std::u16string oldName, newName;
    if (!NameFromAnsi(pwcsOldName, &oldName) || !NameFromAnsi(pwcsNewName, &newName))
        return STG_E_INVALIDNAME;
    CompoundFile& engine = m_doc->Engine();
    uint32_t found = engine.FindChild(m_element.entry, oldName);
    if (found == kNoStream)
        return STG_E_FILENOTFOUND;
    uint32_t clash = engine.FindChild(m_element.entry, newName);
    if (clash != kNoStream && clash != found)
        return STG_E_FILEALREADYEXISTS;
    if (m_doc->IsOpen(found))
        return STG_E_ACCESSDENIED;
    engine.Rename(found, newName);
    return S_OK;
}

HRESULT StorageObject::SetClass(REFCLSID clsid)
{
    HRESULT hr = Writable();
    if (SUCCEEDED(hr))
        m_doc->Engine().SetClass(m_element.entry, clsid);
    return hr;
}

HRESULT StorageObject::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    // The root is named by the name it was opened with, a child by its stored name.
    return StatElement(*m_doc, m_element, STGTY_STORAGE, m_mode,
                       m_element.entry == 0 ? &m_name : nullptr, grfStatFlag, pstatstg);
}

} // namespace ole_internal
