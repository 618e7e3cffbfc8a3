// The proofing engine's checks: a paragraph's text goes to the library in one request, its
// errors are shown one by one in the proofreading dialog, and the user's decisions change the
// engine's copy of the text, are remembered for later errors of the same word, and lead to the
// next error or to sending the changed text again.
#include "textui/proofing/proofengine.h"

#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofres.h"
#include "textui/proofing/proofoptions.h"
#include "textui/proofing/proofrdr.h"

#include <cstring>
#include <vector>

namespace {

// The library is asked at most this many times more for suggestions it is still making.
constexpr int kSuggestionRetries = 3;
// A request carries at most this many bytes of text (its length is a 16-bit word).
constexpr size_t kMaxRequestText = 0xFFFF;

std::string resString(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? text : "";
}

// The work records that go with each check request.
struct CheckWork {
    BYTE work[20] = {};
    BYTE six[6] = {1, 1, 0, 0, 0, 0};
};

} // namespace

// ---- Checking.

LONG CProofEngine::CheckText(HWND window, const char* text)
{
    if (!text || !*text)
        return kProofNothing;
    if (!m_bConnectionActive && !OpenConnection())
        return kProofFailed;
    if (m_bFailed)
        return kProofFailed;
    m_hParent = window;
    m_bAutoHandled = FALSE;
    m_wordRequest = PRWordRecord{};
    const size_t length = std::strlen(text);
    m_text.assign(text, length);
    return SendText(FALSE);
}

LONG CProofEngine::SendText(BOOL recheck)
{
    if (m_bFailed)
        return kProofFailed;
    // A paragraph longer than a request can carry is checked up to that length.
    std::string copy = m_text.substr(0, kMaxRequestText);
    CheckWork work;
    const WORD parameter = static_cast<WORD>(m_nCheckParameter);
    std::memcpy(work.work + 6, &parameter, sizeof(parameter));
    m_check.text = copy.c_str();
    m_check.connection = m_connection;
    m_check.database = m_mainDatabase;
    m_check.flags = static_cast<WORD>(0x20 | (recheck ? PrBufRecheck : 0));
    m_check.length = static_cast<WORD>(copy.size());
    m_check.start = 0;
    m_check.work = work.work;
    m_check.six = work.six;
    m_check.languageCode = 0;
    m_check.one = 1;
    m_check.words = PRStatusWords{};
    const DWORD code = m_nCheckKind == 0 ? PrBufSpelling : m_nCheckKind == 1 ? PrBufGrammar : PrBufBoth;
    const DWORD status = Call("PRbuf", &m_check, code, 0, m_check.words);
    m_check.text = nullptr;
    m_check.work = nullptr;
    m_check.six = nullptr;
    if (!MapStatus(status, m_check.words.d1, m_check.words.d2, 0)) {
        m_check.errors = nullptr;
        ReportFailure(recheck ? IDS_PRF_RECHECK_FAILED : IDS_PRF_CHECK_FAILED);
        return recheck ? kProofOk : kProofFailed;
    }
    return ShowFirstError();
}

LONG CProofEngine::ShowFirstError()
{
    if (m_bFailed)
        return kProofFailed;
    m_pCurrentError = m_check.errors;
    if (!m_pCurrentError)
        return kProofNothing;
    const LONG result = ShowError();
    if (result == kProofFailed) {
        m_bFailed = TRUE;
        return kProofFailed;
    }
    if (result == kProofNothing || m_bAutoHandled)
        return kProofNothing;
    return kProofShown;
}

