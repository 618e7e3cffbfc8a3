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
        if (!FMAddListEntry(face.name.c_str(), "", face.styles, face.symbol, face.dbcs ? 1 : 0, kFMSourceGdi,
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

BOOL WriteProc(void* context, void* data, LONG size, LONG kind)
{
    auto& s = *static_cast<ParaStream*>(context);
    if (kind == kTxtStreamFill) {
        const WFillHandle* h = *static_cast<WFillHandle**>(data);
        s.fills.emplace_back(h ? WFillHandle::WFillHandleCopy(*h) : nullptr);
        return TRUE;
    }
    if (kind == kTxtStreamOutline) {
        const WOutlineHandle* h = *static_cast<WOutlineHandle**>(data);
        s.outlines.emplace_back(h ? WOutlineHandle::WOutlineHandleCopy(*h) : nullptr);
        return TRUE;
    }
    if (s.bytes.size() + static_cast<size_t>(size) > s.failAfter)
        return FALSE;
    const auto* p = static_cast<const uint8_t*>(data);
    s.bytes.insert(s.bytes.end(), p, p + size);
    return TRUE;
}

BOOL ReadProc(void* context, void* data, LONG size, LONG kind)
{
    auto& s = *static_cast<ParaStream*>(context);
    if (kind == kTxtStreamFill) {
        if (s.fillPos >= s.fills.size())
            return FALSE;
        const WFillHandle* h = s.fills[s.fillPos++].get();
        *static_cast<WFillHandle**>(data) = h ? WFillHandle::WFillHandleCopy(*h) : nullptr;
        return TRUE;
    }
    if (kind == kTxtStreamOutline) {
        if (s.outlinePos >= s.outlines.size())
            return FALSE;
        const WOutlineHandle* h = s.outlines[s.outlinePos++].get();
        *static_cast<WOutlineHandle**>(data) = h ? WOutlineHandle::WOutlineHandleCopy(*h) : nullptr;
        return TRUE;
    }
    if (s.pos + static_cast<size_t>(size) > s.bytes.size())
        return FALSE;
    std::memcpy(data, s.bytes.data() + s.pos, static_cast<size_t>(size));
    s.pos += static_cast<size_t>(size);
    return TRUE;
}

} // namespace texttest
