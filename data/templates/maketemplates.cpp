// Writes the prepared presentations of the program directory with the program's own document
// code: the presentation wizard's six templates and the collection browser's five collections
// (folder "wizard"), the background collections of the collection pages (folder "backgrnd")
// and the shape library of the library shape tool (folder "data"). It runs at build time,
// headless, over the program directory's resource library and configuration, in a private user
// folder of its own:
//
//     maketemplates <program directory>
//
// Every template is a short run of slides with titles and bulleted texts in a look of its own
// (a pale background with coloured bands); its default layout is the bulleted list and its
// default background its own, so that inserted slides match. Every collection holds one slide
// per look it offers, each on a background and layout of its own. The shape library is a
// presentation whose first slide holds the library's shapes in the order of their tool
// buttons: arrows, polygons, stars and other outlines, each in a square an inch across.
#include "app/showapp.h"
#include "colour/colour.h"
#include "data/privatefolder.h"
#include "document/backgroundpageframe.h"
#include "document/drawobjectframe.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/cfg.h"
#include "foundation/worldrect.h"
#include "graphics/geocurve.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "objects/minidrawobject.h"
#include "objects/textobject.h"
#include "platform/display/display.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Template ids of the built-in slide layouts the prepared presentations use.
enum : LONG { kLayoutTitle = 8001, kLayoutBulleted = 8002, kLayoutTwoColumns = 8003, kLayoutTitleOnly = 8004 };
// The start-up query of the application, which a run without a user declines.
constexpr UINT kStartupQuery = 412;

// A look: a pale page with a band across the top and a thin one at the bottom.
struct Look {
    const char* name;
    COLORREF page;
    COLORREF band;
    COLORREF line;
};

// A slide: its layout, title and text (paragraphs separated by '\r', a leading tab per level
// below the first).
struct Slide {
    LONG nLayout;
    const char* title;
    const char* text;
};

struct Template {
    const char* file;
    Look look;
    std::vector<Slide> slides;
};

struct Collection {
    const char* file;
    std::vector<Look> looks;
};

const std::vector<Template>& templates()
{
    static const std::vector<Template> list = {
        {"general.vst",
         {"General", RGB(240, 244, 250), RGB(40, 70, 140), RGB(140, 160, 200)},
         {{kLayoutTitle, "Title of the presentation", "Presented by\rDate"},
          {kLayoutBulleted, "Agenda", "Introduction\rFirst topic\rSecond topic\rSummary and questions"},
          {kLayoutBulleted, "Introduction", "Why we are here\rWhat you will take away"},
          {kLayoutBulleted, "First topic", "Main point\r\tDetail\r\tExample\rSecond point"},
          {kLayoutBulleted, "Second topic", "Main point\r\tDetail\rSecond point"},
          {kLayoutBulleted, "Summary", "What we covered\rWhat happens next\rQuestions"}}},
        {"sales.vst",
         {"Sales", RGB(250, 246, 236), RGB(170, 90, 20), RGB(220, 170, 110)},
         {{kLayoutTitle, "Product name", "A better way to work\rPresented by"},
          {kLayoutBulleted, "The customer's need", "What the customer wants to achieve\rWhat stands in the way"},
          {kLayoutBulleted, "Our solution", "What the product does\rHow it meets the need"},
          {kLayoutTwoColumns, "Features and benefits", "Feature one\rFeature two\rFeature three"},
          {kLayoutBulleted, "Price and availability", "Price\rDelivery\rSupport"},
          {kLayoutBulleted, "Next steps", "Trial\rOrder\rContact"}}},
        {"training.vst",
         {"Training", RGB(238, 248, 240), RGB(30, 120, 60), RGB(130, 190, 150)},
         {{kLayoutTitle, "Course title", "Trainer\rDate"},
          {kLayoutBulleted, "Objectives", "By the end of the course you will be able to\r\tFirst skill\r\tSecond skill"},
          {kLayoutBulleted, "Course outline", "Lesson one\rLesson two\rExercises\rReview"},
          {kLayoutBulleted, "Lesson one", "Key idea\r\tExplanation\r\tExample"},
          {kLayoutTitleOnly, "Exercise", ""},
          {kLayoutBulleted, "Review", "What we learned\rWhere to find more\rQuestions"}}},
        {"report.vst",
         {"Report", RGB(244, 244, 244), RGB(70, 70, 80), RGB(170, 170, 180)},
         {{kLayoutTitle, "Progress report", "Reporting period\rPresented by"},
          {kLayoutBulleted, "Summary", "Where we stand\rHighlights\rConcerns"},
          {kLayoutBulleted, "Done since the last report", "Milestone reached\rWork completed"},
          {kLayoutBulleted, "Issues", "Issue and its effect\r\tWhat we are doing about it"},
          {kLayoutBulleted, "Next period", "Planned work\rDecisions needed"}}},
        {"project.vst",
         {"Project", RGB(236, 246, 250), RGB(0, 110, 130), RGB(120, 180, 200)},
         {{kLayoutTitle, "Project plan", "Project name\rProject manager"},
          {kLayoutBulleted, "Goals", "What the project delivers\rHow success is measured"},
          {kLayoutBulleted, "Scope", "Included\rNot included"},
          {kLayoutBulleted, "Schedule", "Phase one\rPhase two\rCompletion"},
          {kLayoutTwoColumns, "Resources", "People\rBudget\rEquipment"},
          {kLayoutBulleted, "Risks", "Risk\r\tLikelihood and effect\r\tWhat we do about it"}}},
        {"idea.vst",
         {"Idea", RGB(250, 240, 246), RGB(130, 40, 110), RGB(200, 140, 185)},
         {{kLayoutTitle, "The idea", "In one sentence\rPresented by"},
          {kLayoutBulleted, "The problem", "What is wrong today\rWho it affects"},
          {kLayoutBulleted, "The idea", "What we propose\rHow it works"},
          {kLayoutBulleted, "Why it works", "Evidence\rExamples"},
          {kLayoutBulleted, "What it takes", "Time\rMoney\rPeople"},
          {kLayoutBulleted, "What we ask of you", "Decision\rSupport"}}},
    };
    return list;
}

