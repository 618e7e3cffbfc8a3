// The clipboard store shared by the program's instances: the snapshot's stored form, the
// conversion of clipboard handles, and the file in its private folder.
#include "platform/window/clipshare_internal.h"

#include "platform/gdi/metafile.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[8] = {'V', 'S', 'T', 'C', 'L', 'I', 'P', 'B'};
constexpr uint32_t kVersion = 1;
constexpr const char* kStoreName = "clipboard";
constexpr const char* kLockName = "clipboard.lock";

// The standard formats whose data is a plain global memory block.
bool isPlainStandardFormat(UINT format)
{
    switch (format) {
    case CF_TEXT:
    case CF_OEMTEXT:
    case CF_UNICODETEXT:
    case CF_DIB:
    case CF_HDROP:
        return true;
    default:
        return false;
    }
}

// The file last read or written, to see cheaply that it has not changed.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t modified = 0;

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
    }
};

FileStamp stampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

struct ShareState {
    std::string folder; // empty: not sharing
    FileStamp seen;     // the store as last read or written
    uint64_t sequence = 0;
};

ShareState& share()
{
    static ShareState s;
    return s;
}

// ---- Stored form

void put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put64(std::string& out, uint64_t value)
{
    put32(out, static_cast<uint32_t>(value));
    put32(out, static_cast<uint32_t>(value >> 32));
}

// Reads fields from the front of the bytes; every read checks what remains.
class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
    bool take(size_t count, std::string* out)
    {
        if (count > m_bytes.size() - m_at)
            return false;
        if (out)
            out->assign(m_bytes, m_at, count);
        m_at += count;
        return true;
    }
    bool u16(uint32_t* out) { return number(2, out); }
    bool u32(uint32_t* out) { return number(4, out); }
    bool u64(uint64_t* out)
    {
        uint32_t low = 0, high = 0;
        if (!u32(&low) || !u32(&high))
            return false;
        *out = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }
    size_t remaining() const { return m_bytes.size() - m_at; }

private:
    bool number(int width, uint32_t* out)
    {
        if (static_cast<size_t>(width) > remaining())
            return false;
        uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += static_cast<size_t>(width);
        *out = value;
        return true;
    }
    const std::string& m_bytes;
    size_t m_at = 0;
};

bool decodeEntry(Reader& in, ClipShareEntry* entry)
{
    uint32_t nameLength = 0, size = 0, mm = 0, xExt = 0, yExt = 0;
    if (!in.u32(&entry->format) || !in.u32(&entry->kind) || !in.u16(&nameLength) || nameLength > kClipShareMaxName ||
        !in.take(nameLength, &entry->name))
        return false;
    // A format is either standard (a number below the registered range) or named.
    if ((entry->format == 0) == entry->name.empty() || entry->format >= 0xC000)
        return false;
    if (entry->kind == ClipShareEntry::KindMetaFilePict) {
        if (!in.u32(&mm) || !in.u32(&xExt) || !in.u32(&yExt))
            return false;
        entry->mm = static_cast<int32_t>(mm);
        entry->xExt = static_cast<int32_t>(xExt);
        entry->yExt = static_cast<int32_t>(yExt);
    } else if (entry->kind != ClipShareEntry::KindGlobal && entry->kind != ClipShareEntry::KindEnhMetaFile) {
        return false;
    }
    return in.u32(&size) && in.take(size, &entry->bytes);
}

// ---- The folder