LONG CProofEngine::ShowError()
{
    if (m_bFailed)
        return kProofFailed;
    const LONG info = GetErrorInfo();
    if (info != kProofOk) {
        (void)ReleaseCurrentError();
        return kProofFailed;
    }
    m_bAutoHandled = FALSE;
    m_pFound = FindRememberedAction();
    if (Dialog()) {
        if (m_pFound) {
            m_bAutoHandled = TRUE;
            const LONG type = m_pFound->type;
            m_pDialog->SetAction(type);
            m_pDialog->EnableAll(FALSE);
            const std::string before = m_text;
            ++m_nNesting;
            if (m_pHostProc)
                m_pHostProc(nullptr, kProofNotice, static_cast<UINT>(type), nullptr);
            --m_nNesting;
            if (!m_pCurrentError)
                return kProofNothing;
            if (type == ProofIgnore) {
                Mark(PrMarkSkipped);
                return NextError();
            }
            Mark(PrMarkChanged);
            // A remembered change that changed nothing (change all without a suggestion) goes
            // on with the next error: sending the same text again would find the same error.
            if (m_text == before)
                return NextError();
            (void)ReleaseErrorInfo();
            return Recheck();
        }
        m_pDialog->EnableAll(TRUE);
    } else if (!CreateDialog()) {
        return kProofFailed;
    }
    if (!Dialog())
        return kProofFailed;
    m_pDialog->ShowWindow(SW_SHOW);
    m_pDialog->EnableButtons(TRUE);
    m_pDialog->SetContext(m_text, m_pCurrentError->start, m_pCurrentError->length);
    m_pDialog->SetScopeChoices(m_scopes, m_nScopeKey);
    m_pDialog->SetExplanation(m_errorInfo.title ? m_errorInfo.title : "",
                              m_errorInfo.explanation ? m_errorInfo.explanation : "");
    if (m_pCurrentError->deleteLength != 0)
        m_pDialog->ShowDeleteButtons();
    else
        m_pDialog->ShowChangeButtons();
    if (m_bSuggestAlways && m_pCurrentError->errorClass == PrClassSpelling && m_pCurrentError->subClass == 1)
        (void)GetSuggestions();
    else
        m_pSuggestions = m_pCurrentError->suggestions;
    FillSuggestionList();
    m_pDialog->SetDetailText(m_errorInfo.detail ? m_errorInfo.detail : "", m_errorInfo.detail != nullptr);
    m_pDialog->SetChangeAllowed(TRUE);
    const bool hasEntries = m_pSuggestions && m_pSuggestions->count > 0;
    // Without a proposal Change would only repeat the error and change all would apply an
    // empty replacement to every later error of the word, so both wait for a proposal.
    const bool canChange = hasEntries || m_pCurrentError->deleteLength != 0;
    if (!(m_bSuggestAlways && canChange)) {
        m_pDialog->SetChangeAllowed(FALSE);
    }
    return kProofOk;
}

LONG CProofEngine::NextError()
{
    if (m_bFailed)
        return kProofFailed;
    (void)ReleaseErrorInfo();
    if (!m_pCurrentError)
        return Recheck();
    m_pCurrentError = m_pCurrentError->next;
    if (!m_pCurrentError)
        return Recheck();
    const LONG result = ShowError();
    return result == kProofOk ? kProofShown : result;
}

LONG CProofEngine::Recheck()
{
    if (m_bFailed)
        return kProofFailed;
    return SendText(TRUE);
}

// ---- Error texts and suggestions.

LONG CProofEngine::GetErrorInfo()
{
    if (m_bFailed || !m_pCurrentError)
        return kProofFailed;
    m_errorInfo = PRErrInfoRecord{};
    m_errorInfo.connection = m_connection;
    m_errorInfo.database = m_mainDatabase;
    m_errorInfo.error = m_pCurrentError;
    m_errorInfo.value8 = 21;
    m_errorInfo.value24 = 21;
    DWORD status = Call("PRerr", &m_errorInfo, PrErrTexts, 2, m_errorInfo.words);
    if (MapStatus(status, m_errorInfo.words.d1, m_errorInfo.words.d2, 0)) {
        status = Call("PRerr", &m_errorInfo, PrErrTexts, 1, m_errorInfo.words);
        if (MapStatus(status, m_errorInfo.words.d1, m_errorInfo.words.d2, 0))
            return kProofOk;
    }
    ReportFailure(IDS_PRF_ERROR_TEXTS);
    return kProofFailed;
}

LONG CProofEngine::ReleaseErrorInfo()
{
    if (m_bFailed)
        return kProofFailed;
    (void)ReleaseSuggestions();
    if (m_errorInfo.error) {
        m_errorInfo.words = PRStatusWords{};
        (void)Call("PRerr", &m_errorInfo, PrErrRelease, 0, m_errorInfo.words);
        m_errorInfo = PRErrInfoRecord{};
    }
    return kProofOk;
}

LONG CProofEngine::ReleaseCurrentError()
{
    if (m_bFailed)
        return kProofFailed;
    m_pCurrentError = nullptr;
    ForgetActions();
    return ReleaseErrorInfo();
}

