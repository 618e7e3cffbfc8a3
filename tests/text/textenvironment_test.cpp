// Text environments: the style sheet an environment makes, adopts or leaves to its host, the
// questions the engine asks its host, and clean failure.
#include "text/textenvironment.h"

#include "fills/fillmodule.h"
#include "text/stylesheet.h"
#include "text/texteditops.h"
#include "text/textparacontext.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A host that records its calls and answers from its fields.
struct FakeHost {
    LONG stylesAnswer = 0;
    LONG refusedFrame = -100;
    LONG stopAnswer = 0;
    LONG defaultSingle = 41;
    LONG defaultOther = 42;
    std::vector<UINT> codes;
    std::vector<DWORD_PTR> contexts;
};

FakeHost* g_host = nullptr;

LONG CALLBACK HostProc(void* context, UINT message, UINT code, void* data)
{
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(message, kTxtHostRequest);
    g_host->codes.push_back(code);
    switch (code) {
    case kTxtHostQueryStyles:
        return g_host->stylesAnswer;
    case kTxtHostMayDraw: {
        auto* block = static_cast<TextHostFrameBlock*>(data);
        g_host->contexts.push_back(block->hostContext);
        EXPECT_EQ(block->answer, 1);
        if (block->frameId == g_host->refusedFrame)
            block->answer = 0;
        return 0;
    }
    case kTxtHostAbortCheck:
        static_cast<TextHostAbortBlock*>(data)->answer = g_host->stopAnswer;
        return 0;
    case kTxtHostDefaultStyles: {
        auto* block = static_cast<TextHostDefaultStylesBlock*>(data);
        g_host->contexts.push_back(block->hostContext);
        block->singleParagraphStyle = g_host->defaultSingle;
        block->otherStyle = g_host->defaultOther;
        return 0;
    }
    default:
        return 0;
    }
}

class TextEnvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(fonts.Started());
        g_host = &fake;
        record.hostWord1 = 2;
        record.hostWord2 = 2;
        record.hostProc = HostProc;
        record.hostContext = 1234;
    }
    void TearDown() override { g_host = nullptr; }

    texttest::ResourceScope resources;
    texttest::FontListScope fonts{{{"Liberation Sans"}, {"DejaVu Serif"}}};
    FakeHost fake;
    TextHostCallbacks record{};
};

TEST_F(TextEnvTest, WithoutHostStylesTheEnvironmentOwnsASheetWithResolvingDefaults)
{
    const int fillStarts = FillGetStartCount();
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(FillGetStartCount(), fillStarts + 1);
    EXPECT_EQ(env->flags & (kTxtEnvOwnSheet | kTxtEnvHostStyles), kTxtEnvOwnSheet);
    ASSERT_NE(env->styleSheet, nullptr);
    EXPECT_EQ(record.styleSheet, env->styleSheet) << "the host learns of the sheet";
    EXPECT_EQ(env->host.styleSheet, env->styleSheet);
    EXPECT_EQ(env->host.hostWord1, 2u);
    ASSERT_NE(env->paraContext, nullptr);
    EXPECT_EQ(env->paraContext->env, env);

    EXPECT_EQ(TxtStyleGetDefault(env->styleSheet, 1), 10);
    EXPECT_EQ(TxtDefaultParaStyle(env, TRUE), 11);
    EXPECT_EQ(TxtDefaultParaStyle(env, FALSE), 12);
    // The defaults carry the default attributes: the default face at 24 points.
    const TextAttrSet* set = TxtStyleResolve(env->styleSheet, 12);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->size, 84666);
    EXPECT_EQ(set->font, texttest::FontListScope::NumberOf("Liberation Sans"));
    // Only the style query was asked.
    EXPECT_EQ(fake.codes, std::vector<UINT>{kTxtHostQueryStyles});

    TxtDestroyEnv(env);
    EXPECT_EQ(FillGetStartCount(), fillStarts);
}

TEST_F(TextEnvTest, AHostThatManagesStylesGetsNoSheetAndAnswersDefaults)
{
    CTextStyleSheet hostSheet;
    record.styleSheet = &hostSheet;
    fake.stylesAnswer = 3; // only bit 0 counts
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->flags & (kTxtEnvOwnSheet | kTxtEnvHostStyles), kTxtEnvHostStyles);
    EXPECT_EQ(env->styleSheet, nullptr);
    EXPECT_EQ(env->host.styleSheet, nullptr);
    EXPECT_EQ(record.styleSheet, &hostSheet);

    fake.contexts.clear();
    EXPECT_EQ(TxtDefaultParaStyle(env, TRUE), 41);
    EXPECT_EQ(TxtDefaultParaStyle(env, FALSE), 42);
    EXPECT_EQ(fake.contexts, (std::vector<DWORD_PTR>{1234, 1234}));
    TxtDestroyEnv(env);
}