// The folder is usable when it is a real folder of this user that nobody else may enter.
bool isPrivateFolder(const std::string& folder)
{
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// Holds the store's lock while it lives, so that writers take their turns.
class StoreLock {
public:
    explicit StoreLock(const std::string& folder)
    {
        const std::string path = folder + "/" + kLockName;
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The store's bytes and stamp; false when it is missing, not a regular file of this user, or
// larger than a snapshot may be.
bool readStore(const std::string& folder, std::string* bytes, FileStamp* stamp)
{
    const std::string path = folder + "/" + kStoreName;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= kClipShareMaxFile;
    if (ok) {
        *stamp = stampOf(info);
        bytes->resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            ok = got > 0;
            if (ok)
                done += static_cast<size_t>(got);
        }
    }
    close(fd);
    return ok;
}

// Writes the bytes to a new file beside the store and renames it over the store.
bool replaceStore(const std::string& folder, const std::string& bytes, FileStamp* stamp)
{
    std::string temporary = folder + "/" + kStoreName + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
            done += static_cast<size_t>(put);
    }
    struct stat info;
    ok = ok && fstat(fd, &info) == 0;
    if (ok)
        *stamp = stampOf(info);
    close(fd);
    const std::string path = folder + "/" + kStoreName;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string ClipShareEncode(const ClipShareSnapshot& snapshot)
{
    std::string out(kMagic, sizeof kMagic);
    put32(out, kVersion);
    put32(out, snapshot.pid);
    put64(out, snapshot.sequence);
    put64(out, snapshot.hostText);
    put32(out, static_cast<uint32_t>(snapshot.entries.size()));
    for (const ClipShareEntry& entry : snapshot.entries) {
        put32(out, entry.format);
        put32(out, entry.kind);
        out += static_cast<char>(entry.name.size() & 0xFF);
        out += static_cast<char>((entry.name.size() >> 8) & 0xFF);
        out += entry.name;
        if (entry.kind == ClipShareEntry::KindMetaFilePict) {
            put32(out, static_cast<uint32_t>(entry.mm));
            put32(out, static_cast<uint32_t>(entry.xExt));
            put32(out, static_cast<uint32_t>(entry.yExt));
        }
        put32(out, static_cast<uint32_t>(entry.bytes.size()));
        out += entry.bytes;
    }
    return out;
}

bool ClipShareDecode(const std::string& bytes, ClipShareSnapshot* out)
{
    *out = ClipShareSnapshot();
    ClipShareSnapshot snapshot;
    Reader in(bytes);
    std::string magic;
    uint32_t version = 0, count = 0;
    if (bytes.size() > kClipShareMaxFile || !in.take(sizeof kMagic, &magic) ||
        magic != std::string(kMagic, sizeof kMagic) || !in.u32(&version) || version != kVersion ||
        !in.u32(&snapshot.pid) || !in.u64(&snapshot.sequence) || !in.u64(&snapshot.hostText) || !in.u32(&count) ||
        count > kClipShareMaxEntries)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        ClipShareEntry entry;
        if (!decodeEntry(in, &entry))
            return false;
        snapshot.entries.push_back(std::move(entry));
    }
    if (!in.atEnd())
        return false;
    *out = std::move(snapshot);
    return true;
}

uint64_t ClipShareDigest(const std::string& text)
{
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : text) {
        digest ^= c;
        digest *= 1099511628211ull;
    }
    return digest;
}

bool ClipShareFromHandle(UINT format, HANDLE data, ClipShareEntry* out)
{
    *out = ClipShareEntry();
    if (!data)
        return false;
    if (format >= 0xC000) {
        char name[kClipShareMaxName + 1] = {};
        if (GetClipboardFormatName(format, name, sizeof name) <= 0)
            return false;
        out->name = name;
    } else if (isPlainStandardFormat(format) || format == CF_METAFILEPICT || format == CF_ENHMETAFILE) {
        out->format = format;
    } else {
        return false;
    }
    if (format == CF_ENHMETAFILE) {
        auto metafile = static_cast<HENHMETAFILE>(data);
        const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
        out->kind = ClipShareEntry::KindEnhMetaFile;
        out->bytes.resize(size);
        return size > 0 && GetEnhMetaFileBits(metafile, size, reinterpret_cast<LPBYTE>(out->bytes.data())) == size;
    }
    const size_t size = GlobalSize(data);
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (!bytes)
        return false;
    bool ok = true;
    if (format == CF_METAFILEPICT) {
        METAFILEPICT picture = {};
        ok = size >= sizeof picture;
        if (ok) {
            std::memcpy(&picture, bytes, sizeof picture);
            const UINT bits = picture.hMF ? GetMetaFileBitsEx(picture.hMF, 0, nullptr) : 0;
            out->kind = ClipShareEntry::KindMetaFilePict;
            out->mm = picture.mm;
            out->xExt = picture.xExt;
            out->yExt = picture.yExt;
            out->bytes.resize(bits);
            ok = bits > 0 && GetMetaFileBitsEx(picture.hMF, bits, out->bytes.data()) == bits;
        }
    } else {
        out->bytes.assign(bytes, size);
    }
    GlobalUnlock(data);
    return ok;
}

