// The storage, stream and enumerator objects handed out by platform/ole (internal).
#pragma once

#include "platform/ole/docfile.h"

#include <memory>
#include <string>
#include <vector>

namespace ole_internal {

// The root or a child storage. The root's last Release closes the compound file.
class StorageObject final : public ComObject<IStorage> {
public:
    // name: the root's file name (children are named by their entry).
    StorageObject(std::shared_ptr<DocFile> doc, uint32_t entry, DWORD mode, std::string name);

    HRESULT CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                         IStream** ppstm) override;
    HRESULT OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                       IStream** ppstm) override;
    HRESULT CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                          IStorage** ppstg) override;
    HRESULT OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                        SNB snbExclude, DWORD reserved, IStorage** ppstg) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                         IEnumSTATSTG** ppenum) override;
    HRESULT DestroyElement(LPCOLESTR pwcsName) override;
    HRESULT RenameElement(LPCOLESTR pwcsOldName, LPCOLESTR pwcsNewName) override;
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    ~StorageObject() override;
    // Checks shared by the methods: the object is still usable, may write, the name is valid.
    [[nodiscard]] HRESULT Usable() const;
    [[nodiscard]] HRESULT Writable() const;
    // Creates (replacing with STGM_CREATE) or opens a child element of the kind.
    [[nodiscard]] HRESULT MakeChild(LPCOLESTR name, DWORD mode, bool create, EntryType type,
                                    uint32_t* entry);
    // The same, handing out the new object (T is IStream or IStorage); reservedZero tells
    // whether the caller's reserved arguments were all zero.
    template <class T>
    [[nodiscard]] HRESULT ChildObject(LPCOLESTR name, DWORD mode, bool create, bool reservedZero,
                                      T** out);

    std::shared_ptr<DocFile> m_doc;
    OpenElement m_element;
    DWORD m_mode;
    std::string m_name;
};

class StreamObject final : public ComObject<IStream> {
public:
    StreamObject(std::shared_ptr<DocFile> doc, uint32_t entry, DWORD mode);

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                 ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    ~StreamObject() override;
    [[nodiscard]] HRESULT Usable() const;
    // Checks shared by Read and Write: clears the count, checks the buffer, the object and
    // the access.
    [[nodiscard]] HRESULT BeginTransfer(const void* pv, ULONG* pcb, bool write) const;

    std::shared_ptr<DocFile> m_doc;
    OpenElement m_element;
    DWORD m_mode;
    uint64_t m_position = 0;
};

// A snapshot of a storage's elements, in the directory's order.
class EnumStatStg final : public ComObject<IEnumSTATSTG> {
public:
    struct Item {
        std::string name;
        DirEntry entry; // without chain or children
        DWORD type;
    };
    explicit EnumStatStg(std::vector<Item> items);

    HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override;
    HRESULT Skip(ULONG celt) override;
    HRESULT Reset() override;

private:
    std::vector<Item> m_items;
    size_t m_next = 0;
};

} // namespace ole_internal
