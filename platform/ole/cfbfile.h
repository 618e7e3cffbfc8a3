// The compound file engine: the directory, the allocation tables and the sector chains of one
// compound file on a byte array, kept in memory and written back by Flush.
//
// Internal to platform/ole. Stream data is read from and written to the byte array at once,
// sector by sector; the directory, the FAT, the mini FAT and the DIFAT live here and reach the
// byte array only through Flush, which rebuilds them from the chains. Every chain is held as the
// list of its sectors, exactly as long as the element's size needs.
#pragma once

#include "platform/ole/storage.h"
#include "platform/system/littleendian.h"

#include <map>
#include <string>
#include <vector>

namespace ole_internal {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kMaxNameUnits = 31;
constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFull; // sizes are 32-bit in version 3 files
constexpr uint32_t kNoStream = 0xFFFFFFFF;

enum EntryType : uint8_t { kTypeEmpty = 0, kTypeStorage = 1, kTypeStream = 2, kTypeRoot = 5 };

struct DirEntry {
    std::u16string name;
    std::u16string key; // the name upper-cased, for lookups and the directory order
    uint8_t type = kTypeEmpty;
    CLSID clsid = GUID_NULL;
    DWORD stateBits = 0;
    FILETIME ctime{};
    FILETIME mtime{};
    uint64_t size = 0;
    // Sectors of the data: mini sectors for a stream below the cutoff, regular sectors for a
    // larger stream and, for the root, the regular sectors of the mini stream.
    std::vector<uint32_t> chain;
    uint32_t parent = kNoStream;
    std::vector<uint32_t> children; // storages and the root only
    // The children by key, for lookups by name; where a damaged file holds a key twice, the
    // first child read keeps it.
    std::map<std::u16string, uint32_t> childByKey;

    bool IsStorage() const { return type == kTypeStorage || type == kTypeRoot; }
    bool InMiniStream() const { return type == kTypeStream && size < kMiniStreamCutoff; }
};

class CompoundFile {
public:
    // The byte array stays owned by the caller and must outlive the engine.
    CompoundFile(ILockBytes* bytes, bool writable) : m_bytes(bytes), m_writable(writable) {}

    // An empty compound file (root only), written at once.
    [[nodiscard]] HRESULT InitNew();
    // Reads and checks the header, tables and directory; STG_E_FILEALREADYEXISTS when the
    // array is not a compound file, STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT when damaged.
    [[nodiscard]] HRESULT Load();
    // Writes the directory and the tables and flushes the byte array.
    [[nodiscard]] HRESULT Flush();
    // Whether anything changed since the tables were last written.
    bool Changed() const { return m_changed; }

    bool Writable() const { return m_writable; }
    const DirEntry& Entry(uint32_t entry) const { return m_dir[entry]; }

    // The child of a storage with the name (compared without case), or kNoStream.
    uint32_t FindChild(uint32_t storage, const std::u16string& name) const;
    [[nodiscard]] HRESULT CreateChild(uint32_t storage, const std::u16string& name,
                                      EntryType type, uint32_t* entry);
    // Removes an element and, for a storage, everything below it.
    void Destroy(uint32_t entry);
    // Renames an element (the root included) and keeps its parent's index up to date.
    void Rename(uint32_t entry, const std::u16string& name);
    void SetClass(uint32_t entry, REFCLSID clsid)
    {
        m_dir[entry].clsid = clsid;
        m_changed = true;
    }
    // The element and every element below it.
    void CollectSubtree(uint32_t entry, std::vector<uint32_t>* out) const;

