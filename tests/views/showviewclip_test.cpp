// The views' clipboard commands on the headless display: copy and cut through the clipboard in
// the selection's stored format, paste back as one undo step, paste special's choices, and
// clipboard data that is not what its format says.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"
#include "tests/views/programdialogs.h"

#include "dialogs/pastespecialdlg.h"
#include "document/backgroundpageframe.h"
#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "document/thumbnailframe.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "foundation/mem.h"
#include "foundation/tmp.h"
#include "graphics/georect.h"
#include "graphics/graphicexchange.h"
#include "graphics/graphicgroup.h"
#include "graphics/graphicshape.h"
#include "graphics/transactionlist.h"
#include "objects/bitmapobject.h"
#include "objects/dibpalette.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minidrawobject.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/framework/archive.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"
#include "platform/window/testhooks.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "text/texteditops.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace viewtest {
namespace {

BOOL isEnabled(CShowView* pView, UINT nId)
{
    return CommandState(pView, nId).m_bEnabled;
}

void emptyClipboard()
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// Puts bytes on the clipboard under the format.
void putOnClipboard(UINT nFormat, const void* pBytes, size_t nSize)
{
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, nSize);
    std::memcpy(GlobalLock(hData), pBytes, nSize);
    GlobalUnlock(hData);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(nFormat, hData);
    CloseClipboard();
}

std::vector<UINT> clipboardFormats()
{
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr))
        return formats;
    for (UINT n = EnumClipboardFormats(0); n != 0; n = EnumClipboardFormats(n))
        formats.push_back(n);
    CloseClipboard();
    return formats;
}

// The drawing of a copy as a binary metafile.
UINT exchangeFormat()
{
    return RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data");
}

// The selection formats, registered by their names.
UINT frameFormat()
{
    return RegisterClipboardFormat("Orvex Vistelle Frame Selection");
}
UINT slideFormat()
{
    return RegisterClipboardFormat("Orvex Vistelle Slide Selection");
}
UINT layoutFormat()
{
    return RegisterClipboardFormat("Orvex Vistelle Layout Selection");
}
UINT backgroundFormat()
{
    return RegisterClipboardFormat("Orvex Vistelle Background Selection");
}

// What a paste in another instance must give back equal: each frame's class, rectangle and
// content, the content's fill and outline, and a text's words.
std::string describeFrames(CGroupFrame* pFrames)
{
    std::ostringstream out;
    for (int i = 0; i < pFrames->GetChildCount(); ++i) {
        CFrame* pFrame = pFrames->GetChildAt(i);
        WorldRect rect{0, 0, 0, 0};
        pFrame->GetRectAtTime(&rect, nullptr);
        out << pFrame->GetRuntimeClass()->m_lpszClassName << " " << rect.left << "," << rect.top << ","
            << rect.right << "," << rect.bottom;
        if (auto* pContentFrame = dynamic_cast<CDrawObjectFrame*>(pFrame)) {
            CDrawObject* pContent = pContentFrame->GetContent();
            out << " " << (pContent ? pContent->GetRuntimeClass()->m_lpszClassName : "none");
            if (WFillHandle* pFill = pContent ? pContent->GetFill() : nullptr) {
                out << " fill " << pFill->GetType();
                if (const ColorValue* pColour = pFill->GetUniformColor())
                    out << " " << int(pColour->comp[0]) << "." << int(pColour->comp[1]) << "." << int(pColour->comp[2]);
            }
            if (WOutlineHandle* pOutline = pContent ? pContent->GetOutline() : nullptr)
                out << " outline " << pOutline->GetWidth();
            if (auto* pText = dynamic_cast<CTextObject*>(pContent))
                out << " \"" << static_cast<LPCSTR>(pText->GetText()) << "\"";
        }
        out << "\n";
    }
    return out.str();
}

// The second instance of the two-instance test: this test binary run again.
constexpr const char* kPeerVariable = "VISTELLE_CLIP_PEER";

bool sameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ShowViewClipTest : public ViewTest {
protected:
    // The commands tested open the program's dialogs.
    ProgramDialogs m_programDialogs;
    void SetUp() override
    {
        ViewTest::SetUp();
        // The clipboard frees the pictures' metafiles as the running program's display makes
        // it do.
        platform::ClipboardSetMetaFileDeleters(::DeleteMetaFile, ::DeleteEnhMetaFile);
        emptyClipboard();
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pSlide = m_pDoc->GetSlide(0);
    }
    void TearDown() override
    {
        emptyClipboard();
        platform::ClipboardSetMetaFileDeleters(nullptr, nullptr);
        ViewTest::TearDown();
    }
    void selectOnly(CFrame* pFrame)
    {
        m_pView->GetSelection()->Select(pFrame, 0, 0, 0);
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }

    // A grey 24-bit DIB of 20 by 10 pixels.
    static constexpr int kDibWidth = 20;
    static constexpr int kDibHeight = 10;
    static std::vector<BYTE> makeDib()
    {
        const int nStride = (kDibWidth * 3 + 3) & ~3;
        std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(nStride * kDibHeight), 0x80);
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = kDibWidth;
        header.biHeight = kDibHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biSizeImage = static_cast<DWORD>(nStride * kDibHeight);
        std::memcpy(dib.data(), &header, sizeof(header));
        return dib;
    }

    // Puts the frames on the clipboard as a copy does, in their selection's own format.
    void putFrames(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection selection;
        for (CFrame* pFrame : frames)
            selection.Select(pFrame, 1, 0, 1);
        RegisterFrameClipboardFormats();
        CSharedFile file;
        {
            CArchive ar(&file, CArchive::store, 512);
            m_pDoc->SerializeFrames(ar, &selection);
            ar.Close();
        }
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(selection.GetClipboardFormat()),
                               file.Detach());
        ASSERT_TRUE(source.SetClipboard());
        selection.DeselectAll(0);
    }

    CPageView* m_pView = nullptr;
    CPageFrame* m_pSlide = nullptr;
    const std::vector<BYTE> m_dib = makeDib();
};

