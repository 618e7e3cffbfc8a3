#include "document/backgroundpageframe.h"
#include "document/companionmerger.h"
#include "document/constraingroupframe.h"
#include "document/docgroupframe.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "fills/fillmodule.h"
#include "fonts/fonts_internal.h"
#include "foundation/wtime.h"
#include "objects/bitmapobject.h"
#include "objects/textattributes.h"
#include "platform/framework/app.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/olestreamfile.h"
#include "platform/framework/view.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/largepresentation.h"
#include "tests/document/transactiontest.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// A document whose save fails after the Contents archive was written, as a full disk would.
class FailingShowDoc : public CShowDoc {
public:
    void Serialize(CArchive& ar) override
    {
        CShowDoc::Serialize(ar);
        if (ar.IsStoring() && m_bFail)
            AfxThrowFileException(CFileException::diskFull);
    }
    bool m_bFail = false;
};

Bytes fileBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShowDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_hostDir = testing_support::TestTempDir();
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_hostDir, error);
        platform::WinTestClearAnswers();
    }

    std::string HostPath(const char* name) const { return m_hostDir + "/" + name; }
    CString DocPath(const char* name) const { return platform::PathFromHost(HostPath(name)).c_str(); }

    // The bytes of one stream of a compound file.
    Bytes ReadStream(const char* file, const char* stream)
    {
        return doctest::ReadStreamBytes(DocPath(file), stream);
    }

    // A compound file whose "Contents" stream holds the bytes.
    void WriteContents(const char* file, const Bytes& contents)
    {
        IStorage* pStorage = nullptr;
        ASSERT_EQ(StgCreateDocfile(DocPath(file), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage), S_OK);
        COleStreamFile streamFile;
        ASSERT_TRUE(streamFile.CreateStream(pStorage, "Contents", CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate));
        if (!contents.empty())
            streamFile.Write(contents.data(), static_cast<UINT>(contents.size()));
        streamFile.Close();
        EXPECT_EQ(pStorage->Commit(STGC_OVERWRITE), S_OK);
        pStorage->Release();
    }

    // A new document saved under the name; its "Contents" bytes.
    Bytes SaveNew(CShowDoc& doc, const char* file)
    {
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_TRUE(doc.OnSaveDocument(DocPath(file)));
        return ReadStream(file, "Contents");
    }

    std::string m_hostDir;
    ResourceLibraryScope m_resources;
};

using doctest::MaskNumbers;
using doctest::ObjectNumberNow;

void Patch(Bytes& bytes, const Bytes& from, const Bytes& to)
{
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(it, bytes.end());
    size_t nAt = static_cast<size_t>(it - bytes.begin());
    bytes.erase(bytes.begin() + static_cast<long>(nAt), bytes.begin() + static_cast<long>(nAt + from.size()));
    bytes.insert(bytes.begin() + static_cast<long>(nAt), to.begin(), to.end());
}

} // namespace

TEST_F(ShowDocTest, NewDocumentPagesAndGroups)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.GetSlideCount(), 1);
    CPageFrame* pSlide = doc.GetSlide(0);
    EXPECT_TRUE(pSlide->IsKind(KindSlideFrame));
    ASSERT_NE(doc.GetDefaultSlideLayout(), nullptr);
    EXPECT_EQ(pSlide->GetLayout(), doc.GetDefaultSlideLayout());
    EXPECT_EQ(pSlide->GetBackground(), doc.GetDefaultSlideBackground());
    EXPECT_EQ(doc.GetSlideLayoutGroup()->GetChildCount(), 1);
    for (CGroupPageFrame* pGroup : {doc.GetSlideBackgroundGroup(), doc.GetHandoutBackgroundGroup(),
                                    doc.GetSpeakerNoteBackgroundGroup()})
        EXPECT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_EQ(doc.GetHandoutBackgroundGroup()->GetChildAt(0), doc.GetDefaultHandoutBackground());
    EXPECT_EQ(doc.GetSpeakerNoteBackgroundGroup()->GetChildAt(0), doc.GetDefaultSpeakerNoteBackground());
    ASSERT_EQ(doc.GetSpeakerNoteCount(), 1);
    ASSERT_EQ(doc.GetHandoutCount(), 1);
    EXPECT_EQ(doc.GetSpeakerNote(0)->GetBackground(), doc.GetDefaultSpeakerNoteBackground());
    EXPECT_EQ(doc.GetHandout(0)->GetBackground(), doc.GetDefaultHandoutBackground());
    // The pages are held by the tree alone.
    EXPECT_EQ(pSlide->m_nRefCount, 1);
    // The root's children in the order the groups are made, the master group and the
    // galleries taken from the companion last.
    CDocGroupFrame* pRoot = doc.GetRoot();
    ASSERT_EQ(pRoot->GetChildCount(), 17);
    EXPECT_EQ(pRoot->GetChildAt(0), doc.GetSlideGroup());
    EXPECT_EQ(pRoot->GetChildAt(2), doc.GetSpeakerNoteGroup());
    EXPECT_EQ(pRoot->GetChildAt(13), doc.GetMasterGroup());
    EXPECT_EQ(pRoot->GetChildAt(15), doc.GetHandoutLayoutGallery());
    EXPECT_NE(pRoot->GetBackgroundGallery(), nullptr);
    // The notes groups find their slides and layouts through the document.
    EXPECT_EQ(doc.GetSpeakerNoteGroup()->GetSlideGroup(), doc.GetSlideGroup());
    EXPECT_EQ(doc.GetHandoutGroup()->GetNotesLayout(), doc.GetDefaultHandoutLayout());
    EXPECT_EQ(doc.GetPreferences()->m_nUndoLimit, 5);
    EXPECT_EQ(doc.GetTransactionManager()->GetUndoLimit(), 5);
}

