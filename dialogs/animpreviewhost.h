// An animation preview hosted in a page or a dialog: a CCollectionFrameWnd over the holder's
// placeholder item holding a CAnimPreview of a source frame on a document, in fit-page mode.
// The holder knows both by window handle, because closing the presentation destroys them from
// outside.
#pragma once

#include "platform/framework/wnd.h"

class CAnimPreview;
class CDocument;
class CFrame;

struct AnimPreviewHost {
    HWND hFrame = nullptr;
    HWND hPreview = nullptr;
};

// Makes the frame over the placeholder and the preview of the source in it, initially updated;
// FALSE when either could not be made (a frame without its view keeps its handle, so that
// AnimPreviewHostDestroy takes it away).
BOOL AnimPreviewHostCreate(AnimPreviewHost* pHost, CWnd* pParent, int nPlaceholder, CDocument* pDoc,
                           CFrame* pSource);
// The preview while it exists, else null.
CAnimPreview* AnimPreviewHostView(const AnimPreviewHost& host);
// Stops the preview and lets go of its source, so that the holder may release the frames it
// showed.
void AnimPreviewHostDetach(const AnimPreviewHost& host);
// Destroys the frame with its preview (see CCollectionFrameWnd::DestroyHost) and forgets both.
void AnimPreviewHostDestroy(AnimPreviewHost* pHost);
// Stops the preview, then plays it from the start with the effects of the options (the
// CAnimPreview::Preview... values); nothing without a preview.
void AnimPreviewHostPlay(const AnimPreviewHost& host, DWORD dwOptions);
