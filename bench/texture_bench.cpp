// Texture rendering: each texture of the shipped styles file rendered as a 256 x 256 tile, the
// size a texture fill is rendered at when it is applied or loaded, from the record through the
// library files and the engine call to the image. The program renders such a tile while the
// user waits (the fill page's Apply, opening a presentation), so the goal is 50 ms a tile.
//
// Run pinned to one core in a Release build, e.g. `taskset -c 3 build-rel/bench/bench_texture`.
#include "bench/benchmedians.h"
#include "fills/texture.h"
#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "imaging/imgimage.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kGoalMs = 50.0;
constexpr LONG kTile = 256;

// A configuration whose custom folder holds a copy of the shipped styles file.
bool setUpConfiguration()
{
    char pattern[] = "/tmp/bench_texture_XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    std::string root = pattern;
    std::filesystem::create_directories(root + "/config");
    std::filesystem::create_directories(root + "/custom");
    std::filesystem::copy_file(std::string(VISTELLE_SOURCE_DIR) + "/data/custom/orvextsl.txr",
                               root + "/custom/orvextsl.txr");
    setenv("VISTELLE_REGISTRY", (root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (root + "/home").c_str(), 1);
    platform::RegistryReload();
    std::ofstream(root + "/config/orvexapp.ini")
        << "[Config]\r\nCustomDir=" << platform::PathFromHost(root + "/custom") << "\r\n";
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    return CfgSeedConfigDir(platform::PathFromHost(root + "/config").c_str()) == 1 && TxrStartup() == 1;
}

void renderTile(benchmark::State& state, int texture)
{
    TextureRecord record = {};
    if (!TxrChooseTexture(&record, texture)) {
        state.SkipWithError("the texture cannot be chosen");
        return;
    }
    for (auto _ : state) {
        ImgImage* image = TxrRenderTile(&record, kTile, kTile);
        if (!image) {
            state.SkipWithError("the texture did not render");
            return;
        }
        ImgDestroy(image);
    }
}

} // namespace

int main(int argc, char** argv)
{
    MemInit();
    if (!setUpConfiguration()) {
        std::fprintf(stderr, "the benchmark's configuration could not be set up\n");
        return 1;
    }
    BenchInitializeWithMedians(argc, argv);
    const std::vector<std::string> textures = TxrTextureNames("");
    for (size_t i = 0; i < textures.size(); ++i)
        benchmark::RegisterBenchmark(("Tile256/" + textures[i]).c_str(),
                                     [i](benchmark::State& s) { renderTile(s, static_cast<int>(i)); })
            ->Unit(benchmark::kMillisecond);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-40s %10s %6s\n", "texture (median CPU ms, 256 x 256)", "ours", "goal");
    bool met = true;
    for (const std::string& name : textures) {
        double ms = reporter.Median("Tile256/" + name);
        std::printf("%-40s %10.2f %6.0f %s\n", name.c_str(), ms, kGoalMs, ms >= 0 && ms <= kGoalMs ? "met" : "MISSED");
        met = met && ms >= 0 && ms <= kGoalMs;
    }
    return met ? 0 : 1;
}
