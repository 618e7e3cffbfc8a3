#include "tests/text/textfixture.h"

#include "foundation/res.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "text/textenvironment.h"

#include <cstring>

namespace texttest {

namespace {

std::vector<Face> g_faces;
const TextAttrSet* g_standInSet = nullptr;
// The switch of the stand-in stories whose host vetoes drawing.
const bool* g_standInVeto = nullptr;

LONG CALLBACK standInHostProc(void*, UINT, UINT code, void* data)
{
    if (code == kTxtHostQueryStyles)
        return 1;
    if (code == kTxtHostResolveStyle)
        static_cast<TextHostResolveBlock*>(data)->set = g_standInSet;
    if (code == kTxtHostMayDraw && g_standInVeto && *g_standInVeto)
        static_cast<TextHostFrameBlock*>(data)->answer = 0;
    return 0;
}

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

TextFrameShape OneColumnFrame()
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = 1;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = 2540000;
    shape.extent1 = -2540000;
    return shape;
}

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
    if (kind == kTxtStreamHandleWord) {
        // The word of a handle: its place among the handles kept, counted from 1.
        auto& w = *static_cast<TextStreamHandleWord*>(data);
        if (w.kind == kTxtStreamFill) {
            s.fills.emplace_back(WFillHandle::WFillHandleCopy(*static_cast<WFillHandle*>(w.handle)));
            w.word = static_cast<DWORD>(s.fills.size());
        } else {
            s.outlines.emplace_back(WOutlineHandle::WOutlineHandleCopy(*static_cast<WOutlineHandle*>(w.handle)));
            w.word = static_cast<DWORD>(s.outlines.size());
        }
        return TRUE;
    }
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
    if (kind == kTxtStreamHandleWord) {
        auto& w = *static_cast<TextStreamHandleWord*>(data);
        const size_t at = w.word - 1;
        if (w.kind == kTxtStreamFill && at < s.fills.size() && s.fills[at])
            w.handle = WFillHandle::WFillHandleCopy(*s.fills[at]);
        else if (w.kind == kTxtStreamOutline && at < s.outlines.size() && s.outlines[at])
            w.handle = WOutlineHandle::WOutlineHandleCopy(*s.outlines[at]);
        return w.handle != nullptr;
    }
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

StandInStories::StandInStories()
{
    g_standInSet = &set;
    g_standInVeto = &vetoDrawing;
    set.size = kSize;
    set.wordSpacing = set.minWordSpacing = set.maxWordSpacing = 1000000;
    set.lineSpacing = set.spaceBefore = 1000000;
    TextHostCallbacks host{};
    host.hostProc = standInHostProc;
    env = TxtCreateEnv(&host);
}

StandInStories::~StandInStories()
{
    TxtDestroyEnv(env);
    g_standInSet = nullptr;
    g_standInVeto = nullptr;
}

std::unique_ptr<CTextStory> StandInStories::Make(const TextFrameShape& shape,
                                                 const std::vector<std::string>& texts,
                                                 BOOL single) const
{
    auto story = std::make_unique<CTextStory>();
    story->ConstructEmpty(env, shape, 1, single);
    EXPECT_TRUE(story->valid());
    for (const std::string& t : texts) {
        auto para = std::make_unique<CTextPara>(env->paraContext, nullptr, t.c_str(), 1);
        EXPECT_TRUE(story->InsertParagraph(story->ParagraphCount(), std::move(para)));
    }
    EXPECT_TRUE(story->RemoveParagraph(0));
    GiveWidths(*story);
    return story;
}

void StandInStories::GiveWidths(CTextStory& story)
{
    for (LONG p = 0; p < story.ParagraphCount(); ++p) {
        CTextPara& para = *story.Paragraph(p);
        for (LONG i = 0; i < para.length(); ++i) {
            TextCell& cell = *para.CellAt(i);
            cell.width = cell.code > 32 ? kLetter : cell.code == 32 ? kSpace : 0;
        }
        // What measuring would give without a font; measuring stops before the records when
        // no font opens.
        for (LONG r = 0; r < para.records().attrRecordCount(); ++r) {
            CharAttrRecord& record = para.records().Record(r);
            record.spaceWidth = kSpace;
            record.capTop = kSize * 7 / 10;
            record.capBottom = kSize * 3 / 10;
        }
    }
}

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        const size_t size = GlobalSize(block);
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            size_t n = 0;
            while (n < size && bytes[n])
                ++n;
            text.assign(bytes, n);
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace texttest
