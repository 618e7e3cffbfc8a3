// The metafile module: Windows and enhanced metafiles made by the platform's recorders open
// with their size centred on the origin and draw their shapes into the drawing table, from a
// file or from memory; damaged structures are refused before anything is drawn.
#include "tests/filters/filterfixture.h"
#include "tests/filters/testmetafiles.h"

#include "filters/fltdetect.h"
#include "filters/fltservices.h"
#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "imaging/imgimage.h"
#include "udx/udximage.h"
#include "platform/system/globalmem.h"
#include "platform/system/paths.h"
#include "tests/support/program.h"
#include "udx/udxstage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t le32At(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

FilterSection wmfSection()
{
    FilterSection s{"WMF Import", "fltmeta.so", "ORVEXFILTER - A", "1", "1294", "*.WMF", "36864", ""};
    return s;
}
FilterSection emfSection()
{
    FilterSection s{"EMF Import", "fltmeta.so", "ORVEXFILTER - A", "2", "1300", "*.EMF", "36864", ""};
    return s;
}

// A path drawn into the test's table: its uniform fill's colour components and its bounds.
struct DrawnPath {
    int fillType = 0;
    BYTE colour[3] = {};
    WorldRect bounds{};
};

// The table's transform is a move, pushed once around the picture. Bitmaps drawn are kept as
// paths of their rectangle, with the colour of their first pixel as a uniform fill.
struct PathCatcher {
    std::vector<DrawnPath> paths;
    POINT move{0, 0};
};

LONG catchBitmapAsPath(void* receiver, const UdxAttributePair*, UdxImage* image, int, const WorldRect* rect,
                       const AffineMatrix* matrix, const WorldRect*, LONG, LONG)
{
    MappedImage* mapped = UdxGetImage(image);
    if (!mapped || !mapped->image || !rect) return 0;
    const ImgImage* pixels = mapped->image;
    DrawnPath path;
    path.fillType = 1;
    if (pixels->bitsPerPixel == 24) {
        memcpy(path.colour, pixels->pixels, 3);
    } else if (pixels->bitsPerPixel == 8 && pixels->colorTable) {
        memcpy(path.colour, ImgTableEntries(pixels->colorTable) + pixels->pixels[0] * 3, 3);
    }
    // The rectangle's corners through the bitmap's transform and the table's move.
    POINT corners[4] = {{rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->bottom},
                        {rect->left, rect->bottom}};
    if (matrix) MatTransformPoints(corners, matrix, 4);
    const POINT move = static_cast<PathCatcher*>(receiver)->move;
    path.bounds = WorldRect{corners[0].x + move.x, corners[0].y + move.y, corners[0].x + move.x, corners[0].y + move.y};
    for (const POINT& p : corners) {
        path.bounds.left = std::min(path.bounds.left, p.x + move.x);
        path.bounds.right = std::max(path.bounds.right, p.x + move.x);
        path.bounds.top = std::max(path.bounds.top, p.y + move.y);
        path.bounds.bottom = std::min(path.bounds.bottom, p.y + move.y);
    }
    static_cast<PathCatcher*>(receiver)->paths.push_back(path);
    return 0;
}

LONG catchPath(void* receiver, const UdxAttributePair* pair, int count, const POINT* points, const BYTE*,
               const WorldRect*, WorldRect*)
{
    DrawnPath path;
    if (pair && pair->fill) {
        path.fillType = pair->fill->type;
        if (path.fillType == 1)
            memcpy(path.colour, reinterpret_cast<const FillUniform*>(pair->fill)->color.comp, 3);
    }
    const POINT move = static_cast<PathCatcher*>(receiver)->move;
    path.bounds = WorldRect{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        path.bounds.left = std::min(path.bounds.left, points[i].x);
        path.bounds.right = std::max(path.bounds.right, points[i].x);
        path.bounds.top = std::max(path.bounds.top, points[i].y);
        path.bounds.bottom = std::min(path.bounds.bottom, points[i].y);
    }
    path.bounds = WorldRect{path.bounds.left + move.x, path.bounds.top + move.y, path.bounds.right + move.x,
                            path.bounds.bottom + move.y};
    static_cast<PathCatcher*>(receiver)->paths.push_back(path);
    return 0;
}

