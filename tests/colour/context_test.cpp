// Colour contexts: the colour core's use count, the user palette named by the configuration,
// the palette type and its message, the settings kept in the configuration, and the display
// palette on true-colour and palette displays.
#include "tests/colour/palette_fixture.h"

#include "colour/standardcolors.h"
#include "foundation/cfg.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <strings.h>
#include <vector>

using namespace colourtest;

namespace {

class ContextTest : public PaletteTest {
protected:
    // WM_QUERYNEWPALETTE messages the owner got since the last look.
    int paletteQueries()
    {
        int queries = 0;
        for (const OwnerMessage& message : takeMessages())
            queries += message.message == WM_QUERYNEWPALETTE;
        return queries;
    }
};

bool samePath(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

TEST_F(ContextTest, FirstContextStartsTheCoreAndTheLastStopsIt)
{
    ASSERT_EQ(ClrGetContextCount(), 0);
    ColorContext* first = create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ClrGetContextCount(), 1);
    EXPECT_NE(CmsGetDefaultTransform(), nullptr);
    EXPECT_NE(CmsGetOutputTransform(), nullptr);
    ColorContext* second = create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ClrGetContextCount(), 2);
    // Each context has a transform of its own, switch 0, and uses the output transform.
    EXPECT_NE(first->transform, second->transform);
    EXPECT_EQ(first->transform->switchWord, 0);
    EXPECT_EQ(first->outputTransform, 1);
    EXPECT_EQ(first->extraPalette.type, static_cast<DWORD>(PalTypeExtra));
    EXPECT_EQ(first->libraryPalette.type, 0u);
    EXPECT_EQ(PalGetType(first), PalTypeUser);

    m_contexts.clear();
    ClrFreeContext(second);
    EXPECT_EQ(ClrGetContextCount(), 1);
    EXPECT_NE(CmsGetDefaultTransform(), nullptr);
    ClrFreeContext(first);
    EXPECT_EQ(ClrGetContextCount(), 0);
    EXPECT_EQ(CmsGetDefaultTransform(), nullptr);
    EXPECT_EQ(CmsGetOutputTransform(), nullptr);
    ClrFreeContext(nullptr);
    EXPECT_EQ(ClrGetContextCount(), 0);
}

TEST_F(ContextTest, OnlyTheLastContextWritesTheUserPaletteSetting)
{
    ColorContext* first = create();
    ColorContext* second = create();
    ASSERT_TRUE(first && second);
    std::string before = userPaletteSetting();
    ASSERT_TRUE(PalNewUserPalette(first, path("FIRST.CPL").c_str()));
    ASSERT_TRUE(PalNewUserPalette(second, path("SECOND.CPL").c_str()));
    m_contexts.clear();
    ClrFreeContext(first);
    EXPECT_TRUE(samePath(userPaletteSetting(), before)) << userPaletteSetting();
    ClrFreeContext(second);
    EXPECT_TRUE(samePath(userPaletteSetting(), path("SECOND.CPL"))) << userPaletteSetting();
    // Freeing never writes the palette file itself.
    EXPECT_TRUE(testing_support::ReadHostFile(m_folder + "/SECOND.CPL").empty());
}

TEST_F(ContextTest, CreationLoadsTheConfiguredUserPalette)
{
    testing_support::WriteHostFile(m_folder + "/MINE.CPL", paletteFile(0xDCCC, 2, namedEntry(rgb(1, 2, 3), "Dust") +
                                                               namedEntry(cmyk(0, 100, 0, 0), "Magenta")));
    setConfig("UserPalette", path("MINE.CPL").c_str());
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(samePath(context->userPalette.path, path("MINE.CPL")));
    EXPECT_EQ(context->userPalette.loadResult, TRUE);
    ASSERT_EQ(PalGetCount(context, PalTypeUser), 2);
    EXPECT_EQ(entryName(context, PalTypeUser, 0), "Dust");
    EXPECT_EQ(entryColour(context, PalTypeUser, 1), cmyk(0, 100, 0, 0));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ContextTest, MissingUserPaletteGivesAnEmptyPaletteAndAMessage)
{
    setConfig("UserPalette", path("GONE.CPL").c_str());
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->userPalette.loadResult, FALSE);
    EXPECT_EQ(PalGetCount(context, PalTypeUser), 0);
    EXPECT_EQ(context->userPalette.type, static_cast<DWORD>(PalTypeUser));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("GONE.CPL"), std::string::npos) << boxes()[0];
    // The empty palette takes colours and saves to the configured file.
    ColorValue colour = rgb(9, 9, 9);
    EXPECT_EQ(PalAppendEntry(context, &colour, "Nine"), 0);
    EXPECT_TRUE(PalSaveUserPalette(context));
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/GONE.CPL").size(), 4u + 12 + 1 + 4);
}

