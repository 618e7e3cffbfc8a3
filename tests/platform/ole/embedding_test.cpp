// The embedding layer over the tests' object server: class ids, the registry of classes,
// servers loaded by name, objects made, loaded and saved over storages, links and the cached
// picture.
#include "platform/ole/embedding.h"

#include "platform/system/registry.h"
#include "tests/platform/ole/oletest.h"
#include "tests/support/objectserver/serverclient.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

using oletest::Ref;
using namespace test_server;

namespace {

class EmbeddingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testing_support::TestTempDir();
        testing_support::UseFreshRegistry(m_dir);
    }

    // A new compound storage in memory.
    IStorage* newStorage()
    {
        Ref<ILockBytes> bytes;
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()), S_OK);
        IStorage* storage = nullptr;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               &storage),
                  S_OK);
        return storage;
    }

    static SIZEL extentOf(IOleObject* object)
    {
        SIZEL size = {0, 0};
        EXPECT_EQ(object->GetExtent(1, &size), S_OK);
        return size;
    }

    std::string m_dir;
};

TEST(ClassIdTest, TextFormsRoundTripAndMalformedOnesAreRefused)
{
    char text[39];
    ASSERT_EQ(StringFromGUID2(kNoteClass, text, sizeof text), 39);
    EXPECT_STREQ(text, "{2694DEE0-44D0-11CE-86E7-00C0F002D352}");
    CLSID back;
    ASSERT_EQ(CLSIDFromString("{2694dee0-44d0-11ce-86e7-00c0f002d352}", &back), S_OK);
    EXPECT_EQ(back, kNoteClass);
    EXPECT_EQ(StringFromGUID2(kNoteClass, text, 38), 0);

    const char* malformed[] = {
        "",
        "2694DEE0-44D0-11CE-86E7-00C0F002D352",    // no braces
        "{2694DEE0-44D0-11CE-86E7-00C0F002D35}",   // a digit short
        "{2694DEE0-44D0-11CE-86E7-00C0F002D3520}", // a digit long
        "{2694DEE0+44D0-11CE-86E7-00C0F002D352}",  // a wrong separator
        "{2694DEEG-44D0-11CE-86E7-00C0F002D352}",  // not hexadecimal
    };
    for (const char* bad : malformed) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING);
        EXPECT_EQ(back, CLSID_NULL);
    }
}

TEST_F(EmbeddingTest, AFreshRegistryHasNoClasses)
{
    EXPECT_TRUE(OleRegEnumInsertable().empty());
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(kChartProgId, &clsid), CO_E_CLASSSTRING);
    std::string type;
    EXPECT_EQ(OleRegGetUserType(kPictureClass, USERCLASSTYPE_FULL, &type), REGDB_E_CLASSNOTREG);
    Ref<IOleObject> object;
    EXPECT_EQ(CoCreateInstance(kPictureClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(object.out())),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(GetClassFile("picture.tpic", &clsid), MK_E_INVALIDEXTENSION);
}

TEST_F(EmbeddingTest, RegisteredClassesAreListedByUserTypeWithTheirVerbsAndNames)
{
    testing_support::RegisterTestServer();
    const std::vector<CLSID> classes = OleRegEnumInsertable();
    // "Test Chart", "Test Map", "Test Note", "Test Picture".
    const std::vector<CLSID> expected = {kChartClass, kMapClass, kNoteClass, kPictureClass};
    EXPECT_EQ(classes, expected);
    std::string type;
    ASSERT_EQ(OleRegGetUserType(kPictureClass, USERCLASSTYPE_FULL, &type), S_OK);
    EXPECT_EQ(type, kPictureUserType);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(kMapProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, kMapClass);
    ASSERT_EQ(GetClassFile("C:\\PICTURES\\SUN.TPIC", &clsid), S_OK);
    EXPECT_EQ(clsid, kPictureClass);
    EXPECT_EQ(GetClassFile("noextension", &clsid), MK_E_INVALIDEXTENSION);

    const std::vector<OLEVERB> verbs = OleRegEnumVerbs(kPictureClass);
    ASSERT_EQ(verbs.size(), 3u);
    EXPECT_EQ(verbs[0].lVerb, 0);
    EXPECT_EQ(verbs[0].name, "&Edit");
    EXPECT_EQ(verbs[2].lVerb, 2);
    EXPECT_EQ(verbs[2].name, "&Recolour");
}

