// MIDI sequences: our own reader checks the file and finds its length and tempo map (FluidSynth
// tells neither before it plays); FluidSynth renders the notes with the General MIDI sound font,
// driven by the samples it renders rather than by the wall clock, so a sequence renders as fast
// as the device's worker asks.
#include "platform/media/mediasource.h"


#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr int kMidiRate = 44100;
// Frames rendered per piece: about 23 ms.
constexpr int kMidiBlock = 1024;
// A MIDI file larger than this is not a sequence anyone plays; refusing it bounds the memory.
constexpr size_t kMidiMaxBytes = 16u << 20;
// The frame rate the sequencer counts frames in.
constexpr DWORD kMidiFramesPerThousandSeconds = 30000;
constexpr unsigned kDefaultTempo = 500000;

// The General MIDI sound font of the fluid-soundfont-gm package (the first is the Debian
// alternative that names the preferred font).
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

unsigned be16(const BYTE* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
unsigned long be32(const BYTE* p)
{
    return static_cast<unsigned long>(p[0]) << 24 | static_cast<unsigned long>(p[1]) << 16 |
           static_cast<unsigned long>(p[2]) << 8 | p[3];
}

// A variable-length quantity of at most four bytes; false past the end or when longer.
bool readVarLen(const BYTE*& p, const BYTE* end, unsigned long& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const BYTE b = *p++;
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Walks one track's events, noting tempo changes and the track's last tick.
bool readTrack(const BYTE* p, const BYTE* end, MidiTiming& timing)
{
    unsigned long long tick = 0;
    BYTE status = 0;
    while (p < end) {
        unsigned long delta = 0;
        if (!readVarLen(p, end, delta) || p >= end)
            return false;
        tick += delta;
        BYTE b = *p;
        if (b & 0x80) {
            status = b;
            ++p;
        } else if (status == 0 || status >= 0xF0) {
            // Running status continues channel messages only.
            return false;
        }
        if (status == 0xFF) {
            if (p >= end)
                return false;
            const BYTE type = *p++;
            unsigned long length = 0;
            if (!readVarLen(p, end, length) || length > static_cast<unsigned long>(end - p))
                return false;
            if (type == 0x51 && length == 3) {
                const unsigned tempo = static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
                timing.tempos.emplace_back(tick, tempo ? tempo : kDefaultTempo);
            }
            p += length;
            status = 0;
            if (type == 0x2F)
                break;
        } else if (status == 0xF0 || status == 0xF7) {
            unsigned long length = 0;
            if (!readVarLen(p, end, length) || length > static_cast<unsigned long>(end - p))
                return false;
            p += length;
            status = 0;
        } else if (status >= 0xF0) {
            return false;
        } else {
            const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (end - p < dataBytes)
                return false;
            for (int i = 0; i < dataBytes; ++i)
                if (p[i] & 0x80)
                    return false;
            p += dataBytes;
        }
    }
    timing.endTick = std::max(timing.endTick, tick);
    return true;
}

class MidiSource : public MediaSource {
public:
    MidiSource(std::vector<BYTE> bytes, MidiTiming timing, std::string soundFont)
        : m_bytes(std::move(bytes)), m_timing(std::move(timing)), m_soundFont(std::move(soundFont))
    {
        m_length = static_cast<DWORD>(std::min(m_timing.TickToMs(m_timing.endTick), 4e9));
    }
    ~MidiSource() override { release(); }

    DWORD LengthMs() const override { return m_length; }
    SIZE PictureSize() const override { return SIZE{0, 0}; }
    DWORD FramesPerThousandSeconds() const override { return kMidiFramesPerThousandSeconds; }
    bool SoundFormat(WAVEFORMATEX* format) const override
    {
        *format = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, kMidiRate, kMidiRate * 4, 4, 16, 0};
        return true;
    }

    bool Seek(DWORD ms) override
    {
        // A new player starts from the beginning of the sequence with every note off.
        release();
        m_rendered = static_cast<unsigned long long>(ms) * kMidiRate / 1000;
        m_seekTick = m_timing.MsToTick(ms);
        return true;
    }

    bool Next(MediaPiece& piece) override
    {
        const unsigned long long total = static_cast<unsigned long long>(m_length) * kMidiRate / 1000;
        if (m_rendered >= total || (!m_player && !start()))
            return false;
        const int frames = static_cast<int>(std::min<unsigned long long>(kMidiBlock, total - m_rendered));
        piece.kind = MediaPiece::Sound;
        piece.ms = static_cast<DWORD>(m_rendered * 1000 / kMidiRate);
        piece.bytes.assign(static_cast<size_t>(frames) * 4, 0);
        if (fluid_synth_write_s16(m_synth, frames, piece.bytes.data(), 0, 2, piece.bytes.data(), 1, 2) != FLUID_OK)
            return false;
        m_rendered += static_cast<unsigned long long>(frames);
        return true;
    }

private:
    bool start()
    {
        m_settings = new_fluid_settings();
        if (!m_settings)
            return false;
        fluid_settings_setnum(m_settings, "synth.sample-rate", kMidiRate);
        // The player follows the samples rendered, not the wall clock.
        fluid_settings_setstr(m_settings, "player.timing-source", "sample");
        fluid_settings_setint(m_settings, "synth.lock-memory", 0);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth || (!m_soundFont.empty() && fluid_synth_sfload(m_synth, m_soundFont.c_str(), 1) == FLUID_FAILED)) {
            release();
            return false;
        }
        m_player = new_fluid_player(m_synth);
        if (!m_player || fluid_player_add_mem(m_player, m_bytes.data(), m_bytes.size()) != FLUID_OK ||
            fluid_player_play(m_player) != FLUID_OK ||
            (m_seekTick && fluid_player_seek(m_player, static_cast<int>(std::min<unsigned long long>(m_seekTick, 0x7FFFFFFF))) != FLUID_OK)) {
            release();
            return false;
        }
        return true;
    }

    void release()
    {
        if (m_player) {
            fluid_player_stop(m_player);
            delete_fluid_player(m_player);
        }
        if (m_synth)
            delete_fluid_synth(m_synth);
        if (m_settings)
            delete_fluid_settings(m_settings);
        m_player = nullptr;
        m_synth = nullptr;
        m_settings = nullptr;
    }

    std::vector<BYTE> m_bytes;
    MidiTiming m_timing;
    std::string m_soundFont;
    DWORD m_length = 0;
    unsigned long long m_rendered = 0;
    unsigned long long m_seekTick = 0;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
};