class MetafileModuleTest : public FilterTest {
protected:
    void SetUp() override { startWith({wmfSection(), emfSection()}); }

    // Opens, prepares, converts and closes the request as the import command does, catching
    // the paths; the conversion's result.
    LONG convert(FilterRequest& request, PathCatcher& catcher)
    {
        FilterDrawingTable table{};
        table.receiver = &catcher;
        table.DrawPath = &catchPath;
        table.DrawBitmap = &catchBitmapAsPath;
        table.PushTransform = [](void* r, const AffineMatrix* matrix) -> LONG {
            static_cast<PathCatcher*>(r)->move = POINT{LONG(matrix->tx), LONG(matrix->ty)};
            return 0;
        };
        table.PopTransform = [](void*) -> LONG { return 0; };
        request.drawTarget = &catcher;
        request.drawTable = &table;
        LONG result = FltMgrOpenSource(&request);
        if (result) result = FltMgrPrepare(&request);
        if (result) result = FltMgrConvert(&request);
        m_errorCode = request.errorCode;
        (void)FltMgrCloseSource(&request);
        FltMgrFreeErrorText(&request);
        return result;
    }

    // The same for a source in a global memory block holding `bytes`, of the type *typeId (0:
    // found from the bytes); the type taken comes back there.
    LONG convertFromMemory(const Bytes& bytes, PathCatcher& catcher, LONG* typeId)
    {
        HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        memcpy(GlobalLock(source), bytes.data(), bytes.size());
        GlobalUnlock(source);
        FilterRequest request{};
        request.size = FILTER_REQUEST_SIZE;
        request.flags = FLT_IMPORT_COMMAND_FLAGS;
        request.sourceHandle = source;
        request.typeId = *typeId;
        const LONG result = convert(request, catcher);
        *typeId = request.typeId;
        GlobalFree(source);
        return result;
    }

    LONG m_errorCode = 0;
};

struct PictureCase {
    const char* name;
    const char* file;
    Bytes bytes;
    LONG typeId;
    WorldRect bounds; // the picture's rectangle, centred on the origin
    LONG unit;        // one unit of the file's own drawing, in world units
};

// Each picture opens at its size, and its red square fills the left half, its blue one the right.
TEST_F(MetafileModuleTest, PicturesOpenAtTheirSizeAndDrawTheirShapesThere)
{
    const PictureCase cases[] = {
        {"placeable: 2 by 1 inches", "a.wmf", testmeta::RedBlueWmf(true), FLT_TYPE_WMF, {-254000, 127000, 254000, -127000}, 2540},
        {"plain: six inches on the longer side", "b.wmf", testmeta::RedBlueWmf(false), FLT_TYPE_WMF,
         {-762000, 381000, 762000, -381000}, 7620},
        {"enhanced: the frame", "c.emf", testmeta::RedBlueEmf(), FLT_TYPE_EMF, {-254000, 127000, 254000, -127000}, 2646},
    };
    for (const PictureCase& c : cases) {
        const std::string path = writeFile(c.file, c.bytes);
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        PathCatcher catcher;
        ASSERT_EQ(convert(request, catcher), 1) << c.name << std::hex << " " << m_errorCode;
        EXPECT_EQ(request.typeId, c.typeId) << c.name;
        EXPECT_EQ(request.bounds[0], c.bounds.left) << c.name;
        EXPECT_EQ(request.bounds[1], c.bounds.top) << c.name;
        EXPECT_EQ(request.bounds[2], c.bounds.right) << c.name;
        EXPECT_EQ(request.bounds[3], c.bounds.bottom) << c.name;
        ASSERT_EQ(catcher.paths.size(), 2u) << c.name;
        const LONG middle = (c.bounds.left + c.bounds.right) / 2;
        const WorldRect halves[2] = {{c.bounds.left, c.bounds.top, middle, c.bounds.bottom},
                                     {middle, c.bounds.top, c.bounds.right, c.bounds.bottom}};
        // Blue, green, red: red, then blue.
        const BYTE colours[2][3] = {{0, 0, 255}, {255, 0, 0}};
        for (int i = 0; i < 2; ++i) {
            const DrawnPath& p = catcher.paths[static_cast<size_t>(i)];
            EXPECT_EQ(p.fillType, 1) << c.name;
            EXPECT_EQ(0, memcmp(p.colour, colours[i], 3)) << c.name << " square " << i << ": " << int(p.colour[0])
                                                          << "," << int(p.colour[1]) << "," << int(p.colour[2]);
            EXPECT_NEAR(p.bounds.left, halves[i].left, c.unit) << c.name << " square " << i;
            EXPECT_NEAR(p.bounds.right, halves[i].right, c.unit) << c.name << " square " << i;
            EXPECT_NEAR(p.bounds.top, halves[i].top, c.unit) << c.name << " square " << i;
            EXPECT_NEAR(p.bounds.bottom, halves[i].bottom, c.unit) << c.name << " square " << i;
        }
    }
}

