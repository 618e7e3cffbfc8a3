// The proofing options dialog.
#include "textui/proofing/proofoptions.h"

#include "controls/graphiclistbox.h"
#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "textui/proofing/proofdialogs.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofres.h"
#include "textui/textui_internal.h"

namespace {

constexpr UINT IDB_PROOF_LIST_CHECK = 24070;
constexpr int kOpenColumnWidth = 20;
constexpr int kListItemHeight = 14;
constexpr UINT kNumboxValueChanged = 15;

// Fills the combo with the names and selects the current one; its index (0 when not found).
int fillCombo(HWND hCombo, const std::vector<std::string>& names, const std::string& current)
{
    ::SendMessage(hCombo, CB_RESETCONTENT, 0, 0);
    int index = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
        if (names[i] == current)
            index = static_cast<int>(i);
    }
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return index;
}

std::string comboText(HWND hCombo, LRESULT index)
{
    const LRESULT length = ::SendMessage(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.c_str();
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgProofOptions, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
// clang-format on

CDlgProofOptions::CDlgProofOptions(CProofEngine* engine, CWnd* pParent)
    : CTextDialog(IDD_PROOF_OPTIONS, pParent), m_pEngine(engine), m_bAllSuggestions(engine->AllSuggestions()),
      m_bSuggestAlways(engine->SuggestAlways()), m_nCheckParameter(engine->CheckParameter())
{
    NbxRegisterClass();
    GraphicListboxRegister();
}

CDlgProofOptions::~CDlgProofOptions()
{
    m_pDictionaries.reset();
    GraphicListboxUnregister();
    NbxUnregisterClass();
}

BOOL CDlgProofOptions::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    if (HWND hPlace = ::GetDlgItem(m_hWnd, IDC_DICTIONARIES)) {
        RECT rect{};
        ::GetWindowRect(hPlace, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::DestroyWindow(hPlace);
        m_pDictionaries = std::make_unique<WGraphicListBox>(this, rect, IDC_DICTIONARIES, 0, kListItemHeight);
        const int keys[] = {IDC_OPEN_COLUMN};
        const int widths[] = {kOpenColumnWidth};
        m_pDictionaries->SetColumns(keys, 1, IDB_PROOF_LIST_CHECK, widths);
    }
    fillDictionaries();
    std::vector<std::string> names;
    std::string current;
    m_pEngine->GetLanguageNames(names, current);
    m_nLanguage = fillCombo(::GetDlgItem(m_hWnd, IDC_LANGUAGE), names, current);
    fillDialects();
    ::CheckDlgButton(m_hWnd, IDC_ALL_SUGGESTIONS, m_bAllSuggestions ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SUGGEST_ALWAYS, m_bSuggestAlways ? BST_CHECKED : BST_UNCHECKED);
    if (!NbxSetup(m_hWnd, IDC_CHECK_PARAMETER, 0x30, 0, 0, 0, nullptr))
        return FALSE;
    NbxSetRange(m_hWnd, IDC_CHECK_PARAMETER, 1, 255, m_nCheckParameter, nullptr, kTextUnitPlain, 0, 1, kTextUnitPlain);
    NbxSetPrecision(m_hWnd, IDC_CHECK_PARAMETER, 0);
    return TRUE;
}

void CDlgProofOptions::fillDialects()
{
    std::vector<std::string> names;
    std::string current;
    m_pEngine->GetDialectNames(names, current);
    HWND hFirst = ::GetDlgItem(m_hWnd, IDC_DIALECT1);
    HWND hSecond = ::GetDlgItem(m_hWnd, IDC_DIALECT2);
    m_nDialect1 = fillCombo(hFirst, names, current);
    m_nDialect2 = fillCombo(hSecond, names, current);
    ::EnableWindow(hFirst, names.size() > 1);
    ::EnableWindow(hSecond, names.size() > 1);
}

void CDlgProofOptions::fillDictionaries()
{
    if (!m_pDictionaries)
        return;
    m_pDictionaries->DeleteAllItems();
    const std::vector<std::string>& names = m_pEngine->DictionaryNames();
    const std::vector<BYTE>& open = m_pEngine->DictionaryOpen();
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = m_pDictionaries->AddItem(names[i].c_str());
        if (row >= 0)
            m_pDictionaries->SetCellValue(IDC_OPEN_COLUMN, row, i < open.size() && open[i] ? 1 : 0);
    }
}

void CDlgProofOptions::onLanguage()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_LANGUAGE);
    const int selection = static_cast<int>(::SendMessage(hCombo, CB_GETCURSEL, 0, 0));
    if (selection < 0 || selection == m_nLanguage)
        return;
    HWND hWnd = m_hWnd;
    const LONG changed = m_pEngine->ChangeLanguage(comboText(hCombo, selection));
    if (!::IsWindow(hWnd))
        return;
    if (changed == 1) {
        m_nLanguage = selection;
        fillDialects();
    }
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(m_nLanguage), 0);
}

