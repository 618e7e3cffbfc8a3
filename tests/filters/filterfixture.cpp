#include "tests/filters/filterfixture.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "filters/fltservices.h"
#include "foundation/affine.h"
#include "imaging/imgimage.h"
#include "udx/udximage.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cstring>

namespace {

std::string windowsFolder(const std::string& host) { return platform::PathFromHost(host) + "\\"; }

} // namespace

FilterSection ModuleSection(const char* name, const char* library, const char* typeId, const char* extensions)
{
    FilterSection section;
    section.name = name;
    section.library = library;
    section.typeId = typeId;
    section.extensions = extensions;
    return section;
}

FilterSection PngSection() { return ModuleSection("PNG Import", "fltpng.so", "794", "*.PNG"); }

FilterSection BmpSection() { return ModuleSection("BMP Import", "fltbmp.so", "769", "*.BMP"); }

FilterSection JpegSection() { return ModuleSection("JPEG Import", "fltjpeg.so", "774", "*.JPG;*.JPEG"); }

std::vector<std::vector<unsigned char>> RowsOf(const ImgImage* image)
{
    std::vector<std::vector<unsigned char>> rows;
    size_t bytes = (static_cast<size_t>(image->width) * image->bitsPerPixel + 7) / 8;
    for (LONG y = image->height - 1; y >= 0; --y) {
        const BYTE* row = image->pixels + y * image->rowBytes;
        rows.emplace_back(row, row + bytes);
    }
    return rows;
}

std::vector<std::vector<unsigned char>> MaskRowsOf(UdxImage* image)
{
    MappedImage* mask = nullptr;
    UdxGetLargestImageVariant(image, &mask);
    return mask ? RowsOf(mask->image) : std::vector<std::vector<unsigned char>>{};
}

void FilterTest::TearDown()
{
    for (DrawnBitmap& drawn : m_drawn) UdxReleaseImage(drawn.image);
    m_drawn.clear();
    FltMgrShutdown();
    FltMgrSetFolders("", "");
}

namespace {

// The manager reads the configuration's key names from the resource library, which the program
// loads at start: the tests load it once for the process, unless something has.
void loadResourceLibrary()
{
    if (ResGetResourceInstance()) return;
    static HINSTANCE library = LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ResSetResourceInstance(library);
}

} // namespace

void FilterTest::startWith(const std::vector<FilterSection>& sections, const std::string& productName)
{
    m_folder = testing_support::TestTempDir();
    std::string text = "[" + std::string(FLT_PROGRAM_PRODUCT_NAME) + "]\n";
    for (size_t i = 0; i < sections.size(); ++i)
        text += "Filter" + std::to_string(i + 1) + "=" + sections[i].name + "," + sections[i].library + "\n";
    for (const FilterSection& s : sections) {
        text += "[" + s.name + "]\nMarker=" + s.marker + "\nFilterNumber=" + s.number + "\nFilterName=" + s.name +
                "\nDetail1=a\nDetail2=b\nDetail3=c\nDetail4=d\nExtensions=" + s.extensions + "\nTypeId=" + s.typeId +
                "\nCategories=" + s.categories + "\nExtraValue=0\n" + s.extraItems;
        if (s.extraItems.find("SubItemCount") == std::string::npos) text += "SubItemCount=0\n";
    }
    testing_support::WriteHostFile(m_folder + "/" + FLT_CONFIGURATION_FILE, text);
    loadResourceLibrary();
    // The program's modules and the test modules share one folder for the tests: the test
    // modules' folder gets a copy of the PNG module.
    std::string modules = VISTELLE_FILTER_TEST_MODULES;
    for (const char* module : {"/fltpng.so", "/fltjpeg.so", "/fltbmp.so", "/fltgif.so", "/flttiff.so", "/fltmeta.so", "/flttext.so",
                               "/fltwave.so"})
        testing_support::WriteHostFile(modules + module,
                                       testing_support::ReadHostFile(std::string(VISTELLE_BIN_DIR) + "/modules" + module));
    FltMgrSetFolders(windowsFolder(m_folder).c_str(), windowsFolder(modules).c_str());
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = productName.c_str();
    block.profileFile = FLT_PROGRAM_PROFILE_FILE;
    ASSERT_EQ(FltMgrStartup(&block), 1);
}

void FilterTest::startProgramFilters()
{
    m_folder = testing_support::TestTempDir();
    loadResourceLibrary();
    FltMgrSetFolders(windowsFolder(std::string(PROJECT_DATA_CONFIG)).c_str(),
                     windowsFolder(std::string(VISTELLE_BIN_DIR) + "/modules").c_str());
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.profileFile = FLT_PROGRAM_PROFILE_FILE;
    ASSERT_EQ(FltMgrStartup(&block), 1);
}

std::string FilterTest::writeFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    testing_support::WriteHostFile(m_folder + "/" + name, std::string(bytes.begin(), bytes.end()));
    return platform::PathFromHost(m_folder + "/" + name);
}

FilterRequest FilterTest::requestFor(const std::string& path, DWORD flags)
{
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.flags = flags;
    request.fileName = path.c_str();
    return request;
}

