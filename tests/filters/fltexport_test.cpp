// Export through filters: the plain export's write and seek procedures, progress, the drawing
// route, the end of an export and the page query, with the export test module.
#include "tests/filters/filterfixture.h"

#include "filters/fltservices.h"
#include "platform/system/paths.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr LONG kTypeWmf = 1294;
constexpr LONG kTypePostScript = 1289;
constexpr LONG kTypeUndetected = 1297; // a type that detection has no entry for

class ExportTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterSection drawing = ModuleSection("Drawing Export", "fltexport.so", "1294", "*.WMF");
        drawing.categories = std::to_string(FLT_CAT_EXPORT | FLT_CAT_VECTOR);
        FilterSection postScript = ModuleSection("PostScript Export", "fltexport.so", "1289", "*.EPS");
        postScript.number = "1";
        postScript.categories = std::to_string(FLT_CAT_EXPORT | FLT_CAT_VECTOR);
        // An import-only filter of a type with a detection entry.
        FilterSection importOnly = ModuleSection("Bitmap", "fltexport.so", "769", "*.BMP");
        importOnly.number = "2";
        FilterSection raster = ModuleSection("Raster Export", "fltexport.so", "773", "*.GIF");
        raster.number = "3";
        raster.categories = std::to_string(FLT_CAT_EXPORT | FLT_CAT_RASTER);
        startWith({drawing, postScript, importOnly, raster});
    }
    void TearDown() override
    {
        s_progressCalls.clear();
        FilterTest::TearDown();
    }

    // A request to export into the test folder's file of the name, by its extension.
    FilterRequest exportRequest(const std::string& name, LONG width, LONG height)
    {
        m_path = platform::PathFromHost(m_folder + "/" + name);
        FilterRequest request{};
        request.size = FILTER_REQUEST_SIZE;
        request.fileName = m_path.c_str();
        request.width = width;
        request.height = height;
        request.progressProc = &recordProgress;
        request.progressData = 77;
        return request;
    }
    std::string written(const std::string& name)
    {
        return testing_support::ReadHostFile(m_folder + "/" + name);
    }

    // Progress answers 0 from this call on (1-based); 0 never stops. The export's state gives
    // the request's progress data; the end of an export has freed the state before its writes.
    static LONG recordProgress(LONG value, LONG_PTR data)
    {
        EXPECT_TRUE(data == 77 || data == 0) << data;
        s_progressCalls.push_back(value);
        return s_stopAt != 0 && static_cast<int>(s_progressCalls.size()) >= s_stopAt ? 0 : 1;
    }

    static std::vector<LONG> s_progressCalls;
    static int s_stopAt;
    std::string m_path;
};

std::vector<LONG> ExportTest::s_progressCalls;
int ExportTest::s_stopAt = 0;

TEST_F(ExportTest, PlainExportWritesAndSeeksThroughTheFile)
{
    struct Case {
        const char* name;
        LONG pageNumber;
        const char* file;
        std::vector<LONG> progress; // the last from the end's write
    } cases[] = {{"chunks.wmf", 0, "aaabbb", {0, 1, 0}}, {"seek.wmf", 1, "#aabbb", {0, 1, 2, 0}}};
    for (const Case& c : cases) {
        s_progressCalls.clear();
        s_stopAt = 0;
        FilterRequest request = exportRequest(c.name, 3, 2);
        request.pageNumber = c.pageNumber;
        EXPECT_EQ(FltMgrExport(&request), 1) << c.name;
        EXPECT_EQ(request.typeId, kTypeWmf);
        EXPECT_EQ(FltMgrEndExport(&request), 1);
        EXPECT_EQ(request.filterState, nullptr);
        EXPECT_EQ(request.sourceHandle, nullptr);
        // The end of a plain export writes the route's counts, none here.
        EXPECT_EQ(written(c.name), std::string(c.file) + "P0S0") << c.name;
        EXPECT_EQ(s_progressCalls, c.progress) << c.name;
        FltMgrFreeErrorText(&request);
    }
}

