// Image facts are read for every picture and exhibit of a site: the cost must not grow with
// the picture's pixel count, since only the header and the metadata are read.
#include "platform/image/ImageInfoReader.h"

#include <benchmark/benchmark.h>
#include <exiv2/exiv2.hpp>
#include <vips/vips.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A photo-sized JPEG with EXIF and IPTC texts, written once into a private folder.
class SamplePhoto {
public:
    SamplePhoto() {
        std::string pattern = (fs::temp_directory_path() / "qv-bench-image-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        m_path = (m_folder / "photo.jpg").string();
        ImageInfoReader::StartLibraries();
        VipsImage* noise = nullptr;
        if (vips_gaussnoise(&noise, 3000, 2000, nullptr) != 0 ||
            vips_jpegsave(noise, m_path.c_str(), nullptr) != 0)
            std::abort();
        g_object_unref(noise);
        auto image = Exiv2::ImageFactory::open(m_path);
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.ImageDescription"] = "The family at the farm, summer 1931";
        exif["Exif.Image.Model"] = "Box Camera 3";
        image->setExifData(exif);
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Caption"] = "The family at the farm";
        iptc["Iptc.Application2.Byline"] = "Jo Photographer";
        image->setIptcData(iptc);
        image->writeMetadata();
    }
    ~SamplePhoto() { fs::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_folder;
    std::string m_path;
};

void ReadAllFacts(benchmark::State& state) {
    const SamplePhoto photo;
    const ImageInfoReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.Read(photo.Path()));
}
BENCHMARK(ReadAllFacts);

void ReadHeaderOnly(benchmark::State& state) {
    const SamplePhoto photo;
    const ImageInfoReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.ReadHeader(photo.Path()));
}
BENCHMARK(ReadHeaderOnly);

} // namespace

BENCHMARK_MAIN();