void CDlgProofOptions::onDialect(UINT id)
{
    HWND hCombo = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    const int selection = static_cast<int>(::SendMessage(hCombo, CB_GETCURSEL, 0, 0));
    int& index = id == IDC_DIALECT1 ? m_nDialect1 : m_nDialect2;
    if (selection < 0 || selection == index)
        return;
    index = selection;
    m_pEngine->SelectDialect(comboText(hCombo, selection));
}

void CDlgProofOptions::onNewDictionary()
{
    HWND hWnd = m_hWnd;
    const std::string name = ProofAskName(IDS_PRF_NEW_DICTIONARY_CAPTION, IDS_PRF_NEW_DICTIONARY_PROMPT, m_hWnd);
    if (!::IsWindow(hWnd) || name.empty())
        return;
    m_pEngine->AddPersonalDictionary(name);
    fillDictionaries();
}

BOOL CDlgProofOptions::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_LANGUAGE && code == CBN_SELCHANGE) {
        onLanguage();
        return TRUE;
    }
    if ((id == IDC_DIALECT1 || id == IDC_DIALECT2) && code == CBN_SELCHANGE) {
        onDialect(id);
        return TRUE;
    }
    if (id == IDC_ALL_SUGGESTIONS && code == BN_CLICKED) {
        m_bAllSuggestions = ::IsDlgButtonChecked(m_hWnd, IDC_ALL_SUGGESTIONS) == BST_CHECKED;
        return TRUE;
    }
    if (id == IDC_SUGGEST_ALWAYS && code == BN_CLICKED) {
        m_bSuggestAlways = ::IsDlgButtonChecked(m_hWnd, IDC_SUGGEST_ALWAYS) == BST_CHECKED;
        return TRUE;
    }
    if (id == IDC_CHECK_PARAMETER && code == kNumboxValueChanged) {
        m_nCheckParameter = TextTruncValue(TextBoxChangedValue(m_hWnd, IDC_CHECK_PARAMETER, kTextUnitPlain));
        return TRUE;
    }
    if (id == IDC_NEW_DICTIONARY && code == BN_CLICKED) {
        onNewDictionary();
        return TRUE;
    }
    if (id == IDC_RULES_BUTTON && code == BN_CLICKED) {
        RunRulesDialog(m_pEngine);
        return TRUE;
    }
    return CTextDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgProofOptions::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A click on a dictionary's check switches the dictionary on or off at once.
    if (message == WM_NOTIFY && lParam) {
        const auto* block = reinterpret_cast<const GLBNOTIFY*>(lParam);
        if (block->hdr.idFrom == IDC_DICTIONARIES && block->hdr.code == GLBN_GLYPHCHANGE) {
            HWND hWnd = m_hWnd;
            m_pEngine->TogglePersonalDictionary(block->nItem);
            if (!::IsWindow(hWnd))
                return 0;
            const std::vector<BYTE>& open = m_pEngine->DictionaryOpen();
            for (size_t i = 0; i < open.size() && m_pDictionaries; ++i)
                m_pDictionaries->SetCellValue(IDC_OPEN_COLUMN, static_cast<int>(i), open[i] ? 1 : 0);
            return 0;
        }
    }
    return CTextDialog::WindowProc(message, wParam, lParam);
}

void RunOptionsDialog(CProofEngine* engine)
{
    if (!engine || (!engine->IsConnected() && !engine->OpenConnection()))
        return;
    ProofResourceScope resources;
    CDlgProofOptions dialog(engine, CWnd::FromHandle(::GetActiveWindow()));
    const bool ok = dialog.DoModal() == IDOK;
    if (ok)
        engine->SetSuggestionOptions(dialog.AllSuggestions(), dialog.SuggestAlways(), dialog.CheckParameter());
}

