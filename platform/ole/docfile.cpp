#include "platform/ole/docfile.h"

#include "platform/ole/taskmem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ole_internal {

DocFile::DocFile(ILockBytes* base, DWORD rootMode, bool transacted)
    : m_base(base), m_writable(CanWrite(rootMode))
{
    m_base->AddRef();
    if (transacted)
        m_overlay = new OverlayLockBytes(m_base);
    m_engine = std::make_unique<CompoundFile>(m_overlay != nullptr ? m_overlay : m_base,
                                              m_writable);
}

DocFile::~DocFile()
{
    if (!m_closed)
        Close();
}

HRESULT DocFile::Start(bool create)
{
    HRESULT hr = create ? m_engine->InitNew() : m_engine->Load();
    // A new transacted file holds the empty compound file at once, so that a Revert before
    // the first Commit has a state to return to.
    if (SUCCEEDED(hr) && create && m_overlay != nullptr)
        hr = m_overlay->Commit();
    // Only a file that was read or made whole is ever written back.
    m_started = SUCCEEDED(hr);
    return hr;
}

void DocFile::ReplaceOnCommit(const std::string& newFile, const std::string& target)
{
    m_newFile = newFile;
    m_replaceTarget = target;
}

void DocFile::Unregister(OpenElement* element)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), element), m_open.end());
}

bool DocFile::IsOpen(uint32_t entry) const
{
    return std::any_of(m_open.begin(), m_open.end(), [entry](const OpenElement* element) {
        return element->entry == entry && !element->reverted;
    });
}

void DocFile::RevertEntries(const std::vector<uint32_t>& entries)
{
    for (OpenElement* element : m_open) {
        if (std::find(entries.begin(), entries.end(), element->entry) != entries.end())
            element->reverted = true;
    }
}

HRESULT DocFile::FinishReplace()
{
    if (m_replaceTarget.empty())
        return S_OK;
    if (rename(m_newFile.c_str(), m_replaceTarget.c_str()) != 0)
        return LockBytesErrno(errno);
    m_newFile.clear();
    m_replaceTarget.clear();
    return S_OK;
}

HRESULT DocFile::Commit()
{
    if (!m_writable)
        return S_OK;
    HRESULT hr = m_engine->Flush();
    if (SUCCEEDED(hr) && m_overlay != nullptr)
        hr = m_overlay->Commit();
    if (SUCCEEDED(hr))
        hr = FinishReplace();
    return hr;
}

HRESULT DocFile::Revert()
{
    if (m_overlay == nullptr)
        return S_OK;
    // Everything opened below the root refers to the dropped state.
    for (OpenElement* element : m_open) {
        if (element->entry != 0)
            element->reverted = true;
    }
    HRESULT hr = m_overlay->Discard();
    if (FAILED(hr))
        return hr;
    auto engine = std::make_unique<CompoundFile>(m_overlay, m_writable);
    hr = engine->Load();
    if (SUCCEEDED(hr))
        m_engine = std::move(engine);
    return hr;
}

void DocFile::Close()
{
    // A direct root keeps what was written; its tables are written now, unless nothing changed
    // since they were last written or the file is a replacement that was never committed (that
    // one is removed instead).
    if (m_started && m_writable && m_overlay == nullptr && m_replaceTarget.empty() && m_engine->Changed())
        (void)m_engine->Flush();
    for (OpenElement* element : m_open)
        element->reverted = true;
    m_closed = true;
    // The file is let go at once (with its sharing locks), even while reverted objects remain.
    if (m_overlay != nullptr)
        m_overlay->Release();
    m_overlay = nullptr;
    m_base->Release();
    m_base = nullptr;
    if (!m_newFile.empty())
        unlink(m_newFile.c_str());
}

HRESULT CheckRootMode(DWORD mode)
{
    const DWORD known = 0x3 | 0x70 | STGM_TRANSACTED | STGM_CREATE | STGM_NOSCRATCH |
                        STGM_NOSNAPSHOT;
    DWORD share = ShareOf(mode);
    if ((mode & ~known) != 0 || AccessOf(mode) == 0x3 || (share != 0 && share != 0x10 &&
                                                          share != 0x20 && share != 0x30 &&
                                                          share != 0x40))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

HRESULT CheckChildMode(DWORD mode, bool stream)
{
    const DWORD known = 0x3 | 0x70 | STGM_CREATE | (stream ? 0 : STGM_TRANSACTED);
    if ((mode & ~known) != 0 || AccessOf(mode) == 0x3 || ShareOf(mode) != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    return S_OK;
}

HRESULT FillStat(const DirEntry& entry, const std::string& name, DWORD type, DWORD mode,
                 DWORD flags, STATSTG* out)
{
    if (out == nullptr)
        return STG_E_INVALIDPOINTER;
    *out = STATSTG();
    if (!(flags & STATFLAG_NONAME)) {
        out->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(name.size() + 1));
        if (out->pwcsName == nullptr)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(out->pwcsName, name.c_str(), name.size() + 1);
    }
    out->type = type;
    out->cbSize.QuadPart = type == STGTY_STREAM ? entry.size : 0;
    out->mtime = entry.mtime;
    out->ctime = entry.ctime;
    out->grfMode = mode;
    out->clsid = entry.clsid;
    out->grfStateBits = entry.stateBits;
    return S_OK;
}

HRESULT StatElement(DocFile& doc, const OpenElement& element, DWORD type, DWORD mode,
                    const std::string* rootName, DWORD flags, STATSTG* out)
{
    if (out == nullptr)
        return STG_E_INVALIDPOINTER;
    HRESULT hr = ElementUsable(doc, element);
    if (FAILED(hr))
        return hr;
    const DirEntry& entry = doc.Engine().Entry(element.entry);
    return FillStat(entry, rootName != nullptr ? *rootName : NameToAnsi(entry.name), type, mode,
                    flags, out);
}

} // namespace ole_internal
