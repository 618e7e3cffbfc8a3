// The proofreading dialog.
#include "textui/proofing/proofrdr.h"

#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "textui/proofing/proofdialogs.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofres.h"

#include <cstring>

namespace {

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

std::string itemText(HWND hWnd)
{
    const int length = ::GetWindowTextLength(hWnd);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    ::GetWindowText(hWnd, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The context edit wants arrows and characters for itself.
constexpr LRESULT kContextDialogCode = 0x85;
WNDPROC g_editProc = nullptr;

LRESULT CALLBACK contextEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return kContextDialogCode;
    return ::CallWindowProc(g_editProc, hWnd, message, wParam, lParam);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgProofRdr, CDialog)
    ON_BN_CLICKED(IDC_CHANGE, OnChange)
    ON_LBN_DBLCLK(IDC_SUGGESTIONS, OnChange)
    ON_BN_CLICKED(IDC_CHANGE_ALL, OnChangeAll)
    ON_BN_CLICKED(IDC_IGNORE_ALL, OnIgnoreAll)
    ON_BN_CLICKED(IDC_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_NEXT_STEP, OnNextStep)
    ON_EN_CHANGE(IDC_CONTEXT, OnContextChange)
    ON_CBN_SELCHANGE(IDC_SCOPE, OnScopeChange)
    ON_CONTROL(WMenuButton::NOTIFY_MENU_OPEN, IDC_OPTIONS, OnOptionsButton)
    ON_CONTROL(WMenuButton::NOTIFY_MENU_OPEN, IDC_ADD_WORD, OnAddWordButton)
    ON_COMMAND(ID_UNDO_EDIT, OnUndoEdit)
    ON_COMMAND(ID_DETAIL, OnDetail)
    ON_COMMAND(ID_NEW_DICTIONARY, OnNewDictionary)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_RULES, OnRules)
    ON_COMMAND_RANGE(ID_LEVEL_FIRST, ID_LEVEL_FIRST + 4, OnLevel)
    ON_COMMAND_RANGE(ID_TOGGLE_FIRST, ID_TOGGLE_FIRST + 9, OnToggleDictionary)
    ON_COMMAND_RANGE(ID_ADD_FIRST, ID_ADD_FIRST + 9, OnAddWord)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()
// clang-format on

CDlgProofRdr::CDlgProofRdr(CProofEngine* engine) : CDialog(IDD_PROOFREAD, nullptr), m_pEngine(engine) {}

CDlgProofRdr::~CDlgProofRdr() = default;

BOOL CDlgProofRdr::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_PROOFREAD, pParent);
}

void CDlgProofRdr::SetLevelNames(const std::vector<std::string>* names, LONG level)
{
    m_pLevelNames = names;
    m_nLevel = level;
}

void CDlgProofRdr::SetDictionaries(const std::vector<std::string>* names, const std::vector<BYTE>* open)
{
    m_pDictionaryNames = names;
    m_pDictionaryOpen = open;
}

std::string CDlgProofRdr::AddLineFeeds(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// ---- Initialisation.

BOOL CDlgProofRdr::OnInitDialog()
{
    CDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    WMenuButtonRegisterClass();
    if (HWND hEdit = ::GetDlgItem(m_hWnd, IDC_CONTEXT)) {
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&contextEditProc)));
        if (previous != &contextEditProc)
            g_editProc = previous;
    }
    m_bContextEdited = m_bDetailAvailable = m_bUndoAvailable = FALSE;
    m_bActive = TRUE;
    buildMenus();
    enable(IDC_CHANGE, m_bChangeAllowed);
    enable(IDC_CHANGE_ALL, m_bChangeAllowed);
    ::SetFocus(::GetDlgItem(m_hWnd, m_bChangeAllowed ? IDC_CHANGE : IDC_IGNORE));
    return FALSE;
}