// ---- The rules dialog.

namespace {

constexpr int kRuleColumnWidth = 60;
constexpr int kMaxRules = 256;

PRRuleNode* nodeAt(PRAppRecord& rules, int index)
{
    auto* node = static_cast<PRRuleNode*>(rules.result);
    for (int i = 0; node && i < index && i < kMaxRules; ++i)
        node = node->next;
    return node;
}

std::string withLineFeeds(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgProofRules, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
// clang-format on

CDlgProofRules::CDlgProofRules(CProofEngine* engine, CWnd* pParent)
    : CTextDialog(IDD_PROOF_RULES, pParent), m_pEngine(engine)
{
    GraphicListboxRegister();
}

CDlgProofRules::~CDlgProofRules()
{
    m_pGrid.reset();
    GraphicListboxUnregister();
}

BOOL CDlgProofRules::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    m_nLevel = m_pEngine->GetRuleLevel();
    m_nKind = m_pEngine->GetCheckKind();
    m_nLimit = CProofEngine::RuleLimitOfKind(m_nKind);
    (void)m_pEngine->GetRuleList(m_rules);
    if (HWND hPlace = ::GetDlgItem(m_hWnd, IDC_RULES)) {
        RECT rect{};
        ::GetWindowRect(hPlace, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::DestroyWindow(hPlace);
        // A line after each column keeps the two flags of a rule apart.
        m_pGrid = std::make_unique<WGraphicListBox>(this, rect, IDC_RULES, GLBS_SEPARATORS, kListItemHeight);
        const int keys[] = {IDC_FIRST_FLAG, IDC_SECOND_FLAG};
        const int widths[] = {kRuleColumnWidth, kRuleColumnWidth};
        m_pGrid->SetColumns(keys, 2, IDB_PROOF_LIST_CHECK, widths);
    }
    fillRows();
    showExplanation(0);
    std::vector<std::string> kinds;
    CProofEngine::LoadCheckKindNames(kinds);
    fillCombo(::GetDlgItem(m_hWnd, IDC_LEVEL), m_pEngine->LevelNames(),
              m_nLevel >= 0 && static_cast<size_t>(m_nLevel) < m_pEngine->LevelNames().size()
                  ? m_pEngine->LevelNames()[static_cast<size_t>(m_nLevel)]
                  : std::string());
    fillCombo(::GetDlgItem(m_hWnd, IDC_KIND), kinds,
              m_nKind >= 0 && m_nKind < 3 ? kinds[static_cast<size_t>(m_nKind)] : std::string());
    fillCombo(::GetDlgItem(m_hWnd, IDC_USER_FILE), m_pEngine->UserFiles(), m_pEngine->UserFileName());
    return TRUE;
}

// One row per rule, in list order, until the first rule above the kind's limit.
void CDlgProofRules::fillRows()
{
    if (!m_pGrid)
        return;
    m_pGrid->DeleteAllItems();
    int guard = 0;
    for (auto* node = static_cast<PRRuleNode*>(m_rules.result); node && guard < kMaxRules; node = node->next, ++guard) {
        if (node->id > m_nLimit)
            break;
        const int row = m_pGrid->AddItem(node->name ? node->name : "");
        if (row < 0)
            break;
        m_pGrid->SetCellValue(IDC_FIRST_FLAG, row, (node->state & 1) ? 1 : 0);
        m_pGrid->SetCellValue(IDC_SECOND_FLAG, row, (node->state & 4) ? 1 : 0);
    }
}

// The checks of each shown row become the state of its rule; rules without a row keep theirs.
void CDlgProofRules::readBack()
{
    if (!m_pGrid)
        return;
    const int rows = m_pGrid->GetCount();
    for (int row = 0; row < rows; ++row)
        if (PRRuleNode* node = nodeAt(m_rules, row))
            node->state = static_cast<BYTE>((m_pGrid->GetCellValue(IDC_FIRST_FLAG, row) == 1 ? 1 : 2) |
                                            (m_pGrid->GetCellValue(IDC_SECOND_FLAG, row) == 1 ? 4 : 8));
}

void CDlgProofRules::showExplanation(int row)
{
    std::string text;
    if (PRRuleNode* node = nodeAt(m_rules, row))
        (void)m_pEngine->GetRuleExplanation(node->id, text);
    ::SetDlgItemText(m_hWnd, IDC_EXPLANATION, withLineFeeds(text).c_str());
}

void CDlgProofRules::onLevel()
{
    const LONG selection = static_cast<LONG>(::SendDlgItemMessage(m_hWnd, IDC_LEVEL, CB_GETCURSEL, 0, 0));
    if (selection < 0 || selection == m_nLevel)
        return;
    m_nLevel = selection;
    readBack();
    (void)m_pEngine->SetRules(m_rules);
    (void)m_pEngine->ReleaseRuleList(m_rules);
    m_pEngine->SetRuleLevel(m_nLevel);
    (void)m_pEngine->GetRuleList(m_rules);
    fillRows();
}

void CDlgProofRules::onKind()
{
    const LONG selection = static_cast<LONG>(::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_GETCURSEL, 0, 0));
    if (selection < 0 || selection == m_nKind)
        return;
    readBack();
    m_nKind = selection;
    m_nLimit = CProofEngine::RuleLimitOfKind(m_nKind);
    fillRows();
}

void CDlgProofRules::onUserFile()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_USER_FILE);
    const LRESULT selection = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
    if (selection < 0)
        return;
    const std::string name = comboText(hCombo, selection);
    const std::string previous = m_pEngine->UserFileName();
    if (name == previous)
        return;
    if (m_pEngine->SwitchUserFile(name, FALSE) == 0)
        (void)m_pEngine->SwitchUserFile(previous, TRUE);
    fillCombo(hCombo, m_pEngine->UserFiles(), m_pEngine->UserFileName());
}