TEST_F(TextEnvTest, AHostsOwnSheetIsUsedAndNotDestroyed)
{
    CTextStyleSheet hostSheet;
    ASSERT_TRUE(TxtStyleReset(&hostSheet));
    record.styleSheet = &hostSheet;
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->flags & (kTxtEnvOwnSheet | kTxtEnvHostStyles), 0u);
    EXPECT_EQ(env->styleSheet, &hostSheet);
    EXPECT_EQ(TxtDefaultParaStyle(env, FALSE), 12);
    TxtDestroyEnv(env);
    // Destroying the environment left the host's sheet alone (the sheet frees itself later).
    EXPECT_TRUE(TxtStyleExists(&hostSheet, 12));
}

TEST_F(TextEnvTest, HostQuestionsAboutDrawingAndStopping)
{
    record.styleSheet = nullptr;
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    fake.codes.clear();
    fake.refusedFrame = 5;
    EXPECT_FALSE(TxtHostMayDraw(env, 5));
    EXPECT_TRUE(TxtHostMayDraw(env, 6));
    EXPECT_EQ(fake.contexts, (std::vector<DWORD_PTR>{1234, 1234}));
    // Frame -1 is never asked about.
    fake.refusedFrame = -1;
    EXPECT_TRUE(TxtHostMayDraw(env, -1));
    EXPECT_EQ(fake.codes.size(), 2u);

    EXPECT_FALSE(TxtHostShouldStop(env));
    fake.stopAnswer = 1;
    EXPECT_TRUE(TxtHostShouldStop(env));
    TxtDestroyEnv(env);
}

TEST_F(TextEnvTest, WithoutAHostProcedureNothingIsAskedAndTheDefaultsHold)
{
    record.hostProc = nullptr;
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(env->flags & kTxtEnvOwnSheet);
    EXPECT_TRUE(TxtHostMayDraw(env, 3));
    EXPECT_FALSE(TxtHostShouldStop(env));
    TxtDestroyEnv(env);
}

// One document's text in the environment: a story of one paragraph whose alignment is set
// through the range attributes (deriving a paragraph style of the sheet), read back, and the
// story destroyed.
void FormatOneStory(CTextEnv* env, DWORD alignment)
{
    CTextStory story;
    story.ConstructEmpty(env, texttest::OneColumnFrame(), 12, FALSE);
    ASSERT_TRUE(story.valid());
    ASSERT_TRUE(story.InsertParagraph(
        0, std::make_unique<CTextPara>(env->paraContext, nullptr, "Rent due", 12)));
    ASSERT_TRUE(story.RemoveParagraph(1));
    TextAttrSet request{};
    request.marks = kTxtMarkAlignment;
    request.alignment = alignment;
    ASSERT_EQ(TxtSetRangeAttrs(&story, request, 1, 0, -1), 1);
    TextAttrSet style{};
    ASSERT_TRUE(story.Paragraph(0)->ResolveStyle(style));
    EXPECT_EQ(style.alignment, alignment);
    EXPECT_EQ(style.font, texttest::FontListScope::NumberOf("Liberation Sans"));
}

// The program keeps one environment while documents come and go, and with them the modules
// that hold the memory manager open (here the font manager, started per document): the sheet's
// styles are memory blocks that must outlive every one of them.
TEST(TextEnvLifetimeTest, TheSheetOutlivesTheModulesRunningWhenItWasMade)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    TextHostCallbacks record{};
    CTextEnv* env = nullptr;
    const std::vector<texttest::Face> faces{{"Liberation Sans"}, {"DejaVu Serif"}};
    for (DWORD alignment : {2u, 1u}) {
        texttest::FontListScope fonts(faces);
        ASSERT_TRUE(fonts.Started());
        if (!env)
            env = TxtCreateEnv(&record);
        ASSERT_NE(env, nullptr);
        FormatOneStory(env, alignment);
        const TextAttrSet* base = TxtStyleResolve(env->styleSheet, 12);
        EXPECT_EQ(base->size, 84666) << alignment;
    }
    TxtDestroyEnv(env);
}

TEST(TextEnvFailureTest, NoDefaultFontLeavesNothingBehind)
{
    texttest::ResourceScope resources;
    texttest::FontListScope fonts({});
    const int fillStarts = FillGetStartCount();
    TextHostCallbacks record{};
    EXPECT_EQ(TxtCreateEnv(&record), nullptr);
    EXPECT_EQ(record.styleSheet, nullptr);
    EXPECT_EQ(FillGetStartCount(), fillStarts);
    EXPECT_EQ(TxtCreateEnv(nullptr), nullptr);
}

TEST(TextEnvLocaleTest, JapaneseOnlyForTheLanguageAndCountryTogether)
{
    struct Case {
        const char* language;
        INT country;
        BOOL japanese;
    } cases[] = {
        {"jpn", 81, TRUE},  {"JPN", 81, TRUE},      {"JpN", 81, TRUE},
        {"jpn", 1, FALSE},  {"jpn", -1, FALSE},     {"enu", 81, FALSE},
        {"jpnx", 81, FALSE}, {"jp", 81, FALSE},     {"not found", 81, FALSE},
        {nullptr, 81, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxtIsJapaneseLocale(c.language, c.country), c.japanese)
            << (c.language ? c.language : "(null)") << " " << c.country;
}

} // namespace
