// Loading a compound file: header, DIFAT, FAT, directory, mini FAT and every chain, checked so
// that a damaged or hostile file is refused before anything uses it.
#include "platform/ole/cfbfile.h"

#include <algorithm>
#include <cstring>

namespace ole_internal {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kTableEntries = kSectorSize / 4;

uint64_t loadUnits(uint64_t size, uint32_t unit) { return (size + unit - 1) / unit; }

} // namespace

HRESULT CompoundFile::ReadAt(uint64_t offset, void* buffer, uint32_t cb)
{
    ULARGE_INTEGER at;
    at.QuadPart = offset;
    ULONG got = 0;
    HRESULT hr = m_bytes->ReadAt(at, buffer, cb, &got);
    if (FAILED(hr))
        return hr;
    // A file may end inside its last sector; the missing bytes read as zero.
    if (got < cb)
        std::memset(static_cast<uint8_t*>(buffer) + got, 0, cb - got);
    return S_OK;
}

HRESULT CompoundFile::WalkChain(const std::vector<uint32_t>& table, uint32_t start,
                                uint32_t limit, uint64_t needed,
                                std::vector<uint32_t>* chain) const
{
    chain->clear();
    if (needed == 0)
        return S_OK;
    uint32_t sector = start;
    // A chain can hold each sector once, so more than `limit` links means a loop.
    while (sector != kEndOfChain && chain->size() < needed) {
        if (sector >= limit || chain->size() >= limit)
            return STG_E_DOCFILECORRUPT;
        chain->push_back(sector);
        sector = table[sector];
    }
    // Sectors past what the size needs are left out; they become free at the next Flush.
    return chain->size() == needed ? S_OK : STG_E_DOCFILECORRUPT;
}

HRESULT CompoundFile::MarkUsed(std::vector<uint8_t>* used,
                               const std::vector<uint32_t>& sectors) const
{
    for (uint32_t sector : sectors) {
        if (sector >= used->size() || (*used)[sector])
            return STG_E_DOCFILECORRUPT;
        (*used)[sector] = 1;
    }
    return S_OK;
}

HRESULT CompoundFile::Load()
{
    STATSTG stat{};
    HRESULT hr = m_bytes->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    uint64_t fileSize = stat.cbSize.QuadPart;

    uint8_t header[kSectorSize] = {};
    if (fileSize < sizeof(kSignature))
        return STG_E_FILEALREADYEXISTS;
    hr = ReadAt(0, header, kSectorSize);
    if (FAILED(hr))
        return hr;
    if (std::memcmp(header, kSignature, sizeof(kSignature)) != 0)
        return STG_E_FILEALREADYEXISTS;
    if (fileSize < kSectorSize)
        return STG_E_INVALIDHEADER;
    if (LeGet16(header + 0x1C) != 0xFFFE || LeGet16(header + 0x1A) != 3 ||
        LeGet16(header + 0x1E) != 9 || LeGet16(header + 0x20) != 6 ||
        LeGet32(header + 0x38) != kMiniStreamCutoff)
        return STG_E_INVALIDHEADER;
    m_fileSectors = loadUnits(fileSize - kSectorSize, kSectorSize);

    hr = LoadFat(header);
    if (SUCCEEDED(hr))
        hr = LoadDirectory(LeGet32(header + 0x30));
    if (SUCCEEDED(hr))
        hr = LoadStreams(LeGet32(header + 0x3C));
    return hr;
}

