// The compound file engine: directory changes, sector allocation and stream data.
#include "platform/ole/cfbfile.h"

#include <algorithm>
#include <cstring>

namespace ole_internal {
namespace {

constexpr uint32_t kTransferChunk = 64 * 1024;

} // namespace

HRESULT CompoundFile::InitNew()
{
    m_dir.assign(1, DirEntry());
    m_dir[0].type = kTypeRoot;
    Rename(0, u"Root Entry");
    m_dirChain.clear();
    m_miniFatChain.clear();
    m_fatSectors.clear();
    m_difatSectors.clear();
    m_used.clear();
    m_miniUsed.clear();
    m_freeHint = m_miniFreeHint = 0;
    m_dirFreeHint = 1;
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    HRESULT hr = m_bytes->SetSize(zero);
    // The empty file need not reach the disk: a commit makes the file lasting, not its start.
    return FAILED(hr) ? hr : WriteTables();
}

uint32_t CompoundFile::FindChild(uint32_t storage, const std::u16string& name) const
{
    const std::map<std::u16string, uint32_t>& index = m_dir[storage].childByKey;
    auto found = index.find(NameKey(name));
    return found == index.end() ? kNoStream : found->second;
}

void CompoundFile::LinkChild(uint32_t storage, uint32_t entry)
{
    m_dir[entry].parent = storage;
    m_dir[storage].children.push_back(entry);
    m_dir[storage].childByKey.emplace(m_dir[entry].key, entry);
}

void CompoundFile::UnindexChild(uint32_t entry)
{
    DirEntry& parent = m_dir[m_dir[entry].parent];
    auto found = parent.childByKey.find(m_dir[entry].key);
    if (found == parent.childByKey.end() || found->second != entry)
        return;
    parent.childByKey.erase(found);
    // A damaged file may hold the key twice: the next child of that key takes it over.
    for (uint32_t c : parent.children) {
        if (c != entry && m_dir[c].key == m_dir[entry].key) {
            parent.childByKey.emplace(m_dir[c].key, c);
            break;
        }
    }
}

void CompoundFile::Rename(uint32_t entry, const std::u16string& name)
{
    m_changed = true;
    bool indexed = entry != 0 && m_dir[entry].parent != kNoStream;
    if (indexed)
        UnindexChild(entry);
    m_dir[entry].name = name;
    m_dir[entry].key = NameKey(name);
    if (indexed)
        m_dir[m_dir[entry].parent].childByKey.emplace(m_dir[entry].key, entry);
}

HRESULT CompoundFile::CreateChild(uint32_t storage, const std::u16string& name, EntryType type,
                                  uint32_t* entry)
{
    // The lowest free slot, as always; the slots below the hint are known to be in use.
    size_t slot = std::min(std::max<size_t>(m_dirFreeHint, 1), m_dir.size());
    while (slot < m_dir.size() && m_dir[slot].type != kTypeEmpty)
        ++slot;
    if (slot >= kNoStream - 1)
        return STG_E_MEDIUMFULL;
    if (slot == m_dir.size())
        m_dir.emplace_back();
    m_dirFreeHint = slot + 1;
    DirEntry& created = m_dir[slot];
    created = DirEntry();
    created.type = type;
    created.name = name;
    created.key = NameKey(name);
    LinkChild(storage, static_cast<uint32_t>(slot));
    *entry = static_cast<uint32_t>(slot);
    m_changed = true;
    return S_OK;
}

void CompoundFile::CollectSubtree(uint32_t entry, std::vector<uint32_t>* out) const
{
    size_t first = out->size();
    out->push_back(entry);
    for (size_t i = first; i < out->size(); ++i) {
        for (uint32_t c : m_dir[(*out)[i]].children)
            out->push_back(c);
    }
}

void CompoundFile::Destroy(uint32_t entry)
{
    m_changed = true;
    UnindexChild(entry);
    std::vector<uint32_t>& siblings = m_dir[m_dir[entry].parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), entry), siblings.end());
    std::vector<uint32_t> subtree;
    CollectSubtree(entry, &subtree);
    for (uint32_t e : subtree) {
        ResizeData(&m_dir[e], 0);
        m_dir[e] = DirEntry();
        m_dirFreeHint = std::min<size_t>(m_dirFreeHint, e);
    }
}

