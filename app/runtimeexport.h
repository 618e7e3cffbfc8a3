// Run-time show export: a presentation saved as a self-running show. The file the user names
// becomes a copy of the run-time player program, which this program only copies and never
// runs; the show itself is saved beside it under the same name with its last three characters
// replaced by "orp", and that short name is written over the marker text inside the player
// copy, so that the player finds its show. The options dialog shown before a run-time save
// edits whether the show embeds its fonts and its media clips.
//
// User-interface thread only. Failures are shown to the user here (message boxes) and come
// back as FALSE.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/cstring.h"

class CPreferences;

// The player program looked for in the programs folder, and the marker inside it.
inline constexpr char kRunTimePlayerFile[] = "VistPlr.exe";
inline constexpr char kRunTimePlayerMarker[] = "Orvex VISTELLE Runtime PlayerOrvex VISTELLE Runtime Player";
inline constexpr int kRunTimePlayerMarkerLength = 58;

// The chosen path with its last three characters replaced by "orp" (fewer characters are all
// replaced); the show's file name is that of the result without its folder.
CString RunTimeShowPath(const CString& chosenPath);
CString RunTimeShowName(const CString& chosenPath);

// Copies the programs folder's player to the path (replacing a file there) and writes the show
// name into the copy. FALSE, copying nothing, without an active view, when the name with its
// NUL does not fit in the marker's 58 bytes, or when the copy fails.
BOOL CopyRuntimePlayer(LPCSTR playerPath, LPCSTR showName);
// Writes the show name and a NUL over the first marker in the file. A file without the
// marker is left as it is (TRUE). A file that cannot be opened is reported and counts as done
// (TRUE); a failed write or close is reported and answers FALSE.
BOOL PatchRuntimePlayer(LPCSTR playerPath, LPCSTR showName);
// A message box: the prefix, and on the next line the system's description of the code when
// it has one.
void ShowSystemError(LPCSTR prefix, DWORD code);

// The options of a run-time save (template 3017): check box 1010 embeds the fonts, 1011 the
// media clips; OK writes both into the document's settings, Cancel changes nothing.
class rtoption : public CShowDialog {
    DECLARE_DYNAMIC(rtoption)
public:
    enum : UINT { IDD = 3017, IDC_EMBED_FONTS = 1010, IDC_EMBED_MEDIA = 1011 };

    rtoption(CPreferences* pPreferences, CWnd* pParentWnd);

    int m_bEmbedFonts = 0;
    int m_bEmbedMedia = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CPreferences* m_pPreferences;
};