TEST_F(ShowViewClipTest, CopyOffersTheFrameSelectionFormatAndKeepsTheFramesInTheDocument)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    const UINT nFrameFormat = frameFormat();
    // The frames in their format first, then their drawing as exchange data and a picture.
    EXPECT_EQ(clipboardFormats(), (std::vector<UINT>{nFrameFormat, exchangeFormat(), CF_METAFILEPICT}));
    EXPECT_TRUE(CFrameClipboard::AreGlobalFramesValid());
    CFrameSelection* pKept = m_pDoc->GetFrameClipboard()->GetFrames();
    ASSERT_EQ(pKept->GetChildCount(), 1);
    EXPECT_EQ(pKept->GetChildAt(0), m_pShape);
    pKept->DeselectAll(0);
    pKept->Release();
    // Copying changes nothing and opens no step.
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
}

// The picture that goes with a copy: a Windows metafile of the selection's drawing over its
// rectangle grown by 0.015 inch (3810 world units) on each side, its extents in 0.01 mm.
TEST_F(ShowViewClipTest, CopyAddsAMetafilePictureOfTheSelectionWithItsMargin)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hPicture = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(hPicture, nullptr);
    const METAFILEPICT picture = *static_cast<METAFILEPICT*>(GlobalLock(hPicture));
    GlobalUnlock(hPicture);
    EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture.xExt, (kShapeRect.right - kShapeRect.left + 2 * 3810) / 100);
    EXPECT_EQ(picture.yExt, (kShapeRect.top - kShapeRect.bottom + 2 * 3810) / 100);

    // Played onto 200 by 200 white pixels: the red shape fills all but the thin margin.
    constexpr int kSide = 200;
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    PatBlt(hdc, 0, 0, kSide, kSide, WHITENESS);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetViewportExtEx(hdc, kSide, kSide, nullptr);
    EXPECT_TRUE(PlayMetaFile(hdc, picture.hMF));
    CloseClipboard();
    SetMapMode(hdc, MM_TEXT);
    struct Probe {
        const char* name;
        POINT at;
        COLORREF colour;
    };
    const Probe probes[] = {
        {"centre", {kSide / 2, kSide / 2}, kShape},
        {"inside the top left corner", {4, 4}, kShape},
        {"inside the bottom right corner", {kSide - 5, kSide - 5}, kShape},
        {"margin at the left", {0, kSide / 2}, kWhite},
        {"margin at the bottom", {kSide / 2, kSide - 1}, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(GetPixel(hdc, p.at.x, p.at.y), p.colour) << p.name;
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
}

// The exchange data of a copy: a binary metafile of one page whose bounds are the shape's.
TEST_F(ShowViewClipTest, CopyAddsTheDrawingAsABinaryMetafile)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hData = GetClipboardData(exchangeFormat());
    ASSERT_NE(hData, nullptr);
    StreamRec stream;
    ASSERT_EQ(StrmOpen(hData, kStrmMemory | kStrmKindMmio, 1, &stream), 1);
    ZmfPlayer* pPlayer = ZmfPlayerOpen(&stream);
    ASSERT_NE(pPlayer, nullptr);
    int nPages = 0;
    EXPECT_EQ(ZmfPlayerGetPageCount(pPlayer, &nPages), 0);
    EXPECT_EQ(nPages, 1);
    RECT bounds = {};
    EXPECT_EQ(ZmfPlayerGetPageBounds(pPlayer, 0, &bounds), 0);
    // The shape's outline may reach a little beyond its rectangle.
    EXPECT_NEAR(bounds.left, kShapeRect.left, 3810);
    EXPECT_NEAR(bounds.right, kShapeRect.right, 3810);
    EXPECT_NEAR(bounds.top, kShapeRect.top, 3810);
    EXPECT_NEAR(bounds.bottom, kShapeRect.bottom, 3810);
    ZmfPlayerClose(pPlayer);
    StrmClose(&stream);
    CloseClipboard();
}

// A single text frame also goes as plain text; a selection of several frames does not.
TEST_F(ShowViewClipTest, CopyOfOneTextFrameOffersItsPlainText)
{
    CFrame* pTitle = m_pSlide->GetChildAt(2);
    selectOnly(pTitle);
    command(ID_EDIT_COPY);
    const UINT nFrameFormat = frameFormat();
    // The clipboard makes the other text formats from CF_TEXT after the formats given.
    std::vector<UINT> formats = clipboardFormats();
    ASSERT_GE(formats.size(), 4u);
    formats.resize(4);
    EXPECT_EQ(formats, (std::vector<UINT>{nFrameFormat, CF_TEXT, exchangeFormat(), CF_METAFILEPICT}));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hText = GetClipboardData(CF_TEXT);
    ASSERT_NE(hText, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(hText)), "Views");
    GlobalUnlock(hText);
    CloseClipboard();

    m_pView->GetSelection()->Select(m_pShape, 1, 0, 1);
    command(ID_EDIT_COPY);
    EXPECT_EQ(clipboardFormats(), (std::vector<UINT>{nFrameFormat, exchangeFormat(), CF_METAFILEPICT}));
}

TEST_F(ShowViewClipTest, KeptFramesGoWithTheirDocument)
{
    auto* pOther = new CShowDoc;
    pOther->m_bAutoDelete = FALSE;
    ASSERT_TRUE(pOther->OnNewDocument());
    CFrameSelection kept;
    kept.Select(pOther->GetSlide(0), 1, 0, 1);
    pOther->GetFrameClipboard()->SetFrames(&kept);
    kept.DeselectAll(0);
    ASSERT_TRUE(CFrameClipboard::AreGlobalFramesValid());
    delete pOther;
    EXPECT_FALSE(CFrameClipboard::AreGlobalFramesValid());
    // Another document's frame clipboard starts over without touching them.
    EXPECT_EQ(m_pDoc->GetFrameClipboard()->GetMode(), 0);
    CFrameSelection* pNone = m_pDoc->GetFrameClipboard()->GetFrames();
    EXPECT_EQ(pNone->GetChildCount(), 0);
    pNone->Release();
}

