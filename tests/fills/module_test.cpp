// Start and stop of the fill and outline module and its attribute contexts.
#include "fillstest.h"

#include "customdialogtest.h"

#include "colour/cms.h"
#include "colour/palette.h"
#include "fills/fillpage.h"
#include "fills/fountaindialog.h"
#include "fills/texture.h"
#include "fills/vecpat.h"
#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "tests/support/memlevels.h"

namespace {

using ModuleTest = FillsTest;

TEST_F(ModuleTest, BlocksAndContextsGoOnlyWithTheLastStop)
{
    ASSERT_EQ(FillGetStartCount(), 0);
    EXPECT_EQ(FillStartup(), 1);
    FillAttrContext* pContext = FillGetAttrContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->colorContext, FillGetColorContext());
    EXPECT_EQ(FillStartupWithContexts(nullptr, nullptr), 1);
    // Later starts only count.
    EXPECT_EQ(FillGetAttrContext(), pContext);
    EXPECT_EQ(FillAttrContextCount(), 1);

    MemHandle arrow = ArrowBlockIntern(MakeArrowBlock(2, 1));
    MemHandle pattern = PatternBlockIntern(MakePatternBlock(8, 1));
    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 1);
    EXPECT_EQ(ArrowBlockCount(), 1);
    EXPECT_NE(MemLock(arrow, 0), nullptr);
    EXPECT_EQ(FillGetAttrContext(), pContext);

    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 0);
    EXPECT_EQ(ArrowBlockCount(), 0);
    EXPECT_EQ(PatternBlockCount(), 0);
    EXPECT_EQ(MemLock(arrow, 0), nullptr);
    EXPECT_EQ(MemLock(pattern, 0), nullptr);
    EXPECT_EQ(FillGetAttrContext(), nullptr);
    EXPECT_EQ(FillAttrContextCount(), 0);
    // A stop too many changes nothing.
    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 0);
}

// The lists outlive any one level of the memory manager. Once the last level has closed, other
// callers' blocks have the listed handles (here with the bytes of the listed blocks): an equal
// block interned then is listed as itself, and freeing the lists leaves those blocks alone.
TEST_F(ModuleTest, BlocksListedBeforeTheLastLevelClosedAreForgotten)
{
    struct Case {
        const char* what;
        MemHandle (*make)();
        MemHandle (*intern)(MemHandle);
        int (*count)();
    } const cases[] = {
        {"arrowhead", [] { return MakeArrowBlock(2, 1); }, ArrowBlockIntern, ArrowBlockCount},
        {"pattern", [] { return MakePatternBlock(8, 1); }, PatternBlockIntern, PatternBlockCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MemHandle listed = c.intern(c.make());
        const DWORD size = MemSize(listed);
        const BYTE* listedBytes = static_cast<const BYTE*>(MemLock(listed, 0));
        const std::vector<BYTE> bytes(listedBytes, listedBytes + size);
        testing_support::OtherCallersBlocks other = testing_support::TakeKeptHandles({listed}, size, 0);
        for (MemHandle block : other.handles)
            std::memcpy(MemLock(block, 0), bytes.data(), size);

        const MemHandle interned = c.intern(c.make());
        EXPECT_FALSE(other.Has(interned)) << "another caller's block was taken for a listed one";
        EXPECT_EQ(c.count(), 1);
        FillFreeBlockLists();
        for (MemHandle block : other.handles)
            EXPECT_NE(MemLock(block, 0), nullptr) << "freeing the lists freed another caller's block";
        other.Free();
    }
}

// The module's plain colour context lives from its first start to its last stop, whatever
// levels of the memory manager open and close meanwhile: the palettes it loads stay its own
// until the last stop frees them.
TEST_F(ModuleTest, ThePlainColourContextsPalettesLastUntilTheLastStop)
{
    ASSERT_EQ(FillStartup(), 1);
    ColorContext* pColour = FillGetColorContext();
    ASSERT_NE(pColour, nullptr);
    const ColorValue colours[2] = {Rgb(10, 20, 30), Rgb(40, 50, 60)};
    ASSERT_EQ(PalAppendTemporary(pColour, colours, 2), 2);
    const MemHandle entries = pColour->libraryPalette.entries;
    ASSERT_NE(entries, MemHandle{});
    const DWORD size = MemSize(entries);
    const BYTE* entryBytes = static_cast<const BYTE*>(MemLock(entries, 0));
    const std::vector<BYTE> before(entryBytes, entryBytes + size);

    MemTerm(); // the test's level: the module's context must not go with it
    MemInit();
    const BYTE* after = static_cast<const BYTE*>(MemLock(entries, 0));
    ASSERT_NE(after, nullptr) << "the context's palette went with a level it does not hold";
    EXPECT_EQ(std::vector<BYTE>(after, after + size), before);
    const MemHandle another = MemAlloc(0, 0, size);
    EXPECT_NE(another, entries);
    MemFree(another);

    FillShutdown();
    EXPECT_EQ(MemLock(entries, 0), nullptr) << "the last stop frees the context's palette";
}

TEST_F(ModuleTest, GivenContextsStayTheCallers)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(FillStartupWithContexts(&colour, pContext), 1);
    EXPECT_EQ(FillGetAttrContext(), pContext);
    EXPECT_EQ(FillGetColorContext(), &colour);
    FillShutdown();
    // Still the caller's to free.
    EXPECT_EQ(FillAttrContextCount(), 1);
    EXPECT_EQ(pContext->colorContext, &colour);
    FillAttrContextFree(pContext);
    EXPECT_EQ(FillAttrContextCount(), 0);
}

