// CTimePicEdit: the time field of the animation dialogs and pages. A picture edit shows a time
// as hours, minutes, seconds and frames (the first `hidden` characters of that picture left
// out), with a pair of spin arrows at its right that step the field under the caret. The value
// is a whole number of frames at a frame rate, kept within [minimum, minimum + length].
// Dialog templates place it by the class "TSL60_TimePicEdit"; Setup completes it, and it tells
// its parent of a changed value with WM_COMMAND code NOTIFY_CHANGED.
//
// CTimeFieldEdit is its inner edit: its deletions never shift or blank the digits, and it has a
// blank mode that shows one empty position for a time that differs across a selection.
#pragma once

#include "controls/picedit.h"
#include "platform/framework/gdiobjects.h"

class CTimePicEdit;

class CTimeFieldEdit : public CPicEdit {
public:
    // Blank mode: TRUE saves the mask and text and shows one empty position; FALSE restores.
    void SetBlank(BOOL bBlank);
    BOOL IsBlank() const { return m_bBlank; }
    // The inner edit does not shift or blank digits.
    void DeleteRange(int, int, BOOL) override {}
    // The picture edit's own handling of a typed character.
    void PictureChar(UINT nChar, UINT nRepCnt, UINT nFlags) { CPicEdit::OnChar(nChar, nRepCnt, nFlags); }

    CTimePicEdit* m_pOwner = nullptr;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    // The focus keeps the selection, so a step goes to the field the caret was in.
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bBlank = FALSE;
    CString m_strSavedMask;
    CString m_strSavedText;
    // When the last double click came (message time), and whether the press now held came
    // within the double-click time after it: that third click selects the whole time.
    LONG m_nDoubleClickTime = 0;
    BOOL m_bDoubleClicked = FALSE;
    BOOL m_bTripleClick = FALSE;
};

class CTimePicEdit : public CWnd {
public:
    enum : WORD { NOTIFY_CHANGED = 712 };
    enum : UINT {
        TIMER_FIRST = 2004, // the first repeat of a held arrow, after 200 ms
        TIMER_REPEAT = 2005, // every further repeat, each 50 ms
        // The display format (a format of formats), the full mask and the value template.
        IDS_DISPLAY_FORMAT = 134,
        IDS_MASK = 520,
        IDS_VALUE_TEMPLATE = 521,
        IDS_FONT_FACE = 21583,
    };
    // Shown positions are full positions less `hidden`; the frames field starts here.
    static constexpr int kFramesField = 9;
    static constexpr LPCSTR kClassName = "TSL60_TimePicEdit";

    // TRUE when the format holds exactly `count` integer conversions (% and optional width digits,
    // then d) besides literal text and "%%". The display format from the resource library is
    // used only when it passes, at both of its stages.
    static BOOL IsIntegerFormat(LPCSTR format, int count);
    // Registers the class once (CS_GLOBALCLASS); TRUE also when it exists with our procedure.
    static BOOL RegisterClass();

    // The class's procedure makes its controls self-deleting, so that a control that is never
    // set up is not left behind with its window.
    explicit CTimePicEdit(BOOL bSelfDeleting = FALSE) : m_bSelfDeleting(bSelfDeleting) {}

    // Completes a control of a dialog template: FALSE without a control id or inner edit.
    BOOL Setup(int nItemId, int nLength, int nFrameRate, int nFrameDigits, int nMinimum, int nHidden);
    // Creates the control inside a tool bar at rect (visible, a tab stop) with its inner edit;
    // both take the id. FALSE when either window cannot be made.
    BOOL CreateInBar(CWnd* pBar, const RECT& rect, UINT nId, int nLength, int nFrameRate, int nFrameDigits,
                     int nHidden);
    // While tool bars are being customised a press on the control or its inner edit is handed
    // to the owner (screen point) and does nothing else; a plain control is never customised.
    virtual BOOL IsCustomizing() const { return FALSE; }
    virtual void HandOffCustomizePress(CPoint /*ptScreen*/) {}
    int GetFrameRate() const { return m_nFrameRate; }
    int GetLength() const { return m_nLength; }
    // A rate of 0 keeps the rate in force.
    void SetRange(int nFrameRate, int nLength);
    void SetValue(int nValue, int nFrameRate = 0);
    void SetValueRate(int nValue, int nFrameRate) { SetValue(nValue, nFrameRate); }
    int GetValue() const;
    void GetFields(int* pHours, int* pMinutes, int* pSeconds, int* pFrames) const;
    int ValueFromText(const CString& strShown) const;
    void SetBlank(BOOL bBlank) { m_edit.SetBlank(bBlank); }
    BOOL IsBlank() const { return m_edit.IsBlank(); }
    void Enable(BOOL bEnable);
    CTimeFieldEdit& GetEdit() { return m_edit; }

    // The inner edit's Up and Down keys and the arrows: one step of the field under the caret.
    BOOL StepField(int nDirection);
    // Selects the field under the caret.
    void SelectField();
    void Notify();
    // Typing in the inner edit: the picture edit's handling, then the fields are checked and
    // a refused result restored with a beep.
    void OnEditChar(UINT nChar, UINT nRepCnt, UINT nFlags);

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSetFocus(CWnd* pOldWnd);
    void OnEnable(BOOL bEnable);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL createEdit(int nId, DWORD dwStyle);
    void layoutArrows();
    void drawArrows(UINT nUpState, UINT nDownState);
    // The four numbers of a shown text.
    void fieldsOf(const CString& strShown, int* pHours, int* pMinutes, int* pSeconds, int* pFrames) const;
    // The step of the field starting at shown position nPos.
    int stepAt(int nPos, int nDirection) const;

    int m_nHidden = 3;
    CTimeFieldEdit m_edit;
    CFont m_font;
    RECT m_rcUp = {0, 0, 0, 0};
    RECT m_rcDown = {0, 0, 0, 0};
    BOOL m_bUpPressed = FALSE;
    BOOL m_bDownPressed = FALSE;
    BOOL m_bTracking = FALSE;
    int m_nDirection = 1;
    BOOL m_bRepeating = FALSE;
    UINT m_nTimer = 0;
    BOOL m_bLastStepChanged = FALSE;
    int m_nFrameStep = 1;
    int m_nFrameDigits = 0;
    int m_nFrameRate = 1;
    int m_nLength = 1;
    int m_nMinimum = 0;
    CString m_strFormat;
    BOOL m_bSelfDeleting;
};