// The collections: their looks, one slide each; the file names are the browser's.
const std::vector<Collection>& collections()
{
    static const std::vector<Collection> list = {
        {"classic.vst",
         {{"Ivory", RGB(250, 248, 238), RGB(120, 30, 30), RGB(190, 150, 120)},
          {"Slate", RGB(238, 240, 244), RGB(50, 60, 80), RGB(150, 160, 180)},
          {"Parchment", RGB(246, 238, 220), RGB(110, 80, 40), RGB(190, 160, 110)}}},
        {"modern.vst",
         {{"Steel", RGB(232, 236, 240), RGB(0, 90, 160), RGB(0, 160, 200)},
          {"Graphite", RGB(226, 226, 226), RGB(40, 40, 40), RGB(230, 120, 0)},
          {"Mint", RGB(230, 246, 240), RGB(0, 130, 110), RGB(120, 200, 180)}}},
        {"bright.vst",
         {{"Sunshine", RGB(255, 250, 210), RGB(240, 150, 0), RGB(250, 200, 60)},
          {"Lagoon", RGB(215, 245, 255), RGB(0, 150, 220), RGB(80, 200, 240)},
          {"Berry", RGB(255, 225, 240), RGB(200, 0, 100), RGB(240, 120, 170)}}},
        {"business.vst",
         {{"Navy", RGB(236, 240, 248), RGB(20, 40, 100), RGB(120, 140, 190)},
          {"Charcoal", RGB(240, 240, 240), RGB(60, 60, 60), RGB(160, 0, 0)},
          {"Forest", RGB(236, 244, 236), RGB(20, 80, 40), RGB(130, 170, 130)}}},
        {"plain.vst",
         {{"White", RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
          {"Grey", RGB(236, 236, 236), RGB(236, 236, 236), RGB(236, 236, 236)}}},
    };
    return list;
}

// The background collections of the collection pages: backgrounds only.
const std::vector<Collection>& backgroundCollections()
{
    static const std::vector<Collection> list = {
        {"solid.vtp",
         {{"Snow", RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
          {"Sky", RGB(220, 235, 250), RGB(220, 235, 250), RGB(220, 235, 250)},
          {"Sand", RGB(245, 235, 210), RGB(245, 235, 210), RGB(245, 235, 210)},
          {"Sage", RGB(225, 240, 225), RGB(225, 240, 225), RGB(225, 240, 225)}}},
        {"banded.vtp",
         {{"Blue bands", RGB(240, 244, 250), RGB(40, 70, 140), RGB(140, 160, 200)},
          {"Red bands", RGB(250, 242, 240), RGB(150, 30, 30), RGB(210, 140, 130)},
          {"Green bands", RGB(238, 248, 240), RGB(30, 120, 60), RGB(130, 190, 150)}}},
    };
    return list;
}

// Fills the shape with the colour and gives it the default outline.
CDrawObjectFrame* dress(CDrawObjectFrame* pShape, COLORREF colour)
{
    ColorValue value{};
    value.model = ClrModelRGB;
    value.comp[0] = GetBValue(colour);
    value.comp[1] = GetGValue(colour);
    value.comp[2] = GetRValue(colour);
    pShape->GetContent()->SetFill(WFillHandle::WFillHandleFromColor(&value));
    pShape->GetContent()->SetOutline(new WOutlineHandle);
    return pShape;
}

// An outline of the shape library: closed polygons of points in a 100 x 100 square (y down).
struct LibraryShape {
    std::vector<std::vector<POINT>> outlines;
};

// A star of n points about the square's centre, the inner vertices at the ratio of the outer
// radius; a ratio of 1 gives a regular polygon.
LibraryShape star(int nPoints, double ratio)
{
    const double pi = std::acos(-1.0);
    std::vector<POINT> points;
    const int nVertices = ratio < 1.0 ? 2 * nPoints : nPoints;
    for (int i = 0; i < nVertices; ++i) {
        const double radius = ratio < 1.0 && i % 2 == 1 ? 50.0 * ratio : 50.0;
        const double angle = -pi / 2 + 2 * pi * i / nVertices;
        points.push_back(POINT{static_cast<LONG>(std::lround(50 + radius * std::cos(angle))),
                               static_cast<LONG>(std::lround(50 + radius * std::sin(angle)))});
    }
    return {{points}};
}

// The library's shapes in the order of the tool buttons 33178 to 33201, as their pictures show
// them.
std::vector<LibraryShape> libraryShapes()
{
    return {
        {{{{0, 30}, {60, 30}, {60, 0}, {100, 50}, {60, 100}, {60, 70}, {0, 70}}}},    // right arrow
        {{{{100, 30}, {40, 30}, {40, 0}, {0, 50}, {40, 100}, {40, 70}, {100, 70}}}},  // left arrow
        {{{{30, 100}, {30, 40}, {0, 40}, {50, 0}, {100, 40}, {70, 40}, {70, 100}}}},  // up arrow
        {{{{30, 0}, {30, 60}, {0, 60}, {50, 100}, {100, 60}, {70, 60}, {70, 0}}}},    // down arrow
        {{{{0, 50}, {30, 0}, {30, 30}, {70, 30}, {70, 0}, {100, 50}, {70, 100}, {70, 70}, {30, 70},
           {30, 100}}}},                                                               // double arrow
        {{{{50, 0}, {100, 100}, {0, 100}}}},                                           // triangle
        {{{{0, 0}, {100, 100}, {0, 100}}}},                                            // right triangle
        {{{{50, 0}, {100, 50}, {50, 100}, {0, 50}}}},                                  // diamond
        star(5, 1.0),                                                                  // pentagon
        {{{{25, 0}, {75, 0}, {100, 50}, {75, 100}, {25, 100}, {0, 50}}}},              // hexagon
        {{{{30, 0}, {70, 0}, {100, 30}, {100, 70}, {70, 100}, {30, 100}, {0, 70}, {0, 30}}}}, // octagon
        {{{{25, 0}, {100, 0}, {75, 100}, {0, 100}}}},                                  // parallelogram
        {{{{25, 0}, {75, 0}, {100, 100}, {0, 100}}}},                                  // trapezoid
        {{{{35, 0}, {65, 0}, {65, 35}, {100, 35}, {100, 65}, {65, 65}, {65, 100}, {35, 100}, {35, 65},
           {0, 65}, {0, 35}, {35, 35}}}},                                              // cross
        star(4, 0.4),                                                                  // four-point star
        star(8, 0.6),                                                                  // eight-point star
        star(16, 0.75),                                                                // seal
        {{{{0, 0}, {100, 0}, {100, 70}, {45, 70}, {20, 100}, {25, 70}, {0, 70}}}},     // speech bubble
        {{{{0, 0}, {70, 0}, {100, 50}, {70, 100}, {0, 100}}}},                         // pentagon arrow
        {{{{0, 0}, {60, 0}, {100, 50}, {60, 100}, {0, 100}, {40, 50}}}},               // chevron
        {{{{20, 0}, {80, 0}, {100, 20}, {100, 100}, {0, 100}, {0, 20}}}},              // plaque
        star(6, 1.0),                                                                  // upright hexagon
        {{{{0, 0}, {100, 0}, {100, 75}, {75, 100}, {0, 100}}}},                        // folded corner
        {{{{0, 0}, {100, 0}, {80, 25}, {100, 50}, {12, 50}, {12, 100}, {0, 100}}}},    // flag
    };
}

CDrawObjectFrame* newRectangle(const WorldRect& rect, COLORREF colour)
{
    auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, rect));
    WorldRect at = rect;
    pShape->SetRectAtTime(&at, nullptr);
    return dress(pShape, colour);
}

