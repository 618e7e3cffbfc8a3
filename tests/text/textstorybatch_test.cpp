// Batches of stories: fonts and styles stored once after the stories and, on reading, every
// story renumbered to the fonts of this system and the style numbers the sheet gave.
#include "text/textstory.h"

#include "text/stylesheet.h"
#include "text/textenvironment.h"
#include "tests/text/textfixture.h"

#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

namespace {

using texttest::Face;
using texttest::FontListScope;
using texttest::ParaStream;

const Face kSans{"Liberation Sans"};
const Face kSerif{"DejaVu Serif"};

// One environment of its own sheet and its stories, destroyed stories first.
struct EnvScope {
    EnvScope()
    {
        TextHostCallbacks record{};
        env = TxtCreateEnv(&record);
    }
    ~EnvScope()
    {
        stories.clear();
        TxtDestroyEnv(env);
    }
    CTextStory& NewStory()
    {
        TextFrameShape shape{};
        shape.frameFlags = kTxtFramePlain;
        shape.columnCount = 1;
        MatSetIdentity(&shape.transform);
        stories.push_back(std::make_unique<CTextStory>());
        stories.back()->ConstructEmpty(env, shape, 12, FALSE);
        return *stories.back();
    }
    CTextStory& Read(ParaStream& stream)
    {
        stories.push_back(std::make_unique<CTextStory>());
        stories.back()->ConstructRead(env, &stream, texttest::ReadProc, nullptr, 0);
        return *stories.back();
    }
    CTextEnv* env = nullptr;
    std::vector<std::unique_ptr<CTextStory>> stories;
};

// A style derived from the kind-3 default with its own size.
LONG SizedStyle(CTextEnv* env, LONG size)
{
    TextAttrSet request{};
    request.marks = kTxtMarkSize;
    request.size = size;
    return TxtStyleDerive(env->styleSheet, 12, request);
}

// Replaces the story's paragraph by "ab" of the style, "a" in the font.
void SetText(CTextStory& story, LONG style, LONG font)
{
    auto para = std::make_unique<CTextPara>(story.environment()->paraContext, nullptr, "ab", style);
    CharAttrRecord record{};
    record.flags = kCharFont;
    record.font = font;
    const LONG index = para->records().StoreCharRecord(record);
    ASSERT_GT(index, 0);
    para->SetCellCharRecord(0, index);
    ASSERT_TRUE(story.InsertParagraph(0, std::move(para)));
    ASSERT_TRUE(story.RemoveParagraph(1));
}

LONG FontOfFirstChar(const CTextStory& story)
{
    const CTextPara& para = *story.Paragraph(0);
    return para.records().Record(TxtCellRecord(*para.CellAt(0))).font;
}

// Writes the stories in one batch.
ParaStream WriteBatch(CTextEnv* env, std::vector<CTextStory*> stories)
{
    ParaStream stream;
    DWORD count = 99;
    EXPECT_TRUE(TxtBeginWriteBatch(env, &stream, texttest::WriteProc, &count));
    EXPECT_EQ(count, 0u);
    for (CTextStory* story : stories)
        EXPECT_EQ(TxtWriteStory(story, &stream, texttest::WriteProc, nullptr, 0), 1);
    const size_t storyBytes = stream.bytes.size();
    count = 0;
    EXPECT_EQ(TxtEndWriteBatch(env, &stream, texttest::WriteProc, &count), 0);
    EXPECT_EQ(count, stream.bytes.size() - storyBytes);
    return stream;
}

// Writes two new stories of the environment in one batch, each a text of the style in DejaVu
// Serif.
ParaStream WriteTwoSerifStories(EnvScope& writer, LONG style)
{
    CTextStory& first = writer.NewStory();
    CTextStory& second = writer.NewStory();
    SetText(first, style, FontListScope::NumberOf("DejaVu Serif"));
    SetText(second, style, FontListScope::NumberOf("DejaVu Serif"));
    return WriteBatch(writer.env, {&first, &second});
}

// The font mapper's table, which writing a batch makes when it looks up the fonts' PANOSE
// numbers: every test starts without one and leaves none.
std::string MappingTable()
{
    // Without a configuration the folder's look-up warns once by a message box.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    platform::WinTestClearAnswers();
    std::string path = platform::PathToHost(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + "fontmap.tbl";
}

class StoryBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        std::remove(MappingTable().c_str());
    }
    void TearDown() override { std::remove(MappingTable().c_str()); }
    texttest::ResourceScope resources;
};

