// A presentation made with the user's tools and commands is saved, closed and opened again, and
// every slide draws exactly as it drew before the save: text frames and graphic text with each
// character change of the text bar, and shapes; lines, an imported picture and metafile, a sound
// clip, slides of another layout, the speaker notes and a master formatted by the user.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "controls/fontbox.h"
#include "dialogs/collectionproppage.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/orvexwizard.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/media/medianame.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/waveeditwnd.h"
#include "platform/framework/frameworkids.h"
#include "platform/gdi/metafile.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "views/showtool.h"
#include "views/showview.h"
#include "views/thumbnailview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
// The template id of the first master; View > Master 1 to 3 show the masters 9150 to 9152.
constexpr LONG kFirstMasterId = 9150;

class RoundTripTest : public ShowAppTest {
protected:
    CShowView* view() const { return dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView()); }

    // A point of the view's client area, as fractions of its width and height.
    POINT at(double fx, double fy) const
    {
        RECT client{};
        ::GetClientRect(view()->m_hWnd, &client);
        return POINT{static_cast<LONG>(client.right * fx), static_cast<LONG>(client.bottom * fy)};
    }
    void press(POINT p)
    {
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(view()->m_hWnd, p.x, p.y);
        Command(0);
    }
    void release(POINT p)
    {
        testing_support::MouseRelease(view()->m_hWnd, p.x, p.y);
        Command(0);
    }
    void click(POINT p)
    {
        press(p);
        release(p);
    }
    void drag(POINT from, POINT to)
    {
        press(from);
        for (POINT p : {POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, to}) {
            testing_support::MouseMoveTo(view()->m_hWnd, p.x, p.y);
            Command(0);
        }
        release(to);
    }
    // A drag with the select tool: the press starts a tracking loop that takes the moves and
    // the release, so they are all queued before the program runs.
    void dragSelected(POINT from, POINT to)
    {
        Command(ID_SELECT_TOOL);
        testing_support::PassDoubleClickTime();
        const HWND hView = view()->m_hWnd;
        testing_support::MousePress(hView, from.x, from.y);
        testing_support::MouseMoveTo(hView, (from.x + to.x) / 2, (from.y + to.y) / 2);
        testing_support::MouseMoveTo(hView, to.x, to.y);
        testing_support::MouseRelease(hView, to.x, to.y);
        Command(0);
    }
    void type(const char* text)
    {
        testing_support::KeyText(text);
        Command(0);
    }
    void key(int vk)
    {
        testing_support::KeyStroke(vk);
        Command(0);
    }
    // Types into the text at the point (a placeholder), or a new text there, with the text tool.
    void typeAt(POINT p, const char* text)
    {
        Command(ID_TOOL_TEXT);
        click(p);
        type(text);
        key(VK_ESCAPE);
    }
    // The select tool picks the object at the point alone.
    void selectAt(POINT p)
    {
        Command(ID_SELECT_TOOL);
        click(p);
    }
    void size(int points)
    {
        ASSERT_TRUE(FontSizeComboSelect(points));
        Command(kFontSizeCommand);
    }

    // The pixels of the active view's page (shot as `shot`), zoomed to the page with nothing
    // selected.
    std::vector<COLORREF> pagePixels(const std::string& shot)
    {
        CShowView* pView = view();
        if (!pView)
            return {};
        Command(ID_SELECT_TOOL);
        if (CFrameSelection* pSelection = pView->GetSelection()) {
            pSelection->DeselectAll(1);
            pSelection->EndChange();
        }
        Command(ID_ZOOM_TO_PAGE);
        ::RedrawWindow(pView->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        platform::WinPumpMessages();
        const RECT rect = ClientOnScreen(pView->m_hWnd);
        std::vector<COLORREF> pixels;
        HDC hdc = ::GetDC(nullptr);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(nullptr, hdc);
        Shoot(shot.c_str());
        return pixels;
    }
    // Turns the slide view back to the first slide.
    void firstSlide()
    {
        Command(ID_SELECT_TOOL);
        for (int i = 1; i < view()->GetDocument()->GetSlideCount(); ++i)
            Command(ID_PAGE_PREVIOUS);
    }
    // The pixels of every slide in the view (shot as <phase>-slide<n>), slide after slide from
    // the first.
    std::vector<std::vector<COLORREF>> drawing(const char* phase)
    {
        std::vector<std::vector<COLORREF>> slides;
        if (!view())
            return slides;
        firstSlide();
        const int nCount = view()->GetDocument()->GetSlideCount();
        for (int i = 0; i < nCount; ++i) {
            if (i > 0)
                Command(ID_PAGE_NEXT);
            slides.push_back(pagePixels(phase + std::string("-slide") + std::to_string(i + 1)));
        }
        return slides;
    }
    // Saves the presentation under the name, closes it and opens the file again.
    void saveCloseAndOpen(const char* name)
    {
        const std::string file = HostPath(name);
        TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
        Command(ID_FILE_SAVE_AS);
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(MainFrame()->GetActiveChildView(), nullptr);
        TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
        Command(ID_FILE_OPEN);
        ASSERT_NE(view(), nullptr);
    }
    static void expectSame(const std::vector<std::vector<COLORREF>>& before,
                           const std::vector<std::vector<COLORREF>>& after, const char* what)
    {
        ASSERT_EQ(after.size(), before.size()) << what;
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[i].size(), before[i].size()) << what << " " << i + 1;
            size_t nDiffer = 0;
            for (size_t p = 0; p < before[i].size(); ++p)
                nDiffer += before[i][p] != after[i][p];
            EXPECT_EQ(nDiffer, 0u) << "pixels of " << what << " " << i + 1 << " differ after reopening";
        }
    }
};

