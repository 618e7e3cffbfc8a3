#include "dialogs/texttransitionpage.h"

#include "controls/timepicedit.h"
#include "dialogs/bulletdlg.h"
#include "dialogs/comboitems.h"
#include "dialogs/directionpictures.h"
#include "dialogs/objectsheet.h"
#include "document/anim/animtextactor.h"
#include "document/frameselection.h"
#include "document/frametiming.h"
#include "foundation/wtime.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/window/controls.h"

#include <initializer_list>
#include <string>
#include <utility>

IMPLEMENT_DYNCREATE(CTextTransitionPage, CFrameObjectPropPage)

namespace {

// The names of the units 0 to 5.
constexpr UINT kUnitNames[CTextTransitionPage::kUnitCount] = {475, 476, 477, 478, 479, 486};
// The units the page does not offer, removed from the list by their names in this order.
constexpr UINT kUnitsLeftOut[] = {475, 479, 477, 486};
constexpr int kFrameDigits = 2;
constexpr int kHiddenChars = 3;
constexpr int kMaxDuration = 64800;

using S = CTextTransitionPage;

// Three-state check values and the settings' mixed value.
LONG checkValue(HWND hDlg, int nId)
{
    const UINT nState = ::IsDlgButtonChecked(hDlg, nId);
    return nState == BST_INDETERMINATE ? -1 : (nState == BST_CHECKED ? 1 : 0);
}

void setCheck(HWND hDlg, int nId, LONG nValue)
{
    ::CheckDlgButton(hDlg, nId, nValue == -1 ? BST_INDETERMINATE : (nValue ? BST_CHECKED : BST_UNCHECKED));
}

// Folds one frame's settings into those shown: a setting on which two frames differ is -1.
void fold(S::Settings& rShown, const S::Settings& frame, bool bFirst)
{
    for (int i = 0; i < S::SettingCount; ++i)
        if (bFirst)
            rShown.values[i] = frame.values[i];
        else if (rShown.values[i] != frame.values[i])
            rShown.values[i] = -1;
}

// The pattern (a string of the resource library) with its "%s" replaced by the parts in turn
// and "%%" by "%". The pattern is never handed to a formatting routine: a resource with other
// or more conversions than parts gives text, not a read past the parts.
CString substitute(const CString& strPattern, std::initializer_list<LPCSTR> parts)
{
    std::string out;
    auto next = parts.begin();
    const char* p = strPattern;
    while (*p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != parts.end())
                out += *next++;
            p += 2;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            p += 2;
        } else {
            out += *p++;
        }
    }
    return CString(out.c_str());
}

} // namespace

CTextTransitionPage::CTextTransitionPage(CShowView* pView) : CFrameObjectPropPage(pView, IDD, IDS_CAPTION)
{
    m_exitButton.SetKind(1);
}

CTextTransitionPage::Settings CTextTransitionPage::FrameSettings(const CFrame* pFrame, BOOL bForWrite)
{
    const auto* pActor = pFrame ? dynamic_cast<const WAnimTextActor*>(pFrame->GetAnimObject()) : nullptr;
    Settings s{};
    if (!pActor) {
        const LONG nTwoSeconds = 2 * WTime::GetFrameRate();
        s = Settings{{EffectNone, EffectNone, 1, 1, nTwoSeconds, nTwoSeconds, 1, 0, 1, 0, 0, 0}};
        // A mixed bullet value written to a frame without text effects takes these.
        if (bForWrite) {
            s.values[BulletEffect] = 0;
            s.values[FirstBulletDirection] = 1;
            s.values[SecondBulletDirection] = 1;
        }
        return s;
    }
    for (int n = 1; n <= SettingCount; ++n)
        s.values[n - 1] = pActor->GetSetting(n);
    return s;
}

std::vector<CFrame*> CTextTransitionPage::frames(const CFrameSelection* pSelection) const
{
    std::vector<CFrame*> result;
    for (int i = 0; pSelection && i < pSelection->GetChildCount(); ++i) {
        CFrame* pFrame = pSelection->GetChildAt(i);
        if (pFrame && !pFrame->IsKind(KindMiniDrawObject))
            result.push_back(pFrame);
    }
    return result;
}

