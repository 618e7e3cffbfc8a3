// Video clips read piece by piece: a sound track whose header claims a rate no sound has is left
// out, and the pictures still come.
#include "platform/media/mediasource.h"

#include "tests/support/clipmaker.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Pieces {
    int pictures = 0;
    int sounds = 0;
};

Pieces readAll(const std::string& path)
{
    MCIERROR error = 0;
    std::unique_ptr<platform::MediaSource> source = platform::MediaOpenVideo(path, &error);
    EXPECT_TRUE(source) << error;
    Pieces pieces;
    platform::MediaPiece piece;
    while (source && source->Next(piece))
        ++(piece.kind == platform::MediaPiece::Picture ? pieces.pictures : pieces.sounds);
    return pieces;
}

// The clip with its sound format's rate (and bytes a second) set to `rate`.
std::string withSoundRate(std::string clip, uint32_t madeRate, uint32_t rate)
{
    // PCM, one channel, the rate: the start of the sound stream's format in its header.
    char format[8] = {1, 0, 1, 0};
    std::memcpy(format + 4, &madeRate, 4);
    const size_t at = clip.find(std::string(format, 8));
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos)
        return clip;
    const uint32_t bytesPerSecond = rate * 2;
    std::memcpy(&clip[at + 4], &rate, 4);
    std::memcpy(&clip[at + 8], &bytesPerSecond, 4);
    return clip;
}

TEST(VideoSource, SoundAtARateNoSoundHasIsLeftOutAndThePicturesStillCome)
{
    const std::string dir = testing_support::FreshTempDir("videosource");
    testing_support::ClipSpec spec;
    spec.soundRate = 8000;
    const std::string made = dir + "/made.avi";
    ASSERT_EQ("", testing_support::MakeClip(made, spec));
    const std::string clip = testing_support::ReadHostFile(made);
    const struct {
        const char* name;
        uint32_t rate;
        bool sound;
    } cases[] = {
        {"as made", 8000, true},
        {"the highest rate played", 768000, true},
        {"hundreds of megahertz", 528482368, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/rate.avi";
        testing_support::WriteHostFile(path, withSoundRate(clip, 8000, c.rate));
        const Pieces pieces = readAll(path);
        EXPECT_EQ(spec.pictures, pieces.pictures);
        EXPECT_EQ(c.sound, pieces.sounds > 0);
    }
}

} // namespace