void CDlgProofRdr::buildMenus()
{
    // Each menu button takes the place and text of its placeholder control.
    auto placeOf = [this](UINT id, RECT& rect, std::string& text) {
        HWND hPlace = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (!hPlace)
            return false;
        ::GetWindowRect(hPlace, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        text = itemText(hPlace);
        ::DestroyWindow(hPlace);
        return true;
    };
    RECT rect{};
    std::string text;
    CMenu loaded;
    if (loaded.LoadMenu(IDM_PROOF_OPTIONS)) {
        HMENU hPopup = ::GetSubMenu(loaded.GetSafeHmenu(), 0);
        ::RemoveMenu(loaded.GetSafeHmenu(), 0, MF_BYPOSITION);
        m_optionsMenu.Attach(hPopup);
    }
    loaded.DestroyMenu();
    if (m_optionsMenu.GetSafeHmenu()) {
        if (m_pLevelNames && !m_pLevelNames->empty()) {
            for (size_t i = 0; i < m_pLevelNames->size() && i < 5; ++i)
                m_optionsMenu.InsertMenu(ID_LEVEL_PLACE, MF_BYCOMMAND | MF_STRING,
                                         ID_LEVEL_FIRST + static_cast<UINT>(i), (*m_pLevelNames)[i].c_str());
            m_optionsMenu.DeleteMenu(ID_LEVEL_PLACE, MF_BYCOMMAND);
        }
    }
    m_addWordMenu.CreatePopupMenu();
    fillDictionaryItems();
    if (placeOf(IDC_OPTIONS, rect, text))
        m_optionsButton.Create(text.c_str(), WS_VISIBLE | WS_TABSTOP, rect, this, IDC_OPTIONS, &m_optionsMenu, this);
    if (placeOf(IDC_ADD_WORD, rect, text))
        m_addWordButton.Create(text.c_str(), WS_VISIBLE | WS_TABSTOP, rect, this, IDC_ADD_WORD, &m_addWordMenu, this);
}

// The dictionaries (at most ten) in the options menu before its placeholder and in the add-word
// menu; done again whenever the list's length changed.
void CDlgProofRdr::fillDictionaryItems()
{
    const size_t count = m_pDictionaryNames ? m_pDictionaryNames->size() : 0;
    if (m_optionsMenu.GetSafeHmenu()) {
        if (::GetMenuState(m_optionsMenu.GetSafeHmenu(), ID_DICTIONARY_PLACE, MF_BYCOMMAND) == 0xFFFFFFFF)
            m_optionsMenu.InsertMenu(ID_TOGGLE_FIRST, MF_BYCOMMAND | MF_STRING, ID_DICTIONARY_PLACE, "");
        for (UINT i = 0; i < kMaxMenuDictionaries; ++i)
            m_optionsMenu.DeleteMenu(ID_TOGGLE_FIRST + i, MF_BYCOMMAND);
        for (size_t i = 0; i < count && i < kMaxMenuDictionaries; ++i) {
            const BOOL open = m_pDictionaryOpen && i < m_pDictionaryOpen->size() && (*m_pDictionaryOpen)[i];
            m_optionsMenu.InsertMenu(ID_DICTIONARY_PLACE, MF_BYCOMMAND | MF_STRING | (open ? MF_CHECKED : 0),
                                     ID_TOGGLE_FIRST + static_cast<UINT>(i), (*m_pDictionaryNames)[i].c_str());
        }
        if (count > 0)
            m_optionsMenu.DeleteMenu(ID_DICTIONARY_PLACE, MF_BYCOMMAND);
    }
    for (UINT i = 0; i < kMaxMenuDictionaries; ++i)
        m_addWordMenu.DeleteMenu(ID_ADD_FIRST + i, MF_BYCOMMAND);
    for (size_t i = 0; i < count && i < kMaxMenuDictionaries; ++i) {
        const BOOL open = m_pDictionaryOpen && i < m_pDictionaryOpen->size() && (*m_pDictionaryOpen)[i];
        m_addWordMenu.AppendMenu(MF_STRING | (open ? 0 : MF_GRAYED), ID_ADD_FIRST + static_cast<UINT>(i),
                                 (*m_pDictionaryNames)[i].c_str());
    }
    m_nKnownDictionaries = count;
}

void CDlgProofRdr::PostNcDestroy()
{
    if (m_pEngine)
        m_pEngine->DialogGone(this);
    m_optionsMenu.DestroyMenu();
    m_addWordMenu.DestroyMenu();
    delete this;
}

// ---- What the engine shows.

void CDlgProofRdr::enable(UINT id, BOOL on) const
{
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
        ::EnableWindow(h, on);
}

void CDlgProofRdr::EnableButtons(BOOL on)
{
    for (UINT id : {static_cast<UINT>(IDC_ADD_WORD), static_cast<UINT>(IDC_CHANGE), static_cast<UINT>(IDC_CHANGE_ALL),
                    static_cast<UINT>(IDC_SUGGESTIONS), static_cast<UINT>(IDC_EXPLANATION),
                    static_cast<UINT>(IDC_IGNORE), static_cast<UINT>(IDC_IGNORE_ALL),
                    static_cast<UINT>(IDC_NEXT_STEP), static_cast<UINT>(IDC_CONTEXT)})
        enable(id, on);
    SetDlgItemText(IDC_EXPLANATION, m_explanation.c_str());
}

void CDlgProofRdr::EnableAll(BOOL on)
{
    EnableButtons(on);
    enable(IDC_SCOPE, on);
    enable(IDC_CLOSE, on);
}

void CDlgProofRdr::SetChangeAllowed(BOOL allowed)
{
    m_bChangeAllowed = allowed;
    enable(IDC_CHANGE, allowed);
    enable(IDC_CHANGE_ALL, allowed);
}

void CDlgProofRdr::ShowChangeButtons()
{
    SetDlgItemText(IDC_CHANGE, resString(IDS_PRF_CHANGE).c_str());
    SetDlgItemText(IDC_CHANGE_ALL, resString(IDS_PRF_CHANGE_ALL).c_str());
    m_bChangeMode = TRUE;
}

void CDlgProofRdr::ShowDeleteButtons()
{
    SetDlgItemText(IDC_CHANGE, resString(IDS_PRF_DELETE).c_str());
    SetDlgItemText(IDC_CHANGE_ALL, resString(IDS_PRF_DELETE_ALL).c_str());
    m_bChangeMode = FALSE;
}

void CDlgProofRdr::SetSuggestions(const std::vector<std::string>& texts, BOOL on)
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_SUGGESTIONS);
    ::SendMessage(hList, LB_RESETCONTENT, 0, 0);
    for (const std::string& text : texts)
        ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(hList, LB_SETCURSEL, on ? 0 : static_cast<WPARAM>(-1), 0);
    ::EnableWindow(hList, on);
    m_bHasSuggestions = on;
}