TEST_F(ModuleTest, AttributeContextDefaults)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->colorContext, &colour);
    EXPECT_EQ(pContext->patternDialogContext, nullptr);
    EXPECT_EQ(pContext->fillPageContext, nullptr);
    EXPECT_EQ(pContext->buffer, nullptr);
    EXPECT_EQ(pContext->angleStep, 15000000);
    EXPECT_EQ(pContext->fountainPreviewSteps, 50);
    EXPECT_EQ(pContext->fountainStepsLimit, 256);
    EXPECT_EQ(pContext->widthUnit, 1);
    EXPECT_EQ(pContext->showPenMatrix, 0);
    EXPECT_EQ(pContext->auxColorContext, nullptr);
    EXPECT_EQ(pContext->optionsLock, 0);
    EXPECT_EQ(pContext->preRender, 0);
    EXPECT_STREQ(pContext->appName, "Tessaline");
    // Every live context shares one button-bitmap cache.
    FillAttrContext* pSecond = FillAttrContextCreate(&colour);
    EXPECT_EQ(pSecond->buttonCache, pContext->buttonCache);
    EXPECT_EQ(FillAttrContextCount(), 2);
    FillAttrContextFree(pSecond);
    FillAttrContextFree(pContext);
    FillAttrContextFree(nullptr);
    EXPECT_EQ(FillAttrContextCount(), 0);
}

