// Owner links between frames: the helpers with which a frame follows another one. The CFrame
// side of the links (SetOwner, ApplyOwnerAttribute, OnNotifyWithData) is declared with CFrame
// and defined in ownerlink.cpp.
#pragma once

class CFrame;
class WAffineMatrix;

// Applies the matrix to one frame by a transform transaction, performed at once and added to
// the document's open undo step. 0 for no frame.
int TransformByTransaction(CFrame* pFrame, const WAffineMatrix& matrix);

// Gives the frame the position, size and visibility of the source, keeping its own owner and
// its keys 1 and 2. Returns 1.
int SnapToOwnerFrame(CFrame* pFrame, CFrame* pSource);