void CDlgProofRdr::GetSelectedSuggestion(std::string& text) const
{
    text.clear();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_SUGGESTIONS);
    if (!hList || !m_bHasSuggestions)
        return;
    const LRESULT index = ::SendMessage(hList, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const LRESULT length = ::SendMessage(hList, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return;
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = buffer.c_str();
}

void CDlgProofRdr::GetEditedText(std::string& text) const
{
    // The edit shows CR LF where the text has CR; the text goes back with its own breaks.
    const std::string shown = itemText(::GetDlgItem(m_hWnd, IDC_CONTEXT));
    text.clear();
    for (size_t i = 0; i < shown.size(); ++i)
        if (!(shown[i] == '\n' && i > 0 && shown[i - 1] == '\r'))
            text += shown[i];
}

void CDlgProofRdr::SetScopeChoices(const std::vector<ProofScopeChoice>& choices, LONG currentKey)
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_SCOPE);
    ::SendMessage(hCombo, CB_RESETCONTENT, 0, 0);
    m_scopeKeys.clear();
    ::EnableWindow(hCombo, !choices.empty());
    m_nScope = 0;
    for (size_t i = 0; i < choices.size(); ++i) {
        ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choices[i].name.c_str()));
        m_scopeKeys.push_back(choices[i].key);
        if (choices[i].key == currentKey)
            m_nScope = static_cast<LONG>(i);
    }
    if (!choices.empty())
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(m_nScope), 0);
}

void CDlgProofRdr::SetExplanation(const std::string& title, const std::string& explanation)
{
    m_explanation = AddLineFeeds(title + "\r\n\r\n" + explanation);
    SetDlgItemText(IDC_EXPLANATION, m_explanation.c_str());
    const std::string cut = title.substr(0, title.find('.'));
    SetWindowText((m_captionBase + " - " + cut).c_str());
}

void CDlgProofRdr::SetContext(const std::string& text, LONG start, LONG length)
{
    m_context = AddLineFeeds(text);
    LONG shift = 0;
    for (LONG i = 0; i < start && static_cast<size_t>(i) < text.size(); ++i)
        if (text[static_cast<size_t>(i)] == '\r' &&
            (static_cast<size_t>(i) + 1 >= text.size() || text[static_cast<size_t>(i) + 1] != '\n'))
            ++shift;
    HWND hEdit = ::GetDlgItem(m_hWnd, IDC_CONTEXT);
    // The text is set without counting as the user's edit.
    const BOOL edited = m_bContextEdited;
    ::SetWindowText(hEdit, m_context.c_str());
    m_bContextEdited = edited;
    m_bUndoAvailable = edited;
    ::SendMessage(hEdit, EM_SETSEL, static_cast<WPARAM>(start + shift), start + shift + length);
    ::SendMessage(hEdit, EM_SCROLLCARET, 0, 0);
}

void CDlgProofRdr::SetDetailText(const std::string& text, BOOL available)
{
    m_detail = AddLineFeeds(text);
    m_bDetailAvailable = available;
}

