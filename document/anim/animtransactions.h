// The undoable changes of animation paths: transforming animated frames by a matrix at a time
// (which sets keys rather than moving the frames), removing one key of a path, and replacing
// a frame's whole orientation. Each makes the frame an actor when it has no animation yet, and
// its undo takes that animation away again.
#pragma once

#include "document/anim/orientation.h"
#include "document/geomtransactions.h"
#include "foundation/wtime.h"

#include <memory>

class CFrame;
class WAnimObject;

// One frame's part of an actor transformation: the animation applies the matrix at the time; a
// media clip frame, which has no motion, is transformed itself.
// Setting a key can add more than the key (a neutral key at the start of an empty track, the
// track's last-set index), so undo puts back the tracks as they were before, whole.
class CTransformActorFrameTransaction : public CTransaction {
public:
    CTransformActorFrameTransaction(const CMatrix& matrix, const WTime& time, CFrame* pFrame,
                                    CShowDoc* pDocument);

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    int CreatedActor() const { return m_bCreatedActor; }
    // One int32 (always 0): the frame and its keys are not stored with the history.
    void Serialize(CArchive& ar) override;

private:
    CMatrix m_matrix;
    CFrame* m_pFrame;
    WAnimObject* m_pAnimation = nullptr;
    WTime m_time;
    // The tracks before the last Do.
    WOrientation m_before;
    int m_bCreatedActor = 0;
};

// Transforms the selection's frames by a matrix at a time, one frame transaction each, made on
// the first Do and replayed afterwards.
class CTransformActorTransaction : public CTransformTransaction {
public:
    // The time is copied. Repeatable.
    CTransformActorTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                               const CMatrix* pMatrix, const WTime& time, LONG nType);
    ~CTransformActorTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    CTransaction* CreateRepeat(const CFrameSelection* pSelection) override;
    int GetFrameTransactionCount() const { return m_frames.GetCount(); }

private:
    void notifyAndSyncParent();

    WTime m_time;
    LONG m_nType;
    CTransactionList m_frames;
};

// Removes the key at a key time of one track of a frame's animation; undo puts it back.
class CKeyTimeTransaction : public CTransaction {
public:
    // The key time is relative to the frame's start, as the tracks keep it.
    CKeyTimeTransaction(const WTime& keyTime, CFrame* pFrame, int nTrack, CShowDoc* pDocument);

    // 0 when the frame has no animation or the track no key at the time.
    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    void Serialize(CArchive& ar) override;

private:
    CFrame* m_pFrame;
    WTime m_keyTime;
    int m_nTrack;
    AnimPair m_saved = {0, 0};
    int m_bRemoved = 0;
};

// Removes the selected path keys of the frame's animation, each offset key with the scale key
// at the same time, by performing a CKeyTimeTransaction for each and appending it to the list
// (which takes it). The context is handed to each Do. The number of keys removed.
int RemoveSelectedPathKeys(CFrame* pFrame, CShowDoc* pDocument, CObject* pContext,
                           CTransactionList& list);

// Replaces a frame's animation orientation; a frame without animation gets an actor holding it.
class COrientationTransaction : public CTransaction {
public:
    COrientationTransaction(CFrame* pFrame, const WOrientation& orientation, CShowDoc* pDocument);
    ~COrientationTransaction() override;

    int Do(CObject* pContext) override;
    int Undo(CObject* pContext) override;
    int CreatedActor() const { return m_bCreatedActor; }
    void Serialize(CArchive& ar) override;

private:
    CFrame* m_pFrame;
    WAnimObject* m_pAnimation = nullptr;
    int m_bCreatedActor = 0;
    WOrientation m_new;
    WOrientation m_old;
};