TEST_F(RoundTripTest, EverySlideDrawsAsBeforeAfterSaveCloseAndOpen)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    ASSERT_NE(view(), nullptr);
    Command(ID_ZOOM_TO_PAGE);

    // Each kind of text, typed with its tool, then changed as a whole with the select tool by
    // one command of the text bar (a size chosen in the size box, or a style or alignment).
    struct Change {
        UINT nCommand;
        int nSize;
    };
    const Change changes[] = {{kFontSizeCommand, 48}, {ID_TEXT_BOLD, 0}, {ID_TEXT_ITALIC, 0},
                              {ID_TEXT_UNDERLINE, 0}, {ID_TEXT_ALIGN_CENTRE, 0}};
    double y = 0.12;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.nCommand);
        Command(ID_TOOL_GRAPHIC_TEXT);
        click(at(0.22, y));
        type("Hello World");
        key(VK_ESCAPE);
        selectAt(at(0.24, y));
        if (change.nSize)
            size(change.nSize);
        else
            Command(change.nCommand);

        Command(ID_TOOL_TEXT);
        drag(at(0.52, y - 0.05), at(0.80, y + 0.05));
        type("Text frame");
        key(VK_ESCAPE);
        selectAt(at(0.54, y - 0.03));
        if (change.nSize)
            size(change.nSize);
        else
            Command(change.nCommand);
        y += 0.13;
    }

    // Shapes.
    Command(ID_TOOL_RECTANGLE);
    drag(at(0.20, 0.80), at(0.35, 0.92));
    Command(ID_TOOL_ELLIPSE);
    drag(at(0.50, 0.80), at(0.65, 0.92));

    const std::vector<std::vector<COLORREF>> before = drawing("saved");
    ASSERT_FALSE(before.empty());
    saveCloseAndOpen("roundtrip.vst");
    expectSame(before, drawing("opened"), "slide");
    EXPECT_EQ(Exit(), 0);
}