TEST_F(ShowViewClipTest, TheStoredSelectionReadsBackInAnotherDocument)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    // The clipboard's bytes, read by a document that never saw the frames.
    CShowDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    COleDataObject data;
    data.AttachClipboard();
    auto* pRead = new CFrameSelection;
    ASSERT_TRUE(other.ReadFramesFromData(&data, pRead));
    ASSERT_EQ(pRead->GetChildCount(), 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pRead->GetChildAt(0));
    ASSERT_NE(pFrame, nullptr);
    EXPECT_NE(pFrame, m_pShape);
    EXPECT_NE(dynamic_cast<CMiniDrawObject*>(pFrame->GetContent()), nullptr);
    WorldRect rect{0, 0, 0, 0};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_TRUE(sameRect(rect, kShapeRect));
    // The fill travels with the frame.
    WFillHandle* pFill = pFrame->GetFill();
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->GetType(), FillTypeUniform);
    const ColorValue* pColour = pFill->GetUniformColor();
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(RGB(pColour->comp[2], pColour->comp[1], pColour->comp[0]), kShape);
    pRead->DeselectAll(0);
    pRead->Release();
}

TEST_F(ShowViewClipTest, PasteOnAnotherSlideIsOneUndoStepNamedPaste)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    m_pView->SelectPage(1);
    Pump();
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    ASSERT_EQ(m_pView->GetActivePage(), pSecond);
    ASSERT_EQ(pSecond->GetChildCount(), 0);
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE));
    command(ID_EDIT_PASTE);
    ASSERT_EQ(pSecond->GetChildCount(), 1);
    auto* pPasted = dynamic_cast<CDrawObjectFrame*>(pSecond->GetChildAt(0));
    ASSERT_NE(pPasted, nullptr);
    EXPECT_NE(pPasted, m_pShape);
    EXPECT_EQ(pPasted->GetParent(), pSecond);
    WorldRect rect{0, 0, 0, 0};
    pPasted->GetRectAtTime(&rect, nullptr);
    EXPECT_TRUE(sameRect(rect, kShapeRect));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    SavePng("pasted");
    command(ID_EDIT_UNDO);
    EXPECT_EQ(pSecond->GetChildCount(), 0);
    command(ID_EDIT_REDO);
    EXPECT_EQ(pSecond->GetChildCount(), 1);
    // The first slide still holds its own shape.
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
}

TEST_F(ShowViewClipTest, CutTakesTheFramesAwayAndPasteBringsCopiesBack)
{
    selectOnly(m_pShape);
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_CUT));
    command(ID_EDIT_CUT);
    EXPECT_EQ(m_pSlide->GetChildCount(), 2);
    EXPECT_FALSE(m_pSlide->HasChild(m_pShape));
    EXPECT_EQ(clipboardFormats(), (std::vector<UINT>{frameFormat(), exchangeFormat(), CF_METAFILEPICT}));
    command(ID_EDIT_PASTE);
    ASSERT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    // Undoing the paste and then the cut gives the slide its original frame again.
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 2);
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(m_pSlide->HasChild(m_pShape));
}

TEST_F(ShowViewClipTest, CommandStatesFollowTheSelectionAndTheClipboard)
{
    m_pView->GetSelection()->DeselectAll(0);
    EXPECT_FALSE(isEnabled(m_pView, ID_EDIT_COPY));
    EXPECT_FALSE(isEnabled(m_pView, ID_EDIT_CUT));
    EXPECT_FALSE(isEnabled(m_pView, ID_EDIT_PASTE));
    EXPECT_FALSE(isEnabled(m_pView, ID_EDIT_PASTE_SPECIAL));
    selectOnly(m_pShape);
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_COPY));
    // Plain text pastes, and paste special offers it as text; data the graphics cannot read
    // is not offered to paste special.
    const char text[] = "words";
    putOnClipboard(CF_TEXT, text, sizeof(text));
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE));
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE_SPECIAL));
    putOnClipboard(RegisterClipboardFormat("Some Other Data"), text, sizeof(text));
    EXPECT_FALSE(isEnabled(m_pView, ID_EDIT_PASTE_SPECIAL));
}

TEST_F(ShowViewClipTest, PasteWithAnEmptyClipboardOpensNoStep)
{
    const LONG nBefore = CurrentUndoName(m_pDoc);
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    command(ID_EDIT_PASTE);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nBefore);
}

// Data under the selection format that is not a stored selection: each pastes nothing.
TEST_F(ShowViewClipTest, BrokenSelectionDataPastesNothing)
{
    RegisterFrameClipboardFormats();
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"one byte", {0x01}},
        {"a class tag naming an unknown class",
         {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 'n', 'e'}},
        {"a back-reference to nothing", {0x05, 0x00, 0x00, 0x00}},
        {"zeros", std::vector<BYTE>(64, 0)},
    };
    for (const Case& c : cases) {
        putOnClipboard(frameFormat(), c.bytes.data(), c.bytes.size());
        command(ID_EDIT_PASTE);
        EXPECT_EQ(m_pSlide->GetChildCount(), 3) << c.name;
    }
}

TEST_F(ShowViewClipTest, PasteSpecialListsTheOfferedFormatsInItsOrder)
{
    const char text[] = "words";
    putOnClipboard(CF_TEXT, text, sizeof(text));
    CPasteSpecialDialog dialog(m_pView);
    dialog.AddFormat(RegisterClipboardFormat("Orvex Graphic Objects"), "Orvex Graphic Objects", "");
    dialog.AddFormat(CF_TEXT, "Unformatted Text", "as text");
    dialog.AddFormat(CF_TEXT, "again", "again");
    dialog.AddFormat(CF_DIB, "Device Independent Bitmap", "");
    ASSERT_EQ(dialog.GetEntryCount(), 1);
    EXPECT_EQ(dialog.GetEntryText(0), CString("Unformatted Text"));
    EXPECT_EQ(dialog.GetSelectedFormat(), static_cast<UINT>(CF_TEXT));
}

TEST_F(ShowViewClipTest, PasteSpecialOfTextMakesATextFrame)
{
    const char text[] = "Pasted words";
    putOnClipboard(CF_TEXT, text, sizeof(text));
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, CF_TEXT));
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(3));
    ASSERT_NE(pFrame, nullptr);
    auto* pText = dynamic_cast<CTextObject*>(pFrame->GetContent());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetText(), CString("Pasted words"));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
}