// A new dialog context looks for the texture files to take the last used texture; each test
// forgets their names again.
class DialogContextTest : public FillsTest {
protected:
    void SetUp() override
    {
        FillsTest::SetUp();
        // The configuration the program seeds at its first start: the files are looked for in
        // the shipped custom folder.
        ASSERT_EQ(CfgSeedConfigDir(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/config").c_str()), 1);
    }
    void TearDown() override
    {
        TxrReset();
        FillsTest::TearDown();
    }
};

// A new dialog context, for either slot, has every type's remembered record at its default and
// the fountain current, from CMYK black at 0 to CMYK white at 100 (the fountain an attribute
// starts from is RGB); a slot that holds a context gives that one.
TEST_F(DialogContextTest, TheyComeFromTheirSlotOrAreNewFountains)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        FillDialogContext*& slot = which ? pContext->fillPageContext : pContext->patternDialogContext;
        FillDialogContext* pDialog = FillDialogContextGet(pContext, which);
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(slot, nullptr) << "the caller stores a new context";
        EXPECT_EQ(pDialog->attrContext, pContext);
        const FillFountain& fountain = pDialog->record.fountain;
        EXPECT_EQ(fountain.header.type, FillTypeFountain);
        EXPECT_EQ(fountain.kind, FountainLinear);
        EXPECT_EQ(fountain.steps, 0);
        EXPECT_EQ(fountain.midPoint, 50);
        ASSERT_EQ(fountain.stopCount, 2);
        for (int stop : {0, 1}) {
            const ColorValue& colour = fountain.stops[stop].color;
            EXPECT_EQ(colour.model, ClrModelCMYK);
            EXPECT_EQ(colour.paletteType, ClrPaletteUser);
            EXPECT_EQ(colour.comp[0] + colour.comp[1] + colour.comp[2], 0);
            EXPECT_EQ(colour.comp[3], stop ? 0 : 100);
            EXPECT_EQ(fountain.stops[stop].position, stop ? 100 : 0);
        }
        // The remembered vector and full-colour patterns: 1-inch tiles, the picture's rectangle
        // 0, 500000, 500000, 0, no image.
        for (const FillPatternTile* tile : {&pDialog->lastVector, &pDialog->lastFullColor}) {
            EXPECT_EQ(tile->tile.tileWidth, 254000);
            EXPECT_EQ(tile->tile.tileHeight, 254000);
            EXPECT_EQ(tile->tileRect[0], 0);
            EXPECT_EQ(tile->tileRect[1], 500000);
            EXPECT_EQ(tile->tileRect[2], 500000);
            EXPECT_EQ(tile->tileRect[3], 0);
        }
        EXPECT_EQ(pDialog->lastVector.header.type, FillTypeVectorPattern);
        EXPECT_EQ(pDialog->lastFullColor.header.type, FillTypeFullColorPattern);
        EXPECT_EQ(pDialog->lastFullColor.imageId, 0u);
        slot = pDialog;
        EXPECT_EQ(FillDialogContextGet(pContext, which), pDialog);
    }
    EXPECT_NE(pContext->fillPageContext, pContext->patternDialogContext);
    FillAttrContextFree(pContext);
}

// Freeing an attribute context frees the dialog contexts of both slots with the pattern objects
// their vector records own, current and remembered.
TEST_F(DialogContextTest, FreeingAnAttributeContextFreesThoseOfItsSlots)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    std::vector<MemHandle> objects;
    for (int which : {0, 1}) {
        FillDialogContext* pDialog = FillDialogContextGet(pContext, which);
        ASSERT_NE(pDialog, nullptr);
        (which ? pContext->fillPageContext : pContext->patternDialogContext) = pDialog;
        ASSERT_TRUE(VecPatEnsureObject(&pDialog->lastVector));
        objects.push_back(pDialog->lastVector.patternObject);
    }
    // The page's current record is a vector pattern: a copy with its own pattern object.
    FillDialogContextSelectType(pContext->fillPageContext, FillTypeVectorPattern, FALSE);
    ASSERT_EQ(pContext->fillPageContext->record.header.type, FillTypeVectorPattern);
    objects.push_back(pContext->fillPageContext->record.vector.patternObject);
    for (MemHandle object : objects) {
        ASSERT_NE(object, MemHandle{});
        EXPECT_NE(MemLock(object, 0), nullptr);
        MemUnlock(object);
    }
    FillAttrContextFree(pContext);
    EXPECT_EQ(FillAttrContextCount(), 0);
    for (MemHandle object : objects)
        EXPECT_EQ(MemLock(object, 0), nullptr);
}

// Selecting a type loads its remembered record; leaving a vector pattern frees the current
// record's pattern object; the current type is loaded again only when forced.
TEST_F(DialogContextTest, SelectingATypeLoadsItsRememberedRecord)
{
    FillDialogContext* pDialog = FillDialogContextGet(nullptr, 1);
    ASSERT_NE(pDialog, nullptr);
    pDialog->lastTwoColor.tile.tileWidth = 1234;
    FillDialogContextSelectType(pDialog, FillTypeTwoColorPattern, FALSE);
    EXPECT_EQ(pDialog->record.twoColor.tile.tileWidth, 1234);
    pDialog->record.twoColor.tile.tileWidth = 99;
    FillDialogContextSelectType(pDialog, FillTypeTwoColorPattern, FALSE);
    EXPECT_EQ(pDialog->record.twoColor.tile.tileWidth, 99) << "the current type stays as edited";
    FillDialogContextSelectType(pDialog, FillTypeTwoColorPattern, TRUE);
    EXPECT_EQ(pDialog->record.twoColor.tile.tileWidth, 1234);

    ASSERT_TRUE(VecPatEnsureObject(&pDialog->lastVector));
    FillDialogContextSelectType(pDialog, FillTypeVectorPattern, FALSE);
    const MemHandle current = pDialog->record.vector.patternObject;
    ASSERT_NE(current, MemHandle{});
    EXPECT_NE(current, pDialog->lastVector.patternObject) << "the record owns a copy";
    FillDialogContextSelectType(pDialog, FillTypeNone, FALSE);
    EXPECT_EQ(pDialog->record.header.type, FillTypeNone);
    EXPECT_EQ(MemLock(current, 0), nullptr);
    FillDialogContextFree(pDialog);
}

