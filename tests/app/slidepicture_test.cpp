// Pictures of a slide's shapes read by independent readers: the Windows metafile that Edit ›
// Copy puts on the clipboard, and the enhanced metafile that content rendering records (as a
// group's snapshot does), each written as a file. The readers' renderings show the shapes in
// their colours, sizes and places as our own playing of the pictures does.
#include "tests/app/apptestsupport.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "objects/contentrender.h"
#include "objects/drawenv.h"
#include "objects/metafileobject.h"
#include "objects/rendercontext.h"
#include "platform/framework/frameworkids.h"
#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"
#include "tests/support/canvas.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"

#include <string>

namespace {

constexpr UINT kFileNew = 33040;

// The reader writes a metafile's polylines without a fill, which SVG fills black; a polyline of a
// metafile never fills.
std::string unfilledPolylines(std::string svg)
{
    const std::string style = "style=\"";
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        size_t styleAt = svg.find(style, at);
        if (styleAt != std::string::npos && styleAt < svg.find("/>", at))
            svg.insert(styleAt + style.size(), "fill:none; ");
    }
    return svg;
}

// Our own playing of the picture at a width, its height in the picture's proportions.
testing_support::RenderedPage played(const METAFILEPICT& picture, int nWidth)
{
    const int nHeight = static_cast<int>(static_cast<long long>(nWidth) * picture.yExt / picture.xExt);
    Canvas canvas(nWidth, nHeight);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), nWidth, nHeight, nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), picture.hMF));
    return canvas.rgb();
}

class SlidePictureTest : public ShowAppTest {
protected:
    // A new presentation with a red rectangle 2 by 1.5 inches and a blue one 1 by 1 inch over
    // its lower right corner, both selected.
    CShowView* slideOfTwoRectangles()
    {
        if (!Start())
            return nullptr;
        Command(kFileNew);
        auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        if (pView == nullptr)
            return nullptr;
        CDrawObjectFrame* pRed = AddRedRectangle(pView, WorldRect{-508000, 381000, 0, 0});
        CDrawObjectFrame* pBlue = NewRectangle(WorldRect{-127000, 127000, 127000, -127000}, RGB(0, 0, 255));
        if (pRed == nullptr || !pView->GetDocument()->AddFrameToGroup(pBlue, pView->GetActivePage(), nullptr))
            return nullptr;
        pView->GetSelection()->Select(pRed, 1, 1, 0);
        pView->GetSelection()->Select(pBlue, 1, 1, 1);
        return pView;
    }
};

// The red and blue boxes of the reader's rendering follow ours at the scale between the two
// renderings, each direction apart, within 2 % of the picture (the outlines over the fills are
// drawn at different widths).
void expectSameShapes(const testing_support::RenderedPage& ours, const testing_support::RenderedPage& theirs,
                      const std::string& svg)
{
    const testing_support::ColourBox red = testing_support::FindColour(theirs, "red");
    const testing_support::ColourBox blue = testing_support::FindColour(theirs, "blue");
    const testing_support::ColourBox ourRed = testing_support::FindColour(ours, "red");
    const testing_support::ColourBox ourBlue = testing_support::FindColour(ours, "blue");
    ASSERT_GE(ourRed.right, 0);
    ASSERT_GE(ourBlue.right, 0);
    ASSERT_GE(red.right, 0) << "no red in the reader's picture: " << svg;
    ASSERT_GE(blue.right, 0) << "no blue in the reader's picture: " << svg;
    const double sx = static_cast<double>(theirs.width) / ours.width;
    const double sy = static_cast<double>(theirs.height) / ours.height;
    const double dx = 0.02 * theirs.width, dy = 0.02 * theirs.height;
    EXPECT_NEAR(red.width(), ourRed.width() * sx, dx);
    EXPECT_NEAR(red.height(), ourRed.height() * sy, dy);
    EXPECT_NEAR(blue.width(), ourBlue.width() * sx, dx);
    EXPECT_NEAR(blue.height(), ourBlue.height() * sy, dy);
    EXPECT_NEAR(blue.left - red.left, (ourBlue.left - ourRed.left) * sx, dx);
    EXPECT_NEAR(blue.top - red.top, (ourBlue.top - ourRed.top) * sy, dy);
}

