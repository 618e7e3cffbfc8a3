// Behaviour of storages and streams through the interfaces, in memory and in files.
#include "oletest.h"

#include "platform/ole/taskmem.h"
#include "platform/system/globalmem.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace oletest;

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// A compound file in memory: create, fill, commit and reopen.
class MemoryStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, m_bytes.out()));
        ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(m_bytes.get(), kCreate, 0, m_root.out()));
    }
    void Reopen(DWORD mode = kOpenRW)
    {
        ASSERT_EQ(S_OK, m_root->Commit(STGC_DEFAULT));
        m_root.reset();
        ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(m_bytes.get(), nullptr, mode, nullptr, 0,
                                                   m_root.out()));
    }
    uint64_t ArraySize()
    {
        STATSTG stat{};
        EXPECT_EQ(S_OK, m_bytes->Stat(&stat, STATFLAG_NONAME));
        return stat.cbSize.QuadPart;
    }

    Ref<ILockBytes> m_bytes;
    Ref<IStorage> m_root;
};

TEST_F(MemoryStorageTest, StreamsOfEverySizeClassSurviveReopening)
{
    // Sizes around the mini sector, the sector and the mini stream cutoff.
    const size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 100000};
    for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i)
        PutStream(m_root.get(), ("S" + std::to_string(i)).c_str(), Pattern(sizes[i], i));
    Ref<IStorage> sub;
    ASSERT_EQ(S_OK, m_root->CreateStorage("Sub", kCreate, 0, 0, sub.out()));
    PutStream(sub.get(), "Inner", Pattern(300, 99));
    sub.reset();
    std::string before = Listing(m_root.get());

    Reopen();
    EXPECT_EQ(before, Listing(m_root.get()));
    for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i)
        EXPECT_EQ(Pattern(sizes[i], i), GetStream(m_root.get(), ("S" + std::to_string(i)).c_str()));
}

TEST_F(MemoryStorageTest, ResizingAcrossTheCutoffKeepsTheBytes)
{
    // Each step resizes the stream and checks the expected content, also after reopening.
    struct Step {
        size_t size;
        const char* what;
    };
    const Step steps[] = {{100, "mini"},          {5000, "mini to regular"}, {4096, "at cutoff"},
                          {4095, "back to mini"}, {9000, "regular again"},   {10, "shrunk"},
                          {0, "empty"},           {70000, "large"}};
    std::string expected = Pattern(100, 7);
    PutStream(m_root.get(), "S", expected);
    for (const Step& step : steps) {
        {
            Ref<IStream> stream;
            ASSERT_EQ(S_OK, m_root->OpenStream("S", nullptr, kOpenRW, 0, stream.out()));
            ULARGE_INTEGER size;
            size.QuadPart = step.size;
            ASSERT_EQ(S_OK, stream->SetSize(size)) << step.what;
        }
        expected.resize(step.size, '\0');
        EXPECT_EQ(expected, GetStream(m_root.get(), "S")) << step.what;
        Reopen();
        EXPECT_EQ(expected, GetStream(m_root.get(), "S")) << step.what << " after reopening";
        // New bytes over the whole stream for the next step.
        expected = Pattern(step.size, static_cast<uint32_t>(step.size));
        PutStream(m_root.get(), "S", expected);
    }
}

TEST_F(MemoryStorageTest, SeekReadAndWriteFollowTheStreamRules)
{
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, m_root->CreateStream("S", kCreate, 0, 0, stream.out()));
    LARGE_INTEGER move;
    ULARGE_INTEGER position;
    // Writing past the end leaves a gap of zero bytes.
    move.QuadPart = 10;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, &position));
    ASSERT_EQ(S_OK, stream->Write("abc", 3, nullptr));
    move.QuadPart = 0;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_END, &position));
    EXPECT_EQ(13u, position.QuadPart);
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, nullptr));
    EXPECT_EQ(std::string(10, '\0') + "abc", GetStream(stream.get()));
    // Reading at the end gives nothing and succeeds.
    char byte = 0;
    ULONG read = 7;
    EXPECT_EQ(S_OK, stream->Read(&byte, 1, &read));
    EXPECT_EQ(0u, read);
    // Before the start is refused and the position stays.
    move.QuadPart = -14;
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, STREAM_SEEK_END, nullptr));
    move.QuadPart = -2;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(11u, position.QuadPart);
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, 3, nullptr));
    // SetSize keeps the position.
    ULARGE_INTEGER size;
    size.QuadPart = 5;
    ASSERT_EQ(S_OK, stream->SetSize(size));
    move.QuadPart = 0;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(11u, position.QuadPart);
    STATSTG stat{};
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_STREQ("S", stat.pwcsName);
    EXPECT_EQ(DWORD{STGTY_STREAM}, stat.type);
    EXPECT_EQ(5u, stat.cbSize.QuadPart);
    CoTaskMemFree(stat.pwcsName);
}

