// The type-assist dialog: the five switches of the corrections made while typing and the list
// of replacement entries, edited on a working copy of the list that OK keeps (and saves) and
// Cancel drops. The object's dialog fields hold the state of the open dialog.
#include "text/typeassist.h"

#include "foundation/help.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "text/textenv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Controls of template kTxtTypeAssistDialog.
enum : int {
    kTaTwoCapitals = 140,
    kTaSentences = 141,
    kTaDays = 142,
    kTaReplaceWhileTyping = 143,
    kTaWord = 144,
    kTaReplacement = 145,
    kTaList = 146,
    kTaOk = 147,
    kTaCancel = 148,
    kTaAdd = 149,
    kTaDelete = 150,
    kTaReplace = 151,
    kTaQuotes = 152,
    kTaHelp = 411,
};

// A list line: the word clipped to this many pixels, the replacement from the next x.
constexpr int kTaWordWidth = 98;
constexpr int kTaReplacementX = 120;

struct TaSwitch {
    int id;
    BOOL CTypeAssist::*field;
};
constexpr TaSwitch kTaSwitches[] = {
    {kTaTwoCapitals, &CTypeAssist::twoCapitals}, {kTaQuotes, &CTypeAssist::quotes},
    {kTaSentences, &CTypeAssist::sentences},     {kTaDays, &CTypeAssist::days},
    {kTaReplaceWhileTyping, &CTypeAssist::replace},
};

CTypeAssist* taOf(HWND dialog)
{
    return reinterpret_cast<CTypeAssist*>(GetWindowLongPtr(dialog, DWLP_USER));
}

std::vector<WORD> taWide(const std::string& text)
{
    std::vector<WORD> wide(text.begin(), text.end());
    for (WORD& c : wide)
        c &= 0xFF;
    wide.push_back(0);
    return wide;
}

std::string taNarrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text)
        narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}

