// The font name and size boxes of the text tool bar, their shared lists and current values,
// and the flat functions that the application and the views call.

#include "controls/fontbox.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/frame.h"
#include "platform/framework/view.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IDS_FONT_SIZE_ITEM = 627,      // format of a size entry's drawn text
    IDS_FONT_SIZE_PREFIX = 628,    // format of a size entry's text for type-ahead
    IDS_TEXT_TOOL_FACE = 21583,    // face of the boxes' font
};

constexpr DWORD kNameComboStyle = 0x50210113;
constexpr DWORD kSizeComboStyle = 0x50A10012;
constexpr int kNameComboWidth = 140;
constexpr int kSizeComboWidth = 50;
constexpr int kDropDownHeight = 200;
constexpr UINT kItemHeight = 16;

constexpr int kPresetSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// What every font box shares: the open name and size boxes and the current font and size they show.
struct FontBoxModule {
    // The boxes of each kind, made by the first box and deleted with the last.
    std::vector<WFontNameCombo*>* nameBoxes = nullptr;
    std::vector<WFontSizeCombo*>* sizeBoxes = nullptr;
    FontNumber currentFont = -1;
    int currentSize = -1;
};

FontBoxModule& fontBoxModule()
{
    static FontBoxModule state;
    return state;
}

template <typename Box>
void enterBox(std::vector<Box*>*& boxes, Box* box)
{
    if (!boxes)
        boxes = new std::vector<Box*>();
    if (std::find(boxes->begin(), boxes->end(), box) == boxes->end())
        boxes->push_back(box);
}

template <typename Box>
void leaveBox(std::vector<Box*>*& boxes, Box* box)
{
    if (!boxes)
        return;
    boxes->erase(std::remove(boxes->begin(), boxes->end(), box), boxes->end());
    if (boxes->empty()) {
        delete boxes;
        boxes = nullptr;
    }
}

// The text of a size by a format string of the resource library.
std::string sizeText(UINT formatId, int size)
{
    char text[32];
    snprintf(text, sizeof text, ResLoadString(formatId), size);
    return text;
}

std::string currentSizeText()
{
    char text[16];
    snprintf(text, sizeof text, "%d", fontBoxModule().currentSize);
    return text;
}

char upperChar(char c)
{
    char text[2] = {c, '\0'};
    CharUpper(text);
    return text[0];
}

// The first index from caret + 1 to the end, then from 0 on (to before the caret, or to the
// caret itself when includeCaret), that matches; -1 when none.
template <typename Match>
int searchAfterCaret(int count, int caret, bool includeCaret, Match matches)
{
    for (int i = caret + 1; i < count; ++i)
        if (matches(i))
            return i;
    int end = includeCaret ? caret + 1 : caret;
    for (int i = 0; i < std::min(end, count); ++i)
        if (matches(i))
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Flat functions

int FillFontCombo(HWND combo, UINT, int symbol, int filter)
{
    LRESULT before = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
    FMAddFontsToControl(combo, TRUE, symbol, filter);
    return static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0) - std::max<LRESULT>(before, 0));
}

namespace {

struct NameSearch {
    LPCSTR name;
    FontNumber found;
};

int matchName(const FMFontInfo* info, void* userData)
{
    NameSearch& search = *static_cast<NameSearch*>(userData);
    if (lstrcmpi(info->faceName, search.name) != 0)
        return 1;
    search.found = info->fontNumber;
    return 0;
}

} // namespace

FontNumber FindFontIndexByName(LPCSTR name)
{
    // The text fonts are those the enumeration offers: symbol faces can come before them.
    NameSearch search{name, -1};
    if (name)
        FMEnumFonts(matchName, &search, 0);
    return search.found;
}

BOOL FontComboGetSelectedFont(FontNumber* font)
{
    if (!fontBoxModule().nameBoxes || !font)
        return FALSE;
    WFontNameCombo* box = fontBoxModule().nameBoxes->front();
    int index = box->GetCurSel();
    if (index < 0)
        return FALSE;
    FontNumber selected = static_cast<FontNumber>(box->GetItemData(index));
    if (selected == -1)
        return FALSE;
    *font = selected;
    return TRUE;
}

