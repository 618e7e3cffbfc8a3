#include "tests/filters/filterfixture.h"

#include "colour/colour.h"
#include "filters/fltdetect.h"
#include "filters/fltmanager_internal.h"
#include "platform/system/profile.h"

#include <cstring>

namespace {

TEST(FltMgrEntryName, NamesFollowTheFilterNumber)
{
    struct Case {
        LONG number;
        const char* name; // null: refused
    };
    const Case cases[] = {{0, "FilterEntry"}, {7, "FilterEntry07"}, {42, "FilterEntry42"},
                          {99, "FilterEntry99"}, {100, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        char name[32] = {};
        bool made = FltMgrEntryName(c.number, name, sizeof name);
        EXPECT_EQ(made, c.name != nullptr) << c.number;
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        }
    }
}

FilterSection fault(const char* name, const char* number, const char* typeId)
{
    FilterSection s = ModuleSection(name, "fltfault.so", typeId, "*.FLT");
    s.number = number;
    return s;
}

TEST_F(FilterTest, SecondListMarkerComesAfterFirstListInLookups)
{
    FilterSection second = fault("Second", "1", "774");
    second.marker = "OTHER";
    FilterSection first = fault("First", "2", "774");
    startWith({second, first});
    EXPECT_EQ(FltMgrListCount(1), 1);
    EXPECT_EQ(FltMgrListCount(0), 1);
    FilterDescriptor d{};
    ASSERT_EQ(FltMgrGetDescriptor(774, &d), 1);
    EXPECT_STREQ(d.filterName, "First");
    EXPECT_EQ(d.primaryCategory, FLT_CAT_RASTER);
    EXPECT_EQ(d.enabled, 1);
}

TEST_F(FilterTest, SectionsThatBreakARuleAreSkipped)
{
    FilterSection noType = fault("NoType", "1", "");
    FilterSection noMarker = fault("NoMarker", "2", "800");
    noMarker.marker = "";
    FilterSection longMarker = fault("LongMarker", "3", "801");
    longMarker.marker = "ORVEXFILTER - AB";
    FilterSection missingItem = fault("MissingItem", "4", "802");
    missingItem.extraItems = "SubItemCount=2\nSubItem1=1,one\n";
    FilterSection missingLibrary = fault("MissingLibrary", "5", "803");
    missingLibrary.library = "nosuch.so";
    // A library name may not leave the modules folder.
    FilterSection escaping = fault("Escaping", "6", "804");
    escaping.library = "..\\filtermodules\\fltfault.so";
    FilterSection good = fault("Good", "1", "805");
    startWith({noType, noMarker, longMarker, missingItem, missingLibrary, escaping, good});
    EXPECT_EQ(FltMgrListCount(1), 1);
    FilterDescriptor d{};
    EXPECT_EQ(FltMgrGetDescriptor(805, &d), 1);
    for (LONG id : {800, 801, 802, 803, 804}) EXPECT_EQ(FltMgrGetDescriptor(id, &d), 0) << id;
}

TEST_F(FilterTest, SubItemCodeKeepsEightBits)
{
    FilterSection s = fault("Items", "1", "810");
    s.extraItems = "SubItemCount=2\nSubItem1=300,wide\nSubItem2=5,five\n";
    startWith({s});
    FilterDescriptor d{};
    ASSERT_EQ(FltMgrGetDescriptor(810, &d), 1);
    ASSERT_EQ(d.subItemCount, 2);
    EXPECT_EQ(d.subItems[0][0], 44);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.subItems[0] + 1), "wide");
    EXPECT_EQ(d.subItems[1][0], 5);
}

TEST_F(FilterTest, SameLibraryAndNumberTwiceMakeOneFilter)
{
    startWith({fault("Once", "1", "820"), fault("Twice", "1", "821")});
    EXPECT_EQ(FltMgrListCount(1), 1);
}

TEST_F(FilterTest, NumberingGapEndsTheMainSection)
{
    m_folder = testing_support::TestTempDir();
    startWith({fault("One", "1", "830")});
    // Rewrite the main section with entries 1 and 3 and start again.
    std::string path = m_folder + "/" + FLT_CONFIGURATION_FILE;
    std::string text = testing_support::ReadHostFile(path);
    text.replace(text.find("Filter1=One"), strlen("Filter1=One"), "Filter1=One,fltfault.so\nFilter3=Three");
    text += "[Three]\nMarker=ORVEXFILTER - A\nFilterNumber=2\nFilterName=Three\nDetail1=a\nDetail2=b\n"
            "Detail3=c\nDetail4=d\nExtensions=*.X\nTypeId=831\nCategories=16384\nExtraValue=0\nSubItemCount=0\n";
    testing_support::WriteHostFile(path, text);
    FltMgrShutdown();
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    FilterDescriptor d{};
    EXPECT_EQ(FltMgrGetDescriptor(830, &d), 1);
    EXPECT_EQ(FltMgrGetDescriptor(831, &d), 0);
}