TEST_F(MemoryStorageTest, ElementCallsReportTheirErrors)
{
    PutStream(m_root.get(), "Contents", "x");
    Ref<IStorage> sub;
    ASSERT_EQ(S_OK, m_root->CreateStorage("Item", kCreate, 0, 0, sub.out()));
    sub.reset();
    Ref<IStream> held;
    ASSERT_EQ(S_OK, m_root->OpenStream("Contents", nullptr, kOpenRW, 0, held.out()));

    // Each call gets a fresh stream and storage out-pointer; neither may be set on failure.
    using Call = std::function<HRESULT(IStorage*, IStream**, IStorage**)>;
    struct Case {
        const char* what;
        Call call;
        HRESULT expected;
    };
    const DWORD noCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    const DWORD shared = STGM_READWRITE | STGM_SHARE_DENY_WRITE;
    const Case cases[] = {
        {"create existing without STGM_CREATE",
         [&](IStorage* s, IStream** o, IStorage**) {
             return s->CreateStream("Item", noCreate, 0, 0, o);
         },
         STG_E_FILEALREADYEXISTS},
        {"open missing stream",
         [](IStorage* s, IStream** o, IStorage**) {
             return s->OpenStream("Missing", nullptr, kOpenRead, 0, o);
         },
         STG_E_FILENOTFOUND},
        {"open a storage as a stream",
         [](IStorage* s, IStream** o, IStorage**) {
             return s->OpenStream("Item", nullptr, kOpenRead, 0, o);
         },
         STG_E_FILENOTFOUND},
        {"open a stream as a storage",
         [](IStorage* s, IStream**, IStorage** o) {
             return s->OpenStorage("Contents", nullptr, kOpenRead, nullptr, 0, o);
         },
         STG_E_FILENOTFOUND},
        {"open a stream twice",
         [](IStorage* s, IStream** o, IStorage**) {
             return s->OpenStream("CONTENTS", nullptr, kOpenRead, 0, o);
         },
         STG_E_ACCESSDENIED},
        {"replace an open stream",
         [](IStorage* s, IStream** o, IStorage**) {
             return s->CreateStream("Contents", kCreate, 0, 0, o);
         },
         STG_E_ACCESSDENIED},
        {"stream without exclusive sharing",
         [&](IStorage* s, IStream** o, IStorage**) {
             return s->CreateStream("New", shared, 0, 0, o);
         },
         STG_E_INVALIDFLAG},
        {"storage without exclusive sharing",
         [&](IStorage* s, IStream**, IStorage** o) {
             return s->OpenStorage("Item", nullptr, shared, nullptr, 0, o);
         },
         STG_E_INVALIDFLAG},
        {"destroy missing",
         [](IStorage* s, IStream**, IStorage**) { return s->DestroyElement("Missing"); },
         STG_E_FILENOTFOUND},
        {"rename onto existing",
         [](IStorage* s, IStream**, IStorage**) { return s->RenameElement("Item", "contents"); },
         STG_E_FILEALREADYEXISTS},
        {"rename an open stream",
         [](IStorage* s, IStream**, IStorage**) { return s->RenameElement("Contents", "Other"); },
         STG_E_ACCESSDENIED},
    };
    for (const Case& c : cases) {
        Ref<IStream> stream;
        Ref<IStorage> storage;
        EXPECT_EQ(c.expected, c.call(m_root.get(), stream.out(), storage.out())) << c.what;
        EXPECT_FALSE(stream) << c.what;
        EXPECT_FALSE(storage) << c.what;
    }
    const char* const badNames[] = {"", nullptr, "abcdefghijklmnopqrstuvwxyz012345", "a/b",
                                    "a\\b", "a:b", "a!b"};
    for (const char* name : badNames) {
        const std::string shown = name != nullptr ? name : "(null)";
        Ref<IStream> stream;
        Ref<IStorage> storage;
        EXPECT_EQ(STG_E_INVALIDNAME, m_root->CreateStream(name, kCreate, 0, 0, stream.out()))
            << shown;
        EXPECT_EQ(STG_E_INVALIDNAME, m_root->CreateStorage(name, kCreate, 0, 0, storage.out()))
            << shown;
        EXPECT_EQ(STG_E_INVALIDNAME, m_root->OpenStream(name, nullptr, kOpenRead, 0, stream.out()))
            << shown;
        EXPECT_FALSE(stream);
        EXPECT_FALSE(storage);
    }
    // The longest valid name has 31 characters.
    PutStream(m_root.get(), "abcdefghijklmnopqrstuvwxyz01234", "y");
}

