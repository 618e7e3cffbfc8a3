// The thesaurus engine over the thesaurus module, and the thesaurus dialog.
#include "textui/proofing/thesaurus.h"

#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofres.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

constexpr const char* kEntryNames[6] = {"REapp", "REdb", "REentlst", "REentry", "REetpar1", "REetpar2"};
enum Entry { App, Db, EntryList, EntryRead, Gather1, Gather2 };
// The private message that cancels a dialog whose start failed.
constexpr UINT kCancelMessage = WM_USER + 100;
// A library's lists are walked with a bound.
constexpr int kMaxItems = 1000;

// Thesaurus file string by language number.
UINT fileStringOf(LONG language)
{
    switch (language) {
    case 2:
        return 23907;
    case 3:
    case 4:
        return 23908;
    case 6:
    case 7:
        return 23910;
    case 8:
        return 23911;
    case 9:
        return 23912;
    case 10:
    case 11:
        return 23913;
    case 12:
        return 23914;
    case 13:
    case 14:
        return 23915;
    case 15:
        return 23916;
    case 16:
        return 23917;
    case 18:
        return 23918;
    case 19:
        return 23919;
    default:
        return 23909;
    }
}

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string listText(HWND hList, LRESULT index, UINT lengthMessage, UINT textMessage)
{
    const LRESULT length = ::SendMessage(hList, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(hList, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.c_str();
}

// The word of a synonym line: the line without its note, which follows either in parentheses
// after a space or, for a note that begins with "*", run on to the word.
std::string synonymWord(std::string line)
{
    const size_t note = std::min(line.find(" ("), line.find('*'));
    if (note != std::string::npos)
        line.erase(note);
    return line;
}

} // namespace

void ThsAddUniqueLine(HWND hList, const std::string& line)
{
    // An equal line, not one that merely begins with it: "run" is still listed after
    // "running".
    const LRESULT count = ::SendMessage(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (equalIgnoringCase(listText(hList, i, LB_GETTEXTLEN, LB_GETTEXT), line))
            return;
    ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// ---- The engine.

CThesaurusEngine::CThesaurusEngine(CWnd* pDialog, HWND hMeanings, HWND hSynonyms)
    : m_pDialog(pDialog), m_hMeanings(hMeanings), m_hSynonyms(hSynonyms)
{
}

CThesaurusEngine::~CThesaurusEngine()
{
    Close();
}

void CThesaurusEngine::Report(UINT stringId, const std::string& insert)
{
    std::string text = resString(stringId);
    if (!insert.empty()) {
        std::string formatted;
        if (ResFormatStrings(ResLoadString(stringId), &insert, 1, &formatted))
            text = formatted;
    }
    MessageBox(m_pDialog ? m_pDialog->GetSafeHwnd() : nullptr, text.c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(),
               MB_OK | MB_ICONWARNING);
}

BOOL CThesaurusEngine::ReportStatus(const REStatus* status)
{
    if (!status)
        return FALSE;
    if (status->kind == REStatusWarning) {
        if (status->warning == REWarnSilent)
            return FALSE;
        if (status->warning == REWarnNotFound || status->warning == REWarnNotFoundToo) {
            Report(IDS_THS_NOT_FOUND);
            return TRUE;
        }
        if (status->warning == 0)
            return TRUE;
        Report(IDS_THS_STATUS, std::to_string(status->warning));
        return FALSE;
    }
    if (status->kind == REStatusError) {
        switch (status->error) {
        case 0:
            return TRUE;
        case REErrNoMemory:
            Report(IDS_THS_NO_MEMORY);
            return FALSE;
        case -552:
        case REErrDamagedFile:
        case REErrNoFile:
        case REErrBadBlock:
            return FALSE;
        default:
            Report(IDS_THS_STATUS, std::to_string(status->error));
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CThesaurusEngine::Open()
{
    m_bStarted = FALSE;
    // Only the program's own folders are searched for the module (see LoadLibrary).
    m_hLibrary = LoadLibrary(RE_LIBRARY_NAME);
    if (!m_hLibrary) {
        Report(IDS_THS_LOAD_FAILED);
        return FALSE;
    }
    m_bLoaded = TRUE;
    m_memory = reinterpret_cast<REMemoryProc>(GetProcAddress(m_hLibrary, "REmemory"));
    bool all = m_memory != nullptr;
    for (int i = 0; i < 6; ++i) {
        m_procs[i] = reinterpret_cast<REBlockProc>(GetProcAddress(m_hLibrary, kEntryNames[i]));
        all = all && m_procs[i];
    }
    return all;
}

BOOL CThesaurusEngine::Start()
{
    const BOOL ok = SelectFile() && StartApp() && OpenDatabase();
    m_bStarted = TRUE;
    return ok;
}

BOOL CThesaurusEngine::SelectFile()
{
    char folder[260] = {};
    if (CfgGetDataDir(folder, sizeof(folder)) >= static_cast<int>(sizeof(folder)) - 1)
        return FALSE;
    // The module reads host paths.
    std::string host = platform::PathToHost(folder);
    if (!host.empty() && host.back() != '/')
        host += '/';
    const std::string file = resString(fileStringOf(PrfReadLanguage()));
    if (host.size() >= sizeof(m_dataDir) || file.size() >= sizeof(m_fileName))
        return FALSE;
    std::memset(m_dataDir, 0, sizeof(m_dataDir));
    std::memcpy(m_dataDir, host.data(), host.size());
    std::memset(m_fileName, 0, sizeof(m_fileName));
    std::memcpy(m_fileName, file.data(), file.size());
    if (!std::ifstream(host + file)) {
        Report(IDS_THS_NO_FILE, platform::PathForUser(std::string(folder) + file));
        return FALSE;
    }
    return TRUE;
}

LONG CThesaurusEngine::Allocate(void** block, void* parent, LONG kind)
{
    const LONG result = m_memory(block, parent, kind, REActionStart, 0);
    if (result == REFailed || !*block) {
        Report(IDS_THS_NO_MEMORY);
        return REFailed;
    }
    return 0;
}

BOOL CThesaurusEngine::StartApp()
{
    if (Allocate(&m_app, nullptr, REKindApp) == REFailed)
        return FALSE;
    if (m_procs[App](m_app, RECodeApp, REActionStart) == REFailed) {
        ReportStatus(static_cast<REAppBlock*>(m_app)->status);
        m_memory(&m_app, nullptr, REKindApp, REActionEnd, 0);
        m_app = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CThesaurusEngine::OpenDatabase()
{
    if (Allocate(&m_database, m_app, REKindDatabase) == REFailed)
        return FALSE;
    auto* db = static_cast<REDatabaseBlock*>(m_database);
    db->files = m_files;
    db->value4 = 128;
    db->value8 = 0;
    db->appId = static_cast<REAppBlock*>(m_app)->id;
    if (m_procs[Db](m_database, RECodeApp, REActionStart) == REFailed) {
        ReportStatus(db->status);
        m_memory(&m_database, nullptr, REKindDatabase, REActionEnd, 0);
        m_database = nullptr;
        return FALSE;
    }
    return Allocate(&m_entry, m_database, REKindEntry) != REFailed &&
           Allocate(&m_entryList, m_database, REKindEntryList) != REFailed &&
           Allocate(&m_parameter, m_database, REKindParameter) != REFailed;
}

BOOL CThesaurusEngine::IsCompleteEntryDatabase() const
{
    return m_database && (static_cast<const REDatabaseBlock*>(m_database)->flags & REDbCompleteEntries);
}

const REMeaningList* CThesaurusEngine::Meanings() const
{
    return m_parameter ? static_cast<const REParameterBlock*>(m_parameter)->result : nullptr;
}

BOOL CThesaurusEngine::LookUp(const std::string& word)
{
    if (!m_database || !m_entryList || !m_parameter)
        return FALSE;
    if (!FindEntries(word))
        return FALSE;
    return IsCompleteEntryDatabase() ? ReadAllMeanings() : ReadMeaningList();
}

BOOL CThesaurusEngine::FindEntries(const std::string& word)
{
    auto* db = static_cast<REDatabaseBlock*>(m_database);
    auto* list = static_cast<REEntryListBlock*>(m_entryList);
    m_nCurrentMeaning = -1;
    // The word must fit the library's buffer of the longest word.
    const size_t longest = db->longestWord38 > 0 ? static_cast<size_t>(db->longestWord38) : 0;
    if (!list->word || word.size() > longest)
        return FALSE;
    std::memset(list->word, 0, longest + 1);
    std::memcpy(list->word, word.data(), word.size());
    list->reserved4 = 0;
    list->searchKind = db->type == 6 ? 3 : 1;
    list->value8 = db->value30;
    list->value12 = 0;
    if (m_procs[EntryList](m_entryList, RECodeFind, REActionStart) == REFailed) {
        if (list->status && list->status->kind == REStatusWarning && list->status->warning == REWarnNotFound)
            return FALSE;
        ReportStatus(list->status);
        return FALSE;
    }
    return TRUE;
}

BOOL CThesaurusEngine::ReadAllMeanings()
{
    auto* list = static_cast<REEntryListBlock*>(m_entryList);
    auto* entry = static_cast<REEntryBlock*>(m_entry);
    auto* parameter = static_cast<REParameterBlock*>(m_parameter);
    entry->id = list->firstEntry ? *list->firstEntry : 0;
    entry->value4 = static_cast<REDatabaseBlock*>(m_database)->value30;
    entry->value8 = 0;
    if (m_procs[EntryRead](m_entry, RECodeEntry, REActionStart) == REFailed) {
        ReportStatus(entry->status);
        return FALSE;
    }
    parameter->database = static_cast<REDatabaseBlock*>(m_database);
    parameter->value4 = list->data28;
    parameter->value8 = list->firstEntry;
    parameter->value12 = list->value32;
    parameter->meaning = 0;
    parameter->value16 = 0;
    parameter->value20 = 0;
    parameter->data28 = entry->data;
    m_procs[Gather1](m_parameter, RECodeEntry, REActionStart);
    int guard = 0;
    while (entry->status && entry->status->warning != REWarnLastEntry && guard++ < kMaxItems) {
        if (m_procs[EntryRead](m_entry, RECodeEntry, REActionNext) == REFailed)
            break;
        parameter->data28 = entry->data;
        parameter->lastEntry = entry->status && entry->status->warning == REWarnLastEntry ? 1 : 0;
        m_procs[Gather1](m_parameter, RECodeEntry, REActionNext);
    }
    if (entry->status && entry->status->kind == REStatusError) {
        ReportStatus(entry->status);
        return FALSE;
    }
    FillAndSelect();
    return TRUE;
}

BOOL CThesaurusEngine::ReadMeaningList()
{
    auto* list = static_cast<REEntryListBlock*>(m_entryList);
    auto* parameter = static_cast<REParameterBlock*>(m_parameter);
    parameter->database = static_cast<REDatabaseBlock*>(m_database);
    parameter->value4 = list->data28;
    parameter->value8 = list->firstEntry;
    parameter->value12 = list->value32;
    m_procs[Gather2](m_parameter, RECodeMeaningList, REActionStart);
    const REMeaningList* meanings = Meanings();
    if (!meanings || !ReadMeaning(meanings->firstMeaning))
        return FALSE;
    FillAndSelect();
    return TRUE;
}

BOOL CThesaurusEngine::ReadMeaning(int index)
{
    const REMeaningList* meanings = Meanings();
    if (!meanings || index < 0 || index >= meanings->count || !meanings->meanings)
        return FALSE;
    auto* entry = static_cast<REEntryBlock*>(m_entry);
    auto* parameter = static_cast<REParameterBlock*>(m_parameter);
    entry->id = meanings->meanings[index]->entryId;
    if (m_nCurrentMeaning >= 0) {
        parameter->meaning = m_nCurrentMeaning;
        if (m_procs[Gather2](m_parameter, RECodeEntry, REActionEnd) == REFailed) {
            ReportStatus(parameter->status);
            return FALSE;
        }
    }
    if (m_procs[EntryRead](m_entry, RECodeEntry, REActionStart) == REFailed) {
        ReportStatus(entry->status);
        return FALSE;
    }
    if (entry->status && entry->status->warning == REWarnNoMeaning) {
        ReportStatus(entry->status);
        return FALSE;
    }
    parameter->meaning = static_cast<SHORT>(index);
    parameter->data28 = entry->data;
    parameter->lastEntry = entry->status && entry->status->warning == REWarnLastEntry ? 1 : 0;
    m_procs[Gather2](m_parameter, RECodeEntry, REActionStart);
    int guard = 0;
    while (entry->status && entry->status->warning != REWarnLastEntry && guard++ < kMaxItems) {
        if (m_procs[EntryRead](m_entry, RECodeEntry, REActionNext) == REFailed)
            break;
        parameter->data28 = entry->data;
        m_procs[Gather2](m_parameter, RECodeEntry, REActionNext);
    }
    m_nCurrentMeaning = static_cast<SHORT>(index);
    return TRUE;
}

void CThesaurusEngine::FillAndSelect()
{
    ::SendMessage(m_hMeanings, LB_RESETCONTENT, 0, 0);
    ::SendMessage(m_hSynonyms, LB_RESETCONTENT, 0, 0);
    const REMeaningList* meanings = Meanings();
    if (!meanings || !meanings->meanings)
        return;
    const SHORT type = static_cast<const REDatabaseBlock*>(m_database)->type;
    const bool noLabels = type == 3 || type == 8 || type == 12;
    for (int i = 0; i < meanings->count && i < kMaxItems; ++i) {
        const REMeaning* m = meanings->meanings[i];
        if (!m || !m->word)
            continue;
        std::string line = m->word;
        if (m->label && !noLabels)
            line = IsCompleteEntryDatabase() ? line + " (" + m->label + ")" : "(" + std::string(m->label) + ") " + line;
        ::SendMessage(m_hMeanings, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    const int first = meanings->firstMeaning >= 0 && meanings->firstMeaning < meanings->count ? meanings->firstMeaning : 0;
    ::SendMessage(m_hMeanings, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
    FillSynonyms(first);
    ::SendMessage(m_hSynonyms, LB_SETCURSEL, static_cast<WPARAM>(meanings->firstSynonym >= 0 ? meanings->firstSynonym : 0),
                  0);
}

void CThesaurusEngine::FillSynonyms(int index)
{
    ::SendMessage(m_hSynonyms, LB_RESETCONTENT, 0, 0);
    const REMeaningList* meanings = Meanings();
    if (!meanings || !meanings->meanings || index < 0 || index >= meanings->count)
        return;
    const REMeaning* m = meanings->meanings[index];
    if (!m || !m->synonyms)
        return;
    for (int i = 0; i < m->synonymCount && i < kMaxItems; ++i) {
        const RESynonym* s = m->synonyms[i];
        if (!s || !s->word)
            continue;
        std::string line = s->word;
        if (s->note && *s->note)
            line = s->note[0] == '*' ? line + s->note : line + " (" + s->note + ")";
        ThsAddUniqueLine(m_hSynonyms, line);
    }
}

void CThesaurusEngine::Close()
{
    if (m_bStarted && m_memory) {
        for (void** block : {&m_parameter, &m_entryList, &m_entry})
            if (*block) {
                m_memory(block, nullptr, 0, REActionEnd, 0);
                *block = nullptr;
            }
        if (m_database) {
            m_procs[Db](m_database, RECodeApp, REActionEnd);
            m_memory(&m_database, nullptr, REKindDatabase, REActionEnd, 0);
            m_database = nullptr;
        }
        if (m_app) {
            m_procs[App](m_app, RECodeApp, REActionEnd);
            m_memory(&m_app, nullptr, REKindApp, REActionEnd, 0);
            m_app = nullptr;
        }
        m_bStarted = FALSE;
    }
    if (m_bLoaded) {
        FreeLibrary(m_hLibrary);
        m_hLibrary = nullptr;
        m_bLoaded = FALSE;
    }
}

// ---- The dialog.

// clang-format off
BEGIN_MESSAGE_MAP(CThesaurusDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_MEANINGS, OnMeaningChange)
    ON_LBN_SELCHANGE(IDC_SYNONYMS, OnSynonymChange)
    ON_LBN_DBLCLK(IDC_SYNONYMS, OnSynonymDoubleClick)
    ON_BN_CLICKED(IDC_LOOK_UP, OnLookUp)
    ON_CBN_SELCHANGE(IDC_HISTORY, OnHistoryChange)
    ON_CBN_EDITCHANGE(IDC_HISTORY, OnHistoryEdit)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
// clang-format on

CThesaurusDlg::CThesaurusDlg(CWnd* pParent) : CDialog(IDD_THESAURUS, pParent) {}

CThesaurusDlg::~CThesaurusDlg()
{
    delete m_pEngine;
}

void CThesaurusDlg::SetWord(const std::string& word)
{
    m_word = word.substr(0, kWordLimit);
    m_bHasWord = !m_word.empty();
}

std::string CThesaurusDlg::itemText(UINT id) const
{
    char buffer[kWordLimit + 1] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), buffer, sizeof(buffer));
    return buffer;
}

BOOL CThesaurusDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    m_nHistoryCount = 0;
    m_pEngine = new CThesaurusEngine(this, ::GetDlgItem(m_hWnd, IDC_MEANINGS), ::GetDlgItem(m_hWnd, IDC_SYNONYMS));
    if (m_pEngine->Open() && m_pEngine->Start()) {
        m_bReplaceAllowed = m_bLookUpAllowed = m_bHasWord;
        if (m_bHasWord) {
            ::SetDlgItemText(m_hWnd, IDC_HISTORY, m_word.c_str());
            lookUpWord();
        }
        updateButtons();
    } else {
        ::PostMessage(m_hWnd, kCancelMessage, 0, 0);
    }
    HelpGetAppHelpFile(m_szHelpFile, static_cast<int>(sizeof(m_szHelpFile)));
    return TRUE;
}

void CThesaurusDlg::updateButtons()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOOK_UP), m_bLookUpAllowed);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLACE), m_bReplaceAllowed);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PREVIOUS), m_nHistoryPosition > 0);
}

void CThesaurusDlg::lookUpWord()
{
    if (m_pEngine->LookUp(m_word)) {
        addToHistory(m_word);
        const LRESULT meaning = ::SendDlgItemMessage(m_hWnd, IDC_MEANINGS, LB_GETCURSEL, 0, 0);
        ::SetDlgItemText(m_hWnd, IDC_MEANING_TEXT,
                         meaning >= 0 ? listText(::GetDlgItem(m_hWnd, IDC_MEANINGS), meaning, LB_GETTEXTLEN, LB_GETTEXT).c_str()
                                      : "");
        const LRESULT synonym = ::SendDlgItemMessage(m_hWnd, IDC_SYNONYMS, LB_GETCURSEL, 0, 0);
        ::SetDlgItemText(m_hWnd, IDC_REPLACEMENT,
                         synonym >= 0 ? listText(::GetDlgItem(m_hWnd, IDC_SYNONYMS), synonym, LB_GETTEXTLEN, LB_GETTEXT).c_str()
                                      : "");
        return;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_MEANINGS, LB_RESETCONTENT, 0, 0);
    ::SetDlgItemText(m_hWnd, IDC_MEANING_TEXT, "");
    ::SendDlgItemMessage(m_hWnd, IDC_SYNONYMS, LB_RESETCONTENT, 0, 0);
    ::SetDlgItemText(m_hWnd, IDC_REPLACEMENT, "");
    // A word goes into the history only once it is found, so a miss leaves the history as it was.
    ::MessageBox(m_hWnd, resString(IDS_THS_NOT_FOUND).c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(), MB_OK);
}

void CThesaurusDlg::addToHistory(const std::string& word)
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_HISTORY);
    // An equal entry (ignoring case), not one that merely begins with the word.
    for (int i = 0; i < m_nHistoryCount; ++i)
        if (equalIgnoringCase(listText(hCombo, i, CB_GETLBTEXTLEN, CB_GETLBTEXT), word))
            return;
    ::SendMessage(hCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
    ++m_nHistoryCount;
    if (m_nHistoryCount > kHistoryLimit) {
        ::SendMessage(hCombo, CB_DELETESTRING, static_cast<WPARAM>(m_nHistoryCount - 1), 0);
        --m_nHistoryCount;
    }
    if (m_nHistoryCount > 1)
        m_nHistoryPosition = 1;
    ::SetWindowText(hCombo, word.c_str());
    updateButtons();
}