void CDlgProofRdr::SetCheckKind(LONG kind)
{
    m_captionBase = resString(IDS_PRF_CAPTION + (kind == 1 ? 1 : kind == 2 ? 2 : 0));
    SetWindowText(m_captionBase.c_str());
}

void CDlgProofRdr::RestoreContext()
{
    HWND hEdit = ::GetDlgItem(m_hWnd, IDC_CONTEXT);
    ::SetWindowText(hEdit, m_context.c_str());
}

// ---- The user's decisions.

BOOL CDlgProofRdr::sendAction(LONG action, LONG data)
{
    m_nAction = action;
    HWND hWnd = m_hWnd;
    if (m_pHostProc)
        m_pHostProc(nullptr, kProofNotice, static_cast<UINT>(action), reinterpret_cast<void*>(static_cast<INT_PTR>(data)));
    return ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this;
}

void CDlgProofRdr::OnChange()
{
    LONG action = ProofDelete;
    if (m_bChangeMode) {
        action = m_bContextEdited ? ProofChangeContext : ProofChange;
        if (m_bContextEdited)
            m_bUndoAvailable = FALSE;
    }
    if (action == ProofChange && !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_CHANGE)))
        return;
    EnableButtons(FALSE);
    (void)sendAction(action);
}

void CDlgProofRdr::OnChangeAll()
{
    EnableButtons(FALSE);
    (void)sendAction(m_bChangeMode ? ProofChangeAll : ProofDeleteAll);
}

void CDlgProofRdr::OnIgnore()
{
    if (m_bContextEdited)
        RestoreContext();
    EnableButtons(FALSE);
    (void)sendAction(ProofIgnore);
}

void CDlgProofRdr::OnIgnoreAll()
{
    EnableButtons(FALSE);
    (void)sendAction(ProofIgnoreAll);
}

void CDlgProofRdr::OnClose()
{
    (void)sendAction(ProofClosed);
}

void CDlgProofRdr::OnNextStep()
{
    (void)sendAction(ProofNextStep);
}

void CDlgProofRdr::OnContextChange()
{
    HWND hEdit = ::GetDlgItem(m_hWnd, IDC_CONTEXT);
    if (itemText(hEdit) == m_context)
        return; // the engine showed the context; the user typed nothing
    m_bContextEdited = TRUE;
    m_bUndoAvailable = TRUE;
    enable(IDC_CHANGE_ALL, FALSE);
    enable(IDC_IGNORE_ALL, FALSE);
    enable(IDC_CHANGE, TRUE);
}

void CDlgProofRdr::OnScopeChange()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_SCOPE);
    const LONG selection = static_cast<LONG>(::SendMessage(hCombo, CB_GETCURSEL, 0, 0));
    if (selection == m_nScope || selection < 0)
        return;
    HWND hWnd = m_hWnd;
    BOOL confirmed = FALSE;
    {
        ProofResourceScope resources;
        CDlgProofQuestion question(resString(IDS_PRF_SCOPE_QUESTION), this);
        confirmed = question.DoModal() == IDOK;
    }
    if (!::IsWindow(hWnd))
        return;
    if (!confirmed) {
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(m_nScope), 0);
        return;
    }
    m_nScope = selection;
    EnableButtons(FALSE);
    (void)sendAction(ProofScope, selection);
}