TEST_F(ShowDocTest, NewDocumentPageFormatsInTheirOrder)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageFormatCollection* pFormats = doc.GetPageFormats();
    ASSERT_EQ(pFormats->GetCount(), 33);
    std::vector<std::pair<LONG, LONG>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    for (LONG nPaper = 5; nPaper <= 10; ++nPaper)
        expected.push_back({0, nPaper});
    for (LONG nKind : {1, 2})
        for (LONG nPaper = 0; nPaper <= 10; ++nPaper)
            expected.push_back({nKind, nPaper});
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pFormats->GetFormat(i)->GetPageKind(), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(pFormats->GetFormat(i)->GetPaperSize(), expected[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(doc.GetSlideFormat(), pFormats->GetFormat(4));
    EXPECT_EQ(doc.GetSlideFormat()->GetOrientation(), WInnerPageFormat::Landscape);
    EXPECT_EQ(doc.GetSpeakerNoteFormat(), pFormats->GetFormat(11));
    EXPECT_EQ(doc.GetHandoutFormat(), pFormats->GetFormat(22));
    EXPECT_EQ(pFormats->GetFormat(12)->GetPageHeight(), 3556000);
}

TEST_F(ShowDocTest, NewDocumentFileStreamsAndContentsStart)
{
    CShowDoc doc;
    Bytes contents = SaveNew(doc, "new.vst");
    Bytes expected = Concat({I32(0), I32(0), U16(33), NewClass("CPageFormat"), NewClass("WInnerPageFormat"),
                             I32(2159000), I32(2794000), I32(254000), I32(254000), I32(254000), I32(254000),
                             I32(0), I32(0), I32(0), I32(0), U16(0x8001), U16(0x8003), I32(2159000),
                             I32(3556000), I32(254000), I32(254000), I32(254000), I32(254000), I32(0),
                             I32(0), I32(1), I32(0)});
    ASSERT_GE(contents.size(), expected.size());
    EXPECT_EQ(Bytes(contents.begin(), contents.begin() + static_cast<long>(expected.size())), expected);

    // "Preferences": the kind and the settings: 124 bytes of values, then the six default
    // attributes (454 bytes: two outline and two fill attributes written whole, the text
    // frames' pair as back references to the graphic text's equal pair); "ThumbnailNames":
    // the number of the slide's thumbnail, rendered after its background's (number 0).
    Bytes preferences = ReadStream("new.vst", "Preferences");
    EXPECT_EQ(preferences.size(), 4u + 124u + 454u);
    EXPECT_EQ(Bytes(preferences.begin(), preferences.begin() + 8), Concat({I32(0), I32(5)}));
    EXPECT_EQ(ReadStream("new.vst", "ThumbnailNames"), Concat({U16(1), I32(1)}));

    // An independent reader lists the streams.
    std::string command = "/usr/bin/python3 -c \"import olefile,sys; "
                          "print(sorted('/'.join(e) for e in olefile.OleFileIO(sys.argv[1]).listdir()))\" '" +
                          HostPath("new.vst") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    std::string output = fgets(line, sizeof line, pipe) ? line : "";
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "['Bitmap00000000', 'Bitmap00000001', 'Contents', 'Preferences', 'ThumbnailNames']\n");
}

TEST_F(ShowDocTest, SaveLoadSaveKeepsTheContents)
{
    LONG nLow = ObjectNumberNow();
    CShowDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    // A page in the background gallery: the gallery is written empty and no group is added.
    CGroupPageFrame* pGallery = first.GetRoot()->GetBackgroundGallery();
    first.AddFrameToGroup(new CBackgroundPageFrame, pGallery, nullptr);
    first.m_bShowGrid = 1;
    first.m_gridSpacing = {1000, 2000};
    CShowDoc::AddGuideline(first.GetSlideGuidelines(), 0, 12345);
    ASSERT_TRUE(first.OnSaveDocument(DocPath("a.vst")));
    EXPECT_EQ(pGallery->GetChildCount(), 1);

    CShowDoc second;
    ASSERT_TRUE(second.OnOpenDocument(DocPath("a.vst")));
    EXPECT_FALSE(second.IsModified());
    EXPECT_EQ(second.GetSlideCount(), 1);
    EXPECT_EQ(second.m_gridSpacing.y, 2000);
    ASSERT_EQ(second.GetSlideGuidelines()->size(), 1u);
    EXPECT_EQ(second.GetRoot()->GetChildCount(), 17);
    ASSERT_NE(second.GetRoot()->GetBackgroundGallery(), nullptr);
    EXPECT_EQ(second.GetRoot()->GetBackgroundGallery()->GetChildCount(), 0);
    EXPECT_EQ(second.GetSlide(0)->GetLayout(), second.GetDefaultSlideLayout());
    EXPECT_EQ(second.GetSlideFormat(), second.GetPageFormats()->GetFormat(4));
    ASSERT_TRUE(second.OnSaveDocument(DocPath("b.vst")));

    CShowDoc third;
    ASSERT_TRUE(third.OnOpenDocument(DocPath("b.vst")));
    ASSERT_TRUE(third.OnSaveDocument(DocPath("c.vst")));
    LONG nHigh = ObjectNumberNow();

    Bytes a = MaskNumbers(ReadStream("a.vst", "Contents"), nLow, nHigh);
    Bytes b = MaskNumbers(ReadStream("b.vst", "Contents"), nLow, nHigh);
    Bytes c = MaskNumbers(ReadStream("c.vst", "Contents"), nLow, nHigh);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
}

TEST_F(ShowDocTest, DefaultAttributesSurviveSaveAndLoadInterned)
{
    LONG nLow = ObjectNumberNow();
    CShowDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    CPreferences* pFirst = first.GetPreferences();
    ASSERT_NE(pFirst->GetShapeFill(), nullptr);
    ASSERT_TRUE(first.OnSaveDocument(DocPath("attrs-a.vst")));

    CShowDoc second;
    ASSERT_TRUE(second.OnOpenDocument(DocPath("attrs-a.vst")));
    CPreferences* pSecond = second.GetPreferences();
    // Each loaded attribute joined the equal one already in memory.
    ASSERT_NE(pSecond->GetShapeFill(), nullptr);
    EXPECT_NE(pSecond->GetShapeFill(), pFirst->GetShapeFill());
    EXPECT_TRUE(pSecond->GetShapeFill()->SameAs(*pFirst->GetShapeFill()));
    EXPECT_TRUE(pSecond->GetShapeOutline()->SameAs(*pFirst->GetShapeOutline()));
    EXPECT_TRUE(pSecond->GetGraphicTextOutline()->SameAs(*pFirst->GetTextFrameOutline()));
    EXPECT_TRUE(pSecond->GetTextFrameFill()->SameAs(*pFirst->GetGraphicTextFill()));
    EXPECT_EQ(pSecond->GetShapeFill()->GetUniformColor()->comp[0], 255);
    ASSERT_TRUE(second.OnSaveDocument(DocPath("attrs-b.vst")));
    LONG nHigh = ObjectNumberNow();

    EXPECT_EQ(ReadStream("attrs-b.vst", "Preferences"), ReadStream("attrs-a.vst", "Preferences"));
    EXPECT_EQ(MaskNumbers(ReadStream("attrs-b.vst", "Contents"), nLow, nHigh),
              MaskNumbers(ReadStream("attrs-a.vst", "Contents"), nLow, nHigh));
}

TEST_F(ShowDocTest, SavingResetsTheUndoHistory)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.BeginUndoStep(208);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTransactionManager()->GetUndoStack().GetCount(), 1);
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("undo.vst")));
    EXPECT_EQ(doc.GetTransactionManager()->GetUndoStack().GetCount(), 0);
    EXPECT_TRUE(doc.GetTransactionManager()->IsClean());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ShowDocTest, BitmapNumbersSurviveSaveAndLoad)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The first save numbers the thumbnails of the slide's background and of the slide.
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("bitmaps.vst")));
    for (LONG nExpected : {2, 3, 4})
        EXPECT_EQ(doc.AllocateBitmapNumber(), nExpected);
    doc.FreeBitmapNumber(4);
    doc.FreeBitmapNumber(2);
    // The thumbnails keep their numbers.
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("bitmaps.vst")));

    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("bitmaps.vst")));
    EXPECT_EQ(loaded.GetNextBitmapNumber(), 5);
    EXPECT_EQ(loaded.GetFreeBitmapTop(), 1);
    for (LONG nExpected : {2, 4, 5})
        EXPECT_EQ(loaded.AllocateBitmapNumber(), nExpected);
}

