// Thumbnails are made one after another during a build, for every picture of a site: a site
// with a thousand photos must not spend minutes on them. Measures whole thumbnails (read,
// shrink, write, name, file times) of camera-sized JPEGs on one thread.
#include "media/CQVThumbnail.h"
#include "platform/image/ImageInfoReader.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <chrono>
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

// 3000 by 2000 JPEGs with smooth shapes and fine grain, as photos have; written once into
// the build folder and reused by later runs.
std::vector<std::string> Photos() {
    const fs::path folder = BenchFolder() / "photos";
    fs::create_directories(folder);
    ImageInfoReader::StartLibraries();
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
        // Grain, so the files hold as much detail to decode as camera photos (about 1 MB).
        VipsImage* grain = nullptr;
        VipsImage* photo = nullptr;
        ok = ok && vips_gaussnoise(&grain, 3000, 2000, "sigma", 6.0, "mean", 0.0, nullptr) == 0;
        ok = ok && vips_add(joined, grain, &photo, nullptr) == 0;
        const std::string temporary = path.string() + ".part";
        ok = ok && vips_jpegsave(photo, temporary.c_str(), nullptr) == 0;
        for (VipsImage* image : {grain, photo})
            if (image)
                g_object_unref(image);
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
    double milliseconds = 0;
    for (auto _ : state) {
        fs::remove_all(output);
        CQVThumbnail thumbnail(output);
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& photo : photos) {
            const std::string name = thumbnail.MakeThumbnail(photo, thumbnail.NewID(), 100, 100);
            if (name.empty())
                std::abort();
        }
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["ms_per_thumbnail"] =
        milliseconds / (static_cast<double>(state.iterations()) * PhotoCount);
}
BENCHMARK(ThumbnailsOfLargeJpegs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
