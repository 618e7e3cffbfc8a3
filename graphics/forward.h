// Forward declarations of the graphics layer's classes, for headers that only pass them around.
#pragma once

class WObject;
class WUndoableObject;
class WTransaction;
class WTransactionList;
class WAffineMatrix;
