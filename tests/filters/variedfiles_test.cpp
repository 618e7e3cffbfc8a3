// Varied sets of pictures as other programs write them (variedfiles.py writes each set: every
// encoding Pillow, ImageMagick, libjpeg's and libtiff's tools offer, and byte-built files for what
// they do not) import through the program's filters as an independent decoder reads them. Each file
// is compared on its own; the test names every file that is refused or differs, and prints how many
// of the set import and match.
#include "tests/filters/filterfixture.h"
#include "tests/filters/referencepicture.h"
#include "tests/support/program.h"

#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Writes the set of the format into a folder of its own; the file names, sorted.
std::vector<std::string> writeVariedFiles(const std::string& format, const std::string& folder)
{
    std::string output;
    const std::string script = std::string(VISTELLE_TEST_DATA) + "/filters/variedfiles.py";
    EXPECT_EQ(testing_support::RunProgram({"/usr/bin/python3", script, format, folder}, &output, true), 0) << output;
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The pictures a byte-built file holds, for the forms no independent reader takes.
            if (name[0] == '.' || name.find(".expected.") != std::string::npos) continue;
            names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0;
}

struct VariedSet {
    const char* format;
    // Per colour component: what the decoders may differ by for the file, by its name.
    int (*tolerance)(const std::string& name);
};

class VariedFiles : public FilterTest, public ::testing::WithParamInterface<VariedSet> {};

TEST_P(VariedFiles, ImportAsTheIndependentDecoderReadsThem)
{
    if (!ReferenceDecoderInstalled()) GTEST_SKIP() << "Debian's python3 with Pillow (python3-pil) is not installed";
    startProgramFilters();
    const std::string folder = m_folder + "/" + GetParam().format;
    const std::vector<std::string> names = writeVariedFiles(GetParam().format, folder);
    ASSERT_GE(names.size(), 30u);
    size_t matched = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name, expected = path + ".expected.png";
        ComparedPicture reference;
        std::string why;
        if (!ReferencePicture(exists(expected) ? expected : path, &reference, &why)) {
            ADD_FAILURE() << "the independent decoder cannot read it: " << why;
            continue;
        }
        ImportResult r = import(platform::PathFromHost(path));
        if (r.result != 1 || !r.image) {
            ADD_FAILURE() << "refused, error " << std::hex << r.errorCode;
            continue;
        }
        why = ComparePictures(PictureOfImport(r.image, r.drawn.image), reference, GetParam().tolerance(name));
        EXPECT_EQ(why, "");
        if (why.empty()) ++matched;
    }
    std::printf("%s: %zu of %zu files import and match\n", GetParam().format, matched, names.size());
}

std::string setName(const ::testing::TestParamInfo<VariedSet>& info) { return info.param.format; }

INSTANTIATE_TEST_SUITE_P(
    Sets, VariedFiles,
    ::testing::Values(
        // 5- and 4-bit channels widen to 8 bits by shifting or by scaling.
        VariedSet{"bmp", [](const std::string& name) { return name.find("-16-") != std::string::npos ? 17 : 0; }},
        VariedSet{"gif", [](const std::string&) { return 0; }},
        // JPEG decoders round differently.
        VariedSet{"jpeg", [](const std::string&) { return 2; }},
        // 12-bit samples narrow to 8 bits by rounding or by cutting.
        VariedSet{"tiff", [](const std::string&) { return 1; }},
        // Composing over white rounds in its own way.
        VariedSet{"png", [](const std::string&) { return 1; }}),
    setName);

} // namespace
