// A media clip on a page: a frame that plays a clip file through its media player. In the
// editing views it shows the clip's first picture (a clip without one, a box labelled with the
// clip's file name); while a slide show plays, the player
// opens when playback starts, starts the clip at the frame's start time, stops and closes it at
// the end time, and pauses and resumes with the show. Clips keep their natural size: they can
// be moved, not resized. The frame's clip file name is in the media-name list while the frame
// is on a page, so that the same file is not placed twice.
#pragma once

#include "document/frame.h"

class WMCIWindowPlayer;
struct ScaledDC;

class WMCIFrame : public CFrame {
    DECLARE_SERIAL(WMCIFrame)
public:
    // The resource library's text that a clip file name must hold to get a player.
    enum : UINT { IdsPlayableClip = 4011 };
    // Animation events beyond the frame's start and stop.
    enum : int { AnimEventPause = 3, AnimEventResume = 4 };

    // For loading.
    WMCIFrame() = default;
    // A frame for a clip file: the name enters the media-name list (a name in use leaves the
    // frame without file name and player); a playable clip gets a player, the frame takes the
    // file's name, the clip's natural size at the screen's resolution and an
    // end time of the clip's length in frames.
    explicit WMCIFrame(const CString& fileName);
    // Shares the player (with one more reference); the copy's name does not enter the list.
    WMCIFrame(const WMCIFrame& other);
    // Gives back its entry in the media-name list; stops, closes and releases the player.
    ~WMCIFrame() override;

    // The clip file name first, then the frame part. A run-time show whose settings embed
    // media copies the clip beside the show (the current folder) and stores that path.
    void Serialize(CArchive& ar) override;
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    int GetKind() const override { return KindMCIFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindMCIFrame || nKind == KindFrame || nKind == KindVistObject;
    }
    // The clip's first picture or its labelled box, or (while the clip plays or for the show)
    // the player's palette only.
    int Draw(CDrawEnv* pEnv) override;
    int OnRemoving() override;
    int OnInserted() override;
    CFrame* Clone() const override { return new WMCIFrame(*this); }
    // Only moves: a changed size is refused (FALSE) and changes nothing.
    int SetRectAtTime(const WorldRect* pRect, const WTime* pTime) override;
    // Moves the rectangle's top-left corner through the matrix, keeping the size.
    int Transform(const WAffineMatrix* pMatrix, const WTime* pTime) override;
    // Starts the clip on the tick that leaves its start time and stops it on the one that
    // leaves its end time.
    int UpdateForTime(CDrawEnv* pEnv) override;
    // 1 opens the player for the show, 2 stops and closes it, 3 pauses, 4 resumes.
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;

    const CString& GetFileName() const { return m_strFileName; }
    WMCIWindowPlayer* GetPlayer() const { return m_pPlayer; }
    int IsFullScreen() const { return m_bFullScreen; }
    // Set by the media page of the object sheet; not stored, not copied.
    void SetFullScreen(int bFullScreen) { m_bFullScreen = bFullScreen; }
    int IsPlacementPending() const { return m_bPlacementPending; }

private:
    // Copies the clip beside a run-time show; the path to store.
    CString clipForRunTimeShow(CArchive& ar) const;
    // Gives the player the frame's place in device pixels, with the render context mapping
    // world units about the device's centre for the time of the call.
    void placeOnDevice(CDrawEnv* pEnv);
    BOOL drawStill(ScaledDC* pSdc, const WorldRect& rect);

    WMCIWindowPlayer* m_pPlayer = nullptr;
    CString m_strFileName;
    int m_bPlacementPending = 0;
    int m_bFullScreen = 0;
    // 1 while this frame holds its name's entry in the media-name list: a copy or a loaded
    // frame holds none until it is inserted, and only the holder gives the entry back.
    int m_bListed = 0;
};