HRESULT CompoundFile::LoadFat(const uint8_t* header)
{
    uint32_t fatCount = LeGet32(header + 0x2C);
    uint32_t difatCount = LeGet32(header + 0x48);
    // Every table sector lies inside the file, so the counts are bounded by its size before
    // anything is allocated for them.
    if (fatCount == 0 || fatCount > m_fileSectors || difatCount > m_fileSectors)
        return STG_E_INVALIDHEADER;

    m_fatSectors.clear();
    m_difatSectors.clear();
    for (uint32_t i = 0; i < std::min(fatCount, kHeaderDifat); ++i)
        m_fatSectors.push_back(LeGet32(header + 0x4C + 4 * i));
    uint32_t difatSector = LeGet32(header + 0x44);
    std::vector<uint8_t> buffer(kSectorSize);
    while (m_fatSectors.size() < fatCount) {
        if (difatSector >= m_fileSectors || m_difatSectors.size() >= difatCount)
            return STG_E_DOCFILECORRUPT;
        m_difatSectors.push_back(difatSector);
        HRESULT hr = ReadAt((uint64_t{difatSector} + 1) * kSectorSize, buffer.data(),
                            kSectorSize);
        if (FAILED(hr))
            return hr;
        for (uint32_t i = 0; i < kTableEntries - 1 && m_fatSectors.size() < fatCount; ++i)
            m_fatSectors.push_back(LeGet32(buffer.data() + 4 * i));
        difatSector = LeGet32(buffer.data() + 4 * (kTableEntries - 1));
    }

    std::vector<uint32_t> fat(size_t{fatCount} * kTableEntries);
    for (uint32_t i = 0; i < fatCount; ++i) {
        uint32_t sector = m_fatSectors[i];
        if (sector >= m_fileSectors)
            return STG_E_DOCFILECORRUPT;
        HRESULT hr = ReadAt((uint64_t{sector} + 1) * kSectorSize, buffer.data(), kSectorSize);
        if (FAILED(hr))
            return hr;
        for (uint32_t j = 0; j < kTableEntries; ++j)
            fat[size_t{i} * kTableEntries + j] = LeGet32(buffer.data() + 4 * j);
    }
    m_fat.swap(fat);
    m_used.assign(std::min<uint64_t>(m_fat.size(), m_fileSectors), 0);
    HRESULT hr = MarkUsed(&m_used, m_fatSectors);
    if (SUCCEEDED(hr))
        hr = MarkUsed(&m_used, m_difatSectors);
    return hr;
}

HRESULT CompoundFile::LoadTableChain(uint32_t start, std::vector<uint32_t>* chain)
{
    // The length of the directory and of the mini FAT is only known from their chains: walk
    // each to its end (a chain holds each sector once, so a longer walk is a loop).
    uint32_t limit = static_cast<uint32_t>(m_used.size());
    chain->clear();
    for (uint32_t sector = start; sector != kEndOfChain; sector = m_fat[sector]) {
        if (sector >= limit || chain->size() >= limit)
            return STG_E_DOCFILECORRUPT;
        chain->push_back(sector);
    }
    return MarkUsed(&m_used, *chain);
}

HRESULT CompoundFile::LoadDirectory(uint32_t firstDirSector)
{
    HRESULT hr = LoadTableChain(firstDirSector, &m_dirChain);
    if (FAILED(hr))
        return hr;
    if (m_dirChain.empty())
        return STG_E_DOCFILECORRUPT;

    size_t count = m_dirChain.size() * (kSectorSize / 128);
    m_dir.assign(count, DirEntry());
    m_dirFreeHint = 1;
    std::vector<uint32_t> left(count), right(count), child(count), start(count);
    std::vector<uint8_t> buffer(kSectorSize);
    for (size_t s = 0; s < m_dirChain.size(); ++s) {
        hr = ReadAt((uint64_t{m_dirChain[s]} + 1) * kSectorSize, buffer.data(), kSectorSize);
        if (FAILED(hr))
            return hr;
        for (size_t k = 0; k < kSectorSize / 128; ++k) {
            size_t index = s * (kSectorSize / 128) + k;
            const uint8_t* p = buffer.data() + 128 * k;
            DirEntry& entry = m_dir[index];
            uint8_t type = p[66];
            if (type != kTypeStorage && type != kTypeStream && type != kTypeRoot)
                continue; // free (or of a kind this program never makes): a free slot
            uint16_t nameBytes = LeGet16(p + 64);
            if (nameBytes < 2 || nameBytes > 64 || (nameBytes & 1))
                return STG_E_DOCFILECORRUPT;
            for (uint16_t i = 0; i + 2 < nameBytes; i += 2)
                entry.name.push_back(static_cast<char16_t>(LeGet16(p + i)));
            entry.key = NameKey(entry.name);
            entry.type = type;
            left[index] = LeGet32(p + 68);
            right[index] = LeGet32(p + 72);
            child[index] = LeGet32(p + 76);
            entry.clsid.Data1 = LeGet32(p + 80);
            entry.clsid.Data2 = LeGet16(p + 84);
            entry.clsid.Data3 = LeGet16(p + 86);
            std::memcpy(entry.clsid.Data4, p + 88, 8);
            entry.stateBits = LeGet32(p + 96);
            entry.ctime = {LeGet32(p + 100), LeGet32(p + 104)};
            entry.mtime = {LeGet32(p + 108), LeGet32(p + 112)};
            start[index] = LeGet32(p + 116);
            // Version 3 sizes are 32-bit; the high half may hold garbage from old writers.
            entry.size = LeGet32(p + 120);
        }
    }
    if (m_dir[0].type != kTypeRoot)
        return STG_E_DOCFILECORRUPT;

    // Walk every storage's tree; an element met twice means a loop or a shared node.
    std::vector<uint8_t> seen(count, 0);
    seen[0] = 1;
    std::vector<uint32_t> storages{0};
    std::vector<uint32_t> pending;
    while (!storages.empty()) {
        uint32_t storage = storages.back();
        storages.pop_back();
        pending.assign(1, child[storage]);
        while (!pending.empty()) {
            uint32_t e = pending.back();
            pending.pop_back();
            if (e == kNoStream)
                continue;
            if (e >= count || seen[e] ||
                (m_dir[e].type != kTypeStorage && m_dir[e].type != kTypeStream))
                return STG_E_DOCFILECORRUPT;
            seen[e] = 1;
            LinkChild(storage, e);
            pending.push_back(left[e]);
            pending.push_back(right[e]);
            if (m_dir[e].type == kTypeStorage)
                storages.push_back(e);
        }
    }
    // Elements outside the tree are unreachable: their slots are free.
    for (size_t e = 0; e < count; ++e) {
        if (!seen[e])
            m_dir[e] = DirEntry();
    }
    // The chains are walked in LoadStreams; keep their starts until then.
    m_loadStarts.swap(start);
    return S_OK;
}

