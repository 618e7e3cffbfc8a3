// Metafiles made by the tests with the platform's own metafile recorders: a picture whose left
// half is a red square and whose right half a blue one, without outlines, as a Windows metafile
// (with or without the placeable prefix) and as an enhanced metafile.
#pragma once

#include <vector>

namespace testmeta {

using Bytes = std::vector<unsigned char>;

// The picture as a Windows metafile of window extent 200 by 100; with bPlaceable, behind a
// placeable prefix whose box is (0, 0, 200, 100) at 100 units an inch (2 by 1 inches).
Bytes RedBlueWmf(bool bPlaceable);
// The picture as an enhanced metafile whose frame is 2 by 1 inches (5080 by 2540 in 0.01 mm).
Bytes RedBlueEmf();
// A word of text where the Windows metafile's blue square is, then its red square.
Bytes RedSquareAndTextWmf();

} // namespace testmeta