TEST_F(ShowViewClipTest, PasteSpecialOfABitmapKeepsItsPixelSizeAtTheZoom)
{
    putOnClipboard(CF_DIB, m_dib.data(), m_dib.size());
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE_SPECIAL));
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, CF_DIB));
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(3));
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(dynamic_cast<WBitmapObject*>(pFrame->GetContent()), nullptr);
    WorldRect world{0, 0, 0, 0};
    pFrame->GetRectAtTime(&world, nullptr);
    RECT device{world.left, world.top, world.right, world.bottom};
    m_pView->LPtoDPRect(&device);
    EXPECT_NEAR(device.right - device.left, kDibWidth, 1);
    EXPECT_NEAR(device.bottom - device.top, kDibHeight, 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
}

TEST_F(ShowViewClipTest, PasteSpecialConfirmedTakesTheFirstOfferedFormat)
{
    putOnClipboard(CF_DIB, m_dib.data(), m_dib.size());
    platform::WinTestAnswerDialog(CPasteSpecialDialog::IDD, IDOK);
    command(ID_EDIT_PASTE_SPECIAL);
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(3));
    ASSERT_NE(pFrame, nullptr);
    EXPECT_NE(dynamic_cast<WBitmapObject*>(pFrame->GetContent()), nullptr);
    platform::WinTestAnswerDialog(CPasteSpecialDialog::IDD, IDCANCEL);
    command(ID_EDIT_PASTE_SPECIAL);
    EXPECT_EQ(m_pSlide->GetChildCount(), 4);
}

// The drawing of a copy pasted as exchange data: the graphics layer reads the metafile into
// shapes, each on a frame of its own, in one undo step.
TEST_F(ShowViewClipTest, PasteSpecialOfTheExchangeDataMakesShapesOfTheDrawing)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    m_pView->SelectPage(1);
    Pump();
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    ASSERT_EQ(pSecond->GetChildCount(), 0);
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, exchangeFormat()));
    ASSERT_EQ(pSecond->GetChildCount(), 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pSecond->GetChildAt(0));
    ASSERT_NE(pFrame, nullptr);
    auto* pShape = dynamic_cast<CMiniDrawObject*>(pFrame->GetContent());
    ASSERT_NE(pShape, nullptr);
    WorldRect rect{0, 0, 0, 0};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_NEAR(rect.left, kShapeRect.left, 3810);
    EXPECT_NEAR(rect.right, kShapeRect.right, 3810);
    EXPECT_NEAR(rect.top, kShapeRect.top, 3810);
    EXPECT_NEAR(rect.bottom, kShapeRect.bottom, 3810);
    WFillHandle* pFill = pShape->GetFill();
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->GetType(), FillTypeUniform);
    const ColorValue* pColour = pFill->GetUniformColor();
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(RGB(pColour->comp[2], pColour->comp[1], pColour->comp[0]), kShape);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(pSecond->GetChildCount(), 0);
}

// Paste special of a metafile picture (the one a copy makes) and of an enhanced metafile
// makes the shapes they draw, centred on the page, as one "Paste" step.
TEST_F(ShowViewClipTest, PasteSpecialOfMetafilesMakesTheirShapesInOneStep)
{
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    m_pView->SelectPage(1);
    Pump();
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    const LONG nWidth = kShapeRect.right - kShapeRect.left, nHeight = kShapeRect.top - kShapeRect.bottom;
    struct Case {
        const char* name;
        UINT nFormat;
        LONG nWidth; // of the pasted frame
        LONG nHeight;
    };
    const Case cases[] = {
        {"the copy's metafile picture", CF_METAFILEPICT, nWidth, nHeight},
        {"an enhanced metafile of 4 by 2 centimetres", CF_ENHMETAFILE, 400000, 200000},
    };
    for (const Case& c : cases) {
        if (c.nFormat == CF_ENHMETAFILE) {
            const RECT frame{0, 0, 4000, 2000};
            HDC hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
            SelectObject(hdc, GetStockObject(NULL_PEN));
            Rectangle(hdc, 0, 0, 101, 51);
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            SetClipboardData(CF_ENHMETAFILE, CloseEnhMetaFile(hdc));
            CloseClipboard();
        }
        COleDataObject data;
        data.AttachClipboard();
        ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, c.nFormat)) << c.name;
        ASSERT_EQ(pSecond->GetChildCount(), 1) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE) << c.name;
        WorldRect rect{0, 0, 0, 0};
        pSecond->GetChildAt(0)->GetRectAtTime(&rect, nullptr);
        EXPECT_NEAR(rect.right - rect.left, c.nWidth, c.nWidth / 50) << c.name;
        EXPECT_NEAR(rect.top - rect.bottom, c.nHeight, c.nHeight / 50) << c.name;
        EXPECT_NEAR(rect.left + rect.right, 0, c.nWidth / 50) << c.name;
        EXPECT_NEAR(rect.top + rect.bottom, 0, c.nHeight / 50) << c.name;
        command(ID_EDIT_UNDO);
        EXPECT_EQ(pSecond->GetChildCount(), 0) << c.name;
    }
}

// Graphic text takes a story of the text services; they end with the presentation.
class ShowViewClipTextTest : public ShowViewClipTest {
protected:
    void TearDown() override
    {
        ShowViewClipTest::TearDown();
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
    }
};

