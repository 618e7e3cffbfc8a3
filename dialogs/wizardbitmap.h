// The picture of a wizard page: a bitmap of the resource library copied unscaled into the
// rectangle of the page's placeholder item, loaded afresh on every paint.
#pragma once

#include "platform/system/types.h"

class CWnd;

// The placeholder item whose rectangle receives the picture.
constexpr int kWizardBitmapPlaceholder = 1203;

// Paints bitmap nBitmap of the resource library into the page's placeholder, from the
// bitmap's origin with SRCCOPY: a larger bitmap is cut at the right and bottom, a smaller one
// leaves the rest of the rectangle as it was. Call from the page's WM_PAINT.
void WizardPaintBitmap(CWnd* pPage, UINT nBitmap);
