// PageTemplateBuilder: builds the built-in master pages and the built-in layouts of slides,
// handouts and speaker notes from the page templates of the resource library (RCDATA).
//
// A template is a sequence of little-endian signed 16-bit words ending with the word 9000.
// Page templates (9002 masters, 9003 slide layouts, 9004 handout layouts, 9005 speaker-notes
// layouts) list pages and their placeholders; attribute templates (9050 to 9054, 9060 to 9065)
// give the text and bullet attributes and the text of a placeholder. The codes are in
// document/pagetemplatecodes.h, shared with the resource script.
//
// Templates come from a file that a replacement library can change, so a page template and
// the attribute templates are checked as a whole before anything is built: every operand must
// lie before the terminating 9000 and every string must end before it too. A damaged template
// is refused and nothing is built from it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/worldrect.h"
#include "platform/framework/cstring.h"
#include "platform/system/types.h"

class CGroupFrame;
class CPageFormat;
class CBulletAttributes;
class CPageFrame;
class CTextAttributes;
class CTextObject;

class PageTemplateBuilder {
public:
    // The page kinds a builder builds.
    enum : int { BuildLayouts = 14, BuildMasters = 15 };
    // Results of BuildPages.
    enum : int { BuildFailed = 0, BuildDone = 1 };

    PageTemplateBuilder() = default;
    PageTemplateBuilder(const PageTemplateBuilder&) = delete;
    PageTemplateBuilder& operator=(const PageTemplateBuilder&) = delete;
    ~PageTemplateBuilder() = default;

    // The words of the template with that RCDATA id in the resource library
    // (ResGetResourceInstance), up to and including the terminating 9000; read once and cached.
    // Null when the resource is missing or has no terminating word (such a template is not
    // cached and is refused each time).
    const std::vector<int16_t>* LoadTemplate(int nTemplateId);

    // The rectangle of four percent words (x1, y1, x2, y2) measured from the page's top-left
    // corner, in world units on the page centred at the origin with y up; a 0 word stands for
    // the page's edge. (-2, 2, 2, -2) without words or format.
    static WorldRect TemplateRect(const int16_t* pWords, const CPageFormat* pFormat);

    // Applies attribute template nTemplateId to the content object and the two attribute sets:
    // when the template exists the content is switched to outline mode and the template's
    // text, fonts (numbers found by name in the font list), sizes, alignment and bullet (shown
    // flag as the bullet value, the template's value as the bullet character) are taken.
    // Returns 1, 0 without a content object.
    int ApplyTextTemplate(int nTemplateId, CTextObject* pContent, CTextAttributes* pText,
                          CBulletAttributes* pBullet, const CPageFormat* pFormat);

    // Step 3 of the body placeholder's levels: the sizes of levels 1 to nLevels - 1 are those
    // of level 0 less the level times a step that grows with the page height (never below 21
    // points), and each level's bullet size is marked as set.
    static void SizeBodyLevels(CTextAttributes* pText, CBulletAttributes* pBullets, int nLevels,
                               const CPageFormat* pFormat);

    // Builds every page of page template nTemplateId as pages of nPageKind (BuildLayouts or
    // BuildMasters) with the page format pFormat, each added as the last child of pTarget.
    // Masters that layout pages name (item 9100) are looked up by templateId among the children
    // of pMasters (null: none is found). Returns BuildFailed when pTarget or pFormat is null or
    // the template or an attribute template is damaged (nothing is built then), else
    // BuildDone; a missing or empty template builds nothing.
    [[nodiscard]] int BuildPages(int nTemplateId, int nPageKind, CGroupFrame* pTarget,
                                 CPageFormat* pFormat, CGroupFrame* pMasters);

    // Builds only the page whose templateId (item 9006) is nPageId out of page template
    // nTemplateId, exactly as BuildPages builds it, as the last child of pTarget. Returns the
    // page (held by pTarget; the caller gets no reference of its own), or null when the
    // arguments are missing, the template is missing or damaged or has no such page.
    // Example: the built-in master is BuildPage(9002, 9151, BuildMasters, masters, slideFormat,
    // nullptr); the speaker-notes layout BuildPage(9005, 8112, BuildLayouts, notesLayouts,
    // notesFormat, masters); the handout layout BuildPage(9004, 8086, ...).
    CPageFrame* BuildPage(int nTemplateId, LONG nPageId, int nPageKind, CGroupFrame* pTarget,
                          CPageFormat* pFormat, CGroupFrame* pMasters);

private:
    class Walk;

    // The page template and every attribute template that exists can be read to their end.
    bool TemplatesAreSound(const std::vector<int16_t>& pageWords);
    // For a template LoadTemplate did not give: whether the library has it with some words
    // (without its terminating word), rather than not at all or empty.
    bool TemplateIsDamaged(int nTemplateId) const;

    std::map<int, std::vector<int16_t>> m_templates;
};