LONG CProofEngine::GetSuggestions()
{
    if (m_bFailed)
        return kProofFailed;
    const std::string word = GetErrorWord();
    BYTE work[152] = {};
    m_wordRequest = PRWordRecord{};
    m_wordRequest.connection = m_connection;
    m_wordRequest.database = m_mainDatabase;
    m_wordRequest.value111 = 1;
    m_wordRequest.word = word.c_str();
    m_wordRequest.work = work;
    DWORD status = Call("PRword", &m_wordRequest, PrWordSuggest, 0, m_wordRequest.words);
    for (int retry = 0; status == PrRetry && retry < kSuggestionRetries; ++retry) {
        m_wordRequest.words = PRStatusWords{};
        status = Call("PRword", &m_wordRequest, PrWordSuggest, PrWordSuggestAgain, m_wordRequest.words);
    }
    m_wordRequest.work = nullptr;
    m_wordRequest.word = nullptr;
    if (!MapStatus(status, m_wordRequest.words.d1, m_wordRequest.words.d2, 0)) {
        m_pSuggestions = nullptr;
        ReportFailure(IDS_PRF_SUGGEST_FAILED);
        return kProofFailed;
    }
    m_pSuggestions = m_wordRequest.suggestions;
    return kProofOk;
}

LONG CProofEngine::ReleaseSuggestions()
{
    if (!m_wordRequest.suggestions) {
        m_pSuggestions = nullptr;
        return kProofOk;
    }
    m_wordRequest.words = PRStatusWords{};
    const DWORD status = Call("PRword", &m_wordRequest, PrWordRelease, 0, m_wordRequest.words);
    m_wordRequest.suggestions = nullptr;
    m_pSuggestions = nullptr;
    if (MapStatus(status, m_wordRequest.words.d1, m_wordRequest.words.d2, 0))
        return kProofOk;
    ReportFailure(IDS_PRF_SUGGEST_RELEASE);
    return kProofFailed;
}

void CProofEngine::FillSuggestionList()
{
    std::vector<std::string> texts;
    if (m_pSuggestions && m_pSuggestions->chars && m_pSuggestions->offsets)
        for (WORD i = 0; i < m_pSuggestions->count; ++i)
            texts.push_back(m_pSuggestions->chars + m_pSuggestions->offsets[i]);
    if (texts.empty())
        m_pDialog->SetSuggestions({resString(IDS_PRF_NO_SUGGESTIONS)}, FALSE);
    else
        m_pDialog->SetSuggestions(texts, TRUE);
}

std::string CProofEngine::GetErrorWord() const
{
    if (!m_pCurrentError || !m_pCurrentError->word || !m_pCurrentError->word->text ||
        !*m_pCurrentError->word->text)
        return {};
    return *m_pCurrentError->word->text;
}

// ---- What the text engine asks about the current error.

void CProofEngine::GetErrorRange(LONG* start, LONG* end) const
{
    *start = *end = 0;
    if (m_pCurrentError) {
        *start = m_pCurrentError->start;
        *end = m_pCurrentError->start + m_pCurrentError->length;
    }
}

void CProofEngine::GetDeleteRange(LONG* start, LONG* end) const
{
    *start = *end = 0;
    if (m_pCurrentError) {
        *start = m_pCurrentError->deleteStart;
        *end = m_pCurrentError->deleteStart + m_pCurrentError->deleteLength;
    }
}

void CProofEngine::GetReplacement(std::string& text) const
{
    text.clear();
    if (m_bAutoHandled && m_pFound)
        text = m_pFound->replacement;
    else if (Dialog())
        m_pDialog->GetSelectedSuggestion(text);
}

void CProofEngine::GetEditedText(std::string& text) const
{
    text.clear();
    if (Dialog())
        m_pDialog->GetEditedText(text);
}

// ---- The user's decisions.

void CProofEngine::Mark(BYTE mark)
{
    if (m_pCurrentError)
        m_pCurrentError->mark = mark;
}

