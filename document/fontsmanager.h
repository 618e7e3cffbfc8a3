// CFontsManager: the fonts a run-time show carries. Writing collects every distinct font of the
// text on the slides and stores the fonts block of the "Contents" archive: the number of fonts,
// their face names, then one portable font resource per font (fonts/fontembed.h), each carrying
// its own length. Reading takes the block back and makes each resource's font available to this
// process for as long as the manager lives, so that the show's text draws in its own fonts on a
// machine that lacks them.
#pragma once

#include "foundation/mem.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"
#include "platform/gdi/font.h"

#include <vector>

class CArchive;
class CShowDoc;

class CFontsManager : public CObject {
    DECLARE_SERIAL(CFontsManager)
public:
    CFontsManager() = default;
    // Releases every font the manager installed, removes their resources and closes the
    // workspace.
    ~CFontsManager() override;
    CFontsManager(const CFontsManager&) = delete;
    CFontsManager& operator=(const CFontsManager&) = delete;

    // Collects the fonts of the document's slide texts and writes the fonts block. A font that
    // cannot be recorded (no outlines) is left out of the block altogether, names included, so
    // that the block always reads back whole. Write failures are the archive's exceptions.
    void WriteFonts(CArchive& ar, CShowDoc* pDoc);
    // Adds the key of a font number and 18-bit style code, unless an equal key is listed or the
    // font is a symbol font.
    void AddFont(LONG nFont, DWORD dwStyle);
    // Reads a fonts block and installs its fonts for this process. A resource whose header is
    // not that of a portable font resource, or that runs past the stream, fails the load with
    // the archive's exception; a resource that is whole but cannot be installed is skipped and
    // the load goes on. Returns the number of fonts installed.
    int ReadFonts(CArchive& ar);

    // The keys collected for writing, in order.
    const std::vector<LOGFONT>& GetKeys() const { return m_keys; }
    // The face names read with the last block, in order.
    const std::vector<CString>& GetNames() const { return m_names; }
    // The number of fonts the last block added to this process (faces already on the machine
    // are used as they are and not counted).
    int GetInstalledCount() const;

private:
    void releaseFonts();

    std::vector<LOGFONT> m_keys;
    std::vector<CString> m_names;
    // The embedded font workspace of the fonts read, and per font its resource and its
    // installed-font record.
    MemHandle m_workspace = 0;
    std::vector<MemHandle> m_resources;
    std::vector<MemHandle> m_installed;
};