CTimePicEdit* CTextTransitionPage::durationEdit(int nId) const
{
    return m_hWnd ? dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, nId))) : nullptr;
}

void CTextTransitionPage::DoDataExchange(CDataExchange* pDX)
{
    CFrameObjectPropPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREVIEW, m_bPlayPreview);
}

BOOL CTextTransitionPage::OnInitDialog()
{
    m_bReady = FALSE;
    m_bLoading = TRUE;
    CFrameObjectPropPage::OnInitDialog();
    ReplacePreviewCopies(nullptr);
    CString strIn, strOut, strFormat;
    AfxLoadString(IDS_IN, strIn);
    AfxLoadString(IDS_OUT, strOut);
    AfxLoadString(IDS_EXIT_NAME, strFormat);
    for (LONG nEffect = 0; nEffect < kEffectCount; ++nEffect) {
        CString strName;
        AfxLoadString(IDS_FIRST_EFFECT + static_cast<UINT>(nEffect), strName);
        ComboAddItem(m_hWnd, IDC_ENTRY_EFFECT, strName, nEffect);
        // The exit name: the first "in" of the entry name becomes "out".
        CString strExit = strName;
        const int nAt = strIn.IsEmpty() ? -1 : strName.Find(strIn);
        if (nAt >= 0) {
            const CString strBefore = strName.Left(nAt);
            const CString strAfter = strName.Mid(nAt + strIn.GetLength());
            strExit = substitute(strFormat, {strBefore, strOut, strAfter});
        }
        ComboAddItem(m_hWnd, IDC_EXIT_EFFECT, strExit, nEffect);
    }
    ComboAddString(m_hWnd, IDC_ENTRY_EFFECT, IDS_NONE, EffectNone);
    ComboAddString(m_hWnd, IDC_EXIT_EFFECT, IDS_NONE, EffectNone);
    for (LONG nUnit = 0; nUnit < kUnitCount; ++nUnit)
        ComboAddString(m_hWnd, IDC_UNIT, kUnitNames[nUnit], nUnit);
    for (UINT nName : kUnitsLeftOut) {
        CString strName;
        AfxLoadString(nName, strName);
        const LRESULT nAt = ::SendDlgItemMessage(m_hWnd, IDC_UNIT, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
        if (nAt != CB_ERR)
            ::SendDlgItemMessage(m_hWnd, IDC_UNIT, CB_DELETESTRING, static_cast<WPARAM>(nAt), 0);
    }
    for (int nId : {IDC_ENTRY_DURATION, IDC_EXIT_DURATION}) {
        CTimePicEdit* pEdit = durationEdit(nId);
        if (!pEdit || !pEdit->Setup(nId, kMaxDuration, WTime::GetFrameRate(), kFrameDigits, 0, kHiddenChars)) {
            m_bLoading = FALSE;
            return FALSE;
        }
        pEdit->Enable(FALSE);
    }
    // Directions are set before the buttons tell the page of choices.
    m_entryButton.SetDirection(0);
    m_exitButton.SetDirection(0);
    if (!m_entryButton.Attach(IDC_ENTRY_DIRECTION, this) || !m_exitButton.Attach(IDC_EXIT_DIRECTION, this)) {
        m_bLoading = FALSE;
        return FALSE;
    }
    refreshAll();
    SetModified(FALSE);
    m_bLoading = FALSE;
    m_bReady = TRUE;
    return TRUE;
}

void CTextTransitionPage::refreshAll()
{
    const BOOL bWasLoading = m_bLoading;
    m_bLoading = TRUE;
    refreshDirections();
    refreshDurations();
    refreshEffects();
    refreshBullets();
    m_bLoading = bWasLoading;
}

void CTextTransitionPage::refreshEffects()
{
    const std::vector<CFrame*> list = frames(m_pSelection);
    Settings shown = FrameSettings(nullptr, FALSE);
    BOOL bAnyEntry = FALSE, bAnyExit = FALSE;
    for (size_t i = 0; i < list.size(); ++i) {
        const Settings s = FrameSettings(list[i], FALSE);
        bAnyEntry = bAnyEntry || s.values[EntryEffect] != EffectNone;
        bAnyExit = bAnyExit || s.values[ExitEffect] != EffectNone;
        fold(shown, s, i == 0);
    }
    if (CTimePicEdit* pEdit = durationEdit(IDC_ENTRY_DURATION))
        pEdit->Enable(bAnyEntry);
    if (CTimePicEdit* pEdit = durationEdit(IDC_EXIT_DURATION))
        pEdit->Enable(bAnyExit);
    ComboSelectData(m_hWnd, IDC_ENTRY_EFFECT, shown.values[EntryEffect]);
    ComboSelectData(m_hWnd, IDC_EXIT_EFFECT, shown.values[ExitEffect]);
    ComboSelectData(m_hWnd, IDC_UNIT, shown.values[Unit]);
    recaptionUnitCheck();
    setCheck(m_hWnd, IDC_UNIT_CHECK, shown.values[UnitCheck]);
}

void CTextTransitionPage::recaptionUnitCheck()
{
    CString strFormat, strUnit;
    AfxLoadString(IDS_UNIT_CHECK, strFormat);
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_UNIT, CB_GETCURSEL, 0, 0);
    if (nSel == CB_ERR) {
        AfxLoadString(IDS_UNIT_CHECK_NO_UNIT, strUnit);
    } else {
        char text[128] = {};
        if (::SendDlgItemMessage(m_hWnd, IDC_UNIT, CB_GETLBTEXTLEN, static_cast<WPARAM>(nSel), 0) < static_cast<LRESULT>(sizeof text))
            ::SendDlgItemMessage(m_hWnd, IDC_UNIT, CB_GETLBTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(text));
        strUnit = text;
    }
    ::SetDlgItemText(m_hWnd, IDC_UNIT_CHECK, substitute(strFormat, {strUnit}));
}

