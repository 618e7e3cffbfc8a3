// Whether an undoable object's member is being given back by its history. While the document's
// transaction manager replays an undo step, the step's own transactions run before the recorded
// values are exchanged on undo and after them on redo. A member that the step recorded must not
// be computed again then (say by applying a matrix and its inverse): the exchange gives its exact
// value back, while the computation's rounding would become the value that the next redo or undo
// exchanges.
//
//   undoableobject.cpp
#pragma once

class WUndoableObject;

// 1 while the object's history replays the step that recorded attribute nId of the object.
int WIsRestoredByHistory(WUndoableObject* pObject, int nId);
