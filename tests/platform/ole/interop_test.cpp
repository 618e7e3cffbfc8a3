// Files we write, read by olefile; files libgsf writes, read by us; updates in place.
#include "oletest.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sys/stat.h>

using namespace oletest;

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::string bitmapName(int number)
{
    char name[16];
    snprintf(name, sizeof(name), "Bitmap%08d", number);
    return name;
}

// The content of a presentation-like file: path -> bytes (storages implied by the paths).
using Model = std::map<std::string, std::string>;

std::string modelListing(const Model& model)
{
    std::vector<std::string> lines;
    std::map<std::string, bool> storages;
    for (const auto& [path, bytes] : model) {
        std::string line = FileLine(path, bytes);
        line.pop_back();
        lines.push_back(line);
        for (size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            storages[path.substr(0, slash)] = true;
    }
    for (const auto& entry : storages)
        lines.push_back("D " + entry.first);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void writeModel(IStorage* root, const Model& model)
{
    for (const auto& [path, bytes] : model) {
        std::deque<Ref<IStorage>> chain; // holds the storages on the path open
        IStorage* storage = root;
        size_t start = 0;
        for (size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', start)) {
            std::string part = path.substr(start, slash - start);
            chain.emplace_back();
            if (storage->OpenStorage(part.c_str(), nullptr, kOpenRW, nullptr, 0,
                                     chain.back().out()) != S_OK) {
                ASSERT_EQ(S_OK, storage->CreateStorage(part.c_str(), kCreate, 0, 0,
                                                       chain.back().out()));
            }
            storage = chain.back().get();
            start = slash + 1;
        }
        PutStream(storage, path.substr(start).c_str(), bytes);
    }
}

class OlefileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveOlefile())
            GTEST_SKIP() << "python3-olefile is not installed";
    }
    // olefile's listing of the file, which must pass its strict checks and ours.
    std::string OlefileListing(const std::string& path)
    {
        std::string out;
        EXPECT_EQ(0, RunOlecheck({"list", path}, &out)) << path;
        return out;
    }
};

TEST_F(OlefileTest, ReadsOurPresentationFile)
{
    std::string path = TestDir("olefile_reads") + "/show.vst";
    Model model;
    model["Contents"] = Pattern(3000, 1);                   // mini stream
    model["Preferences"] = Pattern(200, 2);                 // mini stream
    model["ThumbnailNames"] = Pattern(12, 3);
    model[bitmapName(0)] = Pattern(10 * 1024 * 1024, 4);    // 10 MB: DIFAT
    model[bitmapName(1)] = Pattern(4096, 5);                // at the cutoff
    model[bitmapName(2)] = Pattern(0, 6);
    model["Item 1/\x01" "CompObj"] = Pattern(100, 7);
    model["Item 1/Contents"] = Pattern(70000, 8);
    model["Item 1/Sub/Deep/Leaf"] = Pattern(5, 9);
    model["Caf\xC3\xA9"] = Pattern(33, 10);                  // olefile shows names in UTF-8
    for (int i = 3; i < 40; ++i)                            // a deeper directory tree
        model[bitmapName(i)] = Pattern(static_cast<size_t>(i * 37), static_cast<uint32_t>(i));
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        Model stored = model;
        stored.erase("Caf\xC3\xA9");
        writeModel(root.get(), stored);
        PutStream(root.get(), "Caf\xE9", model["Caf\xC3\xA9"]);
        ASSERT_EQ(S_OK, root->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT));
    }
    EXPECT_EQ(modelListing(model), OlefileListing(path));
    std::string bytes;
    ASSERT_EQ(0, RunOlecheck({"stream", path, "Item 1/Sub/Deep/Leaf"}, &bytes));
    EXPECT_EQ(Pattern(5, 9), bytes);
}

