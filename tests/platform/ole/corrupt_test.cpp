// Damaged and hostile compound files are refused with a clear error, never a hang or a crash.
#include "oletest.h"

#include "platform/ole/taskmem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace oletest;

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kEnd = 0xFFFFFFFE;

// The bytes of a small valid file with known entries: 0 root, 1 "Big" (8000 bytes in regular
// sectors), 2 "Small" (100 bytes in the mini stream), 3 storage "Sub", 4 "Inner" (10 bytes).
class Image {
public:
    Image()
    {
        Ref<ILockBytes> bytes;
        EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()));
        {
            Ref<IStorage> root;
            EXPECT_EQ(S_OK, StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.out()));
            PutStream(root.get(), "Big", Pattern(8000, 1));
            PutStream(root.get(), "Small", Pattern(100, 2));
            Ref<IStorage> sub;
            EXPECT_EQ(S_OK, root->CreateStorage("Sub", kCreate, 0, 0, sub.out()));
            PutStream(sub.get(), "Inner", Pattern(10, 3));
            sub.reset();
            EXPECT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        }
        STATSTG stat{};
        EXPECT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
        data.resize(stat.cbSize.QuadPart);
        ULARGE_INTEGER zero;
        zero.QuadPart = 0;
        EXPECT_EQ(S_OK, bytes->ReadAt(zero, data.data(), static_cast<ULONG>(data.size()), nullptr));
    }

    uint32_t Get(size_t offset) const
    {
        uint32_t v;
        std::memcpy(&v, data.data() + offset, 4);
        return v;
    }
    void Set(size_t offset, uint32_t v) { std::memcpy(&data[offset], &v, 4); }
    void Set16(size_t offset, uint16_t v) { std::memcpy(&data[offset], &v, 2); }
    static size_t Sector(uint32_t s) { return (size_t{s} + 1) * 512; }
    // The FAT entry of a sector (the file is small: one FAT sector).
    size_t Fat(uint32_t s) const { return Sector(Get(0x4C)) + 4 * s; }
    // A directory entry field; the directory's sectors are found through the FAT.
    size_t Dir(uint32_t entry, size_t field) const
    {
        uint32_t sector = Get(0x30);
        for (uint32_t i = 0; i < entry / 4; ++i)
            sector = Get(Fat(sector));
        return Sector(sector) + 128 * (entry % 4) + field;
    }

    std::string data;
};

HRESULT openImage(const Image& image, Ref<IStorage>* root)
{
    Ref<ILockBytes> bytes;
    EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()));
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    EXPECT_EQ(S_OK, bytes->WriteAt(zero, image.data.data(), static_cast<ULONG>(image.data.size()),
                                   nullptr));
    return StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpenRead, nullptr, 0, root->out());
}

constexpr size_t kLeft = 68, kRight = 72, kChild = 76, kStart = 116, kSize = 120;

struct Damage {
    const char* name;
    std::function<void(Image*)> apply;
    HRESULT expected;
};

