// The wave output player: the output settings of the sound engine (PCM format, buffer time,
// buffer count, lead), their negotiation with the formats the device offers, and a ring of
// prepared output buffers that the mixer fills, submits and mixes into after submission.
// The device reports each finished buffer to the callback window; nothing is polled.
#pragma once

#include "objects/sound/waveformat.h"
#include "platform/framework/forward.h"
#include "platform/media/mmsystem.h"

#include <vector>

// Error codes of the players.
enum : int {
    WAVE_PLAYER_OK = 0,
    WAVE_PLAYER_NOT_OPENED = 2,
    WAVE_PLAYER_LIMITED = 9,
    WAVE_PLAYER_NO_FORMAT = 10,
};

// The player interface: an error code and the window that hears about finished buffers.
class WSoundPlayer {
public:
    virtual ~WSoundPlayer() = default;
    // Closes, then 1.
    virtual int Open(HWND window);
    virtual int Close() { return CloseDevice(); }
    virtual int GetError() const { return error; }
    // The device's format bits (WAVE_FORMAT_...).
    virtual DWORD GetFormats() const { return 0; }
    virtual int OpenDevice(HWND window);
    virtual int CloseDevice() { return 0; }

protected:
    int error = WAVE_PLAYER_OK;
    HWND callbackWindow = nullptr;
};

class WWavePlayer : public WSoundPlayer {
public:
    // 8-bit mono 11025 Hz, 400 ms buffers, 4 buffers, lead 3; the device's formats are asked
    // (error 10 and no formats when no device answers).
    WWavePlayer();
    ~WWavePlayer() override;
    WWavePlayer(const WWavePlayer&) = delete;
    WWavePlayer& operator=(const WWavePlayer&) = delete;

    // Opens the device with the callback window and builds the ring of prepared buffers; 0
    // with error 2 when the device does not open or memory runs out.
    int Open(HWND window) override;
    // Resets and closes the device and frees the ring. Returns 1.
    int Close() override;
    DWORD GetFormats() const override { return formats; }
    int OpenDevice(HWND window) override;
    int CloseDevice() override;

    // Negotiates the format with the device's formats (rate halved, then bits, then channels,
    // error 10 for each step); the caller's record receives the result, and so do the settings.
    void SetFormat(WaveFormatInfo& format);
    // Limited to 10..10000 ms, 1..20 buffers and a lead up to the buffer count (error 9 when a
    // value was limited).
    void SetBufferTime(DWORD ms);
    void SetBufferCount(DWORD n);
    void SetLead(DWORD n);
    // Takes the other's settings, buffer count, lead, error and window; an open ring is
    // closed and opened again with them.
    void CopySettings(const WWavePlayer& other);

    const WaveFormatInfo& GetFormat() const { return settings; }
    DWORD GetBufferSize() const { return settings.byteCount; }
    DWORD GetBufferTime() const { return settings.time; }
    DWORD GetBufferCount() const { return bufferCount; }
    DWORD GetLead() const { return lead; }
    DWORD GetLeadBytes() const { return settings.byteCount * lead; }
    HWAVEOUT GetDevice() const { return device; }
    bool IsOpen() const { return !ring.empty(); }

    // Mixing into the buffer to submit next: the first call after a submission copies, later
    // ones add (8-bit: sum - 128 limited to 0..255; 16-bit: sum limited to the sample range).
    void MixIntoCurrent(const BYTE* bytes, DWORD n);
    // Queues the current buffer (silence when nothing was mixed into it) and moves on; 1 while
    // more buffers may be queued before completions arrive, else 0 (also when writing fails).
    int SubmitCurrent();
    // Late mixing into queued buffers, from the current buffer's partner on: with replace the
    // first call copies; otherwise every call adds.
    void MixIntoQueued(const BYTE* bytes, DWORD n, int replace);
    // Moves the late mix to the next queued buffer; 0 when it comes round to the current one.
    int NextQueued();

    // u32 buffer count, lead, buffer time, bits, channels, rate.
    void Serialize(CArchive& ar);

protected:
    // The device's format bits, asked at construction.
    DWORD formats = 0;

private:
    struct Node {
        HGLOBAL headerBlock = nullptr;
        HGLOBAL dataBlock = nullptr;
        WAVEHDR* header = nullptr;
        BYTE* data = nullptr;
        size_t partner = 0;
    };
    static constexpr size_t NONE = static_cast<size_t>(-1);

    void FreeRing();
    void SetPartners();
    void Silence(Node& node);
    void CopyInto(const BYTE* bytes, DWORD n, Node& node);
    void AddInto(const BYTE* bytes, DWORD n, Node& node);
    // The buffer size from the buffer time, in whole frames.
    void ComputeBufferSize();

    int fresh = 0;
    DWORD freeCount = 0;
    size_t current = NONE;
    size_t fill = NONE;
    DWORD lead = 3;
    WaveFormatInfo settings;
    DWORD bufferCount = 4;
    HWAVEOUT device = nullptr;
    std::vector<Node> ring;
};
