// WGraphicText: artistic text placed like a shape. Its geometry is a WGeoText; fill and outline
// changes go into the story's character attributes, and the text operations (replace, change
// case) are undoable steps recorded as a clone of the geometry. A graphic text can be laid along
// the outline of another graphic object (its path object, not owned): it then observes that
// object, moves with it, refits when it changes shape and lets go of it when it goes away.
#pragma once

#include "graphics/graphicshape.h"
#include "text/textstory.h"

#include <vector>

class WGeoText;
struct GraphicTextRun;
struct ScaledDC;

// While set (by the text tool) a graphic text is hit anywhere inside its bounds.
extern LONG GraphicTextHitByBounds;

class WGraphicText : public WGraphicShape {
    DECLARE_SERIAL(WGraphicText)
public:
    enum : int {
        // Value word: the path object itself (no copy); exchanging it moves the observer
        // registration.
        AttrPathObject = 1320,
    };

    // An empty text, for loading.
    WGraphicText();
    // Takes ownership of the geometry; default fill and outline handles as a shape's.
    explicit WGraphicText(WGeoText* pGeometry);
    // A copy of the shape; a copy of a text laid along a path is straight and has no path
    // object.
    WGraphicText(const WGraphicText& other);
    ~WGraphicText() override;

    // Pasted text: the runs' text at the origin with the default attributes, each run in its
    // own font, style, size and colour where it gives them; one reference for the caller.
    static WGraphicText* FromRuns(const std::vector<GraphicTextRun>& runs);

    // Sets the fill or outline when given and clears the path object.
    void InitAttributes(WFillHandle* pFill, WOutlineHandle* pOutline);

    WGeoText* GetGeoText() const;
    WGraphicObject* GetPathObject() const { return m_pPathObject; }

    // Undoable text operations: each records the geometry, notifies around the change and
    // rebuilds the path.
    void ApplyCharAttributes(const TextAttrSet& set);
    LONG ReplaceAll(const char* pszFind, const char* pszReplace, LONG nOption);
    void ChangeCase(LONG nKind);
    // See WGeoText::SetParagraphFlag: value 1 straightens every character.
    void SetParagraphFlag(LONG nValue);

    // A proofing pass over the text at rest. ProofNext takes the next step of the pass and
    // ProofApply carries out the user's decision, each notifying around it and rebuilding the
    // path; a decision that changes the text records the geometry first, so that each change
    // belongs to the undo step open when it is made. ProofReset ends or abandons the pass.
    LONG ProofBegin(LONG nScope);
    LONG ProofNext(HWND hWindow, ScaledDC* pContext, LONG nScope, BOOL bInteractive);
    LONG ProofApply(LONG nAction);
    LONG ProofReset();

    // Lays the text along the object's outline with the fit settings and follows the object;
    // answers the text engine's result. DetachFromPath takes it off again and answers whether
    // it was on a path; keeping the shape, the characters stay where the path put them.
    BOOL FitToPathObject(WGraphicObject* pObject, const TextPathFit& fit);
    BOOL DetachFromPath(BOOL bKeepShape);

    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // The property pages as a shape's; a text laid along an object then lays itself along it
    // again, so that characters of a new size or font follow the object's outline.
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;

    WGraphicObject* Clone() const override;
    void GetBounds(WorldRect* pRect) const override;
    int HitTest(LONG x, LONG y, LONG dx, LONG dy) override;
    void Offset(LONG dx, LONG dy) override;
    int Transform(const WAffineMatrix& matrix) override;
    WFillHandle* GetFillHandle() const override;
    void SetFillHandle(WFillHandle* pHandle) override;
    WOutlineHandle* GetOutlineHandle() const override;
    void SetOutlineHandle(WOutlineHandle* pHandle) override;
    void SetGeometry(const WGeoShape* pGeometry) override;
    // A plain curve shape of the glyph outline takes the text's place: the text is released
    // once and the new shape returned.
    WGraphicObject* ConvertToCurve() override;
    int CanBreakApart() const override;
    // Pieces of the text (lines, else words, else characters) as new graphic texts at their
    // places, in text order; a single character breaks into the curves of its glyph.
    CObList* BreakApart() override;
    void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
              const OutlineRecord* pOutline) override;
    void UpdatePath() override;

    // The shape part, then the path object as an archived object (null when none).
    void Serialize(CArchive& ar) override;

    // Called around reading or writing a set of objects: texts read in between wait with
    // their paths until the end, when the fonts and styles of the archive are known.
    friend void BeginGraphicTextIO(CArchive& ar);
    friend void EndGraphicTextIO(CArchive& ar);
    friend void CancelGraphicTextIO();

private:
    void notifyGeneral(int nPhase);
    // Records the geometry and notifies around the operation, then rebuilds the path.
    template <class Operation>
    void changeText(Operation op);
    // Notifies around the operation and rebuilds the path, recording nothing.
    template <class Operation>
    void aroundChange(Operation op);
    // Stops following the path object (no record).
    void unobserve();
    void centreOnBounds();
    // Refits to the path object after it was read or reshaped.
    BOOL refitToPathObject(const TextPathFit* pFit);
    // After a page changed the text: refitted (undoably) when it lies along an object.
    int refitAfterPages(int bTaken);

    WGraphicObject* m_pPathObject = nullptr;
    LONG m_bFollowing = 0;
    WorldRect m_pathObjectPlace = {0, 0, 0, 0};
};

void BeginGraphicTextIO(CArchive& ar);
void EndGraphicTextIO(CArchive& ar);
// Ends the set of objects of an archive that failed: the texts read wait no longer and get no
// path from it.
void CancelGraphicTextIO();
