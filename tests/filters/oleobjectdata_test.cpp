// The data objects of other programs' objects as the program reads them: which exchange format a
// class's program offers, the best data a running item gives, copies of data an object keeps,
// and files read through their program, with the tests' own object server.
#include "filters/oleformats.h"

#include "foundation/res.h"
#include "platform/framework/oleclientitem.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/clipboard.h"
#include "tests/support/objectserver/serverclient.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace test_server;

// The program's own embeddable class, as the resource library names it.
constexpr CLSID kOwnClass = {0x83158FE4, 0x9B13, 0x101B, {0x84, 0xC5, 0x04, 0x02, 0x1C, 0x00, 0x94, 0x02}};

class OleObjectDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ResGetResourceInstance()) {
            static HINSTANCE library =
                LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
            ResSetResourceInstance(library);
        }
        ASSERT_NE(ResGetResourceInstance(), nullptr);
        m_dir = testing_support::TestTempDir();
        testing_support::UseFreshRegistry(m_dir);
        testing_support::RegisterTestServer();
    }
    static void setDefault(const std::string& key, const std::string& value)
    {
        ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0), ERROR_SUCCESS);
    }
    static std::string formatsKey(const CLSID& clsid)
    {
        char id[40];
        StringFromGUID2(clsid, id, sizeof id);
        return std::string("CLSID\\") + id + "\\DataFormats\\GetSet\\0";
    }
    // A new running object of the class over a storage in memory.
    static IOleObject* newObject(const CLSID& clsid)
    {
        ILockBytes* bytes = nullptr;
        IStorage* storage = nullptr;
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                  S_OK);
        bytes->Release();
        IOleObject* object = nullptr;
        EXPECT_EQ(OleCreate(clsid, IID_IOleObject, nullptr, storage, reinterpret_cast<void**>(&object)), S_OK);
        storage->Release();
        return object;
    }
    static IDataObject* dataOf(IOleObject* object)
    {
        IDataObject* data = nullptr;
        return object && SUCCEEDED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data))) ? data
                                                                                                              : nullptr;
    }
    // The three numbers of the server's exchange data.
    static std::vector<int32_t> numbersIn(HGLOBAL hData)
    {
        std::vector<int32_t> numbers(3, -1);
        if (!hData || GlobalSize(hData) < 12)
            return numbers;
        std::memcpy(numbers.data(), GlobalLock(hData), 12);
        GlobalUnlock(hData);
        return numbers;
    }

    std::string m_dir;
};