TEST_F(StoryBatchTest, ReadingRenumbersStylesAndFontsOfEveryStory)
{
    ParaStream stream;
    LONG writtenStyle = -1;
    {
        FontListScope fonts({kSans, kSerif});
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        writtenStyle = SizedStyle(writer.env, 50000);
        ASSERT_GT(writtenStyle, 12);
        stream = WriteTwoSerifStories(writer, writtenStyle);
    }

    // Another system: the faces in the other order, and the sheet already using the number.
    FontListScope fonts({kSerif, kSans});
    EnvScope reader;
    ASSERT_NE(reader.env, nullptr);
    ASSERT_EQ(SizedStyle(reader.env, 60000), writtenStyle);
    TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
    CTextStory& first = reader.Read(stream);
    CTextStory& second = reader.Read(stream);
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(second.valid());
    DWORD count = 0;
    const size_t before = stream.pos;
    ASSERT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, &count), 1);
    EXPECT_EQ(count, stream.pos - before);
    EXPECT_EQ(stream.pos, stream.bytes.size());

    for (CTextStory* story : {&first, &second}) {
        const LONG style = story->Paragraph(0)->style();
        EXPECT_NE(style, writtenStyle);
        const TextAttrSet* set = TxtStyleResolve(reader.env->styleSheet, style);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->size, 50000);
        EXPECT_EQ(set->font, FontListScope::NumberOf("Liberation Sans"));
        EXPECT_EQ(FontOfFirstChar(*story), FontListScope::NumberOf("DejaVu Serif"));
    }
    EXPECT_EQ(reader.env->batchList, nullptr);
}

TEST_F(StoryBatchTest, StoriesDestroyedWhileABatchIsReadLeaveIt)
{
    ParaStream stream;
    {
        FontListScope fonts({kSerif, kSans});
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        stream = WriteTwoSerifStories(writer, 12);
    }
    FontListScope fonts({kSerif, kSans});
    EnvScope reader;
    ASSERT_NE(reader.env, nullptr);
    TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
    // An empty story, as an object starts with before it reads its own, is not in the batch.
    reader.NewStory();
    CTextStory* first = &reader.Read(stream);
    CTextStory* second = &reader.Read(stream);
    ASSERT_NE(reader.env->batchList, nullptr);
    EXPECT_EQ(*reader.env->batchList, (std::vector<CTextStory*>{first, second}));
    reader.stories.erase(reader.stories.begin());
    EXPECT_EQ(*reader.env->batchList, (std::vector<CTextStory*>{first, second}));
    // A story read and destroyed before the batch ends is not renumbered at its end.
    reader.stories.erase(reader.stories.begin());
    EXPECT_EQ(*reader.env->batchList, std::vector<CTextStory*>{second});
    ASSERT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, nullptr), 1);
    EXPECT_EQ(FontOfFirstChar(*second), FontListScope::NumberOf("DejaVu Serif"));
}

TEST_F(StoryBatchTest, AMissingFaceIsSubstituted)
{
    ParaStream stream;
    {
        FontListScope fonts({kSerif, kSans});
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        CTextStory& story = writer.NewStory();
        SetText(story, 12, FontListScope::NumberOf("DejaVu Serif"));
        stream = WriteBatch(writer.env, {&story});
    }
    FontListScope fonts({kSans});
    EnvScope reader;
    ASSERT_NE(reader.env, nullptr);
    TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
    CTextStory& story = reader.Read(stream);
    ASSERT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, nullptr), 1);
    EXPECT_EQ(FontOfFirstChar(story), FontListScope::NumberOf("Liberation Sans"));
}

// The font mapper's substitute, not the default font, takes the place of a face the reader
// lacks.
TEST_F(StoryBatchTest, AMissingFaceMapsToTheMappersSubstitute)
{
    ParaStream stream;
    {
        FontListScope fonts({Face{"Arial Narrow"}, kSerif, kSans});
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        CTextStory& story = writer.NewStory();
        SetText(story, 12, FontListScope::NumberOf("Arial Narrow"));
        stream = WriteBatch(writer.env, {&story});
    }
    {
        FontListScope fonts({kSerif, kSans});
        FontNumber defaultFont = -1;
        uint32_t defaultStyle = 0;
        ASSERT_TRUE(FMGetDefaultFont(&defaultFont, &defaultStyle));
        ASSERT_EQ(defaultFont, FontListScope::NumberOf("DejaVu Serif"));
        EnvScope reader;
        ASSERT_NE(reader.env, nullptr);
        TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
        CTextStory& story = reader.Read(stream);
        ASSERT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, nullptr), 1);
        EXPECT_EQ(FontOfFirstChar(story), FontListScope::NumberOf("Liberation Sans"));
    }
}

