#include "document/pagetemplatebuilder.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "document/drawobjectframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageformat.h"
#include "document/pagetemplatecodes.h"
#include "document/placeholdertext.h"
#include "document/thumbnailframe.h"
#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "objects/templateobject.h"
#include "objects/textattributes.h"
#include "platform/system/resource.h"

namespace {

// Text levels of a presentation: the body placeholder has one attribute set per level.
constexpr int kTemplateLevels = 6;
// Text and bullet sizes never go below this many points.
constexpr LONG kTemplateMinSize = 21;
constexpr double kTemplateWorldPerInch = 254000.0;

// How one item of a template is laid out.
enum class TemplateSchema { Pages, Attributes };

// One item: its code and where its operands lie.
struct TemplateItem {
    int nCode = 0;
    size_t nOperand = 0;
    // The string operand, when the item has one.
    CString strText;
};

constexpr int kOperandString = -1;

// The number of operand words of a page template item (kOperandString for a string). The
// rectangle of a content item or of the slide picture belongs to it only while there is a
// page; without one its words are read as further codes.
int pageItemOperands(int nCode, bool bHasPage)
{
    switch (nCode) {
    case PTPL_TEMPLATE_ID:
    case PTPL_MASTER:
        return 1;
    case PTPL_NAME:
        return kOperandString;
    case PTPL_TITLE:
    case PTPL_TITLE2:
    case PTPL_TITLE3:
    case PTPL_TITLE4:
    case PTPL_BODY:
    case PTPL_BODY2:
    case PTPL_HF_PRIMARY:
    case PTPL_HF_PRIMARY2:
    case PTPL_HF_SECONDARY:
    case PTPL_HF_SECONDARY2:
    case PTPL_SLIDE_PICTURE:
    case PTPL_TEXT:
    case PTPL_OBJECT_MAP:
    case PTPL_OBJECT_CHART:
    case PTPL_OBJECT_EMBEDDED:
        return bHasPage ? 4 : 0;
    default:
        return 0;
    }
}

int attributeItemOperands(int nCode)
{
    switch (nCode) {
    case PTPL_ATTR_RESERVED_WORD:
    case PTPL_ATTR_SIZE:
    case PTPL_ATTR_ALIGN:
    case PTPL_ATTR_BULLET_SIZE:
    case PTPL_ATTR_BULLET_SHOWN:
    case PTPL_ATTR_BULLET_VALUE:
        return 1;
    case PTPL_ATTR_CONTENT_TEXT:
    case PTPL_ATTR_FONT:
    case PTPL_ATTR_BULLET_FONT:
        return kOperandString;
    default:
        return 0;
    }
}

// Reads the item at nPos and moves nPos past it. The words end with the terminating word,
// which no operand may reach; a string must end with its zero byte before it. False for a
// damaged item.
bool readTemplateItem(const std::vector<int16_t>& words, size_t& nPos, TemplateSchema schema,
                      bool bHasPage, TemplateItem* pItem)
{
    const size_t nEnd = words.size() - 1;
    pItem->nCode = words[nPos++];
    pItem->nOperand = nPos;
    pItem->strText.Empty();
    const int nOperands = schema == TemplateSchema::Pages ? pageItemOperands(pItem->nCode, bHasPage)
                                                          : attributeItemOperands(pItem->nCode);
    if (nOperands != kOperandString) {
        if (nEnd - nPos < static_cast<size_t>(nOperands))
            return false;
        nPos += static_cast<size_t>(nOperands);
        return true;
    }
    // Two characters to a word, low byte first.
    std::string text;
    for (size_t nByte = 0;; ++nByte) {
        const size_t nWord = nPos + nByte / 2;
        if (nWord >= nEnd)
            return false;
        const uint16_t word = static_cast<uint16_t>(words[nWord]);
        const char c = static_cast<char>(nByte % 2 ? word >> 8 : word & 0xFF);
        if (c == '\0')
            break;
        text += c;
    }
    pItem->strText = text.c_str();
    // The word holding the terminator of an even-length string follows as a code of its own.
    nPos += (text.size() + 1) / 2;
    return true;
}

// True when every item of the template can be read.
bool templateIsSound(const std::vector<int16_t>& words, TemplateSchema schema)
{
    bool bHasPage = false;
    size_t nPos = 0;
    TemplateItem item;
    while (words[nPos] != PTPL_END) {
        if (!readTemplateItem(words, nPos, schema, bHasPage, &item))
            return false;
        if (item.nCode == PTPL_PAGE)
            bHasPage = true;
    }
    return true;
}

// A text or bullet size word: the page height in inches times c/1000 of an inch in points.
LONG templateSize(int nWord, const CPageFormat* pFormat)
{
    const double inches = pFormat ? pFormat->GetPageHeight() / kTemplateWorldPerInch : 0.0;
    const LONG nSize = static_cast<LONG>(inches * nWord * 72.0 * 0.001);
    return nSize < kTemplateMinSize ? kTemplateMinSize : nSize;
}

// Strings naming the bullet fonts a template's bullet font falls back to, in this order.
constexpr UINT kIdsBulletFont = 559;
constexpr UINT kIdsLastBulletFont = 586;

// The number of the installed font of that name; else of the first font that one of the
// fallback strings names; else 0.
int32_t templateFont(const CString& strName, std::initializer_list<UINT> fallbacks)
{
    FontNumber nFont = 0;
    if (FMFindFontNumber(strName, &nFont, nullptr))
        return nFont;
    for (UINT nId : fallbacks) {
        CString strFallback = ResLoadString(nId);
        if (!strFallback.IsEmpty() && FMFindFontNumber(strFallback, &nFont, nullptr))
            return nFont;
    }
    return 0;
}

const int kAttributeTemplates[] = {PTPL_ATTR_TITLE,       PTPL_ATTR_BODY,         PTPL_ATTR_HF_PRIMARY,
                                   PTPL_ATTR_HF_SECONDARY, PTPL_ATTR_TEXT,         PTPL_ATTR_BODY_LEVEL0,
                                   PTPL_ATTR_BODY_LEVEL0 + 1, PTPL_ATTR_BODY_LEVEL0 + 2,
                                   PTPL_ATTR_BODY_LEVEL0 + 3, PTPL_ATTR_BODY_LEVEL0 + 4,
                                   PTPL_ATTR_BODY_LEVEL0 + 5};

} // namespace

