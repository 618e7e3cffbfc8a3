// File Import through the filter file dialog in the running program: the selected file's size
// and format lines, the preview, the settings the dialog remembers, and what a damaged or a
// cancelled choice leaves of the presentation.
#include "tests/app/apptestsupport.h"
#include "tests/support/program.h"

#include "app/appids.h"
#include "controls/nbx.h"
#include "controls/selimage.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "filters/fltmanager.h"
#include "filters/fltrasterize.h"
#include "filters/ui/filterfiledialog.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/ui_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "udx/udximage.h"
#include "objects/bitmapobject.h"
#include "objects/textobject.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/commdlg.h"
#include "platform/window/testhooks.h"
#include "text/textattrset.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "views/showview.h"
#include "tests/filters/testmetafiles.h"

#include <png.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr UINT kFileNew = 33040;

void appendBytes(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// An RGB PNG of one colour (0xRRGGBB), with a resolution in pixels a metre when one is given.
Bytes writePng(int width, int height, unsigned colour, unsigned pixelsPerMetre = 0)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (pixelsPerMetre != 0) png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    Bytes row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<unsigned char>(colour >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(colour >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(colour);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The child dialog of ours inside the file dialog: the one holding our OK button.
HWND templateChild(HWND hDlg)
{
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetDlgItem(h, IDC_FLT_OK)) return h;
    return nullptr;
}

std::string textOf(HWND hChild, int nID)
{
    char text[256] = {};
    ::GetDlgItemText(hChild, nID, text, sizeof text);
    return text;
}

// The file dialog lists the folder, as typing its name and Enter does.
void openFolder(HWND hDlg, const std::string& folder)
{
    ::SetDlgItemText(hDlg, IDC_FILE_NAME, folder.c_str());
    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
}

// The file is selected in the file list, as a click does.
void selectFile(HWND hDlg, const char* name)
{
    HWND list = ::GetDlgItem(hDlg, IDC_FILE_LIST);
    LRESULT index = ::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, LB_ERR) << name;
    // The import lets several files be chosen: a click there selects the one file alone.
    if (::GetWindowLongPtr(list, GWL_STYLE) & LBS_EXTENDEDSEL) {
        ::SendMessage(list, LB_SETSEL, FALSE, -1);
        ::SendMessage(list, LB_SETSEL, TRUE, index);
    } else {
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void click(HWND hChild, int nID)
{
    ::SendMessage(hChild, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hChild, nID)));
}

int profileInt(const char* key)
{
    return static_cast<int>(GetPrivateProfileInt("Import Dialog", key, -1, AfxGetApp()->m_pszProfileName));
}

class FilterFileDialogTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        FltMgrSetFolders((platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/config") + "\\").c_str(),
                         (platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules") + "\\").c_str());
        FltMgrResetImportSettings();
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        m_pSlide = m_pDoc->GetCurrentSlide();
        ASSERT_NE(m_pSlide, nullptr);
        m_folder = platform::PathFromHost(m_hostDir);
        write("picture.png", writePng(4, 2, 0xFF0000));
    }
    void TearDown() override
    {
        ShowAppTest::TearDown();
        FltMgrSetFolders("", "");
        FltMgrResetImportSettings();
    }

    void write(const char* name, const Bytes& bytes)
    {
        std::ofstream(HostPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // What the dialog showed for a selected file.
    struct Shown {
        std::string sizeLine, formatLine;
        bool previewEnabled = false;
        bool modeEnabled = false;
    };

    // File Import: the file is selected in the dialog, what the dialog shows of it recorded, and
    // the dialog confirmed with its own OK button.
    Shown importThroughDialog(const char* name)
    {
        Shown shown;
        RunInNextDialog([&, name](HWND hDlg) {
            HWND hChild = templateChild(hDlg);
            ASSERT_NE(hChild, nullptr);
            openFolder(hDlg, m_folder);
            selectFile(hDlg, name);
            shown.sizeLine = textOf(hChild, IDC_FLT_SIZE_LINE);
            shown.formatLine = textOf(hChild, IDC_FLT_FORMAT_LINE);
            shown.previewEnabled = ::IsWindowEnabled(::GetDlgItem(hChild, IDC_FLT_PREVIEW_CHECK)) != 0;
            shown.modeEnabled = ::IsWindowEnabled(::GetDlgItem(hChild, IDC_FLT_MODE)) != 0;
            click(hChild, IDC_FLT_OK);
        });
        Command(ID_FILE_IMPORT);
        return shown;
    }

    // File Import of the file in an import mode; the dialog that mode opens after the file
    // dialog gets the step. The bitmap imported, or null.
    WBitmapObject* importInMode(const char* name, int nMode, std::function<void(HWND)> step)
    {
        RunInNextDialog([&, name, nMode](HWND hDlg) {
            HWND hChild = templateChild(hDlg);
            ASSERT_NE(hChild, nullptr);
            openFolder(hDlg, m_folder);
            selectFile(hDlg, name);
            ::SendDlgItemMessage(hChild, IDC_FLT_MODE, CB_SETCURSEL, static_cast<WPARAM>(nMode), 0);
            click(hChild, IDC_FLT_OK);
        });
        RunInNextDialog(std::move(step));
        const int nBefore = m_pSlide->GetChildCount();
        Command(ID_FILE_IMPORT);
        if (m_pSlide->GetChildCount() != nBefore + 1) return nullptr;
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
        return pFrame ? dynamic_cast<WBitmapObject*>(pFrame->GetContent()) : nullptr;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CPageFrame* m_pSlide = nullptr;
    std::string m_folder;
};

} // namespace

TEST_F(FilterFileDialogTest, ASelectedPictureIsDescribedAndImportedOntoTheCurrentSlide)
{
    const int nBefore = m_pSlide->GetChildCount();
    const Shown shown = importThroughDialog("picture.png");
    EXPECT_EQ(shown.sizeLine, "4 X 2 Millions of colours");
    EXPECT_EQ(shown.formatLine.rfind("Portable Network Graphics ", 0), 0u) << shown.formatLine;
    EXPECT_TRUE(shown.previewEnabled);
    EXPECT_TRUE(shown.modeEnabled);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    EXPECT_NE(dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild()), nullptr);
}

// A damaged file picked in the dialog: the dialog finds nothing to describe, the import reports
// the filter's error, and the presentation stays as it was.
TEST_F(FilterFileDialogTest, ADamagedFilePickedInTheDialogIsReportedAndChangesNothing)
{
    Bytes truncated = writePng(16, 16, 0x00FF00);
    truncated.resize(40);
    const struct {
        const char* name;
        Bytes bytes;
        const char* text; // the error box's text; null: any text of the filter
    } cases[] = {
        {"truncated.png", truncated, nullptr},
        // Bytes of no kind (7-bit ones would read as text).
        {"garbage.png", Bytes(64, 0xA5), "The file is damaged, or no installed filter reads its kind."},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_pDoc->SetModifiedFlag(FALSE);
        const int nBefore = m_pSlide->GetChildCount();
        const Shown shown = importThroughDialog(c.name);
        EXPECT_EQ(shown.sizeLine, "") << c.name;
        EXPECT_FALSE(shown.previewEnabled) << c.name;
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, "Import") << c.name;
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << c.name;
        if (c.text) {
            EXPECT_EQ(boxes[0].text, c.text) << c.name;
        }
        EXPECT_FALSE(boxes[0].text.empty()) << c.name;
        EXPECT_EQ(m_pSlide->GetChildCount(), nBefore) << c.name;
        EXPECT_FALSE(m_pDoc->IsModified()) << c.name;
    }
}

TEST_F(FilterFileDialogTest, CancellingTheDialogChangesNothingAndSaysNothing)
{
    const int nBefore = m_pSlide->GetChildCount();
    RunInNextDialog([&](HWND hDlg) {
        openFolder(hDlg, m_folder);
        selectFile(hDlg, "picture.png");
        click(templateChild(hDlg), IDC_FLT_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
}

// The folder, the preview box, the details and the placement chosen at one import are where the
// next import's dialog starts.
TEST_F(FilterFileDialogTest, TheDialogStartsWhereTheLastConfirmationLeftIt)
{
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        openFolder(hDlg, m_folder);
        ::CheckDlgButton(hChild, IDC_FLT_PREVIEW_CHECK, BST_CHECKED);
        click(hChild, IDC_FLT_PREVIEW_CHECK);
        click(hChild, IDC_FLT_DETAILS);
        selectFile(hDlg, "picture.png");
        click(hChild, IDC_FLT_OK);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_EQ(profileInt("Preview"), 1);
    EXPECT_EQ(profileInt("Details"), 0);
    EXPECT_EQ(profileInt("Mode"), 0);
    EXPECT_EQ(profileInt("Placement"), 1);
    char folder[MAX_PATH] = {};
    GetPrivateProfileString("Import Dialog", "Folder", "", folder, sizeof folder,
                            AfxGetApp()->m_pszProfileName);
    EXPECT_EQ(std::string(folder), m_folder);

    bool bPreviewChecked = false, bSizeLineShown = true, bSlideChosen = false;
    std::string shownFolder, detailsCaption;
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        bPreviewChecked = ::IsDlgButtonChecked(hChild, IDC_FLT_PREVIEW_CHECK) == BST_CHECKED;
        bSizeLineShown = ::IsWindowVisible(::GetDlgItem(hChild, IDC_FLT_SIZE_LINE)) != 0;
        bSlideChosen = ::IsDlgButtonChecked(hChild, IDC_FLT_PLACE_SLIDE) == BST_CHECKED;
        shownFolder = textOf(hDlg, IDC_FILE_PATH);
        detailsCaption = textOf(hChild, IDC_FLT_DETAILS);
        click(hChild, IDC_FLT_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_TRUE(bPreviewChecked);
    EXPECT_FALSE(bSizeLineShown);
    EXPECT_TRUE(bSlideChosen);
    // The user reads the folder as the host system names it.
    EXPECT_EQ(shownFolder, platform::PathForUser(m_folder));
    EXPECT_EQ(detailsCaption, "Details >>");
}

// A picture 10 wide and 40 high takes 24 of the 96 columns of the preview, centred; the empty
// preview shows its diagonals.
TEST_F(FilterFileDialogTest, ThePreviewKeepsThePictureProportions)
{
    write("tall.png", writePng(10, 40, 0xFF0000));
    std::vector<COLORREF> middleRow;
    COLORREF emptyCorner = 0, emptyCentre = 0;
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        HWND hPreview = ::GetDlgItem(hChild, IDC_FLT_PREVIEW);
        openFolder(hDlg, m_folder);
        ::CheckDlgButton(hChild, IDC_FLT_PREVIEW_CHECK, BST_CHECKED);
        click(hChild, IDC_FLT_PREVIEW_CHECK);
        ::UpdateWindow(hPreview);
        const RECT rcEmpty = ClientOnScreen(hPreview);
        emptyCorner = ScreenPixel(rcEmpty.left, rcEmpty.top);
        emptyCentre = ScreenPixel(rcEmpty.left + 47, rcEmpty.top + 40);
        selectFile(hDlg, "tall.png");
        ::UpdateWindow(hPreview);
        const RECT rc = ClientOnScreen(hPreview);
        ASSERT_EQ(rc.right - rc.left, 96);
        ASSERT_EQ(rc.bottom - rc.top, 96);
        for (int x : {35, 36, 59, 60}) middleRow.push_back(ScreenPixel(rc.left + x, rc.top + 48));
        click(hChild, IDC_FLT_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(middleRow, (std::vector<COLORREF>{window, RGB(255, 0, 0), RGB(255, 0, 0), window}));
    EXPECT_EQ(emptyCorner, RGB(0, 0, 0)) << "a diagonal starts in the corner";
    EXPECT_EQ(emptyCentre, window);
}

// A rich text file chosen in the dialog comes in as one text with its paragraphs and their
// looks, not as the codes it is written in; the intermediate copy the filter made is gone.
TEST_F(FilterFileDialogTest, ARichTextFileComesInAsStyledText)
{
    std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/styled.rtf", std::ios::binary);
    const std::string rtf{std::istreambuf_iterator<char>(in), {}};
    write("styled.rtf", Bytes(rtf.begin(), rtf.end()));
    const int nBefore = m_pSlide->GetChildCount();
    const Shown shown = importThroughDialog("styled.rtf");
    EXPECT_EQ(shown.formatLine.substr(0, 16), "Rich Text Format");
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
    auto* pText = pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(pText->GetText()), "Agenda\rPlain bold red");
    CTextStory* pStory = pText->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), 2);
    TextAttrSet title{}, body{};
    ASSERT_TRUE(pStory->Paragraph(0)->ResolveStyle(title));
    ASSERT_TRUE(pStory->Paragraph(1)->ResolveStyle(body));
    EXPECT_EQ(title.alignment, 2u) << "centred";
    EXPECT_EQ(body.alignment, 1u) << "left";

    // The filters' temporary files live in the private temporary folder.
    char folder[MAX_PATH] = {};
    ASSERT_NE(GetTempPath(sizeof folder, folder), 0u);
    WIN32_FIND_DATA found{};
    HANDLE search = FindFirstFile((std::string(folder) + "*.RTF").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// A large picture is previewed at the size the preview area draws it, not held whole.
TEST_F(FilterFileDialogTest, ThePreviewIsMadeAtTheSizeItIsDrawn)
{
    write("wide.png", writePng(1920, 960, 0x0000FF));
    LONG width = 0, height = 0;
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        openFolder(hDlg, m_folder);
        ::CheckDlgButton(hChild, IDC_FLT_PREVIEW_CHECK, BST_CHECKED);
        click(hChild, IDC_FLT_PREVIEW_CHECK);
        selectFile(hDlg, "wide.png");
        const CFilterFileDialog* pDialog = FilterFileDialogShared().pDialog;
        UdxImage* pImage = pDialog ? pDialog->GetPreviewImage() : nullptr;
        if (const MappedImage* mapped = pImage ? UdxGetImage(pImage) : nullptr) {
            width = mapped->image->width;
            height = mapped->image->height;
        }
        click(hChild, IDC_FLT_CANCEL);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 48);
}

TEST_F(FilterFileDialogTest, TheFilterInformationShowsTheFiltersOwnTexts)
{
    ASSERT_NE(m_app->GetFilterConnection().Start(), 0);
    const struct {
        LONG typeId;
        std::vector<std::string> texts;
    } cases[] = {
        {794, {"PNG import and export filter", "Reads 1 to 16-bit grey, paletted and colour images", "Version 1.0", "Vistelle"}},
        {0, {"", "", "", ""}},    // recognise by content: no filter to describe
        {4711, {"", "", "", ""}}, // a type no filter has
    };
    for (const auto& c : cases) {
        CFilterInfoDialog dialog(c.typeId, nullptr);
        ASSERT_TRUE(dialog.Create(IDD_FILTER_INFO));
        std::vector<std::string> texts;
        for (int nID : {IDC_FLT_DETAIL1, IDC_FLT_DETAIL2, IDC_FLT_DETAIL3, IDC_FLT_DETAIL4})
            texts.push_back(textOf(dialog.m_hWnd, nID));
        EXPECT_EQ(texts, c.texts) << c.typeId;
        dialog.DestroyWindow();
    }
}

// Escape pressed while a preview is made stops the preview; the dialog stays open, and the next
// Escape closes it.
TEST_F(FilterFileDialogTest, EscapeStopsAPreviewAndLeavesTheDialogOpen)
{
    LONG stopped = -1, goesOn = -1;
    bool bStillOpen = false;
    RunInNextDialog([&](HWND hDlg) {
        goesOn = CFilterFileDialog::FilterPreviewProgress(10, 0);
        ::PostMessage(hDlg, WM_KEYDOWN, VK_ESCAPE, 0);
        stopped = CFilterFileDialog::FilterPreviewProgress(20, 0);
    });
    RunInNextDialog([&](HWND hDlg) {
        bStillOpen = true;
        ::PostMessage(hDlg, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Command(ID_FILE_IMPORT);
    EXPECT_EQ(goesOn, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

// A number box's value committed, as typing it and leaving the box does.
void commitNumbox(HWND hDlg, int nID, double value, UnitType unit)
{
    ASSERT_TRUE(NbxSetValue(hDlg, nID, value, unit));
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, NBXN_COMMIT), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
}

TEST_F(FilterFileDialogTest, CropModeImportsThePartMarkedInTheCropDialog)
{
    write("wide.png", writePng(60, 30, 0x3366CC));
    double widthInches = 0;
    UnitType unitShown = 0;
    RECT selection{};
    WBitmapObject* pBitmap = importInMode("wide.png", FILTER_MODE_CROP, [&](HWND hDlg) {
        // The whole picture is marked at first, in pixels.
        EXPECT_NEAR(NbxGetValue(hDlg, IDC_CROP_WIDTH, UNIT_PIXEL), 60, 1e-6);
        EXPECT_NEAR(NbxGetValue(hDlg, IDC_CROP_HEIGHT, UNIT_PIXEL), 30, 1e-6);
        char size[64] = {};
        ::GetDlgItemText(hDlg, IDC_CROP_SIZE, size, sizeof size);
        EXPECT_STREQ(size, "5,400 bytes"); // 30 rows of 180 bytes
        // Inches of a picture without a resolution count 300 pixels to the inch.
        ::SendDlgItemMessage(hDlg, IDC_CROP_UNITS, CB_SETCURSEL, 0, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CROP_UNITS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_CROP_UNITS)));
        unitShown = NbxGetUnit(hDlg, IDC_CROP_WIDTH);
        widthInches = NbxGetValue(hDlg, IDC_CROP_WIDTH, UNIT_INCH);
        commitNumbox(hDlg, IDC_CROP_WIDTH, 25, UNIT_PIXEL);
        commitNumbox(hDlg, IDC_CROP_LEFT, 10, UNIT_PIXEL);
        // The selection goes by the control's pixels, which may hold more than one source pixel.
        SelImageGetSelection(hDlg, IDC_CROP_PICTURE, &selection);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(unitShown, UNIT_INCH);
    EXPECT_NEAR(widthInches, 0.2, 1e-6);
    EXPECT_NEAR(selection.right - selection.left + 1, 25, 1);
    EXPECT_NEAR(selection.left, 10, 1);
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetPixelWidth(), selection.right - selection.left + 1);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 30);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(FilterFileDialogTest, CancellingTheCropDialogCancelsTheImport)
{
    write("wide.png", writePng(60, 30, 0x3366CC));
    WBitmapObject* pBitmap =
        importInMode("wide.png", FILTER_MODE_CROP, [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(pBitmap, nullptr);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(FilterFileDialogTest, ResampleModeImportsThePictureSmaller)
{
    write("wide.png", writePng(60, 30, 0x3366CC));
    double heightShown = 0;
    WBitmapObject* pBitmap = importInMode("wide.png", FILTER_MODE_RESAMPLE, [&](HWND hDlg) {
        // Half the width, and the height follows while the proportions are kept.
        commitNumbox(hDlg, IDC_RESAMPLE_WIDTH_PERCENT, 50, UNIT_NONE);
        heightShown = NbxGetValue(hDlg, IDC_RESAMPLE_HEIGHT, UNIT_PIXEL);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_DOUBLE_EQ(heightShown, 15);
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetPixelWidth(), 30);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 15);
}

// A lower resolution chosen in the resample dialog stays with the picture: opening the file
// for the import does not bring back the file's own.
TEST_F(FilterFileDialogTest, TheResampledResolutionSizesTheImportedPicture)
{
    write("fine.png", writePng(60, 30, 0x3366CC, 11811)); // 300 dots an inch
    WBitmapObject* pBitmap = importInMode("fine.png", FILTER_MODE_RESAMPLE, [&](HWND hDlg) {
        commitNumbox(hDlg, IDC_RESAMPLE_WIDTH_PERCENT, 50, UNIT_NONE);
        commitNumbox(hDlg, IDC_RESAMPLE_XRES, 150, UNIT_NONE);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetPixelWidth(), 30);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 15);
    // 30 pixels at 150 dots an inch are a fifth of an inch.
    WorldRect rect{};
    m_pSlide->GetLastChild()->GetRectAtTime(&rect, nullptr);
    EXPECT_NEAR(rect.right - rect.left, 254000 / 5, 2);
    EXPECT_NEAR(rect.top - rect.bottom, 254000 / 10, 2);
}

namespace {

// The colour of a pixel of a bitmap object (x from the left, y from the top).
COLORREF bitmapPixel(WBitmapObject& bitmap, int x, int y)
{
    CBitmap* pBitmap = bitmap.GetBitmap();
    if (!pBitmap) return CLR_INVALID;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetSafeHandle());
    const COLORREF colour = GetPixel(hdc, x, y);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return colour;
}

void chooseEntry(HWND hDlg, int nID, int entry)
{
    ::SendDlgItemMessage(hDlg, nID, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
}

} // namespace

// A metafile imported resampled comes in as a bitmap: the rasterise dialog offers the picture's
// size at 300 dots an inch, the size follows a resolution preset, 24 bits leave nothing to
// dither, and the bitmap has the size and colours chosen; the choice is remembered.
TEST_F(FilterFileDialogTest, AMetafileResampledComesInAsTheBitmapTheRasteriseDialogSizes)
{
    write("picture.wmf", testmeta::RedBlueWmf(true)); // 2 by 1 inches, red left, blue right
    double width = 0, height = 0, widthAt75 = 0, heightAt75 = 0;
    bool bDitherEnabled = true, bDitherChecked = true, bControlsShown = true, bDigitsDrawn = false;
    std::string caption, sizeText;
    WBitmapObject* pBitmap = importInMode("picture.wmf", FILTER_MODE_RESAMPLE, [&](HWND hDlg) {
        char text[64] = {};
        ::GetWindowText(hDlg, text, sizeof text);
        caption = text;
        width = NbxGetValue(hDlg, IDC_RASTER_WIDTH, UNIT_NONE);
        height = NbxGetValue(hDlg, IDC_RASTER_HEIGHT, UNIT_NONE);
        chooseEntry(hDlg, IDC_RASTER_RESOLUTION_PRESET, 3); // 75 by 75
        widthAt75 = NbxGetValue(hDlg, IDC_RASTER_WIDTH, UNIT_NONE);
        heightAt75 = NbxGetValue(hDlg, IDC_RASTER_HEIGHT, UNIT_NONE);
        chooseEntry(hDlg, IDC_RASTER_DEPTH, FLT_DEPTH_24);
        bDitherEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_RASTER_OPTION_A)) != 0;
        bDitherChecked = ::IsDlgButtonChecked(hDlg, IDC_RASTER_OPTION_A) == BST_CHECKED;
        ::GetDlgItemText(hDlg, IDC_RASTER_SIZE, text, sizeof text);
        sizeText = text;
        for (int nID : {IDC_RASTER_SIZE_PRESET, IDC_RASTER_WIDTH, IDC_RASTER_HEIGHT, IDC_RASTER_RESOLUTION_PRESET,
                        IDC_RASTER_XRES, IDC_RASTER_YRES, IDC_RASTER_DEPTH, IDC_RASTER_OPTION_A, IDC_RASTER_OPTION_B,
                        IDC_RASTER_DEFAULTS, IDOK, IDCANCEL})
            bControlsShown = bControlsShown && ::IsWindowVisible(::GetDlgItem(hDlg, nID));
        // The screen shows the boxes' digits.
        ::UpdateWindow(hDlg);
        bDigitsDrawn = HasPixelOf(WindowOnScreen(::GetDlgItem(hDlg, IDC_RASTER_WIDTH)), RGB(0, 0, 0));
        Shoot("rasterise");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(caption, "Import as Bitmap");
    EXPECT_DOUBLE_EQ(width, 600);
    EXPECT_DOUBLE_EQ(height, 300);
    EXPECT_DOUBLE_EQ(widthAt75, 150);
    EXPECT_DOUBLE_EQ(heightAt75, 75);
    EXPECT_FALSE(bDitherEnabled);
    EXPECT_FALSE(bDitherChecked);
    EXPECT_EQ(sizeText, "33,750 bytes");
    EXPECT_TRUE(bControlsShown);
    EXPECT_TRUE(bDigitsDrawn);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetPixelWidth(), 150);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 75);
    EXPECT_EQ(bitmapPixel(*pBitmap, 30, 37), RGB(255, 0, 0));
    EXPECT_EQ(bitmapPixel(*pBitmap, 120, 37), RGB(0, 0, 255));
    // 150 pixels at 75 dots an inch: the picture's own two inches.
    WorldRect rect{};
    m_pSlide->GetLastChild()->GetRectAtTime(&rect, nullptr);
    EXPECT_NEAR(rect.right - rect.left, 508000, 2);
    EXPECT_NEAR(rect.top - rect.bottom, 254000, 2);
    EXPECT_EQ(GetPrivateProfileInt("Rasterize", "ResolutionPreset", -1, AfxGetApp()->m_pszProfileName), 3u);
    EXPECT_EQ(GetPrivateProfileInt("Rasterize", "Depth", -1, AfxGetApp()->m_pszProfileName), 4u);
}

TEST_F(FilterFileDialogTest, CancellingTheRasteriseDialogCancelsTheImport)
{
    write("picture.wmf", testmeta::RedBlueWmf(true));
    const int nBefore = m_pSlide->GetChildCount();
    WBitmapObject* pBitmap = importInMode("picture.wmf", FILTER_MODE_RESAMPLE,
                                          [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(pBitmap, nullptr);
    EXPECT_EQ(m_pSlide->GetChildCount(), nBefore);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

// The defaults button brings back the picture's own size at 300 dots an inch, the first depth
// and its dithering, whatever was chosen before.
TEST_F(FilterFileDialogTest, TheRasteriseDialogsDefaultsSizeThePictureAt300DotsAnInch)
{
    write("picture.wmf", testmeta::RedBlueWmf(true));
    double width = 0, height = 0;
    LRESULT resolutionEntry = -1, depthEntry = -1;
    bool bDither = false;
    importInMode("picture.wmf", FILTER_MODE_RESAMPLE, [&](HWND hDlg) {
        chooseEntry(hDlg, IDC_RASTER_RESOLUTION_PRESET, 3);
        chooseEntry(hDlg, IDC_RASTER_DEPTH, FLT_DEPTH_32);
        chooseEntry(hDlg, IDC_RASTER_SIZE_PRESET, 1); // 640 by 480
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_RASTER_DEFAULTS, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_RASTER_DEFAULTS)));
        width = NbxGetValue(hDlg, IDC_RASTER_WIDTH, UNIT_NONE);
        height = NbxGetValue(hDlg, IDC_RASTER_HEIGHT, UNIT_NONE);
        resolutionEntry = ::SendDlgItemMessage(hDlg, IDC_RASTER_RESOLUTION_PRESET, CB_GETCURSEL, 0, 0);
        depthEntry = ::SendDlgItemMessage(hDlg, IDC_RASTER_DEPTH, CB_GETCURSEL, 0, 0);
        bDither = ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_RASTER_OPTION_A)) &&
                  ::IsDlgButtonChecked(hDlg, IDC_RASTER_OPTION_A) == BST_CHECKED;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_DOUBLE_EQ(width, 600);
    EXPECT_DOUBLE_EQ(height, 300);
    EXPECT_EQ(resolutionEntry, 0);
    EXPECT_EQ(depthEntry, 0);
    EXPECT_TRUE(bDither);
}

// A metafile whose name is typed while Crop is the remembered mode still gets its crop step: the
// rasterise dialog sizes the bitmap it becomes, the crop dialog shows that bitmap and counts its
// pixels, and the part marked comes in as a bitmap of that part at the chosen resolution.
TEST_F(FilterFileDialogTest, AMetafileNamedByTypingInCropModeImportsThePartMarked)
{
    write("picture.wmf", testmeta::RedBlueWmf(true)); // 2 by 1 inches, red left, blue right
    WritePrivateProfileString("Import Dialog", "Mode", "1", AfxGetApp()->m_pszProfileName);
    LRESULT modeShown = -1;
    bool bModeEnabled = false;
    std::string rasteriseCaption;
    double widthShown = 0, heightShown = 0;
    RECT selection{};
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        ASSERT_NE(hChild, nullptr);
        openFolder(hDlg, m_folder);
        ::SetDlgItemText(hDlg, IDC_FILE_NAME, "picture.wmf");
        modeShown = ::SendDlgItemMessage(hChild, IDC_FLT_MODE, CB_GETCURSEL, 0, 0);
        bModeEnabled = ::IsWindowEnabled(::GetDlgItem(hChild, IDC_FLT_MODE)) != 0;
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    RunInNextDialog([&](HWND hDlg) {
        char text[64] = {};
        ::GetWindowText(hDlg, text, sizeof text);
        rasteriseCaption = text;
        chooseEntry(hDlg, IDC_RASTER_RESOLUTION_PRESET, 3); // 75 by 75: a 150 by 75 bitmap
        chooseEntry(hDlg, IDC_RASTER_DEPTH, FLT_DEPTH_24);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    RunInNextDialog([&](HWND hDlg) {
        widthShown = NbxGetValue(hDlg, IDC_CROP_WIDTH, UNIT_PIXEL);
        heightShown = NbxGetValue(hDlg, IDC_CROP_HEIGHT, UNIT_PIXEL);
        commitNumbox(hDlg, IDC_CROP_WIDTH, 60, UNIT_PIXEL);
        commitNumbox(hDlg, IDC_CROP_LEFT, 80, UNIT_PIXEL);
        SelImageGetSelection(hDlg, IDC_CROP_PICTURE, &selection);
        ::UpdateWindow(hDlg);
        Shoot("crop-metafile");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    const int nBefore = m_pSlide->GetChildCount();
    Command(ID_FILE_IMPORT);
    EXPECT_EQ(modeShown, FILTER_MODE_CROP);
    EXPECT_TRUE(bModeEnabled);
    EXPECT_EQ(rasteriseCaption, "Import as Bitmap");
    EXPECT_DOUBLE_EQ(widthShown, 150);
    EXPECT_DOUBLE_EQ(heightShown, 75);
    EXPECT_NEAR(selection.right - selection.left + 1, 60, 1);
    EXPECT_NEAR(selection.left, 80, 1);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
    auto* pBitmap = pFrame ? dynamic_cast<WBitmapObject*>(pFrame->GetContent()) : nullptr;
    ASSERT_NE(pBitmap, nullptr);
    const LONG width = selection.right - selection.left + 1;
    EXPECT_EQ(pBitmap->GetPixelWidth(), width);
    EXPECT_EQ(pBitmap->GetPixelHeight(), 75);
    // The part lies in the blue right half of the picture.
    for (int x : {1, static_cast<int>(width) - 2}) EXPECT_EQ(bitmapPixel(*pBitmap, x, 37), RGB(0, 0, 255)) << x;
    // Pixels at 75 dots an inch.
    WorldRect rect{};
    m_pSlide->GetLastChild()->GetRectAtTime(&rect, nullptr);
    EXPECT_NEAR(rect.right - rect.left, 254000.0 * width / 75, 2);
    EXPECT_NEAR(rect.top - rect.bottom, 254000, 2);
    EXPECT_EQ(profileInt("Mode"), FILTER_MODE_CROP);
}

// A vector picture chosen in the list comes in whole: the mode list shows Whole and is greyed,
// and a raster picture chosen after it makes the list usable again.
TEST_F(FilterFileDialogTest, AMetafileChosenInTheListGreysTheModeListAtWhole)
{
    write("picture.wmf", testmeta::RedBlueWmf(true));
    WritePrivateProfileString("Import Dialog", "Mode", "1", AfxGetApp()->m_pszProfileName);
    LRESULT modeForMetafile = -1;
    bool bEnabledForMetafile = true, bEnabledForPng = false;
    RunInNextDialog([&](HWND hDlg) {
        HWND hChild = templateChild(hDlg);
        ASSERT_NE(hChild, nullptr);
        openFolder(hDlg, m_folder);
        selectFile(hDlg, "picture.png");
        selectFile(hDlg, "picture.wmf");
        modeForMetafile = ::SendDlgItemMessage(hChild, IDC_FLT_MODE, CB_GETCURSEL, 0, 0);
        bEnabledForMetafile = ::IsWindowEnabled(::GetDlgItem(hChild, IDC_FLT_MODE)) != 0;
        selectFile(hDlg, "picture.png");
        bEnabledForPng = ::IsWindowEnabled(::GetDlgItem(hChild, IDC_FLT_MODE)) != 0;
        selectFile(hDlg, "picture.wmf");
        click(hChild, IDC_FLT_OK);
    });
    const int nBefore = m_pSlide->GetChildCount();
    Command(ID_FILE_IMPORT);
    EXPECT_EQ(modeForMetafile, FILTER_MODE_WHOLE);
    EXPECT_FALSE(bEnabledForMetafile);
    EXPECT_TRUE(bEnabledForPng);
    // No crop or rasterise step came between: the picture came in as shapes.
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
    EXPECT_TRUE(pFrame == nullptr || dynamic_cast<WBitmapObject*>(pFrame->GetContent()) == nullptr);
    EXPECT_EQ(profileInt("Mode"), FILTER_MODE_WHOLE);
}

namespace {

// The colour of a bitmap's top-left pixel.
COLORREF bitmapColour(WBitmapObject* pBitmap)
{
    CBitmap* pHandle = pBitmap->GetBitmap();
    if (!pHandle || !pHandle->m_hObject) return CLR_INVALID;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, pHandle->m_hObject);
    const COLORREF colour = ::GetPixel(dc, 0, 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

} // namespace

// A file of several pictures shows the page chooser when selected; the page chosen with it is
// the one imported (each page of the TIFF has a size of its own, each picture of the GIF the
// screen's, in a colour of its own). A file of one picture shows none. The files are written by
// Pillow.
TEST_F(FilterFileDialogTest, ThePageChosenInTheDialogIsImported)
{
    if (!testing_support::ProgramInstalled("/usr/bin/python3"))
        GTEST_SKIP() << "Debian's python3 with Pillow (python3-pil) writes the files";
    const std::string script =
        "import sys\nfrom PIL import Image\nfolder = sys.argv[1]\n"
        "Image.new('RGB', (4, 2), 'red').save(folder + '/pages.tif', save_all=True,"
        " append_images=[Image.new('RGB', (6, 3), 'blue'), Image.new('RGB', (8, 5), 'lime')])\n"
        "Image.new('RGB', (4, 2), 'red').save(folder + '/pictures.gif', save_all=True,"
        " append_images=[Image.new('RGB', (4, 2), 'blue')])\n";
    std::string output;
    ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", script, m_hostDir}, &output), 0) << output;
    struct Case {
        const char* name;
        int page; // scroll position, from 0
        bool chooserShown;
        LONG width;
        COLORREF colour;
    } cases[] = {
        {"pages.tif", 1, true, 6, RGB(0, 0, 255)},
        {"pages.tif", 2, true, 8, RGB(0, 255, 0)},
        {"pictures.gif", 1, true, 4, RGB(0, 0, 255)},
        {"picture.png", 0, false, 4, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        bool shown = false;
        RunInNextDialog([&](HWND hDlg) {
            HWND hChild = templateChild(hDlg);
            ASSERT_NE(hChild, nullptr);
            openFolder(hDlg, m_folder);
            selectFile(hDlg, c.name);
            HWND hBar = ::GetDlgItem(hChild, IDC_FLT_PAGE_BAR);
            shown = hBar && ::IsWindowVisible(hBar);
            if (shown)
                ::SendMessage(hChild, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.page), reinterpret_cast<LPARAM>(hBar));
            click(hChild, IDC_FLT_OK);
        });
        const int nBefore = m_pSlide->GetChildCount();
        Command(ID_FILE_IMPORT);
        EXPECT_EQ(shown, c.chooserShown) << c.name << " " << c.page;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.name << " " << c.page;
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetLastChild());
        auto* pBitmap = pFrame ? dynamic_cast<WBitmapObject*>(pFrame->GetContent()) : nullptr;
        ASSERT_NE(pBitmap, nullptr) << c.name;
        EXPECT_EQ(pBitmap->GetPixelWidth(), c.width) << c.name << " " << c.page;
        EXPECT_EQ(bitmapColour(pBitmap), c.colour) << c.name << " " << c.page;
        Command(ID_EDIT_UNDO);
    }
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}