TEST_F(EmbeddingTest, AClassWithoutAServerOrWhoseModuleIsMissingIsNotListedAndCannotBeMade)
{
    const struct {
        const char* name;
        const char* server; // null: no server key
        HRESULT expected;
    } cases[] = {
        {"no server", nullptr, REGDB_E_CLASSNOTREG},
        {"a missing module", "nosuchserver", CO_E_DLLNOTFOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::UseFreshRegistry(m_dir);
        char id[40];
        StringFromGUID2(kPictureClass, id, sizeof id);
        const std::string key = std::string("CLSID\\") + id;
        ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, "Stray", 0), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, (key + "\\Insertable").c_str(), REG_SZ, "", 0), ERROR_SUCCESS);
        if (c.server) {
            ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str(), REG_SZ, c.server, 0),
                      ERROR_SUCCESS);
        }
        EXPECT_EQ(OleRegEnumInsertable().size(), c.server ? 1u : 0u);
        Ref<IStorage> storage(newStorage());
        Ref<IOleObject> object;
        EXPECT_EQ(OleCreate(kPictureClass, IID_IOleObject, nullptr, storage.get(),
                            reinterpret_cast<void**>(object.out())),
                  c.expected);
        EXPECT_FALSE(object);
    }
}

TEST_F(EmbeddingTest, AnObjectSavedIntoItsStorageLoadsBackWithItsStateAndPicture)
{
    testing_support::RegisterTestServer();
    Ref<IStorage> storage(newStorage());
    Ref<IOleObject> object;
    ASSERT_EQ(OleCreate(kPictureClass, IID_IOleObject, nullptr, storage.get(), reinterpret_cast<void**>(object.out())),
              S_OK);
    EXPECT_EQ(extentOf(object.get()).cx, kNewWidth);
    ASSERT_EQ(object->DoVerb(1, nullptr, nullptr, nullptr), S_OK); // grow: twice as wide
    Ref<IPersistStorage> persist;
    ASSERT_EQ(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(persist.out())), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ASSERT_EQ(OleSave(persist.get(), storage.get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ASSERT_EQ(OleWritePresentation(storage.get(), object.get(), 1), S_OK);

    CLSID stored;
    ASSERT_EQ(ReadClassStg(storage.get(), &stored), S_OK);
    EXPECT_EQ(stored, kPictureClass);
    // The cached picture: a metafile picture of the object's extent.
    const std::string pres = oletest::GetStream(storage.get(), "\2OlePres000");
    ASSERT_GT(pres.size(), 40u);
    DWORD fields[10];
    std::memcpy(fields, pres.data(), sizeof fields);
    EXPECT_EQ(fields[0], 0xFFFFFFFFu);
    EXPECT_EQ(fields[1], 3u); // CF_METAFILEPICT
    EXPECT_EQ(fields[7], static_cast<DWORD>(2 * kNewWidth));
    EXPECT_EQ(fields[8], static_cast<DWORD>(kNewHeight));
    EXPECT_EQ(fields[9], pres.size() - 40);

    Ref<IOleObject> loaded;
    ASSERT_EQ(OleLoad(storage.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(loaded.out())), S_OK);
    EXPECT_EQ(extentOf(loaded.get()).cx, 2 * kNewWidth);
    EXPECT_EQ(extentOf(loaded.get()).cy, kNewHeight);
}

TEST_F(EmbeddingTest, AStorageWithoutTheObjectsDataDoesNotLoad)
{
    testing_support::RegisterTestServer();
    Ref<IStorage> storage(newStorage());
    ASSERT_EQ(WriteClassStg(storage.get(), kPictureClass), S_OK);
    Ref<IOleObject> object;
    EXPECT_TRUE(FAILED(OleLoad(storage.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(object.out()))));
    EXPECT_FALSE(object);
    Ref<IStorage> classless(newStorage());
    EXPECT_TRUE(FAILED(OleLoad(classless.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(object.out()))));
}

TEST_F(EmbeddingTest, AnObjectFromAFileTakesItsDataAndALinkFollowsTheFile)
{
    testing_support::RegisterTestServer();
    const std::string file = m_dir + "/sun.tpic";
    testing_support::WriteHostFile(file, "2 1000 3000\n");

    Ref<IStorage> embedded(newStorage());
    Ref<IOleObject> copy;
    ASSERT_EQ(OleCreateFromFile(file.c_str(), IID_IOleObject, nullptr, embedded.get(),
                                reinterpret_cast<void**>(copy.out())),
              S_OK);
    EXPECT_EQ(extentOf(copy.get()).cy, 3000);
    EXPECT_FALSE(OleGetLinkSource(embedded.get(), nullptr));

    Ref<IStorage> linked(newStorage());
    Ref<IOleObject> link;
    ASSERT_EQ(OleCreateLinkToFile(file.c_str(), IID_IOleObject, nullptr, linked.get(),
                                  reinterpret_cast<void**>(link.out())),
              S_OK);
    std::string source;
    ASSERT_TRUE(OleGetLinkSource(linked.get(), &source));
    EXPECT_EQ(source, file);

    // The file changes: the link loads the new data, the embedded copy keeps its own.
    testing_support::WriteHostFile(file, "1 4000 500\n");
    Ref<IPersistStorage> persist;
    ASSERT_EQ(copy->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(persist.out())), S_OK);
    ASSERT_EQ(OleSave(persist.get(), embedded.get(), TRUE), S_OK);
    Ref<IOleObject> again;
    ASSERT_EQ(OleLoad(embedded.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(again.out())), S_OK);
    EXPECT_EQ(extentOf(again.get()).cy, 3000);
    ASSERT_EQ(OleLoad(linked.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(again.out())), S_OK);
    EXPECT_EQ(extentOf(again.get()).cy, 500);

    // The file is gone: the link cannot be loaded.
    std::remove(file.c_str());
    EXPECT_EQ(OleLoad(linked.get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(again.out())),
              OLE_E_CANT_BINDTOSOURCE);
    // A file of no registered kind makes nothing.
    Ref<IStorage> other(newStorage());
    EXPECT_EQ(OleCreateFromFile((m_dir + "/notes.txt").c_str(), IID_IOleObject, nullptr, other.get(),
                                reinterpret_cast<void**>(again.out())),
              MK_E_INVALIDEXTENSION);
}

TEST_F(EmbeddingTest, AutomationAndDataReachTheClassesThatOfferThem)
{
    testing_support::RegisterTestServer();
    const struct {
        const char* name;
        CLSID clsid;
        bool dispatch;
        bool data;
    } cases[] = {
        {"picture", kPictureClass, false, true},
        {"note", kNoteClass, true, false},
        {"chart", kChartClass, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<IStorage> storage(newStorage());
        Ref<IOleObject> object;
        ASSERT_EQ(OleCreate(c.clsid, IID_IOleObject, nullptr, storage.get(), reinterpret_cast<void**>(object.out())),
                  S_OK);
        Ref<IDispatch> dispatch;
        EXPECT_EQ(SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out()))),
                  c.dispatch);
        Ref<IDataObject> data;
        EXPECT_EQ(SUCCEEDED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(data.out()))), c.data);
    }
}

} // namespace