void CDlgProofRdr::OnOptionsButton()
{
    if (!m_optionsMenu.GetSafeHmenu())
        return;
    if (m_pDictionaryNames && m_pDictionaryNames->size() != m_nKnownDictionaries)
        fillDictionaryItems();
    HMENU hMenu = m_optionsMenu.GetSafeHmenu();
    ::EnableMenuItem(hMenu, ID_DETAIL, MF_BYCOMMAND | (m_bDetailAvailable ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(hMenu, ID_UNDO_EDIT, MF_BYCOMMAND | (m_bUndoAvailable ? MF_ENABLED : MF_GRAYED));
    for (UINT i = 0; i < 5; ++i)
        ::CheckMenuItem(hMenu, ID_LEVEL_FIRST + i,
                        MF_BYCOMMAND | (static_cast<LONG>(i) == m_nLevel ? MF_CHECKED : MF_UNCHECKED));
    for (size_t i = 0; m_pDictionaryOpen && i < m_pDictionaryOpen->size() && i < kMaxMenuDictionaries; ++i)
        ::CheckMenuItem(hMenu, ID_TOGGLE_FIRST + static_cast<UINT>(i),
                        MF_BYCOMMAND | ((*m_pDictionaryOpen)[i] ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgProofRdr::OnAddWordButton()
{
    if (m_pDictionaryNames && m_pDictionaryNames->size() != m_nKnownDictionaries)
        fillDictionaryItems();
    for (size_t i = 0; m_pDictionaryOpen && i < m_pDictionaryOpen->size() && i < kMaxMenuDictionaries; ++i)
        ::EnableMenuItem(m_addWordMenu.GetSafeHmenu(), ID_ADD_FIRST + static_cast<UINT>(i),
                         MF_BYCOMMAND | ((*m_pDictionaryOpen)[i] ? MF_ENABLED : MF_GRAYED));
}

void CDlgProofRdr::OnUndoEdit()
{
    RestoreContext();
    m_bContextEdited = FALSE;
    if (!sendAction(ProofContextUndone))
        return;
    m_bUndoAvailable = FALSE;
    enable(IDC_CHANGE, m_bChangeAllowed);
    enable(IDC_CHANGE_ALL, m_bChangeAllowed);
    enable(IDC_IGNORE_ALL, TRUE);
}

void CDlgProofRdr::OnDetail()
{
    ProofResourceScope resources;
    CDlgProofDetail detail(m_detail, this);
    detail.DoModal();
}

void CDlgProofRdr::OnNewDictionary()
{
    HWND hWnd = m_hWnd;
    const std::string name = ProofAskName(IDS_PRF_NEW_DICTIONARY_CAPTION, IDS_PRF_NEW_DICTIONARY_PROMPT, m_hWnd);
    if (!::IsWindow(hWnd) || name.empty())
        return;
    m_newDictionary = name;
    EnableButtons(FALSE);
    if (!sendAction(ProofNewDictionary))
        return;
    EnableButtons(TRUE);
    fillDictionaryItems();
}

void CDlgProofRdr::OnOptions()
{
    if (!sendAction(ProofOptions))
        return;
    fillDictionaryItems();
}

void CDlgProofRdr::OnRules()
{
    (void)sendAction(ProofRules);
}

void CDlgProofRdr::OnLevel(UINT nId)
{
    const LONG level = static_cast<LONG>(nId - ID_LEVEL_FIRST);
    if (level == m_nLevel)
        return;
    m_nLevel = level;
    (void)sendAction(ProofRuleLevel);
}

void CDlgProofRdr::OnToggleDictionary(UINT nId)
{
    m_nToggled = static_cast<LONG>(nId - ID_TOGGLE_FIRST);
    EnableButtons(FALSE);
    if (!sendAction(ProofToggleDictionary))
        return;
    EnableButtons(TRUE);
    const BOOL open = m_pDictionaryOpen && static_cast<size_t>(m_nToggled) < m_pDictionaryOpen->size() &&
                      (*m_pDictionaryOpen)[static_cast<size_t>(m_nToggled)];
    if (m_optionsMenu.GetSafeHmenu())
        ::CheckMenuItem(m_optionsMenu.GetSafeHmenu(), nId, MF_BYCOMMAND | (open ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgProofRdr::OnAddWord(UINT nId)
{
    m_nAddWord = static_cast<LONG>(nId - ID_ADD_FIRST);
    (void)sendAction(ProofAddWord);
}

void CDlgProofRdr::OnHelpButton()
{
    char helpFile[260] = {};
    HelpGetAppHelpFile(helpFile, static_cast<int>(sizeof(helpFile)));
    HelpShowContext(helpFile, m_hWnd, IDD_PROOFREAD);
}

BOOL CDlgProofRdr::isChild(HWND other) const
{
    return other && (other == m_hWnd || ::IsChild(m_hWnd, other));
}

void CDlgProofRdr::OnActivate(UINT nState, CWnd* pOther, BOOL /*bMinimized*/)
{
    HWND hOther = pOther ? pOther->GetSafeHwnd() : nullptr;
    if (nState != WA_INACTIVE) {
        if (!m_bActive && !isChild(hOther)) {
            m_bActive = TRUE;
            (void)sendAction(ProofActivated);
        }
    } else if (!isChild(hOther)) {
        m_bActive = FALSE;
        EnableButtons(FALSE);
        (void)sendAction(ProofDeactivated);
    }
}

void CDlgProofRdr::OnOK()
{
    DestroyWindow();
}

void CDlgProofRdr::OnCancel()
{
    (void)sendAction(ProofClosed);
}

LRESULT CDlgProofRdr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ignore is button 1: the framework's OK routing is not wanted for it.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_IGNORE && HIWORD(wParam) == BN_CLICKED) {
        OnIgnore();
        return 0;
    }
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    INT_PTR nResult = 0;
    if (HelpHandleDialogMessage(message, wParam, lParam, IDD_PROOFREAD, &nResult))
        return nResult;
    return CDialog::WindowProc(message, wParam, lParam);
}
