#include "tests/text/textfixture.h"

#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

#include <cstring>

namespace texttest {

namespace {

std::vector<Face> g_faces;

int addFaces(ScaledDC*)
{
    for (const Face& face : g_faces)
        if (!FMAddListEntry(face.name.c_str(), "", face.styles, face.symbol, 0, kFMSourceGdi,
                            kFMValid))
            return 0;
    return 1;
}

int addNothing()
{
    return 1;
}

void stopFonts()
{
    while (fmState().useCount > 0)
        FMTerm();
    FMSetListSources(nullptr);
}

} // namespace

ResourceScope::ResourceScope()
{
    const std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    m_library = LoadLibrary(name.c_str());
    if (m_library)
        ResSetResourceInstance(m_library);
}

ResourceScope::~ResourceScope()
{
    ResSetResourceInstance(nullptr);
    if (m_library)
        FreeLibrary(m_library);
}

FontListScope::FontListScope(std::vector<Face> faces)
{
    stopFonts();
    g_faces = std::move(faces);
    // A missing fonts folder is reported by a message box at start-up: answered at once.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    static const FMListSources sources = {addFaces, addNothing};
    FMSetListSources(&sources);
    m_started = FMInitWithDC(nullptr) == 1;
}

FontListScope::~FontListScope()
{
    stopFonts();
    platform::WinTestClearAnswers();
}

FontNumber FontListScope::NumberOf(const std::string& name)
{
    FontNumber found = -1;
    for (FontNumber f = 0; FMIsValidFontNumber(f); ++f) {
        FMFontInfo info{};
        if (FMGetFontInfo(f, &info) && name == info.faceName)
            found = f;
    }
    return found;
}

} // namespace texttest
