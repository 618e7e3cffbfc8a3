// The drawing scale dialog made modeless over a frame: a scale shows as the ratio of a page to a
// world distance with the first matching preset selected (or the custom entry when the units
// differ or nothing matches), typed values and presets keep the selection in step, and OK reads
// the scale the controls state.
#include "tests/views/viewtest.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/window/winuser.h"
#include "tools/drawingscaledlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace viewtest {
namespace {

class DrawingScaleTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        NbxRegisterClass();
        // The dialog's template comes from the resource library, as in the program.
        m_hFormerResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ResGetResourceInstance());
    }
    void TearDown() override
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        AfxSetResourceHandle(m_hFormerResources);
        NbxUnregisterClass();
        ViewTest::TearDown();
    }
    void open(double dScale, UnitType nScaleUnit, UnitType nRulerUnit)
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog = std::make_unique<WDrawingScaleDlg>(m_pFrame);
        m_pDialog->SetScale(dScale);
        m_pDialog->SetScaleUnit(nScaleUnit);
        m_pDialog->SetRulerUnit(nRulerUnit);
        ASSERT_TRUE(m_pDialog->Create(WDrawingScaleDlg::IDD, m_pFrame));
        Pump();
    }
    HWND dialog() { return m_pDialog->GetSafeHwnd(); }
    double value(int nId) { return NbxGetValue(dialog(), nId, -1); }
    int preset() { return static_cast<int>(::SendMessage(::GetDlgItem(dialog(), WDrawingScaleDlg::IdPresets), CB_GETCURSEL, 0, 0)); }
    // Types a value into a box: it commits and tells the dialog.
    void type(int nId, double dValue)
    {
        NbxSetValue(dialog(), nId, dValue, -1);
        ::SendMessage(dialog(), WM_COMMAND, MAKEWPARAM(nId, 15), reinterpret_cast<LPARAM>(::GetDlgItem(dialog(), nId)));
        Pump();
    }

    std::unique_ptr<WDrawingScaleDlg> m_pDialog;
    HINSTANCE m_hFormerResources = nullptr;
};

TEST_F(DrawingScaleTest, AScaleShowsAsARatioWithTheFirstMatchingPreset)
{
    struct Case {
        double dScale;
        UnitType nScaleUnit;
        UnitType nRulerUnit;
        double dPage;
        double dWorld;
        int nPreset;
    };
    const Case cases[] = {
        {0.5, UNIT_INCH, UNIT_INCH, 2, 1, 25},
        {4, UNIT_INCH, UNIT_INCH, 1, 4, 2}, // not 11, which repeats it
        {1563, UNIT_INCH, UNIT_INCH, 1, 1563, 24},
        {100, UNIT_CENTIMETRE, UNIT_METRE, 1, 1, WDrawingScaleDlg::kCustomEntry},
        {3, UNIT_INCH, UNIT_INCH, 1, 3, WDrawingScaleDlg::kCustomEntry},
    };
    for (const Case& c : cases) {
        open(c.dScale, c.nScaleUnit, c.nRulerUnit);
        EXPECT_NEAR(value(WDrawingScaleDlg::IdPage), c.dPage, 1e-9) << c.dScale;
        EXPECT_NEAR(value(WDrawingScaleDlg::IdWorld), c.dWorld, 1e-9) << c.dScale;
        EXPECT_EQ(preset(), c.nPreset) << c.dScale;
        // OK gives the same scale back.
        ASSERT_TRUE(m_pDialog->UpdateData(TRUE));
        EXPECT_NEAR(m_pDialog->GetScale(), c.dScale, 1e-9 * c.dScale) << c.dScale;
        EXPECT_EQ(m_pDialog->GetScaleUnit(), c.nScaleUnit) << c.dScale;
    }
}

TEST_F(DrawingScaleTest, TypedValuesAndPresetsKeepTheSelectionInStep)
{
    open(1, UNIT_INCH, UNIT_INCH);
    type(WDrawingScaleDlg::IdWorld, 1563);
    EXPECT_EQ(preset(), 24);
    type(WDrawingScaleDlg::IdWorld, 1536);
    EXPECT_EQ(preset(), WDrawingScaleDlg::kCustomEntry);
    // A preset chosen while the page unit differs brings the page unit back to the ruler's.
    UnitSelectUnit(dialog(), WDrawingScaleDlg::IdPageUnit, kUnitComboBox | kUnitStyleShort, UNIT_CENTIMETRE);
    HWND hPresets = ::GetDlgItem(dialog(), WDrawingScaleDlg::IdPresets);
    ::SendMessage(hPresets, CB_SETCURSEL, 10, 0);
    ::SendMessage(dialog(), WM_COMMAND, MAKEWPARAM(WDrawingScaleDlg::IdPresets, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(hPresets));
    Pump();
    EXPECT_DOUBLE_EQ(value(WDrawingScaleDlg::IdWorld), 100.0);
    ASSERT_TRUE(m_pDialog->UpdateData(TRUE));
    EXPECT_EQ(m_pDialog->GetScaleUnit(), UNIT_INCH);
    EXPECT_DOUBLE_EQ(m_pDialog->GetScale(), 100.0);
}

} // namespace
} // namespace viewtest