// Every other kind of object a user puts into a presentation: lines drawn with the freehand tool,
// a star, a picture and a metafile imported, a sound clip, a new sound, a shape of the shape
// library, fills and outlines changed, slides inserted with another layout,
// the speaker notes of a slide and the master's title and body formatted. The slides, the notes
// page and the master draw as before after save, close and open.
TEST_F(RoundTripTest, EveryKindOfObjectDrawsAsBeforeAfterSaveCloseAndOpen)
{
    ASSERT_TRUE(Start());
    UseProgramFilters();
    MciResetFileNames();
    Command(kFileNew);
    ASSERT_NE(view(), nullptr);
    CShowDoc* pDoc = view()->GetDocument();
    Command(ID_ZOOM_TO_PAGE);

    // A freehand line, a straight line (a click, then a click where it ends) and a star.
    Command(ID_TOOL_FREEHAND);
    drag(at(0.10, 0.20), at(0.30, 0.35));
    Command(ID_TOOL_FREEHAND);
    click(at(0.10, 0.45));
    click(at(0.35, 0.40));
    Command(ID_TOOL_STAR);
    drag(at(0.62, 0.12), at(0.80, 0.32));

    // A picture with transparent parts and a metafile, imported with File > Import; each comes
    // in selected in the middle of the slide, and is dragged from there to a place of its own.
    auto children = [pDoc] { return pDoc->GetSlide(0)->GetChildCount(); };
    int nChildren = children();
    const std::string png = HostPath("picture.png");
    std::vector<unsigned> argb(48 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            argb[y * 48 + x] = x < 16 ? 0xFFCC2020u : x < 32 ? 0x00000000u : 0x802040C0u + static_cast<unsigned>(y);
    ASSERT_TRUE(testing_support::WriteRgbaPngFile(png, 48, 24, argb));
    TypeNameInNextFileDialog(platform::PathFromHost(png).c_str());
    Command(ID_FILE_IMPORT);
    ASSERT_EQ(children(), ++nChildren) << "the picture is imported";
    dragSelected(at(0.50, 0.50), at(0.25, 0.75));
    const std::string emf = HostPath("drawing.emf");
    {
        const RECT frame{0, 0, 4000, 2000}; // 4 by 2 cm
        HDC hMeta = ::CreateEnhMetaFile(nullptr, platform::PathFromHost(emf).c_str(), &frame, nullptr);
        ASSERT_NE(hMeta, nullptr);
        HBRUSH hBrush = ::CreateSolidBrush(RGB(0x20, 0xA0, 0x40));
        HGDIOBJ hOld = ::SelectObject(hMeta, hBrush);
        ::Rectangle(hMeta, 0, 0, 150, 75);
        ::Ellipse(hMeta, 20, 10, 130, 65);
        ::SelectObject(hMeta, hOld);
        ::DeleteObject(hBrush);
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(hMeta));
    }
    TypeNameInNextFileDialog(platform::PathFromHost(emf).c_str());
    Command(ID_FILE_IMPORT);
    ASSERT_EQ(children(), ++nChildren) << "the metafile is imported";
    dragSelected(at(0.50, 0.50), at(0.70, 0.72));

    // A sound: Insert > Media Clip of a wave file.
    const std::string wave = HostPath("chime.wav");
    testing_support::WriteHostFile(wave, testing_support::WaveFileBytes(8, 1, 11025, std::string(2205, '\x90')));
    TypeNameInNextFileDialog(platform::PathFromHost(wave).c_str());
    Command(ID_INSERT_MEDIA_CLIP);
    ASSERT_EQ(children(), ++nChildren) << "the clip is placed";
    // A new sound, its editor closed again as it opened, and a shape of the shape library.
    Command(ID_SOUND_NEW);
    ASSERT_EQ(children(), ++nChildren) << "the sound is placed";
    if (WWaveEditWindow* pEditor = SndEditorWindow()) {
        platform::WinTestAnswerMessageBoxOnce(nullptr, IDNO);
        pEditor->SendMessage(WM_CLOSE);
        platform::WinPumpMessages();
    }
    ASSERT_EQ(SndEditorWindow(), nullptr);
    Command(ID_LIBRARY_SHAPE_FIRST + 3);
    drag(at(0.40, 0.12), at(0.50, 0.28));
    ASSERT_EQ(children(), ++nChildren) << "the library shape is placed";
    // Fills and outlines changed: the star grey with a thick outline, the library shape given a
    // fountain fill in the fountain dialog.
    selectAt(at(0.74, 0.20));
    ASSERT_EQ(view()->GetSelection()->GetChildCount(), 1) << "the star is picked";
    Command(ID_FILL_GREY);
    Command(ID_OUTLINE_WIDTH_8PT);
    selectAt(at(0.45, 0.18));
    ASSERT_EQ(view()->GetSelection()->GetChildCount(), 1) << "the library shape is picked";
    RunInNextDialog([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
    Command(ID_FILL_FOUNTAIN);

    // Two slides after it with another layout of the shared collection, picked in the wizard.
    RunInNextDialog([pDoc](HWND hWizard) {
        auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
        ASSERT_NE(pWizard, nullptr);
        TypeInNumbox(pWizard->GetInsertPage()->m_hWnd, CInsertSlidesPage::IDC_COUNT, "2");
        pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
        CLayoutPropPage* pLayouts = pWizard->GetLayoutPage();
        ::SendDlgItemMessage(pLayouts->m_hWnd, CLayoutPropPage::IDC_SHARED_LAYOUTS, BM_CLICK, 0, 0);
        CGroupPageFrame* pGallery = pDoc->GetSlideLayoutGallery();
        CGroupFrame* pShown = pLayouts->GetSortView()->GetPageGroup();
        ASSERT_NE(pGallery, nullptr);
        const LONG nOwn = pDoc->GetSlide(0)->GetLayout()->GetTemplateId();
        for (int i = 0; i < pGallery->GetChildCount(); ++i) {
            if (pGallery->GetChildAt(i)->GetTemplateId() != nOwn) {
                pShown->GetOwnSelection()->DeselectAll(0);
                pShown->GetOwnSelection()->Select(pGallery->GetChildAt(i), 1, 0, 1);
                break;
            }
        }
        pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
    });
    Command(ID_INSERT_SLIDES);
    ASSERT_EQ(pDoc->GetSlideCount(), 3);
    EXPECT_NE(pDoc->GetSlide(1)->GetLayout()->GetTemplateId(), pDoc->GetSlide(0)->GetLayout()->GetTemplateId());
    // The second slide's title and body typed into their placeholders.
    firstSlide();
    Command(ID_PAGE_NEXT);
    typeAt(at(0.50, 0.20), "Results");
    typeAt(at(0.50, 0.45), "Sales\rCosts");

    // The speaker notes of the first slide, typed into the notes placeholder of its notes page.
    firstSlide();
    Command(ID_VIEW_SPEAKER_NOTES);
    typeAt(at(0.50, 0.72), "What to say");
    // The title of the master the new slides follow made bold and its body italic in the master
    // view (the master view offers no drawing tools).
    ASSERT_NE(pDoc->GetSlide(1)->GetMaster(), nullptr);
    const UINT nMasterView = ID_VIEW_MASTER1 + static_cast<UINT>(pDoc->GetSlide(1)->GetMaster()->GetTemplateId() - kFirstMasterId);
    Command(nMasterView);
    Command(ID_ZOOM_TO_PAGE);
    selectAt(at(0.50, 0.20));
    ASSERT_EQ(view()->GetSelection()->GetChildCount(), 1) << "the master's title is picked";
    Command(ID_TEXT_BOLD);
    selectAt(at(0.50, 0.45));
    ASSERT_EQ(view()->GetSelection()->GetChildCount(), 1) << "the master's body is picked";
    Command(ID_TEXT_ITALIC);
    Command(ID_VIEW_SLIDE);

    // Slides, then the first slide's notes page and the master.
    auto pages = [&](const char* phase) {
        std::vector<std::vector<COLORREF>> drawn = drawing(phase);
        firstSlide();
        Command(ID_VIEW_SPEAKER_NOTES);
        drawn.push_back(pagePixels(phase + std::string("-notes")));
        Command(nMasterView);
        drawn.push_back(pagePixels(phase + std::string("-master")));
        Command(ID_VIEW_SLIDE);
        return drawn;
    };
    const std::vector<std::vector<COLORREF>> before = pages("saved");
    ASSERT_EQ(before.size(), 5u);
    saveCloseAndOpen("everything.vst");
    // The sound draws nothing in the slide view: the first slide holds as many objects as before.
    EXPECT_EQ(view()->GetDocument()->GetSlide(0)->GetChildCount(), nChildren);
    expectSame(before, pages("opened"), "page (slides, then notes and master)");
    EXPECT_EQ(Exit(), 0);
}

} // namespace