// Paste special of rich text makes one graphic text of its words in their own styles, each
// paragraph on lines of its own, as one "Paste" step.
TEST_F(ShowViewClipTextTest, PasteSpecialOfRichTextMakesAGraphicTextOfItsFormattedWords)
{
    const char rtf[] = "{\\rtf1\\ansi {\\b Rich} words\\par second\\par}";
    const UINT nRichText = RegisterClipboardFormat("Rich Text Format");
    putOnClipboard(nRichText, rtf, sizeof(rtf));
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, nRichText));
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(3));
    ASSERT_NE(pFrame, nullptr);
    auto* pObject = dynamic_cast<CMiniDrawObject*>(pFrame->GetContent());
    ASSERT_NE(pObject, nullptr);
    auto* pText = dynamic_cast<WGraphicText*>(pObject->GetWrapped());
    ASSERT_NE(pText, nullptr);
    WORD* pCharacters = nullptr;
    const LONG nCount = TxtGetPlainText(pText->GetGeoText()->GetStory(), &pCharacters);
    ASSERT_GE(nCount, 0);
    const std::string text(pCharacters, pCharacters + nCount);
    free(pCharacters);
    EXPECT_EQ(text, "Rich words\rsecond");
    // The second paragraph starts a line of its own.
    CTextStory* pStory = pText->GetGeoText()->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), 1);
    EXPECT_EQ(pStory->LineCount(), 2);
    // The bold word stays bold, the other plain: each read over its range in an edit of a copy.
    auto faceOf = [&](LONG nStart, LONG nEnd) {
        WGeoText copy(*pText->GetGeoText());
        CTextStory* pStory = copy.GetStory();
        TextAttrSet set{};
        if (TxtBeginEdit(pStory, 1, copy.FrameIndex(), nullptr, FALSE, FALSE, 0)) {
            TxtSetCaret(pStory, nullptr, 0, nStart);
            TxtSetSelectionEnd(pStory, nullptr, 0, nEnd);
            TxtGetRangeAttrs(pStory, &set, FALSE, -1, -1, FALSE);
            TxtEndEdit(pStory, nullptr, nullptr);
        }
        return set.styleWord & kTxtStyleFace;
    };
    EXPECT_EQ(faceOf(0, 4), kTxtFaceBold);
    EXPECT_EQ(faceOf(5, 10), kTxtFaceRegular);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
}

// Each kind of clipboard data a user pastes on an empty slide makes one frame of a sensible
// size that draws on the slide, offered by the command that pastes it. Plain text takes the
// document's default text format in a rectangle 8 inches wide fitted to its one line about the
// page's centre; rich text and pictures keep their own sizes.
TEST_F(ShowViewClipTextTest, EachPastedKindHasItsSizeAndDraws)
{
    constexpr LONG kInch = 254000;
    const char text[] = "Pasted words";
    const char rtf[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0\\fs48 Rich "
                       "{\\b words}\\par}";
    const UINT nRichText = RegisterClipboardFormat("Rich Text Format");
    auto putPicture = [] {
        const RECT frame{0, 0, 4000, 2000};
        HDC hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Rectangle(hdc, 0, 0, 101, 51);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_ENHMETAFILE, CloseEnhMetaFile(hdc));
        CloseClipboard();
    };
    // A metafile picture of 4 by 2 centimetres filled black.
    auto putMetafilePicture = [] {
        HDC hdc = CreateMetaFile(nullptr);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetWindowExtEx(hdc, 100, 50, nullptr);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Rectangle(hdc, 0, 0, 101, 51);
        HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
        auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hPicture));
        pPicture->mm = MM_ANISOTROPIC;
        pPicture->xExt = 4000;
        pPicture->yExt = 2000;
        pPicture->hMF = CloseMetaFile(hdc);
        GlobalUnlock(hPicture);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, hPicture);
        CloseClipboard();
    };
    // A red bitmap: the fixture's grey one would not show on the grey round the page, where
    // the view's top-left corner puts it.
    std::vector<BYTE> redDib = m_dib;
    for (size_t i = sizeof(BITMAPINFOHEADER); i + 2 < redDib.size(); i += 3) {
        redDib[i] = 0;
        redDib[i + 1] = 0;
        redDib[i + 2] = 0xC8;
    }
    const LONG kShapeWidth = kShapeRect.right - kShapeRect.left, kShapeHeight = kShapeRect.top - kShapeRect.bottom;
    struct Case {
        const char* name;
        std::function<void()> put;
        UINT nFormat; // 0: Edit > Paste
        LONG nMinWidth, nMaxWidth, nMinHeight, nMaxHeight;
        bool bCentred; // about the page's centre
    };
    const Case cases[] = {
        {"the program's own frames by Paste", [&] { putFrames({m_pShape}); }, 0, kShapeWidth, kShapeWidth,
         kShapeHeight, kShapeHeight, false},
        {"plain text by Paste", [&] { putOnClipboard(CF_TEXT, text, sizeof(text)); }, 0, 8 * kInch, 8 * kInch,
         kInch / 10, kInch, true},
        {"plain text by Paste Special", [&] { putOnClipboard(CF_TEXT, text, sizeof(text)); }, CF_TEXT, 8 * kInch,
         8 * kInch, kInch / 10, kInch, true},
        {"rich text by Paste Special", [&] { putOnClipboard(nRichText, rtf, sizeof(rtf)); }, nRichText, kInch / 2,
         4 * kInch, kInch / 10, kInch, false},
        {"bitmap by Paste Special", [&] { putOnClipboard(CF_DIB, redDib.data(), redDib.size()); }, CF_DIB, 1, kInch,
         1, kInch, false},
        {"enhanced metafile by Paste Special", putPicture, CF_ENHMETAFILE, 390000, 410000, 190000, 210000,
         true},
        {"metafile picture by Paste Special", putMetafilePicture, CF_METAFILEPICT, 390000, 410000, 190000,
         210000, true},
    };
    // Pasted bitmaps take their device pixels through the program's palette.
    struct ProgramPalette {
        HPALETTE hPalette = DefaultPalette332();
        ProgramPalette() { SetApplicationPalette(hPalette); }
        ~ProgramPalette()
        {
            SetApplicationPalette(nullptr);
            DeleteObject(hPalette);
        }
    } palette;
    m_pView->SelectPage(1);
    Pump();
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    ASSERT_EQ(pSecond->GetChildCount(), 0);
    auto pixels = [&] {
        m_pView->GetSelection()->DeselectAll(0);
        m_pView->Invalidate();
        Pump();
        return ClientPixels(m_pView);
    };
    const std::vector<COLORREF> empty = pixels();
    for (const Case& c : cases) {
        c.put();
        if (c.nFormat == 0) {
            EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE)) << c.name;
            command(ID_EDIT_PASTE);
        } else {
            EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE_SPECIAL)) << c.name;
            COleDataObject data;
            data.AttachClipboard();
            EXPECT_TRUE(m_pView->PasteSpecialFormat(&data, c.nFormat)) << c.name;
        }
        ASSERT_EQ(pSecond->GetChildCount(), 1) << c.name;
        WorldRect rect{0, 0, 0, 0};
        pSecond->GetChildAt(0)->GetRectAtTime(&rect, nullptr);
        EXPECT_GE(rect.right - rect.left, c.nMinWidth) << c.name;
        EXPECT_LE(rect.right - rect.left, c.nMaxWidth) << c.name;
        EXPECT_GE(rect.top - rect.bottom, c.nMinHeight) << c.name;
        EXPECT_LE(rect.top - rect.bottom, c.nMaxHeight) << c.name;
        if (c.bCentred) {
            EXPECT_NEAR(rect.left + rect.right, 0, 2 * 3810) << c.name;
            EXPECT_NEAR(rect.top + rect.bottom, 0, 2 * 3810) << c.name;
        }
        const std::vector<COLORREF> shown = pixels();
        ASSERT_EQ(shown.size(), empty.size()) << c.name;
        size_t nChanged = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            nChanged += shown[i] != empty[i];
        EXPECT_GT(nChanged, 20u) << c.name;
        command(ID_EDIT_UNDO);
        EXPECT_EQ(pSecond->GetChildCount(), 0) << c.name;
    }
}