TEST_F(MemoryStorageTest, NamesCompareWithoutCaseAndKeepCodePage1252)
{
    const std::string accented = "Caf\xE9 \x80 \x8A";
    PutStream(m_root.get(), "Bitmap00000003", "bits");
    PutStream(m_root.get(), accented.c_str(), "accented");
    EXPECT_EQ("bits", GetStream(m_root.get(), "BITMAP00000003"));
    EXPECT_EQ("accented", GetStream(m_root.get(), "CAF\xC9 \x80 \x9A")); // é/É, š/Š
    Reopen();
    Ref<IEnumSTATSTG> items;
    ASSERT_EQ(S_OK, m_root->EnumElements(0, nullptr, 0, items.out()));
    STATSTG stat[3];
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, items->Next(3, stat, &fetched));
    ASSERT_EQ(2u, fetched);
    // Shorter names come first.
    EXPECT_EQ(accented, stat[0].pwcsName);
    EXPECT_STREQ("Bitmap00000003", stat[1].pwcsName);
    EXPECT_EQ(8u, stat[0].cbSize.QuadPart);
    for (ULONG i = 0; i < fetched; ++i)
        CoTaskMemFree(stat[i].pwcsName);
}

TEST_F(MemoryStorageTest, DestroyRenameAndEnumerate)
{
    Ref<IStorage> item;
    ASSERT_EQ(S_OK, m_root->CreateStorage("Item", kCreate, 0, 0, item.out()));
    PutStream(item.get(), "Native", Pattern(6000, 1));
    Ref<IStorage> deep;
    ASSERT_EQ(S_OK, item->CreateStorage("Deep", kCreate, 0, 0, deep.out()));
    PutStream(deep.get(), "Leaf", "leaf");
    Ref<IStream> open;
    ASSERT_EQ(S_OK, deep->OpenStream("Leaf", nullptr, kOpenRW, 0, open.out()));
    // Written after the item, so that the item's sectors lie in the middle of the file.
    PutStream(m_root.get(), "Keep", Pattern(6000, 9));

    // Destroying a storage takes everything below it; objects open there are reverted.
    ASSERT_EQ(S_OK, m_root->DestroyElement("item"));
    char byte;
    EXPECT_EQ(STG_E_REVERTED, open->Read(&byte, 1, nullptr));
    EXPECT_EQ(STG_E_REVERTED, deep->CreateStream("X", kCreate, 0, 0, open.out()));
    EXPECT_EQ(STG_E_REVERTED, item->Commit(STGC_DEFAULT));
    ASSERT_EQ(S_OK, m_root->RenameElement("Keep", "Kept"));
    Reopen();
    EXPECT_EQ(FileLine("Kept", Pattern(6000, 9)), Listing(m_root.get()));
    // The freed sectors are used again: a new 6000-byte stream does not grow the file.
    uint64_t size = ArraySize();
    PutStream(m_root.get(), "Again", Pattern(6000, 2));
    Reopen();
    EXPECT_EQ(size, ArraySize());
}

