// Layout placeholders: the picture and caption of each kind, drawing only where placeholders
// are shown (a dotted frame with the picture at its size, or a grey fill with the picture
// fitted), the fitted picture's rectangle, and the stored kind.
#include "objects/templateobject.h"

#include "objects/textobject.h"
#include "platform/framework/gdiobjects.h"
#include "tests/objects/contenttarget.h"
#include "tests/support/archivebytes.h"

#include <vector>

namespace {

constexpr COLORREF kFill = RGB(189, 189, 189);
constexpr COLORREF kFrame = RGB(127, 127, 127);

TEST_F(ShapeTarget, EachKindHasItsPictureAndCaption)
{
    struct Case {
        int kind;
        bool picture;
        const char* caption;
    };
    const Case cases[] = {
        {21, true, "Click to add title"},
        {23, true, "Click to add text"},
        {28, true, "Double click to add an object"},
        {29, true, "Double click to add a chart"},
        {30, true, "Double click to add a map"},
        {22, false, ""},
    };
    for (const Case& c : cases) {
        WTemplateObject* pObject = new WTemplateObject(c.kind);
        EXPECT_FALSE(pObject->IsPrepared());
        EXPECT_EQ(19, pObject->GetKind());
        EXPECT_TRUE(pObject->IsKind(18));
        EXPECT_EQ(1, pObject->IsTemplate());
        m_pEnv->m_nFlags = WTemplateObject::ShowPlaceholders;
        pObject->Draw(m_pEnv);
        EXPECT_TRUE(pObject->IsPrepared()) << c.kind;
        EXPECT_EQ(c.picture, pObject->GetFittedPicture() != nullptr) << c.kind;
        EXPECT_STREQ(c.caption, pObject->GetCaption()->GetText()) << c.kind;
        pObject->Release();
    }
}

// Placeholders never print and never go into a metafile, and show only when asked.
TEST_F(ShapeTarget, PlaceholdersDrawOnlyWhereShown)
{
    const DWORD flags[] = {0, WTemplateObject::DrawFilledPlaceholder,
                           WTemplateObject::ShowPlaceholders | WTemplateObject::OutputPipeline |
                               WTemplateObject::DrawFilledPlaceholder};
    WTemplateObject* pObject = new WTemplateObject(23);
    for (DWORD f : flags) {
        m_pEnv->m_nFlags = f;
        pObject->Draw(m_pEnv);
        for (int x = 40; x < 160; x += 5)
            for (int y = 140; y < 260; y += 5)
                ASSERT_EQ(kGreen, At(x, y)) << f << " at " << x << "," << y;
    }
    pObject->Release();
}

// The frame's square is device x 50..150, y 150..250; the pictures are 32 pixels square.
TEST_F(ShapeTarget, FilledAndFramedPlaceholders)
{
    WTemplateObject* pObject = new WTemplateObject(28);
    m_pEnv->m_nFlags = WTemplateObject::ShowPlaceholders | WTemplateObject::DrawFilledPlaceholder;
    pObject->Draw(m_pEnv);
    // Grey over the square, the picture over its middle 60 percent.
    EXPECT_EQ(kFill, At(55, 155));
    EXPECT_EQ(kFill, At(75, 240));
    EXPECT_NE(kFill, At(100, 200));
    EXPECT_NE(kGreen, At(100, 200));
    EXPECT_EQ(kGreen, At(45, 200));
    EXPECT_EQ(kGreen, At(100, 255));

    Clear();
    m_pEnv->m_nFlags = WTemplateObject::ShowPlaceholders;
    pObject->Draw(m_pEnv);
    // A dotted grey frame on the square's edge, nothing filled inside but the picture at its
    // own 32 pixels in the middle.
    int grey = 0;
    for (int x = 50; x < 150; ++x)
        grey += At(x, 150) == kFrame;
    EXPECT_GT(grey, 20);
    EXPECT_LT(grey, 90);
    EXPECT_EQ(kGreen, At(60, 170));
    EXPECT_NE(kGreen, At(100, 200));
    EXPECT_EQ(kGreen, At(100 + 20, 200));
    EXPECT_EQ(kGreen, At(100, 200 - 20));
    pObject->Release();
}

TEST(TemplateObject, FittedPicturesKeepTheirProportions)
{
    struct Case {
        const char* name;
        WorldRect rect;
        LONG w, h;
        BOOL fitted;
        WorldRect expected;
    };
    const Case cases[] = {
        // Ratio 0.5 in a rectangle twice as high as wide: full width, half that high, centred;
        // then 20 percent off every side.
        {"tall rectangle", {0, 2000, 1000, 0}, 100, 50, TRUE, {200, 1150, 800, 850}},
        // Ratio 2 in a wide rectangle: full height, half the height wide (1250..1750), then
        // 20 percent off every side.
        {"wide rectangle", {0, 1000, 3000, 0}, 50, 100, TRUE, {1350, 800, 1650, 200}},
        {"same proportions", {0, 1000, 1000, 0}, 10, 10, TRUE, {200, 800, 800, 200}},
        {"natural size", {0, 1000, 1000, 0}, 100, 60, FALSE, {450, 530, 550, 470}},
    };
    for (const Case& c : cases) {
        const WorldRect r = WTemplateObject::PictureRect(c.rect, c.w, c.h, c.fitted);
        EXPECT_EQ(c.expected.left, r.left) << c.name;
        EXPECT_EQ(c.expected.top, r.top) << c.name;
        EXPECT_EQ(c.expected.right, r.right) << c.name;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.name;
    }
}

TEST(TemplateObject, TheKindIsStoredAndALoadedPlaceholderPreparesAgain)
{
    WTemplateObject source(30);
    const Bytes stored = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    const Bytes base = StoreBytes([&](CArchive& ar) { source.CDrawObject::Serialize(ar); });
    EXPECT_EQ(Concat({base, Bytes{30, 0, 0, 0}}), stored);
    WTemplateObject loaded;
    loaded.Prepare();
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(30, loaded.GetPlaceholderKind());
    EXPECT_FALSE(loaded.IsPrepared());
    CDrawObject* pCopy = loaded.Clone();
    auto* pTemplate = dynamic_cast<WTemplateObject*>(pCopy);
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(30, pTemplate->GetPlaceholderKind());
    EXPECT_FALSE(pTemplate->IsPrepared());
    pCopy->Release();
}

} // namespace
