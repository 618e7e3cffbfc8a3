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