TEST_F(SlidePictureTest, AnIndependentReaderDrawsTheCopiedPictureOfASlide)
{
    if (!testing_support::ProgramInstalled("wmf2svg") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "wmf2svg (libwmf-bin) or rsvg-convert (librsvg2-bin) is not installed";
    ASSERT_NE(slideOfTwoRectangles(), nullptr);
    Command(ID_EDIT_COPY);

    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hPicture = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(hPicture, nullptr);
    const METAFILEPICT picture = *static_cast<METAFILEPICT*>(GlobalLock(hPicture));
    GlobalUnlock(hPicture);
    std::string bytes(GetMetaFileBitsEx(picture.hMF, 0, nullptr), '\0');
    ASSERT_FALSE(bytes.empty());
    GetMetaFileBitsEx(picture.hMF, static_cast<UINT>(bytes.size()), bytes.data());
    const std::string wmfFile = HostPath("slide.wmf");
    testing_support::WriteHostFile(wmfFile, bytes);
    const testing_support::RenderedPage ours = played(picture, 400);
    CloseClipboard();

    const std::string svgFile = HostPath("slide.svg");
    std::string output;
    ASSERT_EQ(RunProgram({"/usr/bin/wmf2svg", "-o", svgFile, wmfFile}, &output), 0) << output;
    const std::string svg = testing_support::ReadHostFile(svgFile);
    testing_support::WriteHostFile(svgFile, unfilledPolylines(svg));
    testing_support::RenderedPage theirs;
    ASSERT_TRUE(testing_support::RenderSvg(svgFile, &theirs)) << svg;
    // A metafile without a placeable header has no size of its own: the reader stretches it to
    // a size of its choosing.
    expectSameShapes(ours, theirs, svg);
}

TEST_F(SlidePictureTest, AnIndependentReaderDrawsAnEnhancedMetafileOfASlide)
{
    if (!testing_support::ProgramInstalled("emf2svg-conv") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed";
    CShowView* pView = slideOfTwoRectangles();
    ASSERT_NE(pView, nullptr);
    CFrameSelection* pSelection = pView->GetSelection();
    WorldRect rect{0, 0, 0, 0};
    pSelection->GetRectAtTime(&rect, nullptr);
    CMetafileObject* pPicture = nullptr;
    {
        // The view's own mapping, as the view draws the slide.
        CRenderContext context;
        context.InitForView(pView, nullptr);
        CDrawEnv env;
        env.m_pView = pView;
        env.m_pRenderContext = &context;
        env.m_pPipeline = context.OpenPipeline(nullptr, CRenderContext::kDeviceDisplay);
        ASSERT_NE(env.m_pPipeline, nullptr);
        env.m_nFlags = CDrawEnv::DrawContentDirectly | CDrawEnv::RenderingPicture;
        pPicture = RenderPictureToMetafile(&env, &rect, [&](CDrawEnv* pInto) { pSelection->Draw(pInto); });
    }
    ASSERT_NE(pPicture, nullptr);
    HENHMETAFILE hMetafile = pPicture->GetMetafile();
    ASSERT_NE(hMetafile, nullptr);
    std::string bytes(GetEnhMetaFileBits(hMetafile, 0, nullptr), '\0');
    ASSERT_FALSE(bytes.empty());
    GetEnhMetaFileBits(hMetafile, static_cast<UINT>(bytes.size()), reinterpret_cast<LPBYTE>(bytes.data()));
    const std::string emfFile = HostPath("slide.emf");
    testing_support::WriteHostFile(emfFile, bytes);
    // Ours: the picture played over its bounds, one device unit a pixel.
    ENHMETAHEADER header{};
    ASSERT_GT(GetEnhMetaFileHeader(hMetafile, sizeof header, &header), 0u);
    const int nWidth = header.rclBounds.right - header.rclBounds.left + 1;
    const int nHeight = header.rclBounds.bottom - header.rclBounds.top + 1;
    ASSERT_GT(nWidth, 10);
    ASSERT_GT(nHeight, 10);
    Canvas canvas(nWidth, nHeight);
    const RECT target{0, 0, nWidth, nHeight};
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), hMetafile, &target));
    const testing_support::RenderedPage ours = canvas.rgb();
    pPicture->Release();

    const std::string svgFile = HostPath("slide-emf.svg");
    std::string output;
    ASSERT_EQ(RunProgram({"/usr/bin/emf2svg-conv", "-i", emfFile, "-o", svgFile}, &output), 0) << output;
    const std::string svg = testing_support::ReadHostFile(svgFile);
    testing_support::RenderedPage theirs;
    ASSERT_TRUE(testing_support::RenderSvg(svgFile, &theirs)) << svg;
    expectSameShapes(ours, theirs, svg);
}

} // namespace
