// CTextObject: the rich-text content object (kind 20). It wraps one story of the text engine,
// laid out into a single rectangular frame (id 0) that follows the text rectangle, and keeps
// the default character and bullet attributes of the text and, in outline mode, one pair per
// outline level. Slides keep two of them as the note texts of their speaker-notes and handout
// pages, and placeholders hold its title, body and header/footer variants.
//
// The program's plain form of a text (GetText, SetText) is 8-bit: paragraphs end with 13.
#pragma once

#include "foundation/worldrect.h"
#include "objects/drawobject.h"
#include "objects/prooftext.h"
#include "objects/textattributes.h"
#include "platform/framework/cstring.h"
#include "text/textattrset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CShowView;
class CTextStory;
struct tagFINDREPLACE;

struct ScaledDC;

class CTextObject : public CDrawObject, public CProofText {
    DECLARE_SERIAL(CTextObject)
public:
    // Undo attributes: the story, the level count and the two level arrays.
    enum : int { AttrStory = 116, AttrLevelCount = 292, AttrLevelText = 296, AttrLevelBullets = 300 };
    // Inheritance key of the text attributes (the fill and outline keys are the draw object's).
    enum : DWORD { KeyTextAttributes = 5 };
    // Depth first given to a frame while the text that does not fit it is measured (20 inches),
    // and the deepest it is given: a text still longer than the first probe is measured in
    // probes twice as deep, so that no line past 20 inches is left without a place.
    enum : LONG { FitProbeDepth = 5080000, FitProbeLimit = 1000000000 };

    // A text object on a small square about the origin with an empty story; frames that place
    // it scale that square onto their rectangle, which an empty rectangle could not give.
    CTextObject();
    // A text object on the rectangle with an empty story.
    explicit CTextObject(const WorldRect& rect);
    // A copy: the story is copied (not shared), with the flags, rectangle and attribute sets.
    CTextObject(const CTextObject& other);
    ~CTextObject() override;

    int GetKind() const override { return KindTextObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindTextObject || nKind == KindHoldsText || CDrawObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new CTextObject(*this); }
    void GetBounds(WorldRect* pOut) override { *pOut = m_rect; }
    // The rectangle's corners go through the matrix; the result is the new text rectangle.
    int Transform(const WAffineMatrix* pMatrix) override;
    int IsShape() override { return 0; }
    int HasNonUniformFill() override { return 1; }
    // A text object holds something when its story is not empty.
    int HasGraphicObject() override { return !IsEmpty(); }
    // Renders the story's frame through the environment's pipeline, the frame following the
    // rectangle the environment draws into. Returns 1.
    int Draw(CDrawEnv* pEnv) override;
    // The text attributes (key 5) follow the owner, beside the draw object's fill and outline.
    int InitAttributeMap() override;
    // Key 5: an outline-mode owner's level-0 text and bullet formats, all marked, format the
    // whole text; an owner without levels gives nothing. Then the draw object's keys.
    int ApplyOwnerAttribute(DWORD key, int bRelative) override;

    // Makes this object a copy of the other (story, flags, rectangle, attribute sets, levels);
    // nothing for itself.
    virtual void Assign(const CTextObject& other);

    // Replaces the whole text. A 13 ends a paragraph (with a 10 right after it, both do), and
    // so does a lone 10; every other byte becomes a character.
    virtual void SetText(const CString& strText);
    // SetText as an editing step: the former story is recorded (attribute 116) in the object's
    // undo history first. Returns TRUE.
    virtual BOOL SetStory(const CString& strText);
    // The same with another story's paragraphs, copied with every attribute they carry; the
    // text keeps its own frames and settings, and its rectangle grows downwards when the text
    // no longer fits it. FALSE, nothing recorded or changed, when the copy cannot be made.
    virtual BOOL SetStory(const CTextStory& story);
    // The text in its plain form: the paragraphs' characters, a 13 after each but the last.
    CString GetText() const;
    // TRUE when the story has one paragraph holding nothing (or only its bullet while the
    // default bullet attributes carry a bullet); FALSE without a story.
    BOOL IsEmpty() const;
    // The story (not a copy); null when none could be made.
    CTextStory* GetStory() const { return m_pStory.get(); }

    // Moves and resizes the text frame; the story is laid out again when its size changed.
    virtual void SetTextRect(const WorldRect& rect);
    // The rectangle made the size of the text laid out in the text frame and centred where it
    // was: as wide as the text reaches from the frame's left edge, as high as its lines. The
    // object's own rectangle is not changed. FALSE, the rectangle unchanged, without a story or
    // when no line is laid out.
    BOOL FitRectToText(WorldRect* pRect);
    void GetTextRect(WorldRect* pOut) const { *pOut = m_rect; }
    const WorldRect& GetRect() const { return m_rect; }

