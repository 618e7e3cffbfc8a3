// The tool bars' recent-colour pickers in the running application, on the format bar with the
// program's colour context: the shared ring of recent colours, palette entries and custom
// colours kept in step across pickers; and the empty frame window a bar places.
#include "tests/app/apptestsupport.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "colour/palette.h"
#include "dialogs/recentcolourpicker.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kFormatBar = 518;

class RecentColourTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        RecentColourResetState();
        ASSERT_TRUE(Start());
        m_pContext = m_app->m_pColorContext;
        ASSERT_NE(m_pContext, nullptr);
        ASSERT_GT(PalGetCount(m_pContext, PalGetType(m_pContext)), 8);
    }
    void TearDown() override
    {
        m_items.clear();
        ShowAppTest::TearDown();
    }
    // A picker on the format bar with the program's palette.
    CRecentColourPicker* NewPicker()
    {
        auto* pPicker = static_cast<CRecentColourPicker*>(CRecentColourPicker::Make());
        m_items.emplace_back(pPicker);
        pPicker->SetPalette(m_pContext);
        pPicker->Attach(BarFindById(kFormatBar, nullptr), TRUE, 904, 32901, 0, 0, 10, 2);
        EXPECT_NE(pPicker->m_hWnd, nullptr);
        return pPicker;
    }
    ColorValue Entry(int index) const
    {
        ColorValue colour{};
        EXPECT_TRUE(PalGetEntry(m_pContext, PalGetType(m_pContext), index, &colour, nullptr, 0));
        return colour;
    }
    static bool Same(const ColorValue& a, const ColorValue& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static ColorValue ColourOf(const CRecentColourPicker* pPicker)
    {
        ColorValue colour{};
        pPicker->GetColour(&colour);
        return colour;
    }

    ColorContext* m_pContext = nullptr;
    std::vector<std::unique_ptr<WToolBarItem>> m_items;
};

TEST_F(RecentColourTest, TheRingShowsItsFourValuesFromTheRingIndex)
{
    for (int value : {1, 2, 3, 4})
        CRecentColourPicker::AddRecent(value);
    RecentColourState().ringIndex = 2;
    EXPECT_EQ(CRecentColourPicker::RecentValues(), (std::vector<int>{3, 4, 1, 2}));
    CRecentColourPicker* pPicker = NewPicker();
    EXPECT_EQ(pPicker->GetRecentValues(), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(pPicker->GetDlgCtrlID(), CRecentColourPicker::kControlId);
    Shoot("pickers");
}

TEST_F(RecentColourTest, APaletteEntryChosenInOnePickerIsCurrentInEveryPicker)
{
    CRecentColourPicker* pFirst = NewPicker();
    CRecentColourPicker* pSecond = NewPicker();
    pFirst->SetValue(7, TRUE);
    EXPECT_EQ(pSecond->GetValue(), 7);
    EXPECT_TRUE(Same(ColourOf(pFirst), Entry(7)));
    const std::vector<int> recent = CRecentColourPicker::RecentValues();
    EXPECT_EQ(recent.back(), 7);
    pFirst->SetValue(7, TRUE);
    EXPECT_EQ(CRecentColourPicker::RecentValues(), recent); // not added twice
}

TEST_F(RecentColourTest, AColourFromTheDialogOutsideThePaletteBecomesACustomValueOfEveryPicker)
{
    CRecentColourPicker* pFirst = NewPicker();
    CRecentColourPicker* pSecond = NewPicker();
    ColorValue odd{ClrModelRGB, static_cast<WORD>(PalGetType(m_pContext)), 0, {1, 2, 3, 0}};
    ASSERT_LT(PalFindColor(m_pContext, odd.paletteType, &odd, nullptr, 0), 0);
    pFirst->TakeColour(odd);
    for (CRecentColourPicker* pPicker : {pFirst, pSecond}) {
        const int value = pPicker->GetValue();
        EXPECT_GE(value, CRecentColourPicker::kPaletteValues);
        const ColorValue* pData = CRecentColourPicker::ColourOfData(pPicker->GetValueData(value));
        ASSERT_NE(pData, nullptr);
        EXPECT_TRUE(Same(*pData, odd));
        EXPECT_TRUE(Same(ColourOf(pPicker), odd));
    }
    EXPECT_EQ(CRecentColourPicker::RecentValues().back(), pFirst->GetValue());

    // A picker made later learns the colour from the others when it first draws it.
    CRecentColourPicker* pThird = NewPicker();
    pThird->UpdateWindow();
    platform::WinPumpMessages();
    EXPECT_TRUE(Same(ColourOf(pThird), odd));
}

TEST_F(RecentColourTest, AColourFromTheDialogInThePaletteIsAddedToTheRingEvenWhenRecent)
{
    CRecentColourPicker* pFirst = NewPicker();
    CRecentColourPicker* pSecond = NewPicker();
    pFirst->SetValue(5, TRUE);
    pFirst->TakeColour(Entry(5));
    EXPECT_EQ(pSecond->GetValue(), 5);
    const std::vector<int> recent = CRecentColourPicker::RecentValues();
    EXPECT_EQ(recent[2], 5);
    EXPECT_EQ(recent[3], 5);
}

TEST_F(RecentColourTest, TheFrameWindowIsAnEmptyTransparentChildOfTheBar)
{
    std::unique_ptr<WToolBarItem> pItem(CToolBarFrameWnd::Make());
    WOrvexToolBar* pBar = BarFindById(kFormatBar, nullptr);
    pItem->Attach(pBar, TRUE, 33014, 0, 0, 0, 0, 0);
    auto* pFrame = dynamic_cast<CToolBarFrameWnd*>(pItem.get());
    ASSERT_NE(pFrame->m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(pFrame->m_hWnd), pBar->m_hWnd);
    EXPECT_NE(::GetWindowLong(pFrame->m_hWnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    RECT rect{};
    ::GetClientRect(pFrame->m_hWnd, &rect);
    EXPECT_EQ(rect.right, CToolBarFrameWnd::kWidth);
    EXPECT_EQ(rect.bottom, CToolBarFrameWnd::kHeight);
}

} // namespace