TEST_F(ShowDocTest, NewDocumentHasDefaultTextAndBulletAttributes)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const CTextAttributes* pText = doc.GetDefaultTextAttributes();
    const CBulletAttributes* pBullets = doc.GetDefaultBulletAttributes();
    ASSERT_NE(pText, nullptr);
    ASSERT_NE(pBullets, nullptr);
    EXPECT_EQ(pText->m_nSize, 25);
    EXPECT_EQ(pText->m_dwMarks, 0u);
    EXPECT_EQ(pBullets->m_nSize, 36);
    EXPECT_EQ(pBullets->m_nBulletValue, 0);
    EXPECT_EQ(pBullets->m_nBulletChar, 33);
    // Without a font list no bullet font is installed, so the bullet takes font 0.
    EXPECT_EQ(pBullets->m_nFont, 0);
    doc.DeleteContents();
    EXPECT_EQ(doc.GetDefaultTextAttributes(), nullptr);
    EXPECT_EQ(doc.GetDefaultBulletAttributes(), nullptr);
}

// The font list of the bullet-font test: a text face, and the second of the library's bullet
// font names.
int listBulletFaces(ScaledDC*)
{
    return FMAddListEntry("Plain", "", 0x40, 0, 0, kFMSourceGdi, kFMValid) &&
           FMAddListEntry("Symbol", "", 0x40, 0, 0, kFMSourceGdi, kFMValid);
}

int listNoMoreFaces()
{
    return 1;
}

TEST_F(ShowDocTest, DefaultBulletsTakeTheFirstInstalledBulletFont)
{
    static const FMListSources sources = {listBulletFaces, listNoMoreFaces};
    FMSetListSources(&sources);
    ASSERT_EQ(FMInitWithDC(nullptr), 1);
    CShowDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    const CBulletAttributes* pBullets = doc.GetDefaultBulletAttributes();
    FMTerm();
    FMSetListSources(nullptr);
    ASSERT_NE(pBullets, nullptr);
    EXPECT_EQ(pBullets->m_nFont, 1);
    EXPECT_EQ(pBullets->m_strFontName, CString("Symbol"));
    EXPECT_EQ(doc.GetDefaultTextAttributes()->m_nFont, 0);
}

TEST_F(ShowDocTest, DefaultAttributesTakeMarkedChangesAndSurviveSaveAndLoad)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CBulletAttributes change;
    change.SetAllMarks(1);
    change.m_dwBulletCharMark = 0;
    change.m_bBold = 1;
    change.m_nSize = 30;
    change.m_nAlignment = 2;
    change.m_nBulletValue = 1;
    change.m_nBulletChar = 0x2022;
    WFillHandle fill;
    change.SetFill(&fill);
    doc.ApplyDefaultTextAttributes(change);
    doc.ApplyDefaultBulletAttributes(change);
    CTextAttributes* pText = doc.GetDefaultTextAttributes();
    CBulletAttributes* pBullets = doc.GetDefaultBulletAttributes();
    EXPECT_EQ(pText->m_bBold, 1);
    EXPECT_EQ(pText->m_nSize, 30);
    EXPECT_EQ(pText->m_nAlignment, 2);
    // Fills are not among the members a default takes; bullets take no alignment.
    EXPECT_EQ(pText->GetFill(), nullptr);
    EXPECT_EQ(pBullets->GetFill(), nullptr);
    EXPECT_EQ(pBullets->m_nAlignment, 0);
    EXPECT_EQ(pBullets->m_nSize, 30);
    // The first bullet mark carries value and character together.
    EXPECT_EQ(pBullets->m_nBulletValue, 1);
    EXPECT_EQ(pBullets->m_nBulletChar, 0x2022);
    // Nothing marked: nothing changes.
    CBulletAttributes unmarked;
    doc.ApplyDefaultBulletAttributes(unmarked);
    EXPECT_EQ(pBullets->m_nBulletValue, 1);
    EXPECT_EQ(pBullets->m_nSize, 30);
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("defaults.vst")));
    Bytes contents = ReadStream("defaults.vst", "Contents");
    const Bytes bulletClass = NewClass("CBulletAttributes");
    EXPECT_NE(std::search(contents.begin(), contents.end(), bulletClass.begin(), bulletClass.end()),
              contents.end());

    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("defaults.vst")));
    ASSERT_NE(loaded.GetDefaultTextAttributes(), nullptr);
    ASSERT_NE(loaded.GetDefaultBulletAttributes(), nullptr);
    EXPECT_EQ(loaded.GetDefaultTextAttributes()->m_bBold, 1);
    EXPECT_EQ(loaded.GetDefaultTextAttributes()->m_nSize, 30);
    EXPECT_EQ(loaded.GetDefaultTextAttributes()->m_nAlignment, 2);
    EXPECT_EQ(loaded.GetDefaultBulletAttributes()->m_nSize, 30);
    EXPECT_EQ(loaded.GetDefaultBulletAttributes()->m_nBulletValue, 1);
    EXPECT_EQ(loaded.GetDefaultBulletAttributes()->m_nBulletChar, 0x2022);
    // Loaded sets carry no marks.
    EXPECT_EQ(loaded.GetDefaultTextAttributes()->m_dwMarks, 0u);
}