TEST_F(ContextTest, CoreRefusesToStartWithoutTheEngineAndUndoesItsStart)
{
    std::remove((m_folder + "/" + CMS_ENGINE_MARKER).c_str());
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(ClrGetContextCount(), 0);
    EXPECT_EQ(CmsGetDefaultTransform(), nullptr);
    // One message for the engine, not one per transform.
    EXPECT_EQ(boxes().size(), 1u);
    testing_support::WriteHostFile(m_folder + "/" + CMS_ENGINE_MARKER, "");
    EXPECT_NE(create(), nullptr);
}

TEST_F(ContextTest, SavedOptionIsReadAtCreationAndWrittenBackWhenFreed)
{
    setSetting("ColorManagement", "SavedOption", "7");
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->savedOption, 7);
    context->savedOption = 12;
    m_contexts.clear();
    ClrFreeContext(context);
    EXPECT_EQ(getSetting("ColorManagement", "SavedOption"), "12");
}

TEST_F(ContextTest, SettingTheTypeLoadsItAndTellsTheOwner)
{
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    takeMessages();
    EXPECT_TRUE(PalSetType(context, PalTypeInks));
    EXPECT_EQ(PalGetType(context), PalTypeInks);
    EXPECT_EQ(context->libraryPalette.type, static_cast<DWORD>(PalTypeInks));
    EXPECT_EQ(PalGetCount(context, PalTypeInks), ClrGetInkCount());
    EXPECT_EQ(changedMessages(), 1);

    EXPECT_TRUE(PalSetTypeQuiet(context, PalTypeInks));
    EXPECT_EQ(changedMessages(), 0);
    // The quiet change frees the stores first, so the ink palette is built again.
    EXPECT_EQ(PalGetCount(context, PalTypeInks), ClrGetInkCount());
    EXPECT_TRUE(PalSetTypeQuiet(context, PalTypeUser));
    EXPECT_EQ(PalGetType(context), PalTypeUser);
    EXPECT_EQ(context->libraryPalette.count, 0);
}

