#include "objects/sound/wavedialogs.h"

#include "controls/nbx.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/ddx.h"

#include <cmath>

IMPLEMENT_DYNAMIC(WAmplifyDlg, CDialog)
IMPLEMENT_DYNAMIC(WEchoDlg, CDialog)
IMPLEMENT_DYNAMIC(WFadeInDlg, CDialog)
IMPLEMENT_DYNAMIC(WFadeOutDlg, CDialog)
IMPLEMENT_DYNAMIC(WWaveOutputDialog, CDialog)

namespace {

// The number box shows whole plain numbers.
constexpr DWORD kEffectBoxStyle = 0x10010031;
constexpr UnitType kPlainNumbers = 16;
constexpr LONG kLargestPercent = 1000;

constexpr UINT IDD_AMPLIFY = 514;
constexpr UINT IDD_FADE_IN = 519;
constexpr UINT IDD_FADE_OUT = 520;
constexpr UINT IDD_ECHO = 521;
constexpr UINT IDD_SOUND_FORMAT = 558;
constexpr UINT IDC_AMPLIFY = 1231;
constexpr UINT IDC_FADE_IN = 1233;
constexpr UINT IDC_ECHO = 1234;
constexpr UINT IDC_FADE_OUT = 1235;
constexpr int IDC_RATE_FIRST = 1001;
constexpr int IDC_CHANNELS_FIRST = 1004;
constexpr int IDC_BITS_FIRST = 1008;

constexpr UINT IDD_WAVE_OUTPUT = 3005;
// Output dialog controls: the format buttons, the adaptation check box, the three number boxes
// with their caption labels and the button that reads the device's settings again.
constexpr int IDC_OUT_MONO = 3026;
constexpr int IDC_OUT_STEREO = 3027;
constexpr int IDC_OUT_8BIT = 3028;
constexpr int IDC_OUT_16BIT = 3029;
constexpr int IDC_OUT_11K = 3030;
constexpr int IDC_OUT_22K = 3031;
constexpr int IDC_OUT_44K = 3032;
constexpr int IDC_OUT_ADAPT = 3033;
constexpr int IDC_OUT_TIME = 3035;
constexpr int IDC_OUT_COUNT = 3038;
constexpr int IDC_OUT_LEAD = 3039;
constexpr int IDC_OUT_TIME_LABEL = 3036;
constexpr int IDC_OUT_COUNT_LABEL = 3025;
constexpr int IDC_OUT_LEAD_LABEL = 3034;
constexpr int IDC_OUT_READ = 3037;
// The number boxes' change notifications.
constexpr UINT NBN_CHANGED_TYPED = 15;
constexpr UINT NBN_CHANGED_STEPPED = 17;

} // namespace

WEffectDlg::WEffectDlg(UINT templateId, UINT boxId, CWnd* parent, LONG initial, double maximum)
    : CShowDialog(templateId, parent), m_nBoxId(boxId), m_nValue(initial), m_dMaximum(maximum)
{
}

BOOL WEffectDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    const int box = static_cast<int>(m_nBoxId);
    NbxSetup(m_hWnd, box, kEffectBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(m_hWnd, box, 1, m_dMaximum, 0, nullptr, kPlainNumbers, 0, 0, kPlainNumbers);
    NbxSetPrecision(m_hWnd, box, 0);
    NbxEnable(m_hWnd, box, TRUE);
    NbxSetValue(m_hWnd, box, m_nValue, kPlainNumbers);
    return TRUE;
}

void WEffectDlg::OnOK()
{
    m_nValue = static_cast<LONG>(std::trunc(NbxGetValue(m_hWnd, static_cast<int>(m_nBoxId), kPlainNumbers)));
    CShowDialog::OnOK();
}

WAmplifyDlg::WAmplifyDlg(CWnd* parent) : WEffectDlg(IDD_AMPLIFY, IDC_AMPLIFY, parent, 100, kLargestPercent) {}

WEchoDlg::WEchoDlg(CWnd* parent, DWORD largestDelay)
    : WEffectDlg(IDD_ECHO, IDC_ECHO, parent, 300, static_cast<double>(largestDelay))
{
}

WFadeInDlg::WFadeInDlg(CWnd* parent) : WEffectDlg(IDD_FADE_IN, IDC_FADE_IN, parent, 100, kLargestPercent) {}

WFadeOutDlg::WFadeOutDlg(CWnd* parent) : WEffectDlg(IDD_FADE_OUT, IDC_FADE_OUT, parent, 100, kLargestPercent) {}

WSoundFormatDlg::WSoundFormatDlg(CWnd* parent, const WWaveObject* sound)
    : CDialog(IDD_SOUND_FORMAT, parent), m_pSound(sound)
{
}

BOOL WSoundFormatDlg::OnInitDialog()
{
    if (m_pSound && m_pSound->GetFile()) {
        const WaveFormatInfo& f = m_pSound->GetFile()->GetFormat();
        m_nBits = f.bits == 16 ? 1 : 0;
        m_nChannels = f.channels == 2 ? 1 : 0;
        m_nRate = f.rate == 22050 ? 1 : f.rate == 44100 ? 2 : 0;
    }
    return CDialog::OnInitDialog();
}

void WSoundFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_RATE_FIRST, m_nRate);
    DDX_Radio(pDX, IDC_BITS_FIRST, m_nBits);
    DDX_Radio(pDX, IDC_CHANNELS_FIRST, m_nChannels);
}

WWaveOutputDialog::WWaveOutputDialog(CWnd* parent, WWaveObject* sound)
    : CShowDialog(IDD_WAVE_OUTPUT, parent), m_pSound(sound)
{
}

BOOL WWaveOutputDialog::OnInitDialog()
{
    struct Box {
        int id, label;
        double minimum, maximum, value;
    };
    const Box boxes[] = {
        {IDC_OUT_TIME, IDC_OUT_TIME_LABEL, 10, 10000, 400},
        {IDC_OUT_COUNT, IDC_OUT_COUNT_LABEL, 1, 20, 4},
        {IDC_OUT_LEAD, IDC_OUT_LEAD_LABEL, 0, 20, 3},
    };
    for (const Box& b : boxes)
        if (!NbxSetup(m_hWnd, b.id, 0, b.label, 0, 0, nullptr) ||
            !NbxSetRange(m_hWnd, b.id, b.minimum, b.maximum, b.value, nullptr, kPlainNumbers, 0, 0, kPlainNumbers))
            return FALSE;
    ReadDeviceSettings();
    return TRUE;
}

void WWaveOutputDialog::ReadDeviceSettings()
{
    const LONG device = m_pSound ? m_pSound->GetDeviceNumber() : 0;
    NbxSetValue(m_hWnd, IDC_OUT_TIME, SndGetBufferTime(device), kPlainNumbers);
    NbxSetValue(m_hWnd, IDC_OUT_COUNT, SndGetBufferCount(device), kPlainNumbers);
    NbxSetMaximum(m_hWnd, IDC_OUT_LEAD, SndGetBufferCount(device), kPlainNumbers);
    NbxSetValue(m_hWnd, IDC_OUT_LEAD, SndGetLead(device), kPlainNumbers);
    m_nLastCount = static_cast<LONG>(SndGetBufferCount(device));
    WaveFormatInfo format;
    SndGetDeviceFormat(format, device);
    for (int id = IDC_OUT_MONO; id <= IDC_OUT_44K; ++id)
        CheckDlgButton(id, BST_UNCHECKED);
    m_nChannels = format.channels == 1 ? 1 : 2;
    CheckDlgButton(m_nChannels == 1 ? IDC_OUT_MONO : IDC_OUT_STEREO, BST_CHECKED);
    m_nBits = format.bits == 8 ? 8 : 16;
    CheckDlgButton(m_nBits == 8 ? IDC_OUT_8BIT : IDC_OUT_16BIT, BST_CHECKED);
    m_nRate = format.rate == 11025 ? 11025 : format.rate == 22050 ? 22050 : 44100;
    CheckDlgButton(m_nRate == 11025 ? IDC_OUT_11K : m_nRate == 22050 ? IDC_OUT_22K : IDC_OUT_44K, BST_CHECKED);
    SetAdaptation(SndGetAdaptFormat() ? 1 : 0);
}

void WWaveOutputDialog::SetAdaptation(int flag)
{
    m_nAdapt = flag;
    for (int id = IDC_OUT_MONO; id <= IDC_OUT_44K; ++id)
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(!flag);
    CheckDlgButton(IDC_OUT_ADAPT, flag ? BST_CHECKED : BST_UNCHECKED);
}

BOOL WWaveOutputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_OUT_MONO: m_nChannels = 1; break;
    case IDC_OUT_STEREO: m_nChannels = 2; break;
    case IDC_OUT_8BIT: m_nBits = 8; break;
    case IDC_OUT_16BIT: m_nBits = 16; break;
    case IDC_OUT_11K: m_nRate = 11025; break;
    case IDC_OUT_22K: m_nRate = 22050; break;
    case IDC_OUT_44K: m_nRate = 44100; break;
    case IDC_OUT_ADAPT: SetAdaptation(!m_nAdapt); break;
    case IDC_OUT_READ: ReadDeviceSettings(); break;
    default: break;
    }
    if (code == NBN_CHANGED_TYPED || code == NBN_CHANGED_STEPPED) {
        // The lead can never be more than the buffer count.
        const LONG count = static_cast<LONG>(std::trunc(NbxGetValue(m_hWnd, IDC_OUT_COUNT, kPlainNumbers)));
        if (count != m_nLastCount) {
            m_nLastCount = count;
            NbxSetMaximum(m_hWnd, IDC_OUT_LEAD, count, kPlainNumbers);
        }
    }
    return CShowDialog::OnCommand(wParam, lParam);
}

void WWaveOutputDialog::OnOK()
{
    SndSetAdaptFormat(static_cast<DWORD>(m_nAdapt));
    if (!m_nAdapt && m_pSound) {
        WaveFormatInfo format(m_nBits, m_nChannels, m_nRate);
        const auto number = [&](int id) {
            return static_cast<DWORD>(std::trunc(NbxGetValue(m_hWnd, id, kPlainNumbers)));
        };
        SndSetDeviceSettings(m_pSound->GetDeviceNumber(), format, number(IDC_OUT_TIME), number(IDC_OUT_COUNT),
            number(IDC_OUT_LEAD));
    }
    CShowDialog::OnOK();
}