TEST_F(ShowDocTest, DamagedFilesFailToLoadWithAMessage)
{
    CShowDoc source;
    Bytes good = SaveNew(source, "good.vst");
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* message;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, nullptr},
        {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }, nullptr},
        {"cut before the last format", [](Bytes& b) { b.resize(b.size() - 3); }, nullptr},
        {"run-time show", [](Bytes& b) { b[0] = 1; }, "This file is a run-time show and cannot be opened as a presentation."},
        {"embedded items", [](Bytes& b) { b[4] = 1; }, nullptr},
        {"page format count too large", [](Bytes& b) { b[8] = b[9] = 0xFF; }, nullptr},
        {"settings of the wrong class",
         [](Bytes& b) { Patch(b, Concat({U16(12), Text("CPreferences")}), Concat({U16(10), Text("CGuideline")})); }, nullptr},
        {"root of the wrong class",
         [](Bytes& b) { Patch(b, Concat({U16(14), Text("CDocGroupFrame")}), Concat({U16(15), Text("CGroupPageFrame")})); }, nullptr},
        {"class that does not exist",
         [](Bytes& b) { Patch(b, Concat({U16(11), Text("CSlideFrame")}), Concat({U16(11), Text("CSlideFrami")})); }, nullptr},
        {"page format listed twice",
         [](Bytes& b) {
             Patch(b, Concat({U16(0x8001), U16(0x8003), I32(2159000), I32(3556000), I32(254000), I32(254000),
                              I32(254000), I32(254000), I32(0), I32(0), I32(1), I32(0)}),
                   U16(2));
         },
         nullptr},
        {"free bitmap top beyond the array",
         [](Bytes& b) { Patch(b, Concat({I32(1016000), I32(2), I32(-1)}), Concat({I32(1016000), I32(2), I32(40)})); }, nullptr},
        {"default text attributes of the wrong class",
         [](Bytes& b) { Patch(b, NewClass("CTextAttributes"), NewClass("CGuideline")); }, nullptr},
        {"plain text attributes in place of the bullet attributes",
         [](Bytes& b) { Patch(b, NewClass("CBulletAttributes"), NewClass("CTextAttributes")); }, nullptr},
        {"no default text attributes",
         [](Bytes& b) { Patch(b, NewClass("CTextAttributes"), U16(0)); }, nullptr},
        {"negative next bitmap number",
         [](Bytes& b) { Patch(b, Concat({I32(1016000), I32(2), I32(-1)}), Concat({I32(1016000), I32(-7), I32(-1)})); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        c.damage(damaged);
        WriteContents("damaged.vst", damaged);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CShowDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(DocPath("damaged.vst")));
        EXPECT_EQ(doc.GetRoot(), nullptr);
        // The failed load closed its fill and outline load brackets.
        EXPECT_TRUE(FillBeginLoadFills());
        EXPECT_TRUE(FillBeginLoadOutlines());
        FillEndLoadFills();
        FillEndLoadOutlines();
        EXPECT_EQ(doc.GetPageFormats()->GetCount(), 0);
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        if (c.message)
            EXPECT_EQ(boxes[0].text, c.message);
        else
            EXPECT_EQ(boxes[0].text, std::string(AfxFormatFrameworkString(AFX_IDP_FAILED_TO_OPEN_DOC)));
    }
}

TEST_F(ShowDocTest, AFailedSaveLeavesThePreviousFileAsItWas)
{
    FailingShowDoc doc;
    SaveNew(doc, "keep.vst");
    Bytes before = fileBytes(HostPath("keep.vst"));
    ASSERT_FALSE(before.empty());
    CShowDoc::AddGuideline(doc.GetSlideGuidelines(), 1, 500);
    doc.m_bFail = true;
    EXPECT_FALSE(doc.OnSaveDocument(DocPath("keep.vst")));
    EXPECT_EQ(fileBytes(HostPath("keep.vst")), before);
    // Nothing else is left in the folder.
    int nFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_hostDir))
        ++nFiles;
    EXPECT_EQ(nFiles, 1);
}

TEST_F(ShowDocTest, PagesByPositionAndSelection)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (int i = 0; i < 2; ++i)
        doc.AddFrameToGroup(new CSlideFrame, doc.GetSlideGroup(), nullptr);
    ASSERT_EQ(doc.GetSlideCount(), 3);
    EXPECT_EQ(doc.GetSlide(-5), doc.GetSlideGroup()->GetChildAt(0));
    EXPECT_EQ(doc.GetSlide(6), doc.GetSlideGroup()->GetChildAt(2));
    EXPECT_EQ(doc.GetCurrentSlideIndex(), 0);
    EXPECT_EQ(doc.GetCurrentSlide(), doc.GetSlide(0));
    doc.SelectSlide(7);
    EXPECT_EQ(doc.GetCurrentSlideIndex(), 2);
    doc.SelectSlide(-1);
    EXPECT_EQ(doc.GetCurrentSlideIndex(), 0);
}

TEST_F(ShowDocTest, DeleteCurrentSlideOpensItsStepFirstAndKeepsTheLastSlide)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.DeleteCurrentSlide(), 0);
    doc.SelectSlide(0);
    EXPECT_EQ(doc.DeleteCurrentSlide(), 1);
    EXPECT_EQ(doc.GetSlideCount(), 1);
    doc.AddFrameToGroup(new CSlideFrame, doc.GetSlideGroup(), nullptr);
    doc.SelectSlide(1);
    ASSERT_EQ(doc.DeleteCurrentSlide(), 1);
    EXPECT_EQ(doc.GetSlideCount(), 1);
    const CTransactionStack& undo = doc.GetTransactionManager()->GetUndoStack();
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_TRUE(doc.Undo(nullptr));
    EXPECT_EQ(doc.GetSlideCount(), 2);
}

TEST_F(ShowDocTest, RootGroupMembersFollowRemovalAndReplacement)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CDocGroupFrame* pRoot = doc.GetRoot();
    int nChildren = pRoot->GetChildCount();
    doc.SetMasterGroup(new CGroupPageFrame);
    CGroupPageFrame* pMasters = new CGroupPageFrame;
    doc.SetMasterGroup(pMasters);
    EXPECT_EQ(pRoot->GetChildCount(), nChildren);
    EXPECT_EQ(doc.GetMasterGroup(), pMasters);
    EXPECT_EQ(pRoot->GetLastChild(), pMasters);
    pRoot->RemoveChild(doc.GetSoundGroup());
    EXPECT_EQ(doc.GetSoundGroup(), nullptr);
    EXPECT_EQ(pRoot->GetChildCount(), nChildren - 1);
}

TEST_F(ShowDocTest, NewDocumentTakesTheBuiltInMasterAndNotesLayouts)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CMasterPageFrame* pMaster = doc.FindMaster(CShowDoc::DefaultMasterId);
    ASSERT_NE(pMaster, nullptr);
    EXPECT_EQ(doc.GetDefaultSlideLayout()->GetOwnMaster(), pMaster);
    EXPECT_GT(doc.GetSlideLayoutGallery()->GetChildCount(), 0);
    // The notes layouts come from the galleries into the layout groups.
    CLayoutPageFrame* pNotesLayout = doc.GetDefaultSpeakerNoteLayout();
    ASSERT_NE(pNotesLayout, nullptr);
    EXPECT_EQ(pNotesLayout->GetTemplateId(), CShowDoc::DefaultSpeakerNoteLayoutId);
    EXPECT_TRUE(doc.GetSpeakerNoteLayoutGroup()->HasChild(pNotesLayout));
    CLayoutPageFrame* pHandoutLayout = doc.GetDefaultHandoutLayout();
    ASSERT_NE(pHandoutLayout, nullptr);
    EXPECT_EQ(pHandoutLayout->GetTemplateId(), CShowDoc::DefaultHandoutLayoutId);
    EXPECT_TRUE(doc.GetHandoutLayoutGroup()->HasChild(pHandoutLayout));
    EXPECT_EQ(doc.GetSpeakerNote(0)->GetLayout(), pNotesLayout);
    EXPECT_EQ(doc.GetHandout(0)->GetLayout(), pHandoutLayout);
    EXPECT_EQ(doc.GetHandout(0)->GetPageFormat()->GetInnerFormat(), doc.GetHandoutFormat()->GetInnerFormat());
    // A second look-up finds the imported page instead of importing again.
    int nLayouts = doc.GetHandoutLayoutGroup()->GetChildCount();
    EXPECT_EQ(doc.FindHandoutLayout(CShowDoc::DefaultHandoutLayoutId), pHandoutLayout);
    EXPECT_EQ(doc.GetHandoutLayoutGroup()->GetChildCount(), nLayouts);
}