uint32_t CompoundFile::AllocSector()
{
    for (size_t i = m_freeHint; i < m_used.size(); ++i) {
        if (!m_used[i]) {
            m_used[i] = 1;
            m_freeHint = i + 1;
            return static_cast<uint32_t>(i);
        }
    }
    m_used.push_back(1);
    m_freeHint = m_used.size();
    return static_cast<uint32_t>(m_used.size() - 1);
}

void CompoundFile::FreeSector(uint32_t sector)
{
    m_used[sector] = 0;
    m_freeHint = std::min<size_t>(m_freeHint, sector);
}

uint32_t CompoundFile::AllocMiniSector()
{
    size_t index = m_miniFreeHint;
    while (index < m_miniUsed.size() && m_miniUsed[index])
        ++index;
    if (index == m_miniUsed.size())
        m_miniUsed.push_back(0);
    m_miniUsed[index] = 1;
    m_miniFreeHint = index + 1;
    // The mini stream (the root's data) grows to hold the new mini sector.
    DirEntry& root = m_dir[0];
    uint64_t needed = (uint64_t{index} + 1) * kMiniSectorSize;
    while (uint64_t{root.chain.size()} * kSectorSize < needed)
        root.chain.push_back(AllocSector());
    root.size = std::max(root.size, needed);
    return static_cast<uint32_t>(index);
}

void CompoundFile::FreeMiniSector(uint32_t sector)
{
    m_miniUsed[sector] = 0;
    m_miniFreeHint = std::min<size_t>(m_miniFreeHint, sector);
}

void CompoundFile::ResizeChain(std::vector<uint32_t>* chain, size_t count, bool mini)
{
    while (chain->size() > count) {
        if (mini)
            FreeMiniSector(chain->back());
        else
            FreeSector(chain->back());
        chain->pop_back();
    }
    while (chain->size() < count)
        chain->push_back(mini ? AllocMiniSector() : AllocSector());
}

void CompoundFile::ResizeData(DirEntry* entry, uint64_t size)
{
    // An empty chain takes the kind of the new size; callers never resize a non-empty chain
    // across the cutoff (MoveAndResize empties it first).
    uint64_t kindSize = entry->chain.empty() ? size : entry->size;
    bool mini = entry->type == kTypeStream && kindSize < kMiniStreamCutoff;
    uint32_t unit = mini ? kMiniSectorSize : kSectorSize;
    size_t count = static_cast<size_t>((size + unit - 1) / unit);
    ResizeChain(&entry->chain, count, mini);
    entry->size = size;
}

