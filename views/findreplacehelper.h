// CFindReplaceHelper: the find-and-replace support the main frame keeps for its views. It owns
// the record of the modeless find and replace dialogs, the frames a search walks and the frame
// being searched; the views run each search step (CShowView::FindInEditedText and
// FindReplaceInFrames) with it. At most one dialog is open at a time through it.
//
// The first helper made registers itself as the process's (GetCurrent) until it is destroyed;
// the main frame makes one for its lifetime.
#pragma once

#include "platform/system/codepage.h"
#include "platform/window/commdlg.h"

class CFrame;
class CFrameIterator;
class CFrameSelection;
class CShowView;

class CFindReplaceHelper {
public:
    CFindReplaceHelper();
    // Empties the collected frames, forgets the dialog and deletes the iterator.
    ~CFindReplaceHelper();
    CFindReplaceHelper(const CFindReplaceHelper&) = delete;
    CFindReplaceHelper& operator=(const CFindReplaceHelper&) = delete;

    static CFindReplaceHelper* GetCurrent();

    // The handlers of the views' find and replace commands: open the dialog for the view
    // (nothing while one is open). Answer the dialog window, null when none could be made.
    HWND OnFind(CShowView* pView);
    HWND OnReplace(CShowView* pView);
    // A view received the dialogs' registered message with this record.
    void OnFindReplaceMessage(CShowView* pView, FINDREPLACE* pRecord);
    // Closes an open dialog whose owner is the view (the view is going away).
    void OnViewDestroyed(CShowView* pView);

    // The application's record of the open dialog: the helper writes the dialog window there
    // too (null: only its own).
    void SetSharedDialogSlot(HWND* phDialog) { m_phSharedDialog = phDialog; }
    HWND GetDialogWindow() const { return m_hDialog; }
    BOOL IsDialogOpen() const;

    FINDREPLACE* GetRecord() { return &m_record; }
    // The find text as 16-bit characters, in the record's custom buffer.
    WCHAR* GetWideFindText() { return reinterpret_cast<WCHAR*>(m_custom); }
    static constexpr int kWideFindChars = 128;
    CFrameSelection* GetCollectedFrames() const { return m_pFrames; }
    CFrameIterator* GetIterator() const { return m_pIterator; }
    int IsSingleText() const { return m_bSingleText; }
    CFrame* GetCurrentFrame() const { return m_pCurrentFrame; }
    void SetCurrentFrame(CFrame* pFrame) { m_pCurrentFrame = pFrame; }

private:
    // The start shared by Find (bReplace FALSE) and Replace.
    HWND open(CShowView* pView, BOOL bReplace);
    void setDialog(HWND hDialog);
    void forget();

    FINDREPLACE m_record{};
    char m_szFindWhat[128] = {};
    char m_szReplaceWith[128] = {};
    unsigned char m_custom[256] = {};
    CFrameIterator* m_pIterator = nullptr; // owned
    CFrameSelection* m_pFrames = nullptr;  // one reference
    int m_bSingleText = 0;
    CFrame* m_pCurrentFrame = nullptr; // a member of m_pFrames or the edited text's frame
    HWND m_hDialog = nullptr;
    HWND* m_phSharedDialog = nullptr;
};
