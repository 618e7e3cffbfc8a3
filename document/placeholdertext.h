// The placeholder text objects of pages: the title (kind 21), the body (kind 23) and the
// header/footer text (kind 25 when created with its flag set, 26 with it clear). Pages find
// their title and body placeholders by these classes and their header/footer frames by kind.
// The title and body objects are the least needed so far: their classes, kinds and copies.
#pragma once

#include "objects/textobject.h"
#include "platform/gdi/font.h"

class CShowDoc;

class CTitleTextObject : public CTextObject {
    DECLARE_SERIAL(CTitleTextObject)
public:
    enum : UINT { IDS_TITLE_PLACEHOLDER = 11531 };

    // Each title, a copy too, shows the title's label while it is empty.
    CTitleTextObject();
    explicit CTitleTextObject(const WorldRect& rect);
    CTitleTextObject(const CTitleTextObject& other);

    int GetKind() const override { return KindTitleTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindTitleTextObject || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CTitleTextObject(*this); }

protected:
    // A title stays one paragraph: Enter types a line break inside it, and pasted paragraphs
    // run together in the current one.
    BOOL BreaksParagraphOnEnter() const override { return FALSE; }
    void PasteIntoStory(CTextStory* story) override;
};

// The body: a bulleted outline whose paragraphs sit on levels 0 to 5, a level coded in the
// paragraph's bullet indent ((level + 1) half inches). Tab and Shift+Tab at a paragraph's start
// demote and promote it with the level's formats of the body it inherits from (its owner, else
// the body of the document's default master). The text of bulleted paragraphs hangs a quarter
// inch beyond the bullet; a new story is re-indented at its first drawing (placeholdertextbody.cpp).
class CBodyTextObject : public CTextObject {
    DECLARE_SERIAL(CBodyTextObject)
public:
    enum : LONG {
        LevelIndent = 127000, // half an inch a level
        BulletGap = 63500,    // between a bullet and its text
        LevelCount = 6,
        DefaultMasterId = 9151,
    };
    enum : UINT { IDS_BODY_PLACEHOLDER = 11530 };

    // A body shows the body's label while it is empty.
    CBodyTextObject();
    explicit CBodyTextObject(const WorldRect& rect);
    CBodyTextObject(const CBodyTextObject& other);

    int GetKind() const override { return KindBodyTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindBodyTextObject || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CBodyTextObject(*this); }
    // Re-indents the bullets first when the story is new.
    int Draw(CDrawEnv* pEnv) override;
    // Key 5: each paragraph takes the owner's text and bullet formats of its level (an empty
    // text those of level 0). The fill and outline come with the level formats, so keys 3 and
    // 4 take nothing of their own.
    int ApplyOwnerAttribute(DWORD key, int bRelative) override;
    // Outside outline mode the bullets are re-indented after editing.
    BOOL EndEdit() override;
    // The story is re-indented at the next drawing.
    BOOL SetStory(const CString& strText) override;
    BOOL SetStory(const CTextStory& story) override;
    BOOL ReplaceTextKeepingFormat(const CString& strText) override;
    // A body's outline mode has six levels.
    int SetOutlineMode(int bOn) override;
    // Tab without a selection at the caret paragraph's start (or right after its bullet while
    // bullets are on) demotes the paragraph, Shift+Tab promotes it; everything else types.
    void OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // An empty text takes level 0 with its formats.
    void SetText(const CString& strText) override;
    // In outline mode the formatting also goes into the formats of the levels it touches: of
    // the edited paragraphs' levels, or of every level when the text is not edited.
    void ApplyCharAttributes(const CTextAttributes& attrs, int bUpdate) override;
    void ApplyBulletAttributes(const CBulletAttributes& attrs, int bUpdate) override;
    // Paragraph i becomes level i with set i (no undo is recorded).
    void SetLevelAttributes(int nCount, const CTextAttributes* pText, const CBulletAttributes* pBullets) override;

    // The level of an indent: indent / LevelIndent - 1 when that quotient is above 1, else 0.
    static LONG LevelOfIndent(LONG nIndent);
    // The level of a paragraph by its bullet indent, at most the last level of the levels kept;
    // whether it starts with a bullet.
    LONG ParagraphLevel(LONG nPara, int nLevels, BOOL* pBullet = nullptr) const;
    // The caret paragraph's level while the text is edited, else 0.
    LONG GetOutlineLevel() const;
    // Moves the caret paragraph one level towards 0 (promote) or 5 (demote): its bullet indent,
    // then the new level's text and bullet formats of the format source when it keeps them.
    // Nothing for a locked or outline-mode object, outside editing, with a selection, without
    // a format source or beyond the levels.
    void ChangeLevel(CShowView* pView, BOOL bPromote);
    void Promote(CShowView* pView) { ChangeLevel(pView, TRUE); }
    // Moves the caret paragraph one place down (or up), the caret with it, as a step of the
    // text's own undo. Nothing for a locked or outline-mode object, outside editing, with a
    // selection, or at the last (first) paragraph.
    void MoveParagraph(CShowView* pView, BOOL bDown);
    void Demote(CShowView* pView) { ChangeLevel(pView, FALSE); }
    // Puts paragraph i on levels[i] (clamped to 0 .. 5) where it stands on another, each
    // with the new level's formats of the source when it keeps formats per level (the text's
    // inheritance kept), as one recorded change of the story; paragraphs beyond the list keep
    // theirs. With bEvery every listed paragraph takes its level's formats, also one already on
    // its level (text just written into an empty body). FALSE, nothing recorded, when every
    // paragraph was on its level and bEvery is clear.
    BOOL SetParagraphLevels(const std::vector<LONG>& levels, const CTextObject* pSource, BOOL bEvery = FALSE);
    // Hangs every bulleted paragraph's text BulletGap beyond its bullet (snapped to a tab stop)
    // and puts the text of a paragraph without a bullet at its level's indent.
    void ReindentBullets();
    // Whether every paragraph already has the source's formats of its level (an empty text the
    // indent and formats of level 0), so that taking them would change nothing.
    BOOL HasLevelFormats(const CTextObject& source) const;
    // Every paragraph has its owner's formats of its level.
    BOOL HasOwnerFormats() const override;
    // Each paragraph takes the source's text and bullet formats of its level, an empty text
    // the indent and formats of level 0.
    void TakeLevelFormats(const CTextObject& source);
    BOOL NeedsReindent() const { return m_bReindent; }
    // The body whose level formats this one takes: its owner when that is a text, else the
    // body of the document's default master; null without either.
    CTextObject* FormatSource(CShowDoc* pDoc) const;

private:
    // Set by a new story, cleared by the next re-indent; not stored.
    int m_bReindent = 0;
};