TEST_F(ContextTest, PaintAreaPathsResolveIntoTheCustomFolder)
{
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    char custom[MAX_PATH] = {};
    CfgGetCustomDir(custom, sizeof custom);
    char buffer[MAX_PATH];
    struct Case {
        const char* setting; // null: none
        int (*read)(ColorContext*, LPSTR, int);
        std::string expected;
    } cases[] = {
        {nullptr, ClrGetPaintAreaPath, std::string(custom) + "PNTAREA.BMP"},
        {nullptr, ClrGetRollupPaintAreaPath, std::string(custom) + "PNT_ROLL.BMP"},
        {"picture.bmp", ClrGetPaintAreaPath, std::string(custom) + "PICTURE.BMP"},
        {"sub\\picture.bmp", ClrGetPaintAreaPath, std::string(custom) + "PICTURE.BMP"},
        {"D:\\ART\\PICTURE.BMP", ClrGetPaintAreaPath, "D:\\ART\\PICTURE.BMP"},
    };
    for (const Case& c : cases) {
        if (c.setting) {
            EXPECT_TRUE(ClrSetPaintAreaPath(context, c.setting));
        }
        EXPECT_EQ(c.read(context, buffer, sizeof buffer), static_cast<int>(c.expected.size())) << c.expected;
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    // Too small a buffer gets nothing.
    EXPECT_EQ(ClrGetPaintAreaPath(context, buffer, 5), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ContextTest, NullContextIsAnswered)
{
    char buffer[16] = "x";
    EXPECT_EQ(PalRealizePalette(nullptr, nullptr), 0u);
    EXPECT_EQ(PalSelectPalette(nullptr, nullptr), nullptr);
    EXPECT_EQ(PalGetRealizedPalette(nullptr), nullptr);
    EXPECT_EQ(PalGetType(nullptr), 0);
    EXPECT_FALSE(PalSetType(nullptr, 3));
    EXPECT_FALSE(PalSetTypeQuiet(nullptr, 3));
    EXPECT_EQ(PalNotifyChanged(nullptr), 0);
    EXPECT_FALSE(ClrGetDitherWhite(nullptr));
    EXPECT_EQ(ClrGetPaintAreaPath(nullptr, buffer, sizeof buffer), 0);
    EXPECT_FALSE(ClrSetPaintAreaPath(nullptr, "a.bmp"));
    EXPECT_FALSE(PalSaveUserPaletteSetting(nullptr));
    EXPECT_EQ(PalGetCount(nullptr, 5), 0);
    EXPECT_EQ(PalLockEntries(nullptr, 5, 0), nullptr);
    EXPECT_FALSE(PalLoad(nullptr, 5, "a"));
    EXPECT_FALSE(PalSaveUserPalette(nullptr));
}

TEST_F(ContextTest, TrueColourDisplayHasNoPalette)
{
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(ClrIsPaletteDevice());
    EXPECT_FALSE(context->paletteDevice);
    HDC dc = GetDC(nullptr);
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
    EXPECT_EQ(PalRealizePalette(context, dc), 0u);
    EXPECT_EQ(context->palette, nullptr);
    EXPECT_TRUE(context->paletteRealized);
    EXPECT_FALSE(context->paletteCreated);
    EXPECT_FALSE(context->paletteInUse);
    EXPECT_EQ(PalGetRealizedPalette(context), nullptr);
    EXPECT_EQ(PalSelectPalette(context, dc), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);
    ReleaseDC(nullptr, dc);
    // No query for a palette was posted.
    EXPECT_EQ(paletteQueries(), 0);
}

TEST_F(ContextTest, PaletteDisplayAsksTheOwnerToRealise)
{
    platform::GdiScreen().paletteDevice = true;
    EXPECT_TRUE(ClrIsPaletteDevice());
    ColorContext* context = create();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->paletteDevice);
    EXPECT_EQ(paletteQueries(), 1);
}

TEST_F(ContextTest, PaletteDisplayRealisesTheStandardColours)
{
    platform::GdiScreen().paletteDevice = true;
    ColorContext* context = create();
    ColorContext* second = create();
    ASSERT_TRUE(context && second);
    HDC dc = GetDC(nullptr);
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
    EXPECT_EQ(PalRealizePalette(context, dc), 236u);
    ASSERT_NE(context->palette, nullptr);
    EXPECT_TRUE(context->paletteCreated);
    EXPECT_TRUE(context->paletteInUse);
    EXPECT_EQ(PalGetRealizedPalette(context), context->palette);
    // Realising the display palette leaves the DC with its own palette.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);

    std::vector<BYTE> standard(3 * 236);
    ClrStandard236Entries(standard.data());
    PALETTEENTRY entries[237] = {};
    ASSERT_EQ(GetPaletteEntries(context->palette, 0, 237, entries), 236u);
    for (int i = 0; i < 236; i += 47) {
        EXPECT_EQ(entries[i].peBlue, standard[3 * i]) << i;
        EXPECT_EQ(entries[i].peGreen, standard[3 * i + 1]) << i;
        EXPECT_EQ(entries[i].peRed, standard[3 * i + 2]) << i;
        EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE) << i;
    }

    // Selecting puts the palette into the DC and hands back the one it had.
    EXPECT_EQ(PalSelectPalette(context, dc), before);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), context->palette);
    // A realised context realises its palette again; other contexts share the cached one.
    EXPECT_EQ(PalRealizePalette(context, dc), 236u);
    EXPECT_EQ(PalRealizePalette(second, nullptr), 236u);
    EXPECT_EQ(second->palette, context->palette);
    SelectPalette(dc, static_cast<HPALETTE>(before), FALSE);
    ReleaseDC(nullptr, dc);

    // A transform that corrects display colours gets the corrected palette, made once.
    ColorContext* corrected = create();
    ASSERT_NE(corrected, nullptr);
    ASSERT_TRUE(CmsSetChannelMode(corrected->transform, 1, CmsModeEngine));
    EXPECT_EQ(PalRealizePalette(corrected, nullptr), 236u);
    EXPECT_NE(corrected->palette, context->palette);
    HPALETTE correctedPalette = nullptr;
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(PalCreateDisplayPalette(screen, corrected->transform, &correctedPalette), 236u);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(correctedPalette, corrected->palette);
}

} // namespace