void CThesaurusDlg::OnMeaningChange()
{
    const int index = static_cast<int>(::SendDlgItemMessage(m_hWnd, IDC_MEANINGS, LB_GETCURSEL, 0, 0));
    if (index < 0)
        return;
    if (!m_pEngine->IsCompleteEntryDatabase())
        m_pEngine->ReadMeaning(index);
    m_pEngine->FillSynonyms(index);
    HWND hSynonyms = ::GetDlgItem(m_hWnd, IDC_SYNONYMS);
    ::SendMessage(hSynonyms, LB_SETCURSEL, 0, 0);
    ::SetDlgItemText(m_hWnd, IDC_REPLACEMENT, listText(hSynonyms, 0, LB_GETTEXTLEN, LB_GETTEXT).c_str());
    ::SetDlgItemText(m_hWnd, IDC_MEANING_TEXT,
                     listText(::GetDlgItem(m_hWnd, IDC_MEANINGS), index, LB_GETTEXTLEN, LB_GETTEXT).c_str());
}

void CThesaurusDlg::OnSynonymChange()
{
    HWND hSynonyms = ::GetDlgItem(m_hWnd, IDC_SYNONYMS);
    const LRESULT index = ::SendMessage(hSynonyms, LB_GETCURSEL, 0, 0);
    if (index >= 0)
        ::SetDlgItemText(m_hWnd, IDC_REPLACEMENT, listText(hSynonyms, index, LB_GETTEXTLEN, LB_GETTEXT).c_str());
}