// The header or footer of a page: its text is made from a template of up to three parts
// separated by semicolons, shown left-aligned, centred and right-aligned, with fields in braces (a date in a picture, the slide number and count, the three
// texts of the presentation's settings) evaluated again at every drawing. Locked against
// typing.
class CHFTextObject : public CTextObject {
    DECLARE_SERIAL(CHFTextObject)
public:
    // The template's undo attribute and the texts of the resource library the object uses.
    enum : int { AttrTemplate = 304 };
    enum : UINT {
        IDS_NONE_MARKER = 136,      // a template equal to it is stored but shows nothing
        IDS_DATE_FIELD = 138,       // its first four characters start a date field
        IDS_DEFAULT_PICTURE = 139,  // the picture of a date field without one
        IDS_SLIDE_NUMBER = 140,
        IDS_SLIDE_COUNT = 141,
        IDS_SETTINGS_TEXT1 = 142,
        IDS_SETTINGS_TEXT2 = 143,
        IDS_SETTINGS_TEXT3 = 4010,
        IDS_NO_HEADER_FOOTER = 439, // the entry meaning no header or footer
        IDS_HEADER_PLACEHOLDER = 11628,
        IDS_FOOTER_PLACEHOLDER = 11629,
    };
    static constexpr int kParts = 3;
    static constexpr int kFieldLength = 128;

    CHFTextObject() : CHFTextObject(TRUE) {}
    explicit CHFTextObject(int bHeader);
    CHFTextObject(const WorldRect& rect, int bHeader);
    CHFTextObject(const CHFTextObject& other);

    int GetKind() const override { return m_bPrimary ? KindPrimaryHFText : KindSecondaryHFText; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == GetKind() || nKind == KindHeaderFooterText || CTextObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CHFTextObject(*this); }
    // The text part, the template and the second text, then the flag as int32.
    void Serialize(CArchive& ar) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;
    // The text is made from the template for the rectangle drawn into.
    int Draw(CDrawEnv* pEnv) override;
    int SetOutlineMode(int bOn) override;
    // The frame keeps its three equal columns, each a third of the rectangle's width.
    void SetTextRect(const WorldRect& rect) override;

    int IsHeader() const { return m_bPrimary; }
    const CString& GetTemplate() const { return m_strTemplate; }
    // Records the template for undo and takes it (the entry meaning none empties it); the
    // text is made again. TRUE.
    BOOL SetTemplate(const CString& strTemplate);
    // The font of the default text attributes as a logical font record whose height is the
    // size in points, and its font number.
    void GetFontDescription(LOGFONT* pFont, int32_t* pFontNumber) const;
    // Applies the described font (height in points, bold at weight 800) to the whole text.
    void ApplyFontDescription(const LOGFONT& font, int32_t nFontNumber);
    // Makes the text from the template: three paragraphs, one for each part and column,
    // aligned left, centre and right, the parts padded to the same number of lines and their
    // fields expanded.
    void Rebuild();
    // Lines of the tallest part after the last Rebuild (0 when no part has text).
    int GetLineCount() const { return m_nLineCount; }

    // Cuts a template at its semicolons into at most three parts; a template that is the none
    // marker gives three empty parts.
    static void SplitTemplate(const CString& strText, CString parts[kParts]);
    // Pads each part with line breaks (a line feed and a carriage return each) to the line
    // count of the tallest; returns that count, 0 when every part is empty after its last line
    // feed.
    static int PadParts(const CString in[kParts], CString out[kParts]);
    // Replaces each field in braces by its value; an opening brace without its closing one is
    // taken as plain text.
    static CString ExpandFields(const CString& strText);
    // The value of a field name (lower-cased first): a date in a picture, the slide number or
    // count, a settings text; any other name comes back in braces.
    static CString EvaluateField(const CString& strName);

private:
    // Gives the story's frame the three equal columns (gap 0) when it has not got them.
    void UseThreeColumns();

    CString m_strTemplate;
    CString m_strSecondText;
    CString m_strParts[kParts];
    int m_bPrimary = 1;
    int m_bTemplateChanged = 0;
    int m_nLineCount = 0;
};