HRESULT CompoundFile::WriteAt(uint64_t offset, const void* buffer, uint32_t cb)
{
    ULARGE_INTEGER at;
    at.QuadPart = offset;
    ULONG written = 0;
    HRESULT hr = m_bytes->WriteAt(at, buffer, cb, &written);
    if (FAILED(hr))
        return hr;
    return written == cb ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT CompoundFile::TransferData(const DirEntry& entry, uint64_t pos, uint8_t* buffer,
                                   uint32_t cb, bool write)
{
    const bool mini = entry.InMiniStream();
    const uint32_t unit = mini ? kMiniSectorSize : kSectorSize;
    const std::vector<uint32_t>& rootChain = m_dir[0].chain;
    while (cb > 0) {
        size_t index = static_cast<size_t>(pos / unit);
        uint32_t offset = static_cast<uint32_t>(pos % unit);
        uint32_t take = std::min(cb, unit - offset);
        uint64_t physical;
        if (mini) {
            uint64_t inMini = uint64_t{entry.chain[index]} * kMiniSectorSize + offset;
            physical = (uint64_t{rootChain[inMini / kSectorSize]} + 1) * kSectorSize +
                       inMini % kSectorSize;
        } else {
            physical = (uint64_t{entry.chain[index]} + 1) * kSectorSize + offset;
            // Neighbouring sectors that follow each other in the file move in one transfer.
            while (take < cb && index + 1 < entry.chain.size() &&
                   entry.chain[index + 1] == entry.chain[index] + 1) {
                ++index;
                take = std::min(cb, take + kSectorSize);
            }
        }
        HRESULT hr = write ? WriteAt(physical, buffer, take) : ReadAt(physical, buffer, take);
        if (FAILED(hr))
            return hr;
        buffer += take;
        pos += take;
        cb -= take;
    }
    return S_OK;
}

HRESULT CompoundFile::ZeroData(const DirEntry& entry, uint64_t from, uint64_t to)
{
    std::vector<uint8_t> zeros(static_cast<size_t>(std::min<uint64_t>(to - from, kTransferChunk)));
    while (from < to) {
        uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(to - from, zeros.size()));
        HRESULT hr = TransferData(entry, from, zeros.data(), take, true);
        if (FAILED(hr))
            return hr;
        from += take;
    }
    return S_OK;
}

HRESULT CompoundFile::ReadStream(uint32_t entry, uint64_t pos, void* buffer, uint32_t cb,
                                 uint32_t* read)
{
    *read = 0;
    const DirEntry& e = m_dir[entry];
    if (pos >= e.size)
        return S_OK;
    uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(cb, e.size - pos));
    HRESULT hr = TransferData(e, pos, static_cast<uint8_t*>(buffer), count, false);
    if (SUCCEEDED(hr))
        *read = count;
    return hr;
}

HRESULT CompoundFile::MoveAndResize(uint32_t entry, uint64_t size)
{
    DirEntry& e = m_dir[entry];
    if (e.InMiniStream() == (size < kMiniStreamCutoff) || e.chain.empty()) {
        ResizeData(&e, size);
        return S_OK;
    }
    // Crossing the cutoff moves the kept bytes (below 4096) between the two sector kinds.
    std::vector<uint8_t> kept(static_cast<size_t>(std::min(e.size, size)));
    HRESULT hr = TransferData(e, 0, kept.data(), static_cast<uint32_t>(kept.size()), false);
    if (FAILED(hr))
        return hr;
    ResizeData(&e, 0);
    ResizeData(&e, size);
    return TransferData(e, 0, kept.data(), static_cast<uint32_t>(kept.size()), true);
}

HRESULT CompoundFile::SetStreamSize(uint32_t entry, uint64_t size)
{
    if (size > kMaxStreamSize)
        return STG_E_MEDIUMFULL;
    m_changed = true;
    uint64_t old = m_dir[entry].size;
    HRESULT hr = MoveAndResize(entry, size);
    if (SUCCEEDED(hr) && size > old)
        hr = ZeroData(m_dir[entry], old, size);
    return hr;
}

HRESULT CompoundFile::WriteStream(uint32_t entry, uint64_t pos, const void* buffer, uint32_t cb)
{
    if (cb == 0)
        return S_OK;
    uint64_t end = pos + cb;
    if (end > kMaxStreamSize)
        return STG_E_MEDIUMFULL;
    m_changed = true;
    uint64_t old = m_dir[entry].size;
    if (end > old) {
        // Only the gap before the written bytes needs zeros.
        HRESULT hr = MoveAndResize(entry, end);
        if (SUCCEEDED(hr) && pos > old)
            hr = ZeroData(m_dir[entry], old, pos);
        if (FAILED(hr))
            return hr;
    }
    return TransferData(m_dir[entry], pos,
                        const_cast<uint8_t*>(static_cast<const uint8_t*>(buffer)), cb, true);
}

} // namespace ole_internal
