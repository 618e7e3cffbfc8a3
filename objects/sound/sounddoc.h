// The documents of the wave editor window: WSndDocument forwards the editor's transport
// requests to its sound and tells the editor window what happened; WWaveDoc adds the display
// model of the waveform view (one point per sample, or per n samples for long sounds) and the
// edit operations. Neither is stored; the sound belongs to its frame, not to the document.
#pragma once

#include "platform/framework/document.h"

class WWaveObject;
class WSndEditWindow;

// Notifications to the editor window (OnSoundNotify) and from it to its status bar and view.
enum : int {
    SND_NOTIFY_PLAYING = 3041,
    SND_NOTIFY_PAUSED = 3042,
    SND_NOTIFY_STOPPED = 3043,
    SND_NOTIFY_POSITION = 3044,
    SND_NOTIFY_ZOOM_IN = 3046,
    SND_NOTIFY_ZOOM_OUT = 3047,
    SND_NOTIFY_CHANGED = 3058,
    SND_NOTIFY_SELECTION = 3061,
    SND_NOTIFY_REFRESH = 3063,
    SND_NOTIFY_REDRAW = 3068,
    SND_NOTIFY_VOLUME = 3069,
};

class WSndDocument : public CDocument {
    DECLARE_DYNCREATE(WSndDocument)
public:
    WSndDocument() = default;

    // Takes the sound and asks the window to rebuild for it.
    virtual void SetSound(WWaveObject* sound);
    WWaveObject* GetSound() const { return m_pSound; }
    void SetEditWindow(WSndEditWindow* window) { m_pEditWindow = window; }
    WSndEditWindow* GetEditWindow() const { return m_pEditWindow; }

    // The sound's operation, then the matching notification to the window.
    virtual int Play(DWORD startMs);
    virtual int Pause();
    virtual int Stop();
    // The sound's Record: 0 when recording started, else the device's error code.
    int Record();
    BOOL IsModified() override;

    void SetSelectionBytes(DWORD start, DWORD end);
    void SelectAll();
    // Notification 3044 (the mixer calls it after every refill while the sound plays).
    void NotifyPosition();
    // The sound forgets its editor; the main window takes the focus.
    void OnEditorClosing();

    // Not stored.
    void Serialize(CArchive&) override {}

protected:
    void Notify(int code);

    WWaveObject* m_pSound = nullptr;
    WSndEditWindow* m_pEditWindow = nullptr;
};

class WWaveDoc : public WSndDocument {
    DECLARE_DYNCREATE(WWaveDoc)
public:
    WWaveDoc() = default;

    void SetSound(WWaveObject* sound) override;

    // The number of display points and the amplitude range (256 for 8-bit, 65536 for 16-bit
    // sound); recomputes the decimation so that the points stay near 32767 or below.
    SIZE GetDisplayExtent();
    // Copies every decimation-th sample of the points [first, last) into the buffer (bytes for
    // 8-bit, 16-bit values for 16-bit sound); the sound's selection and cursor stay. The number
    // of points copied.
    DWORD ReadDisplayPoints(void* buffer, DWORD first, DWORD last);
    // The selection in points; setting it tells the window (3061).
    void SetDisplaySelection(DWORD first, DWORD last);
    void GetDisplaySelection(DWORD& first, DWORD& last);
    // Both channel volumes; tells the window (3069).
    void SetVolumeBoth(DWORD percent);

    DWORD GetDecimation() const { return m_nDecimation; }

private:
    DWORD BytesPerPoint() const;

    DWORD m_nDecimation = 1;
};