// Constrain groups of speaker notes and handouts, as files of older versions hold them, answer
// the page format of their kind from the document their parent is in.
TEST_F(ShowDocTest, NotesConstrainGroupsAnswerTheirDocumentsFormat)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageFrame* pSlide = doc.GetSlide(0);
    ASSERT_NE(pSlide, nullptr);
    auto* pNotes = new CSpeakerNoteConstrainGroupFrame;
    auto* pHandouts = new CHandoutConstrainGroupFrame;
    auto* pPlain = new CNotesConstrainGroupFrame;
    EXPECT_EQ(pNotes->GetPageFormat(), nullptr) << "no parent yet";
    for (CFrame* pGroup : {static_cast<CFrame*>(pNotes), static_cast<CFrame*>(pHandouts), static_cast<CFrame*>(pPlain)})
        ASSERT_TRUE(doc.AddFrameToGroup(pGroup, pSlide, nullptr));
    EXPECT_EQ(pNotes->GetPageFormat(), doc.GetSpeakerNoteFormat());
    EXPECT_EQ(pHandouts->GetPageFormat(), doc.GetHandoutFormat());
    EXPECT_EQ(pPlain->GetPageFormat(), nullptr);
    ASSERT_NE(doc.GetSpeakerNoteFormat(), doc.GetHandoutFormat());
}

TEST_F(ShowDocTest, LoadedDocumentGetsItsGalleriesBackLinkedToItsMasters)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    int nGallery = doc.GetSlideLayoutGallery()->GetChildCount();
    ASSERT_GT(nGallery, 0);
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("galleries.vst")));
    // The galleries went out empty and stay with the document in memory.
    EXPECT_EQ(doc.GetSlideLayoutGallery()->GetChildCount(), nGallery);

    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("galleries.vst")));
    CGroupPageFrame* pGallery = loaded.GetSlideLayoutGallery();
    ASSERT_EQ(pGallery->GetChildCount(), nGallery);
    CMasterPageFrame* pMaster = loaded.FindMaster(CShowDoc::DefaultMasterId);
    ASSERT_NE(pMaster, nullptr);
    for (int i = 0; i < pGallery->GetChildCount(); ++i) {
        CPageFrame* pPage = static_cast<CPageFrame*>(pGallery->GetChildAt(i));
        if (CMasterPageFrame* pPageMaster = pPage->GetMaster()) {
            EXPECT_EQ(pPageMaster, loaded.FindMaster(pPageMaster->GetTemplateId()));
        }
    }
    EXPECT_GT(loaded.GetHandoutLayoutGallery()->GetChildCount(), 0);
}

namespace {

// A view that records the update hints it receives.
class HintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override { m_hints.push_back({lHint, pHint}); }
    std::vector<std::pair<LPARAM, CObject*>> m_hints;
};

} // namespace

TEST_F(ShowDocTest, RootGroupTurnsNoticesIntoUpdateHints)
{
    CShowDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    HintView view;
    doc.AddView(&view);
    CDocGroupFrame* pRoot = doc.GetRoot();
    CPageFrame* pSlide = doc.GetSlide(0);
    pRoot->OnNotifyWithData(doc.GetSlideGroup(), WObject::PhaseBefore, WVistObject::ChangeFrameInserted, pSlide);
    EXPECT_TRUE(view.m_hints.empty());
    pRoot->OnNotifyWithData(doc.GetSlideGroup(), WObject::PhaseAfter, WVistObject::ChangeFrameInserted, pSlide);
    pRoot->OnNotifyWithData(doc.GetSlideGroup(), WObject::PhaseAfter, WVistObject::ChangeFrameRemoving, pSlide);
    pRoot->OnNotify(doc.GetSlideGroup(), WObject::PhaseAfter, WVistObject::ChangeFrameAttribute);
    using Hint = std::pair<LPARAM, CObject*>;
    EXPECT_EQ(view.m_hints, (std::vector<Hint>{{WVistObject::ChangeFrameInserted, pSlide},
                                               {WVistObject::ChangeFrameRemoving, nullptr},
                                               {WVistObject::ChangeFrameAttribute, nullptr}}));
    view.m_hints.clear();
    doc.BeginUndoStep(208);
    EXPECT_TRUE(doc.Undo(nullptr));
    ASSERT_FALSE(view.m_hints.empty());
    EXPECT_EQ(view.m_hints.back().first, CShowDoc::HintUndoRedo);
    doc.RemoveView(&view);
}

TEST_F(ShowDocTest, FrameRateGoesToTheSettingsAndTheViews)
{
    CShowDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    HintView view;
    doc.AddView(&view);
    EXPECT_EQ(doc.SetFrameRate(12), 1);
    EXPECT_EQ(doc.GetPreferences()->m_nFrameRate, 12);
    EXPECT_EQ(WTime::GetFrameRate(), 12);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(view.m_hints.size(), 1u);
    // With 0 and the stored rate already global nothing happens.
    EXPECT_EQ(doc.SetFrameRate(0), 12);
    EXPECT_EQ(view.m_hints.size(), 1u);
    WTimeSetFrameRate(3);
    doc.SetFrameRate(0);
    EXPECT_EQ(WTime::GetFrameRate(), 12);
    EXPECT_EQ(view.m_hints.size(), 2u);
    WTimeSetFrameRate(1);
    doc.RemoveView(&view);
}

namespace {

// Records the state an update handler gives.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetText(LPCSTR lpszText) override { m_text = lpszText; }
    BOOL m_bEnabled = -1;
    std::string m_text = "(none)";
};

RecordingCmdUI UpdateOf(CShowDoc& doc, UINT nID)
{
    RecordingCmdUI cmdUI;
    cmdUI.m_nID = nID;
    cmdUI.DoUpdate(&doc, FALSE);
    return cmdUI;
}

} // namespace