// A library shape in a square an inch across, centred at the point, filled with the colour.
CDrawObjectFrame* newLibraryShape(const LibraryShape& shape, POINT centre, COLORREF colour)
{
    const LONG nScale = 2540; // an inch across the 100-unit square
    auto* pPath = new WPath;
    for (const std::vector<POINT>& outline : shape.outlines) {
        for (size_t i = 0; i < outline.size(); ++i) {
            const LONG x = centre.x + (outline[i].x - 50) * nScale;
            const LONG y = centre.y - (outline[i].y - 50) * nScale;
            if (i == 0)
                pPath->MoveTo(x, y);
            else
                pPath->LineTo(x, y);
        }
        pPath->ClosePath();
    }
    auto* pObject = new WGraphicShape(new WGeoCurve(pPath), TRUE, nullptr, nullptr);
    WorldRect bounds{0, 0, 0, 0};
    pObject->GetBounds(&bounds);
    auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(pObject));
    pShape->SetRectAtTime(&bounds, nullptr);
    return dress(pShape, colour);
}

// Gives the background page the look: the page colour as its fill, the bands as its frames.
void paint(CShowDoc* pDoc, CPageFrame* pBackground, const Look& look)
{
    pBackground->SetName(look.name);
    WorldRect whole = {-2, 2, 2, -2};
    CDrawObjectFrame* pFill = newRectangle(whole, look.page);
    pBackground->SetFillFrame(pFill);
    pFill->Release();
    if (look.band == look.page)
        return;
    LONG nWidth = 0, nHeight = 0;
    pBackground->GetPageSize(&nWidth, &nHeight);
    const LONG nLeft = -nWidth / 2, nRight = nWidth - nWidth / 2, nTop = nHeight / 2, nBottom = nTop - nHeight;
    pDoc->AddFrameToGroup(newRectangle({nLeft, nTop, nRight, nTop - nHeight / 25}, look.band), pBackground, nullptr);
    pDoc->AddFrameToGroup(newRectangle({nLeft, nBottom + nHeight / 60, nRight, nBottom}, look.line), pBackground,
                          nullptr);
}