TEST_F(ExportTest, ProgressAnsweringZeroStopsTheExport)
{
    s_stopAt = 3;
    FilterRequest request = exportRequest("stopped.wmf", 2, 5);
    EXPECT_EQ(FltMgrExport(&request), 0);
    EXPECT_EQ(request.errorCode, FLT_ERR_CANCELLED);
    EXPECT_EQ(s_progressCalls.size(), 3u);
    request.rowProc = nullptr; // the end writes nothing more
    (void)FltMgrEndExport(&request);
    FltMgrFreeErrorText(&request);
    s_stopAt = 0;
    EXPECT_EQ(written("stopped.wmf"), "aabbcc");
}

TEST_F(ExportTest, ShortWriteFailsWithoutProgress)
{
    // The file may not grow past 60 bytes: a write of 100 gets 60 of them through.
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    limited.rlim_cur = 60;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    FilterRequest request = exportRequest("short.wmf", 100, 1);
    LONG result = FltMgrExport(&request);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(s_progressCalls.empty());
    request.rowProc = nullptr;
    (void)FltMgrEndExport(&request);
    FltMgrFreeErrorText(&request);
    EXPECT_LE(written("short.wmf").size(), 60u);
}

TEST_F(ExportTest, TypesWithoutAnExportFilterAreRefused)
{
    struct Case {
        const char* name;
        const char* file;
        LONG typeId;
        LONG errorCode;
    } cases[] = {
        {"unknown extension", "x.qqq", 0, FLT_ERR_NO_TYPE_ID},
        {"no extension", "plain", 0, FLT_ERR_NO_TYPE_ID},
        {"type without a detection entry", "x.eps", kTypeUndetected, FLT_ERR_LIBRARY},
        {"import-only filter", "x.bmp", 769, FLT_ERR_LIBRARY},
        {"type without a filter", "x.wmf", 1300, FLT_ERR_LIBRARY},
    };
    for (const Case& c : cases) {
        FilterRequest request = exportRequest(c.file, 1, 1);
        request.typeId = c.typeId;
        EXPECT_EQ(FltMgrExport(&request), 0) << c.name;
        EXPECT_EQ(request.errorCode, c.errorCode) << c.name;
        FltMgrFreeErrorText(&request);
        EXPECT_EQ(request.sourceHandle, nullptr) << c.name;
    }
}

TEST_F(ExportTest, TargetThatCannotBeCreatedReachesTheFilter)
{
    FilterRequest request = exportRequest("missing/folder.wmf", 1, 1);
    EXPECT_EQ(FltMgrExport(&request), 0);
    EXPECT_EQ(request.errorCode, FLT_ERR_OPEN_FILE);
    FltMgrFreeErrorText(&request);
    request.rowProc = nullptr;
    (void)FltMgrEndExport(&request);
    FltMgrFreeErrorText(&request);
}

TEST_F(ExportTest, MissingMaskFileFailsAndClosesTheTarget)
{
    FilterRequest request = exportRequest("masked.wmf", 1, 1);
    request.flags = FLT_REQ_MASK_FILE;
    std::string mask = platform::PathFromHost(m_folder + "/nosuch.msk");
    request.maskFileName = mask.c_str();
    EXPECT_EQ(FltMgrExport(&request), 0);
    EXPECT_EQ(request.errorCode, FLT_ERR_FILE_SIZE);
    EXPECT_EQ(request.sourceHandle, nullptr);
    EXPECT_EQ(request.maskHandle, nullptr);
    FltMgrFreeErrorText(&request);
}

// The drawing route: the caller draws through the manager's default table onto a pipeline whose
// end is the filter's callback table; the end of the export closes the pipeline first.
TEST_F(ExportTest, DrawingRouteReachesTheFiltersCallbacks)
{
    FilterRequest request = exportRequest("drawn.wmf", 1, 1);
    request.flags = FLT_REQ_EXPORT_DRAWING;
    ASSERT_EQ(FltMgrExport(&request), 1);
    ASSERT_NE(request.drawTarget, nullptr);
    ASSERT_EQ(request.drawTable, FltMgrGetDefaultDrawingTable());
    auto* table = static_cast<FilterDrawingTable*>(request.drawTable);
    EXPECT_EQ(table->receiver, request.drawTarget);
    EXPECT_EQ(request.filterState->drawingCreated, 1);
    table->BeginSlide(table->receiver, nullptr);
    table->BeginPage(table->receiver);
    table->EndPage(table->receiver);
    EXPECT_EQ(FltMgrEndExport(&request), 1);
    EXPECT_EQ(request.drawTarget, nullptr);
    EXPECT_EQ(written("drawn.wmf"), "P1S1");
}