// A graphic group read from the exchange data becomes a group frame holding a frame per
// member.
TEST_F(ShowViewClipTest, PastedGraphicGroupsBecomeGroupFrames)
{
    // Graphic objects on the clipboard: a group of two rectangles.
    auto* pGroup = new WGraphicGroup();
    pGroup->AddMember(new WGraphicShape(new WGeoRect(WorldRect{-100000, 100000, 0, 0}, FALSE), TRUE, nullptr, nullptr), 0);
    pGroup->AddMember(new WGraphicShape(new WGeoRect(WorldRect{0, 0, 200000, -50000}, FALSE), TRUE, nullptr, nullptr), 0);
    WGraphicObjectList list;
    list.AddTail(pGroup);
    CSharedFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        list.Serialize(ar);
        ar.Close();
    }
    const UINT nGraphics = RegisterClipboardFormat("Orvex Graphic Objects");
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(nGraphics), file.Detach());
    ASSERT_TRUE(source.SetClipboard());
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, nGraphics));
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    auto* pFrame = dynamic_cast<CGroupFrame*>(m_pSlide->GetChildAt(3));
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->GetChildCount(), 2);
    WorldRect rect{0, 0, 0, 0};
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_TRUE(sameRect(rect, WorldRect{-100000, 100000, 200000, -50000}));
    for (int i = 0; i < 2; ++i) {
        auto* pMember = dynamic_cast<CDrawObjectFrame*>(pFrame->GetChildAt(i));
        ASSERT_NE(pMember, nullptr);
        EXPECT_NE(dynamic_cast<CMiniDrawObject*>(pMember->GetContent()), nullptr);
    }
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
}

// A shape filled with a vector pattern: the copy's metafile writer asks the view to draw the
// pattern's picture, so the exchange data is made, and it reads back as a shape.
TEST_F(ShowViewClipTest, CopyOfAPatternFilledShapeKeepsItsExchangeData)
{
    ASSERT_EQ(TmpStartup(), 1);
    // The pattern's picture: the exchange data of a plain copy of the shape.
    selectOnly(m_pShape);
    command(ID_EDIT_COPY);
    std::string picture;
    ASSERT_TRUE(OpenClipboard(nullptr));
    if (HANDLE hData = GetClipboardData(exchangeFormat())) {
        picture.assign(static_cast<const char*>(GlobalLock(hData)), GlobalSize(hData));
        GlobalUnlock(hData);
    }
    CloseClipboard();
    ASSERT_FALSE(picture.empty());
    int nId = 0;
    HMMIO hBlock = TmpCreateFile(&nId, static_cast<DWORD>(picture.size()));
    ASSERT_NE(hBlock, nullptr);
    ASSERT_EQ(TmpWrite(hBlock, picture.data(), static_cast<LONG>(picture.size())), static_cast<LONG>(picture.size()));
    TmpClose(hBlock);
    FillPatternTile tile = {};
    tile.header.type = FillTypeVectorPattern;
    tile.tile.tileWidth = 100000;
    tile.tile.tileHeight = 100000;
    tile.tileRect[0] = kShapeRect.left;
    tile.tileRect[1] = kShapeRect.top;
    tile.tileRect[2] = kShapeRect.right;
    tile.tileRect[3] = kShapeRect.bottom;
    tile.imageId = static_cast<DWORD>(nId);
    tile.patternObject = MemAlloc(0, 0, FILL_PATTERN_OBJECT_SIZE);
    m_pShape->GetContent()->SetFill(WFillHandle::WFillHandleFromRecord(&tile.header, TRUE));
    MemFree(tile.patternObject);
    TmpRelease(nId);
    // The view draws the pattern's picture (the shape in its own red) into every tile, so the
    // page behind never shows through the shape.
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    Pump();
    std::vector<COLORREF> seen;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j)
            seen.push_back(PixelAt(m_pView, POINT{kShapeRect.left + (kShapeRect.right - kShapeRect.left) * i / 8,
                                                  kShapeRect.bottom + (kShapeRect.top - kShapeRect.bottom) * j / 8}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), kShape), static_cast<long>(seen.size()));

    command(ID_EDIT_COPY);
    EXPECT_EQ(clipboardFormats(), (std::vector<UINT>{frameFormat(), exchangeFormat(), CF_METAFILEPICT}));
    m_pView->SelectPage(1);
    Pump();
    COleDataObject data;
    data.AttachClipboard();
    ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, exchangeFormat()));
    EXPECT_GE(m_pDoc->GetSlide(1)->GetChildCount(), 1);
    emptyClipboard();
    m_pShape->GetContent()->SetFill(nullptr);
    TmpShutdown();
}

