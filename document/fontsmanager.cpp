// The fonts block of a run-time show: the fonts of the slide texts written as portable font
// resources, and read back into fonts of this process.
#include "document/fontsmanager.h"

#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "fonts/fontembed.h"
#include "fonts/fontmanager.h"
#include "fonts/pfrformat.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/objectkind.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "text/textpara.h"
#include "text/textstory.h"

#include <cstring>

IMPLEMENT_SERIAL(CFontsManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr DWORD kStyleCodeMask = 0x3FFFF;
constexpr DWORD kItalicBits = 0x2AAAA;
constexpr LONG kKeyHeight = 10;

// The weight of an 18-bit style code: one bit for each weight 100 to 900, upright and italic;
// anything else counts as 400.
LONG weightOfStyle(DWORD dwStyle)
{
    const DWORD code = dwStyle & kStyleCodeMask;
    for (int k = 0; k < 9; ++k)
        if (code == (DWORD{1} << (2 * k)) || code == (DWORD{2} << (2 * k)))
            return (k + 1) * 100;
    return FW_NORMAL;
}

BOOL addFontOfText(LONG nFont, DWORD dwStyle, void* pManager, void*)
{
    static_cast<CFontsManager*>(pManager)->AddFont(nFont, dwStyle);
    return TRUE;
}

// The story of a slide text or of a graphic text; null for any other frame.
const CTextStory* storyOfLeaf(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
    if (!pContent)
        return nullptr;
    if (pFrame->IsKind(KindTextObject)) {
        auto* pText = dynamic_cast<CTextObject*>(pContent);
        return pText ? pText->GetStory() : nullptr;
    }
    if (pFrame->IsKind(KindMiniTextObject)) {
        auto* pWrapper = dynamic_cast<CMiniTextObject*>(pContent);
        WGraphicText* pText = pWrapper ? pWrapper->GetText() : nullptr;
        WGeoText* pGeometry = pText ? pText->GetGeoText() : nullptr;
        return pGeometry ? pGeometry->GetStory() : nullptr;
    }
    return nullptr;
}

int addFontsOfLeaf(CFrame* pFrame, void* pManager)
{
    const CTextStory* pStory = storyOfLeaf(pFrame);
    for (LONG i = 0; pStory && i < pStory->ParagraphCount(); ++i)
        if (const CTextPara* pPara = pStory->Paragraph(i))
            (void)pPara->ListFonts(addFontOfText, pManager, pManager, pManager);
    return 1;
}

int32_t appendBytes(void* pData, const uint8_t* pBytes, int32_t nCount)
{
    auto& bytes = *static_cast<std::vector<uint8_t>*>(pData);
    bytes.insert(bytes.end(), pBytes, pBytes + nCount);
    return nCount;
}

// A resource read back, handed to the workspace piece by piece.
struct ResourceCursor {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

int readResource(void* data, uint32_t, uint8_t* destination, uint32_t count)
{
    auto& cursor = *static_cast<ResourceCursor*>(data);
    if (count > cursor.bytes->size() - cursor.position)
        return -1;
    std::memcpy(destination, cursor.bytes->data() + cursor.position, count);
    cursor.position += count;
    return 0;
}

// The largest block the reader accepts for one resource; the recorder never writes more
// (its offsets are 24-bit).
constexpr uint32_t kMaxResource = 0xFFFFFF + pfr::kTrailerSize;

} // namespace

CFontsManager::~CFontsManager()
{
    releaseFonts();
}

void CFontsManager::AddFont(LONG nFont, DWORD dwStyle)
{
    FMFontInfo info = {};
    if (!FMGetFontInfo(nFont, &info) || info.faceName[0] == '\0' || (info.flags & kFMInfoSymbol))
        return;
    LOGFONT key = {};
    key.lfHeight = kKeyHeight;
    key.lfWeight = weightOfStyle(dwStyle);
    key.lfItalic = (dwStyle & kStyleCodeMask & kItalicBits) ? 1 : 0;
    key.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(key.lfFaceName, info.faceName, LF_FACESIZE);
    for (const LOGFONT& listed : m_keys)
        if (std::memcmp(&listed, &key, sizeof key) == 0)
            return;
    m_keys.push_back(key);
}

void CFontsManager::WriteFonts(CArchive& ar, CShowDoc* pDoc)
{
    m_keys.clear();
    if (CGroupFrame* pSlides = pDoc ? pDoc->GetSlideGroup() : nullptr)
        pSlides->ForEachLeaf(addFontsOfLeaf, this);

    // Every font is recorded before anything is written: the block's count and names must
    // describe exactly the resources that follow.
    std::vector<CString> names;
    std::vector<std::vector<uint8_t>> resources;
    FontEmbedContext context = FontEmbedCreateContext();
    {
        DcWindow screen(nullptr);
        for (const LOGFONT& key : m_keys) {
            HFONT hFont = CreateFontIndirect(&key);
            std::vector<uint8_t> resource;
            if (hFont && screen.dc()) {
                DcSelect selected(screen.dc(), hFont);
                if (FontEmbedWriteFont(context, screen.dc(), appendBytes, &resource) == kFeOk) {
                    names.emplace_back(key.lfFaceName);
                    resources.push_back(std::move(resource));
                }
            }
            if (hFont)
                DeleteObject(hFont);
        }
    }
    FontEmbedFreeContext(context);

    ar << static_cast<LONG>(names.size());
    for (const CString& name : names)
        ar << name;
    for (const std::vector<uint8_t>& resource : resources)
        ar.Write(resource.data(), static_cast<UINT>(resource.size()));
}

int CFontsManager::ReadFonts(CArchive& ar)
{
    releaseFonts();
    m_names.clear();
    LONG nCount = 0;
    ar >> nCount;
    // Each font takes at least its name's length byte and a resource header.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar.EnsureAvailable(static_cast<ULONGLONG>(nCount) * (1 + pfr::kHeaderSize));
    for (LONG i = 0; i < nCount; ++i) {
        CString name;
        ar >> name;
        m_names.push_back(name);
    }
    std::vector<std::vector<uint8_t>> resources;
    for (LONG i = 0; i < nCount; ++i) {
        std::vector<uint8_t> resource(pfr::kHeaderSize);
        if (ar.Read(resource.data(), pfr::kHeaderSize) != pfr::kHeaderSize)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        uint32_t nLength = 0;
        if (FontEmbedResourceLength(resource.data(), kMaxResource, &nLength) != kFeOk)
            AfxThrowArchiveException(CArchiveException::badIndex);
        ar.EnsureAvailable(nLength - pfr::kHeaderSize);
        resource.resize(nLength);
        const UINT nRest = nLength - pfr::kHeaderSize;
        if (ar.Read(resource.data() + pfr::kHeaderSize, nRest) != nRest)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        resources.push_back(std::move(resource));
    }
    // Installed only once the whole block has been read, so that a damaged block installs
    // nothing.
    m_workspace = resources.empty() ? 0 : FontEmbedOpenWorkspace(nullptr);
    for (const std::vector<uint8_t>& resource : resources) {
        ResourceCursor cursor{&resource, 0};
        FontEmbedSource source = {};
        source.reader = readResource;
        source.readerData = &cursor;
        const MemHandle added = FontEmbedAddResource(m_workspace, kFeSourceReader, &source, 0);
        const MemHandle installed = added ? FontEmbedInstallFont(m_workspace, added, nullptr) : 0;
        if (installed) {
            m_resources.push_back(added);
            m_installed.push_back(installed);
        } else if (added) {
            (void)FontEmbedRemoveResource(m_workspace, added);
        }
    }
    if (GetInstalledCount() > 0)
        FMRefreshFontList();
    return GetInstalledCount();
}

int CFontsManager::GetInstalledCount() const
{
    int nCount = 0;
    for (MemHandle installed : m_installed) {
        const auto* pRecord = static_cast<const FontEmbedInstalled*>(MemLock(installed, 0));
        nCount += pRecord && !pRecord->alreadyPresent ? 1 : 0;
    }
    return nCount;
}

void CFontsManager::releaseFonts()
{
    if (!m_workspace)
        return;
    // One pair of font and resource per index, then the workspace.
    for (size_t i = 0; i < m_installed.size(); ++i) {
        (void)FontEmbedReleaseFont(m_workspace, m_installed[i]);
        (void)FontEmbedRemoveResource(m_workspace, m_resources[i]);
    }
    const bool installed = GetInstalledCount() > 0;
    m_installed.clear();
    m_resources.clear();
    (void)FontEmbedCloseWorkspace(m_workspace);
    m_workspace = 0;
    if (installed)
        FMRefreshFontList();
}