TEST_F(ExportTest, PostScriptTypeTakesThePlainPathEvenWhenDrawing)
{
    FilterRequest request = exportRequest("page.eps", 2, 1);
    request.flags = FLT_REQ_EXPORT_DRAWING;
    EXPECT_EQ(FltMgrExport(&request), 1);
    EXPECT_EQ(request.typeId, kTypePostScript);
    EXPECT_EQ(request.drawTarget, nullptr);
    request.rowProc = nullptr;
    request.typeId = kTypeWmf; // the end needs a type with a detection entry
    EXPECT_EQ(FltMgrEndExport(&request), 1);
    EXPECT_EQ(written("page.eps"), "aa");
}

TEST_F(ExportTest, EndAndPageQueryNeedATypeWithADetectionEntry)
{
    struct Case {
        LONG typeId;
        LONG query;
        LONG errorCode;
    } cases[] = {{kTypeWmf, 1, 0}, {0, 0, FLT_ERR_NO_TYPE_ID}, {kTypeUndetected, 0, FLT_ERR_NO_TYPE_ID}};
    for (const Case& c : cases) {
        FilterRequest request{};
        request.size = FILTER_REQUEST_SIZE;
        request.typeId = c.typeId;
        EXPECT_EQ(FltMgrQueryPages(&request), c.query) << c.typeId;
        EXPECT_EQ(request.errorCode, c.errorCode) << c.typeId;
        EXPECT_EQ((request.reportFlags & FLT_REPORT_PAGES) != 0, c.query == 1) << c.typeId;
        FltMgrFreeErrorText(&request);
        EXPECT_EQ(FltMgrEndExport(&request), c.query) << c.typeId;
        EXPECT_EQ(request.errorCode, c.errorCode) << c.typeId;
        FltMgrFreeErrorText(&request);
    }
}

TEST_F(ExportTest, ServicesTableReachesTheExportEntries)
{
    const FilterServiceTable* services = FltMgrGetServiceTable();
    ASSERT_NE(services, nullptr);
    FilterRequest request = exportRequest("through.wmf", 1, 2);
    EXPECT_EQ(services->FltMgrExport(&request), 1);
    request.rowProc = nullptr;
    EXPECT_EQ(services->FltMgrEndExport(&request), 1);
    EXPECT_EQ(written("through.wmf"), "ab");
}

// A raster filter's export runs in two calls: the first opens a memory picture for the caller
// to draw into, the second hands the filter its pixels with the palette of its depth.
TEST_F(ExportTest, RasterExportHandsTheDrawnPictureToTheFilter)
{
    struct Case {
        LONG bitsPerPixel;
        const char* description;
        size_t rowBytes;
    };
    const Case cases[] = {{24, "R5x2b24p0:", 15}, {1, "R5x2b1p2:", 1}};
    for (const Case& c : cases) {
        FilterRequest request = exportRequest("picture.gif", 5, 2);
        request.bitsPerPixel = c.bitsPerPixel;
        request.flags = FLT_REQ_EXPORT_DRAWING;
        ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
        ASSERT_NE(request.drawTarget, nullptr);
        ASSERT_NE(request.drawTable, nullptr);
        request.flags = FLT_REQ_EXPORT_RASTER;
        ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
        EXPECT_EQ(request.drawTarget, nullptr) << "the picture's pipeline is closed";
        EXPECT_EQ(request.palette, nullptr) << "the palette is the manager's and gone";
        EXPECT_EQ(FltMgrEndExport(&request), 1);
        const std::string file = written("picture.gif");
        EXPECT_EQ(file.substr(0, strlen(c.description)), c.description);
        // The row, then what the module's end of an export writes.
        EXPECT_EQ(file.size(), strlen(c.description) + c.rowBytes + 4) << c.description;
        EXPECT_EQ(file.substr(file.size() - 4), "P0S0") << c.description;
    }
}

} // namespace
