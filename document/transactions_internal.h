// Helpers shared by the transaction classes' files only.
#pragma once

class CFrame;
class CFrameSelection;
class WObject;

namespace transactions_internal {

// Sends (nPhase, nChange) from pSender to its observers with the sender as origin, while its
// notifying is on.
void SendNotice(WObject* pSender, int nPhase, int nChange);

// A new selection (one reference, the caller's) holding only pFrame.
CFrameSelection* SingleSelection(CFrame* pFrame);

} // namespace transactions_internal
