#include "dialogs/pagesetuppreview.h"

#include "document/pageformat.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

constexpr LONG kInch = 254000;

class PageSetupPreviewTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        m_pPreview = new CPageSetupPreview;
        ASSERT_TRUE(m_pPreview->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &m_owner));
        m_pPreview->InitResolution();
    }
    void TearDown() override
    {
        // The frame window deletes itself with its window.
        if (::IsWindow(m_pPreview->m_hWnd))
            m_pPreview->DestroyWindow();
        DialogsFixture::TearDown();
    }
    COLORREF Pixel(int x, int y) const
    {
        POINT pt = {x, y};
        ::ClientToScreen(m_pPreview->m_hWnd, &pt);
        HDC hdc = ::GetDC(nullptr);
        const COLORREF colour = ::GetPixel(hdc, pt.x, pt.y);
        ::ReleaseDC(nullptr, hdc);
        return colour;
    }

    CPageSetupPreview* m_pPreview = nullptr;
};

TEST_F(PageSetupPreviewTest, LetterPageAtOneTenthCentredWithMarginsInStepsOfTwo)
{
    ASSERT_EQ(::GetDeviceCaps(::GetDC(nullptr), LOGPIXELSX), 96);
    CPageFormat letter(0, 0, 0, 85 * kInch / 10, 11 * kInch);
    letter.SetMargins(kInch, kInch / 2, kInch, 0);
    m_pPreview->ShowFormat(letter);
    const RECT page = m_pPreview->GetPageRect();
    EXPECT_EQ(page.left, 59);
    EXPECT_EQ(page.top, 22);
    EXPECT_EQ(page.right, 141);
    EXPECT_EQ(page.bottom, 128);
    const RECT margins = m_pPreview->GetMarginRect();
    EXPECT_EQ(margins.left, 59 + 8) << "one inch: 2 x 4 (4.8 truncated)";
    EXPECT_EQ(margins.top, 22 + 4) << "half an inch: 2 x 2 (2.4 truncated)";
    EXPECT_EQ(margins.right, 141 - 8);
    EXPECT_EQ(margins.bottom, 128) << "a zero margin lies on the page outline";

    const COLORREF shadow = ::GetSysColor(COLOR_APPWORKSPACE) & 0xFFFFFF;
    const struct {
        const char* name;
        int x, y;
        COLORREF colour;
    } pixels[] = {
        {"page outline", 59, 60, RGB(0, 0, 0)},
        {"page inside", 62, 60, RGB(255, 255, 255)},
        {"shadow right of the page", 142, 60, shadow},
        {"shadow below the page", 100, 129, shadow},
        {"shadow starts 3 pixels down", 142, 24, ::GetPixel(::GetDC(nullptr), 0, 0) == shadow ? shadow : Pixel(10, 10)},
        {"dashed margin line starts black", 67, 26, RGB(0, 0, 0)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(Pixel(p.x, p.y) & 0xFFFFFF, p.colour) << p.name;
}

TEST_F(PageSetupPreviewTest, OversizedPagesAndMarginsAreNotLimited)
{
    m_pPreview->SetPageSize(25.0 * kInch, 20.0 * kInch);
    EXPECT_EQ(m_pPreview->GetPageRect().left, -20);
    EXPECT_EQ(m_pPreview->GetPageRect().top, -21);
    m_pPreview->SetMargins(12 * kInch, 12 * kInch, 0, 0);
    EXPECT_GT(m_pPreview->GetMarginRect().top, m_pPreview->GetMarginRect().bottom) << "crossed over";
}

} // namespace