void CDlgProofRules::onNewUserFile()
{
    HWND hWnd = m_hWnd;
    const std::string name = ProofAskName(IDS_PRF_NEW_USER_FILE_CAPTION, IDS_PRF_NEW_USER_FILE_PROMPT, m_hWnd);
    if (!::IsWindow(hWnd) || name.empty())
        return;
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_USER_FILE);
    const LRESULT found = ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(name.c_str()));
    if (found >= 0) {
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        onUserFile();
        return;
    }
    if (m_pEngine->SwitchUserFile(name, FALSE) == 1)
        fillCombo(hCombo, m_pEngine->UserFiles(), m_pEngine->UserFileName());
}

void CDlgProofRules::onDefaults()
{
    (void)m_pEngine->ResetRules();
    (void)m_pEngine->ReleaseRuleList(m_rules);
    (void)m_pEngine->GetRuleList(m_rules);
    if (!m_pGrid)
        return;
    for (int row = 0; row < m_pGrid->GetCount(); ++row)
        if (PRRuleNode* node = nodeAt(m_rules, row)) {
            m_pGrid->SetCellValue(IDC_FIRST_FLAG, row, (node->state & 1) ? 1 : 0);
            m_pGrid->SetCellValue(IDC_SECOND_FLAG, row, (node->state & 4) ? 1 : 0);
        }
}

BOOL CDlgProofRules::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_RULES && code == LBN_SELCHANGE && m_pGrid) {
        showExplanation(m_pGrid->GetCurSel());
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == IDC_LEVEL || id == IDC_KIND || id == IDC_USER_FILE)) {
        if (id == IDC_LEVEL)
            onLevel();
        else if (id == IDC_KIND)
            onKind();
        else
            onUserFile();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_NEW_USER_FILE) {
        onNewUserFile();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_DEFAULTS) {
        onDefaults();
        return TRUE;
    }
    return CTextDialog::OnCommand(wParam, lParam);
}

void CDlgProofRules::OnOK()
{
    readBack();
    CTextDialog::OnOK();
}

void RunRulesDialog(CProofEngine* engine)
{
    if (!engine || (!engine->IsConnected() && !engine->OpenConnection()))
        return;
    ProofResourceScope resources;
    CDlgProofRules dialog(engine, CWnd::FromHandle(::GetActiveWindow()));
    const bool ok = dialog.DoModal() == IDOK;
    if (ok)
        (void)engine->SetRules(dialog.Rules());
    (void)engine->ReleaseRuleList(dialog.Rules());
}