// Paste special of a format that yields nothing places nothing and leaves the history as it
// was: no empty step, and the step that can be redone stays.
TEST_F(ShowViewClipTest, PasteSpecialThatReadsNothingOpensNoStep)
{
    // A paste undone leaves a step to redo.
    const char text[] = "undone";
    putOnClipboard(CF_TEXT, text, sizeof(text));
    {
        COleDataObject data;
        data.AttachClipboard();
        ASSERT_TRUE(m_pView->PasteSpecialFormat(&data, CF_TEXT));
    }
    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pDoc->GetTransactionManager()->GetRedoStack().GetCount(), 1);
    const std::vector<BYTE> zeros(64, 0);
    const BYTE truncated[] = {'R', 'I', 'F', 'F', 0x40, 0, 0, 0};
    struct Case {
        const char* name;
        UINT nFormat;         // put on the clipboard
        std::vector<BYTE> bytes;
        UINT nChosen;         // chosen in the dialog
    };
    const Case cases[] = {
        {"exchange data of zeros", exchangeFormat(), zeros, exchangeFormat()},
        {"exchange data cut short", exchangeFormat(), std::vector<BYTE>(truncated, truncated + sizeof truncated),
         exchangeFormat()},
        {"graphic objects of zeros", RegisterClipboardFormat("Orvex Graphic Objects"), zeros,
         RegisterClipboardFormat("Orvex Graphic Objects")},
        {"a format the clipboard lacks", CF_TEXT, {'a', 0}, RegisterClipboardFormat("Orvex Presentation Exchange Data")},
    };
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    for (const Case& c : cases) {
        putOnClipboard(c.nFormat, c.bytes.data(), c.bytes.size());
        COleDataObject data;
        data.AttachClipboard();
        EXPECT_FALSE(m_pView->PasteSpecialFormat(&data, c.nChosen)) << c.name;
        EXPECT_EQ(m_pSlide->GetChildCount(), 3) << c.name;
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps) << c.name;
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetRedoStack().GetCount(), 1) << c.name;
    }
}

// Copy in one instance, paste in another: a second process of this program, sharing the
// clipboard, pastes the copied shape and title onto its own empty slide and gets equal frames.
TEST_F(ShowViewClipTest, FramesCopiedHerePasteEqualInASecondInstance)
{
    const std::string folder = testing_support::TestTempDir() + "/clipboard";
    ASSERT_TRUE(platform::ClipboardShare(folder));
    CFrame* pTitle = m_pSlide->GetChildAt(2);
    CFrameSelection copied;
    copied.Select(m_pShape, 1, 0, 1);
    copied.Select(pTitle, 1, 0, 1);
    m_pView->GetSelection()->Select(m_pShape, 0, 0, 1);
    m_pView->GetSelection()->Select(pTitle, 1, 0, 1);
    command(ID_EDIT_COPY);
    const std::string expected = describeFrames(&copied);
    copied.DeselectAll(0);
    // The title's line: its kind, then its fill and outline (those of its text), then its text.
    const size_t title = expected.find("TextObject");
    ASSERT_NE(title, std::string::npos) << expected;
    ASSERT_NE(expected.find("\"Views\"", title), std::string::npos) << expected;

    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    setenv(kPeerVariable, folder.c_str(), 1);
    std::string output;
    const int status = testing_support::RunProgram(
        {self, "--gtest_filter=ShowViewClipTest.PeerPastesWhatTheFirstInstanceCopied", "--gtest_brief=1"}, &output);
    unsetenv(kPeerVariable);
    platform::ClipboardStopSharing();
    ASSERT_EQ(status, 0) << output;
    const size_t begin = output.find("<<\n");
    const size_t end = output.find(">>\n");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << output;
    EXPECT_EQ(output.substr(begin + 3, end - begin - 3), expected);
}

// The second instance's side of the test above; skipped unless that test runs it.
TEST_F(ShowViewClipTest, PeerPastesWhatTheFirstInstanceCopied)
{
    const char* folder = std::getenv(kPeerVariable);
    if (!folder)
        GTEST_SKIP() << "runs only as the second instance";
    ASSERT_TRUE(platform::ClipboardShare(folder));
    m_pView->SelectPage(1);
    Pump();
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    ASSERT_EQ(pSecond->GetChildCount(), 0);
    EXPECT_TRUE(isEnabled(m_pView, ID_EDIT_PASTE));
    command(ID_EDIT_PASTE);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_PASTE);
    std::printf("<<\n%s>>\n", describeFrames(pSecond).c_str());
    platform::ClipboardStopSharing();
}

// Slides copied as a selection: on the slide group they are inserted after the given slide, on
// a slide they become miniatures a fifth of the page.
TEST_F(ShowViewClipTest, CopiedSlidesGoIntoTheSlideGroupOrBecomeMiniatures)
{
    putFrames({m_pDoc->GetSlide(2)});
    ASSERT_TRUE(IsClipboardFormatAvailable(slideFormat()));
    COleDataObject data;
    data.AttachClipboard();

    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    m_pDoc->BeginUndoStep(IDS_UNDO_PASTE);
    ASSERT_TRUE(m_pDoc->Paste(&data, m_pDoc->GetSlideGroup(), pFirst));
    ASSERT_EQ(m_pDoc->GetSlideCount(), 4);
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
    CPageFrame* pPasted = m_pDoc->GetSlide(1);
    EXPECT_NE(pPasted, m_pDoc->GetSlide(3));
    EXPECT_EQ(pPasted->GetChildCount(), m_pDoc->GetSlide(3)->GetChildCount());
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetSlideCount(), 3);

    m_pDoc->BeginUndoStep(IDS_UNDO_PASTE);
    ASSERT_TRUE(m_pDoc->Paste(&data, pFirst, nullptr));
    ASSERT_EQ(pFirst->GetChildCount(), 4);
    auto* pMiniature = dynamic_cast<CPageThumbnailFrame*>(pFirst->GetChildAt(3));
    ASSERT_NE(pMiniature, nullptr);
    WorldRect page{0, 0, 0, 0};
    m_pDoc->GetSlide(2)->GetRectAtTime(&page, nullptr);
    WorldRect rect{0, 0, 0, 0};
    pMiniature->GetRectAtTime(&rect, nullptr);
    EXPECT_TRUE(sameRect(rect, WorldRect{page.left / 5, page.top / 5, page.right / 5, page.bottom / 5}));
    EXPECT_EQ(pMiniature->GetKeepAspect(), 0);
}