// A drawing exported as a Windows or an enhanced metafile (its type found by the name) comes
// back in at the exported size, its red half and its blue half where they were drawn, within
// one unit of the file (1/1440 inch, 0.01 mm).
TEST_F(MetafileModuleTest, ExportedDrawingsImportAsTheyWereDrawn)
{
    const struct {
        const char* file;
        LONG typeId;
        LONG unit;
    } cases[] = {{"out.wmf", FLT_TYPE_WMF, 254000 / 1440 + 1}, {"out.emf", FLT_TYPE_EMF, 100}};
    const WorldRect bounds{-254000, 127000, 254000, -127000};
    for (const auto& c : cases) {
        const std::string path = platform::PathFromHost(m_folder + "/" + c.file);
        FilterRequest out{};
        out.size = FILTER_REQUEST_SIZE;
        out.fileName = path.c_str();
        SetCentredBounds(out, bounds.right - bounds.left, bounds.top - bounds.bottom);
        out.flags = FLT_REQ_EXPORT_DRAWING;
        ASSERT_EQ(FltMgrExport(&out), 1) << c.file << std::hex << " " << out.errorCode;
        EXPECT_EQ(out.typeId, c.typeId) << c.file;
        DrawRedBlue(static_cast<FilterDrawingTable*>(out.drawTable), bounds.right - bounds.left, bounds.top - bounds.bottom,
                    0);
        ASSERT_EQ(FltMgrEndExport(&out), 1) << c.file << std::hex << " " << out.errorCode;
        FltMgrFreeErrorText(&out);

        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        PathCatcher catcher;
        ASSERT_EQ(convert(request, catcher), 1) << c.file << std::hex << " " << m_errorCode;
        EXPECT_NEAR(request.bounds[0], bounds.left, c.unit) << c.file;
        EXPECT_NEAR(request.bounds[1], bounds.top, c.unit) << c.file;
        EXPECT_NEAR(request.bounds[2], bounds.right, c.unit) << c.file;
        EXPECT_NEAR(request.bounds[3], bounds.bottom, c.unit) << c.file;
        ASSERT_EQ(catcher.paths.size(), 2u) << c.file;
        const WorldRect halves[2] = {{bounds.left, bounds.top, 0, bounds.bottom}, {0, bounds.top, bounds.right, bounds.bottom}};
        // Blue, green, red: red, then blue.
        const BYTE colours[2][3] = {{0, 0, 255}, {255, 0, 0}};
        for (int i = 0; i < 2; ++i) {
            const DrawnPath& p = catcher.paths[static_cast<size_t>(i)];
            EXPECT_EQ(0, memcmp(p.colour, colours[i], 3)) << c.file << " half " << i;
            EXPECT_NEAR(p.bounds.left, halves[i].left, 2 * c.unit) << c.file << " half " << i;
            EXPECT_NEAR(p.bounds.right, halves[i].right, 2 * c.unit) << c.file << " half " << i;
            EXPECT_NEAR(p.bounds.top, halves[i].top, 2 * c.unit) << c.file << " half " << i;
            EXPECT_NEAR(p.bounds.bottom, halves[i].bottom, 2 * c.unit) << c.file << " half " << i;
        }
    }
}