// A new slide background of the document in the look.
CPageFrame* newBackground(CShowDoc* pDoc, const Look& look)
{
    auto* pBackground = new CBackgroundPageFrame;
    pBackground->SetPageFormat(pDoc->GetSlideFormat());
    pDoc->AddFrameToGroup(pBackground, pDoc->GetSlideBackgroundGroup(), nullptr);
    paint(pDoc, pBackground, look);
    return pBackground;
}

// The built-in slide layout of that id, taken into the document's layouts (once).
CLayoutPageFrame* layout(CShowDoc* pDoc, LONG nId)
{
    CGroupPageFrame* pGroup = pDoc->GetSlideLayoutGroup();
    if (CFrame* pFound = pGroup->FindByTemplateId(nId))
        return dynamic_cast<CLayoutPageFrame*>(pFound);
    CGroupPageFrame* pGallery = pDoc->GetSlideLayoutGallery();
    CFrame* pModel = pGallery ? pGallery->FindByTemplateId(nId) : nullptr;
    if (!pModel)
        return nullptr;
    CImportCollectionTransaction import(pModel, pGroup, pDoc);
    return import.Do(nullptr) ? dynamic_cast<CLayoutPageFrame*>(import.GetFirstImported()) : nullptr;
}

// The text of a title or body placeholder. A body's paragraphs go on their outline levels: the
// leading tabs of a paragraph are its level, not text.
void setText(CShowDoc* pDoc, CDrawObjectFrame* pFrame, const char* text)
{
    auto* pText = pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    if (!pText || !text || !*text)
        return;
    auto* pBody = dynamic_cast<CBodyTextObject*>(pText);
    if (!pBody) {
        pText->SetText(text);
        return;
    }
    std::string plain;
    std::vector<LONG> levels{0};
    bool bParagraphStart = true;
    for (const char* p = text; *p; ++p) {
        if (bParagraphStart && *p == '\t') {
            ++levels.back();
            continue;
        }
        bParagraphStart = *p == '\r';
        if (bParagraphStart)
            levels.push_back(0);
        plain += *p;
    }
    pBody->SetText(plain.c_str());
    pBody->SetParagraphLevels(levels, pBody->FormatSource(pDoc));
}