void CTextTransitionPage::refreshDirections()
{
    const std::vector<CFrame*> list = frames(m_pSelection);
    Settings shown = FrameSettings(nullptr, FALSE);
    for (size_t i = 0; i < list.size(); ++i)
        fold(shown, FrameSettings(list[i], FALSE), i == 0);
    const struct {
        CDirectionButton* pButton;
        LONG nDirection;
    } buttons[] = {{&m_entryButton, shown.values[EntryDirection]}, {&m_exitButton, shown.values[ExitDirection]}};
    for (const auto& b : buttons)
        if (b.nDirection == -1)
            b.pButton->SetMixed();
        else
            b.pButton->SetDirection(b.nDirection);
}

void CTextTransitionPage::refreshDurations()
{
    const std::vector<CFrame*> list = frames(m_pSelection);
    Settings shown = FrameSettings(nullptr, FALSE);
    for (size_t i = 0; i < list.size(); ++i)
        fold(shown, FrameSettings(list[i], FALSE), i == 0);
    for (const auto& d : {std::make_pair(IDC_ENTRY_DURATION, shown.values[EntryDuration]),
                          std::make_pair(IDC_EXIT_DURATION, shown.values[ExitDuration])}) {
        CTimePicEdit* pEdit = durationEdit(d.first);
        if (!pEdit)
            continue;
        pEdit->SetBlank(d.second == -1);
        if (d.second != -1)
            pEdit->SetValue(d.second);
    }
}