LONG CProofEngine::ApplyAction()
{
    if (!m_bConnectionActive)
        return kProofOk;
    const LONG action = m_bAutoHandled && m_pFound ? m_pFound->type : Dialog() ? m_pDialog->GetAction() : -1;
    LONG answer = kProofOk;
    switch (action) {
    case ProofChangeContext:
        (void)ReplaceWholeText();
        Mark(PrMarkChanged);
        (void)ReleaseErrorInfo();
        answer = Recheck();
        break;
    case ProofChange:
    case ProofDelete:
        (void)(action == ProofChange ? ReplaceErrorText() : DeleteErrorText());
        Mark(PrMarkChanged);
        if (m_nNesting != 0) {
            answer = kProofShown;
        } else {
            (void)ReleaseErrorInfo();
            answer = Recheck();
        }
        break;
    case ProofChangeAll:
    case ProofDeleteAll:
        (void)(action == ProofChangeAll ? ReplaceErrorText() : DeleteErrorText());
        (void)RememberAction(action == ProofChangeAll ? ProofChange : ProofDelete);
        Mark(PrMarkChanged);
        (void)ReleaseErrorInfo();
        answer = Recheck();
        break;
    case ProofIgnore:
        Mark(PrMarkSkipped);
        answer = m_nNesting != 0 ? kProofShown : NextError();
        break;
    case ProofIgnoreAll:
        Mark(PrMarkSkipped);
        (void)RememberAction(ProofIgnore);
        answer = NextError();
        break;
    case ProofNewDictionary:
        if (Dialog())
            AddPersonalDictionary(m_pDialog->NewDictionaryName());
        break;
    case ProofAddWord:
        if (Dialog())
            AddWordToDictionary(m_pDialog->AddWordDictionary());
        if (!Dialog() || !m_pCurrentError)
            break;
        if (static_cast<size_t>(m_pDialog->AddWordDictionary()) < m_dictionaryOpen.size() &&
            m_dictionaryOpen[static_cast<size_t>(m_pDialog->AddWordDictionary())]) {
            Mark(PrMarkSkipped);
            (void)ReleaseErrorInfo();
            answer = Recheck();
        }
        break;
    case ProofToggleDictionary:
        if (Dialog())
            TogglePersonalDictionary(m_pDialog->ToggledDictionary());
        break;
    case ProofOptions:
        RunOptionsDialog(this);
        break;
    case ProofRules:
        RunRulesDialog(this);
        break;
    case ProofRuleLevel:
        if (Dialog()) {
            m_nRuleLevel = m_pDialog->Level();
            SetRuleLevel(m_nRuleLevel);
        }
        break;
    default:
        break;
    }
    if (Dialog())
        m_pDialog->ClearContextEdited();
    return answer;
}

LONG CProofEngine::ReplaceErrorText()
{
    if (m_bFailed || !m_pCurrentError)
        return kProofFailed;
    std::string replacement;
    GetReplacement(replacement);
    if (!replacement.empty()) {
        const size_t start = std::min<size_t>(m_pCurrentError->start, m_text.size());
        m_text.replace(start, std::min<size_t>(m_pCurrentError->length, m_text.size() - start), replacement);
    }
    return kProofOk;
}

LONG CProofEngine::DeleteErrorText()
{
    if (m_bFailed || !m_pCurrentError)
        return kProofFailed;
    const size_t start = std::min<size_t>(m_pCurrentError->deleteStart, m_text.size());
    m_text.erase(start, std::min<size_t>(m_pCurrentError->deleteLength, m_text.size() - start));
    return kProofOk;
}

LONG CProofEngine::ReplaceWholeText()
{
    if (m_bFailed)
        return kProofFailed;
    GetEditedText(m_text);
    return kProofOk;
}

LONG CProofEngine::RememberAction(LONG type)
{
    if (!m_pCurrentError)
        return kProofFailed;
    ProofRemembered remembered;
    remembered.type = type;
    remembered.errorClass = m_pCurrentError->errorClass;
    remembered.subClass = m_pCurrentError->subClass;
    remembered.word = GetErrorWord();
    if (type == ProofChange && Dialog())
        m_pDialog->GetSelectedSuggestion(remembered.replacement);
    m_remembered.push_back(remembered);
    return kProofOk;
}

const ProofRemembered* CProofEngine::FindRememberedAction() const
{
    if (!m_pCurrentError)
        return nullptr;
    const std::string word = GetErrorWord();
    for (const ProofRemembered& r : m_remembered)
        if (r.word == word && r.errorClass == m_pCurrentError->errorClass && r.subClass == m_pCurrentError->subClass)
            return &r;
    return nullptr;
}