bool ClipShareToHandle(const ClipShareEntry& entry, UINT* format, HANDLE* data)
{
    *format = 0;
    *data = nullptr;
    UINT local = entry.format;
    if (!entry.name.empty())
        local = RegisterClipboardFormat(entry.name.c_str());
    const bool expected = (local >= 0xC000 && entry.kind == ClipShareEntry::KindGlobal) ||
                          (isPlainStandardFormat(local) && entry.kind == ClipShareEntry::KindGlobal) ||
                          (local == CF_METAFILEPICT && entry.kind == ClipShareEntry::KindMetaFilePict) ||
                          (local == CF_ENHMETAFILE && entry.kind == ClipShareEntry::KindEnhMetaFile);
    if (!expected || entry.bytes.size() > 0xFFFFFFFFu)
        return false;
    const auto* bits = reinterpret_cast<const BYTE*>(entry.bytes.data());
    const UINT size = static_cast<UINT>(entry.bytes.size());
    if (local == CF_ENHMETAFILE) {
        HENHMETAFILE metafile = SetEnhMetaFileBits(size, bits);
        *data = metafile;
    } else if (local == CF_METAFILEPICT) {
        HMETAFILE metafile = SetMetaFileBitsEx(size, bits);
        if (!metafile)
            return false;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
        auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
        if (!picture) {
            if (block)
                GlobalFree(block);
            DeleteMetaFile(metafile);
            return false;
        }
        picture->mm = entry.mm;
        picture->xExt = entry.xExt;
        picture->yExt = entry.yExt;
        picture->hMF = metafile;
        GlobalUnlock(block);
        *data = block;
    } else {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, entry.bytes.size());
        void* bytes = block ? GlobalLock(block) : nullptr;
        if (!bytes) {
            if (block)
                GlobalFree(block);
            return false;
        }
        std::memcpy(bytes, entry.bytes.data(), entry.bytes.size());
        GlobalUnlock(block);
        *data = block;
    }
    if (!*data)
        return false;
    *format = local;
    return true;
}

bool ClipShareActive()
{
    return !share().folder.empty();
}

bool ClipShareWrite(std::vector<ClipShareEntry> entries, uint64_t hostText)
{
    ShareState& s = share();
    if (s.folder.empty())
        return false;
    StoreLock lock(s.folder);
    if (!lock.held())
        return false;
    // The next number after the store's, whoever wrote it; a damaged store starts over.
    ClipShareSnapshot snapshot;
    std::string current;
    FileStamp stamp;
    ClipShareSnapshot previous;
    if (readStore(s.folder, &current, &stamp) && ClipShareDecode(current, &previous))
        snapshot.sequence = previous.sequence;
    snapshot.sequence = std::max(snapshot.sequence, s.sequence) + 1;
    snapshot.pid = static_cast<uint32_t>(getpid());
    snapshot.hostText = hostText;
    // Formats beyond the file's limit stay in this process.
    uint64_t total = 64;
    for (ClipShareEntry& entry : entries) {
        const uint64_t size = entry.bytes.size() + entry.name.size() + 32;
        if (snapshot.entries.size() >= kClipShareMaxEntries || total + size > kClipShareMaxFile)
            continue;
        total += size;
        snapshot.entries.push_back(std::move(entry));
    }
    if (!replaceStore(s.folder, ClipShareEncode(snapshot), &stamp))
        return false;
    s.seen = stamp;
    s.sequence = snapshot.sequence;
    return true;
}

bool ClipShareReadNewer(ClipShareSnapshot* out)
{
    ShareState& s = share();
    if (s.folder.empty())
        return false;
    const std::string path = s.folder + "/" + kStoreName;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || stampOf(info) == s.seen)
        return false;
    std::string bytes;
    FileStamp stamp;
    if (!readStore(s.folder, &bytes, &stamp))
        return false;
    s.seen = stamp;
    ClipShareSnapshot snapshot;
    if (!ClipShareDecode(bytes, &snapshot))
        return false;
    // This process's own latest write, seen again, is nothing new.
    if (snapshot.pid == static_cast<uint32_t>(getpid()) && snapshot.sequence == s.sequence)
        return false;
    s.sequence = std::max(s.sequence, snapshot.sequence);
    *out = std::move(snapshot);
    return true;
}

bool ClipboardShare(const std::string& folder)
{
    ShareState& s = share();
    std::string chosen = folder;
    if (chosen.empty()) {
        chosen = TempHostFolder();
        if (chosen.empty())
            return false;
        chosen += "/clipboard";
    }
    if (mkdir(chosen.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (lstat(chosen.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
        (info.st_mode & 077) != 0)
        chmod(chosen.c_str(), 0700);
    if (!isPrivateFolder(chosen))
        return false;
    s = ShareState();
    s.folder = chosen;
    return true;
}

void ClipboardStopSharing()
{
    share() = ShareState();
}

} // namespace platform