    // Undo hooks for 116; other ids go to the base.
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // ---- Formatting. The range is the selection while the text is
    // edited, else the whole text. Each operation records the story (attribute 116) in the
    // open undo step when the text is not edited, tells the observers before and after, and
    // sets the modified flag, also when nothing changed; with bUpdate the embedded sets are
    // read again from the text.

    // The marked fields of the set (bold, italic, underline, font, size, alignment, and the
    // fill and outline with their marks) go to the range where they change it. In outline
    // mode with one level the set is also merged into the level's text attributes.
    virtual void ApplyCharAttributes(const CTextAttributes& attrs, int bUpdate);
    // The bullet fields the set marks (and its fill and outline) go to the bullets of the
    // range's paragraphs, bullets put in or taken out as the value says. In outline mode with
    // one level the set is also merged into the level's bullet attributes.
    virtual void ApplyBulletAttributes(const CBulletAttributes& attrs, int bUpdate);
    // A fill or outline given to the text object is the character fill or outline of the
    // range (the object takes the handle); read back, that of the range as the engine resolves
    // it (the engine's handle, null where the range mixes them).
    int SetFill(WFillHandle* pFill) override;
    int SetOutline(WOutlineHandle* pOutline) override;
    WFillHandle* GetFill() override;
    WOutlineHandle* GetOutline() override;
    // The groups the engine's partial set marks go to the range as they are. Nothing in
    // outline mode.
    void SetAttrSet(const TextAttrSet& set, int bUpdate);
    // The embedded text and bullet sets (nothing marked) become the attributes the range
    // shares.
    void UpdateAttributesFromText();
    // The attributes the range shares: a mark says the whole range has the attribute's value
    // (the set is zero without a story). The fill and outline handles are borrowed.
    void GetAttrSet(TextAttrSet* pSet) const;
    // The range's first characters (the selected ones while the text is edited; control
    // characters and bullets left out), at most nCapacity - 1 and a terminating zero. The
    // number of characters.
    LONG GetSampleText(WORD* pBuffer, LONG nCapacity) const;

    // The number of columns of the text's frame (1 to 8).
    LONG GetColumnCount() const;
    // Lays the text out in count equal columns that share the rectangle's width, recording the
    // story (attribute 116) in the open undo step first when the text is not edited. The story's
    // stored form keeps the count and that the columns are equal, not widths or gutters, so
    // those are not taken. FALSE, nothing changed, without a story, in outline mode or for a
    // count outside 1 to 8.
    BOOL SetColumnCount(LONG nCount);

    // Outline mode on (a level count of at least 1 with its attribute arrays) or off (no
    // levels). Returns 1.
    virtual int SetOutlineMode(int bOn);
    // The level formats of an outline-mode text: count sets of each kind (either array may be
    // null). A count above the level count first replaces the levels by count default pairs;
    // then the first given text and bullet sets, all marked, format the whole text (and so
    // the single level of a one-level text). The story, the level count and the arrays are
    // recorded in the open undo step first.
    virtual void SetLevelAttributes(int nCount, const CTextAttributes* pText, const CBulletAttributes* pBullets);

    int IsOutlineMode() const { return m_bOutlineMode; }
    int GetLevelCount() const { return static_cast<int>(m_levelText.size()); }
    int IsLocked() const { return m_bLocked; }
    CTextAttributes* GetTextAttributes() { return &m_textAttrs; }
    // The level's pair in outline mode; null for a level without one.
    CTextAttributes* GetLevelTextAttributes(int nLevel) const
    {
        return nLevel >= 0 && nLevel < GetLevelCount() ? m_levelText[static_cast<size_t>(nLevel)].get() : nullptr;
    }
    CBulletAttributes* GetLevelBulletAttributes(int nLevel) const
    {
        return nLevel >= 0 && nLevel < GetLevelCount() ? m_levelBullets[static_cast<size_t>(nLevel)].get() : nullptr;
    }
    CBulletAttributes* GetBulletAttributes() { return &m_bulletAttrs; }

    // ---- Editing in place (textobjectedit.cpp). The text tool of the page views hands the
    // view's keys, characters and mouse events to these while the object is edited. Points
    // are world units. Each operation works with a render context of the view: the caret and
    // selection are drawn on it at once, and the text's area is invalidated when the text
    // changed so that the view repaints it; the repaint draws the caret or selection again.

