// CFilterFileDialog: the open dialog through which the user picks a foreign file to import. The
// system's file dialog in the Explorer style carries a child dialog of ours (template
// IDD_FILTER_FILE): the file types of the filter configuration, the size and format lines of
// the selected file, a preview made by the filter that would import it, the import mode, the
// placement and the filter's description. The object serves the child dialog: the hook makes
// it the child's window object and hands it the child's messages, so the message map below
// sees the template's controls; the file dialog's own window is the outer dialog.
//
// One filter file dialog runs at a time (FltMgrSelectFile makes, runs and deletes it).
#pragma once

#include "filters/ui/fltdialogs.h"
#include "platform/framework/filedialog.h"

#include <string>

struct UdxImage;

class CFilterFileDialog : public CFileDialog {
public:
    // The caller's state block and request; the template (IDD_FILTER_FILE); the owner.
    CFilterFileDialog(FilterDialogState* pState, FilterRequest* pRequest, UINT nIDTemplate, CWnd* pParentWnd);
    ~CFilterFileDialog() override;

    // Runs the file dialog; the result field tells whether the user confirmed.
    INT_PTR DoModal() override;
    LONG GetResult() const { return m_nResult; }
    // The picture the preview area shows; null when there is none.
    UdxImage* GetPreviewImage() const { return m_pPreviewImage; }

    // The child dialog's procedure, which the file dialog calls for every message of it.
    static UINT_PTR CALLBACK HookProc(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam);
    // The progress procedure of the preview's conversion: 0 stops it (Escape or our Cancel
    // waiting in the queue), 1 goes on.
    static LONG FilterPreviewProgress(LONG value, LONG_PTR data);

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void OnDetails();
    void OnPreviewCheck();
    void OnFilterInfo();
    void OnOwnOK();
    void OnOwnCancel();
    void OnLengthOption();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The control of the child dialog, null when the template has none.
    HWND item(int nID) const;
    void show(int nID, bool bShow) const;
    void enable(int nID, bool bEnable) const;
    void setText(int nID, const char* text) const;
    bool checked(int nID) const;
    void selectMode(int nMode) const;

    void firstShow();
    void toggleDetails();
    void onSelectionChange();
    void onFolderChange();
    void onFileOK();
    // The type id of the entry chosen in the type list; 0: recognise by content.
    LONG typeFromList() const;
    // The size, format and information lines of the current file.
    void fillInformation();
    void FilterUpdatePreview();
    void FilterSetUpPageBar(LONG nPages) const;
    void destroyPreview();
    void destroyProgress();
    void drawPreview(HDC hdc, const RECT& rcClient);
    // The steps after the file dialog closed: the request gets the choice, and the mode's
    // dialog runs.
    void closing();
    // Import modes 1 and 2 after the file dialog has closed: the crop or resample dialog on the
    // chosen file; cancelling either cancels the import.
    void cropAfterClosing();
    void resampleAfterClosing();
    LONG profileInt(UINT nKey, LONG nDefault) const;
    void writeProfileInt(UINT nKey, LONG nValue) const;

    FilterDialogState* m_pState;
    FilterRequest* m_pRequest;
    FilterRequest m_previewRequest{};
    std::string m_strCurrentPath;
    std::string m_strTitle;
    std::string m_strFilterList;
    std::string m_strInitialFolder;
    std::string m_strPathBuffer;
    std::string m_strSection; // the profile section; empty without a profile file
    HWND m_hOuter = nullptr;
    WNDPROC m_pfnOuterProc = nullptr;
    UdxImage* m_pPreviewImage = nullptr;
    LONG m_nMode = FILTER_MODE_WHOLE;
    LONG m_nDetectedType = 0;
    LONG m_nResult = 0;
    LONG m_nModeCount = 3;
    BOOL m_bPreviewShown = FALSE;
    BOOL m_bDetailsShown = TRUE;
    BOOL m_bFirstShow = TRUE;
    BOOL m_bPreviewWanted = FALSE;
    UINT m_nTemplate;
};

// CFilterInfoDialog: what the filter of a file type says of itself (its four detail texts).
class CFilterInfoDialog : public CDialog {
public:
    CFilterInfoDialog(LONG nTypeId, CWnd* pParentWnd);

protected:
    BOOL OnInitDialog() override;

private:
    LONG m_nTypeId;
};