// An enhanced metafile as drawing programs write it (tests/fixtures/filters/foreign): an extended
// pen, a stock brush selected between the objects that records later name by their handles, a
// filled path and records the player does not draw. It comes in whole, each filled shape where
// the independent reader draws it.
TEST_F(MetafileModuleTest, AnEnhancedMetafileOfAnotherProgramDrawsWhereAnIndependentReaderDoes)
{
    if (!testing_support::ProgramInstalled("emf2svg-conv") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed";
    const std::string file = std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/foreign/emf-extended-pen.emf";
    const std::string windowsPath = platform::PathFromHost(file);
    FilterRequest request = requestFor(windowsPath, FLT_IMPORT_COMMAND_FLAGS);
    PathCatcher catcher;
    ASSERT_EQ(convert(request, catcher), 1) << std::hex << m_errorCode;
    const std::string svg = m_folder + "/reference.svg";
    std::string output;
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/emf2svg-conv", "-i", file, "-o", svg}, &output), 0);
    testing_support::RenderedPage page;
    ASSERT_TRUE(testing_support::RenderSvg(svg, &page));
    const double width = double(request.bounds[2]) - request.bounds[0];
    const double height = double(request.bounds[1]) - request.bounds[3];
    // The file draws on 400 x 300 units. The pen, 8 units wide, covers the rectangle's fill by
    // half its width all round; the triangle has no pen.
    const double unitX = 1.0 / 400, unitY = 1.0 / 300;
    const struct {
        const char* colour;
        BYTE bgr[3];
        double penHalf;
    } shapes[] = {{"yellow", {0, 0xDD, 0xFF}, 4}, {"blue", {0xFF, 0, 0}, 0}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.colour);
        const auto drawn = std::find_if(catcher.paths.begin(), catcher.paths.end(), [&](const DrawnPath& p) {
            return p.fillType == 1 && memcmp(p.colour, shape.bgr, 3) == 0;
        });
        ASSERT_NE(drawn, catcher.paths.end());
        const testing_support::ColourBox box = testing_support::FindColour(page, shape.colour);
        ASSERT_GE(box.right, 0);
        // The shape's place as a share of the picture, within two pixels of the reader's.
        const double slack = 2.0 / page.width;
        const double insetX = shape.penHalf * unitX, insetY = shape.penHalf * unitY;
        EXPECT_NEAR((drawn->bounds.left - request.bounds[0]) / width + insetX, double(box.left) / page.width, slack);
        EXPECT_NEAR((drawn->bounds.right - request.bounds[0]) / width - insetX, double(box.right + 1) / page.width,
                    slack);
        EXPECT_NEAR((request.bounds[1] - drawn->bounds.top) / height + insetY, double(box.top) / page.height, slack);
        EXPECT_NEAR((request.bounds[1] - drawn->bounds.bottom) / height - insetY, double(box.bottom + 1) / page.height,
                    slack);
    }
}