// Slide i of the document (a new one after the first) on the layout and background, with the
// title and text in its placeholders.
bool makeSlide(CShowDoc* pDoc, int i, CLayoutPageFrame* pLayout, CPageFrame* pBackground, const char* title,
               const char* text)
{
    if (!pLayout)
        return false;
    if (i > 0)
        pDoc->AddFrameToGroup(new CSlideFrame, pDoc->GetSlideGroup(), nullptr);
    CPageFrame* pSlide = pDoc->GetSlide(i);
    pSlide->SetPageFormat(pDoc->GetSlideFormat());
    pSlide->ChangeLayout(pLayout, 1);
    pSlide->SetBackground(pBackground);
    pSlide->UpdateFromOwner();
    pSlide->SetName(title);
    setText(pDoc, pSlide->GetTitleFrame(), title);
    setText(pDoc, pSlide->GetBodyFrame(), text);
    return true;
}

class Writer {
public:
    explicit Writer(std::string programDir) : m_programDir(std::move(programDir)) {}

    bool Start()
    {
        platform::WinTestAnswerDialog(kStartupQuery, IDCANCEL);
        m_app.SetResourceLibraryName(platform::PathFromHost(m_programDir + "/VistIntl").c_str());
        m_app.m_hInstance = ::GetModuleHandle(nullptr);
        m_app.m_lpCmdLine = "";
        m_app.m_nCmdShow = SW_HIDE;
        m_bStarted = m_app.InitInstance() != FALSE;
        platform::WinPumpMessages();
        return m_bStarted;
    }

    void Stop()
    {
        if (m_app.m_pMainWnd && ::IsWindow(m_app.m_pMainWnd->m_hWnd))
            m_app.m_pMainWnd->DestroyWindow();
        platform::WinPumpMessages();
        if (m_bStarted)
            m_app.ExitInstance();
        CWnd::DeleteTempMap();
    }

    bool Write(const Template& t)
    {
        return write("wizard", t.file, [&t](CShowDoc* pDoc) {
            CPageFrame* pBackground = pDoc->GetDefaultSlideBackground();
            paint(pDoc, pBackground, t.look);
            for (size_t i = 0; i < t.slides.size(); ++i) {
                const Slide& slide = t.slides[i];
                if (!makeSlide(pDoc, static_cast<int>(i), layout(pDoc, slide.nLayout), pBackground, slide.title,
                               slide.text))
                    return false;
            }
            // Slides inserted later take the bulleted list on this look.
            pDoc->SetDefaultSlideLayout(layout(pDoc, kLayoutBulleted));
            return true;
        });
    }

    bool Write(const char* folder, const Collection& c, bool bSlides)
    {
        return write(folder, c.file, [&c, bSlides](CShowDoc* pDoc) {
            static const LONG layouts[] = {kLayoutTitle, kLayoutBulleted, kLayoutTwoColumns, kLayoutTitleOnly};
            for (size_t i = 0; i < c.looks.size(); ++i) {
                const Look& look = c.looks[i];
                CPageFrame* pBackground = i == 0 ? pDoc->GetDefaultSlideBackground() : newBackground(pDoc, look);
                if (i == 0)
                    paint(pDoc, pBackground, look);
                if (!bSlides)
                    continue;
                CLayoutPageFrame* pLayout = layout(pDoc, layouts[i % (sizeof layouts / sizeof layouts[0])]);
                if (!makeSlide(pDoc, static_cast<int>(i), pLayout, pBackground, look.name,
                               "A slide in this look\r\tIts layout\r\tIts background"))
                    return false;
            }
            return true;
        });
    }