BOOL FontComboGetSelectedName(LPSTR text)
{
    FontNumber font;
    FMFontInfo info;
    if (!text || !FontComboGetSelectedFont(&font) || !FMGetFontInfo(font, &info))
        return FALSE;
    lstrcpyn(text, info.faceName, sizeof info.faceName);
    return TRUE;
}

BOOL FontComboSelectFont(FontNumber font)
{
    if (font == fontBoxModule().currentFont)
        return TRUE;
    if (fontBoxModule().nameBoxes) {
        for (WFontNameCombo* box : *fontBoxModule().nameBoxes) {
            bool found = false;
            int count = box->GetCount();
            for (int i = 0; i < count; ++i) {
                if (static_cast<FontNumber>(box->GetItemData(i)) == font) {
                    box->SetCurSel(i);
                    found = true;
                }
            }
            if (!found)
                return FALSE;
        }
    }
    fontBoxModule().currentFont = font;
    return TRUE;
}

BOOL FontSizeComboSelect(int size)
{
    if (size == fontBoxModule().currentSize)
        return TRUE;
    int preset = FontSizePresetIndex(size);
    if (fontBoxModule().sizeBoxes) {
        for (WFontSizeCombo* box : *fontBoxModule().sizeBoxes) {
            int selected = box->SetCurSel(preset);
            box->MarkTextRefresh();
            if (preset >= 0 && selected != preset)
                return FALSE;
        }
    }
    fontBoxModule().currentSize = size;
    return TRUE;
}

BOOL FontSizeComboGetCurrent(int* size)
{
    if (!fontBoxModule().sizeBoxes || !size)
        return FALSE;
    *size = fontBoxModule().currentSize;
    return TRUE;
}

int FontSizePresetIndex(int size)
{
    const int* end = std::end(kPresetSizes);
    const int* found = std::find(std::begin(kPresetSizes), end, size);
    return found == end ? -1 : static_cast<int>(found - std::begin(kPresetSizes));
}