void quietFluidSynth()
{
    static const bool once = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

} // namespace

double MidiTiming::TickToMs(unsigned long long tick) const
{
    if (!ticksPerQuarter)
        return static_cast<double>(tick) * 1000.0 / ticksPerSecond;
    double ms = 0;
    unsigned long long at = 0;
    unsigned tempo = kDefaultTempo;
    for (const auto& [when, next] : tempos) {
        if (when >= tick)
            break;
        ms += static_cast<double>(when - at) * tempo / 1000.0 / ticksPerQuarter;
        at = when;
        tempo = next;
    }
    return ms + static_cast<double>(tick - at) * tempo / 1000.0 / ticksPerQuarter;
}

unsigned long long MidiTiming::MsToTick(double ms) const
{
    if (!ticksPerQuarter)
        return static_cast<unsigned long long>(ms * ticksPerSecond / 1000.0);
    double reached = 0;
    unsigned long long at = 0;
    unsigned tempo = kDefaultTempo;
    for (const auto& [when, next] : tempos) {
        const double span = static_cast<double>(when - at) * tempo / 1000.0 / ticksPerQuarter;
        if (reached + span > ms)
            break;
        reached += span;
        at = when;
        tempo = next;
    }
    return at + static_cast<unsigned long long>((ms - reached) * 1000.0 * ticksPerQuarter / tempo);
}

bool MidiReadTiming(const BYTE* data, size_t size, MidiTiming* timing)
{
    *timing = MidiTiming{};
    if (size < 14 || std::string(reinterpret_cast<const char*>(data), 4) != "MThd")
        return false;
    const unsigned long headerLength = be32(data + 4);
    if (headerLength < 6 || headerLength > size - 8)
        return false;
    const unsigned format = be16(data + 8);
    const unsigned tracks = be16(data + 10);
    const unsigned division = be16(data + 12);
    if (format > 2 || tracks == 0 || division == 0)
        return false;
    if (division & 0x8000) {
        const int framesPerSecond = -static_cast<signed char>(division >> 8);
        if (framesPerSecond <= 0 || (division & 0xFF) == 0)
            return false;
        timing->ticksPerSecond = static_cast<unsigned>(framesPerSecond) * (division & 0xFF);
    } else {
        timing->ticksPerQuarter = division;
    }
    size_t at = 8 + headerLength;
    unsigned found = 0;
    while (found < tracks) {
        if (size - at < 8)
            return false;
        const unsigned long length = be32(data + at + 4);
        if (length > size - at - 8)
            return false;
        const BYTE* body = data + at + 8;
        if (std::string(reinterpret_cast<const char*>(data + at), 4) == "MTrk") {
            if (!readTrack(body, body + length, *timing))
                return false;
            ++found;
        }
        at += 8 + length;
    }
    std::stable_sort(timing->tempos.begin(), timing->tempos.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

std::unique_ptr<MediaSource> MediaOpenMidiBytes(std::vector<BYTE> bytes, const std::string& soundFont, MCIERROR* error)
{
    quietFluidSynth();
    // A RIFF MIDI file wraps the sequence in its "data" chunk.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "RMID", 4) == 0) {
        size_t at = 12;
        std::vector<BYTE> inner;
        while (at <= bytes.size() && bytes.size() - at >= 8) {
            const size_t length = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | static_cast<size_t>(bytes[at + 7]) << 24;
            if (length > bytes.size() - at - 8)
                break;
            if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
                inner.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
                break;
            }
            at += 8 + length + (length & 1);
        }
        bytes = std::move(inner);
    }
    MidiTiming timing;
    if (bytes.size() > kMidiMaxBytes || !MidiReadTiming(bytes.data(), bytes.size(), &timing)) {
        *error = MCIERR_INVALID_FILE;
        return nullptr;
    }
    return std::make_unique<MidiSource>(std::move(bytes), std::move(timing), soundFont);
}

std::unique_ptr<MediaSource> MediaOpenMidi(const std::string& path, MCIERROR* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::vector<BYTE> bytes;
    char chunk[65536];
    while (bytes.size() <= kMidiMaxBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > kMidiMaxBytes) {
        *error = MCIERR_INVALID_FILE;
        return nullptr;
    }
    for (const char* font : kSoundFonts)
        if (fluid_is_soundfont(font))
            return MediaOpenMidiBytes(std::move(bytes), font, error);
    *error = MCIERR_DEVICE_NOT_INSTALLED;
    return nullptr;
}

} // namespace platform