    // Starts editing with the caret nearest the point; at the end of the text for the point
    // (-1, -1), at its start without a point. The story is recorded (attribute 116) in the
    // open undo step first. 0, nothing changed, for a locked object outside outline mode or
    // an object already being edited.
    int BeginEdit(CShowView* pView, const POINT* pWorld);
    // Ends editing; FALSE when nothing was being edited.
    virtual BOOL EndEdit();
    int IsEditing() const;

    // ---- Proofing passes over the story (textobjectproof.cpp).

    // A change records the story (attribute 116) unless the text is being edited.
    CTextStory* GetProofStory() const override { return GetStory(); }
    void BeginProof(LONG nScope) override;
    LONG ContinueProof(HWND hView, ScaledDC* pContext, LONG nScope, LONG nArg) override;
    LONG ApplyProof(LONG nAction) override;
    void EndProof() override;
    // The story's first word (up to white space, without a closing punctuation mark), at most
    // 127 characters; empty without one. ReplaceFirstWord puts the text in its place as one
    // recorded change; FALSE when there is no word.
    std::string GetFirstWord() const;
    // While the text is edited: the thesaurus on the selected characters (at most 127); the
    // word chosen on OK replaces the selection as a step of the text's own undo. FALSE when the
    // text is not edited.
    BOOL Thesaurus(CShowView* pView);
    BOOL ReplaceFirstWord(const std::string& text);
    // Caret motions and deletions by key (Ctrl and Shift read from the key state).
    void OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags);
    // Types the character: from 32 up but 127, carriage return (a paragraph break, or a line
    // break where Enter does not break paragraphs) and tab.
    virtual void OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags);
    // A press begins editing, or places the caret (Shift extends the selection); a move with
    // the button down extends the selection; a double click selects the word.
    int OnLButtonDown(CShowView* pView, UINT nFlags, const POINT* pWorld);
    void OnMouseMove(CShowView* pView, UINT nFlags, const POINT* pWorld);
    void OnLButtonUp(CShowView* pView, UINT nFlags, const POINT* pWorld);
    void OnLButtonDblClk(CShowView* pView, UINT nFlags, const POINT* pWorld);
    // Selects the whole text while editing.
    void SelectAll(CShowView* pView);
    // Clipboard and the story's own undo history while editing; Clear deletes the selection.
    BOOL Copy(CShowView* pView);
    BOOL Cut(CShowView* pView);
    BOOL Clear(CShowView* pView);
    BOOL Paste(CShowView* pView);
    BOOL UndoText(CShowView* pView);
    BOOL RedoText(CShowView* pView);
    BOOL CanUndo() const;

    // Dragging text with the mouse (textobjectdrop.cpp). Points are world units of the page.
    // Whether the point lies on the selected text of the edited story.
    BOOL IsPointInSelection(const POINT& world);
    // Text is dragged over this text: a grey drop caret follows the point. A text at rest is
    // put in edit mode for that (without an undo history of its own) until EndTextDrop.
    void TrackTextDrop(CShowView* pView, const POINT& world);
    // The drag left this text or ended: the drop caret goes, and a text put in edit mode for
    // it returns to rest. FALSE when no drop caret was shown; otherwise *pPara and *pOffset
    // (when given) receive where it stood.
    BOOL EndTextDrop(CShowView* pView, LONG* pPara, LONG* pOffset);
    // Moves (bCopy FALSE) or copies the edited text's selection to the position of its story,
    // which then selects the text put there. FALSE, nothing changed, for a position inside the
    // selection, a locked text, or when the selection's text cannot be taken.
    BOOL MoveSelectionTo(CShowView* pView, LONG nPara, LONG nOffset, BOOL bCopy);
    // The selection of the edited text in the engine's rich format (a new global block the
    // caller frees); null without a selection or memory.
    HGLOBAL TakeSelection();
    // Puts rich data taken from a text at the position of the edited text and selects it.
    BOOL InsertTextAt(CShowView* pView, HGLOBAL hRich, LONG nPara, LONG nOffset);
    // The find and replace dialog's request on the edited text (nothing in outline mode):
    // find the next occurrence, replace the selection and find the next, or replace every
    // occurrence; the user is asked whether to go on from the text's start.
    void FindReplace(CShowView* pView, tagFINDREPLACE* pRecord);
    // Replaces every occurrence of the zero-terminated 16-bit find text in a text at rest
    // through the story, so that the characters keep their attributes. With matchOption
    // non-zero the search compares exactly; without, it ignores case and each replacement
    // takes the case of the letters it replaces, as in the edited text's replace. The story
    // is recorded (attribute 116) in the open undo step before the first replacement. TRUE at
    // once in outline mode; FALSE while the text is edited, when editing cannot begin or when
    // the last replacement failed.
    BOOL ReplaceAll(const WORD* pFind, const WORD* pReplace, LONG matchOption);
    // Changes the case of the selection while the text is edited, else of the whole text, by
    // the kind (kTxtCase... of text/texteditops.h), recording the story (attribute 116) in the
    // open undo step first. Nothing in outline mode.
    void ChangeCase(LONG nKind);

    // ---- Ranges of the plain form (textobjectrange.cpp). Positions count the characters of
    // GetText: bullet cells are not counted and each paragraph end counts one. Each change
    // records the story (attribute 116) in the open undo step, tells the observers and sets the
    // modified flag; nothing happens while the text is edited in place.

    // Makes the plain form strText by replacing only the characters that differ, so that the
    // characters that stay keep their formats and new ones take the formats of the character
    // before them. FALSE, nothing recorded, when the text was already strText.
    virtual BOOL ReplaceTextKeepingFormat(const CString& strText);
    // The marked character attributes go to the characters nStart .. nEnd (as
    // ApplyCharAttributes); nothing for an empty range.
    void ApplyCharAttributesToRange(const CTextAttributes& attrs, LONG nStart, LONG nEnd);
    // The marked bullet fields go to the paragraphs of the characters nStart .. nEnd (as
    // ApplyBulletAttributes); TRUE when the paragraph holding nStart begins with a bullet.
    void ApplyBulletAttributesToRange(const CBulletAttributes& attrs, LONG nStart, LONG nEnd);
    BOOL HasBulletAt(LONG nPlain) const;
    // The groups the engine's partial set marks go to the characters nStart .. nEnd and their
    // paragraphs (as TxtSetRangeAttrs: at a caret only the paragraph groups).
    void SetAttrSetOfRange(const TextAttrSet& set, LONG nStart, LONG nEnd);
    // Changes the case of the characters nStart .. nEnd by the kind (kTxtCase...); nothing for
    // an empty range.
    void ChangeCaseOfRange(LONG nKind, LONG nStart, LONG nEnd);
    // The attributes the characters nStart .. nEnd share (at a caret those of the character
    // before it), as TxtGetRangeAttrs answers them; FALSE, the set zero, without a story.
    BOOL GetRangeAttrSet(TextAttrSet* pSet, LONG nStart, LONG nEnd) const;
    // Characters of one paragraph that share their attributes: plain offsets nStart .. nEnd
    // within the paragraph (its bullet not counted), and the attributes (handles borrowed).
    struct CharRun {
        LONG nStart;
        LONG nEnd;
        TextAttrSet attrs;
    };
    // A paragraph: its characters as GetText has them, its style's attributes (what an empty
    // paragraph's text would take), its bullet's character code (0 without a bullet) and
    // attributes, and its characters in runs.
    struct ParagraphLook {
        CString text;
        TextAttrSet style{};
        WORD nBullet = 0;
        TextAttrSet bullet{};
        std::vector<CharRun> runs;
    };
    // Every paragraph's look, in order; empty without a story.
    std::vector<ParagraphLook> GetParagraphLooks() const;
    // The story position of a plain-form position (clamped into the text).
    void PlainToStory(LONG nPlain, LONG* pParagraph, LONG* pOffset) const;
    // The plain-form position of a story position; FALSE without a story.
    BOOL StoryToPlain(LONG nParagraph, LONG nOffset, LONG* pPlain) const;
    // The word a proofing pass stopped at, in the plain form; FALSE when it stopped at none.
    BOOL GetProofErrorRange(LONG* pStart, LONG* pEnd) const;

    // The WVistObject part; the text rectangle as a raw block; the empty, outline-mode and
    // locked flags; the placeholder text; the default attribute sets in place; the level
    // count and each level's pair; then the story in the text engine's stream form.
    void Serialize(CArchive& ar) override;

    // The label an empty text of a placeholder shows in its place.
    const CString& GetPlaceholderText() const { return m_strPlaceholder; }

