#include "dialogs/recentcolourpicker.h"

#include "bars/toolbar/orvextoolbar.h"
#include "colour/palette.h"
#include "colourui/colourui.h"
#include "foundation/res.h"

#include <algorithm>
#include <cstring>

namespace {

// The other listed pickers, copied: what they are told can reach back into the list.
std::vector<CRecentColourPicker*> othersOf(const CRecentColourPicker* self)
{
    std::vector<CRecentColourPicker*> out;
    for (CRecentColourPicker* p : RecentColourState().pickers)
        if (p != self && p->m_hWnd != nullptr)
            out.push_back(p);
    return out;
}

} // namespace

RecentColourShared& RecentColourState()
{
    static RecentColourShared s;
    return s;
}

void RecentColourResetState()
{
    RecentColourState() = RecentColourShared{};
}

// ---------------------------------------------------------------------------------------------
// The shared ring and the colour data

std::vector<int> CRecentColourPicker::RecentValues()
{
    const RecentColourShared& s = RecentColourState();
    return std::vector<int>(s.ring + s.ringIndex, s.ring + s.ringIndex + kRecent);
}

void CRecentColourPicker::AddRecent(int value)
{
    RecentColourShared& s = RecentColourState();
    s.ring[s.ringIndex] = value;
    s.ring[s.ringIndex + kRecent] = value;
    s.ringIndex = (s.ringIndex + 1) % kRecent;
}

const ColorValue* CRecentColourPicker::ColourOfData(DWORD data)
{
    const auto& colours = RecentColourState().colours;
    auto it = colours.find(data);
    return it == colours.end() ? nullptr : &it->second;
}

DWORD CRecentColourPicker::NewColourData(const ColorValue& colour)
{
    RecentColourShared& s = RecentColourState();
    const DWORD data = s.nextData++;
    s.colours.emplace(data, colour);
    return data;
}

// ---------------------------------------------------------------------------------------------
// The picker

CRecentColourPicker::CRecentColourPicker()
{
    RecentColourState().pickers.push_back(this);
}

CRecentColourPicker::~CRecentColourPicker()
{
    RecentColourShared& s = RecentColourState();
    s.pickers.erase(std::remove(s.pickers.begin(), s.pickers.end(), this), s.pickers.end());
    // The custom colours of the ring that this picker named.
    if (m_hWnd != nullptr) {
        for (int value : RecentValues()) {
            if (value < kPaletteValues)
                continue;
            const DWORD data = GetValueData(value);
            if (data != 0 && data != 0xFFFFFFFF)
                s.colours.erase(data);
        }
        DestroyWindow();
    }
}

void CRecentColourPicker::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                                 int imageColumn, int x, int y)
{
    const RECT rect{x, y, x + kWidth, y + kHeight};
    if (Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, bar, kControlId)) {
        MruSetup setup{};
        setup.cellSize = kCellSize;
        setup.style = kStyle;
        setup.count = kPaletteValues;
        setup.rows = kRows;
        setup.columns = kColumns;
        InitAndFit(setup);
        // The bar's wrapper makes its controls hidden; this one is visible from the start.
        ShowWindow(SW_SHOW);
    }
    WToolBarMruCtrl::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    if (m_hWnd != nullptr) {
        const std::vector<int> recent = RecentValues();
        SetValues(recent.data(), static_cast<int>(recent.size()));
    }
}

void CRecentColourPicker::RecomputeDisplay()
{
    ColorValue display{};
    if (ClrConvertForOutput(m_palette, &display, ClrPurposeDisplay, &m_colour))
        std::memcpy(m_display, display.comp, sizeof m_display);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CRecentColourPicker::OnValueChosen()
{
    const int value = GetValue();
    if (value >= kPaletteValues) {
        const ColorValue* colour = ColourOfData(GetValueData(value));
        if (colour == nullptr)
            return;
        m_colour = *colour;
    } else if (value >= 0) {
        ColorValue entry{};
        if (PalGetEntry(m_palette, PalGetType(m_palette), value, &entry, nullptr, 0))
            m_colour = entry;
    }
    RecomputeDisplay();
    if (value >= 0 && value < kPaletteValues) {
        for (CRecentColourPicker* p : othersOf(this))
            p->SetValue(value, FALSE);
    }
    const std::vector<int> recent = RecentValues();
    if (std::find(recent.begin(), recent.end(), value) == recent.end())
        AddRecent(value);
    WMruCtrl::OnValueChosen();
}

void CRecentColourPicker::OnValueDataReleased(const DWORD* data)
{
    if (data != nullptr)
        RecentColourState().colours.erase(*data);
}

void CRecentColourPicker::AdoptCustomColour(const ColorValue& colour)
{
    m_colour = colour;
    AddValueData(NewColourData(colour));
    RecomputeDisplay();
}

void CRecentColourPicker::OnOtherChosen()
{
    ClrColorDialogProc dialog = ClrGetColorDialogProc();
    if (dialog == nullptr)
        return;
    ColorValue colour = m_colour;
    const CString caption = ResLoadString(IDS_OTHER_CAPTION);
    CWnd* owner = GetParent();
    if (!dialog(m_palette, owner != nullptr ? owner->m_hWnd : nullptr, caption, &colour, nullptr, 0))
        return;
    TakeColour(colour);
}

void CRecentColourPicker::TakeColour(const ColorValue& colour)
{
    const int entry = PalFindColor(m_palette, colour.paletteType, &colour, nullptr, 0);
    if (entry < 0) {
        // A colour of no palette entry becomes a custom value of every picker.
        AdoptCustomColour(colour);
        const int value = GetValue();
        for (CRecentColourPicker* p : othersOf(this))
            p->AdoptCustomColour(colour);
        const std::vector<int> recent = RecentValues();
        if (std::find(recent.begin(), recent.end(), value) == recent.end())
            AddRecent(value);
    } else if (entry < kPaletteValues) {
        m_colour = colour;
        SetValue(entry, FALSE);
        for (CRecentColourPicker* p : othersOf(this))
            p->SetValue(entry, FALSE);
        AddRecent(entry);
    } else {
        m_colour = colour;
    }
    RecomputeDisplay();
}

void CRecentColourPicker::DrawValue(HDC hdc, int value, int left, int top, int right, int bottom)
{
    const RECT rect{left, top, right, bottom};
    if (value < kPaletteValues) {
        ClrDrawPaletteCell(hdc, &rect, value, m_palette);
        return;
    }
    if (const ColorValue* colour = ColourOfData(GetValueData(value))) {
        ClrDrawCustomCell(hdc, &rect, colour, 0, m_palette);
        return;
    }
    // Another picker may know the colour: this one takes a copy and shows it at the next paint.
    for (CRecentColourPicker* p : othersOf(this)) {
        if (const ColorValue* colour = ColourOfData(p->GetValueData(value))) {
            AdoptCustomColour(*colour);
            return;
        }
    }
    ClrDrawPaletteCell(hdc, &rect, 0, m_palette);
}

// ---------------------------------------------------------------------------------------------
// CToolBarFrameWnd

void CToolBarFrameWnd::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                              int imageColumn, int x, int y)
{
    const RECT rect{0, 0, kWidth, kHeight};
    CreateEx(WS_EX_TRANSPARENT, nullptr, "", WS_CHILD | WS_VISIBLE, rect, bar, 0);
    WToolBarControl::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_control = this;
}