TEST_F(FilterTest, OtherProductNameFindsNoFilters)
{
    startWith({fault("One", "1", "830")}, "Tessaline");
    EXPECT_EQ(FltMgrListCount(1), 0);
}

TEST_F(FilterTest, StartupCategoriesEnableAndDisable)
{
    FilterSection vector = fault("Vector", "1", "1289");
    vector.categories = "32768";
    startWith({vector, fault("Raster", "2", "840")});
    FilterDescriptor d{};
    EXPECT_EQ(FltMgrGetDescriptor(1289, &d), 1);
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_START_RASTER | FLT_START_VECTOR | FLT_START_DISABLE_EPS;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(FltMgrGetDescriptor(1289, &d), 0);
    block.flags = FLT_START_RASTER;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(FltMgrGetDescriptor(1289, &d), 0);
    EXPECT_EQ(FltMgrGetDescriptor(840, &d), 1);
    block.flags = FLT_START_FAIL_AFTER_SETUP;
    EXPECT_EQ(FltMgrStartup(&block), 0);
}

TEST_F(FilterTest, TypeIdByExtension)
{
    FilterSection tiff = fault("Tiff", "1", "772");
    tiff.extensions = "*.TIF;*.TIFF";
    startWith({tiff, PngSection()});
    struct Case {
        const char* name;
        LONG typeId;
    };
    const Case cases[] = {{"C:\\a\\picture.png", FLT_TYPE_PNG}, {"picture.Tif", 772}, {"picture.tiff", 0},
                          {"picture.TI", 772},                 {"png", 0},           {".png", 0},
                          {"x.", 0},                            {"noextension", 0}};
    for (const Case& c : cases) EXPECT_EQ(FltMgrTypeIdByExtension(c.name), c.typeId) << c.name;
}

// Faults inside a module's entry come back as error codes; the process goes on.
TEST_F(FilterTest, GuardedEntriesTurnFaultsIntoErrorCodes)
{
    startWith({fault("Null", "1", "771"), fault("Divide", "2", "770"), fault("Breakpoint", "4", "772")});
    struct Case {
        LONG typeId;
        LONG errorCode;
    };
    // A breakpoint has no code of its own: the module's code stays.
    for (Case c : {Case{771, FLT_ERR_ACCESS}, Case{770, FLT_ERR_ARITHMETIC}, Case{772, 0x9000}}) {
        std::string path = writeFile("any.bin", {'d', 'a', 't', 'a'});
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        request.typeId = c.typeId;
        request.width = 5;
        EXPECT_EQ(FltMgrConvert(&request), 0);
        EXPECT_EQ(request.errorCode, c.errorCode) << c.typeId;
        EXPECT_EQ(request.errorText, nullptr);
        (void)FltMgrCloseSource(&request);
    }
    // Filters of one library occupy a slot each.
    EXPECT_EQ(FltMgrLoadedLibraries(), 3);
}

TEST_F(FilterTest, MissingEntryPointIsALibraryError)
{
    startWith({fault("NoEntry", "3", "776")});
    std::string path = writeFile("x.flt", {'x'});
    FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
    request.typeId = 776;
    EXPECT_EQ(FltMgrConvert(&request), 0);
    EXPECT_EQ(request.errorCode, FLT_ERR_LIBRARY);
    (void)FltMgrCloseSource(&request);
}

} // namespace

namespace {

std::string profileText(const char* section, const char* key)
{
    char text[260] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, FLT_PROGRAM_PROFILE_FILE);
    return text;
}

} // namespace