// A varied set of enhanced metafiles (variedfiles.py writes it: every shape record, paths,
// world transforms, mapping modes, extended pens, block transfers carrying their bitmap, dual
// files with EMF+ records, comments and the header totals other readers pass over), each drawing
// a red shape and a blue one, import with both where the independent reader draws them.
TEST_F(MetafileModuleTest, VariedSetDrawsWhereTheReaderDoes)
{
    if (!testing_support::ProgramInstalled("emf2svg-conv") || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << "emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed";
    const std::string folder = m_folder + "/emf";
    std::string output;
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/python3", std::string(VISTELLE_TEST_DATA) + "/filters/variedfiles.py",
                                           "emf", folder},
                                          &output, true),
              0)
        << output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 30u);
    size_t matched = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = folder + "/" + name, windowsPath = platform::PathFromHost(file);
        FilterRequest request = requestFor(windowsPath, FLT_IMPORT_COMMAND_FLAGS);
        PathCatcher catcher;
        if (convert(request, catcher) != 1) {
            ADD_FAILURE() << "refused, error " << std::hex << m_errorCode;
            continue;
        }
        const std::string svg = file + ".svg";
        ASSERT_EQ(testing_support::RunProgram({"/usr/bin/emf2svg-conv", "-i", file, "-o", svg}, &output), 0);
        testing_support::RenderedPage page;
        ASSERT_TRUE(testing_support::RenderSvg(svg, &page));
        const double width = double(request.bounds[2]) - request.bounds[0];
        const double height = double(request.bounds[1]) - request.bounds[3];
        bool same = true;
        const struct {
            const char* colour;
            BYTE bgr[3];
        } shapes[] = {{"red", {0, 0, 255}}, {"blue", {255, 0, 0}}};
        for (const auto& shape : shapes) {
            // Everything drawn in the colour, as shares of the picture.
            double box[4] = {1e9, 1e9, -1e9, -1e9};
            for (const DrawnPath& p : catcher.paths) {
                if (p.fillType != 1 || memcmp(p.colour, shape.bgr, 3) != 0) continue;
                box[0] = std::min(box[0], (p.bounds.left - request.bounds[0]) / width);
                box[1] = std::min(box[1], (request.bounds[1] - p.bounds.top) / height);
                box[2] = std::max(box[2], (p.bounds.right - request.bounds[0]) / width);
                box[3] = std::max(box[3], (request.bounds[1] - p.bounds.bottom) / height);
            }
            const testing_support::ColourBox reference = testing_support::FindColour(page, shape.colour);
            if (box[2] < box[0] || reference.right < 0) {
                ADD_FAILURE() << shape.colour << (reference.right < 0 ? " is not in the reference" : " is not drawn");
                same = false;
                continue;
            }
            // Within four pixels of the reader's: the extended pens reach three beyond the fill.
            const double slackX = 4.0 / page.width, slackY = 4.0 / page.height;
            const double theirs[4] = {double(reference.left) / page.width, double(reference.top) / page.height,
                                      double(reference.right + 1) / page.width, double(reference.bottom + 1) / page.height};
            for (int i = 0; i < 4; ++i) {
                if (std::abs(box[i] - theirs[i]) > (i % 2 ? slackY : slackX)) {
                    ADD_FAILURE() << shape.colour << " side " << i << " at " << box[i] << ", the reader's at " << theirs[i];
                    same = false;
                    break;
                }
            }
        }
        if (same) ++matched;
    }
    std::printf("emf: %zu of %zu files import and match\n", matched, names.size());
}

// A source in memory has no name to play; the module plays a temporary copy of it.
TEST_F(MetafileModuleTest, ASourceInMemoryIsPlayedToo)
{
    PathCatcher catcher;
    LONG typeId = 0;
    EXPECT_EQ(convertFromMemory(testmeta::RedBlueEmf(), catcher, &typeId), 1) << std::hex << m_errorCode;
    EXPECT_EQ(typeId, FLT_TYPE_EMF);
    EXPECT_EQ(catcher.paths.size(), 2u);
}