TEST_F(MemoryStorageTest, StorageStatAndClass)
{
    const CLSID clsid = {0x83158FE1, 0x9B13, 0x101B,
                         {0x84, 0xC5, 0x04, 0x02, 0x1C, 0x00, 0x94, 0x02}};
    Ref<IStorage> item;
    ASSERT_EQ(S_OK, m_root->CreateStorage("Item", kCreate, 0, 0, item.out()));
    ASSERT_EQ(S_OK, WriteClassStg(item.get(), clsid));
    item.reset();
    Reopen();
    ASSERT_EQ(S_OK, m_root->OpenStorage("ITEM", nullptr, kOpenRead, nullptr, 0, item.out()));
    CLSID read = GUID_NULL;
    ASSERT_EQ(S_OK, ReadClassStg(item.get(), &read));
    EXPECT_TRUE(IsEqualCLSID(clsid, read));
    STATSTG stat{};
    ASSERT_EQ(S_OK, item->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_STREQ("Item", stat.pwcsName); // the stored name, not the one asked for
    CoTaskMemFree(stat.pwcsName);
    ASSERT_EQ(S_OK, item->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(nullptr, stat.pwcsName);
    EXPECT_EQ(DWORD{STGTY_STORAGE}, stat.type);
    EXPECT_EQ(kOpenRead, stat.grfMode);
    // A storage opened for reading refuses changes.
    EXPECT_EQ(STG_E_ACCESSDENIED, item->SetClass(GUID_NULL));
    Ref<IStream> stream;
    EXPECT_EQ(STG_E_ACCESSDENIED, item->CreateStream("S", kCreate, 0, 0, stream.out()));
}

TEST_F(MemoryStorageTest, TransactedRootCommitsOrDropsItsChanges)
{
    PutStream(m_root.get(), "Contents", "first");
    Reopen(kOpenRW | STGM_TRANSACTED);
    PutStream(m_root.get(), "Contents", Pattern(9000, 3));
    PutStream(m_root.get(), "Bitmap00000000", "new");
    Ref<IStream> open;
    ASSERT_EQ(S_OK, m_root->OpenStream("Contents", nullptr, kOpenRW, 0, open.out()));

    // Revert returns to the committed state and reverts what was open.
    ASSERT_EQ(S_OK, m_root->Revert());
    EXPECT_EQ(STG_E_REVERTED, open->Write("x", 1, nullptr));
    EXPECT_EQ(FileLine("Contents", "first"), Listing(m_root.get()));

    // Changes made after the Revert are committed.
    PutStream(m_root.get(), "Contents", Pattern(9000, 4));
    ASSERT_EQ(S_OK, m_root->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT));
    PutStream(m_root.get(), "Dropped", "never committed");
    m_root.reset();
    ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(m_bytes.get(), nullptr, kOpenRead, nullptr, 0,
                                               m_root.out()));
    EXPECT_EQ(Pattern(9000, 4), GetStream(m_root.get(), "Contents"));
    Ref<IStream> dropped;
    EXPECT_EQ(STG_E_FILENOTFOUND,
              m_root->OpenStream("Dropped", nullptr, kOpenRead, 0, dropped.out()));
}

TEST_F(MemoryStorageTest, ObjectsOutlivingTheRootAreReverted)
{
    PutStream(m_root.get(), "S", "data");
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, m_root->OpenStream("S", nullptr, kOpenRW, 0, stream.out()));
    m_root.reset();
    char byte;
    EXPECT_EQ(STG_E_REVERTED, stream->Read(&byte, 1, nullptr));
    stream.reset();
    // The direct root wrote its tables on its last Release.
    ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(m_bytes.get(), nullptr, kOpenRead, nullptr, 0,
                                               m_root.out()));
    EXPECT_EQ("data", GetStream(m_root.get(), "S"));
}

// A byte array that cannot grow past a limit, as on a full disk (growing the size alone works,
// as a sparse file does; writing the bytes fails).
class FullDiskLockBytes final : public ILockBytes {
public:
    FullDiskLockBytes(ILockBytes* inner, uint64_t limit) : m_inner(inner), m_limit(limit) {}
    HRESULT QueryInterface(REFIID, void** ppvObject) override
    {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; } // lives on the test's stack
    HRESULT ReadAt(ULARGE_INTEGER at, void* pv, ULONG cb, ULONG* read) override
    {
        return m_inner->ReadAt(at, pv, cb, read);
    }
    HRESULT WriteAt(ULARGE_INTEGER at, const void* pv, ULONG cb, ULONG* written) override
    {
        if (at.QuadPart + cb > m_limit)
            return STG_E_MEDIUMFULL;
        return m_inner->WriteAt(at, pv, cb, written);
    }
    HRESULT Flush() override { return m_inner->Flush(); }
    HRESULT SetSize(ULARGE_INTEGER cb) override { return m_inner->SetSize(cb); }
    HRESULT Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }

