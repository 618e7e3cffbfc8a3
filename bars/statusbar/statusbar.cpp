#include "bars/statusbar/statusbar.h"

#include "bars/uiprofile.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/system/clock.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

IMPLEMENT_DYNAMIC(WStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(WStatusBar, CStatusBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_NCPAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

constexpr char kSection[] = "ORVEX STATUS BAR";
constexpr DWORD kBarStyle = 0x50008200;
constexpr UINT kFirstPaneId = 21593;
constexpr UINT IDS_IDLE_PROMPT = 57345;
constexpr UINT IDS_KEY_FIRST = 21542;
constexpr UINT IDM_STATUS_BAR = 21531;
constexpr UINT IDC_DIVIDER = 21586;
constexpr LRESULT kHelpContext = 0x54010001;

// Commands of the context menu.
enum : UINT {
    CMD_ONE_ROW = 53285,
    CMD_TWO_ROWS = 53286,
    CMD_AT_TOP = 53287,
    CMD_AT_BOTTOM = 53288,
    CMD_PANES_FIRST = 53291, // 2 panes ... 53295: 6 panes
    CMD_PANES_LAST = 53295,
};

constexpr int kSlotInset = 3;
constexpr int kLastPaneMargin = 10;
constexpr int kTextFontHeight = 15;
constexpr int kKeyFontHeight = 16;
constexpr int kKeyBoxWidth = 36;
constexpr int kKeyBoxGap = 2;
constexpr int kKeyBoxesFromRight = 150;
constexpr int kSwatchWidth = 40;
constexpr int kSwatchFixed = 92;
constexpr int kTwoRowTextGap = 44;
constexpr int kMinDividerGap = 30;
constexpr int kDividerHit = 2;
constexpr int kGripStrip = 5;
const int kKeyCodes[4] = {VK_CAPITAL, VK_NUMLOCK, VK_INSERT, VK_SCROLL};
constexpr int kSubItemOutline = 23;
constexpr int kSubItemFill = 25;

enum Align { ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT };

// The layout of the swatches on one row: texts and swatch rectangles inside a slot.
struct SwatchLayout {
    CRect outlineText, outlineSwatch, fillLabel, fillSwatch;
    CString label;
};

CString fillLabelOf(const CString& fillText)
{
    const int colon = fillText.Find(':');
    return (colon >= 0 ? fillText.Left(colon) : fillText) + ":";
}

int textWidth(HDC hdc, const CString& text)
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, text, text.GetLength(), &size);
    return size.cx;
}

SwatchLayout swatchLayout(HDC hdc, const CRect& slot, const CString& outlineText, const CString& fillText)
{
    SwatchLayout layout;
    layout.label = fillLabelOf(fillText);
    const int width = slot.Width();
    int wo = textWidth(hdc, outlineText);
    const int wf = textWidth(hdc, layout.label);
    const int total = wo + wf + kSwatchFixed;
    int swatch = kSwatchWidth;
    int x = slot.left;
    if (width <= kSwatchFixed) {
        wo = 0;
        swatch = std::max(0, (width - 10) / 2);
    } else if (total <= width) {
        x = slot.left + (width - total);
    } else {
        wo = std::max(0, wo - (total - width));
    }
    layout.outlineText = CRect(x, slot.top, x + wo, slot.bottom);
    x += wo + 2;
    layout.outlineSwatch = CRect(x, slot.top + 1, x + swatch, slot.bottom);
    x += swatch;
    if (width > kSwatchFixed && wf + kSwatchFixed < width) {
        x += 10;
        layout.fillLabel = CRect(x, slot.top, x + wf, slot.bottom);
        x += wf;
    } else {
        layout.label.Empty();
        x += 10;
    }
    x += 2;
    layout.fillSwatch = CRect(x, slot.top + 1, x + swatch, slot.bottom);
    return layout;
}

// The pen of the outline swatch: 2, 4, 6 or 8 pixels by the outline width, and its inset.
void outlinePen(double width, int& pen, int& inset)
{
    if (width < 500) {
        pen = 2, inset = 2;
    } else if (width < 1000) {
        pen = 4, inset = 3;
    } else if (width < 1500) {
        pen = 6, inset = 4;
    } else {
        pen = 8, inset = 5;
    }
}

// A private copy of a bitmap (null for none or on failure).
HBITMAP copyBitmap(HBITMAP source)
{
    BITMAP info{};
    if (source == nullptr || ::GetObject(source, sizeof(info), &info) == 0)
        return nullptr;
    DcWindow screen(nullptr);
    HDC from = ::CreateCompatibleDC(screen);
    HDC to = ::CreateCompatibleDC(screen);
    HBITMAP copy = ::CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    if (copy != nullptr && from != nullptr && to != nullptr) {
        DcSelect selectedFrom(from, source);
        DcSelect selectedTo(to, copy);
        ::BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    }
    if (from != nullptr)
        ::DeleteDC(from);
    if (to != nullptr)
        ::DeleteDC(to);
    return copy;
}

CString firstLine(UINT id)
{
    CString text = ResLoadString(id);
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Left(newline) : text;
}

} // namespace

WStatusBar::WStatusBar()
{
    std::fill(std::begin(m_slots), std::end(m_slots), SB_CAT_NONE);
    ReadKeyStates();
}

WStatusBar::~WStatusBar()
{
    if (m_fillBitmap != nullptr)
        ::DeleteObject(m_fillBitmap);
}

BOOL WStatusBar::Create(CFrameWnd* parent)
{
    if (!CStatusBar::Create(parent, kBarStyle, AFX_IDW_STATUS_BAR))
        return FALSE;
    ::SetClassLong(m_hWnd, GCL_STYLE, CS_DBLCLKS);
    for (UINT category : {SB_CAT_NONE, SB_CAT_CLOCK, SB_CAT_KEYS})
        RegisterCategory(category);
    for (UINT category : m_categories)
        m_shownMap[category] = 1;
    return TRUE;
}

