// Forward declarations of the document model's classes, for headers that only pass them
// around.
#pragma once

class CCollection;
class CCollectionIterator;
class CStack;
class CFrameCollection;
class CFrameIterator;
class WAttributeMap;
class WVistObject;
class CFrame;
class CGroupFrame;
class CFrameSelection;