// Pages pasted from another presentation bring the layouts and backgrounds this one lacks: each
// is imported into its group and applied as the target asks, in the one undo step that takes
// it all back. A page of another kind under the same format places nothing.
TEST_F(ShowViewClipTest, PastedPagesImportTheLayoutsAndBackgroundsTheyBring)
{
    CGroupFrame* pLayouts = m_pDoc->GetSlideLayoutGroup();
    CGroupFrame* pBackgrounds = m_pDoc->GetSlideBackgroundGroup();
    ASSERT_NE(m_pDoc->GetDefaultSlideLayout(), nullptr);
    ASSERT_NE(m_pDoc->GetDefaultSlideBackground(), nullptr);
    // Pages of another presentation: copies under template ids this one does not use.
    auto* pLayout = static_cast<CLayoutPageFrame*>(m_pDoc->GetDefaultSlideLayout()->Clone());
    pLayout->SetTemplateId(4242);
    auto* pBackground =
        static_cast<CBackgroundPageFrame*>(m_pDoc->GetDefaultSlideBackground()->Clone());
    pBackground->SetTemplateId(4243);
    auto* pSlide = static_cast<CPageFrame*>(m_pDoc->GetSlide(2)->Clone());
    pSlide->ChangeLayout(pLayout, 0);
    pSlide->SetBackground(pBackground);

    struct Case {
        const char* name;
        CFrame* pCopied;
        CFrame* pTarget;
        int nNewLayouts;
        int nNewBackgrounds;
        int nNewSlides;
        // A page that is no layout travels under the layout format but places nothing: the
        // paste is not taken.
        bool bPlaced;
    };
    const Case cases[] = {
        {"a layout onto a slide", pLayout, m_pSlide, 1, 0, 0, true},
        {"a background onto a slide", pBackground, m_pSlide, 0, 1, 0, true},
        {"a slide into the slide group", pSlide, m_pDoc->GetSlideGroup(), 1, 1, 1, true},
        {"a speaker-notes page onto a slide", m_pDoc->GetSpeakerNoteGroup()->GetChildAt(0),
         m_pSlide, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pCopied, nullptr);
        putFrames({c.pCopied});
        CLayoutPageFrame* pOldLayout = m_pSlide->GetLayout();
        CPageFrame* pOldBackground = m_pSlide->GetBackground();
        CLayoutPageFrame* pOldDefault = m_pDoc->GetDefaultSlideLayout();
        const int nLayouts = pLayouts->GetChildCount();
        const int nBackgrounds = pBackgrounds->GetChildCount();
        const int nSlides = m_pDoc->GetSlideCount();
        COleDataObject data;
        data.AttachClipboard();
        m_pDoc->BeginUndoStep(IDS_UNDO_PASTE);
        ASSERT_EQ(m_pDoc->Paste(&data, c.pTarget, nullptr) != 0, c.bPlaced);
        ASSERT_EQ(pLayouts->GetChildCount(), nLayouts + c.nNewLayouts);
        ASSERT_EQ(pBackgrounds->GetChildCount(), nBackgrounds + c.nNewBackgrounds);
        ASSERT_EQ(m_pDoc->GetSlideCount(), nSlides + c.nNewSlides);
        // The page that shows the import: the target slide, or the pasted one at the end.
        CPageFrame* pShows = c.nNewSlides ? m_pDoc->GetSlide(nSlides) : m_pSlide;
        if (c.nNewLayouts) {
            CFrame* pImported = pLayouts->GetChildAt(nLayouts);
            EXPECT_EQ(pImported->GetTemplateId(), 4242);
            EXPECT_EQ(pShows->GetLayout(), pImported);
            if (!c.nNewSlides) {
                EXPECT_EQ(m_pDoc->GetDefaultSlideLayout(), pImported);
            }
        } else {
            EXPECT_EQ(m_pSlide->GetLayout(), pOldLayout);
        }
        if (c.nNewBackgrounds) {
            CFrame* pImported = pBackgrounds->GetChildAt(nBackgrounds);
            EXPECT_EQ(pImported->GetTemplateId(), 4243);
            EXPECT_EQ(pShows->GetBackground(), pImported);
        } else {
            EXPECT_EQ(m_pSlide->GetBackground(), pOldBackground);
        }
        command(ID_EDIT_UNDO);
        EXPECT_EQ(pLayouts->GetChildCount(), nLayouts);
        EXPECT_EQ(pBackgrounds->GetChildCount(), nBackgrounds);
        EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides);
        EXPECT_EQ(m_pSlide->GetLayout(), pOldLayout);
        EXPECT_EQ(m_pSlide->GetBackground(), pOldBackground);
        EXPECT_EQ(m_pDoc->GetDefaultSlideLayout(), pOldDefault);
    }
    pSlide->Release();
    pBackground->Release();
    pLayout->Release();
}

// Placement codes of the selection formats for the targets of a paste.
TEST_F(ShowViewClipTest, PlacementCodesFollowFormatAndTarget)
{
    RegisterFrameClipboardFormats();
    struct Case {
        const char* name;
        UINT nFormat;
        CFrame* pTarget;
        LONG nCode;
    };
    CFrame* pSlide = m_pDoc->GetSlide(0);
    const Case cases[] = {
        {"text anywhere", CF_TEXT, pSlide, 40},
        {"frames on a slide", frameFormat(), pSlide, 24},
        {"slides on a slide", slideFormat(), pSlide, 31},
        {"slides on the slide group", slideFormat(), m_pDoc->GetSlideGroup(), 33},
        {"a layout on a slide", layoutFormat(), pSlide, 1},
        {"a background on a slide", backgroundFormat(), pSlide, 11},
        {"a background on the background group", backgroundFormat(),
         m_pDoc->GetSlideBackgroundGroup(), 15},
        {"slides on a frame", slideFormat(), m_pShape, 0},
        {"no target", frameFormat(), nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pDoc->PlacementCode(c.nFormat, c.pTarget), c.nCode) << c.name;
}

} // namespace
} // namespace viewtest