// One pass over a page template. With a page id it builds only the page carrying that id, but
// still reads every item, so that the state that lasts to the end of the template (the couple
// texts of item 9260) is the same as in a full build.
class PageTemplateBuilder::Walk {
public:
    Walk(PageTemplateBuilder& builder, int nPageKind, CGroupFrame* pTarget, CPageFormat* pFormat,
         CGroupFrame* pMasters)
        : m_builder(builder), m_nPageKind(nPageKind), m_pTarget(pTarget), m_pFormat(pFormat),
          m_pMasters(pMasters)
    {
    }

    void Run(const std::vector<int16_t>& words, const std::vector<bool>* pWanted)
    {
        size_t nPos = 0;
        size_t nPage = 0;
        TemplateItem item;
        while (words[nPos] != PTPL_END) {
            // The template was checked before: items cannot fail here.
            if (!readTemplateItem(words, nPos, TemplateSchema::Pages, m_bHasPage, &item))
                return;
            if (item.nCode == PTPL_PAGE) {
                m_bHasPage = true;
                StartPage(!pWanted || (*pWanted)[nPage++]);
                continue;
            }
            // Set also on pages that are not built.
            if (item.nCode == PTPL_TEXT && m_bHasPage)
                m_bTextsJoinCouples = true;
            if (m_pPage)
                Apply(item, words);
        }
    }