TEST_F(ShowDocTest, CommandStatesFollowTheDocument)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(UpdateOf(doc, ID_FILE_SAVE).m_bEnabled);
    EXPECT_FALSE(UpdateOf(doc, ID_EDIT_UNDO).m_bEnabled);
    doc.BeginUndoStep(208);
    EXPECT_TRUE(UpdateOf(doc, ID_FILE_SAVE).m_bEnabled);
    EXPECT_TRUE(UpdateOf(doc, ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(UpdateOf(doc, ID_EDIT_UNDO).m_text.rfind("&Undo ", 0), 0u);
    RecordingCmdUI repeat = UpdateOf(doc, ID_EDIT_REPEAT);
    EXPECT_FALSE(repeat.m_bEnabled);
    EXPECT_EQ(repeat.m_text, "&Redo ");
    ASSERT_TRUE(doc.OnSaveDocument(DocPath("states.vst")));
    // After a save Undo is off until the next change.
    EXPECT_FALSE(UpdateOf(doc, ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(UpdateOf(doc, ID_FILE_SAVE).m_bEnabled);
}

TEST_F(ShowDocTest, CompanionIsKeptPerUserAndAShippedOneIsOnlyRead)
{
    std::filesystem::create_directories(HostPath("program"));
    std::filesystem::create_directories(HostPath("user"));
    CCompanionMerger::SetFolders(DocPath("program") + "\\", DocPath("user") + "\\");
    std::string kept = HostPath("user") + "/vistcomp.vst";
    std::string shipped = HostPath("program") + "/vistcomp.vst";

    // The first merge builds the companion and keeps it with its galleries.
    CShowDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(shipped));
    int nGallery = first.GetSlideLayoutGallery()->GetChildCount();
    ASSERT_GT(nGallery, 0);
    {
        std::unique_ptr<CShowDoc> pKept(CCompanionMerger::OpenDocument(DocPath("user") + "\\vistcomp.vst", 1));
        ASSERT_NE(pKept, nullptr);
        EXPECT_EQ(pKept->GetSlideLayoutGallery()->GetChildCount(), nGallery);
    }

    // The next one reads it: a damaged one is reported and built again.
    Bytes keptBytes = fileBytes(kept);
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << "damaged";
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    CShowDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text,
              "The presentation of ready-made layouts could not be read; it is built again.");
    EXPECT_NE(CShowDoc().GetCompanionMerger(), nullptr);
    EXPECT_EQ(second.GetSlideLayoutGallery()->GetChildCount(), nGallery);
    EXPECT_GT(fileBytes(kept).size(), 100u);

    // A shipped companion is read and nothing is written beside it or kept.
    std::filesystem::rename(kept, shipped);
    CShowDoc third;
    ASSERT_TRUE(third.OnNewDocument());
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(third.GetSlideLayoutGallery()->GetChildCount(), nGallery);
    ASSERT_NE(third.FindMaster(CShowDoc::DefaultMasterId), nullptr);
    int nProgramFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(HostPath("program")))
        ++nProgramFiles;
    EXPECT_EQ(nProgramFiles, 1);
    CCompanionMerger::SetFolders(nullptr, nullptr);
}

TEST_F(ShowDocTest, PrimedLookIsUsedByTheNextNewDocumentOnly)
{
    CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
    pBackground->SetTemplateId(77);
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    pLayout->SetTemplateId(78);
    CShowDoc::PrimeNewDocumentLook(pBackground, pLayout);
    pBackground->Release();
    pLayout->Release();

    CShowDoc primed;
    ASSERT_TRUE(primed.OnNewDocument());
    ASSERT_NE(primed.GetDefaultSlideBackground(), nullptr);
    EXPECT_EQ(primed.GetDefaultSlideBackground()->GetTemplateId(), 77);
    EXPECT_EQ(primed.GetSlide(0)->GetBackground(), primed.GetDefaultSlideBackground());
    EXPECT_NE(primed.GetDefaultSlideBackground()->GetPageFormat(), nullptr);
    ASSERT_NE(primed.GetDefaultSlideLayout(), nullptr);
    EXPECT_EQ(primed.GetDefaultSlideLayout()->GetTemplateId(), 78);
    EXPECT_EQ(primed.GetSlideLayoutGroup()->GetChildCount(), 1);

    CShowDoc plain;
    ASSERT_TRUE(plain.OnNewDocument());
    EXPECT_EQ(plain.GetDefaultSlideBackground()->GetTemplateId(), 0);
    EXPECT_NE(plain.GetDefaultSlideLayout()->GetOwnMaster(), nullptr);

    // A look without a background gives no slide background.
    CShowDoc::PrimeNewDocumentLook(nullptr, nullptr);
    CShowDoc bare;
    ASSERT_TRUE(bare.OnNewDocument());
    EXPECT_EQ(bare.GetDefaultSlideBackground(), nullptr);
    EXPECT_EQ(bare.GetSlideBackgroundGroup()->GetChildCount(), 0);
    EXPECT_EQ(bare.GetSlide(0)->GetBackground(), nullptr);
    EXPECT_EQ(bare.GetDefaultSlideLayout(), nullptr);
}

TEST_F(ShowDocTest, BackgroundGalleryComesFromANamedPresentationAndDoesNotGrowFiles)
{
    std::filesystem::create_directories(HostPath("program/backgrnd"));
    CCompanionMerger::SetFolders(DocPath("program") + "\\", nullptr);
    {
        CShowDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        source.AddFrameToGroup(new CBackgroundPageFrame, source.GetSlideBackgroundGroup(), nullptr);
        ASSERT_TRUE(source.OnSaveDocument(DocPath("program") + "\\backgrnd\\blue.vst"));
    }
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    int nChildren = doc.GetRoot()->GetChildCount();
    CGroupPageFrame* pGallery = doc.GetBackgroundGallery("blue.vst");
    ASSERT_NE(pGallery, nullptr);
    EXPECT_EQ(pGallery->GetChildCount(), 2);
    EXPECT_EQ(pGallery->GetParent(), doc.GetRoot());
    EXPECT_EQ(doc.GetBackgroundGallery("blue.vst")->GetChildCount(), 2);
    EXPECT_EQ(doc.GetRoot()->GetChildCount(), nChildren);
    // A missing presentation leaves the gallery as it was.
    EXPECT_EQ(doc.GetBackgroundGallery("none.vst")->GetChildCount(), 2);

    ASSERT_TRUE(doc.OnSaveDocument(DocPath("withgallery.vst")));
    Bytes first = ReadStream("withgallery.vst", "Contents");
    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("withgallery.vst")));
    EXPECT_EQ(loaded.GetRoot()->GetChildCount(), nChildren);
    loaded.GetBackgroundGallery("blue.vst");
    EXPECT_EQ(loaded.GetRoot()->GetChildCount(), nChildren);
    ASSERT_TRUE(loaded.OnSaveDocument(DocPath("again.vst")));
    EXPECT_EQ(ReadStream("again.vst", "Contents").size(), first.size());
    CCompanionMerger::SetFolders(nullptr, nullptr);
}

