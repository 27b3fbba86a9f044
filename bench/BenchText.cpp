// Text helpers on the path of every page: replace, XML values, JavaScript strings, the builder.
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"

#include <benchmark/benchmark.h>

namespace {

std::string SamplePage() {
    std::string page;
    for (int i = 0; i < 500; ++i)
        page += "<p>John Smith was born in Leeds, Yorkshire, England on 3 May 1850.</p>\r\n"
                "<p>Müller married Zoë in 東京 [[sources]] &amp; more.</p>\r\n";
    return page;
}

void ReplaceExact(benchmark::State& state) {
    const CStrings strings;
    std::string page = SamplePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(strings.Replace(page, "[[sources]]", "<a href=\"s.htm\">S</a>"));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(ReplaceExact);

void ReplaceIgnoringCase(benchmark::State& state) {
    const CStrings strings;
    std::string page = SamplePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            strings.Replace(page, "LEEDS", "Leeds", 1, CStrings::AllMatches, true));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(ReplaceIgnoringCase);

void PersonEntryXml(benchmark::State& state) {
    CStringBuilder builder;
    builder.ChunkSize(16384);
    builder.Indent(true);
    for (auto _ : state) {
        builder.Clear();
        builder.OpenElement("person", "id=\"5\"");
        for (int i = 0; i < 50; ++i) {
            builder.OpenElement("event");
            builder.Element("date", "3 May 1850");
            builder.Element("place", "Leeds, Yorkshire, England");
            builder.Element("text", "Born to <i>Mary</i> & John Müller");
            builder.CloseElement("event");
        }
        builder.CloseElement("person");
        benchmark::DoNotOptimize(builder.Text().data());
    }
}
BENCHMARK(PersonEntryXml);

void SearchDataStrings(benchmark::State& state) {
    const CStrings strings;
    std::string page = SamplePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(strings.JSEscape(page));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(SearchDataStrings);

} // namespace

BENCHMARK_MAIN();