void CProofEngine::AddWordToDictionary(LONG index)
{
    if (m_bFailed)
        return;
    if (index < 0 || static_cast<size_t>(index) >= m_dictionaryOpen.size() || !m_dictionaryOpen[static_cast<size_t>(index)]) {
        MessageBox(m_hParent, resString(IDS_PRF_DICTIONARY_CLOSED).c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(),
                   MB_OK | MB_TASKMODAL | MB_ICONWARNING);
        return;
    }
    const std::string word = GetErrorWord();
    BYTE work[152] = {};
    PRWordRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.languageCode = 0;
    record.value110 = 0;
    record.dictionary = m_dictionaryHandles[static_cast<size_t>(index)];
    record.word = word.c_str();
    record.work = work;
    const DWORD status = Call("PRword", &record, PrWordAdd, 0, record.words);
    if (!MapStatus(status, record.words.d1, record.words.d2, 0))
        ReportFailure(IDS_PRF_ADD_WORD);
}

// ---- Ending a check.

LONG CProofEngine::EndCheck(BOOL showMessage)
{
    if (!m_bConnectionActive)
        return kProofOk;
    if (Dialog()) {
        CDlgProofRdr* dialog = m_pDialog;
        m_pDialog = nullptr;
        m_bDialogExists = FALSE;
        dialog->DetachEngine();
        dialog->DestroyWindow();
    }
    m_bFailed = FALSE;
    (void)ReleaseCurrentError();
    m_check.work = nullptr;
    m_check.six = nullptr;
    m_check.errors = nullptr;
    m_bDialogExists = FALSE;
    m_bFailed = FALSE;
    if (showMessage)
        ShowInfo(m_nCheckKind == 1 ? IDS_PRF_DONE_GRAMMAR : m_nCheckKind == 2 ? IDS_PRF_DONE_BOTH : IDS_PRF_DONE_SPELLING);
    return kProofOk;
}

// ---- Hyphenation.

LONG CProofEngine::FindHyphenPoint(const WORD* text, LONG count, LONG limit)
{
    if (!text || count <= 0)
        return -1;
    std::string word;
    for (LONG i = 0; i < count && i < 100; ++i)
        word += static_cast<char>(text[i] & 0xFF);
    if (!m_bConnectionActive && !OpenConnection())
        return -1;
    BYTE work[152] = {};
    PRWordRecord record{};
    record.connection = m_connection;
    record.database = m_mainDatabase;
    record.languageCode = 0;
    record.value111 = 1;
    record.word = word.c_str();
    record.work = work;
    const DWORD status = Call("PRword", &record, PrWordHyphenate, 0, record.words);
    if (status != PrWarning && !MapStatus(status, record.words.d1, record.words.d2, 0)) {
        ReportFailure(IDS_PRF_HYPHENATE);
        return -1;
    }
    LONG answer = -1;
    const LONG length = static_cast<LONG>(word.size());
    for (LONG p = 1; p <= length && p <= 32; ++p) {
        if (!(record.hyphenMask & (1u << (31 - (p - 1)))))
            continue;
        if (p < length && word[static_cast<size_t>(p)] == '-')
            return -1;
        if (p <= limit)
            answer = p;
    }
    return answer;
}

// ---- The dialog.

BOOL CProofEngine::CreateDialog()
{
    ProofResourceScope resources;
    auto* dialog = new CDlgProofRdr(this);
    m_pDialog = dialog;
    m_bDialogExists = TRUE;
    dialog->SetHostProc(m_pHostProc);
    dialog->SetLevelNames(&m_levelNames, GetRuleLevel());
    dialog->SetDictionaries(&m_dictionaryNames, &m_dictionaryOpen);
    const BOOL created = dialog->Create(m_hParent ? CWnd::FromHandle(m_hParent) : nullptr);
    if (!created) {
        m_pDialog = nullptr;
        m_bDialogExists = FALSE;
        delete dialog;
        MessageBox(m_hParent, resString(IDS_PRF_NO_MEMORY).c_str(), resString(IDS_PRF_MESSAGE_CAPTION).c_str(), MB_OK);
        return FALSE;
    }
    dialog->SetCheckKind(m_nCheckKind);
    return TRUE;
}