TEST_F(ShowDocTest, GuidelineHelpersOverAnyArray)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CGuidelineArray* pArray = doc.GetHandoutGuidelines();
    EXPECT_EQ(CShowDoc::AddGuideline(nullptr, 1, 10), 0);
    EXPECT_EQ(CShowDoc::AddGuideline(pArray, 1, 10), 1);
    EXPECT_EQ(CShowDoc::AppendGuideline(pArray, new CGuideline(0, 20)), 1);
    CShowDoc::AddGuideline(pArray, 1, 10);
    CGuideline* pFirst = CShowDoc::GetGuidelineAt(pArray, 0);
    EXPECT_EQ(CShowDoc::FindGuideline(pArray, 1, 10), pFirst);
    EXPECT_EQ(CShowDoc::FindGuideline(pArray, 0, 10), nullptr);
    EXPECT_EQ(CShowDoc::GetGuidelineAt(pArray, 3), nullptr);
    // Removing takes the first match out without deleting it.
    EXPECT_EQ(CShowDoc::RemoveGuideline(pArray, 1, 10), 1);
    EXPECT_EQ(pArray->size(), 2u);
    EXPECT_EQ(CShowDoc::GetGuidelineAt(pArray, 1)->GetPosition(), 10);
    delete pFirst;
    CShowDoc::DeleteGuidelineAt(pArray, 5);
    CShowDoc::DeleteGuidelineAt(pArray, 0);
    EXPECT_EQ(pArray->size(), 1u);
    EXPECT_EQ(doc.GetInsertSlideFlag(), 1);
    EXPECT_EQ(doc.GetInsertSlideCount(), 1.0);
    EXPECT_EQ(doc.GetSlideCountValue(), 1.0);
}

TEST_F(ShowDocTest, PageGroupsHoldingOtherFramesAnswerNoPage)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.AddFrameToGroup(new CGroupFrame, doc.GetSlideGroup(), doc.GetSlide(0));
    EXPECT_EQ(doc.GetSlide(0), nullptr);
    EXPECT_NE(doc.GetSlide(1), nullptr);
    EXPECT_EQ(doc.GetCurrentSlide(), nullptr);
}

TEST_F(ShowDocTest, FlippedBytesLoadOrFailCleanly)
{
    CShowDoc source;
    Bytes good = SaveNew(source, "good.vst");
    for (size_t i = 0; i < good.size(); i += 97) {
        SCOPED_TRACE(i);
        Bytes damaged = good;
        damaged[i] = static_cast<BYTE>(damaged[i] ^ 0xFF);
        WriteContents("flipped.vst", damaged);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CShowDoc doc;
        if (doc.OnOpenDocument(DocPath("flipped.vst"))) {
            // What loads is a whole document that saves again.
            EXPECT_NE(doc.GetSlideGroup(), nullptr);
            EXPECT_TRUE(doc.OnSaveDocument(DocPath("resaved.vst")));
        } else {
            EXPECT_EQ(doc.GetRoot(), nullptr);
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bitmaps in their streams: the slides' thumbnails

namespace {

// The colours of a bitmap object's pixels, row by row.
std::vector<COLORREF> BitmapPixels(WBitmapObject* pObject)
{
    std::vector<COLORREF> pixels;
    CBitmap* pBitmap = pObject ? pObject->GetBitmap() : nullptr;
    if (!pBitmap)
        return pixels;
    SIZE size = pObject->GetSize();
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetSafeHandle());
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(GetPixel(hdc, x, y));
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return pixels;
}

class ThumbnailStreamTest : public ShowDocTest {
protected:
    // A presentation of two slides, saved as "a.vst".
    void SaveTwoSlides()
    {
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_doc.AddFrameToGroup(new CSlideFrame, m_doc.GetSlideGroup(), nullptr);
        ASSERT_TRUE(m_doc.OnSaveDocument(DocPath("a.vst")));
    }
    // What an independent reader finds: the names of the streams and the numbers of
    // "ThumbnailNames".
    std::string ReadWithOlefile(const char* file)
    {
        std::string command =
            "/usr/bin/python3 -c \"import olefile,struct,sys; f=olefile.OleFileIO(sys.argv[1]); "
            "d=f.openstream('ThumbnailNames').read(); n=struct.unpack('<H',d[:2])[0]; "
            "print(sorted('/'.join(e) for e in f.listdir()), list(struct.unpack('<%di'%n,d[2:2+4*n])))\" '" +
            HostPath(file) + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return {};
        char line[512] = {};
        std::string output = fgets(line, sizeof line, pipe) ? line : "";
        EXPECT_EQ(pclose(pipe), 0);
        return output;
    }
    // A copy of "a.vst" whose named stream is taken out (bytes empty) or replaced.
    void CopyWithStream(const char* file, const char* stream, const Bytes* pBytes)
    {
        std::filesystem::copy_file(HostPath("a.vst"), HostPath(file),
                                   std::filesystem::copy_options::overwrite_existing);
        IStorage* pStorage = nullptr;
        ASSERT_EQ(StgOpenStorage(DocPath(file), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pStorage), S_OK);
        ASSERT_EQ(pStorage->DestroyElement(stream), S_OK);
        if (pBytes) {
            COleStreamFile streamFile;
            ASSERT_TRUE(streamFile.CreateStream(pStorage, stream, CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate));
            streamFile.Write(pBytes->data(), static_cast<UINT>(pBytes->size()));
            streamFile.Close();
        }
        EXPECT_EQ(pStorage->Commit(STGC_OVERWRITE), S_OK);
        pStorage->Release();
    }

    CShowDoc m_doc;
};

TEST_F(ThumbnailStreamTest, SaveLoadSaveGivesTheSameStreams)
{
    SaveTwoSlides();
    // The background's thumbnail is made first (0), then each slide's.
    const std::string listing =
        "['Bitmap00000000', 'Bitmap00000001', 'Bitmap00000002', 'Contents', 'Preferences', "
        "'ThumbnailNames'] [1, 2]\n";
    EXPECT_EQ(ReadWithOlefile("a.vst"), listing);

    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("a.vst")));
    ASSERT_TRUE(loaded.OnSaveDocument(DocPath("b.vst")));
    EXPECT_EQ(ReadWithOlefile("b.vst"), listing);
    for (const char* stream : {"Bitmap00000000", "Bitmap00000001", "Bitmap00000002", "ThumbnailNames"}) {
        Bytes a = ReadStream("a.vst", stream);
        EXPECT_FALSE(a.empty()) << stream;
        EXPECT_EQ(ReadStream("b.vst", stream), a) << stream;
    }
    // A record of pixels at the display's depth, of the thumbnail's size.
    Bytes record = ReadStream("a.vst", "Bitmap00000001");
    ASSERT_GE(record.size(), 48u);
    SIZE size = m_doc.GetSlide(0)->GetThumbnail()->GetSize();
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 8), Concat({I32(1), I32(0)}));
    EXPECT_EQ(Bytes(record.begin() + 12, record.begin() + 20), Concat({I32(size.cx), I32(size.cy)}));
}