// A class's program offers the 32-bit exchange format, or the older one, when a value under its
// data formats key begins with the format's name; the class comes from its id or from a file's
// extension, and the program's own class is told apart.
TEST_F(OleObjectDataTest, TheExchangeFormatOfAClassComesFromItsRegisteredDataFormats)
{
    // The map's program offers the older format, the note's another format only.
    setDefault(formatsKey(kMapClass), "Orvex Presentation Exchange Data,1,1,3");
    setDefault(formatsKey(kNoteClass), "Rich Text Format,1,1,3");
    const std::string picture = m_dir + "/a.tpic";
    const struct {
        const char* name;
        const CLSID* clsid;
        const char* file;
        OleExchange answer;
        UINT format;
    } cases[] = {
        {"the picture by its id", &kPictureClass, nullptr, OLE_EXCHANGE_FORMAT, OleGetFormat(OLE_FORMAT_EXCHANGE32)},
        {"the picture by a file", nullptr, picture.c_str(), OLE_EXCHANGE_FORMAT, OleGetFormat(OLE_FORMAT_EXCHANGE32)},
        {"the older format", &kMapClass, nullptr, OLE_EXCHANGE_FORMAT, OleGetFormat(OLE_FORMAT_EXCHANGE)},
        {"another format", &kNoteClass, nullptr, OLE_EXCHANGE_NONE, 0},
        {"no data formats", &kChartClass, nullptr, OLE_EXCHANGE_NONE, 0},
        {"the program's own", &kOwnClass, nullptr, OLE_EXCHANGE_OWN, 0},
        {"a file of no program", nullptr, "/tmp/a.zzz", OLE_EXCHANGE_NONE, 0},
        {"nothing", nullptr, nullptr, OLE_EXCHANGE_NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UINT format = 12345;
        EXPECT_EQ(OleGetExchangeFormat(c.clsid, c.file, &format), c.answer);
        EXPECT_EQ(format, c.format);
    }
}

// With a data object the format is what it offers; without one, what the class's registry says.
TEST_F(OleObjectDataTest, TheFormatChosenIsTheOneTheDataObjectOffers)
{
    IOleObject* picture = newObject(kPictureClass);
    IOleObject* chart = newObject(kChartClass);
    IDataObject* pictureData = dataOf(picture);
    IDataObject* chartData = dataOf(chart);
    ASSERT_NE(pictureData, nullptr);
    ASSERT_NE(chartData, nullptr);
    FORMATETC description;
    description.cfFormat = 77;
    EXPECT_EQ(OleChooseFormat(nullptr, nullptr, pictureData, &description), OLE_EXCHANGE_FORMAT);
    EXPECT_EQ(description.cfFormat, OleGetFormat(OLE_FORMAT_EXCHANGE32));
    EXPECT_EQ(description.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(description.lindex, -1);
    EXPECT_EQ(description.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    description.cfFormat = 77;
    EXPECT_EQ(OleChooseFormat(&kPictureClass, nullptr, chartData, &description), OLE_EXCHANGE_NONE);
    EXPECT_EQ(description.cfFormat, 77) << "left untouched";
    EXPECT_EQ(OleChooseFormat(&kOwnClass, nullptr, nullptr, &description), OLE_EXCHANGE_OWN);
    EXPECT_EQ(OleChooseFormat(&kPictureClass, nullptr, nullptr, &description), OLE_EXCHANGE_FORMAT);
    pictureData->Release();
    chartData->Release();
    picture->Release();
    chart->Release();
}

// Data the object keeps comes as a copy of the caller's; data the object hands over comes as it
// is; a format the object lacks gives nothing.
TEST_F(OleObjectDataTest, DataTheObjectKeepsIsCopiedAndOtherDataHandedOver)
{
    IOleObject* object = newObject(kPictureClass);
    IDataObject* data = dataOf(object);
    ASSERT_NE(data, nullptr);
    STGMEDIUM medium;
    HGLOBAL hExchange = OleGetData(data, OleGetFormat(OLE_FORMAT_EXCHANGE32), nullptr, DVASPECT_CONTENT, &medium);
    ASSERT_NE(hExchange, nullptr);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(medium.hData, hExchange);
    // A new picture: colour 0, 5080 by 2540.
    EXPECT_EQ(numbersIn(hExchange), (std::vector<int32_t>{0, kNewWidth, kNewHeight}));
    // The object's own block stays: a second copy is another block of the same numbers.
    STGMEDIUM again;
    HGLOBAL hAgain = OleGetData(data, OleGetFormat(OLE_FORMAT_EXCHANGE32), nullptr, DVASPECT_CONTENT, &again);
    EXPECT_NE(hAgain, hExchange);
    EXPECT_EQ(numbersIn(hAgain), numbersIn(hExchange));
    ReleaseStgMedium(&medium);
    ReleaseStgMedium(&again);

    HGLOBAL hPicture = OleGetData(data, CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, &medium);
    ASSERT_NE(hPicture, nullptr);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_MFPICT));
    auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hPicture));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->xExt, kNewWidth);
    EXPECT_NE(pPicture->hMF, nullptr);
    GlobalUnlock(hPicture);
    ReleaseStgMedium(&medium);

    EXPECT_EQ(OleGetData(data, CF_DIB, nullptr, DVASPECT_CONTENT, &medium), nullptr);
    EXPECT_EQ(medium.hData, nullptr);
    EXPECT_EQ(OleGetData(nullptr, CF_DIB, nullptr, DVASPECT_CONTENT, &medium), nullptr);
    data->Release();
    object->Release();
}

