#include "fuzz/fuzzmedia.h"

#include "platform/media/mediasource.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads pieces until the end or the limit (a damaged clip may claim hours of pictures).
void readPieces(platform::MediaSource& source, int limit)
{
    platform::MediaPiece piece;
    for (int i = 0; i < limit && source.Next(piece); ++i) {
    }
}

// The file the video reader opens: in the temporary folder, one per process.
std::string clipPath(const char* extension)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/vistelle-fuzz-clip-" + std::to_string(getpid()) + extension;
}

} // namespace

bool FuzzOpenVideoClip(const uint8_t* data, size_t size)
{
    if (size < 1)
        return false;
    static const char* const kExtensions[] = {".avi", ".mpg", ".mov", ".mp4"};
    const std::string path = clipPath(kExtensions[data[0] % 4]);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    MCIERROR error = 0;
    std::unique_ptr<platform::MediaSource> source = platform::MediaOpenVideo(path, &error);
    if (source) {
        readPieces(*source, 400);
        if (source->Seek(source->LengthMs() / 2))
            readPieces(*source, 100);
    }
    std::remove(path.c_str());
    return source != nullptr;
}

bool FuzzOpenMidiSequence(const uint8_t* data, size_t size)
{
    MCIERROR error = 0;
    std::unique_ptr<platform::MediaSource> source =
        platform::MediaOpenMidiBytes(std::vector<BYTE>(data, data + size), std::string(), &error);
    if (!source)
        return false;
    // About two seconds of blocks of 1024 samples.
    readPieces(*source, 90);
    if (source->Seek(source->LengthMs() / 2))
        readPieces(*source, 10);
    return true;
}