// Started without contexts, the module makes its own colour context: on the program's
// configuration with the user palette current, or a plain one without a configuration, whose
// absence the module does not report again. Its last stop frees the context.
class ModuleConfigTest : public CustomFolderDialogTest {
protected:
    void SetUp() override
    {
        CustomFolderDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        // The colour engine's folder with its marker, so that configured contexts can be made;
        // the strings come from the test's table.
        hooks.strings[14622] = "Config";
        hooks.strings[14629] = "ColorDir";
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\nColorDir=..\\color\r\n");
        std::filesystem::create_directories(host("app/color"));
        testing_support::WriteHostFile(host("app/color/" CMS_ENGINE_MARKER), "");
        // The user palette the program ships, where the configuration looks for it.
        testing_support::WriteHostFile(host("app/custom/orvextsl.cpl"),
                                       testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) +
                                                                     "/../app/data/orvextsl.cpl"));
        // A message box would wait for a user: answered at once, and recorded.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void expectNoMessages() const
    {
        for (const auto& box : platform::WinTestMessageBoxes())
            ADD_FAILURE() << box.caption << ": " << box.text;
        for (const auto& box : hooks.boxes)
            ADD_FAILURE() << box.caption << ": " << box.text;
    }
};

TEST_F(ModuleConfigTest, TheModulesOwnColourContextIsOnTheConfiguration)
{
    // The host's colour set-up: its own context holds the colour core started.
    char appIni[MAX_PATH] = {};
    CfgGetAppIniPath(appIni, sizeof appIni);
    ColorContext* pHostColour = ClrCreateContext(appIni, nullptr, PalTypeUser);
    ASSERT_NE(pHostColour, nullptr);
    const int nContextsBefore = ClrGetContextCount();
    ASSERT_EQ(FillStartup(), 1);
    ColorContext* pColour = FillGetColorContext();
    ASSERT_NE(pColour, nullptr);
    EXPECT_NE(pColour, pHostColour);
    EXPECT_STREQ(pColour->configFile, appIni);
    EXPECT_EQ(PalGetType(pColour), PalTypeUser);
    EXPECT_GT(pColour->userPalette.count, 0) << "the user's palette is loaded";
    EXPECT_EQ(ClrGetContextCount(), nContextsBefore + 1);
    EXPECT_EQ(FillGetAttrContext()->colorContext, pColour);
    FillShutdown();
    EXPECT_EQ(ClrGetContextCount(), nContextsBefore);
    ClrFreeContext(pHostColour);
    expectNoMessages();
}

// Without the host's colour core, or without a configuration, the module does not start the
// core (and its engine's warnings) itself: its context is a plain one.
TEST_F(ModuleConfigTest, WithoutTheColourCoreOrAConfigurationTheColourContextIsPlain)
{
    for (const bool bConfigured : {true, false}) {
        if (!bConfigured)
            setConfigDir(nullptr);
        ASSERT_EQ(ClrGetContextCount(), 0);
        ASSERT_EQ(FillStartup(), 1);
        ColorContext* pColour = FillGetColorContext();
        ASSERT_NE(pColour, nullptr);
        EXPECT_STREQ(pColour->configFile, "");
        EXPECT_EQ(ClrGetContextCount(), 0) << "the core stays stopped";
        EXPECT_EQ(FillGetAttrContext()->colorContext, pColour);
        FillShutdown();
        EXPECT_EQ(FillGetColorContext(), nullptr);
    }
    expectNoMessages();
}

} // namespace
