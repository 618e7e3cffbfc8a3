// The fixture of the sound engine's playing tests: temporary storage, the virtual clock and
// SDL's file-writing audio driver, so that what was played can be read back.
#pragma once

#include "tests/foundation/foundation_test_util.h"

#include "platform/system/types.h"

#include <string>

class WSoundObject;

class SoundPlayTest : public ConfigTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the virtual clock in 10 ms steps, pumping messages after each.
    void run(DWORD ms);
    // A plain file C:\<name> holding a canonical WAVE file of the samples.
    std::string writeWave(const std::string& name, unsigned bits, unsigned channels, unsigned rate,
        const std::string& samples);
    // Every sample byte of the sound's current file; selection and cursor stay as they were.
    static std::string samplesOf(const WSoundObject& sound);
    // What the audio device played: the output file from its first byte that is not silence.
    std::string played(char silence) const;
    // The host path of the WAVE file behind the sound's current block.
    std::string hostFileOf(const WSoundObject& sound);
    // Python's wave module reading the file: "channels width rate frames", a line break, then
    // the frames in hexadecimal; "unreadable" when it refuses the file.
    std::string pythonWave(const std::string& path);
    // Its first line and line break only.
    std::string pythonWaveFormat(const std::string& path);
    static bool HavePythonWave();

    std::string m_audioFile;
};

// The sound tests of windows: the resource library (menus, dialog templates) is loaded from
// drive C:, where the configuration fixture leaves everything.
class SoundWindowTest : public SoundPlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    HMODULE m_library = nullptr;
};
