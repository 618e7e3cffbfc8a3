// Thumbnail views of a presentation hosted in a page or a dialog (the collection pages, the
// import-collection dialog, the collection browser): each lives in a CCollectionFrameWnd over a
// placeholder item, known to its holder by the frame's window handle, because closing the
// presentation destroys the frame from outside.
#pragma once

#include "platform/framework/wnd.h"

class CDocument;
class CGroupFrame;
class CPageFormat;
class CThumbnailView;

// Makes a frame over the placeholder item as a child of the parent and in it a view of the class
// on the document, showing thumbnails without captions or timings, eight to a row, its initial
// update run. The view is a tab stop of the parent in the placeholder's place of the tab order,
// and takes the arrow keys. The frame's window, or null when the view could not be made
// (nothing is left then).
HWND CollectionHostView(CWnd* pParent, int nPlaceholder, CRuntimeClass* pViewClass, CDocument* pDoc);

// The view in the frame of the handle; null when the frame or the view is gone.
CThumbnailView* CollectionHostedView(HWND hFrame);

// Destroys the frame of the handle, if it still exists, with its view. A document that only the
// view still showed was left open while the user closed its last window without being asked:
// it is asked to save now, then it closes as the view leaves it.
void CollectionDestroyHost(HWND hFrame);

// Makes the thumbnail of every page of the group that needs one, at the format's page size
// (no format: an empty size), with the wait cursor.
void CollectionMakeThumbnails(CGroupFrame* pGroup, CPageFormat* pFormat);