TEST_F(OlefileTest, DirectoryTreesOfEverySizeAreValid)
{
    // olecheck.py checks each storage's red-black tree: order, colours, black heights.
    std::string path = TestDir("olefile_trees") + "/trees.vst";
    Model model;
    for (int n = 1; n <= 40; ++n) {
        for (int i = 0; i < n; ++i) {
            // Names of mixed lengths and cases, so that both sort keys matter.
            std::string name(static_cast<size_t>(1 + i % 5), static_cast<char>('a' + i % 26));
            name += (i % 2 ? "X" : "y") + std::to_string(i);
            model["T" + std::to_string(n) + "/" + name] =
                Pattern(static_cast<size_t>(i), static_cast<uint32_t>(i));
        }
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        writeModel(root.get(), model);
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    EXPECT_EQ(modelListing(model), OlefileListing(path));
}

TEST_F(OlefileTest, ManySiblingsRemovedRenamedAndAddedAreFoundByName)
{
    // Names are found through each storage's index: removals, renames (also to a name that
    // differs only in case) and new streams in freed directory slots must keep it right.
    std::string path = TestDir("olefile_siblings") + "/many.vst";
    Model model;
    for (int i = 0; i < 2000; ++i)
        model[bitmapName(i)] = Pattern(static_cast<size_t>(i % 97), static_cast<uint32_t>(i));
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        writeModel(root.get(), model);
        for (int i = 0; i < 2000; i += 7) {
            ASSERT_EQ(S_OK, root->DestroyElement(bitmapName(i).c_str()));
            model.erase(bitmapName(i));
        }
        for (int i = 1; i < 2000; i += 7) {
            std::string renamed = "renamed" + std::to_string(i);
            ASSERT_EQ(S_OK, root->RenameElement(bitmapName(i).c_str(), renamed.c_str()));
            model[renamed] = model[bitmapName(i)];
            model.erase(bitmapName(i));
        }
        ASSERT_EQ(S_OK, root->RenameElement("renamed1", "RENAMED1"));
        model["RENAMED1"] = model["renamed1"];
        model.erase("renamed1");
        EXPECT_EQ(STG_E_FILENOTFOUND, root->DestroyElement(bitmapName(0).c_str()));
        EXPECT_EQ(STG_E_FILENOTFOUND, root->DestroyElement(bitmapName(1).c_str()));
        for (int i = 0; i < 300; ++i) {
            std::string name = "New" + std::to_string(i);
            model[name] = Pattern(static_cast<size_t>(i), static_cast<uint32_t>(i + 5000));
            PutStream(root.get(), name.c_str(), model[name]);
        }
        EXPECT_EQ(model["renamed8"], GetStream(root.get(), "ReNamed8"));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    EXPECT_EQ(modelListing(model), OlefileListing(path));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(modelListing(model), Listing(root.get()));
    EXPECT_EQ(model[bitmapName(1999)], GetStream(root.get(), bitmapName(1999).c_str()));
}

// Update in place, as saving into the same file does: an existing bitmap stream is
// overwritten from its start with shorter data, a new stream is added, the root committed.
struct UpdateCase {
    const char* name;
    DWORD mode;
    bool shorten; // SetSize to the new length (else the stream keeps its old tail)
};

class UpdateInPlaceTest : public OlefileTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateInPlaceTest, OlefileReadsEveryStreamAfterwards)
{
    const UpdateCase& param = GetParam();
    std::string path = TestDir(std::string("update_") + param.name) + "/show.vst";
    Model model;
    model["Contents"] = Pattern(2500, 1);
    model["ThumbnailNames"] = Pattern(16, 2);
    for (int i = 0; i < 6; ++i)
        model[bitmapName(i)] =
            Pattern(static_cast<size_t>(6000 + i * 3000), static_cast<uint32_t>(i + 10));
    model["Item 1/Contents"] = Pattern(9000, 3);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreate, 0, root.out()));
        writeModel(root.get(), model);
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, param.mode, nullptr, 0, root.out()));
        // A bitmap stream read long after opening.
        EXPECT_EQ(model[bitmapName(4)], GetStream(root.get(), bitmapName(4).c_str()));
        {
            Ref<IStream> stream;
            ASSERT_EQ(S_OK, root->OpenStream(bitmapName(3).c_str(), nullptr, kOpenRW, 0,
                                             stream.out()));
            std::string shorter = Pattern(3000, 77);
            ASSERT_EQ(S_OK, stream->Write(shorter.data(), static_cast<ULONG>(shorter.size()),
                                          nullptr));
            if (param.shorten) {
                ULARGE_INTEGER size;
                size.QuadPart = shorter.size();
                ASSERT_EQ(S_OK, stream->SetSize(size));
                model[bitmapName(3)] = shorter;
            } else {
                model[bitmapName(3)].replace(0, shorter.size(), shorter);
            }
        }
        model[bitmapName(6)] = Pattern(123456, 6);
        model["Preferences"] = Pattern(40, 7);
        PutStream(root.get(), bitmapName(6).c_str(), model[bitmapName(6)]);
        PutStream(root.get(), "Preferences", model["Preferences"]);
        ASSERT_EQ(S_OK, root->Commit(STGC_OVERWRITE | STGC_ONLYIFCURRENT));
    }
    EXPECT_EQ(modelListing(model), OlefileListing(path));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(modelListing(model), Listing(root.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UpdateInPlaceTest,
    ::testing::Values(UpdateCase{"direct_keep_tail", kOpenRW, false},
                      UpdateCase{"direct_shortened", kOpenRW, true},
                      UpdateCase{"transacted_keep_tail", kOpenRW | STGM_TRANSACTED, false},
                      UpdateCase{"transacted_shortened", kOpenRW | STGM_TRANSACTED, true}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

TEST(GsfTest, WeReadWhatGsfWrites)
{
    if (!HaveGsf())
        GTEST_SKIP() << "libgsf-bin is not installed";
    std::string dir = TestDir("gsf");
    std::string source = dir + "/src";
    mkdir(source.c_str(), 0700);
    mkdir((source + "/Item").c_str(), 0700);
    Model model;
    model["Contents"] = Pattern(3000, 1);
    model["ThumbnailNames"] = Pattern(8, 2);
    model["Bitmap00000000"] = Pattern(4096, 3);
    model["Bitmap00000001"] = Pattern(4095, 4);
    model["Bitmap00000002"] = Pattern(1024 * 1024 + 17, 5);
    model["Item/Native"] = Pattern(20000, 6);
    model["Item/Small"] = Pattern(1, 7);
    for (const auto& [name, bytes] : model)
        WriteFile(source + "/" + name, bytes);
    std::string file = dir + "/made.ole";
    std::string out;
    ASSERT_EQ(0, RunProgram({"/usr/bin/gsf", "createole", file, source + "/Contents",
                             source + "/ThumbnailNames", source + "/Bitmap00000000",
                             source + "/Bitmap00000001", source + "/Bitmap00000002",
                             source + "/Item"},
                            &out));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(file.c_str(), nullptr, kOpenRead, nullptr, 0, root.out()));
    EXPECT_EQ(modelListing(model), Listing(root.get()));
    EXPECT_EQ(model["Bitmap00000002"], GetStream(root.get(), "Bitmap00000002"));
}

} // namespace