    [[nodiscard]] HRESULT ReadStream(uint32_t entry, uint64_t pos, void* buffer, uint32_t cb,
                                     uint32_t* read);
    // Writes inside or past the end (growing the stream; a gap reads as zero bytes).
    [[nodiscard]] HRESULT WriteStream(uint32_t entry, uint64_t pos, const void* buffer,
                                      uint32_t cb);
    // Grows (with zero bytes) or shortens a stream, moving it into or out of the mini stream
    // when it crosses the cutoff.
    [[nodiscard]] HRESULT SetStreamSize(uint32_t entry, uint64_t size);

private:
    // Sector allocation (regular and mini).
    uint32_t AllocSector();
    void FreeSector(uint32_t sector);
    uint32_t AllocMiniSector();
    void FreeMiniSector(uint32_t sector);
    void ResizeChain(std::vector<uint32_t>* chain, size_t count, bool mini);
    void ResizeData(DirEntry* entry, uint64_t size);
    // Resizes a stream's data without filling new bytes, moving it into or out of the mini
    // stream when the size crosses the cutoff.
    [[nodiscard]] HRESULT MoveAndResize(uint32_t entry, uint64_t size);
    uint32_t HighestUsedSector() const;
    // Adds a child to its storage's list and index; takes it out of the index.
    void LinkChild(uint32_t storage, uint32_t entry);
    void UnindexChild(uint32_t entry);

    // Raw transfers: regular sector runs and mini sectors.
    [[nodiscard]] HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t cb);
    [[nodiscard]] HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t cb);
    [[nodiscard]] HRESULT TransferData(const DirEntry& entry, uint64_t pos, uint8_t* buffer,
                                       uint32_t cb, bool write);
    [[nodiscard]] HRESULT ZeroData(const DirEntry& entry, uint64_t from, uint64_t to);
    [[nodiscard]] HRESULT WriteChain(const std::vector<uint32_t>& chain,
                                     const std::vector<uint8_t>& data);

    // Loading (cfbload.cpp).
    [[nodiscard]] HRESULT LoadFat(const uint8_t* header);
    [[nodiscard]] HRESULT LoadTableChain(uint32_t start, std::vector<uint32_t>* chain);
    [[nodiscard]] HRESULT LoadDirectory(uint32_t firstDirSector);
    [[nodiscard]] HRESULT LoadStreams(uint32_t firstMiniFat);
    [[nodiscard]] HRESULT WalkChain(const std::vector<uint32_t>& table, uint32_t start,
                                    uint32_t limit, uint64_t needed,
                                    std::vector<uint32_t>* chain) const;
    [[nodiscard]] HRESULT MarkUsed(std::vector<uint8_t>* used,
                                   const std::vector<uint32_t>& sectors) const;

    // Saving (cfbflush.cpp). WriteTables writes the directory and the tables without flushing
    // the byte array.
    [[nodiscard]] HRESULT WriteTables();
    void SizeTables();
    std::vector<uint8_t> SerializeDirectory();
    void BuildTree(uint32_t storage, std::vector<uint32_t>* left, std::vector<uint32_t>* right,
                   std::vector<uint32_t>* child, std::vector<uint8_t>* colour) const;

    ILockBytes* m_bytes;
    bool m_writable;
    uint64_t m_fileSectors = 0; // sectors present in the byte array when loaded

    std::vector<DirEntry> m_dir;
    std::vector<uint32_t> m_dirChain;
    std::vector<uint32_t> m_miniFatChain;
    std::vector<uint32_t> m_fatSectors;
    std::vector<uint32_t> m_difatSectors;

    // Allocation maps: one byte per regular sector and per mini sector, 1 when in use.
    std::vector<uint8_t> m_used;
    // While loading only: the FAT as read and the first sector of every entry.
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_loadStarts;
    std::vector<uint8_t> m_miniUsed;
    size_t m_freeHint = 0;
    size_t m_miniFreeHint = 0;
    // Every directory slot from 1 below this one is in use.
    size_t m_dirFreeHint = 1;
    bool m_changed = false;
};

// Element names: checked and converted between code page 1252 and UTF-16 (names.cpp).
// False for a null or empty name, one longer than 31 characters or one holding '/', '\', ':'
// or '!'.
bool NameFromAnsi(LPCOLESTR name, std::u16string* out);
std::string NameToAnsi(const std::u16string& name);
// The key of a name: its code units upper-cased. Names match when their keys are equal.
std::u16string NameKey(const std::u16string& name);
// The order of elements in a directory tree: shorter names first, then by their keys.
bool EntryLess(const DirEntry& a, const DirEntry& b);

// Little-endian field access for the stored records.
using platform::LeGet16;
using platform::LeGet32;
using platform::LePut16;
using platform::LePut32;

} // namespace ole_internal