TEST_F(ThumbnailStreamTest, PixelsAreReadOnFirstUse)
{
    SaveTwoSlides();
    std::vector<COLORREF> saved = BitmapPixels(m_doc.GetSlide(0)->GetThumbnail());
    ASSERT_FALSE(saved.empty());
    CShowDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(DocPath("a.vst")));
    WBitmapObject* pThumbnail = loaded.GetSlide(0)->GetThumbnail();
    ASSERT_NE(pThumbnail, nullptr);
    EXPECT_FALSE(pThumbnail->IsLoaded());
    EXPECT_EQ(pThumbnail->GetBitmapNumber(), 1);
    EXPECT_EQ(pThumbnail->GetDocument(), &loaded);
    EXPECT_EQ(BitmapPixels(pThumbnail), saved);
    EXPECT_TRUE(pThumbnail->IsLoaded());
}

TEST_F(ThumbnailStreamTest, SavingIntoTheFileTheyWaitInKeepsThePictures)
{
    SaveTwoSlides();
    std::vector<COLORREF> saved = BitmapPixels(m_doc.GetSlide(1)->GetThumbnail());
    {
        CShowDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(DocPath("a.vst")));
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("a.vst")));
        EXPECT_EQ(BitmapPixels(loaded.GetSlide(1)->GetThumbnail()), saved);
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("a.vst")));
    }
    CShowDoc again;
    ASSERT_TRUE(again.OnOpenDocument(DocPath("a.vst")));
    EXPECT_EQ(BitmapPixels(again.GetSlide(1)->GetThumbnail()), saved);
}

// A run-time show saved from a presentation whose pictures still wait in its file: the show gets
// the same bitmap streams, while the presentation stays on its own file with its numbers and
// pictures, and saving it there again keeps them.
TEST_F(ThumbnailStreamTest, ARunTimeShowCopyLeavesThePicturesWithThePresentation)
{
    SaveTwoSlides();
    const std::vector<COLORREF> first = BitmapPixels(m_doc.GetSlide(0)->GetThumbnail());
    const std::vector<COLORREF> second = BitmapPixels(m_doc.GetSlide(1)->GetThumbnail());
    ASSERT_FALSE(first.empty());
    {
        CShowDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(DocPath("a.vst")));
        loaded.SetPathName(DocPath("a.vst"), FALSE);
        WBitmapObject* pThumbnail = loaded.GetSlide(1)->GetThumbnail();
        ASSERT_NE(pThumbnail, nullptr);
        EXPECT_FALSE(pThumbnail->IsLoaded());
        // As the run-time export saves: a copy of the kind of a show.
        loaded.SetKind(CShowDoc::KindRunTimeShow);
        loaded.m_bRemember = FALSE;
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("show.orp")));
        loaded.m_bRemember = TRUE;
        loaded.SetKind(CShowDoc::KindPresentation);

        for (const char* stream : {"Bitmap00000001", "Bitmap00000002"})
            EXPECT_EQ(ReadStream("show.orp", stream), ReadStream("a.vst", stream)) << stream;
        EXPECT_STREQ(loaded.GetPathName(), DocPath("a.vst"));
        EXPECT_EQ(pThumbnail->GetDocument(), &loaded);
        EXPECT_EQ(pThumbnail->GetBitmapNumber(), 2);
        EXPECT_EQ(loaded.GetSlide(0)->GetThumbnail()->GetBitmapNumber(), 1);
        EXPECT_EQ(BitmapPixels(pThumbnail), second);
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("a.vst")));
    }
    CShowDoc again;
    ASSERT_TRUE(again.OnOpenDocument(DocPath("a.vst")));
    EXPECT_EQ(BitmapPixels(again.GetSlide(0)->GetThumbnail()), first);
    EXPECT_EQ(BitmapPixels(again.GetSlide(1)->GetThumbnail()), second);
    // The show holds them as well.
    CShowDoc show;
    show.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(show.OnOpenDocument(DocPath("show.orp")));
    EXPECT_EQ(BitmapPixels(show.GetSlide(1)->GetThumbnail()), second);
}

TEST_F(ThumbnailStreamTest, WithoutLazyBitmapsPixelsAreReadAtOnceAndUnbound)
{
    SaveTwoSlides();
    std::unique_ptr<CShowDoc> pLoaded(CShowDoc::OpenWithoutViews(DocPath("a.vst"), 1, 0));
    ASSERT_NE(pLoaded, nullptr);
    WBitmapObject* pThumbnail = pLoaded->GetSlide(0)->GetThumbnail();
    ASSERT_NE(pThumbnail, nullptr);
    EXPECT_TRUE(pThumbnail->IsLoaded());
    EXPECT_EQ(pThumbnail->GetBitmapNumber(), -1);
    EXPECT_EQ(pThumbnail->GetDocument(), nullptr);
    EXPECT_EQ(BitmapPixels(pThumbnail), BitmapPixels(m_doc.GetSlide(0)->GetThumbnail()));
}

TEST_F(ThumbnailStreamTest, LostStreamsGiveNoPictureLaterAndFailAnImmediateLoad)
{
    SaveTwoSlides();
    const Bytes damaged = Concat({I32(1), I32(0), I32(99)});
    struct Case {
        const char* name;
        const Bytes* pBytes;
    } cases[] = {{"missing", nullptr}, {"damaged", &damaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyWithStream("lost.vst", "Bitmap00000001", c.pBytes);
        {
            CShowDoc loaded;
            ASSERT_TRUE(loaded.OnOpenDocument(DocPath("lost.vst")));
            WBitmapObject* pThumbnail = loaded.GetSlide(0)->GetThumbnail();
            EXPECT_EQ(pThumbnail->GetBitmap(), nullptr);
            EXPECT_NE(loaded.GetSlide(1)->GetThumbnail()->GetBitmap(), nullptr);
            // The lost picture is saved as a record without pixels; the document stays usable.
            ASSERT_TRUE(loaded.OnSaveDocument(DocPath("lostagain.vst")));
            EXPECT_EQ(ReadStream("lostagain.vst", "Bitmap00000001"), I32(0));
        }
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        EXPECT_EQ(CShowDoc::OpenWithoutViews(DocPath("lost.vst"), 1, 0), nullptr);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    }
}

TEST_F(ThumbnailStreamTest, OutOfDateThumbnailGivesItsNumberBackForTheNext)
{
    SaveTwoSlides();
    CPageFrame* pSlide = m_doc.GetSlide(1);
    EXPECT_EQ(pSlide->GetThumbnail()->GetBitmapNumber(), 2);
    const LONG nNext = m_doc.GetNextBitmapNumber();
    pSlide->SetThumbnailDirty(1);
    EXPECT_EQ(m_doc.GetFreeBitmapTop(), 0);
    ASSERT_TRUE(m_doc.OnSaveDocument(DocPath("a.vst")));
    ASSERT_NE(pSlide->GetThumbnail(), nullptr);
    EXPECT_EQ(pSlide->GetThumbnail()->GetBitmapNumber(), 2);
    EXPECT_EQ(m_doc.GetNextBitmapNumber(), nNext);
    EXPECT_EQ(m_doc.GetFreeBitmapTop(), -1);
}

} // namespace
