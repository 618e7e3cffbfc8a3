// Writing a compound file's directory and tables: everything is rebuilt from the chains, so the
// stored FAT, mini FAT and directory tree always agree with what the engine holds.
#include "platform/ole/cfbfile.h"

#include <algorithm>
#include <cstring>

namespace ole_internal {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kTableEntries = kSectorSize / 4;
constexpr uint32_t kDirEntriesPerSector = kSectorSize / 128;
constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

size_t flushUnits(uint64_t size, uint32_t unit)
{
    return static_cast<size_t>((size + unit - 1) / unit);
}

void flushLink(std::vector<uint32_t>* table, const std::vector<uint32_t>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i)
        (*table)[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : kEndOfChain;
}

void flushTable(const std::vector<uint32_t>& table, size_t first, uint8_t* out)
{
    for (uint32_t j = 0; j < kTableEntries; ++j)
        LePut32(out + 4 * j, table[first + j]);
}

// Builds a balanced tree over sorted[lo, hi) and returns its root. Nodes on the deepest level
// are red and all others black: every path to a leaf then passes the same number of black
// nodes, and a red node never has a red child, as the format's red-black tree requires.
uint32_t flushBalanced(const std::vector<uint32_t>& sorted, size_t lo, size_t hi, int depth,
                       int deepest, std::vector<uint32_t>* left, std::vector<uint32_t>* right,
                       std::vector<uint8_t>* colour)
{
    if (lo >= hi)
        return kNoStream;
    size_t mid = lo + (hi - lo) / 2;
    uint32_t node = sorted[mid];
    (*left)[node] = flushBalanced(sorted, lo, mid, depth + 1, deepest, left, right, colour);
    (*right)[node] = flushBalanced(sorted, mid + 1, hi, depth + 1, deepest, left, right, colour);
    (*colour)[node] = (depth == deepest && deepest > 0) ? kRed : kBlack;
    return node;
}

} // namespace

uint32_t CompoundFile::HighestUsedSector() const
{
    size_t top = m_used.size();
    while (top > 0 && !m_used[top - 1])
        --top;
    return static_cast<uint32_t>(top);
}

void CompoundFile::BuildTree(uint32_t storage, std::vector<uint32_t>* left,
                             std::vector<uint32_t>* right, std::vector<uint32_t>* child,
                             std::vector<uint8_t>* colour) const
{
    std::vector<uint32_t> sorted = m_dir[storage].children;
    std::sort(sorted.begin(), sorted.end(), [this](uint32_t a, uint32_t b) {
        return EntryLess(m_dir[a], m_dir[b]);
    });
    int deepest = -1;
    for (size_t n = sorted.size(); n > 0; n /= 2)
        ++deepest;
    (*child)[storage] = flushBalanced(sorted, 0, sorted.size(), 0, deepest, left, right, colour);
}

void CompoundFile::SizeTables()
{
    // Free directory slots at the end are dropped.
    size_t entries = m_dir.size();
    while (entries > 1 && m_dir[entries - 1].type == kTypeEmpty)
        --entries;
    m_dir.resize(entries);
    ResizeChain(&m_dirChain, flushUnits(entries, kDirEntriesPerSector), false);

    // The mini stream ends after its last used mini sector.
    size_t miniCount = m_miniUsed.size();
    while (miniCount > 0 && !m_miniUsed[miniCount - 1])
        --miniCount;
    m_miniUsed.resize(miniCount);
    m_miniFreeHint = std::min(m_miniFreeHint, miniCount);
    DirEntry& root = m_dir[0];
    root.size = uint64_t{miniCount} * kMiniSectorSize;
    ResizeChain(&root.chain, flushUnits(root.size, kSectorSize), false);
    ResizeChain(&m_miniFatChain, flushUnits(miniCount, kTableEntries), false);

    // The FAT covers every sector in use, its own sectors and the DIFAT's included. Adding a
    // table sector can only raise the need and dropping one only lower it, so this settles.
    for (;;) {
        size_t fatNeeded = std::max<size_t>(1, flushUnits(HighestUsedSector(), kTableEntries));
        size_t difatNeeded =
            fatNeeded > kHeaderDifat ? flushUnits(fatNeeded - kHeaderDifat, kTableEntries - 1) : 0;
        if (m_fatSectors.size() == fatNeeded && m_difatSectors.size() == difatNeeded)
            break;
        if (m_fatSectors.size() != fatNeeded)
            ResizeChain(&m_fatSectors, fatNeeded, false);
        else
            ResizeChain(&m_difatSectors, difatNeeded, false);
    }
}

