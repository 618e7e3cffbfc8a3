// A presentation made with the user's tools and commands is saved, closed and opened again, and
// every slide draws exactly as it drew before the save: text frames and graphic text with each
// character change of the text bar, and shapes.
#include "tests/app/apptestsupport.h"

#include "controls/fontbox.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "tools/showtool.h"
#include "tools/toolids.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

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

    // The pixels of every slide in the view (shot as <phase>-slide<n>), zoomed to its page with nothing selected, slide
    // after slide from the first.
    std::vector<std::vector<COLORREF>> drawing(const char* phase)
    {
        std::vector<std::vector<COLORREF>> slides;
        CShowView* pView = view();
        if (!pView)
            return slides;
        Command(ID_SELECT_TOOL);
        const int nCount = pView->GetDocument()->GetSlideCount();
        for (int i = 1; i < nCount; ++i)
            Command(ID_PAGE_PREVIOUS);
        for (int i = 0; i < nCount; ++i) {
            if (i > 0)
                Command(ID_PAGE_NEXT);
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
            slides.push_back(std::move(pixels));
            Shoot((phase + std::string("-slide") + std::to_string(i + 1)).c_str());
        }
        return slides;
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

    const std::string file = HostPath("roundtrip.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(MainFrame()->GetActiveChildView(), nullptr);
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_OPEN);
    ASSERT_NE(view(), nullptr);

    const std::vector<std::vector<COLORREF>> after = drawing("opened");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(after[i].size(), before[i].size());
        size_t nDiffer = 0;
        for (size_t p = 0; p < before[i].size(); ++p)
            nDiffer += before[i][p] != after[i][p];
        EXPECT_EQ(nDiffer, 0u) << "pixels of slide " << i + 1 << " differ after reopening";
    }
    EXPECT_EQ(Exit(), 0);
}

} // namespace