// A running item gives its best data: the exchange format for its content, a metafile picture
// for another aspect; an item whose object does not run gives none.
TEST_F(OleObjectDataTest, ARunningItemGivesItsBestData)
{
    COleClientItem item;
    ASSERT_TRUE(item.CreateNewItem(kPictureClass));
    const struct {
        const char* name;
        DWORD aspect;
        UINT format;
    } cases[] = {
        {"content", DVASPECT_CONTENT, OleGetFormat(OLE_FORMAT_EXCHANGE32)},
        {"icon", DVASPECT_ICON, CF_METAFILEPICT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STGMEDIUM medium;
        UINT format = 0;
        EXPECT_EQ(OleGetObjectData(&item, &medium, &format, c.aspect), 1);
        EXPECT_EQ(format, c.format);
        EXPECT_NE(medium.hData, nullptr);
        ReleaseStgMedium(&medium);
    }
    item.Close(OLECLOSE_NOSAVE);
    STGMEDIUM medium;
    UINT format = 7;
    EXPECT_EQ(OleGetObjectData(&item, &medium, &format, DVASPECT_CONTENT), 0);
    EXPECT_EQ(format, 0u);
    EXPECT_EQ(medium.hData, nullptr);
}

TEST_F(OleObjectDataTest, OnlyAStorageOfTheOwnClassIsTheProgramsOwn)
{
    IOleObject* object = newObject(kPictureClass);
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    bytes->Release();
    EXPECT_FALSE(OleIsOwnClass(storage)) << "no class";
    ASSERT_EQ(WriteClassStg(storage, kPictureClass), S_OK);
    EXPECT_FALSE(OleIsOwnClass(storage));
    ASSERT_EQ(WriteClassStg(storage, kOwnClass), S_OK);
    EXPECT_TRUE(OleIsOwnClass(storage));
    EXPECT_FALSE(OleIsOwnClass(nullptr));
    storage->Release();
    object->Release();
}

// A file is read through the program registered for its extension, or for its whole name when
// it has none; the object is made, loads the file, gives its exchange data and goes again. A
// file of no program, or of a program without the exchange format, gives nothing.
TEST_F(OleObjectDataTest, AFileIsReadThroughItsProgramInTheExchangeFormat)
{
    testing_support::WriteHostFile(m_dir + "/sun.tpic", "1 3000 1500\n");
    testing_support::WriteHostFile(m_dir + "/sun.tnote", "1 3000 1500\n");
    testing_support::WriteHostFile(m_dir + "/sun.zzz", "1 3000 1500\n");
    testing_support::WriteHostFile(m_dir + "/tpicfile", "2 1000 500\n");
    setDefault(".tnote", "TestServer.Note");
    setDefault("tpicfile", kPictureProgId);
    char previous[4096] = "";
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    const int nAlive = testing_support::TestServerStats().objectsAlive;
    const struct {
        const char* name;
        std::string file;
        bool bRead;
        std::vector<int32_t> numbers;
    } cases[] = {
        {"by its extension", m_dir + "/sun.tpic", true, {1, 3000, 1500}},
        {"by its whole name", "tpicfile", true, {2, 1000, 500}},
        {"a program without the format", m_dir + "/sun.tnote", false, {}},
        {"no program", m_dir + "/sun.zzz", false, {}},
        {"missing", m_dir + "/gone.tpic", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL hData = OleImportViaServer(c.file.c_str());
        EXPECT_EQ(hData != nullptr, c.bRead);
        if (hData) {
            EXPECT_EQ(numbersIn(hData), c.numbers);
            GlobalFree(hData);
        }
        EXPECT_EQ(testing_support::TestServerStats().objectsAlive, nAlive) << "the object went";
    }
    ASSERT_EQ(chdir(previous), 0);
}

} // namespace