std::vector<uint8_t> CompoundFile::SerializeDirectory()
{
    size_t count = m_dir.size();
    std::vector<uint32_t> left(count, kNoStream), right(count, kNoStream), child(count, kNoStream);
    std::vector<uint8_t> colour(count, kBlack);
    for (size_t e = 0; e < count; ++e) {
        if (m_dir[e].IsStorage())
            BuildTree(static_cast<uint32_t>(e), &left, &right, &child, &colour);
    }

    std::vector<uint8_t> data(m_dirChain.size() * kSectorSize, 0);
    for (size_t e = 0; e < data.size() / 128; ++e) {
        uint8_t* p = data.data() + 128 * e;
        LePut32(p + 68, kNoStream);
        LePut32(p + 72, kNoStream);
        LePut32(p + 76, kNoStream);
        if (e >= count || m_dir[e].type == kTypeEmpty)
            continue;
        const DirEntry& entry = m_dir[e];
        for (size_t i = 0; i < entry.name.size(); ++i)
            LePut16(p + 2 * i, static_cast<uint16_t>(entry.name[i]));
        LePut16(p + 64, static_cast<uint16_t>((entry.name.size() + 1) * 2));
        p[66] = entry.type;
        p[67] = colour[e];
        LePut32(p + 68, left[e]);
        LePut32(p + 72, right[e]);
        LePut32(p + 76, child[e]);
        LePut32(p + 80, entry.clsid.Data1);
        LePut16(p + 84, entry.clsid.Data2);
        LePut16(p + 86, entry.clsid.Data3);
        std::memcpy(p + 88, entry.clsid.Data4, 8);
        LePut32(p + 96, entry.stateBits);
        LePut32(p + 100, entry.ctime.dwLowDateTime);
        LePut32(p + 104, entry.ctime.dwHighDateTime);
        LePut32(p + 108, entry.mtime.dwLowDateTime);
        LePut32(p + 112, entry.mtime.dwHighDateTime);
        if (entry.type != kTypeStorage) {
            LePut32(p + 116, entry.chain.empty() ? kEndOfChain : entry.chain[0]);
            LePut32(p + 120, static_cast<uint32_t>(entry.size));
        }
    }
    return data;
}

HRESULT CompoundFile::WriteChain(const std::vector<uint32_t>& chain,
                                 const std::vector<uint8_t>& data)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        HRESULT hr = WriteAt((uint64_t{chain[i]} + 1) * kSectorSize, data.data() + i * kSectorSize,
                             kSectorSize);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CompoundFile::Flush()
{
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    HRESULT hr = WriteTables();
    return FAILED(hr) ? hr : m_bytes->Flush();
}

