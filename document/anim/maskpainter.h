// The painters of the mask transitions: each fills the one-bit mask of one step of one effect.
// Only the animation folder includes this header.
//
// A painter draws into the device context that holds the mask (black shows the frame's content,
// white keeps the picture underneath), reading the step numbers and the effect's prepared state
// from the record below; it answers 1 when it drew the mask and 0 when the effect draws nothing
// for the option. Painters that have no direction choice write their fixed option into nOption.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

struct MaskPaintState {
    // The device context the mask is selected into, and the mask's size in pixels.
    HDC hdc = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    // The transition's settings and the steps drawn now and before.
    int nEffect = 0;
    int nSteps = 1;
    int nStep = 0;
    int nPrevStep = 0;
    int nOption = 0;
    int bIncremental = 0;
    int bSecondMode = 1;
    // The effect's prepared state (see WMaskTransition).
    HBITMAP hTileSheet = nullptr;
    int nTileCount = 0;
    HBITMAP hScratchTile = nullptr;
    int nSmallCellWidth = 7;
    int nSmallCellHeight = 7;
    int nBlockRows = 20;
    int nBlockColumns = 10;
    int nBandCount = 10;
    int nLineCount = 2;
    int nColumnCount = 2;
    int* pCheckerKnown = nullptr;
    int* pCheckerCell = nullptr;
    std::vector<int>* pBlockOrder = nullptr;
    std::vector<int>* pSmallCellOrder = nullptr;
    const std::vector<int>* pRowPermutation = nullptr;
    const std::vector<int>* pColumnPermutation = nullptr;
    std::vector<int>* pBarOffsets = nullptr;
};

// Runs the painter of the state's effect (1 to 38); 0 for any other effect. (maskpainters.cpp)
int MaskPaint(MaskPaintState& state);

// The shuffle of every list of the painters: for i from the last index down to 2, entry i is
// swapped with entry (r mod i), r the next value of the program's generator. (maskpainters.cpp)
void MaskShuffle(std::vector<int>& list);

// The tile sheet of a dissolve effect (3 to 16) from the resource library, or null; the caller
// deletes it. The sheet of effect 3 is also the one effect 38 draws its pattern from.
// (maskpainters.cpp)
HBITMAP MaskLoadSheet(int nEffect);