const Damage kDamages[] = {
    {"empty_file", [](Image* i) { i->data.clear(); }, STG_E_FILEALREADYEXISTS},
    {"truncated_header", [](Image* i) { i->data.resize(300); }, STG_E_INVALIDHEADER},
    {"no_signature", [](Image* i) { i->data[3] = 'x'; }, STG_E_FILEALREADYEXISTS},
    {"wrong_sector_shift", [](Image* i) { i->Set16(0x1E, 12); }, STG_E_INVALIDHEADER},
    {"wrong_byte_order", [](Image* i) { i->Set16(0x1C, 0xFEFF); }, STG_E_INVALIDHEADER},
    {"fat_count_past_the_end", [](Image* i) { i->Set(0x2C, 0x7FFFFFFF); }, STG_E_INVALIDHEADER},
    {"fat_sector_past_the_end", [](Image* i) { i->Set(0x4C, 0x00FFFFFF); }, STG_E_DOCFILECORRUPT},
    {"fat_loop_in_a_stream",
     [](Image* i) {
         uint32_t start = i->Get(i->Dir(1, kStart));
         i->Set(i->Fat(i->Get(i->Fat(start))), start);
     },
     STG_E_DOCFILECORRUPT},
    {"fat_loop_in_the_directory",
     [](Image* i) {
         uint32_t first = i->Get(0x30);
         uint32_t last = first;
         while (i->Get(i->Fat(last)) != kEnd)
             last = i->Get(i->Fat(last));
         i->Set(i->Fat(last), first);
     },
     STG_E_DOCFILECORRUPT},
    {"fat_loop_in_the_mini_fat", [](Image* i) { i->Set(i->Fat(i->Get(0x3C)), i->Get(0x3C)); },
     STG_E_DOCFILECORRUPT},
    {"sector_index_past_the_end", [](Image* i) { i->Set(i->Dir(1, kStart), 0x00100000); },
     STG_E_DOCFILECORRUPT},
    {"chain_ends_early", [](Image* i) { i->Set(i->Fat(i->Get(i->Dir(1, kStart))), kEnd); },
     STG_E_DOCFILECORRUPT},
    {"size_beyond_the_chain", [](Image* i) { i->Set(i->Dir(1, kSize), 20000); },
     STG_E_DOCFILECORRUPT},
    {"chain_into_a_free_sector",
     [](Image* i) { i->Set(i->Fat(i->Get(i->Dir(1, kStart))), 0xFFFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"streams_share_sectors",
     [](Image* i) { i->Set(i->Dir(4, kStart), i->Get(i->Dir(2, kStart))); },
     STG_E_DOCFILECORRUPT},
    {"mini_sector_past_the_mini_stream", [](Image* i) { i->Set(i->Dir(2, kStart), 500); },
     STG_E_DOCFILECORRUPT},
    {"directory_loop",
     [](Image* i) {
         uint32_t top = i->Get(i->Dir(0, kChild));
         i->Set(i->Dir(top, kLeft), top);
     },
     STG_E_DOCFILECORRUPT},
    {"directory_link_to_the_root", [](Image* i) { i->Set(i->Dir(3, kChild), 0); },
     STG_E_DOCFILECORRUPT},
    {"storage_is_its_own_child", [](Image* i) { i->Set(i->Dir(3, kChild), 3); },
     STG_E_DOCFILECORRUPT},
    {"directory_link_past_the_end", [](Image* i) { i->Set(i->Dir(0, kChild), 1000); },
     STG_E_DOCFILECORRUPT},
    {"link_to_a_free_entry", [](Image* i) { i->Set(i->Dir(4, kRight), 7); },
     STG_E_DOCFILECORRUPT},
    {"bad_name_length", [](Image* i) { i->Set16(i->Dir(1, 64), 70); }, STG_E_DOCFILECORRUPT},
    {"root_is_not_a_root", [](Image* i) { i->data[i->Dir(0, 66)] = 1; }, STG_E_DOCFILECORRUPT},
    {"file_cut_in_half", [](Image* i) { i->data.resize(i->data.size() / 2); },
     STG_E_DOCFILECORRUPT},
};

// Opens and reads everything that can be opened; names damaged into characters code page 1252
// lacks cannot be opened again, which is not an error here.
void readEverything(IStorage* storage, int depth)
{
    Ref<IEnumSTATSTG> items;
    ASSERT_EQ(S_OK, storage->EnumElements(0, nullptr, 0, items.out()));
    STATSTG stat;
    while (items->Next(1, &stat, nullptr) == S_OK) {
        if (stat.type == STGTY_STORAGE) {
            Ref<IStorage> child;
            if (storage->OpenStorage(stat.pwcsName, nullptr, kOpenRead, nullptr, 0,
                                     child.out()) == S_OK && depth < 40)
                readEverything(child.get(), depth + 1);
        } else {
            Ref<IStream> stream;
            if (storage->OpenStream(stat.pwcsName, nullptr, kOpenRead, 0, stream.out()) == S_OK) {
                EXPECT_EQ(stat.cbSize.QuadPart, GetStream(stream.get()).size());
            }
        }
        CoTaskMemFree(stat.pwcsName);
    }
}

class DamagedFileTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFileTest, IsRefused)
{
    Image image;
    ASSERT_GE(image.data.size(), 512u * 8);
    {
        Ref<IStorage> intact;
        ASSERT_EQ(S_OK, openImage(image, &intact));
    }
    GetParam().apply(&image);
    Ref<IStorage> root;
    EXPECT_EQ(GetParam().expected, openImage(image, &root));
    EXPECT_FALSE(root);

    // Opened read-write from a file, it is refused the same way and left as it was.
    std::string path = TestDir(std::string("damaged_") + GetParam().name) + "/damaged.vst";
    WriteFile(path, image.data);
    EXPECT_EQ(GetParam().expected,
              StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             nullptr, 0, root.out()));
    EXPECT_FALSE(root);
    EXPECT_EQ(image.data, ReadFile(path));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return info.param.name;
                         });

