// CDlgProofRdr: the modeless dialog in which the user walks the spelling and grammar errors of
// a text. The proofing engine creates it for the first error of a check, fills it for every
// error and destroys it when the check ends. The dialog changes nothing itself: each decision
// is stored as an action code (ProofAction) and sent to the text environment's host procedure
// as kProofNotice; the host has the text engine change the story and call the engine back.
//
// Its window's destruction deletes the object; after a call of the host procedure the dialog
// may be gone, so handlers check their window before they go on.
#pragma once

#include "controls/menubutton.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/cmenu.h"
#include "text/textenv.h"
#include "textui/proofing/proofengine.h"

#include <string>
#include <vector>

class CDlgProofRdr : public CDialog {
public:
    // Controls of template 24002.
    enum : UINT {
        IDC_IGNORE = 1,
        IDC_IGNORE_ALL = 2,
        IDC_CHANGE_ALL = 4,
        IDC_CLOSE = 6,
        IDC_ADD_WORD = 9,
        IDC_SCOPE = 11,
        IDC_SUGGESTIONS = 12,
        IDC_CONTEXT = 15,
        IDC_EXPLANATION = 16,
        IDC_CHANGE = 18,
        IDC_OPTIONS = 284,
        IDC_NEXT_STEP = 290,
        IDC_HELP_BUTTON = 402,
    };
    // Commands of the options menu and the add-word menu.
    enum : UINT {
        ID_UNDO_EDIT = 297,
        ID_DETAIL = 298,
        ID_RULES = 300,
        ID_OPTIONS = 301,
        ID_LEVEL_PLACE = 302,
        ID_DICTIONARY_PLACE = 303,
        ID_NEW_DICTIONARY = 304,
        ID_LEVEL_FIRST = 311,
        ID_TOGGLE_FIRST = 316,
        ID_ADD_FIRST = 460,
    };
    static constexpr size_t kMaxMenuDictionaries = 10;

    explicit CDlgProofRdr(CProofEngine* engine);
    ~CDlgProofRdr() override;

    BOOL Create(CWnd* pParent);
    void SetHostProc(TextHostProc proc) { m_pHostProc = proc; }
    void SetLevelNames(const std::vector<std::string>* names, LONG level);
    void SetDictionaries(const std::vector<std::string>* names, const std::vector<BYTE>* open);
    // The engine no longer exists for the dialog (it is being destroyed by the engine).
    void DetachEngine() { m_pEngine = nullptr; }

    void EnableButtons(BOOL enable);
    void EnableAll(BOOL enable);
    void ShowChangeButtons();
    void ShowDeleteButtons();
    void SetSuggestions(const std::vector<std::string>& texts, BOOL enable);
    void GetSelectedSuggestion(std::string& text) const;
    void GetEditedText(std::string& text) const;
    void SetScopeChoices(const std::vector<ProofScopeChoice>& choices, LONG currentKey);
    void SetExplanation(const std::string& title, const std::string& explanation);
    void SetContext(const std::string& text, LONG start, LONG length);
    void SetDetailText(const std::string& text, BOOL available);
    void SetCheckKind(LONG kind);
    void RestoreContext();
    void SetChangeAllowed(BOOL allowed);

    LONG GetAction() const { return m_nAction; }
    void SetAction(LONG action) { m_nAction = action; }
    LONG Level() const { return m_nLevel; }
    void SetLevel(LONG level) { m_nLevel = level; }
    LONG ToggledDictionary() const { return m_nToggled; }
    LONG AddWordDictionary() const { return m_nAddWord; }
    const std::string& NewDictionaryName() const { return m_newDictionary; }
    LONG ScopeIndex() const { return m_nScope; }
    void ClearContextEdited() { m_bContextEdited = FALSE; }
    BOOL ContextEdited() const { return m_bContextEdited; }

    // Every CR not followed by an LF gets one.
    static std::string AddLineFeeds(const std::string& text);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnChange();
    void OnChangeAll();
    void OnIgnore();
    void OnIgnoreAll();
    void OnClose();
    void OnNextStep();
    void OnContextChange();
    void OnScopeChange();
    void OnOptionsButton();
    void OnAddWordButton();
    void OnUndoEdit();
    void OnDetail();
    void OnNewDictionary();
    void OnOptions();
    void OnRules();
    void OnLevel(UINT nId);
    void OnToggleDictionary(UINT nId);
    void OnAddWord(UINT nId);
    void OnHelpButton();
    void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    // Sends the action to the host; FALSE when the dialog was destroyed meanwhile.
    BOOL sendAction(LONG action, LONG data = 0);
    void buildMenus();
    void fillDictionaryItems();
    void enable(UINT id, BOOL on) const;
    BOOL isChild(HWND other) const;

    CProofEngine* m_pEngine;
    std::string m_captionBase;
    BOOL m_bActive = FALSE;
    std::string m_detail;
    LONG m_nScope = 0;
    const std::vector<std::string>* m_pLevelNames = nullptr;
    LONG m_nLevel = 0;
    const std::vector<std::string>* m_pDictionaryNames = nullptr;
    const std::vector<BYTE>* m_pDictionaryOpen = nullptr;
    size_t m_nKnownDictionaries = 0;
    LONG m_nToggled = 0;
    LONG m_nAddWord = 0;
    std::string m_newDictionary;
    BOOL m_bContextEdited = FALSE;
    BOOL m_bDetailAvailable = FALSE;
    BOOL m_bUndoAvailable = FALSE;
    BOOL m_bChangeAllowed = FALSE;
    std::string m_context;
    CMenu m_optionsMenu;
    CMenu m_addWordMenu;
    WMenuButton m_optionsButton;
    WMenuButton m_addWordButton;
    LONG m_nAction = ProofContextUndone;
    TextHostProc m_pHostProc = nullptr;
    std::string m_explanation;
    BOOL m_bChangeMode = TRUE;
    // The list holds suggestions (not the no-suggestions line).
    BOOL m_bHasSuggestions = FALSE;
    std::vector<LONG> m_scopeKeys;
};
