// Thumbnails are made one after another during a build, for every picture of a site: a site
// with a thousand photos must not spend minutes on them. Measures whole thumbnails (read,
// shrink, write, name, file times) of camera-sized JPEGs on one thread.
#include "media/CQVThumbnail.h"
#include "platform/image/ImageInfoReader.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PhotoCount = 1000;

fs::path BenchFolder() {
    return fs::path(QV_BINARY_DIR) / "bench-data" / "thumbnails";
}

// 3000 by 2000 JPEGs with smooth content and some detail, as photos have; written once into
// the build folder and reused by later runs.
std::vector<std::string> Photos() {
    const fs::path folder = BenchFolder() / "photos";
    fs::create_directories(folder);
    const ImageInfoReader reader; // starts libvips
    std::vector<std::string> paths;
    for (int i = 0; i < PhotoCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%04d.jpg", i);
        const fs::path path = folder / name;
        paths.push_back(path.string());
        if (fs::exists(path))
            continue;
        VipsImage* bands[3] = {};
        VipsImage* joined = nullptr;
        bool ok = true;
        for (int b = 0; b < 3 && ok; ++b)
            ok = vips_sines(&bands[b], 3000, 2000, "hfreq", 0.3 + 0.1 * b + 0.001 * i, "vfreq",
                            0.7 - 0.1 * b, "uchar", TRUE, nullptr) == 0;
        ok = ok && vips_bandjoin(bands, &joined, 3, nullptr) == 0;
        const std::string temporary = path.string() + ".part";
        ok = ok && vips_jpegsave(joined, temporary.c_str(), nullptr) == 0;
        for (VipsImage* band : bands)
            if (band)
                g_object_unref(band);
        if (joined)
            g_object_unref(joined);
        if (!ok)
            std::abort();
        fs::rename(temporary, path);
    }
    return paths;
}

void ThumbnailsOfLargeJpegs(benchmark::State& state) {
    const std::vector<std::string> photos = Photos();
    vips_concurrency_set(1);
    const fs::path output = BenchFolder() / "site";
    for (auto _ : state) {
        fs::remove_all(output);
        CQVThumbnail thumbnail(output);
        for (const std::string& photo : photos) {
            const std::string name = thumbnail.MakeThumbnail(photo, thumbnail.NewID(), 100, 100);
            if (name.empty())
                std::abort();
        }
    }
    state.counters["ms_per_thumbnail"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * PhotoCount / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ThumbnailsOfLargeJpegs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