void CTextTransitionPage::refreshBullets()
{
    const std::vector<CFrame*> list = frames(m_pSelection);
    Settings shown = FrameSettings(nullptr, FALSE);
    for (size_t i = 0; i < list.size(); ++i)
        fold(shown, FrameSettings(list[i], FALSE), i == 0);
    m_nBulletEffect = shown.values[BulletEffect];
    m_nFirstBulletDirection = shown.values[FirstBulletDirection];
    m_nSecondBulletDirection = shown.values[SecondBulletDirection];
    setCheck(m_hWnd, IDC_BULLETS, shown.values[Bullets]);
    if (CWnd* pOptions = GetDlgItem(IDC_BULLET_OPTIONS))
        pOptions->EnableWindow(shown.values[Bullets] != 0);
}

CTextTransitionPage::Settings CTextTransitionPage::ReadControls() const
{
    Settings s{};
    auto duration = [&](int nId) -> LONG {
        CTimePicEdit* pEdit = durationEdit(nId);
        return pEdit && !pEdit->IsBlank() ? pEdit->GetValue() : -1;
    };
    s.values[EntryEffect] = ComboSelectedData(m_hWnd, IDC_ENTRY_EFFECT);
    s.values[ExitEffect] = ComboSelectedData(m_hWnd, IDC_EXIT_EFFECT);
    s.values[EntryDirection] = m_entryButton.IsMixed() ? -1 : m_entryButton.GetDirection();
    s.values[ExitDirection] = m_exitButton.IsMixed() ? -1 : m_exitButton.GetDirection();
    s.values[EntryDuration] = duration(IDC_ENTRY_DURATION);
    s.values[ExitDuration] = duration(IDC_EXIT_DURATION);
    s.values[Unit] = ComboSelectedData(m_hWnd, IDC_UNIT);
    s.values[UnitCheck] = checkValue(m_hWnd, IDC_UNIT_CHECK);
    s.values[BulletEffect] = m_nBulletEffect;
    s.values[FirstBulletDirection] = m_nFirstBulletDirection;
    s.values[SecondBulletDirection] = m_nSecondBulletDirection;
    s.values[Bullets] = checkValue(m_hWnd, IDC_BULLETS);
    return s;
}

void CTextTransitionPage::ApplyText(BOOL bPreview)
{
    if (!m_bReady)
        return;
    ReplacePreviewCopies(nullptr);
    CFrameSelection* pTarget = m_pSelection;
    if (bPreview) {
        if (!CObjectSheet::GetActiveView())
            return;
        ReplacePreviewCopies(MakePreviewCopies(m_pSelection, m_pCurrentPage));
        pTarget = GetPreviewCopies();
    } else {
        StopPreview();
    }
    const std::vector<CFrame*> list = frames(pTarget);
    if (list.empty())
        return;
    const Settings page = ReadControls();
    const BOOL bCheckFit = page.values[EntryDuration] != -1 && page.values[ExitDuration] != -1;
    BOOL bFailed = FALSE;
    for (CFrame* pFrame : list) {
        Settings s = page;
        const Settings own = FrameSettings(pFrame, TRUE);
        for (int i = 0; i < SettingCount; ++i)
            if (s.values[i] == -1)
                s.values[i] = own.values[i];
        if (bCheckFit) {
            const LONG nDisplay = DisplayFrames(pFrame);
            const LONG nNeeded = (s.values[EntryEffect] != EffectNone ? s.values[EntryDuration] : 0) +
                                 (s.values[ExitEffect] != EffectNone ? s.values[ExitDuration] : 0);
            if (nDisplay >= 0 && nDisplay < nNeeded) {
                bFailed = TRUE;
                break;
            }
        }
        TextAnimationSettings record{};
        for (int i = 0; i < SettingCount; ++i)
            record.values[i] = s.values[i];
        pFrame->MakeTextActor(&record, bPreview);
    }
    if (bFailed)
        WarnDoesNotFit();
    if (!bPreview)
        SetModified(FALSE);
    SetPreviewFrame(pTarget);
}

void CTextTransitionPage::Apply()
{
    if (IsModified() && m_hWnd)
        ApplyText(FALSE);
}