void WStatusBar::RegisterCategory(UINT category)
{
    if (std::find(m_categories.begin(), m_categories.end(), category) == m_categories.end())
        m_categories.push_back(category);
}

void WStatusBar::AddCategory(UINT category)
{
    RegisterCategory(category);
    m_shownMap[category] = 1;
}

BOOL WStatusBar::Setup(const SbSlotPair* pairs, int pairCount, int defaultPaneCount, int defaultStyle)
{
    for (int i = 0; i < pairCount; ++i)
        AddCategory(pairs[i].category);
    if (!LoadSettings() && pairs != nullptr) {
        m_style = defaultStyle;
        m_twoRows = (defaultStyle & SB_STYLE_TWO_ROWS) ? 1 : 0;
        if (defaultStyle & SB_STYLE_TOP)
            SetAtTop(TRUE);
        for (int i = 0; i < pairCount; ++i) {
            const int slot = pairs[i].slot;
            if (slot < 0 || slot >= kSlots)
                continue;
            UINT category = pairs[i].category == SB_CAT_NONE_OLD ? SB_CAT_NONE : pairs[i].category;
            m_slots[slot] = category;
            if (category == SB_CAT_SWATCHES_TWO_ROWS)
                m_slots[slot ^ 1] = category;
        }
        m_paneCount = defaultPaneCount;
    }
    const int count = m_paneCount;
    m_paneCount = 0;
    if (!SetPaneCount(count))
        return FALSE;
    if (!m_clockStarted && std::find(std::begin(m_slots), std::end(m_slots), SB_CAT_CLOCK) != std::end(m_slots))
        StartClock();
    PlaceDividers();
    Invalidate();
    return TRUE;
}

BOOL WStatusBar::ShowCategory(UINT category, BOOL show)
{
    if (std::find(m_categories.begin(), m_categories.end(), category) == m_categories.end())
        return 0;
    const BOOL previous = CategoryShown(category);
    m_shownMap[category] = show ? 1 : 0;
    InvalidateCategory(category);
    return previous;
}

BOOL WStatusBar::CategoryShown(UINT category) const
{
    auto it = m_shownMap.find(category);
    return it == m_shownMap.end() || it->second != 0;
}

CString WStatusBar::CategoryText(UINT category) const
{
    auto it = m_textMap.find(category);
    return it != m_textMap.end() ? it->second : CString();
}

BOOL WStatusBar::SetCategoryText(UINT category, LPCSTR text)
{
    if (std::find(m_categories.begin(), m_categories.end(), category) == m_categories.end())
        return FALSE;
    m_textMap[category] = text != nullptr ? text : "";
    RemovePrompt();
    InvalidateCategory(category);
    return TRUE;
}

void WStatusBar::SetOutlineSwatch(LPCSTR text, COLORREF colour, double width)
{
    m_outlineText = text != nullptr ? text : "";
    m_outlineColor = colour;
    m_outlineWidth = width;
    RemovePrompt();
    InvalidateCategory(SB_CAT_SWATCHES);
    InvalidateCategory(SB_CAT_SWATCHES_TWO_ROWS);
}

void WStatusBar::SetFillSwatchColor(LPCSTR text, COLORREF colour)
{
    m_fillText = text != nullptr ? text : "";
    m_fillColor = colour;
    m_fillIsBitmap = 0;
    RemovePrompt();
    InvalidateCategory(SB_CAT_SWATCHES);
}

void WStatusBar::SetFillSwatchBitmap(LPCSTR text, HBITMAP bitmap, BOOL stretch)
{
    m_fillText = text != nullptr ? text : "";
    if (m_fillBitmap != nullptr)
        ::DeleteObject(m_fillBitmap);
    m_fillBitmap = copyBitmap(bitmap);
    m_fillIsBitmap = 1;
    m_fillStretch = stretch ? 1 : 0;
    RemovePrompt();
    InvalidateCategory(SB_CAT_SWATCHES);
    InvalidateCategory(SB_CAT_SWATCHES_TWO_ROWS);
}

// ---------------------------------------------------------------------------------------------
// Settings

BOOL WStatusBar::LoadSettings()
{
    const int style = UiGetProfileInt(kSection, "STYLE", 0, nullptr);
    const int count = UiGetProfileInt(kSection, "COUNT", 0, nullptr);
    if (style == 0 || count == 0)
        return FALSE;
    double shares[kMaxPanes];
    double sum = 0;
    BOOL usable = count >= 1 && count <= kMaxPanes;
    for (int i = 0; i < kMaxPanes; ++i) {
        char key[24];
        std::snprintf(key, sizeof(key), "WIDTH%d", i);
        shares[i] = UiGetProfileDouble(kSection, key, 0.0, nullptr);
        // Negative or oversized shares (a damaged profile) would give panes of no sensible width.
        if (shares[i] >= 1.0 || shares[i] < 0.0 || !std::isfinite(shares[i]))
            usable = FALSE;
        sum += shares[i];
    }
    if (shares[0] == 0.0 || sum > 1.0 + 1e-6)
        usable = FALSE;
    if (!usable) {
        std::fill(std::begin(m_shares), std::end(m_shares), 0.0);
        return FALSE;
    }
    std::copy(std::begin(shares), std::end(shares), std::begin(m_shares));
    m_style = style;
    m_paneCount = count;
    m_twoRows = (style & SB_STYLE_TWO_ROWS) ? 1 : 0;
    if (style & SB_STYLE_TOP)
        SetAtTop(TRUE);
    const std::string& profile = UiGetAppInfo() != nullptr ? UiGetAppInfo()->profileFile : std::string();
    for (int slot = 0; slot < kSlots; ++slot) {
        char key[24];
        std::snprintf(key, sizeof(key), "CATEGORY%d", slot);
        char value[64] = {};
        ::GetPrivateProfileString(kSection, key, "", value, sizeof(value), profile.c_str());
        unsigned category = SB_CAT_NONE;
        int shown = 1;
        if (std::sscanf(value, "%u,%d", &category, &shown) < 1)
            continue;
        if (category == SB_CAT_NONE_OLD)
            category = SB_CAT_NONE;
        m_slots[slot] = category;
        m_shownMap[category] = shown ? 1 : 0;
        if (category == SB_CAT_SWATCHES_TWO_ROWS) {
            m_slots[slot ^ 1] = category;
            if ((slot & 1) == 0)
                ++slot;
        }
    }
    return TRUE;
}