std::string taItemText(HWND dialog, int id)
{
    char buffer[kTypeAssistEditReplacement + 2] = {};
    GetDlgItemText(dialog, id, buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

// A list line's word and replacement (split at its tab).
void taSplitLine(HWND dialog, int index, std::string* word, std::string* replacement)
{
    const LRESULT length = SendDlgItemMessage(dialog, kTaList, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::string line(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendDlgItemMessage(dialog, kTaList, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(line.data()));
    line.resize(std::strlen(line.c_str()));
    const size_t tab = line.find('\t');
    *word = line.substr(0, tab);
    *replacement = tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

void taShow(HWND dialog, int id, bool show, bool enable)
{
    HWND control = GetDlgItem(dialog, id);
    ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    EnableWindow(control, enable ? TRUE : FALSE);
}

void taEnable(HWND dialog, int id, bool enable)
{
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void taSetCurrent(CTypeAssist* assist, const std::string& word, const std::string& replacement)
{
    std::snprintf(assist->currentWord, sizeof assist->currentWord, "%s", word.c_str());
    std::snprintf(assist->currentReplacement, sizeof assist->currentReplacement, "%s",
                  replacement.c_str());
}

// The list line of the entry as 8-bit text: the word, a tab and the replacement.
std::string taLine(const std::string& word, const std::string& replacement)
{
    return word + "\t" + replacement;
}

// The lines of every entry of the working list.
void taFillList(HWND dialog, CTypeAssist* assist)
{
    SendDlgItemMessage(dialog, kTaList, LB_RESETCONTENT, 0, 0);
    const int count = std::max(LMGetCount(assist->workingList), 0);
    for (int i = 0; i < count; ++i) {
        std::u16string word, replacement;
        if (TypeAssistEntry(assist->workingList, i, &word, &replacement))
            SendDlgItemMessage(dialog, kTaList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(taLine(taNarrow(word), taNarrow(replacement)).c_str()));
    }
    assist->listBoxCount = static_cast<LONG>(SendDlgItemMessage(dialog, kTaList, LB_GETCOUNT, 0, 0));
}

// Both edits take the line's word and replacement, which become current.
void taTakeLine(HWND dialog, CTypeAssist* assist, int index)
{
    std::string word, replacement;
    taSplitLine(dialog, index, &word, &replacement);
    assist->currentIndex = index;
    taSetCurrent(assist, word, replacement);
    SetDlgItemText(dialog, kTaWord, word.c_str());
    SetDlgItemText(dialog, kTaReplacement, replacement.c_str());
    taShow(dialog, kTaAdd, false, false);
    taShow(dialog, kTaReplace, true, true);
    taEnable(dialog, kTaDelete, true);
}

// The word edit changed: the buttons and the list follow what it holds.
void taWordChanged(HWND dialog, CTypeAssist* assist)
{
    const std::string text = taItemText(dialog, kTaWord);
    if (text.empty()) {
        taShow(dialog, kTaAdd, true, false);
        taShow(dialog, kTaReplace, false, false);
        taEnable(dialog, kTaDelete, false);
        return;
    }
    if (text == assist->currentWord) {
        taEnable(dialog, kTaDelete, true);
        taShow(dialog, kTaAdd, false, false);
        taShow(dialog, kTaReplace, true, false);
        return;
    }
    const LRESULT found = SendDlgItemMessage(dialog, kTaList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str()));
    if (found < 0) {
        taEnable(dialog, kTaDelete, false);
        taShow(dialog, kTaReplace, false, false);
        taShow(dialog, kTaAdd, true, true);
        return;
    }
    SendDlgItemMessage(dialog, kTaList, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    assist->currentIndex = static_cast<LONG>(found);
    std::string word, replacement;
    taSplitLine(dialog, static_cast<int>(found), &word, &replacement);
    if (word == text) {
        taSetCurrent(assist, word, replacement);
        SetDlgItemText(dialog, kTaReplacement, replacement.c_str());
        taEnable(dialog, kTaDelete, true);
        taShow(dialog, kTaAdd, false, false);
        taShow(dialog, kTaReplace, true, false);
    } else {
        taEnable(dialog, kTaDelete, false);
        taShow(dialog, kTaReplace, false, false);
        taShow(dialog, kTaAdd, true, true);
        SetDlgItemText(dialog, kTaReplacement, "");
    }
}

void taReplacementChanged(HWND dialog, CTypeAssist* assist)
{
    if (taItemText(dialog, kTaWord) != assist->currentWord)
        return;
    const bool differs = taItemText(dialog, kTaReplacement) != assist->currentReplacement;
    taShow(dialog, kTaAdd, false, false);
    taShow(dialog, kTaReplace, true, differs);
    taEnable(dialog, kTaDelete, !differs);
}

void taAdd(HWND dialog, CTypeAssist* assist)
{
    const std::string word = taItemText(dialog, kTaWord);
    const std::string replacement = taItemText(dialog, kTaReplacement);
    if (word.empty() || replacement.empty())
        return;
    const std::vector<WORD> w = taWide(word), r = taWide(replacement);
    // An entry whose word differs only in case is the same entry.
    if (TypeAssistFind(assist->workingList, w.data()) >= 0 ||
        !TypeAssistInsert(assist->workingList, w.data(), r.data()))
        return;
    const int index = TypeAssistFind(assist->workingList, w.data());
    SendDlgItemMessage(dialog, kTaList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(taLine(word, replacement).c_str()));
    SendDlgItemMessage(dialog, kTaList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ++assist->listBoxCount;
    assist->currentIndex = index;
    taSetCurrent(assist, word, replacement);
    taShow(dialog, kTaAdd, false, false);
    taShow(dialog, kTaReplace, true, false);
    taEnable(dialog, kTaDelete, true);
    assist->changed = TRUE;
}

bool taAsk(HWND dialog, UINT question)
{
    return MessageBox(dialog, ResLoadString(question), ResLoadString(kTxtIdsTypeAssistCaption),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void taReplace(HWND dialog, CTypeAssist* assist)
{
    if (!taAsk(dialog, kTxtIdsTypeAssistAskReplace) || !assist->currentWord[0])
        return;
    const std::string replacement = taItemText(dialog, kTaReplacement);
    const std::vector<WORD> w = taWide(assist->currentWord), r = taWide(replacement);
    if (!TypeAssistSetReplacement(assist->workingList, w.data(), r.data()))
        return;
    const int index = TypeAssistFind(assist->workingList, w.data());
    SendDlgItemMessage(dialog, kTaList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendDlgItemMessage(dialog, kTaList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(taLine(assist->currentWord, replacement).c_str()));
    SendDlgItemMessage(dialog, kTaList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    taSetCurrent(assist, assist->currentWord, replacement);
    taShow(dialog, kTaReplace, true, false);
    taEnable(dialog, kTaDelete, true);
    assist->changed = TRUE;
}

void taDelete(HWND dialog, CTypeAssist* assist)
{
    if (!taAsk(dialog, kTxtIdsTypeAssistAskDelete) || !assist->currentWord[0])
        return;
    const std::vector<WORD> w = taWide(assist->currentWord);
    const int index = TypeAssistFind(assist->workingList, w.data());
    if (!TypeAssistRemove(assist->workingList, w.data()))
        return;
    SendDlgItemMessage(dialog, kTaList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SetDlgItemText(dialog, kTaWord, "");
    SetDlgItemText(dialog, kTaReplacement, "");
    taSetCurrent(assist, "", "");
    assist->listBoxCount = std::max<LONG>(assist->listBoxCount - 1, 0);
    assist->currentIndex = -1;
    assist->changed = TRUE;
}

// Up and Down in the word edit walk the list.
LRESULT CALLBACK taWordEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(edit);
    CTypeAssist* assist = taOf(dialog);
    if (!assist)
        return DefWindowProc(edit, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        const LONG count = static_cast<LONG>(SendDlgItemMessage(dialog, kTaList, LB_GETCOUNT, 0, 0));
        LONG index = static_cast<LONG>(SendDlgItemMessage(dialog, kTaList, LB_GETCURSEL, 0, 0));
        index = wParam == VK_UP ? std::max<LONG>(index - 1, 0) : std::min<LONG>(index + 1, count - 1);
        if (count > 0) {
            SendDlgItemMessage(dialog, kTaList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            taTakeLine(dialog, assist, static_cast<int>(index));
            SetFocus(edit);
            SendMessage(edit, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    return CallWindowProc(assist->editProc, edit, message, wParam, lParam);
}

void taInit(HWND dialog, CTypeAssist* assist)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(assist));
    assist->dialog = dialog;
    assist->notifyValue = kTypeAssistNotifyValue;
    SendDlgItemMessage(dialog, kTaWord, EM_LIMITTEXT, kTypeAssistEditWord, 0);
    SendDlgItemMessage(dialog, kTaReplacement, EM_LIMITTEXT, kTypeAssistEditReplacement, 0);
    taShow(dialog, kTaReplace, false, false);
    taShow(dialog, kTaAdd, true, false);
    taEnable(dialog, kTaDelete, false);
    assist->workingList = MemDuplicate(0, assist->list);
    assist->savedOptions = TypeAssistGetOptions(assist);
    assist->currentIndex = -1;
    assist->changed = FALSE;
    taSetCurrent(assist, "", "");
    // Centred on the parent.
    RECT parent{}, own{};
    HWND owner = GetParent(dialog);
    if (owner && GetWindowRect(owner, &parent) && GetWindowRect(dialog, &own)) {
        const int width = own.right - own.left, height = own.bottom - own.top;
        SetWindowPos(dialog, nullptr, (parent.left + parent.right - width) / 2,
                     (parent.top + parent.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    for (const TaSwitch& s : kTaSwitches)
        CheckDlgButton(dialog, s.id, assist->*s.field ? BST_CHECKED : BST_UNCHECKED);
    taFillList(dialog, assist);
    HWND edit = GetDlgItem(dialog, kTaWord);
    assist->editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&taWordEditProc)));
    if (owner)
        SendMessage(owner, kTypeAssistParentMessage, reinterpret_cast<WPARAM>(dialog), kTypeAssistNotifyValue);
}

// OK keeps the working list and saves it; Cancel restores the switches. Either way the working
// list goes.
void taEnd(HWND dialog, CTypeAssist* assist, bool keep)
{
    if (assist->changed) {
        if (keep) {
            const LMList kept = assist->workingList;
            assist->workingList = 0;
            if (kept) {
                LMDestroyList(assist->list);
                assist->list = kept;
            }
            assist->dirty = TRUE;
            (void)TypeAssistSave(assist);
        } else {
            TypeAssistSetOptions(assist, assist->savedOptions);
        }
    }
    if (assist->workingList)
        LMDestroyList(assist->workingList);
    assist->workingList = 0;
    EndDialog(dialog, keep ? IDOK : IDCANCEL);
}

void taDrawLine(HWND dialog, const DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    HBRUSH brush = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    FillRect(item.hDC, &item.rcItem, brush);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    std::string word, replacement;
    taSplitLine(dialog, static_cast<int>(item.itemID), &word, &replacement);
    RECT wordBox = item.rcItem;
    wordBox.right = std::min<LONG>(wordBox.left + kTaWordWidth, wordBox.right);
    ExtTextOut(item.hDC, item.rcItem.left, item.rcItem.top, ETO_CLIPPED, &wordBox, word.c_str(),
               static_cast<UINT>(word.size()), nullptr);
    TextOut(item.hDC, item.rcItem.left + kTaReplacementX, item.rcItem.top, replacement.c_str(),
            static_cast<int>(replacement.size()));
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

INT_PTR CALLBACK taDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTypeAssist* assist = taOf(dialog);
    INT_PTR helped = 0;
    if (HelpHandleDialogMessage(message, wParam, lParam, kTxtTypeAssistDialog, &helped))
        return helped;
    switch (message) {
    case WM_INITDIALOG:
        taInit(dialog, reinterpret_cast<CTypeAssist*>(lParam));
        return TRUE;
    case WM_MEASUREITEM: {
        // Lines as high as the dialog font's text.
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        DcWindow dc(dialog);
        DcSelect font(dc, reinterpret_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0)));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        measure->itemHeight = static_cast<UINT>(std::max<LONG>(metrics.tmHeight, 1));
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wParam == static_cast<WPARAM>(kTaList))
            taDrawLine(dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CLOSE:
        if (assist)
            taEnd(dialog, assist, true);
        return TRUE;
    case WM_DESTROY:
        if (assist) {
            if (HWND owner = GetParent(dialog))
                SendMessage(owner, kTypeAssistParentMessage, reinterpret_cast<WPARAM>(dialog), 0);
            assist->dialog = nullptr;
            assist->notifyValue = 0;
        }
        return FALSE;
    case WM_COMMAND:
        break;
    default:
        return FALSE;
    }
    if (!assist)
        return FALSE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (const TaSwitch& s : kTaSwitches) {
        if (id == s.id && code == BN_CLICKED) {
            assist->*s.field = IsDlgButtonChecked(dialog, s.id) == BST_CHECKED;
            assist->changed = TRUE;
            return TRUE;
        }
    }
    switch (id) {
    case kTaWord:
        if (code == EN_CHANGE)
            taWordChanged(dialog, assist);
        return TRUE;
    case kTaReplacement:
        if (code == EN_CHANGE)
            taReplacementChanged(dialog, assist);
        return TRUE;
    case kTaList:
        if (code == LBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(dialog, kTaList, LB_GETCURSEL, 0, 0);
            if (index >= 0) {
                taTakeLine(dialog, assist, static_cast<int>(index));
                SetFocus(GetDlgItem(dialog, kTaWord));
            }
        }
        return TRUE;
    case kTaAdd:
        taAdd(dialog, assist);
        return TRUE;
    case kTaReplace:
        taReplace(dialog, assist);
        return TRUE;
    case kTaDelete:
        taDelete(dialog, assist);
        return TRUE;
    case kTaHelp: {
        char helpFile[MAX_PATH] = {};
        (void)HelpGetAppHelpFile(helpFile, MAX_PATH);
        (void)HelpShowContext(helpFile, dialog, kTxtTypeAssistDialog);
        return TRUE;
    }
    case kTaOk:
    case IDOK:
        taEnd(dialog, assist, true);
        return TRUE;
    case kTaCancel:
    case IDCANCEL:
        taEnd(dialog, assist, false);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL TxtRunTypeAssistDialog(HWND parent, CTextEnv* env)
{
    CTypeAssist* assist = env ? env->typeAssist : nullptr;
    if (!assist || !assist->list || assist->dialog)
        return FALSE;
    const INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(kTxtTypeAssistDialog),
                                          parent, &taDialogProc, reinterpret_cast<LPARAM>(assist));
    return result != -1;
}