void CTextTransitionPage::onThreeState(int nId)
{
    // The third state belongs to frames that disagree: one frame skips it.
    if (::IsDlgButtonChecked(m_hWnd, nId) == BST_INDETERMINATE && frames(m_pSelection).size() == 1)
        ::CheckDlgButton(m_hWnd, nId, BST_UNCHECKED);
    SetModified(TRUE);
    if (nId == IDC_BULLETS)
        if (CWnd* pOptions = GetDlgItem(IDC_BULLET_OPTIONS))
            pOptions->EnableWindow(::IsDlgButtonChecked(m_hWnd, IDC_BULLETS) != BST_UNCHECKED);
}

void CTextTransitionPage::onBulletOptions()
{
    CBulletDlg dialog(this);
    dialog.m_nEffect = m_nBulletEffect;
    dialog.m_nFirstDirection = m_nFirstBulletDirection;
    dialog.m_nSecondDirection = m_nSecondBulletDirection;
    if (dialog.DoModal() != IDOK)
        return;
    m_nBulletEffect = dialog.m_nEffect;
    m_nFirstBulletDirection = dialog.m_nFirstDirection;
    m_nSecondBulletDirection = dialog.m_nSecondDirection;
    SetModified(TRUE);
}

void CTextTransitionPage::onPreview()
{
    UpdateData(TRUE);
    StopPreview();
    if (!m_bPlayPreview)
        return;
    ApplyText(TRUE);
    PlayPreview(PlayText);
}

BOOL CTextTransitionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (m_bLoading || !m_bReady)
        return CFrameObjectPropPage::OnCommand(wParam, lParam);
    BOOL bHandled = FALSE;
    if (nCode == CBN_SELCHANGE && (nId == IDC_ENTRY_EFFECT || nId == IDC_EXIT_EFFECT)) {
        const int nEdit = nId == IDC_ENTRY_EFFECT ? IDC_ENTRY_DURATION : IDC_EXIT_DURATION;
        if (CTimePicEdit* pEdit = durationEdit(nEdit))
            pEdit->Enable(ComboSelectedData(m_hWnd, nId) != EffectNone);
        SetModified(TRUE);
    } else if (nCode == CBN_SELCHANGE && nId == IDC_UNIT) {
        SetModified(TRUE);
        recaptionUnitCheck();
    } else if (nCode == DBN_DIRECTIONCHOSEN && (nId == IDC_ENTRY_DIRECTION || nId == IDC_EXIT_DIRECTION)) {
        SetModified(TRUE);
    } else if (nCode == BN_CLICKED && (nId == IDC_UNIT_CHECK || nId == IDC_BULLETS)) {
        onThreeState(nId);
        bHandled = TRUE;
    } else if (nCode == BN_CLICKED && nId == IDC_BULLET_OPTIONS) {
        onBulletOptions();
        bHandled = TRUE;
    } else if (nCode == BN_CLICKED && nId == IDC_PREVIEW) {
        onPreview();
        bHandled = TRUE;
    } else if (nCode == CTimePicEdit::NOTIFY_CHANGED) {
        SetModified(TRUE);
        if (nId == IDC_ENTRY_DURATION || nId == IDC_EXIT_DURATION)
            if (CTimePicEdit* pEdit = durationEdit(nId))
                pEdit->SetBlank(FALSE);
    }
    const BOOL bResult = bHandled || CFrameObjectPropPage::OnCommand(wParam, lParam);
    if (nCode == CBN_SELCHANGE || nCode == CTimePicEdit::NOTIFY_CHANGED || nCode == DBN_DIRECTIONCHOSEN) {
        if (::IsDlgButtonChecked(m_hWnd, IDC_PREVIEW) == BST_CHECKED) {
            m_bPlayPreview = TRUE;
            ApplyText(TRUE);
            PlayPreview(PlayText);
        } else {
            SetPreviewFrame(m_pSelection);
        }
    }
    return bResult;
}

void CTextTransitionPage::RefreshFromSelection(BOOL bForced)
{
    CFrameObjectPropPage::RefreshFromSelection(bForced);
    if (!TakeViewSelection(bForced))
        return;
    refreshAll();
    SetModified(FALSE);
}
