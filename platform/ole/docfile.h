// One open compound file (internal to platform/ole): the engine, the byte arrays under it, the
// elements opened from it, and what its root does at Commit, Revert and its last Release.
#pragma once

#include "platform/ole/cfbfile.h"
#include "platform/ole/lockbytes.h"

#include <memory>
#include <string>
#include <vector>

namespace ole_internal {

// An opened stream or storage. `reverted` is set when the element was destroyed, the root
// reverted or closed: every later call of the object answers STG_E_REVERTED.
struct OpenElement {
    uint32_t entry = 0;
    bool reverted = false;
};

class DocFile {
public:
    // Takes a reference to `base`; with `transacted` the changes go through an overlay.
    DocFile(ILockBytes* base, DWORD rootMode, bool transacted);
    ~DocFile();
    DocFile(const DocFile&) = delete;
    DocFile& operator=(const DocFile&) = delete;

    // A new empty file (InitNew) or the existing one (Load).
    [[nodiscard]] HRESULT Start(bool create);

    CompoundFile& Engine() { return *m_engine; }
    bool Closed() const { return m_closed; }
    bool Writable() const { return m_writable; }

    // A new file written beside `target` replaces it at the first Commit. Until then, or when
    // the root is released without Commit, `target` is left alone and the new file removed.
    void ReplaceOnCommit(const std::string& newFile, const std::string& target);

    void Register(OpenElement* element) { m_open.push_back(element); }
    void Unregister(OpenElement* element);
    // True when an object that is not reverted is open on the entry.
    bool IsOpen(uint32_t entry) const;
    // Reverts the objects open on the entries.
    void RevertEntries(const std::vector<uint32_t>& entries);

    [[nodiscard]] HRESULT Commit();
    [[nodiscard]] HRESULT Revert();
    // The root's last Release: a direct root writes its tables, a transacted one drops its
    // changes; every object still open is left reverted and the byte array is released.
    void Close();

private:
    [[nodiscard]] HRESULT FinishReplace();

    ILockBytes* m_base;
    OverlayLockBytes* m_overlay = nullptr;
    std::unique_ptr<CompoundFile> m_engine;
    bool m_writable;
    bool m_started = false;
    bool m_closed = false;
    std::vector<OpenElement*> m_open;
    std::string m_newFile;
    std::string m_replaceTarget;
};

// Checks of the modes given to the functions and methods.
[[nodiscard]] HRESULT CheckRootMode(DWORD mode);
[[nodiscard]] HRESULT CheckChildMode(DWORD mode, bool stream);
inline DWORD AccessOf(DWORD mode) { return mode & 0x3; }
inline DWORD ShareOf(DWORD mode) { return mode & 0x70; }
inline bool CanWrite(DWORD mode) { return AccessOf(mode) != STGM_READ; }
inline bool CanRead(DWORD mode) { return AccessOf(mode) != STGM_WRITE; }

// Fills a description of an entry; the name is a CoTaskMemAlloc copy unless STATFLAG_NONAME.
[[nodiscard]] HRESULT FillStat(const DirEntry& entry, const std::string& name, DWORD type,
                               DWORD mode, DWORD flags, STATSTG* out);

// STG_E_REVERTED when the element's root is closed or the element was reverted, else S_OK.
inline HRESULT ElementUsable(const DocFile& doc, const OpenElement& element)
{
    return (doc.Closed() || element.reverted) ? STG_E_REVERTED : S_OK;
}

// Stat of an open element: named by `rootName` when given, else by its stored name.
[[nodiscard]] HRESULT StatElement(DocFile& doc, const OpenElement& element, DWORD type,
                                  DWORD mode, const std::string* rootName, DWORD flags,
                                  STATSTG* out);

// Makes the root storage object of an open compound file.
IStorage* NewRootStorage(std::shared_ptr<DocFile> doc, DWORD mode, const std::string& name);

} // namespace ole_internal