    CPageFrame* GetLastPage() const { return m_pLastPage; }

private:
    void StartPage(bool bBuild)
    {
        m_pPage = nullptr;
        m_pMaster = nullptr;
        m_pElement = nullptr;
        m_nCounter = 0;
        if (!bBuild)
            return;
        CPageFrame* pPage = m_nPageKind == BuildMasters ? static_cast<CPageFrame*>(new CMasterPageFrame)
                                                        : new CLayoutPageFrame;
        pPage->SetPageFormat(m_pFormat);
        m_pTarget->InsertChild(pPage, nullptr, 1);
        pPage->Release();
        m_pPage = pPage;
        m_pLastPage = pPage;
    }

    void Apply(const TemplateItem& item, const std::vector<int16_t>& words)
    {
        const int16_t* pRect = &words[item.nOperand];
        switch (item.nCode) {
        case PTPL_TEMPLATE_ID:
            m_pPage->SetTemplateId(words[item.nOperand]);
            break;
        case PTPL_NAME:
            m_pPage->SetName(item.strText);
            break;
        case PTPL_MASTER:
            m_pMaster = FindMaster(words[item.nOperand]);
            m_pPage->SetMaster(m_pMaster);
            m_pElement = nullptr;
            m_nCounter = 0;
            break;
        case PTPL_NEXT_MASTER_ELEMENT:
            if (m_pMaster)
                m_pElement = m_pElement ? m_pMaster->GetNextChild(m_pElement) : m_pMaster->GetFirstChild();
            break;
        case PTPL_TITLE:
        case PTPL_TITLE2:
        case PTPL_TITLE3:
        case PTPL_TITLE4:
            AddText(new CTitleTextObject, PTPL_ATTR_TITLE, pRect);
            break;
        case PTPL_BODY:
        case PTPL_BODY2:
            AddBody(pRect);
            break;
        case PTPL_HF_PRIMARY:
        case PTPL_HF_PRIMARY2:
            AddText(new CHFTextObject(WorldRect{-2, 2, 2, -2}, 1), PTPL_ATTR_HF_PRIMARY, pRect);
            break;
        case PTPL_HF_SECONDARY:
        case PTPL_HF_SECONDARY2:
            AddText(new CHFTextObject(WorldRect{-2, 2, 2, -2}, 0), PTPL_ATTR_HF_SECONDARY, pRect);
            break;
        case PTPL_SLIDE_PICTURE:
            AddPicture(pRect);
            break;
        case PTPL_TEXT:
            AddText(new CTextObject, PTPL_ATTR_TEXT, pRect);
            break;
        case PTPL_OBJECT_MAP:
            AddContent(new WTemplateObject(KindMapObject), pRect);
            break;
        case PTPL_OBJECT_CHART:
            AddContent(new WTemplateObject(KindChartObject), pRect);
            break;
        case PTPL_OBJECT_EMBEDDED:
            AddContent(new WTemplateObject(KindOleObject), pRect);
            break;
        default:
            break;
        }
    }

    CMasterPageFrame* FindMaster(LONG nId) const
    {
        CFrame* pFrame = m_pMasters ? m_pMasters->FindByTemplateId(nId) : nullptr;
        return pFrame && pFrame->IsKind(KindMasterPageFrame) ? static_cast<CMasterPageFrame*>(pFrame) : nullptr;
    }

    // A placeholder with one attribute level.
    void AddText(CTextObject* pText, int nAttributes, const int16_t* pRect)
    {
        m_builder.ApplyTextTemplate(nAttributes, pText, &m_text[0], &m_bullets[0], m_pFormat);
        pText->SetLevelAttributes(1, &m_text[0], &m_bullets[0]);
        AddContent(pText, pRect);
    }