private:
    ILockBytes* m_inner;
    uint64_t m_limit;
    ULONG m_refs = 1;
};

TEST_F(MemoryStorageTest, CommitThatRunsOutOfSpaceKeepsTheCommittedFile)
{
    PutStream(m_root.get(), "Contents", Pattern(9000, 1));
    PutStream(m_root.get(), "Bitmap00000000", Pattern(20000, 2));
    Reopen(kOpenRead);
    const std::string before = Listing(m_root.get());
    m_root.reset();

    FullDiskLockBytes full(m_bytes.get(), ArraySize() + 1024);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(&full, nullptr, kOpenRW | STGM_TRANSACTED,
                                                   nullptr, 0, root.out()));
        // Changes in place and a new stream that needs more room than there is.
        PutStream(root.get(), "Contents", Pattern(9000, 3));
        PutStream(root.get(), "Bitmap00000001", Pattern(100000, 4));
        EXPECT_EQ(STG_E_MEDIUMFULL, root->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT));
    }
    ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(m_bytes.get(), nullptr, kOpenRead, nullptr, 0,
                                               m_root.out()));
    EXPECT_EQ(before, Listing(m_root.get()));
}

TEST(GlobalMemoryStorageTest, StorageTravelsInAGlobalBlock)
{
    // As on the clipboard: a storage built in a global block is opened again from the block.
    HGLOBAL memory = nullptr;
    {
        Ref<ILockBytes> bytes;
        ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, FALSE, bytes.out()));
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.out()));
        PutStream(root.get(), "Contents", Pattern(7000, 1));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        root.reset();
        ASSERT_EQ(S_OK, GetHGlobalFromILockBytes(bytes.get(), &memory));
        ASSERT_NE(nullptr, memory);
        Ref<IStorage> again;
        EXPECT_EQ(STG_E_FILEALREADYEXISTS,
                  StgCreateDocfileOnILockBytes(bytes.get(), kOpenRW, 0, again.out()));
    }
    Ref<ILockBytes> bytes;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(memory, TRUE, bytes.out()));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpenRead, nullptr, 0,
                                               root.out()));
    EXPECT_EQ(Pattern(7000, 1), GetStream(root.get(), "Contents"));
}

TEST(StorageFileTest, TransactedNewFileRevertsToEmpty)
{
    std::string dir = TestDir("transacted_new");
    std::string path = dir + "/doc.vst";
    WriteFile(path, "old");
    {
        // Over an existing file, abandoned: the old file stays.
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, root.out()));
        PutStream(root.get(), "Contents", "abandoned");
    }
    EXPECT_EQ("old", ReadFile(path));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate | STGM_TRANSACTED, 0, root.out()));
    PutStream(root.get(), "Contents", "reverted");
    ASSERT_EQ(S_OK, root->Revert());
    EXPECT_EQ("", Listing(root.get()));
    PutStream(root.get(), "Contents", "kept");
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root.reset();
    EXPECT_EQ(std::vector<std::string>{"doc.vst"}, ListDir(dir));
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(FileLine("Contents", "kept"), Listing(root.get()));
}

TEST(StorageFileTest, TenMegabyteStreamUsesTheDifat)
{
    std::string dir = TestDir("difat");
    std::string path = dir + "/big.vst";
    const std::string big = Pattern(10 * 1024 * 1024, 5);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, root->CreateStream("Big", kCreate, 0, 0, stream.out()));
        // Written in uneven pieces, as an archive with a small buffer does.
        for (size_t done = 0; done < big.size();) {
            ULONG take = static_cast<ULONG>(std::min<size_t>(big.size() - done, 5000));
            ASSERT_EQ(S_OK, stream->Write(big.data() + done, take, nullptr));
            done += take;
        }
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    // More than 109 FAT sectors: the header points at a DIFAT sector.
    std::string file = ReadFile(path);
    ASSERT_GE(file.size(), 512u);
    EXPECT_NE(0xFFFFFFFEu, *reinterpret_cast<const uint32_t*>(file.data() + 0x44));
    EXPECT_GT(*reinterpret_cast<const uint32_t*>(file.data() + 0x2C), 109u);

    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(Crc32(big), Crc32(GetStream(root.get(), "Big")));
}

