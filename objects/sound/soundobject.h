// Sound objects: a sound on a page (held by a sound frame) with its wave file, its output device
// number, play state, channel volumes, priority and a sample buffer. Every edit replaces the
// current file by a new one and keeps the one before for one level of undo. WWaveObject plays
// through the software mixer (soundmixer.h) and edits its samples (sampleeffects.h).
//
// Every sound registers with the sound-device registry (sounddevice.h) while it has a file.
// Playback operations return 0 or a small failure code (the file's error code, or the mixer's
// SND_OUTPUT_... codes); the sound engine shows no message itself.
#pragma once

#include "objects/sound/samplecvt.h"
#include "platform/framework/cstring.h"
#include "platform/framework/forward.h"
#include "platform/framework/object.h"

#include <memory>

class CWnd;
class WWaveFileObject;

// Play states.
enum : int {
    SND_STATE_NEW = 0,
    SND_STATE_PLAYING = 1,
    SND_STATE_PAUSED = 2,
    SND_STATE_STOPPED = 3,
    SND_STATE_RECORDING = 4,
};

class WSoundObject : public CObject {
    DECLARE_SERIAL(WSoundObject)
public:
    WSoundObject();
    // Leaves the device (CloseSound does; derived classes call it in their destructors).
    ~WSoundObject() override;
    WSoundObject(const WSoundObject&) = delete;
    WSoundObject& operator=(const WSoundObject&) = delete;

    // Takes the source's settings: tag = newTag, the name with the copy suffix, device number,
    // play state, priority, volumes and source channels; this sound's files and sample buffer
    // are let go (a registered sound is stopped and leaves its device first). Nothing when the
    // source is the sound itself.
    virtual void CopyFrom(const WSoundObject& source, DWORD newTag);
    // A new sound holding a copy of this one (tag 0); null for a plain sound object.
    virtual WSoundObject* Clone() const { return nullptr; }
    DWORD GetTag() const { return tag; }

    virtual int Play(DWORD /*startMs*/) { return 0; }
    virtual int Pause() { return 0; }
    virtual int Stop() { return 0; }
    // Stops and leaves the device.
    void CloseSound();

    // Replaces the selection's bytes through a new file; the current file becomes the previous
    // one (one level of undo). 1, or 0 with the sound unchanged when the new file could not be
    // written.
    virtual int ReplaceSelection(const void* bytes, DWORD length);
    int DeleteSelection() { return ReplaceSelection(nullptr, 0); }
    // Exchanges current and previous file (undo, and redo when repeated). 0 without a previous
    // file.
    virtual int SwapUndo();
    // Drops the undo step and keeps a copy for Revert; a non-empty name renames the sound.
    int CommitEdits(const CString& newName);
    int Revert();
    int IsModified() const;

    // The text after the last backslash.
    void SetName(const CString& path);
    void GetName(CString& out) const { out = name; }
    const CString& GetName() const { return name; }
    int GetState() const { return state; }
    LONG GetDeviceNumber() const { return deviceNumber; }
    DWORD GetPriority() const { return priority; }
    // which 1 left, 2 right; limited to 1..100. Returns 1.
    int SetVolume(int which, DWORD percent);
    const SoundChannelPair& GetLeft() const { return left; }
    const SoundChannelPair& GetRight() const { return right; }
    void SetPlayCount(DWORD n);
    void SetLoopForever(int flag);
    void SetFilesKeepOpen(int flag);

    // The selection counted in bytes from the first sample byte; setting it keeps 16-bit data
    // on whole samples.
    DWORD GetSelectionStartBytes() const;
    DWORD GetSelectionEndBytes() const;
    void SetSelectionBytes(DWORD start, DWORD end);
    void SelectAll();
    DWORD GetDataBytes() const;
    // 1 while the sound loops endlessly.
    int IsLoopingForever() const;
    // The selection's start and end time; a text given receives FormatTime of it.
    DWORD GetSelStartTime(CString* text, int digits) const;
    DWORD GetSelEndTime(CString* text, int digits) const;
    // Times of the current cursor, each also as FormatTime text when a text is given: the whole
    // sound with its passes, what the cursor has still to play and has played, and its place
    // from the selection start. A sound looping forever reports the longest time (86399999) as
    // total and span and 0 as played.
    DWORD GetTotalTimeText(CString* text, int digits) const;
    DWORD GetSpanTimeText(CString* text, int digits) const;
    DWORD GetPlayedTimeText(CString* text, int digits) const;
    DWORD GetCursorTimeText(CString* text, int digits) const;
    // Bits, channels and rate in kHz as the resource library words them.
    void GetFormatText(CString& out) const;
    // hh:mm:ss, with digits (1 or 2: that many, larger: all three) of the milliseconds.
    static void FormatTime(DWORD ms, CString& out, int digits);

    WWaveFileObject* GetFile() const { return current.get(); }
    WWaveFileObject* GetPreviousFile() const { return previous.get(); }

    // name, tag, the current file as an object, device number, volumes and source channels,
    // priority, the mixer's adaptation setting, the sample buffer (u32 size and bytes).
    void Serialize(CArchive& ar) override;

protected:
    // Change notification 3058 to the wave editor when it shows this sound.
    void NotifyEditor();
    // Joins the device entry of the sound's number (created when missing); state stopped.
    void RegisterWithDevice();
    // Both output sides read channel 1 of a mono file; an unsupported PCM layout is converted,
    // the file as read becoming the previous one.
    void FinishFile();