    // The body placeholder: the base level copied to every level, each level's own template,
    // then sizes stepping down with the level.
    void AddBody(const int16_t* pRect)
    {
        CTextObject* pBody = new CBodyTextObject;
        m_builder.ApplyTextTemplate(PTPL_ATTR_BODY, pBody, &m_text[0], &m_bullets[0], m_pFormat);
        for (int i = 1; i < kTemplateLevels; ++i) {
            m_text[i].Assign(m_text[0]);
            m_bullets[i].Assign(m_bullets[0]);
        }
        for (int i = 0; i < kTemplateLevels; ++i)
            m_builder.ApplyTextTemplate(PTPL_ATTR_BODY_LEVEL0 + i, pBody, &m_text[i], &m_bullets[i], m_pFormat);
        SizeBodyLevels(m_text, m_bullets, kTemplateLevels, m_pFormat);
        pBody->SetLevelAttributes(kTemplateLevels, m_text, m_bullets);
        AddContent(pBody, pRect);
    }

    // Puts the content in a new frame on the rectangle, as the page's last child.
    void AddContent(CDrawObject* pContent, const int16_t* pRect)
    {
        CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
        if (m_nPageKind == BuildMasters)
            pFrame->SetTemplateId(++m_nCounter);
        else if (m_pElement)
            pFrame->SetTemplateId(m_pElement->GetTemplateId());
        const WorldRect rect = TemplateRect(pRect, m_pFormat);
        pFrame->SetRectAtTime(&rect, nullptr);
        m_pPage->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        if (m_bTextsJoinCouples && m_pPage->IsKind(KindLayoutPageFrame))
            static_cast<CLayoutPageFrame*>(m_pPage)->SetLastCoupleText(pFrame);
    }

    // A slide picture showing nothing; on a layout it starts a couple.
    void AddPicture(const int16_t* pRect)
    {
        CPageThumbnailFrame* pPicture = new CPageThumbnailFrame(nullptr, 0);
        const WorldRect rect = TemplateRect(pRect, m_pFormat);
        pPicture->SetRectAtTime(&rect, nullptr);
        m_pPage->InsertChild(pPicture, nullptr, 1);
        pPicture->Release();
        if (m_pPage->IsKind(KindLayoutPageFrame))
            static_cast<CLayoutPageFrame*>(m_pPage)->AddCouple(pPicture, nullptr);
    }

    PageTemplateBuilder& m_builder;
    const int m_nPageKind;
    CGroupFrame* const m_pTarget;
    CPageFormat* const m_pFormat;
    CGroupFrame* const m_pMasters;

    // Whether the items read so far started a page (built or not): this decides how the
    // rectangles are read.
    bool m_bHasPage = false;
    CPageFrame* m_pPage = nullptr;
    CPageFrame* m_pLastPage = nullptr;
    CMasterPageFrame* m_pMaster = nullptr;
    CFrame* m_pElement = nullptr;
    LONG m_nCounter = 0;
    // Set by the first plain text: every later placeholder on a layout is its last couple's
    // text, to the end of the template.
    bool m_bTextsJoinCouples = false;
    // The working attribute sets, one per level; they carry over from placeholder to
    // placeholder.
    CTextAttributes m_text[kTemplateLevels];
    CBulletAttributes m_bullets[kTemplateLevels];
};

const std::vector<int16_t>* PageTemplateBuilder::LoadTemplate(int nTemplateId)
{
    const auto cached = m_templates.find(nTemplateId);
    if (cached != m_templates.end())
        return &cached->second;
    const HMODULE hLibrary = ResGetResourceInstance();
    if (!hLibrary || nTemplateId <= 0 || nTemplateId > 0xFFFF)
        return nullptr;
    const HRSRC hFound = FindResource(hLibrary, MAKEINTRESOURCE(nTemplateId), RT_RCDATA);
    if (!hFound)
        return nullptr;
    const DWORD nSize = SizeofResource(hLibrary, hFound);
    const auto* pBytes = static_cast<const unsigned char*>(LockResource(LoadResource(hLibrary, hFound)));
    if (!pBytes)
        return nullptr;
    std::vector<int16_t> words;
    for (DWORD n = 0; n + 1 < nSize; n += 2) {
        words.push_back(static_cast<int16_t>(pBytes[n] | pBytes[n + 1] << 8));
        if (words.back() == PTPL_END)
            return &(m_templates[nTemplateId] = std::move(words));
    }
    // No terminating word: the template is refused.
    return nullptr;
}