protected:
    // Whether Enter breaks the paragraph; where it does not, it types a line break inside it.
    virtual BOOL BreaksParagraphOnEnter() const { return TRUE; }
    // Puts the clipboard's data in at the caret of the edited story.
    virtual void PasteIntoStory(CTextStory* story);
    // Runs op with the story edited for the call and the plain-form range nStart .. nEnd
    // selected, the story recorded (attribute 116) and the observers told around it.
    void EditPlainRange(LONG nStart, LONG nEnd, const std::function<void(CTextStory*)>& op);
    void SetLocked(int bLocked) { m_bLocked = bLocked; }
    void SetPlaceholderText(const CString& strText) { m_strPlaceholder = strText; }
    // Replaces the whole text by count paragraphs, paragraph i holding texts[i] as it stands
    // (a 10 and 13 inside it are line breaks, not paragraph ends) with the engine's paragraph
    // alignment alignments[i]. Nothing without a story or for a count below 1.
    void SetAlignedParagraphs(const CString* pTexts, const DWORD* pAlignments, int nCount);
    // Rebuilds the level arrays with count default pairs (none for 0).
    void ResetLevels(int nCount);
    // Formatting by the user ends the inheritance of what it touches (key 5 for characters and
    // bullets, 3 for a fill mark, 4 for an outline mark) while the object has an owner and is
    // not taking the owner's attributes.
    void EndInheritance(BOOL bText, BOOL bFill, BOOL bOutline);
    // The owner when it is a text keeping per-level formats (outline mode), else null.
    const CTextObject* LevelFormatOwner() const;
    // Whether the text already has the formats its owner gives it (level 0's, all marked); TRUE
    // without such an owner or a story.
    virtual BOOL HasOwnerFormats() const;
    // Whether the attributes that the paragraphs nFirstPara .. nLastPara share (range, as
    // TxtGetRangeAttrs resolves them) already are the formats of the two sets, all marked: fill
    // and outline equal where the sets have them, and each paragraph begins with a bullet
    // exactly when the bullet set has one. Taking an owner's formats that are already there
    // changes nothing.
    BOOL HasFormats(const TextAttrSet& range, LONG nFirstPara, LONG nLastPara, const CTextAttributes& text,
                    const CBulletAttributes& bullets) const;
    // A copy of the set with every mark set.
    static CTextAttributes MarkedCopy(const CTextAttributes& attrs);
    static CBulletAttributes MarkedCopy(const CBulletAttributes& attrs);
    // After an operation that changed the text: the view repaints the text's area.
    void InvalidateText(CShowView* pView);
    // After an editing operation on the view's context, with its result.
    void RepaintAfterEdit(CShowView* pView, LONG result);
    // When the laid-out text runs past the bottom of the text frame, the rectangle grows
    // downwards to the text's height and the observers hear of the new geometry (the frame
    // takes it); TRUE when it grew.
    BOOL GrowToText();