// The whole of an open stream, read from its start.
std::string WholeStream(IStream* stream)
{
    LARGE_INTEGER start{};
    EXPECT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
    return GetStream(stream);
}

// The same changes to a root in global memory and to one in a file that no other open may read
// (whose writes wait in memory until they pass a bound, are flushed or the file is let go); the
// bytes each gives are compared by the caller. Everything read back meanwhile is checked, so
// reads of bytes still waiting see them.
void WriteEveryKindOfChange(IStorage* root, bool commitLast)
{
    Ref<IStream> small, grown, other;
    ASSERT_EQ(S_OK, root->CreateStream("Small", kCreate, 0, 0, small.out()));
    ASSERT_EQ(S_OK, root->CreateStream("Grown", kCreate, 0, 0, grown.out()));
    ASSERT_EQ(S_OK, root->CreateStream("Other", kCreate, 0, 0, other.out()));
    const std::string a = Pattern(300, 1), b = Pattern(9000, 2), c = Pattern(5000, 3);
    // Writes taking turns between the streams, as an archive writes its pictures' streams while
    // its own grows: the grown stream crosses into regular sectors in uneven pieces.
    for (size_t done = 0; done < b.size(); done += 700) {
        ULONG take = static_cast<ULONG>(std::min<size_t>(700, b.size() - done));
        ASSERT_EQ(S_OK, grown->Write(b.data() + done, take, nullptr));
        ASSERT_EQ(S_OK, small->Write(a.data() + done % a.size(), 1, nullptr));
        if (done < c.size()) {
            ULONG part = std::min<ULONG>(take, static_cast<ULONG>(c.size() - done));
            ASSERT_EQ(S_OK, other->Write(c.data() + done, part, nullptr));
        }
    }
    EXPECT_TRUE(b == WholeStream(grown.get()));
    // Overwritten inside, cut back below the cutoff and grown again with zeros.
    LARGE_INTEGER at{};
    at.QuadPart = 4090;
    ASSERT_EQ(S_OK, grown->Seek(at, STREAM_SEEK_SET, nullptr));
    ASSERT_EQ(S_OK, grown->Write("overwritten", 11, nullptr));
    ULARGE_INTEGER size{};
    size.QuadPart = 3000;
    ASSERT_EQ(S_OK, other->SetSize(size));
    size.QuadPart = 12000;
    ASSERT_EQ(S_OK, other->SetSize(size));
    EXPECT_TRUE(c.substr(0, 3000) + std::string(9000, '\0') == WholeStream(other.get()));
    std::string expected = b;
    expected.replace(4090, 11, "overwritten");
    EXPECT_TRUE(expected == WholeStream(grown.get()));
    small.reset();
    ASSERT_EQ(S_OK, root->DestroyElement("Small"));
    // More than the file keeps waiting: part of it is written out on the way.
    PutStream(root, "Large", Pattern(6 * 1024 * 1024, 4));
    EXPECT_EQ(Crc32(Pattern(6 * 1024 * 1024, 4)), Crc32(GetStream(root, "Large")));
    Ref<IStorage> child;
    ASSERT_EQ(S_OK, root->CreateStorage("Child", kCreate, 0, 0, child.out()));
    PutStream(child.get(), "Inner", Pattern(2000, 5));
    child.reset();
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    // A stream written at the end and dropped before the next commit, which cuts the file
    // before its sectors.
    PutStream(root, "Dropped", Pattern(100000, 7));
    ASSERT_EQ(S_OK, root->DestroyElement("Dropped"));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    // After the commit, a last change that only letting the file go writes out.
    PutStream(root, "Late", Pattern(7000, 6));
    if (commitLast) {
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
}

TEST(StorageFileTest, FileWritesWaitingInMemoryGiveTheBytesOfDirectWrites)
{
    for (bool commitLast : {true, false}) {
        SCOPED_TRACE(commitLast ? "committed at the end" : "let go without a last commit");
        Ref<ILockBytes> bytes;
        ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()));
        {
            Ref<IStorage> root;
            ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.out()));
            WriteEveryKindOfChange(root.get(), commitLast);
        }
        std::string path = TestDir("writeback") + "/doc.vst";
        {
            Ref<IStorage> root;
            ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
            WriteEveryKindOfChange(root.get(), commitLast);
        }
        STATSTG stat{};
        ASSERT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
        std::string memory(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
        ULONG read = 0;
        ULARGE_INTEGER zero{};
        ASSERT_EQ(S_OK, bytes->ReadAt(zero, memory.data(), static_cast<ULONG>(memory.size()), &read));
        ASSERT_EQ(memory.size(), read);
        const std::string file = ReadFile(path);
        EXPECT_EQ(memory.size(), file.size());
        EXPECT_TRUE(memory == file);
    }
}