void WStatusBar::SaveSettings()
{
    UiWriteProfileInt(kSection, "STYLE", m_style, nullptr);
    UiWriteProfileInt(kSection, "COUNT", m_paneCount, nullptr);
    for (int i = 0; i < kMaxPanes; ++i) {
        char key[24];
        std::snprintf(key, sizeof(key), "WIDTH%d", i);
        UiWriteProfileDouble(kSection, key, m_shares[i], nullptr);
    }
    const std::string& profile = UiGetAppInfo() != nullptr ? UiGetAppInfo()->profileFile : std::string();
    if (profile.empty())
        return;
    for (int slot = 0; slot < kSlots; ++slot) {
        char key[24], value[32];
        std::snprintf(key, sizeof(key), "CATEGORY%d", slot);
        std::snprintf(value, sizeof(value), "%u,%d", m_slots[slot], CategoryShown(m_slots[slot]) ? 1 : 0);
        ::WritePrivateProfileString(kSection, key, value, profile.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Panes, rows, position

int WStatusBar::AvailableWidth() const
{
    CWnd* owner = GetOwner();
    if (owner == nullptr)
        owner = GetParent();
    CRect client(0, 0, 0, 0);
    if (owner != nullptr)
        owner->GetClientRect(&client);
    return client.Width() - m_cxLeftBorder - (m_paneCount - 1) * kPaneGap;
}

BOOL WStatusBar::SetPaneCount(int count)
{
    if (count <= 0 || count > kMaxPanes)
        return FALSE;
    if (count != m_paneCount || m_indicators.empty()) {
        m_indicators.clear();
        for (int i = 0; i < count; ++i)
            m_indicators.push_back(i == 0 ? 0 : kFirstPaneId + static_cast<UINT>(i));
        // The pane ids have no strings: the panes are empty slots of the widths set below.
        SetIndicators(m_indicators.data(), count);
        if (m_shares[0] == 0.0 || count != m_paneCount) {
            for (int i = 0; i < kMaxPanes; ++i)
                m_shares[i] = i < count ? 1.0 / count : 0.0;
        }
        m_paneCount = count;
        m_dividers.assign(static_cast<size_t>(count - 1), Divider());
    }
    const int available = AvailableWidth();
    for (int i = 0; i < m_paneCount; ++i)
        SetPaneInfo(i, m_indicators[static_cast<size_t>(i)], SBPS_NOBORDERS,
                    static_cast<int>(available * m_shares[i]));
    PlaceDividers();
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

void WStatusBar::PlaceDividers()
{
    for (size_t i = 0; i < m_dividers.size(); ++i) {
        const int slot = 2 * static_cast<int>(i) + (m_twoRows ? 1 : 0);
        CRect rect = SlotRect(slot);
        m_dividers[i].x = rect.right;
        m_dividers[i].y = rect.bottom;
    }
}

void WStatusBar::SetTwoRows(BOOL twoRows)
{
    m_twoRows = twoRows ? 1 : 0;
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    PlaceDividers();
    Invalidate();
}

void WStatusBar::SetAtTop(BOOL atTop)
{
    DWORD style = GetBarStyle();
    if (atTop && (style & CBRS_ALIGN_BOTTOM))
        style = (style & ~static_cast<DWORD>(CBRS_ALIGN_BOTTOM)) | CBRS_ALIGN_TOP | 0x280;
    else if (!atTop && (style & CBRS_ALIGN_TOP))
        style = (style & ~static_cast<DWORD>(CBRS_ALIGN_TOP | 0x280)) | CBRS_ALIGN_BOTTOM;
    SetBarStyle(style);
    if (m_hWnd == nullptr)
        return;
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    Invalidate();
}

CRect WStatusBar::SlotRect(int slot) const
{
    CRect rect(0, 0, 0, 0);
    const int pane = slot / 2;
    if (slot < 0 || pane >= m_paneCount || m_hWnd == nullptr || (!m_twoRows && (slot & 1)))
        return rect;
    GetItemRect(pane, &rect);
    if (m_twoRows) {
        const int middle = (rect.top + rect.bottom) / 2;
        if (slot & 1)
            rect.top = middle;
        else
            rect.bottom = middle - 1;
    }
    rect.OffsetRect(0, -1);
    return rect;
}

int WStatusBar::SlotAt(CPoint point) const
{
    for (int slot = 0; slot < 2 * m_paneCount; ++slot) {
        if (SlotRect(slot).PtInRect(point))
            return slot;
    }
    return -1;
}

void WStatusBar::InvalidateCategory(UINT category)
{
    if (m_hWnd == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_slots[slot] != category)
            continue;
        CRect rect = SlotRect(slot);
        // A two-row swatch pane covers both rows.
        if (category == SB_CAT_SWATCHES_TWO_ROWS && m_twoRows)
            rect.UnionRect(&rect, SlotRect(slot ^ 1));
        InvalidateRect(&rect, FALSE);
    }
}

void WStatusBar::ChooseCategory(int slot, UINT category)
{
    if (slot < 0 || slot >= kSlots)
        return;
    const int other = slot ^ 1;
    auto repaint = [this](int s) {
        CRect rect = SlotRect(s);
        if (m_hWnd != nullptr)
            InvalidateRect(&rect, FALSE);
    };
    if (category == SB_CAT_SWATCHES_TWO_ROWS) {
        m_slots[other] = category;
        repaint(other);
    } else if (m_slots[slot] == SB_CAT_SWATCHES_TWO_ROWS) {
        m_slots[other] = category == SB_CAT_SWATCHES ? SB_CAT_NONE : SB_CAT_SWATCHES;
        repaint(other);
    }
    if (category == SB_CAT_CLOCK && !m_clockStarted)
        StartClock();
    m_slots[slot] = category;
    repaint(slot);
}

// ---------------------------------------------------------------------------------------------
// Dividers

int WStatusBar::DividerX(int index) const
{
    return index >= 0 && index < static_cast<int>(m_dividers.size()) ? m_dividers[static_cast<size_t>(index)].x : 0;
}

int WStatusBar::DividerAt(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    for (size_t i = 0; i < m_dividers.size(); ++i) {
        const CRect hit(m_dividers[i].x - 1 - kDividerHit, client.top + 2, m_dividers[i].x + 1 + kDividerHit,
                        client.bottom);
        if (hit.PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

void WStatusBar::MoveDivider(int index, int x)
{
    const int count = static_cast<int>(m_dividers.size());
    if (index < 0 || index >= count)
        return;
    CRect client;
    GetClientRect(&client);
    Divider& divider = m_dividers[static_cast<size_t>(index)];
    auto lineRect = [&client](int at) { return CRect(at - 1, client.top + 2, at + 1, client.bottom); };
    CRect old = lineRect(divider.x);
    if (m_hWnd != nullptr)
        InvalidateRect(&old, FALSE);
    // Neighbours are pushed along so that 30 pixels stay between them.
    if (x > divider.x && index + 1 < count && m_dividers[static_cast<size_t>(index + 1)].x - x < kMinDividerGap)
        MoveDivider(index + 1, x + kMinDividerGap);
    if (x < divider.x && index > 0 && x - m_dividers[static_cast<size_t>(index - 1)].x < kMinDividerGap)
        MoveDivider(index - 1, x - kMinDividerGap);
    const int low = index > 0 ? m_dividers[static_cast<size_t>(index - 1)].x : client.left;
    const int high = index + 1 < count ? m_dividers[static_cast<size_t>(index + 1)].x : client.right;
    if (x - low >= kMinDividerGap && high - x >= kMinDividerGap)
        divider.x = x;
    CRect now = lineRect(divider.x);
    if (m_hWnd != nullptr)
        InvalidateRect(&now, FALSE);
}

void WStatusBar::SharesFromDividers()
{
    const int n = m_paneCount;
    if (n < 2)
        return;
    CRect client;
    GetClientRect(&client);
    const double width = client.Width();
    if (width <= 0)
        return;
    const int left = m_cxLeftBorder;
    for (int i = 0; i < kMaxPanes; ++i)
        m_shares[i] = 0.0;
    m_shares[0] = (m_dividers[0].x - left - client.left) / width;
    for (int i = 1; i < n - 1; ++i)
        m_shares[i] = (m_dividers[static_cast<size_t>(i)].x - m_dividers[static_cast<size_t>(i - 1)].x - kPaneGap) / width;
    m_shares[n - 1] =
        (client.right - kPaneGap * (n - 1) - m_dividers[static_cast<size_t>(n - 2)].x - left) / width;
    SetPaneCount(n);
}

// ---------------------------------------------------------------------------------------------
// Clock and keys

void WStatusBar::StartClock()
{
    m_clockStarted = 1;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    if (m_hWnd != nullptr)
        SetTimer(kClockAlignTimer, 60000 - 1000 * now.wSecond, nullptr);
    UpdateClock();
}

void WStatusBar::UpdateClock()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::tm tm{};
    tm.tm_year = now.wYear - 1900;
    tm.tm_mon = now.wMonth - 1;
    tm.tm_mday = now.wDay;
    tm.tm_wday = now.wDayOfWeek;
    tm.tm_hour = now.wHour;
    tm.tm_min = now.wMinute;
    char time[32] = {}, date[64] = {};
    std::strftime(time, sizeof(time), "%I:%M %p", &tm);
    std::strftime(date, sizeof(date), "%A, %B %d, %Y", &tm);
    m_clockText.Format("%s  %s", time, date);
    if (!m_promptShown)
        InvalidateCategory(SB_CAT_CLOCK);
}

void WStatusBar::ReadKeyStates()
{
    for (int i = 0; i < 4; ++i)
        m_keyStates[i] = (::GetKeyState(kKeyCodes[i]) & 1) ? 1 : 0;
}

void WStatusBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kClockAlignTimer) {
        KillTimer(kClockAlignTimer);
        SetTimer(kClockTimer, 60000, nullptr);
        UpdateClock();
        return;
    }
    if (nIDEvent == kClockTimer) {
        UpdateClock();
        return;
    }
    CStatusBar::OnTimer(nIDEvent);
}

void WStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    BOOL held = FALSE;
    for (int key : kKeyCodes)
        held = held || (::GetKeyState(key) & 0x8000) != 0;
    if (held) {
        ReadKeyStates();
        InvalidateCategory(SB_CAT_KEYS);
    }
    CStatusBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void WStatusBar::OnDestroy()
{
    SaveSettings();
    KillTimer(kClockTimer);
    KillTimer(kClockAlignTimer);
    CStatusBar::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Size

HFONT WStatusBar::TextFont(int height) const
{
    return ::CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

CSize WStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    int rowHeight = 0;
    if (DcWindow hdc(nullptr); hdc) {
        HFONT font = TextFont(kTextFontHeight);
        TEXTMETRIC tm{};
        {
            DcSelect selected(hdc, font);
            ::GetTextMetrics(hdc, &tm);
        }
        rowHeight = tm.tmHeight - tm.tmInternalLeading + 4;
        ::DeleteObject(font);
    }
    if (m_twoRows)
        rowHeight *= 2;
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    return CSize(32767, rowHeight + (inside.top - inside.bottom));
}

LRESULT WStatusBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CWnd* parent = GetParent();
    BOOL hide = TRUE;
    if (parent != nullptr && !(GetBarStyle() & CBRS_ALIGN_TOP)) {
        CRect rcParent;
        parent->GetClientRect(&rcParent);
        hide = parent->IsZoomed() || !(parent->GetStyle() & WS_THICKFRAME) || layout->rect.right != rcParent.right ||
               layout->rect.bottom != rcParent.bottom;
    }
    if (hide != m_bHideSizeBox) {
        m_bHideSizeBox = hide;
        Invalidate();
    }
    if (!CRect(layout->rect).IsRectEmpty() && m_paneCount > 0)
        SetPaneCount(m_paneCount);
    // The grip is settled above; the control bar takes its place.
    return CControlBar::OnSizeParent(wParam, lParam);
}

void WStatusBar::OnNcPaint()
{
    if (GetBarStyle() & CBRS_ALIGN_TOP)
        Default();
}

LRESULT WStatusBar::OnHelpHitTest(WPARAM, LPARAM) { return kHelpContext; }

// ---------------------------------------------------------------------------------------------
// Painting

void WStatusBar::DoPaint(CDC* pDC)
{
    CStatusBar::DoPaint(pDC);
    if (m_promptShown) {
        CRect first, last;
        GetItemRect(0, &first);
        GetItemRect(std::max(0, m_paneCount - 1), &last);
        CRect area(first.left, first.top, last.right, last.bottom);
        pDC->FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
        HFONT font = TextFont(kTextFontHeight);
        {
            DcSelect selected(pDC->GetSafeHdc(), font);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
            pDC->DrawText(m_promptText, m_promptText.GetLength(), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        ::DeleteObject(font);
        return;
    }
    for (int slot = 0; slot < 2 * m_paneCount; ++slot) {
        if (!m_twoRows && (slot & 1))
            continue;
        DrawSlot(pDC, slot);
    }
    CRect client;
    GetClientRect(&client);
    for (const Divider& divider : m_dividers) {
        CRect line(divider.x - 1, client.top + 2, divider.x + 1, client.bottom);
        pDC->Draw3dRect(&line, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

void WStatusBar::DrawSlot(CDC* pDC, int slot)
{
    const UINT category = m_slots[slot];
    // A two-row swatch pane is drawn once, from its upper slot.
    if (category == SB_CAT_SWATCHES_TWO_ROWS && m_twoRows && (slot & 1))
        return;
    CRect rect = SlotRect(slot);
    if (category == SB_CAT_SWATCHES_TWO_ROWS && m_twoRows)
        rect.UnionRect(&rect, SlotRect(slot ^ 1));
    rect.DeflateRect(kSlotInset, 0);
    if (rect.IsRectEmpty())
        return;
    const int pane = slot / 2;
    const int align = pane == 0 ? ALIGN_LEFT : pane == m_paneCount - 1 ? ALIGN_RIGHT : ALIGN_CENTRE;
    HFONT font = TextFont(kTextFontHeight);
    {
        DcSave saved(pDC->GetSafeHdc());
        CRgn clip;
        clip.CreateRectRgnIndirect(&rect);
        pDC->SelectClipRgn(&clip);
        pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
        pDC->SelectObject(font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        if (CategoryShown(category)) {
            switch (category) {
            case SB_CAT_NONE:
            case SB_CAT_ICONS:
            case SB_CAT_PICTURES:
                // Empty slots (this application never fills the icon and picture lists).
                break;
            case SB_CAT_KEYS:
                DrawKeys(pDC, rect, align);
                break;
            case SB_CAT_SWATCHES:
                DrawSwatches(pDC, rect);
                break;
            case SB_CAT_SWATCHES_TWO_ROWS:
                if (m_twoRows)
                    DrawSwatchesTwoRows(pDC, rect, pane);
                else
                    DrawSwatches(pDC, rect);
                break;
            default: {
                const CString text = category == SB_CAT_CLOCK ? m_clockText : CategoryText(category);
                UINT textAlign = TA_BOTTOM | TA_LEFT;
                int x = rect.left;
                if (align == ALIGN_RIGHT) {
                    textAlign = TA_BOTTOM | TA_RIGHT;
                    x = rect.right - kLastPaneMargin;
                } else if (align == ALIGN_CENTRE) {
                    textAlign = TA_BOTTOM | TA_CENTER;
                    x = (rect.left + rect.right) / 2;
                }
                pDC->SetTextAlign(textAlign);
                pDC->TextOut(x, rect.bottom, text, text.GetLength());
                break;
            }
            }
        }
    }
    ::DeleteObject(font);
}

void WStatusBar::DrawKeys(CDC* pDC, const CRect& rect, int align)
{
    const int total = 4 * kKeyBoxWidth;
    int x = rect.left;
    if (align == ALIGN_CENTRE)
        x = (rect.left + rect.right) / 2 - total / 2;
    else if (align == ALIGN_RIGHT)
        x = rect.right - kKeyBoxesFromRight;
    HFONT font = TextFont(kKeyFontHeight);
    {
        DcSelect selected(pDC->GetSafeHdc(), font);
        for (int i = 0; i < 4; ++i) {
            CRect box(x + i * kKeyBoxWidth, rect.top, x + (i + 1) * kKeyBoxWidth - kKeyBoxGap, rect.bottom);
            ::DrawEdge(pDC->GetSafeHdc(), &box, BDR_SUNKENOUTER, BF_RECT);
            pDC->SetTextColor(::GetSysColor(m_keyStates[i] ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            const CString name = firstLine(IDS_KEY_FIRST + static_cast<UINT>(i));
            CRect inner = box;
            pDC->DrawText(name, name.GetLength(), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    ::DeleteObject(font);
}

void WStatusBar::DrawFill(CDC* pDC, const CRect& swatch)
{
    if (!m_fillIsBitmap || m_fillBitmap == nullptr) {
        pDC->FillSolidRect(&swatch, m_fillColor);
        return;
    }
    BITMAP info{};
    ::GetObject(m_fillBitmap, sizeof(info), &info);
    const int bw = info.bmWidth, bh = info.bmHeight;
    const int w = swatch.Width(), h = swatch.Height();
    if (bw <= 0 || bh <= 0 || w <= 0 || h <= 0)
        return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    DcSelect selected(memDC.GetSafeHdc(), m_fillBitmap);
    int sx = 0, sy = 0, sw = bw, sh = bh;
    if (!m_fillStretch) {
        if (w < bw && h < bh) {
            const int factor = (w >= bw / 2 || h >= bh / 2) ? 1 : 2;
            sw = std::min(bw, w * factor);
            sh = std::min(bh, h * factor);
        } else {
            int k = 1;
            while (w / k > bw || h / k > bh)
                ++k;
            if (w / k >= 1 && h / k >= 1) {
                sw = w / k;
                sh = h / k;
            }
        }
        sx = (bw - sw) / 2;
        sy = (bh - sh) / 2;
    }
    pDC->StretchBlt(swatch.left, swatch.top, w, h, &memDC, sx, sy, sw, sh, SRCCOPY);
}

void WStatusBar::DrawSwatches(CDC* pDC, const CRect& rect)
{
    const SwatchLayout layout = swatchLayout(pDC->GetSafeHdc(), rect, m_outlineText, m_fillText);
    pDC->SetTextAlign(TA_BOTTOM | TA_LEFT);
    if (!layout.outlineText.IsRectEmpty()) {
        CRect clip = layout.outlineText;
        ::ExtTextOut(pDC->GetSafeHdc(), clip.left, rect.bottom, ETO_CLIPPED, &clip, m_outlineText, m_outlineText.GetLength(),
                     nullptr);
    }
    if (!layout.label.IsEmpty())
        pDC->TextOut(layout.fillLabel.left, rect.bottom, layout.label, layout.label.GetLength());
    CRect outline = layout.outlineSwatch;
    pDC->FillSolidRect(&outline, m_outlineColor);
    ::DrawEdge(pDC->GetSafeHdc(), &outline, BDR_SUNKENOUTER, BF_RECT);
    CRect fill = layout.fillSwatch;
    DrawFill(pDC, fill);
    ::DrawEdge(pDC->GetSafeHdc(), &fill, BDR_SUNKENOUTER, BF_RECT);
    m_outlineTextWidth = layout.outlineText.Width();
    m_outlineTextHeight = rect.Height();
    m_fillTextWidth = layout.fillLabel.Width();
    m_fillTextHeight = rect.Height();
}

void WStatusBar::DrawSwatchesTwoRows(CDC* pDC, const CRect& rect, int pane)
{
    CRect paneRect;
    GetItemRect(pane, &paneRect);
    CRect swatch(std::max(rect.left, static_cast<LONG>(paneRect.right - kSwatchWidth)), rect.top, paneRect.right,
                 rect.bottom);
    const int middle = (rect.top + rect.bottom) / 2;
    pDC->SetTextAlign(TA_BOTTOM | TA_RIGHT);
    const int textRight = paneRect.right - kTwoRowTextGap;
    if (textRight > rect.left) {
        pDC->TextOut(textRight, middle, m_fillText, m_fillText.GetLength());
        pDC->TextOut(textRight, rect.bottom, m_outlineText, m_outlineText.GetLength());
    }
    DrawFill(pDC, swatch);
    ::DrawEdge(pDC->GetSafeHdc(), &swatch, BDR_SUNKENOUTER, BF_RECT);
    if (m_outlineWidth != 0.0) {
        int pen = 0, inset = 0;
        outlinePen(m_outlineWidth, pen, inset);
        HPEN hPen = ::CreatePen(PS_SOLID, pen, m_outlineColor);
        {
            DcSelect selectedPen(pDC->GetSafeHdc(), hPen);
            DcSelect selectedBrush(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
            CRect frame = swatch;
            frame.DeflateRect(inset, inset);
            pDC->Rectangle(&frame);
        }
        ::DeleteObject(hPen);
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

int WStatusBar::HitTestSlot(CPoint point, int slot, BOOL wantStringIds) const
{
    const UINT category = SlotCategory(slot);
    CRect rect = SlotRect(slot);
    rect.DeflateRect(kSlotInset, 0);
    const int pane = slot / 2;
    if (category == SB_CAT_KEYS) {
        const int align = pane == 0 ? ALIGN_LEFT : pane == m_paneCount - 1 ? ALIGN_RIGHT : ALIGN_CENTRE;
        int x = rect.left;
        if (align == ALIGN_CENTRE)
            x = (rect.left + rect.right) / 2 - 2 * kKeyBoxWidth;
        else if (align == ALIGN_RIGHT)
            x = rect.right - kKeyBoxesFromRight;
        for (int i = 0; i < 4; ++i) {
            CRect box(x + i * kKeyBoxWidth, rect.top, x + (i + 1) * kKeyBoxWidth - kKeyBoxGap, rect.bottom);
            if (box.PtInRect(point))
                return wantStringIds ? static_cast<int>(IDS_KEY_FIRST) + i : kKeyCodes[i];
        }
        return 0;
    }
    if (category == SB_CAT_SWATCHES || (category == SB_CAT_SWATCHES_TWO_ROWS && !m_twoRows)) {
        HFONT font = TextFont(kTextFontHeight);
        SwatchLayout layout;
        {
            DcWindow hdc(m_hWnd);
            DcSelect selected(hdc, font);
            layout = swatchLayout(hdc, rect, m_outlineText, m_fillText);
        }
        ::DeleteObject(font);
        if (layout.outlineSwatch.PtInRect(point))
            return kSubItemOutline;
        if (layout.fillSwatch.PtInRect(point))
            return kSubItemFill;
    }
    return 0;
}

int WStatusBar::OnToolHitTest(CPoint point, CRect* pRectHint) const
{
    if (pRectHint != nullptr)
        pRectHint->SetRectEmpty();
    const int slot = SlotAt(point);
    if (slot < 0)
        return -1;
    const int hit = HitTestSlot(point, slot, TRUE);
    return hit != 0 ? hit : static_cast<int>(m_slots[slot]);
}

// ---------------------------------------------------------------------------------------------
// Prompt text

void WStatusBar::RemovePrompt()
{
    if (!m_promptShown)
        return;
    m_promptShown = 0;
    if (m_hWnd != nullptr)
        Invalidate();
}

LRESULT WStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    const CString text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
    if (text == ResLoadString(IDS_IDLE_PROMPT)) {
        m_promptShown = 0;
        m_promptText.Empty();
    } else {
        m_promptShown = 1;
        m_promptText = text;
    }
    Invalidate();
    UpdateWindow();
    return 1;
}

void WStatusBar::OnMenuSelect(UINT, UINT nFlags, HMENU)
{
    if (nFlags == 0xFFFF)
        Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Mouse

BOOL WStatusBar::InGrip(CPoint screen) const
{
    CRect window;
    GetWindowRect(&window);
    CRect strip = window;
    if (GetBarStyle() & CBRS_ALIGN_TOP)
        strip.top = strip.bottom - kGripStrip;
    else
        strip.bottom = strip.top + kGripStrip;
    return strip.PtInRect(screen);
}

CRect WStatusBar::TwoRowOutline() const
{
    CRect window;
    GetWindowRect(&window);
    const int oneRow = m_twoRows ? window.Height() / 2 : window.Height();
    if (GetBarStyle() & CBRS_ALIGN_TOP)
        window.bottom = window.top + 2 * oneRow;
    else
        window.top = window.bottom - 2 * oneRow;
    return window;
}

void WStatusBar::OnLButtonDown(UINT, CPoint point)
{
    m_buttonDown = 1;
    m_draggedDivider = DividerAt(point);
    m_dividerDrag = m_draggedDivider >= 0 ? 1 : 0;
    CPoint screen = point;
    ClientToScreen(&screen);
    m_gripDrag = !m_dividerDrag && InGrip(screen) ? 1 : 0;
    m_tracker = std::make_unique<WOutlineTracker>();
    m_candidateStyle = 0;
    SetCapture();
    if (!m_dividerDrag) {
        SendMessage(WM_SETREDRAW, FALSE, 0);
        m_redrawOff = TRUE;
    }
}

void WStatusBar::OnMouseMove(UINT, CPoint point)
{
    RemovePrompt();
    const int slot = SlotAt(point);
    if (slot >= 0) {
        CWnd* owner = GetOwner();
        if (owner != nullptr)
            owner->SendMessage(WM_SB_MOUSEMOVE, m_slots[slot], HitTestSlot(point, slot, FALSE));
    }
    if (!m_buttonDown)
        return;
    if (m_dividerDrag) {
        MoveDivider(m_draggedDivider, point.x);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect window;
    GetWindowRect(&window);
    if (!m_tracking) {
        m_tracking = 1;
        m_tracker->SetAnchor(screen.x, screen.y);
        m_tracker->SetBaseRect(window.left, window.top, window.right, window.bottom);
        m_tracker->Begin(screen.x, screen.y, WOutlineTracker::kDefault);
        return;
    }
    const BOOL atTop = (GetBarStyle() & CBRS_ALIGN_TOP) != 0;
    const int oneRow = m_twoRows ? window.Height() / 2 : window.Height();
    CRect outline;
    if (m_gripDrag) {
        const CRect two = TwoRowOutline();
        const int middle = (two.top + two.bottom) / 2;
        if (screen.y == middle)
            return;
        const BOOL wantTwo = atTop ? screen.y > middle : screen.y < middle;
        m_candidateStyle = (atTop ? SB_STYLE_TOP : SB_STYLE_BOTTOM) | (wantTwo ? SB_STYLE_TWO_ROWS : SB_STYLE_ONE_ROW);
        outline = two;
        if (!wantTwo) {
            if (atTop)
                outline.bottom = outline.top + oneRow;
            else
                outline.top = outline.bottom - oneRow;
        }
    } else {
        CWnd* main = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : GetParent();
        CRect mainRect, client;
        main->GetWindowRect(&mainRect);
        main->GetClientRect(&client);
        main->ClientToScreen(&client);
        const int middle = (mainRect.top + mainRect.bottom) / 2;
        if (screen.y == middle)
            return;
        const BOOL toTop = screen.y < middle;
        m_candidateStyle = (toTop ? SB_STYLE_TOP : SB_STYLE_BOTTOM) | (m_twoRows ? SB_STYLE_TWO_ROWS : SB_STYLE_ONE_ROW);
        outline = window;
        outline.OffsetRect(0, toTop ? client.top - window.top : client.bottom - window.bottom);
    }
    m_tracker->SetAnchor(screen.x, screen.y);
    m_tracker->SetBaseRect(outline.left, outline.top, outline.right, outline.bottom);
    m_tracker->Move(screen.x, screen.y, WOutlineTracker::kDefault);
}

void WStatusBar::OnLButtonUp(UINT, CPoint point)
{
    if (m_redrawOff) {
        SendMessage(WM_SETREDRAW, TRUE, 0);
        m_redrawOff = FALSE;
        Invalidate();
    }
    const BOOL dividerDrag = m_dividerDrag;
    if (m_tracking && m_tracker != nullptr) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_tracker->End(screen.x, screen.y);
        if (m_candidateStyle != 0 && m_candidateStyle != m_style) {
            m_style = m_candidateStyle;
            SetAtTop((m_style & SB_STYLE_TOP) != 0);
            SetTwoRows((m_style & SB_STYLE_TWO_ROWS) != 0);
        }
    }
    if (dividerDrag)
        SharesFromDividers();
    m_buttonDown = m_tracking = m_gripDrag = m_dividerDrag = 0;
    m_draggedDivider = -1;
    m_candidateStyle = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_tracker.reset();
}

void WStatusBar::OnLButtonDblClk(UINT, CPoint point)
{
    CWnd* owner = GetOwner();
    if (owner == nullptr)
        return;
    for (int slot = 0; slot < 2 * m_paneCount; ++slot) {
        if ((!m_twoRows && (slot & 1)) || !SlotRect(slot).PtInRect(point))
            continue;
        owner->SendMessage(WM_SB_DBLCLK, m_slots[slot], HitTestSlot(point, slot, FALSE));
    }
}

BOOL WStatusBar::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    if (nHitTest != HTCLIENT)
        return FALSE;
    if (m_dividerCursor == nullptr)
        m_dividerCursor = ::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(IDC_DIVIDER));
    CPoint screen;
    ::GetCursorPos(&screen);
    CPoint client = screen;
    ScreenToClient(&client);
    HCURSOR cursor = ::LoadCursor(nullptr, IDC_ARROW);
    if (m_dividerDrag || (!m_buttonDown && DividerAt(client) >= 0))
        cursor = m_dividerCursor != nullptr ? m_dividerCursor : cursor;
    else if (m_gripDrag || (!m_buttonDown && InGrip(screen)))
        cursor = ::LoadCursor(nullptr, IDC_SIZENS);
    ::SetCursor(cursor);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Context menu and commands

void WStatusBar::OnContextMenu(CWnd*, CPoint point)
{
    if (::GetCapture() != nullptr)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    m_menuSlot = SlotAt(client);
    if (m_menuSlot < 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDM_STATUS_BAR))
        return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    HMENU categories = popup != nullptr ? ::GetSubMenu(popup, 0) : nullptr;
    if (categories == nullptr)
        return;
    ::DeleteMenu(categories, 0, MF_BYPOSITION);
    UINT position = 0;
    for (UINT category : m_categories)
        ::InsertMenu(categories, position++, MF_BYPOSITION | MF_STRING, category, firstLine(category));
    if (!m_twoRows)
        ::EnableMenuItem(categories, SB_CAT_SWATCHES_TWO_ROWS, MF_BYCOMMAND | MF_GRAYED);
    ::CheckMenuItem(categories, m_slots[m_menuSlot], MF_BYCOMMAND | MF_CHECKED);
    if (HMENU panes = ::GetSubMenu(popup, 8))
        ::CheckMenuItem(panes, static_cast<UINT>(m_paneCount - 2), MF_BYPOSITION | MF_CHECKED);
    ::CheckMenuItem(popup, m_twoRows ? 2 : 3, MF_BYPOSITION | MF_CHECKED);
    ::CheckMenuItem(popup, (GetBarStyle() & CBRS_ALIGN_TOP) ? 5 : 6, MF_BYPOSITION | MF_CHECKED);
    CRect slotRect = SlotRect(m_menuSlot);
    HWND hWnd = m_hWnd;
    {
        CClientDC dc(this);
        dc.InvertRect(&slotRect);
    }
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, hWnd, nullptr);
    if (::IsWindow(hWnd))
        InvalidateRect(&slotRect, FALSE);
}

LRESULT WStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        const UINT id = LOWORD(wParam);
        switch (id) {
        case CMD_ONE_ROW:
            m_style = (m_style & ~SB_STYLE_TWO_ROWS) | SB_STYLE_ONE_ROW;
            SetTwoRows(FALSE);
            return 0;
        case CMD_TWO_ROWS:
            m_style = (m_style & ~SB_STYLE_ONE_ROW) | SB_STYLE_TWO_ROWS;
            SetTwoRows(TRUE);
            return 0;
        case CMD_AT_TOP:
            m_style = (m_style & ~SB_STYLE_BOTTOM) | SB_STYLE_TOP;
            SetAtTop(TRUE);
            return 0;
        case CMD_AT_BOTTOM:
            m_style = (m_style & ~SB_STYLE_TOP) | SB_STYLE_BOTTOM;
            SetAtTop(FALSE);
            return 0;
        default:
            break;
        }
        if (id >= CMD_PANES_FIRST && id <= CMD_PANES_LAST) {
            const int count = static_cast<int>(id - CMD_PANES_FIRST) + 2;
            if (count != m_paneCount)
                SetPaneCount(count);
            return 0;
        }
        if (std::find(m_categories.begin(), m_categories.end(), id) != m_categories.end()) {
            ChooseCategory(m_menuSlot, id);
            return 0;
        }
    }
    return CStatusBar::WindowProc(message, wParam, lParam);
}