HRESULT CompoundFile::WriteTables()
{
    SizeTables();

    std::vector<uint32_t> fat(m_fatSectors.size() * kTableEntries, kFreeSect);
    std::vector<uint32_t> miniFat(m_miniFatChain.size() * kTableEntries, kFreeSect);
    flushLink(&fat, m_dirChain);
    flushLink(&fat, m_miniFatChain);
    for (const DirEntry& entry : m_dir) {
        if (entry.type == kTypeStorage || entry.type == kTypeEmpty)
            continue;
        flushLink(entry.InMiniStream() ? &miniFat : &fat, entry.chain);
    }
    for (uint32_t sector : m_fatSectors)
        fat[sector] = kFatSect;
    for (uint32_t sector : m_difatSectors)
        fat[sector] = kDifSect;

    std::vector<uint8_t> table(m_fatSectors.size() * kSectorSize);
    for (size_t i = 0; i < m_fatSectors.size(); ++i)
        flushTable(fat, i * kTableEntries, table.data() + i * kSectorSize);
    std::vector<uint8_t> miniTable(m_miniFatChain.size() * kSectorSize);
    for (size_t i = 0; i < m_miniFatChain.size(); ++i)
        flushTable(miniFat, i * kTableEntries, miniTable.data() + i * kSectorSize);

    // The DIFAT lists the FAT sectors past the first 109 in sectors of 127 entries and a link.
    std::vector<uint32_t> difat(m_difatSectors.size() * kTableEntries, kFreeSect);
    for (size_t i = kHeaderDifat; i < m_fatSectors.size(); ++i) {
        size_t k = i - kHeaderDifat;
        size_t sector = k / (kTableEntries - 1);
        difat[sector * kTableEntries + k % (kTableEntries - 1)] = m_fatSectors[i];
    }
    for (size_t d = 0; d < m_difatSectors.size(); ++d) {
        difat[d * kTableEntries + kTableEntries - 1] =
            d + 1 < m_difatSectors.size() ? m_difatSectors[d + 1] : kEndOfChain;
    }
    std::vector<uint8_t> difatTable(m_difatSectors.size() * kSectorSize);
    for (size_t i = 0; i < m_difatSectors.size(); ++i)
        flushTable(difat, i * kTableEntries, difatTable.data() + i * kSectorSize);

    uint8_t header[kSectorSize] = {};
    std::memcpy(header, kSignature, sizeof(kSignature));
    LePut16(header + 0x18, 0x003E);
    LePut16(header + 0x1A, 3);
    LePut16(header + 0x1C, 0xFFFE);
    LePut16(header + 0x1E, 9);
    LePut16(header + 0x20, 6);
    LePut32(header + 0x2C, static_cast<uint32_t>(m_fatSectors.size()));
    LePut32(header + 0x30, m_dirChain[0]);
    LePut32(header + 0x38, kMiniStreamCutoff);
    LePut32(header + 0x3C, m_miniFatChain.empty() ? kEndOfChain : m_miniFatChain[0]);
    LePut32(header + 0x40, static_cast<uint32_t>(m_miniFatChain.size()));
    LePut32(header + 0x44, m_difatSectors.empty() ? kEndOfChain : m_difatSectors[0]);
    LePut32(header + 0x48, static_cast<uint32_t>(m_difatSectors.size()));
    for (uint32_t i = 0; i < kHeaderDifat; ++i)
        LePut32(header + 0x4C + 4 * i, i < m_fatSectors.size() ? m_fatSectors[i] : kFreeSect);

    HRESULT hr = WriteChain(m_dirChain, SerializeDirectory());
    if (SUCCEEDED(hr))
        hr = WriteChain(m_miniFatChain, miniTable);
    if (SUCCEEDED(hr))
        hr = WriteChain(m_difatSectors, difatTable);
    if (SUCCEEDED(hr))
        hr = WriteChain(m_fatSectors, table);
    if (SUCCEEDED(hr))
        hr = WriteAt(0, header, kSectorSize);
    if (FAILED(hr))
        return hr;
    // Free sectors at the end are cut off the file.
    m_used.resize(HighestUsedSector());
    m_freeHint = std::min(m_freeHint, m_used.size());
    ULARGE_INTEGER size;
    size.QuadPart = (uint64_t{m_used.size()} + 1) * kSectorSize;
    hr = m_bytes->SetSize(size);
    if (SUCCEEDED(hr))
        m_changed = false;
    return hr;
}

} // namespace ole_internal
