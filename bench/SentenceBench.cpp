// Sentences per second of the sentence engine over typical TMG templates: a build formats
// several sentences for each of 100,000 people.
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A handler with fixed values that needs no tag, person or witness list, so the benchmark can pass
// null for them and measure the formatting rather than data loading.
class Values : public ITMGSV {
public:
    int32_t ErrorCount() const override { return 0; }
    void SetErrorCount(int32_t) override {}
    std::string GetPrefix() const override { return m_prefix; }
    void SetPrefix(const std::string& prefix) override { m_prefix = prefix; }
    // The index is the variable's position in GetVariables, from 0 to 4: index 1 is D and gives
    // "on 1 May 1850". The two lists must keep the same order and length.
    std::string GetValue(const CTMGTag*, const std::string&, int16_t index, bool conditional,
                         bool) override {
        static const char* const values[] = {"John Smith\x01", "on 1 May 1850",
                                             "St. Louis, Missouri\x01", "a short note", ""};
        // The prefix belongs to the latest value: one space for a conditional one, otherwise
        // nothing. The next call overwrites it.
        m_prefix.assign(conditional ? 1 : 0, ' ');
        return values[index];
    }
    std::vector<std::string> GetVariables() const override { return {"P", "D", "L", "M", "E"}; }
    std::string Name() const override { return "Values"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

private:
    std::string m_prefix;
};

void FormatSentences(benchmark::State& state) {
    CTMGSVD dispatcher;
    auto codes = std::make_shared<CTMGSVHPrinterCodes>();
    codes->SetHTMLMode(true);
    codes->LoadCodes(false);
    dispatcher.AddHandler(std::make_shared<Values>());
    dispatcher.AddHandler(codes);
    CTMGSentenceFormat engine;
    // The engine is given a plain pointer. The dispatcher is declared first and therefore
    // destroyed last, so it outlives the engine.
    engine.SetDispatcher(&dispatcher);
    const std::vector<std::string> templates = {
        "[P] was born <[D]> <in [L]>",
        "[P] died <[D]> <in [L]>[:NP:]",
        "[P] <was|were> married <[D]> <[L]> <[E]>",
        "[+][P] lived <in [L]> [BOLD:]<[M]>[:BOLD][HID:]private[:HID]",
    };
    int64_t count = 0;
    for (auto _ : state) {
        for (const std::string& sentence : templates)
            benchmark::DoNotOptimize(
                engine.FormatSentence(nullptr, sentence, false, nullptr, false));
        // Counts sentences, not passes: 1,000 passes over the four templates make 4,000. The rate
        // counter below divides this by the measured time.
        count += static_cast<int64_t>(templates.size());
    }
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}
BENCHMARK(FormatSentences);

} // namespace

BENCHMARK_MAIN();