    // The shape library: its shapes on the first slide, six to a row.
    bool WriteShapeLibrary()
    {
        return write("data", "vistelle.shp", [](CShowDoc* pDoc) {
            CPageFrame* pSlide = pDoc->GetSlide(0);
            if (!pSlide)
                return false;
            const std::vector<LibraryShape> shapes = libraryShapes();
            for (size_t i = 0; i < shapes.size(); ++i) {
                const POINT centre{static_cast<LONG>(i % 6) * 330000 - 825000,
                                   600000 - static_cast<LONG>(i / 6) * 330000};
                pDoc->AddFrameToGroup(newLibraryShape(shapes[i], centre, RGB(70, 110, 190)), pSlide, nullptr);
            }
            return true;
        });
    }

private:
    template <class Build>
    bool write(const char* folder, const char* file, Build build)
    {
        const std::string hostFolder = m_programDir + "/" + folder;
        std::error_code error;
        std::filesystem::create_directories(hostFolder, error);
        const std::string path = platform::PathFromHost(hostFolder + "/" + file);
        auto* pDoc = new CShowDoc;
        pDoc->m_bAutoDelete = FALSE;
        bool bDone = pDoc->OnNewDocument() && build(pDoc) && pDoc->OnSaveDocument(path.c_str());
        pDoc->OnCloseDocument();
        delete pDoc;
        // Saving makes the file private to the user; the program directory's files are for
        // every user to read.
        if (bDone)
            std::filesystem::permissions(hostFolder + "/" + file,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                         error);
        if (!bDone)
            std::fprintf(stderr, "maketemplates: %s/%s could not be written\n", folder, file);
        return bDone;
    }

    std::string m_programDir;
    CShowApp m_app;
    bool m_bStarted = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: maketemplates <program directory>\n");
        return 2;
    }
    const std::string programDir = std::filesystem::absolute(argv[1]).lexically_normal().string();
    PrivateFolder user("maketemplates");
    if (user.Path().empty()) {
        std::fprintf(stderr, "maketemplates: no private folder\n");
        return 1;
    }
    ::setenv("VISTELLE_CONFIG_HOME", user.Path().c_str(), 1);
    ::setenv("VISTELLE_REGISTRY", (user.Path() + "/registry.txt").c_str(), 1);
    ::setenv("VISTELLE_DISPLAY", "headless", 1);
    // The program's named objects (the temporary files' instance semaphore) and its temporary
    // files are the tool's own, so that a program or test running meanwhile neither holds up the
    // build nor shares an instance number, and with it temporary files, with the tool.
    const std::string objects = user.Path() + "/objects";
    std::error_code error;
    std::filesystem::create_directory(objects, error);
    ::setenv("VISTELLE_NAMED_OBJECTS", objects.c_str(), 1);
    ::setenv("VISTELLE_TEMP", (user.Path() + "/temp").c_str(), 1);
    platform::RegistryReload();
    if (!platform::DisplayInitialize() ||
        CfgSeedConfigDir(platform::PathFromHost(programDir + "/config").c_str()) != 1) {
        std::fprintf(stderr, "maketemplates: no headless display or configuration\n");
        return 1;
    }
    int nFailures = 0;
    {
        Writer writer(programDir);
        if (!writer.Start()) {
            std::fprintf(stderr, "maketemplates: the program did not start\n");
            nFailures = 1;
        } else {
            for (const Template& t : templates())
                nFailures += writer.Write(t) ? 0 : 1;
            for (const Collection& c : collections())
                nFailures += writer.Write("wizard", c, true) ? 0 : 1;
            for (const Collection& c : backgroundCollections())
                nFailures += writer.Write("backgrnd", c, false) ? 0 : 1;
            nFailures += writer.WriteShapeLibrary() ? 0 : 1;
        }
        writer.Stop();
    }
    platform::DisplayShutdown();
    return nFailures == 0 ? 0 : 1;
}