TEST(StorageFileTest, ReadOnlyOpenNeverChangesTheFile)
{
    std::string path = TestDir("readonly") + "/doc.vst";
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        PutStream(root.get(), "Contents", Pattern(20000, 1));
        PutStream(root.get(), "ThumbnailNames", Pattern(12, 2));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    std::string before = ReadFile(path);
    struct stat infoBefore{};
    ASSERT_EQ(0, stat(path.c_str(), &infoBefore));
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                       nullptr, 0, root.out()));
        EXPECT_EQ(Pattern(20000, 1), GetStream(root.get(), "Contents"));
        Ref<IStream> stream;
        EXPECT_EQ(STG_E_ACCESSDENIED, root->CreateStream("New", kCreate, 0, 0, stream.out()));
        EXPECT_EQ(STG_E_ACCESSDENIED, root->DestroyElement("Contents"));
        EXPECT_EQ(STG_E_ACCESSDENIED,
                  root->OpenStream("Contents", nullptr, kOpenRW, 0, stream.out()));
        ASSERT_EQ(S_OK, root->OpenStream("Contents", nullptr, kOpenRead, 0, stream.out()));
        EXPECT_EQ(STG_E_ACCESSDENIED, stream->Write("x", 1, nullptr));
        EXPECT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    struct stat infoAfter{};
    ASSERT_EQ(0, stat(path.c_str(), &infoAfter));
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(infoBefore.st_mtim.tv_sec, infoAfter.st_mtim.tv_sec);
    EXPECT_EQ(infoBefore.st_mtim.tv_nsec, infoAfter.st_mtim.tv_nsec);
}

TEST(StorageFileTest, ReadWriteOpenWithoutChangesLeavesTheFileAlone)
{
    std::string path = TestDir("unchanged") + "/doc.vst";
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        PutStream(root.get(), "Contents", Pattern(20000, 1));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        // Let go after its commit with nothing changed since: its tables are not written again.
    }
    struct stat infoBefore{};
    ASSERT_EQ(0, stat(path.c_str(), &infoBefore));
    std::string before = ReadFile(path);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRW, nullptr, 0, root.out()));
        EXPECT_EQ(Pattern(20000, 1), GetStream(root.get(), "Contents"));
    }
    struct stat infoAfter{};
    ASSERT_EQ(0, stat(path.c_str(), &infoAfter));
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(infoBefore.st_mtim.tv_sec, infoAfter.st_mtim.tv_sec);
    EXPECT_EQ(infoBefore.st_mtim.tv_nsec, infoAfter.st_mtim.tv_nsec);
    // A change made through such an open is written when it is let go.
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRW, nullptr, 0, root.out()));
        PutStream(root.get(), "Added", "kept without a commit");
    }
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ("kept without a commit", GetStream(root.get(), "Added"));
}

TEST(StorageFileTest, CreatingOverAFileReplacesItOnlyAtCommit)
{
    std::string dir = TestDir("replace");
    std::string path = dir + "/doc.vst";
    WriteFile(path, "the previous file");
    chmod(path.c_str(), 0640);

    Ref<IStorage> root;
    EXPECT_EQ(STG_E_FILEALREADYEXISTS,
              StgCreateDocfile(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.out()));
    // A save abandoned before Commit leaves the old file and no stray file.
    ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
    PutStream(root.get(), "Contents", "half written");
    EXPECT_EQ("the previous file", ReadFile(path));
    root.reset();
    EXPECT_EQ("the previous file", ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{"doc.vst"}, ListDir(dir));

    // A committed save replaces it, keeping its permissions; later changes reach it too.
    ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
    PutStream(root.get(), "Contents", "saved");
    ASSERT_EQ(S_OK, root->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT));
    PutStream(root.get(), "Preferences", "later");
    root.reset();
    EXPECT_EQ(std::vector<std::string>{"doc.vst"}, ListDir(dir));
    struct stat info{};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ("saved", GetStream(root.get(), "Contents"));
    EXPECT_EQ("later", GetStream(root.get(), "Preferences"));
}