private:
    // Whether laying the text out leaves lines that found no room in its frame.
    BOOL TextOverflows();
    // A new story for the rectangle in the shared text environment; none when it cannot be
    // made.
    void CreateStory(const WorldRect& rect);
    void DestroyStory();
    // The story's frame shape for a normalised rectangle (top the larger y).
    void ApplyFrameRect(const WorldRect& normal, BOOL translate);
    void RefreshEmpty() { m_bEmpty = IsEmpty(); }
    // After text was dropped into the edited story: selects what was put in (from the first
    // position to the second), grows the box to its text, repaints it and tells the observers.
    void SelectDroppedText(CShowView* pView, LONG nStartPara, LONG nStartOffset, LONG nEndPara,
                           LONG nEndOffset);
    // An empty text's dotted grey frame, through the pipeline for a thumbnail's vector form
    // (textobjectdraw.cpp).
    void DrawFrameBorder(CDrawEnv* pEnv);
    // An empty text's grey label in the lower right corner, when the rectangle has room for it.
    void DrawPlaceholder(CDrawEnv* pEnv);
    // Runs op with the story edited for the call and the plain-form range nStart .. nEnd
    // selected; with bRecord the story is recorded and the observers told around it, and the
    // default attributes are read back from the changed text.
    template <class Op>
    void WithPlainRange(LONG nStart, LONG nEnd, BOOL bRecord, Op op);
    // Refused for locked objects and in outline mode.
    BOOL MayChangeText() const { return !m_bLocked && !m_bOutlineMode; }

    int m_bEmpty = 1;
    int m_bLocked = 0;
    std::unique_ptr<CTextStory> m_pStory;
    WorldRect m_rect = {-2, 2, 2, -2};
    CTextAttributes m_textAttrs;
    CBulletAttributes m_bulletAttrs;
    CString m_strPlaceholder;
    int m_bOutlineMode = 0;
    std::vector<std::unique_ptr<CTextAttributes>> m_levelText;
    std::vector<std::unique_ptr<CBulletAttributes>> m_levelBullets;
    // The view the object is edited in (not owned; only compared while drawing).
    CShowView* m_pEditView = nullptr;
    // The story is in edit mode only to show the caret of a text dragged over it.
    int m_bDropEdit = 0;
};