// What fuzzing the metafile filters found, imported from memory as the filter's type, as the
// fuzz targets do: the import ends with either answer and, in a sanitizer build, without a
// report.
TEST_F(MetafileModuleTest, FuzzFindingsImportWithoutFault)
{
    const struct {
        const char* folder;
        const char* name;
        LONG typeId;
    } findings[] = {
        // An arc on a box spanning the 32-bit range.
        {"fltemf", "found-ub-arc-box", FLT_TYPE_EMF},
        // A bitmap whose colour table passes its bytes.
        {"fltemf", "found-hbo-dib-table", FLT_TYPE_EMF},
        // A bitmap whose source rows start at the lowest 32-bit value.
        {"fltemf", "found-ub-bitmap-source-row", FLT_TYPE_EMF},
        // A bitmap of no plane, whose rows took no bytes.
        {"fltwmf", "found-hbo-dib-no-plane", FLT_TYPE_WMF},
        // An empty frame sized by the reference device, whose numbers multiply past 64 bits.
        {"fltemf", "found-ub-device-size-overflow", FLT_TYPE_EMF},
    };
    for (const auto& finding : findings) {
        SCOPED_TRACE(finding.name);
        std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/fuzz/" + finding.folder + "/" + finding.name +
                             ".bin",
                         std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        PathCatcher catcher;
        LONG typeId = finding.typeId;
        convertFromMemory(bytes, catcher, &typeId);
    }
}

// The enhanced metafile with a record put in after its header.
Bytes withRecordAfterHeader(Bytes file, const Bytes& record)
{
    const size_t header = le32At(file, 4);
    file.insert(file.begin() + long(header), record.begin(), record.end());
    return Patched32(file, 48, static_cast<uint32_t>(file.size()));
}

// A comment record holding the EMF+ header, its flags naming a dual file or not.
Bytes emfPlusHeader(bool dual)
{
    Bytes record;
    auto put = [&record](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) record.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(70, 4), put(44, 4), put(32, 4);                      // comment, its size, its data's
    put(0x2B464D45, 4);                                      // "EMF+"
    put(0x4001, 2), put(dual ? 1 : 0, 2), put(28, 4), put(16, 4); // the EMF+ header record
    put(0xDBC01002, 4), put(0, 4), put(96, 4), put(96, 4);
    return record;
}

// Files other readers draw, which were refused as damaged, and the ones whose drawing is in EMF+
// records: each opens at its size and draws its two squares; only a file of EMF+ records alone
// tells, on the file dialog's information line, that its drawing is in a form not drawn.
TEST_F(MetafileModuleTest, EnhancedMetafilesOtherReadersDrawImport)
{
    const Bytes plain = testmeta::RedBlueEmf();
    // An empty frame sized by the bounds (200 by 100 pixels) on a device of 1000 pixels to 250 mm.
    Bytes byBounds = Patched32(plain, 32, 0);
    for (const auto& [at, value] : {std::pair<size_t, uint32_t>{8, 0}, {12, 0}, {16, 199}, {20, 99}, {72, 1000},
                                    {76, 1000}, {80, 250}, {84, 250}})
        byBounds = Patched32(byBounds, at, value);
    const struct {
        const char* name;
        Bytes bytes;
        WorldRect bounds;
        bool told;
    } cases[] = {
        {"a total beyond the file", Patched32(plain, 48, static_cast<uint32_t>(plain.size() + 4)),
         {-254000, 127000, 254000, -127000}, false},
        {"a total short of the records", Patched32(plain, 48, 100), {-254000, 127000, 254000, -127000}, false},
        {"bytes after the end record", [&] {
             Bytes b = plain;
             b.insert(b.end(), 16, 0xAB);
             return b;
         }(),
         {-254000, 127000, 254000, -127000}, false},
        {"an empty frame", byBounds, {-250000, 125000, 250000, -125000}, false},
        {"a dual file", withRecordAfterHeader(plain, emfPlusHeader(true)), {-254000, 127000, 254000, -127000}, false},
        {"EMF+ records only", withRecordAfterHeader(plain, emfPlusHeader(false)), {-254000, 127000, 254000, -127000},
         true},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile("a.emf", c.bytes);
        FilterRequest query = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        ASSERT_EQ(FltMgrOpenSource(&query), 1) << c.name << std::hex << " " << query.errorCode;
        EXPECT_EQ(query.infoText != nullptr, c.told) << c.name;
        (void)FltMgrCloseSource(&query);
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        PathCatcher catcher;
        ASSERT_EQ(convert(request, catcher), 1) << c.name << std::hex << " " << m_errorCode;
        EXPECT_EQ(request.bounds[0], c.bounds.left) << c.name;
        EXPECT_EQ(request.bounds[1], c.bounds.top) << c.name;
        EXPECT_EQ(request.bounds[2], c.bounds.right) << c.name;
        EXPECT_EQ(request.bounds[3], c.bounds.bottom) << c.name;
        EXPECT_EQ(catcher.paths.size(), 2u) << c.name;
    }
}

class MetafileDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(MetafileDamaged, RefusedBeforeDrawing)
{
    startWith({wmfSection(), emfSection()});
    const DamagedFile& damaged = GetParam();
    // The file's kind goes by its first bytes; the extension names it for the type list.
    const bool bEnhanced = damaged.file.size() >= 4 && damaged.file[0] == 1 && damaged.file[1] == 0 &&
                           damaged.file[2] == 0 && damaged.file[3] == 0;
    expectRefused(bEnhanced ? "a.emf" : "a.wmf", damaged);
}

const Bytes kPlaceable = testmeta::RedBlueWmf(true);
const Bytes kPlain = testmeta::RedBlueWmf(false);
const Bytes kEnhanced = testmeta::RedBlueEmf();

// The first record after the 18-byte header of the plain file, and of the placeable one.
constexpr size_t kFirstRecord = 18;
constexpr size_t kPlaceableFirstRecord = 22 + 18;

INSTANTIATE_TEST_SUITE_P(
    Files, MetafileDamaged,
    ::testing::Values(
        DamagedFile{"WmfCutInItsLastRecord", CutBytes(kPlain, kPlain.size() - 2), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"WmfWithoutEndRecord", CutBytes(kPlain, kPlain.size() - 6), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"WmfRecordLongerThanTheFile", Patched32(kPlain, kFirstRecord, 0x7FFFFFFF), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"WmfRecordShorterThanItsHead", Patched32(kPlain, kFirstRecord, 2), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"WmfHeaderOfAnotherSize", Patched16(kPlain, 2, 12), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"PlaceableWithoutUnitsPerInch", Patched16(kPlaceable, 14, 0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"PlaceableWithAnEmptyBox", Patched16(kPlaceable, 10, 0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"PlaceableWithAHugeBox", Patched16(Patched16(kPlaceable, 10, 32000), 14, 1), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"PlaceableRecordPastTheEnd", Patched32(kPlaceable, kPlaceableFirstRecord, 0x10000), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"EmfCutShort", CutBytes(kEnhanced, kEnhanced.size() - 20), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"EmfHeaderLongerThanTheFile", Patched32(kEnhanced, 4, 0x100000), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"EmfRecordOfUnalignedLength", Patched32(kEnhanced, 4, 90), FLT_ERR_UNKNOWN_TYPE},
        // An empty frame and no reference device to size the bounds by.
        DamagedFile{"EmfEmptyFrameNoDevice", Patched32(Patched32(kEnhanced, 32, 0), 72, 0), FLT_ERR_UNKNOWN_TYPE},
        DamagedFile{"EmfFrameOfHundredsOfMetres", Patched32(kEnhanced, 32, 0x7FFFFFFF), FLT_ERR_UNKNOWN_TYPE},
        // An empty frame, sized instead by bounds across the 32-bit range on a reference device
        // of one pixel and two thousand kilometres: past 64 bits in world units.
        DamagedFile{"EmfBoundsOnADeviceOfThousandsOfKilometres",
                    Patched32(Patched32(Patched32(Patched32(Patched32(Patched32(kEnhanced, 32, 0), 8, 0x80000000), 16, 0x7FFFFFFF),
                                                  72, 1), 80, 0x7FFFFFFF), 84, 0x7FFFFFFF),
                    FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

} // namespace
