// WGeoText: the geometry of graphic text. It owns a single-paragraph story of the text engine
// whose frame (id 1) carries the placement: position, rotation and skew are the frame's matrix.
// The text grows with what is typed (no wrapping). Its path is the outline of the laid-out
// glyphs, its bounds the rectangle of the frame's lines mapped through the matrix.
//
// All text geometries share one text environment: the content objects' text services give it,
// or, for a program part that runs without them, the graphics layer makes one of its own.
#pragma once

#include "graphics/geoshape.h"
#include "text/textstory.h"

#include <functional>
#include <memory>
#include <vector>

struct CTextEnv;

class WGeoText : public WGeoShape {
    DECLARE_SERIAL(WGeoText)
public:
    // Path kinds handed to the text engine when fitting to a geometry's outline.
    enum : LONG { PathOpen = 1, PathEllipse = 2, PathRectangle = 3 };

    // Uses the given environment (not owned); without one makes its own through the text
    // engine with the graphics layer's host procedure. Once per run: a second call while an
    // environment is in use does nothing. DoneTextEnv destroys an environment made here.
    static void InitTextEnv(CTextEnv* pEnv);
    static void DoneTextEnv();
    static CTextEnv* GetTextEnv();

    // An empty story at (0, 0), for loading.
    WGeoText();
    // A story at the point (the baseline's start) holding the 8-bit string.
    WGeoText(POINT point, const char* pszText);
    // A copy of the story that shares nothing with it and is not being edited.
    WGeoText(const WGeoText& other);
    // The geometry of a story made elsewhere (frame 1 placing it), taken over.
    explicit WGeoText(std::unique_ptr<CTextStory> pStory);
    ~WGeoText() override;

    CTextStory* GetStory() const { return m_pStory.get(); }
    // A text tracker: single characters moved with the mouse or the arrow keys.
    void CreateTracker() override;
    // The index of frame 1 in the story.
    LONG FrameIndex() const;
    // Whether the story is one empty paragraph.
    BOOL IsEmpty() const;

    // The attributes the whole text shares (the engine's record), and applying a partial set to
    // the whole text. GetTextAttributes answers 0 when only the paragraph's style gave them.
    BOOL GetTextAttributes(TextAttrSet* pSet) const;
    BOOL SetTextAttributes(const TextAttrSet& set);
    // Applies a partial set to the characters [nStart, nEnd) of the text.
    BOOL SetRangeAttributes(LONG nStart, LONG nEnd, const TextAttrSet& set);
    // Types the 8-bit string at the end of the text.
    void InsertText(const char* pszText, int nLength);
    // Whether the text holds the find string (nOption non-zero: exact case).
    LONG Find(const char* pszFind, LONG nOption);
    // Replaces every match of the find string; answers the number replaced.
    LONG ReplaceAll(const char* pszFind, const char* pszReplace, LONG nOption);

    // Lays the text along the geometry's outline (kind by geometry class) or along a path.
    // Answer the text engine's result.
    BOOL FitToGeometry(WGeoShape* pGeometry, const TextPathFit& fit);
    BOOL FitToPath(const WPath& path, const TextPathFit& fit, LONG nKind, BOOL bReversed);
    // The same keeping the story's own fit settings.
    BOOL RefitToGeometry(WGeoShape* pGeometry);
    BOOL RefitToPath(const WPath& path, LONG nKind, BOOL bReversed);
    // Takes the text off its path; answers whether it had one. Keeping the shape, every
    // character keeps the place and turn it had on the path (as its own shifts and rotation);
    // otherwise the text is laid out straight again.
    BOOL Straighten(BOOL bKeepShape);
    // With bit 0 of the value set, clears every character's horizontal and vertical shift and
    // rotation; without it only the vertical shift (the characters back on the baseline).
    BOOL SetParagraphFlag(LONG nValue);

    // Takes a copy of the text to pieces at the story's split level, each split taking the last
    // piece off, until a split yields nothing or the copy's level changes: the pieces in
    // reading order, each placed where it stood, with the rest of the copy first. Empty when
    // the story does not split.
    std::vector<std::unique_ptr<WGeoText>> SplitApart() const;

    WGeoShape* Clone() const override;
    // The outline of the laid-out glyphs through the frame's matrix; a single move-to node at
    // the bounds' left and top when the text has no glyph.
    WPath* CreatePath() override;
    void GetBounds(WorldRect* pRect) const override;
    void Offset(LONG dx, LONG dy) override;
    void Transform(const WAffineMatrix& matrix) override;
    int IsTransformed() const override;
    int GetTransform(WAffineMatrix* pMatrix) const override;

    // The text page (geotextpage.h): shows the attributes the whole text shares, and applies
    // the changes made on it to the whole text. Applying the sheet takes the page when it was
    // changed (or forced); applying the page alone takes whatever it holds.
    void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages) override;
    void InitPropertyPages(CPropertySheet* pSheet, int nPhase) override;
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;

    // The geometry part (bounds), then the story in the engine's stream form.
    void Serialize(CArchive& ar) override;

private:
    // An empty story in the shared environment with frame 1 translated to the point.
    void CreateStory(POINT point);
    AffineMatrix frameMatrix() const;
    void setFrameMatrix(const AffineMatrix& m);
    // Bounds follow the story.
    void refreshBounds();
    // Runs the operation on the story in an edit of the whole text, opened unless one is open.
    LONG inWholeEdit(const std::function<LONG(CTextStory*)>& op);

    std::unique_ptr<CTextStory> m_pStory;
};

