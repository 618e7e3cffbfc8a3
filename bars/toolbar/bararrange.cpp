#include "bars/toolbar/bararrange.h"

#include "bars/toolbar/barframe.h"
#include "bars/toolbar/orvextoolbar.h"
#include "platform/framework/dockbar.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A bar starting within this distance of its dock bar's far end moves to a new row.
constexpr int kWrapMargin = 20;
// The overlap of neighbouring rows and of a row's start.
constexpr int kRowOverlap = 2;

const UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

BOOL sideIsVertical(UINT dockBarId) { return dockBarId == AFX_IDW_DOCKBAR_LEFT || dockBarId == AFX_IDW_DOCKBAR_RIGHT; }

// Left and right sides are compared with x and y exchanged, so rows always run along the side.
CRect transposed(const CRect& rect) { return CRect(rect.top, rect.left, rect.bottom, rect.right); }

struct BarRow {
    int height = 0;
    std::vector<std::pair<WOrvexToolBar*, CRect>> bars; // with their (transposed) rectangles
    LONG top() const { return bars.front().second.top; }
};

// The bars of one side in rows ordered by their top, each row ordered by left edge.
class SidePlacer {
public:
    SidePlacer(CFrameWnd* frame, UINT dockBarId) : m_frame(frame), m_dockBarId(dockBarId) {}

    CControlBar* DockBar() const { return m_frame->GetControlBar(m_dockBarId); }

    // The bar's rectangle in the dock bar's client coordinates (transposed for left and right).
    CRect RectOf(WOrvexToolBar* bar, BOOL useSaved) const
    {
        CRect rect = bar->m_savedDockedRect;
        if (!useSaved) {
            bar->GetWindowRect(&rect);
            if (CControlBar* dockBar = DockBar())
                dockBar->ScreenToClient(&rect);
        }
        return sideIsVertical(m_dockBarId) && rect.top != kBarNoPosition ? transposed(rect) : rect;
    }

    void Add(WOrvexToolBar* bar, BOOL useSaved)
    {
        const CRect rect = RectOf(bar, useSaved);
        auto row = m_rows.begin();
        for (; row != m_rows.end(); ++row) {
            if (rect.top < row->top()) {
                row = m_rows.insert(row, BarRow());
                break;
            }
            if (rect.top == row->top())
                break;
        }
        if (row == m_rows.end())
            row = m_rows.insert(row, BarRow());
        auto at = std::find_if(row->bars.begin(), row->bars.end(),
                               [&](const auto& entry) { return entry.second.left > rect.left; });
        row->bars.insert(at, {bar, rect});
        // A bar with no saved position has no extent to give its row.
        if (rect.top != kBarNoPosition)
            row->height = std::max(row->height, static_cast<int>(rect.Height()));
    }

    void PlaceSaved()
    {
        CControlBar* dockBar = DockBar();
        for (const BarRow& row : m_rows) {
            for (const auto& entry : row.bars) {
                WOrvexToolBar* bar = entry.first;
                if (bar->m_savedDockedRect.top == kBarNoPosition || dockBar == nullptr) {
                    BarDock(m_frame, bar, m_dockBarId, nullptr);
                } else {
                    CRect rect = bar->m_savedDockedRect;
                    dockBar->ClientToScreen(&rect);
                    BarDock(m_frame, bar, m_dockBarId, &rect);
                }
            }
        }
    }

    void Wrap()
    {
        CControlBar* dockBar = DockBar();
        if (dockBar == nullptr || !dockBar->IsWindowVisible())
            return;
        CRect client;
        dockBar->GetClientRect(&client);
        CRect window;
        dockBar->GetWindowRect(&window);
        if (window.IsRectEmpty())
            return;
        const BOOL vertical = sideIsVertical(m_dockBarId);
        const LONG farEnd = vertical ? client.bottom : client.right;
        CWnd* palette = BarPaletteOnSide(m_frame, m_dockBarId);
        for (size_t r = 0; r < m_rows.size(); ++r) {
            for (size_t i = m_rows[r].bars.size(); i-- > 0;) {
                BarRow& row = m_rows[r];
                WOrvexToolBar* bar = row.bars[i].first;
                const CRect rect = row.bars[i].second;
                // The first bar of a row has nowhere further to go.
                if (farEnd >= rect.left + kWrapMargin || i == 0)
                    continue;
                CRect target(CPoint(-kRowOverlap, row.top() + row.height), rect.Size());
                if (palette != nullptr) {
                    CRect rcPalette;
                    palette->GetWindowRect(&rcPalette);
                    dockBar->ScreenToClient(&rcPalette);
                    if (vertical)
                        rcPalette = transposed(rcPalette);
                    if (target.top > rcPalette.top && target.top < rcPalette.bottom)
                        target.OffsetRect(0, rcPalette.bottom - kRowOverlap - target.top);
                }
                if (vertical)
                    target = transposed(target);
                dockBar->ClientToScreen(&target);
                BarDock(m_frame, bar, m_dockBarId, &target);
                m_frame->RecalcLayout();
                if (palette != nullptr)
                    m_frame->RecalcLayout();
                row.bars.erase(row.bars.begin() + static_cast<std::ptrdiff_t>(i));
                if (row.bars.empty())
                    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(r));
                Add(bar, FALSE);
                // The rows changed under the walk: start this side again from the first row.
                r = static_cast<size_t>(-1);
                break;
            }
        }
    }

