// Graphic text made from pasted runs of formatted text.
#include "objects/graphictext.h"

#include "fills/fillhandle.h"
#include "graphics/graphicexchange.h"
#include "objects/geotext.h"
#include "text/textattrset.h"

#include <memory>
#include <string>

namespace {

// The style word's groups a pasted run sets as a whole: face, the bars, position and capitals.
constexpr DWORD kStyleMarks = kTxtMarkFace | kTxtMarkUnderline | kTxtMarkOverline | kTxtMarkStrike |
                              kTxtMarkPosition | kTxtMarkCapitals;

} // namespace

WGraphicText* WGraphicText::FromRuns(const std::vector<GraphicTextRun>& runs)
{
    std::string text;
    for (const GraphicTextRun& run : runs)
        text += run.text;
    auto* pGeometry = new WGeoText(POINT{0, 0}, text.c_str());
    LONG nStart = 0;
    for (const GraphicTextRun& run : runs) {
        const LONG nEnd = nStart + static_cast<LONG>(run.text.size());
        TextAttrSet set{};
        if (run.given & GraphicTextRun::GivenFont) {
            set.marks |= kTxtMarkFont;
            set.font = run.font;
        }
        if (run.given & GraphicTextRun::GivenStyle) {
            set.marks |= kStyleMarks;
            set.styleWord = run.style;
        }
        if (run.given & GraphicTextRun::GivenSize) {
            set.marks |= kTxtMarkSize;
            set.size = run.size;
        }
        // The text engine keeps a copy of the fill.
        std::unique_ptr<WFillHandle> pFill;
        if (run.given & GraphicTextRun::GivenColour) {
            pFill.reset(WFillHandle::WFillHandleFromColor(&run.colour));
            set.fill = pFill.get();
            if (pFill)
                set.marks |= kTxtMarkFill;
        }
        if (set.marks)
            (void)pGeometry->SetRangeAttributes(nStart, nEnd, set);
        nStart = nEnd;
    }
    auto* pText = new WGraphicText(pGeometry);
    pText->InitAttributes(nullptr, nullptr);
    return pText;
}
