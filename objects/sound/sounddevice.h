// The sound-device registry: one entry per output device number used by some sound, each with
// its sounds, its playing sounds (highest priority first), two volumes, a priority and the
// output settings of its device. While the registry has entries a hidden window of class
// "OMSound50" exists; the output device reports finished buffers to it and it runs the mixer's
// refill. Everything runs on the user-interface thread.
#pragma once

#include "objects/sound/waveplayer.h"

#include <memory>
#include <vector>

class WWaveObject;

struct SoundDevice {
    explicit SoundDevice(LONG deviceNumber) : number(deviceNumber) {}

    void AddSound(WWaveObject* sound);
    // Inserts by sound priority (highest first, ties in insertion order); returns the index.
    int AddPlaying(WWaveObject* sound);
    // Also leaves the playing list.
    void RemoveSound(WWaveObject* sound);
    void RemovePlaying(WWaveObject* sound);
    bool IsUnused() const { return sounds.empty(); }

    LONG number;
    std::vector<WWaveObject*> sounds;
    std::vector<WWaveObject*> playing;
    // The mixer scales a sound by firstVolume when its device is the first entry, else by
    // otherVolume.
    DWORD firstVolume = 100;
    DWORD otherVolume = 100;
    SHORT priority = 0;
    // Only the settings are used; this player is never opened.
    WWavePlayer settings;
};

// The registry's entries in priority order (highest first, ties in insertion order).
std::vector<std::unique_ptr<SoundDevice>>& SndDevices();
SoundDevice* SndFindDevice(LONG number);
// Inserts by priority; returns the entry count.
int SndInsertDevice(std::unique_ptr<SoundDevice> device);
// Moves the entry to its place by priority again; 1 when it is now first. 0 when it was first
// already, is not registered or the registry is empty.
int SndTouchDevice(LONG number);

// Registration of sounds (every sound with a file is registered). Joining makes the entry when
// needed and the notification window with the first entry; with one entry every file stays
// open, with more every access opens and closes its file. Leaving removes an entry that has no
// sound left and, with the last entry, the window.
void SndJoinDevice(WWaveObject* sound);
// Starts temporary storage for the sounds when the registry holds no start yet; a sound calls
// it before it makes its first file. The start ends when the last device entry goes.
void SndHoldTempStorage();
void SndLeaveDevice(WWaveObject* sound);

// The one wave editor window, or null.
class WWaveEditWindow;
WWaveEditWindow* SndEditorWindow();
void SndSetEditorWindow(WWaveEditWindow* window);

// The hidden notification window, or null.
HWND SndNotifyWindow();
// MM_WOM_DONE of the open output device runs one refill; a message of a device closed since
// is ignored.
LRESULT CALLBACK SndNotifyWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