private:
    CFrameWnd* m_frame;
    UINT m_dockBarId;
    std::vector<BarRow> m_rows;
};

// The bars of a frame distributed to the placers of their sides and of floating.
class Arranger {
public:
    explicit Arranger(CFrameWnd* frame) : m_frame(frame)
    {
        for (UINT side : kSides)
            m_sides.emplace_back(frame, side);
    }

    void Distribute(BOOL useSaved)
    {
        BarList* list = BarListOf(m_frame);
        if (list == nullptr)
            return;
        for (WOrvexToolBar* bar : list->bars) {
            const UINT side = useSaved ? bar->m_savedDockBarId : BarDockBarId(bar->m_dockState);
            auto placer = std::find(std::begin(kSides), std::end(kSides), side);
            if (placer != std::end(kSides))
                m_sides[static_cast<size_t>(placer - std::begin(kSides))].Add(bar, useSaved);
            else
                m_floating.push_back(bar);
        }
    }

    void PlaceSaved()
    {
        for (SidePlacer& side : m_sides)
            side.PlaceSaved();
        for (WOrvexToolBar* bar : m_floating) {
            BarFloat(m_frame, bar, bar->m_savedFloatPos.x, bar->m_savedFloatPos.y, CBRS_ALIGN_TOP);
            bar->m_dockedRect = bar->m_savedDockedRect;
            bar->m_prevDockState = bar->m_savedPrevDockState;
        }
    }

    void Wrap()
    {
        for (SidePlacer& side : m_sides)
            side.Wrap();
    }

private:
    CFrameWnd* m_frame;
    std::vector<SidePlacer> m_sides;
    std::vector<WOrvexToolBar*> m_floating;
};

} // namespace

void BarApplySavedLayout(CFrameWnd* frame)
{
    if (frame == nullptr || !BarHasList(frame))
        return;
    Arranger arranger(frame);
    arranger.Distribute(TRUE);
    arranger.PlaceSaved();
}

void BarArrange(CFrameWnd* frame)
{
    BarModuleState& m = BarModule();
    if (frame == nullptr || m.arranging || !BarHasList(frame))
        return;
    m.arranging = 1;
    Arranger arranger(frame);
    arranger.Distribute(FALSE);
    arranger.Wrap();
    m.arranging = 0;
}

// ---------------------------------------------------------------------------------------------
// The colour palette bar

namespace {

CFrameWnd* paletteFrame(CWnd* palette)
{
    if (palette == nullptr)
        return nullptr;
    if (auto* bar = dynamic_cast<CControlBar*>(palette)) {
        if (CFrameWnd* site = bar->GetDockingFrame())
            return site;
    }
    return palette->GetParentFrame();
}

} // namespace

void BarSetPalette(CWnd* palette)
{
    if (CFrameWnd* frame = paletteFrame(palette))
        BarModule().framePalette[frame] = palette->m_hWnd;
}

void BarRegisterPalette(CWnd* palette)
{
    BarSetPalette(palette);
    CFrameWnd* frame = paletteFrame(palette);
    if (frame != nullptr && BarHasList(frame))
        BarArrange(frame);
}

CWnd* BarPaletteOf(CFrameWnd* frame)
{
    auto& map = BarModule().framePalette;
    auto it = map.find(frame);
    if (it == map.end() || !::IsWindow(it->second) || !::IsWindowVisible(it->second))
        return nullptr;
    return CWnd::FromHandle(it->second);
}

CWnd* BarPaletteOnSide(CFrameWnd* frame, UINT dockBarId)
{
    CWnd* palette = BarPaletteOf(frame);
    if (palette == nullptr)
        return nullptr;
    HWND hParent = ::GetParent(palette->m_hWnd);
    return hParent != nullptr && static_cast<UINT>(::GetDlgCtrlID(hParent)) == dockBarId ? palette : nullptr;
}