void CThesaurusDlg::OnSynonymDoubleClick()
{
    HWND hSynonyms = ::GetDlgItem(m_hWnd, IDC_SYNONYMS);
    const LRESULT index = ::SendMessage(hSynonyms, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    m_word = synonymWord(listText(hSynonyms, index, LB_GETTEXTLEN, LB_GETTEXT)).substr(0, kWordLimit);
    ::SetDlgItemText(m_hWnd, IDC_HISTORY, m_word.c_str());
    lookUpWord();
}

void CThesaurusDlg::OnLookUp()
{
    const std::string word = itemText(IDC_HISTORY);
    if (word.empty())
        return;
    m_word = word;
    lookUpWord();
}

void CThesaurusDlg::OnHistoryChange()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_HISTORY);
    const LRESULT index = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    m_word = listText(hCombo, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    lookUpWord();
}

void CThesaurusDlg::OnHistoryEdit()
{
    m_bLookUpAllowed = !itemText(IDC_HISTORY).empty();
    updateButtons();
}

void CThesaurusDlg::OnPrevious()
{
    if (m_nHistoryCount < 2)
        return;
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_HISTORY);
    const int position = m_nHistoryPosition < m_nHistoryCount ? m_nHistoryPosition : 0;
    m_word = listText(hCombo, position, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    m_nHistoryPosition = position + 1 >= m_nHistoryCount ? 0 : position + 1;
    updateButtons();
    const int keep = m_nHistoryPosition;
    lookUpWord();
    m_nHistoryPosition = keep;
    updateButtons();
}

void CThesaurusDlg::OnReplace()
{
    m_result = synonymWord(itemText(IDC_REPLACEMENT));
    EndDialog(IDOK);
}

void CThesaurusDlg::OnHelpButton()
{
    HelpShowContext(m_szHelpFile, m_hWnd, IDD_THESAURUS);
}

LRESULT CThesaurusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCancelMessage) {
        EndDialog(IDCANCEL);
        return 0;
    }
    INT_PTR nResult = 0;
    if (HelpHandleDialogMessage(message, wParam, lParam, IDD_THESAURUS, &nResult))
        return nResult;
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL PrfRunThesaurusDialog(std::vector<BYTE>& word, CWnd* pParent)
{
    ProofResourceScope resources;
    CThesaurusDlg dialog(pParent);
    dialog.SetWord(std::string(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(word.size(), 100))));
    const BOOL ok = dialog.DoModal() == IDOK;
    if (ok && dialog.HasWord()) {
        const std::string& result = dialog.Result();
        const size_t length = std::min<size_t>(std::strlen(result.c_str()), 100);
        word.assign(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return ok;
}
