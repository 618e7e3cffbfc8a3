// Helpers shared by the page classes' files only.
#pragma once

class CFrame;
class CFrameSelection;
class CMatrix;
class CShowDoc;
class CTransaction;

namespace pages_internal {

// The presentation document a frame belongs to, or null.
CShowDoc* ShowDocOf(const CFrame* pFrame);

// Performs the transaction at once and hands it to the document's open undo step; without a
// document it is deleted. Returns the transaction's Do result.
int PerformInOpenStep(CTransaction* pTransaction, CShowDoc* pDocument);

// A transform transaction applying the matrix to the selection's members, in the open step;
// the document's own change, so the members' parent keeps its selection.
int TransformInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument,
                        const CMatrix& matrix);

// A remove-from-parent transaction of the selection's members, in the open step; nothing for
// an empty selection.
int RemoveInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument);

} // namespace pages_internal