    DWORD tag = 0;
    std::unique_ptr<WWaveFileObject> previous;
    std::unique_ptr<WWaveFileObject> current;
    std::unique_ptr<WWaveFileObject> saved;
    CString name;
    LONG deviceNumber = 0;
    int state = SND_STATE_NEW;
    SoundChannelPair left{100, 1};
    SoundChannelPair right{100, 2};
    DWORD priority = 0;
    std::unique_ptr<BYTE[]> sampleBuffer;
    DWORD bufferSize = 0;
    bool registered = false;
};

class WWaveObject : public WSoundObject {
    DECLARE_SERIAL(WWaveObject)
public:
    // For loading.
    WWaveObject() = default;
    // A new empty sound of the format.
    WWaveObject(LONG bits, LONG channels, LONG rate);
    // A sound over a wave file (block 0: a plain file by name) from dataOffset.
    WWaveObject(const CString& fileName, int block, DWORD dataOffset, LONG device);
    // A copy of the source (CopyWave) with the tag.
    WWaveObject(const WWaveObject& source, DWORD newTag);

    WSoundObject* Clone() const override { return new WWaveObject(*this, 0); }
    // CopyFrom, then the source's cursor ids and delay and a copy of its current file reading
    // the same bytes; the sound joins its device, and its file is finished as a new sound's is
    // (a mono file read on both sides, an unsupported layout converted). Nothing when the
    // source is the sound itself.
    void CopyWave(const WWaveObject& source, DWORD newTag);
    ~WWaveObject() override;

    // From stopped or paused: starts the mixer on the sound at startMs of the selection (a
    // paused sound resumes where it was heard). 0, the file's error code, or the mixer's code.
    int Play(DWORD startMs) override;
    // Remove the sound from the queued output; the paused sound keeps its heard position.
    // A recording pauses, or stops and replaces the selection by what was recorded.
    int Pause() override;
    int Stop() override;

    // Recording through the media control interface's wave audio device (soundrecord.cpp), in
    // the sound's own format, only from the stopped state (else 0). 0 when recording started,
    // else the device's error code with the sound stopped again.
    int Record();
    // Saves the stopped recording to a temporary file and reads its samples back in place of
    // the selection (one edit). 0, the device's error code, or -1 when the file was no PCM
    // wave file with samples.
    int SaveRecording();

    // Reads n bytes from the current cursor converted to the target format (null: the sound's
    // own) with the volume and channel pairs (null: identity). The bytes read from the file;
    // *written receives the bytes written to destination.
    DWORD ReadConverted(BYTE* destination, DWORD n, DWORD* written, const WaveFormatInfo* target,
        const SoundChannelPair* leftPair, const SoundChannelPair* rightPair);

    // The editing operations (soundedit.cpp). The sample buffer receives the selection's bytes
    // in the sound's own format; selection and cursor stay as they were.
    void CopyToBuffer();
    // CopyToBuffer, then the selection is deleted (one edit).
    void CutToBuffer();
    // The sample buffer replaces the selection (one edit); nothing without a buffer.
    void PasteBuffer();
    // Effects on the selection of a one-channel 8- or 16-bit sound, each one edit: 1 when
    // applied, 0 when there was nothing to change, else the bits (other sample sizes) or the
    // channel count (more than one channel) with nothing changed.
    int Silence();
    int Amplify(LONG percent);
    int Reverse();
    int Fade(LONG fromPercent, LONG toPercent);
    // The delay is reckoned at the sound's own rate.
    int Echo(DWORD delayMs);
    // Converts the whole sound to the format as one file in place of the current one (the undo
    // step stays as it was); the selection and cursor are kept. 0, or 1 with the sound
    // unchanged when memory or a file could not be had.
    int ChangeFormat(LONG bits, LONG channels, LONG rate);

    // Opens the wave editor on the sound, or points the open one at it. 1, or 0 when the window
    // cannot be made (or the open editor keeps its sound).
    int OpenEditor(CWnd* parent);
    // The editor window is gone.
    int EditorClosed();
    // The output-device dialog for the sound's device, run modally; its result.
    INT_PTR ShowOutputDialog(CWnd* parent);
    // The selection's length in milliseconds.
    DWORD GetSelectionTime() const;
    // The span, played time and place of the play cursor (0 when it is not in the file's list).
    DWORD GetPlaySpanTime() const;
    DWORD GetPlaySpanTimeUnchecked() const;
    DWORD GetPlayPlayedTime() const;
    DWORD GetPlayCursorTime() const;

    int GetQueueCursor() const { return queueCursor; }
    int GetPlayCursor() const { return playCursor; }

    void Serialize(CArchive& ar) override;

private:
    friend struct SndMixer;
    // Applies an effect to the copied selection and makes it an edit when it changed samples.
    template <typename Effect>
    int ApplyEffect(Effect effect);

    // Ends the recording device; the device's answer.
    DWORD CloseRecording();
    DWORD PauseRecording();
    DWORD StopRecording();

    int queueCursor = 0;
    int playCursor = 0;
    DWORD delay = 0;
    // The media device of a recording in progress (also paused), 0 when none.
    UINT recordDevice = 0;
};
