#include "app/runtimeexport.h"

#include "app/mainframe.h"
#include "document/preferences.h"
#include "foundation/cfg.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/system/errortext.h"
#include "platform/system/files.h"
#include "platform/system/kernelobject.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(rtoption, CShowDialog)

namespace {

constexpr char kOpenFailed[] = "could not open the file";
constexpr char kCloseFailed[] = "close handle";
constexpr DWORD kEnglishUS = 1033;

CMainFrame* mainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

CString RunTimeShowPath(const CString& chosenPath)
{
    return chosenPath.Left(std::max(0, chosenPath.GetLength() - 3)) + "orp";
}

CString RunTimeShowName(const CString& chosenPath)
{
    const int slash = chosenPath.ReverseFind('\\');
    return RunTimeShowPath(chosenPath.Mid(slash + 1));
}

void ShowSystemError(LPCSTR prefix, DWORD code)
{
    char text[512] = {};
    CString message = prefix;
    if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, kEnglishUS, text, sizeof text, nullptr) > 0) {
        CString detail;
        detail.Format("\n%s", text);
        message += detail;
    }
    AfxMessageBox(message, MB_OK, 0);
}

BOOL PatchRuntimePlayer(LPCSTR playerPath, LPCSTR showName)
{
    HANDLE file = CreateFile(playerPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_FLAG_WRITE_THROUGH | FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowSystemError(kOpenFailed, GetLastError());
        return TRUE;
    }
    long marker = -1;
    const DWORD size = SetFilePointer(file, 0, nullptr, FILE_END);
    if (size != INVALID_SET_FILE_POINTER && size > 0 && SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0) {
        std::vector<char> bytes(size);
        DWORD read = 0;
        if (ReadFile(file, bytes.data(), size, &read, nullptr)) {
            const char* begin = bytes.data();
            const char* end = begin + read;
            const char* found = std::search(begin, end, kRunTimePlayerMarker,
                kRunTimePlayerMarker + kRunTimePlayerMarkerLength);
            if (found != end)
                marker = static_cast<long>(found - begin);
        }
    }
    if (marker >= 0) {
        const DWORD length = static_cast<DWORD>(std::strlen(showName)) + 1;
        DWORD written = 0;
        if (SetFilePointer(file, marker, nullptr, FILE_BEGIN) != static_cast<DWORD>(marker) ||
            !WriteFile(file, showName, length, &written, nullptr) || written != length) {
            ShowSystemError(kCloseFailed, GetLastError());
            CloseHandle(file);
            return FALSE;
        }
    }
    if (!CloseHandle(file)) {
        ShowSystemError(kCloseFailed, GetLastError());
        return FALSE;
    }
    return TRUE;
}

BOOL CopyRuntimePlayer(LPCSTR playerPath, LPCSTR showName)
{
    char programs[MAX_PATH + 1] = {};
    CfgGetProgramsDir(programs, sizeof programs);
    CMainFrame* pFrame = mainFrame();
    if (!pFrame || !pFrame->GetActiveChildView())
        return FALSE;
    // A longer name would overwrite the player's own bytes after the marker.
    if (std::strlen(showName) + 1 > static_cast<size_t>(kRunTimePlayerMarkerLength))
        return FALSE;
    CWaitCursor wait;
    const CString source = CString(programs) + kRunTimePlayerFile;
    if (!CopyFile(source, playerPath, FALSE))
        return FALSE;
    PatchRuntimePlayer(playerPath, showName);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// rtoption

rtoption::rtoption(CPreferences* pPreferences, CWnd* pParentWnd)
    : CShowDialog(IDD, pParentWnd), m_pPreferences(pPreferences)
{
    if (pPreferences) {
        m_bEmbedFonts = pPreferences->m_bEmbedFonts;
        m_bEmbedMedia = pPreferences->m_bEmbedMedia;
    }
}

void rtoption::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EMBED_FONTS, m_bEmbedFonts);
    DDX_Check(pDX, IDC_EMBED_MEDIA, m_bEmbedMedia);
}

void rtoption::OnOK()
{
    CShowDialog::OnOK();
    if (m_pPreferences) {
        m_pPreferences->m_bEmbedFonts = m_bEmbedFonts;
        m_pPreferences->m_bEmbedMedia = m_bEmbedMedia;
    }
}