int FontSizeParse(LPCSTR text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value <= 0 || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

WTextToolCombo* CreateFontNameCombo()
{
    return new (std::nothrow) WFontNameCombo();
}

WTextToolCombo* CreateFontSizeCombo()
{
    return new (std::nothrow) WFontSizeCombo();
}

// ---------------------------------------------------------------------------------------------
// WTextToolComboEdit

LRESULT WTextToolComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP && wParam == VK_RETURN) {
        m_combo->OnEnterKey();
        return 0;
    }
    if (message == WM_KEYUP && wParam == VK_ESCAPE) {
        m_combo->OnEscapeKey();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// WTextToolCombo

WTextToolCombo::WTextToolCombo()
{
    if (GetSystemMetrics(SM_DBCSENABLED)) {
        m_font.Attach(GetStockObject(SYSTEM_FONT));
        return;
    }
    LOGFONT logFont{};
    logFont.lfHeight = -11;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyn(logFont.lfFaceName, ResLoadString(IDS_TEXT_TOOL_FACE), LF_FACESIZE);
    m_font.CreateFontIndirect(&logFont);
}

WTextToolCombo::~WTextToolCombo()
{
    // The edit field goes with the combo's window before its object is deleted.
    if (m_hWnd)
        DestroyWindow();
    delete m_edit;
    if (GetSystemMetrics(SM_DBCSENABLED))
        m_font.Detach();
}

BOOL WTextToolCombo::CreateCombo(CWnd* bar, int x, int y, int width, DWORD style, UINT id)
{
    if (!bar || !Create(style, CRect(x, y, x + width, y + kDropDownHeight), bar, id))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
    // Tool-bar combos drop their list with the down arrow only.
    SendMessage(CB_SETEXTENDEDUI, TRUE);
    return TRUE;
}

void WTextToolCombo::Focus()
{
    SetFocus();
}

void WTextToolCombo::OnEnterKey()
{
    int index = GetCurSel();
    if (index != m_remembered) {
        m_changed = TRUE;
        m_remembered = index;
    }
    SendMessage(WM_KILLFOCUS);
}

void WTextToolCombo::OnEscapeKey()
{
    SetCurSel(m_remembered);
    SendMessage(WM_KILLFOCUS);
}

BOOL WTextToolCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    switch (message) {
    case WM_COMMAND:
        switch (HIWORD(wParam)) {
        case CBN_SELENDOK: Commit(); break;
        case CBN_SELENDCANCEL: CancelSelection(); break;
        case CBN_KILLFOCUS: OnLostFocus(); break;
        default: return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
        }
        break;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
        result = TRUE;
        break;
    case WM_DRAWITEM: {
        // The very first request for the selection field after creation is not answered. An
        // entry of the list is always drawn: one left out stays blank in the open list.
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const bool field = (draw->itemState & ODS_COMBOBOXEDIT) != 0;
        if (m_firstDrawDone || !field)
            DrawItem(draw);
        if (field)
            m_firstDrawDone = TRUE;
        result = TRUE;
        break;
    }
    case WM_COMPAREITEM:
        result = CompareItem(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
        break;
    default:
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

LRESULT WTextToolCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYUP:
        if (wParam == VK_RETURN) {
            OnEnterKey();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            OnEscapeKey();
            return 0;
        }
        break;
    case WM_CHARTOITEM:
        return CharToItem(static_cast<char>(LOWORD(wParam)), static_cast<SHORT>(HIWORD(wParam)));
    case WM_CTLCOLOREDIT:
        if (!m_editAttached && lParam) {
            m_edit = new WTextToolComboEdit(this);
            m_editAttached = m_edit->SubclassWindow(reinterpret_cast<HWND>(lParam));
            if (!m_editAttached) {
                delete m_edit;
                m_edit = nullptr;
            }
        }
        break;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

void WTextToolCombo::TellMainFrame(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, command, 0);
    FocusActiveView();
}

void WTextToolCombo::FocusActiveView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame)
        return;
    CFrameWnd* child = frame->GetActiveFrame();
    if (CView* view = child ? child->GetActiveView() : nullptr)
        view->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// WFontNameCombo

WFontNameCombo::~WFontNameCombo()
{
    leaveBox(fontBoxModule().nameBoxes, this);
}

BOOL WFontNameCombo::Attach(CWnd* bar, int x, int y)
{
    if (!CreateCombo(bar, x, y, kNameComboWidth, kNameComboStyle, kFontNameComboId))
        return FALSE;
    FillFontCombo(m_hWnd, kFontNameComboId, 0, 0);
    int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (static_cast<FontNumber>(GetItemData(i)) == fontBoxModule().currentFont)
            SetCurSel(i);
    enterBox(fontBoxModule().nameBoxes, this);
    return TRUE;
}

void WFontNameCombo::Commit()
{
    WTextToolCombo::Commit();
    int index = GetCurSel();
    FontNumber font = index < 0 ? -1 : static_cast<FontNumber>(GetItemData(index));
    if (font == -1 || !FontComboSelectFont(font))
        return;
    TellMainFrame(kFontNameCommand);
}

void WFontNameCombo::CancelSelection()
{
    WTextToolCombo::CancelSelection();
    int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (static_cast<FontNumber>(GetItemData(i)) == fontBoxModule().currentFont)
            SetCurSel(i);
    FocusActiveView();
}

void WFontNameCombo::DrawItem(const DRAWITEMSTRUCT* draw)
{
    FMDrawFontItem(draw);
}

int WFontNameCombo::CompareItem(const COMPAREITEMSTRUCT* compare)
{
    return FMCompareFontItems(compare);
}

int WFontNameCombo::CharToItem(char typed, int caret)
{
    char wanted = upperChar(typed);
    return searchAfterCaret(GetCount(), caret, false, [&](int i) {
        FMFontInfo info;
        return FMGetFontInfo(static_cast<FontNumber>(GetItemData(i)), &info) &&
               upperChar(info.faceName[0]) == wanted;
    });
}

// ---------------------------------------------------------------------------------------------
// WFontSizeCombo

WFontSizeCombo::~WFontSizeCombo()
{
    leaveBox(fontBoxModule().sizeBoxes, this);
}

BOOL WFontSizeCombo::Attach(CWnd* bar, int x, int y)
{
    if (!CreateCombo(bar, x, y, kSizeComboWidth, kSizeComboStyle, kFontSizeComboId))
        return FALSE;
    for (int size : kPresetSizes)
        SendMessage(CB_ADDSTRING, 0, size);
    if (fontBoxModule().currentSize != -1)
        SetCurSel(FontSizePresetIndex(fontBoxModule().currentSize));
    enterBox(fontBoxModule().sizeBoxes, this);
    return TRUE;
}

int WFontSizeCombo::SelectedSize() const
{
    int index = GetCurSel();
    return index < 0 ? -1 : static_cast<int>(GetItemData(index));
}

void WFontSizeCombo::ShowCurrentSize()
{
    SetWindowText(currentSizeText().c_str());
}

void WFontSizeCombo::Apply()
{
    int index = GetCurSel();
    BOOL applied;
    if (index < 0 || index == FontSizePresetIndex(fontBoxModule().currentSize)) {
        char text[64] = {};
        GetWindowText(text, sizeof text);
        int size = FontSizeParse(text);
        if (size <= 0) {
            ShowCurrentSize();
            return;
        }
        if (size == fontBoxModule().currentSize)
            return;
        applied = FontSizeComboSelect(size);
    } else {
        applied = FontSizeComboSelect(SelectedSize());
    }
    if (applied)
        TellMainFrame(kFontSizeCommand);
}

void WFontSizeCombo::Commit()
{
    WTextToolCombo::Commit();
    int size = SelectedSize();
    if (size != -1 && FontSizeComboSelect(size))
        TellMainFrame(kFontSizeCommand);
}

void WFontSizeCombo::CancelSelection()
{
    WTextToolCombo::CancelSelection();
    SetCurSel(FontSizePresetIndex(fontBoxModule().currentSize));
    FocusActiveView();
}

void WFontSizeCombo::OnLostFocus()
{
    ShowCurrentSize();
}

void WFontSizeCombo::Update()
{
    if (!m_textRefresh)
        return;
    ShowCurrentSize();
    m_textRefresh = FALSE;
}

void WFontSizeCombo::DrawItem(const DRAWITEMSTRUCT* draw)
{
    RECT grown{draw->rcItem.left - 1, draw->rcItem.top - 1, draw->rcItem.right + 1,
               draw->rcItem.bottom + 1};
    if (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        std::string text = sizeText(IDS_FONT_SIZE_ITEM, static_cast<int>(draw->itemData));
        UiDrawListItem(draw->hDC, 0, &draw->rcItem, text.c_str(), 0, nullptr, 0, 0, 0, nullptr, 0,
                       (draw->itemState & ODS_SELECTED) != 0, (draw->itemState & ODS_DISABLED) != 0);
        if (draw->itemState & ODS_FOCUS)
            DrawFocusRect(draw->hDC, &grown);
    }
    if (draw->itemAction & ODA_FOCUS)
        DrawFocusRect(draw->hDC, &grown);
}

int WFontSizeCombo::CharToItem(char typed, int caret)
{
    if (typed < '0' || typed > '9')
        return -1;
    return searchAfterCaret(GetCount(), caret, true, [&](int i) {
        return sizeText(IDS_FONT_SIZE_PREFIX, static_cast<int>(GetItemData(i)))[0] == typed;
    });
}