WorldRect PageTemplateBuilder::TemplateRect(const int16_t* pWords, const CPageFormat* pFormat)
{
    if (!pWords || !pFormat)
        return WorldRect{-2, 2, 2, -2};
    const LONG w = pFormat->GetPageWidth();
    const LONG h = pFormat->GetPageHeight();
    // 64-bit products: a hostile percentage must not overflow.
    const auto along = [](int nPercent, LONG nLength) {
        return static_cast<LONG>(static_cast<int64_t>(nPercent) * nLength / 100);
    };
    WorldRect rect;
    rect.left = pWords[0] ? along(pWords[0], w) - w / 2 : -w / 2;
    rect.top = pWords[1] ? h / 2 - along(pWords[1], h) : h / 2;
    rect.right = pWords[2] ? along(pWords[2], w) - w / 2 : w / 2;
    rect.bottom = pWords[3] ? h / 2 - along(pWords[3], h) : -h / 2;
    return rect;
}

int PageTemplateBuilder::ApplyTextTemplate(int nTemplateId, CTextObject* pContent,
                                           CTextAttributes* pText, CBulletAttributes* pBullet,
                                           const CPageFormat* pFormat)
{
    if (!pContent)
        return 0;
    // Both sets are filled black, also when the template does not exist.
    ColorValue black = {};
    black.model = ClrModelRGB;
    const std::unique_ptr<WFillHandle> pBlack(WFillHandle::WFillHandleFromColor(&black));
    pText->SetFill(pBlack.get());
    pBullet->SetFill(pBlack.get());
    const std::vector<int16_t>* pWords = LoadTemplate(nTemplateId);
    if (!pWords || !templateIsSound(*pWords, TemplateSchema::Attributes))
        return 1;
    pContent->SetOutlineMode(1);
    const std::vector<int16_t>& words = *pWords;
    size_t nPos = 0;
    TemplateItem item;
    while (words[nPos] != PTPL_END && readTemplateItem(words, nPos, TemplateSchema::Attributes, false, &item)) {
        const int nValue = item.nOperand < words.size() ? words[item.nOperand] : 0;
        switch (item.nCode) {
        case PTPL_ATTR_CONTENT_TEXT:
            pContent->SetText(item.strText);
            break;
        case PTPL_ATTR_FONT:
            pText->m_strFontName = item.strText;
            pText->m_nFont = templateFont(item.strText, {});
            break;
        case PTPL_ATTR_SIZE:
            pText->m_nSize = templateSize(nValue, pFormat);
            break;
        case PTPL_ATTR_ALIGN:
            if (nValue == PTPL_ALIGN_LEFT)
                pText->m_nAlignment = 0;
            else if (nValue == PTPL_ALIGN_CENTRE)
                pText->m_nAlignment = 2;
            else if (nValue == PTPL_ALIGN_RIGHT)
                pText->m_nAlignment = 1;
            break;
        case PTPL_ATTR_BULLET_FONT:
            pBullet->m_strFontName = item.strText;
            pBullet->m_nFont = templateFont(item.strText, {kIdsBulletFont, kIdsLastBulletFont});
            break;
        case PTPL_ATTR_BULLET_SIZE:
            pBullet->m_nSize = templateSize(nValue, pFormat);
            break;
        case PTPL_ATTR_BULLET_SHOWN:
            pBullet->m_nBulletValue = nValue != 0;
            break;
        case PTPL_ATTR_BULLET_VALUE:
            pBullet->m_nBulletChar = nValue;
            break;
        default:
            break;
        }
    }
    return 1;
}