// Random damage anywhere: every file is either refused or read to the end without harm.
TEST(DamagedFileTest, RandomDamageIsRefusedOrReadSafely)
{
    const int kRounds = 600;
    const Image intact;
    uint32_t x = 12345;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        Image image = intact;
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            x = x * 1664525u + 1013904223u;
            // A third of the rounds hit the header, a third the tables and directory at the end.
            size_t at = (x >> 8) % image.data.size();
            if (round % 3 == 1)
                at %= 512;
            else if (round % 3 == 2)
                at = image.data.size() - 1 - at % 2048;
            x = x * 1664525u + 1013904223u;
            image.data[at] = static_cast<char>(x >> 24);
        }
        Ref<IStorage> root;
        HRESULT hr = openImage(image, &root);
        if (FAILED(hr)) {
            ++refused;
            continue;
        }
        readEverything(root.get(), 0);
        root.reset();

        // An accepted file can also be changed and read back.
        Ref<ILockBytes> bytes;
        ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()));
        ULARGE_INTEGER zero;
        zero.QuadPart = 0;
        ASSERT_EQ(S_OK, bytes->WriteAt(zero, image.data.data(),
                                       static_cast<ULONG>(image.data.size()), nullptr));
        ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(bytes.get(), nullptr,
                                                   STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr,
                                                   0, root.out()));
        PutStream(root.get(), "Added", Pattern(5000, 1));
        PutStream(root.get(), "Tiny", Pattern(70, 2));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        root.reset();
        ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpenRead, nullptr, 0,
                                                   root.out()));
        EXPECT_EQ(Pattern(5000, 1), GetStream(root.get(), "Added"));
        EXPECT_EQ(Pattern(70, 2), GetStream(root.get(), "Tiny"));
        readEverything(root.get(), 0);
    }
    EXPECT_GT(refused, 0);
}

} // namespace

namespace {

// A file large enough for a DIFAT sector (more than 109 FAT sectors), damaged there.
TEST(DamagedDifatTest, IsRefused)
{
    Ref<ILockBytes> bytes;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()));
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.out()));
        PutStream(root.get(), "Big", std::string(8 * 1024 * 1024, 'b'));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    Image image;
    STATSTG stat{};
    ASSERT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
    image.data.resize(stat.cbSize.QuadPart);
    ULARGE_INTEGER zero;
    zero.QuadPart = 0;
    ASSERT_EQ(S_OK, bytes->ReadAt(zero, image.data.data(), static_cast<ULONG>(image.data.size()),
                                  nullptr));
    const uint32_t difat = image.Get(0x44);
    ASSERT_EQ(1u, image.Get(0x48));
    const size_t next = Image::Sector(difat) + 4 * 127;
    const Damage damages[] = {
        {"difat_loop",
         [&](Image* i) {
             i->Set(next, difat);
             i->Set(0x2C, 109 + 127 + 1);
             i->Set(0x48, 2);
         },
         STG_E_DOCFILECORRUPT},
        {"difat_count_too_small", [](Image* i) { i->Set(0x48, 0); }, STG_E_DOCFILECORRUPT},
        {"difat_past_the_end", [](Image* i) { i->Set(0x44, 0x00FFFFFF); }, STG_E_DOCFILECORRUPT},
        {"fat_sector_listed_twice", [&](Image* i) { i->Set(Image::Sector(difat), i->Get(0x4C)); },
         STG_E_DOCFILECORRUPT},
    };
    {
        Ref<IStorage> intact;
        ASSERT_EQ(S_OK, openImage(image, &intact));
    }
    for (const Damage& damage : damages) {
        Image damaged = image;
        damage.apply(&damaged);
        Ref<IStorage> root;
        EXPECT_EQ(damage.expected, openImage(damaged, &root)) << damage.name;
    }
}

} // namespace
