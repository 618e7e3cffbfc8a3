// The colour control tests: a host window standing in for a colour dialog (it logs the
// control's notifications and answers the request for its colour), and colour controls made on
// it in a mode.
#pragma once

#include "colourui/colorctrl.h"
#include "tests/colourui/colourui_fixture.h"

#include <vector>

namespace colouruitest {

class ColorCtrlTest : public ColourUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A control with the item id over the rectangle of the host, set up on the test context,
    // in the mode (none for 0), painted. Null when it cannot be made.
    HWND make(int id, RECT area, int mode, const PalListSetup* record = nullptr);
    ColorCtrlState& state(HWND control) const { return *ClrCtrlGetState(control); }
    // The host's notifications of a message, as (wParam, lParam); forgets them.
    std::vector<std::pair<WPARAM, LPARAM>> taken(UINT message);
    // The colour the host hands out for CCM_GETNAMEDCOLOR.
    static void setHostColour(const ColorValue& colour, const char* name);
    // Where the host forwards a CCM_DROP it gets (null: nowhere).
    static void setDropTarget(HWND list);

    HWND m_host = nullptr;
};

// Count grey RGB colours, of levels 0, 1, 2 and so on.
std::vector<ColorValue> Greys(int count);

// A colour's components and model, for comparisons that print well.
struct Components {
    int model;
    int b8, b9, b10, b11;
    bool operator==(const Components& o) const
    {
        return model == o.model && b8 == o.b8 && b9 == o.b9 && b10 == o.b10 && b11 == o.b11;
    }
};
Components components(const ColorValue& colour);
void PrintTo(const Components& c, std::ostream* os);

// The red, green and blue of a screen pixel are each within the tolerance of the expected ones.
::testing::AssertionResult near(COLORREF actual, int red, int green, int blue, int tolerance = 3);

} // namespace colouruitest