// A start-up that asks for them reads the remembered import and export dialog settings from the
// profile, numbers written either way and missing ones at their defaults; shut-down writes them
// back, the words in hexadecimal and the options in decimal. A start-up that does not ask
// leaves the profile alone.
TEST_F(FilterTest, RememberedDialogSettingsComeFromTheProfileAndGoBackAtShutDown)
{
    startWith({fault("One", "1", "830")});
    FltMgrShutdown();
    WritePrivateProfileString("Import Filter Settings", "Flags", "0x1f", FLT_PROGRAM_PROFILE_FILE);
    WritePrivateProfileString("Import Filter Settings", "LastType", "3", FLT_PROGRAM_PROFILE_FILE);
    WritePrivateProfileString("Import Filter Settings", "LastFolder", "C:\\Pictures", FLT_PROGRAM_PROFILE_FILE);
    WritePrivateProfileString("Import Filter Settings", "Option2", "7", FLT_PROGRAM_PROFILE_FILE);
    WritePrivateProfileString("Export Filter Settings", "Options", "0x20", FLT_PROGRAM_PROFILE_FILE);
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.profileFile = FLT_PROGRAM_PROFILE_FILE;
    block.clientHandle = reinterpret_cast<HANDLE>(1);
    ASSERT_EQ(FltMgrStartup(&block), 1);
    const FilterDialogSettings& imports = CFilterManager::Get().DialogSettings(kImportSettings);
    const FilterDialogSettings& exports = CFilterManager::Get().DialogSettings(kExportSettings);
    ASSERT_TRUE(imports.read);
    const struct {
        const char* what;
        DWORD got, expected;
    } words[] = {{"import flags", imports.words[0], 0x1F}, {"import type", imports.words[2], 3},
                 {"option 1", imports.words[9], 0},         {"option 2", imports.words[10], 7},
                 {"option 3", imports.words[11], 6},        {"option 4", imports.words[12], 1},
                 {"option 5", imports.words[13], 1},        {"export options", exports.words[3], 0x20}};
    for (const auto& w : words) EXPECT_EQ(w.got, w.expected) << w.what;
    EXPECT_EQ(imports.folder, "C:\\Pictures");
    EXPECT_FALSE(exports.folder.empty()) << "the current folder stands in";
    FltMgrShutdown();
    EXPECT_EQ(profileText("Import Filter Settings", "LastType"), "0x3");
    EXPECT_EQ(profileText("Import Filter Settings", "Option3"), "6");
    EXPECT_EQ(profileText("Export Filter Settings", "Options"), "0x20");
    EXPECT_EQ(profileText("Import Filter Settings", "LastFolder"), "C:\\Pictures");
    // Without the client's handle nothing is read, and nothing is written over the profile.
    WritePrivateProfileString("Import Filter Settings", "LastType", "9", FLT_PROGRAM_PROFILE_FILE);
    block.clientHandle = nullptr;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_FALSE(CFilterManager::Get().DialogSettings(kImportSettings).read);
    FltMgrShutdown();
    EXPECT_EQ(profileText("Import Filter Settings", "LastType"), "9");
}

// The start-up query hands out the filters' library folders once each and the library of every
// enabled filter (two filters of one library: twice), as lists of texts ending in an empty one,
// and applies nothing.
TEST_F(FilterTest, AQueryStartUpListsTheLibraryFoldersAndLibraries)
{
    startWith({fault("One", "1", "830"), fault("Two", "2", "831")});
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_START_QUERY;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(block.queryWord, 96);
    auto texts = [](const char* list) {
        std::vector<std::string> out;
        for (const char* p = list; p && *p; p += strlen(p) + 1) out.push_back(p);
        return out;
    };
    FilterDescriptor d{};
    ASSERT_EQ(FltMgrGetDescriptor(830, &d), 1);
    const std::string library = d.libraryPath, folder = d.libraryFolder;
    EXPECT_EQ(texts(block.folderList), std::vector<std::string>({folder}));
    EXPECT_EQ(texts(block.libraryList), std::vector<std::string>({library, library}));
    EXPECT_EQ(FltMgrGetDescriptor(831, &d), 1) << "the query changed no category";
}

// Every request receives the record of the palette of the first colour context a start-up gave
// (a start-up without one, as the fill module's, keeps none); a later context does not replace
// it; shut-down forgets it.
TEST_F(FilterTest, RequestsGetThePaletteOfTheFirstColourContextGiven)
{
    startWith({PngSection()});
    const std::string path = writeFile("any.bin", {'d', 'a', 't', 'a'});
    auto paletteOfRequest = [&path]() {
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        request.paletteRecord = &request; // anything but what the manager gives
        (void)FltMgrOpenSource(&request);
        (void)FltMgrCloseSource(&request);
        return request.paletteRecord;
    };
    EXPECT_EQ(paletteOfRequest(), nullptr) << "started without a colour context";
    // Logical palettes stand for what the contexts hold; the manager only passes them on.
    ColorContext first, second;
    first.palette = reinterpret_cast<HPALETTE>(0x1001);
    second.palette = reinterpret_cast<HPALETTE>(0x2002);
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.colourContext = &first;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(paletteOfRequest(), first.palette);
    block.colourContext = &second;
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(paletteOfRequest(), first.palette) << "only the first context is kept";
    FltMgrShutdown();
    ASSERT_EQ(FltMgrStartup(&block), 1);
    EXPECT_EQ(paletteOfRequest(), second.palette) << "a new set-up keeps its own";
}