namespace {

// A drawing table that keeps the bitmaps a conversion draws, as a receiver of the program would.
struct BitmapCatcher {
    std::vector<FilterTest::DrawnBitmap>* drawn;
};

LONG catchBitmap(void* receiver, const UdxAttributePair*, UdxImage* image, int kind, const WorldRect* imageRect,
                 const AffineMatrix* matrix, const WorldRect*, LONG, LONG)
{
    auto* catcher = static_cast<BitmapCatcher*>(receiver);
    FilterTest::DrawnBitmap drawn;
    drawn.image = UdxAddRefImage(image);
    drawn.kind = kind;
    drawn.rect = imageRect ? *imageRect : WorldRect{};
    drawn.identity = matrix && MatIsIdentity(matrix);
    catcher->drawn->push_back(drawn);
    return 0;
}

} // namespace

FilterTest::ImportResult FilterTest::import(const std::string& path, const LONG* bounds, DWORD extraFlags,
                                           LONG pageNumber, bool queryPages)
{
    FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS | extraFlags);
    if (bounds) std::copy(bounds, bounds + 4, request.bounds);
    request.pageNumber = pageNumber;
    BitmapCatcher catcher{&m_drawn};
    FilterDrawingTable table{};
    table.receiver = &catcher;
    table.DrawBitmap = &catchBitmap;
    request.drawTarget = &catcher;
    request.drawTable = &table;
    size_t before = m_drawn.size();
    ImportResult out;
    out.result = FltMgrOpenSource(&request);
    out.pageCount = request.pageCount;
    if (out.result && queryPages) {
        out.result = FltMgrQueryPages(&request);
        out.reportFlags = request.reportFlags;
    }
    if (out.result) out.result = FltMgrPrepare(&request);
    if (out.result) out.result = FltMgrConvert(&request);
    out.errorCode = request.errorCode;
    out.typeId = request.typeId;
    EXPECT_EQ(request.resultObject, nullptr) << "the drawn image is released by the conversion";
    if (m_drawn.size() == before + 1) {
        out.drawn = m_drawn.back();
        MappedImage* mapped = UdxGetImage(out.drawn.image);
        out.image = mapped ? mapped->image : nullptr;
    } else {
        EXPECT_EQ(m_drawn.size(), before) << "one conversion draws at most one bitmap";
    }
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
    return out;
}

std::string DamagedFileName(const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; }

void FilterTest::expectRefused(const std::string& fileName, const DamagedFile& damaged)
{
    ImportResult r = import(writeFile(fileName, damaged.file));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errorCode, damaged.errorCode);
    EXPECT_EQ(r.image, nullptr);
}

namespace {

void put16(std::vector<unsigned char>& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

std::vector<unsigned char> Patched16(std::vector<unsigned char> bytes, size_t at, unsigned value)
{
    put16(bytes, at, value);
    return bytes;
}

std::vector<unsigned char> Patched32(std::vector<unsigned char> bytes, size_t at, uint32_t value)
{
    put32(bytes, at, value);
    return bytes;
}

std::vector<unsigned char> CutBytes(std::vector<unsigned char> bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

std::vector<unsigned char> WriteBmp(int width, int height, int depth, const std::vector<std::vector<unsigned char>>& rows,
                                    const std::vector<unsigned char>& palette, bool topDown)
{
    size_t rowBytes = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
    size_t offset = 14 + 40 + palette.size();
    std::vector<unsigned char> b(offset + rowBytes * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, width);
    put32(b, 22, topDown ? -height : height);
    put16(b, 26, 1);
    put16(b, 28, depth);
    put32(b, 46, static_cast<uint32_t>(palette.size() / 4)); // colours used
    std::copy(palette.begin(), palette.end(), b.begin() + 54);
    for (int y = 0; y < height; ++y) {
        size_t fileRow = topDown ? y : height - 1 - y;
        std::copy(rows[y].begin(), rows[y].end(), b.begin() + offset + fileRow * rowBytes);
    }
    return b;
}


namespace {

FillUniform uniformFill(BYTE red, BYTE green, BYTE blue)
{
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    ClrInitRgbBlack(&fill.color);
    fill.color.comp[0] = blue, fill.color.comp[1] = green, fill.color.comp[2] = red;
    PSOptionsInit(&fill.psOptions);
    return fill;
}

} // namespace

void DrawRedBlue(FilterDrawingTable* table, LONG width, LONG height, LONG radius)
{
    static const FillUniform red = uniformFill(255, 0, 0), blue = uniformFill(0, 0, 255);
    const UdxAttributePair redPair = {&red.header, nullptr, nullptr, 0, nullptr};
    const UdxAttributePair bluePair = {&blue.header, nullptr, nullptr, 0, nullptr};
    const LONG half = width / 2;
    EXPECT_EQ(table->DrawRectangle(table->receiver, &redPair, -half / 2, 0, half, height, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(table->DrawRectangle(table->receiver, &bluePair, half / 2, 0, half, height, radius, 0, nullptr, nullptr),
              0);
}

void SetCentredBounds(FilterRequest& request, LONG width, LONG height)
{
    request.bounds[0] = -width / 2, request.bounds[1] = height / 2;
    request.bounds[2] = width / 2, request.bounds[3] = -height / 2;
}
