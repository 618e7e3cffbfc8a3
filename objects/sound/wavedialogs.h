// The wave editor's dialogs: one number for each effect (amplify, echo, fade in, fade out), the
// sample format of a sound, and the output settings of a sound's device. Each runs modally; its
// values are read after OK.
#pragma once

#include "controls/showdialog.h"

class WWaveObject;

// An effect dialog: one number box with a range from 1.
class WEffectDlg : public CShowDialog {
public:
    LONG GetValue() const { return m_nValue; }

protected:
    WEffectDlg(UINT templateId, UINT boxId, CWnd* parent, LONG initial, double maximum);
    BOOL OnInitDialog() override;
    // The number box's value, limited to its range, truncated.
    void OnOK() override;

private:
    UINT m_nBoxId;
    LONG m_nValue;
    double m_dMaximum;
};

class WAmplifyDlg : public WEffectDlg {
    DECLARE_DYNAMIC(WAmplifyDlg)
public:
    explicit WAmplifyDlg(CWnd* parent);
};

class WEchoDlg : public WEffectDlg {
    DECLARE_DYNAMIC(WEchoDlg)
public:
    // The delay goes up to the largest delay (the selection's time).
    WEchoDlg(CWnd* parent, DWORD largestDelay);
};

class WFadeInDlg : public WEffectDlg {
    DECLARE_DYNAMIC(WFadeInDlg)
public:
    explicit WFadeInDlg(CWnd* parent);
};

class WFadeOutDlg : public WEffectDlg {
    DECLARE_DYNAMIC(WFadeOutDlg)
public:
    explicit WFadeOutDlg(CWnd* parent);
};

// The sample format: choices of rate (11025, 22050, 44100), bits (8, 16) and channels (mono,
// stereo), first shown as the sound of the parent editor has them.
class WSoundFormatDlg : public CDialog {
public:
    WSoundFormatDlg(CWnd* parent, const WWaveObject* sound);

    LONG GetBits() const { return m_nBits ? 16 : 8; }
    LONG GetChannels() const { return m_nChannels ? 2 : 1; }
    LONG GetRate() const { return m_nRate == 1 ? 22050 : m_nRate == 2 ? 44100 : 11025; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const WWaveObject* m_pSound;
    int m_nRate = 0;
    int m_nBits = 0;
    int m_nChannels = 0;
};

// The output settings of a sound's device: format (unless the output follows the sounds),
// buffer time, buffer count and lead. OK writes them into the device entry and the adaptation
// setting into the mixer.
class WWaveOutputDialog : public CShowDialog {
    DECLARE_DYNAMIC(WWaveOutputDialog)
public:
    WWaveOutputDialog(CWnd* parent, WWaveObject* sound);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Shows the device's current settings again.
    void ReadDeviceSettings();
    void SetAdaptation(int flag);

    int m_nAdapt = 0;
    LONG m_nRate = -1;
    LONG m_nBits = -1;
    LONG m_nChannels = -1;
    WWaveObject* m_pSound;
    LONG m_nLastCount = 0;
};