TEST_F(StoryBatchTest, StoriesSharingAFontAddOneEntry)
{
    FontListScope fonts({kSans, kSerif});
    EnvScope scope;
    ASSERT_NE(scope.env, nullptr);
    CTextStory& first = scope.NewStory();
    CTextStory& second = scope.NewStory();
    SetText(first, 12, FontListScope::NumberOf("DejaVu Serif"));
    SetText(second, 12, FontListScope::NumberOf("DejaVu Serif"));
    ParaStream stream;
    ASSERT_TRUE(TxtBeginWriteBatch(scope.env, &stream, texttest::WriteProc, nullptr));
    ASSERT_EQ(TxtWriteStory(&first, &stream, texttest::WriteProc, nullptr, 0), 1);
    const int afterOne = LMGetCount(scope.env->fontList);
    EXPECT_EQ(afterOne, 2) << "the style's face and the record's";
    ASSERT_EQ(TxtWriteStory(&second, &stream, texttest::WriteProc, nullptr, 0), 1);
    EXPECT_EQ(LMGetCount(scope.env->fontList), afterOne);
    TxtEndWriteBatch(scope.env, &stream, texttest::WriteProc, nullptr);
    EXPECT_EQ(scope.env->fontList, 0u);
}

TEST_F(StoryBatchTest, WithoutAnOwnSheetBatchesMoveNothing)
{
    FontListScope fonts({kSans});
    CTextStyleSheet hostSheet;
    ASSERT_TRUE(TxtStyleReset(&hostSheet));
    TextHostCallbacks record{};
    record.styleSheet = &hostSheet;
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    ParaStream stream;
    DWORD count = 0;
    EXPECT_TRUE(TxtBeginWriteBatch(env, &stream, texttest::WriteProc, &count));
    EXPECT_EQ(TxtEndWriteBatch(env, &stream, texttest::WriteProc, &count), 0);
    EXPECT_TRUE(stream.bytes.empty());
    TxtBeginReadBatch(env, &stream, texttest::ReadProc, &count);
    EXPECT_EQ(TxtEndReadBatch(env, &stream, texttest::ReadProc, &count), 1);
    EXPECT_EQ(count, 0u);
    // A read batch that was never begun fails.
    EXPECT_EQ(TxtEndReadBatch(env, &stream, texttest::ReadProc, &count), 0);
    TxtDestroyEnv(env);
}

TEST_F(StoryBatchTest, DamagedFontListsFailAndLeaveTheStoredNumbers)
{
    FontListScope fonts({kSans, kSerif});
    ParaStream good;
    LONG writtenStyle = -1;
    {
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        writtenStyle = SizedStyle(writer.env, 40000);
        CTextStory& story = writer.NewStory();
        SetText(story, writtenStyle, FontListScope::NumberOf("DejaVu Serif"));
        good = WriteBatch(writer.env, {&story});
    }
    // Where the font list begins: after the story, which a first read tells.
    size_t listAt = 0;
    {
        EnvScope probe;
        probe.Read(good);
        listAt = good.pos;
    }
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"no list", 0, 0},
        {"list larger than its block", 4, 0xFFFF},
        {"total disagreeing with the size", 4, 1},
        {"count past the block", 8, 1000},
        {"offset table outside", 12, 0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        ParaStream stream;
        stream.bytes = good.bytes;
        uint8_t* at = stream.bytes.data() + listAt + c.offset;
        at[0] = c.value & 0xFF;
        at[1] = (c.value >> 8) & 0xFF;
        at[2] = (c.value >> 16) & 0xFF;
        at[3] = c.value >> 24;
        EnvScope reader;
        TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
        CTextStory& story = reader.Read(stream);
        ASSERT_TRUE(story.valid()) << c.what;
        EXPECT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, nullptr), 0) << c.what;
        // The stream numbers the styles it holds after the defaults (10 to 12) from 13 on.
        EXPECT_EQ(story.Paragraph(0)->style(), 13) << c.what;
        EXPECT_EQ(reader.env->batchList, nullptr) << c.what;
    }
}

TEST_F(StoryBatchTest, AStoryDestroyedDuringAReadBatchLeavesIt)
{
    FontListScope fonts({kSans});
    ParaStream stream;
    {
        EnvScope writer;
        ASSERT_NE(writer.env, nullptr);
        stream = WriteBatch(writer.env, {&writer.NewStory()});
    }
    EnvScope reader;
    ASSERT_NE(reader.env, nullptr);
    TxtBeginReadBatch(reader.env, &stream, texttest::ReadProc, nullptr);
    reader.Read(stream);
    ASSERT_EQ(reader.env->batchList->size(), 1u);
    reader.stories.clear();
    EXPECT_TRUE(reader.env->batchList->empty());
    EXPECT_EQ(TxtEndReadBatch(reader.env, &stream, texttest::ReadProc, nullptr), 1);
}

} // namespace