TEST(StorageFileTest, SavingThroughALinkReplacesTheFileItLeadsTo)
{
    std::string dir = TestDir("link");
    WriteFile(dir + "/real.vst", "old");
    ASSERT_EQ(0, symlink("real.vst", (dir + "/link.vst").c_str()));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile((dir + "/link.vst").c_str(), kCreate, 0, root.out()));
    PutStream(root.get(), "Contents", "new");
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root.reset();
    struct stat info{};
    ASSERT_EQ(0, lstat((dir + "/link.vst").c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(S_OK, StgOpenStorage((dir + "/real.vst").c_str(), nullptr, kOpenRead, nullptr, 0,
                                   root.out()));
    EXPECT_EQ("new", GetStream(root.get(), "Contents"));
}

TEST(StorageFileTest, SharingModesAreKeptBetweenOpens)
{
    std::string path = TestDir("sharing") + "/doc.vst";
    Ref<IStorage> writer;
    ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, writer.out()));
    ASSERT_EQ(S_OK, writer->Commit(STGC_DEFAULT));
    Ref<IStorage> other;
    EXPECT_EQ(STG_E_SHAREVIOLATION, StgOpenStorage(path.c_str(), nullptr,
                                                   STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0,
                                                   other.out()));
    // The drop test's open (transacted, read-write, exclusive) of a file in use fails too.
    EXPECT_EQ(STG_E_SHAREVIOLATION,
              StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | kOpenRW, nullptr, 0,
                             other.out()));
    // The last Release of the root lets the file go, even while a stream object lives on.
    Ref<IStream> stale;
    ASSERT_EQ(S_OK, writer->CreateStream("S", kCreate, 0, 0, stale.out()));
    writer.reset();
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRW, nullptr, 0, other.out()));
    other.reset();

    Ref<IStorage> reader1, reader2;
    const DWORD shared = STGM_READ | STGM_SHARE_DENY_WRITE;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, shared, nullptr, 0, reader1.out()));
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, shared, nullptr, 0, reader2.out()));
    EXPECT_EQ(STG_E_SHAREVIOLATION,
              StgOpenStorage(path.c_str(), nullptr, kOpenRW, nullptr, 0, other.out()));
}

TEST(StorageFileTest, RecognisesCompoundFiles)
{
    std::string dir = TestDir("recognise");
    std::string doc = dir + "/doc.vst";
    std::string text = dir + "/notes.txt";
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(doc.c_str(), kCreate, 0, root.out()));
    }
    WriteFile(text, "just some text that is long enough to fill a header sector, or not");
    EXPECT_EQ(S_OK, StgIsStorageFile(doc.c_str()));
    // The program's Windows-style names reach the host file, matched without case.
    std::string windowsName = platform::PathFromHost(dir) + "\\DOC.VST";
    EXPECT_EQ(S_OK, StgIsStorageFile(windowsName.c_str())) << windowsName;
    EXPECT_EQ(S_FALSE, StgIsStorageFile(text.c_str()));
    EXPECT_EQ(STG_E_FILENOTFOUND, StgIsStorageFile((dir + "/missing").c_str()));
    Ref<IStorage> root;
    EXPECT_EQ(STG_E_FILEALREADYEXISTS,
              StgOpenStorage(text.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(STG_E_FILENOTFOUND, StgOpenStorage((dir + "/missing").c_str(), nullptr, kOpenRead,
                                                 nullptr, 0, root.out()));
    EXPECT_EQ(STG_E_PATHNOTFOUND,
              StgCreateDocfile((dir + "/no folder/doc.vst").c_str(), kCreate, 0, root.out()));
    EXPECT_EQ(STG_E_INVALIDFLAG, StgOpenStorage(doc.c_str(), nullptr, kOpenRead | STGM_CREATE,
                                                nullptr, 0, root.out()));
    EXPECT_FALSE(root);
}

} // namespace