HRESULT CompoundFile::LoadStreams(uint32_t firstMiniFat)
{
    uint32_t limit = static_cast<uint32_t>(m_used.size());
    HRESULT hr = LoadTableChain(firstMiniFat, &m_miniFatChain);
    if (FAILED(hr))
        return hr;

    std::vector<uint32_t> miniFat(m_miniFatChain.size() * kTableEntries);
    std::vector<uint8_t> buffer(kSectorSize);
    for (size_t s = 0; s < m_miniFatChain.size(); ++s) {
        hr = ReadAt((uint64_t{m_miniFatChain[s]} + 1) * kSectorSize, buffer.data(),
                    kSectorSize);
        if (FAILED(hr))
            return hr;
        for (uint32_t j = 0; j < kTableEntries; ++j)
            miniFat[s * kTableEntries + j] = LeGet32(buffer.data() + 4 * j);
    }

    DirEntry& root = m_dir[0];
    hr = WalkChain(m_fat, m_loadStarts[0], limit, loadUnits(root.size, kSectorSize),
                   &root.chain);
    if (SUCCEEDED(hr))
        hr = MarkUsed(&m_used, root.chain);
    if (FAILED(hr))
        return hr;
    uint64_t miniLimit = std::min<uint64_t>(miniFat.size(), root.size / kMiniSectorSize);
    m_miniUsed.assign(miniLimit, 0);

    for (size_t e = 1; e < m_dir.size(); ++e) {
        DirEntry& entry = m_dir[e];
        if (entry.type != kTypeStream)
            continue;
        if (entry.InMiniStream()) {
            hr = WalkChain(miniFat, m_loadStarts[e], static_cast<uint32_t>(miniLimit),
                           loadUnits(entry.size, kMiniSectorSize), &entry.chain);
            if (SUCCEEDED(hr))
                hr = MarkUsed(&m_miniUsed, entry.chain);
        } else {
            hr = WalkChain(m_fat, m_loadStarts[e], limit, loadUnits(entry.size, kSectorSize),
                           &entry.chain);
            if (SUCCEEDED(hr))
                hr = MarkUsed(&m_used, entry.chain);
        }
        if (FAILED(hr))
            return hr;
    }
    m_loadStarts.clear();
    m_fat.clear();
    m_fat.shrink_to_fit();
    return S_OK;
}

} // namespace ole_internal