void PageTemplateBuilder::SizeBodyLevels(CTextAttributes* pText, CBulletAttributes* pBullets,
                                         int nLevels, const CPageFormat* pFormat)
{
    const LONG nInches = pFormat ? pFormat->GetPageHeight() / 254000 : 0;
    const double step = nInches * 0.09374997070313415 * 4.0;
    const auto stepped = [](LONG nSize, double down) {
        const LONG n = static_cast<LONG>(nSize - down);
        return n < kTemplateMinSize ? kTemplateMinSize : n;
    };
    for (int i = 1; i < nLevels; ++i) {
        pText[i].m_nSize = stepped(pText[0].m_nSize, i * step);
        pBullets[i].m_nSize = stepped(pBullets[0].m_nSize, i * step);
        pBullets[i].m_dwMarks |= CTextAttributes::MarkSize;
    }
}

int PageTemplateBuilder::BuildPages(int nTemplateId, int nPageKind, CGroupFrame* pTarget,
                                    CPageFormat* pFormat, CGroupFrame* pMasters)
{
    if (!pTarget || !pFormat)
        return BuildFailed;
    const std::vector<int16_t>* pWords = LoadTemplate(nTemplateId);
    if (!pWords)
        return TemplateIsDamaged(nTemplateId) ? BuildFailed : BuildDone;
    if (!TemplatesAreSound(*pWords))
        return BuildFailed;
    Walk walk(*this, nPageKind, pTarget, pFormat, pMasters);
    walk.Run(*pWords, nullptr);
    return BuildDone;
}

CPageFrame* PageTemplateBuilder::BuildPage(int nTemplateId, LONG nPageId, int nPageKind,
                                           CGroupFrame* pTarget, CPageFormat* pFormat,
                                           CGroupFrame* pMasters)
{
    if (!pTarget || !pFormat)
        return nullptr;
    const std::vector<int16_t>* pWords = LoadTemplate(nTemplateId);
    if (!pWords || !TemplatesAreSound(*pWords))
        return nullptr;
    // Which page of the template carries the id: the page of the last 9001 before its 9006.
    std::vector<bool> wanted;
    bool bFound = false;
    size_t nPos = 0;
    TemplateItem item;
    while ((*pWords)[nPos] != PTPL_END) {
        readTemplateItem(*pWords, nPos, TemplateSchema::Pages, !wanted.empty(), &item);
        if (item.nCode == PTPL_PAGE) {
            wanted.push_back(false);
        } else if (item.nCode == PTPL_TEMPLATE_ID && !wanted.empty() && !bFound &&
                   (*pWords)[item.nOperand] == nPageId) {
            wanted.back() = true;
            bFound = true;
        }
    }
    if (!bFound)
        return nullptr;
    Walk walk(*this, nPageKind, pTarget, pFormat, pMasters);
    walk.Run(*pWords, &wanted);
    return walk.GetLastPage();
}

bool PageTemplateBuilder::TemplatesAreSound(const std::vector<int16_t>& pageWords)
{
    if (!templateIsSound(pageWords, TemplateSchema::Pages))
        return false;
    for (int nId : kAttributeTemplates) {
        const std::vector<int16_t>* pWords = LoadTemplate(nId);
        if (pWords ? !templateIsSound(*pWords, TemplateSchema::Attributes) : TemplateIsDamaged(nId))
            return false;
    }
    return true;
}

bool PageTemplateBuilder::TemplateIsDamaged(int nTemplateId) const
{
    const HMODULE hLibrary = ResGetResourceInstance();
    if (!hLibrary || nTemplateId <= 0 || nTemplateId > 0xFFFF)
        return false;
    const HRSRC hFound = FindResource(hLibrary, MAKEINTRESOURCE(nTemplateId), RT_RCDATA);
    return hFound && SizeofResource(hLibrary, hFound) > 0;
}
