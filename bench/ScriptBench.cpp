// Script engine speed: expressions and code blocks against a host object, compiled once and
// evaluated many times, as a layout expanded for every page is.
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptHost.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Stands in for the site object of a real build with fixed answers, so the timings show the engine
// and the member lookup. Names are compared in lower case, although the scripts write Site.Title.
class BenchSite : public IScriptObject {
public:
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        if (name == "title")
            return ScriptVariant(m_title);
        if (name == "pagecount")
            return ScriptVariant(120);
        // Param(1) gives "value1"; without an argument the result is just "value".
        if (name == "param")
            return ScriptVariant("value" + (args.empty() ? std::string() : args[0].ToString()));
        // Nothing is returned after this call, so an unknown name has to leave the method through
        // the error.
        ScriptError::Throw(ScriptError::NoSuchMember);
    }
    // Lists the same names that GetMember answers; a new member has to be added in both places.
    bool HasMember(std::string_view name) const override {
        return name == "title" || name == "pagecount" || name == "param";
    }

private:
    std::string m_title = "The Smith Family";
};

class BenchPage : public IScriptObject {
public:
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        if (name == "textout") {
            m_output += args.empty() ? std::string() : args[0].ToString();
            // Page output is discarded once it passes 1,048,576 characters, so memory stays
            // bounded however many iterations the library chooses.
            if (m_output.size() > 1 << 20)
                m_output.clear();
            return {};
        }
        if (name == "title")
            return ScriptVariant("Person page");
        if (name == "pagenumber")
            return ScriptVariant(7);
        ScriptError::Throw(ScriptError::NoSuchMember);
    }

private:
    std::string m_output;
};

// The flag is true for Site alone, whose members the scripts also use without a qualifier: Title,
// PageCount and Param(1). Page members are written with their object.
void Register(ScriptHost& host) {
    host.AddObject("Site", std::make_shared<BenchSite>(), true);
    host.AddObject("Page", std::make_shared<BenchPage>(), false);
}

void Evaluate(benchmark::State& state, const char* expression) {
    ScriptHost host;
    Register(host);
    for (auto _ : state) {
        ScriptVariant value = host.Eval(expression);
        benchmark::DoNotOptimize(value);
    }
    // Errors are looked at after the loop, which keeps the check out of the measured time.
    if (host.Error().Number)
        state.SkipWithError(host.Error().Description.c_str());
    state.SetItemsProcessed(state.iterations());
}

void BM_EvalMember(benchmark::State& state) {
    Evaluate(state, "Site.Title");
}
BENCHMARK(BM_EvalMember);

void BM_EvalGlobalMember(benchmark::State& state) {
    Evaluate(state, "Title");
}
BENCHMARK(BM_EvalGlobalMember);

void BM_EvalExpression(benchmark::State& state) {
    // Evaluates to "The Smith Family (7 of 120)", with four member reads, one of them unqualified.
    Evaluate(state, "Site.Title & \" (\" & Page.PageNumber & \" of \" & PageCount & \")\"");
}
BENCHMARK(BM_EvalExpression);

// A 20-line code block as a template holds it: wrapped in Sub Main, added and run per page.
constexpr const char* Block = R"(Sub Main
  Dim i, total, text, parts
  total = 0
  For i = 1 To 10
    total = total + i * 2
  Next
  text = UCase(Left(Site.Title, 3)) & "-" & total
  If Len(text) > 5 Then
    Page.TextOut "<h1>" & Site.Title & "</h1>"
  Else
    Page.TextOut "<h2>" & Page.Title & "</h2>"
  End If
  parts = Split("a,b,c,d", ",")
  Select Case UBound(parts)
    Case 3
      Page.TextOut Join(parts, "|")
    Case Else
      Page.TextOut "?"
  End Select
  Page.TextOut FormatNumber(total / 3, 2) & Param(1)
End Sub)";

// Times the reset, the registration of new objects, the adding of the code and the run together.
// Set against BM_RunBlockOnly, it shows what the preparation costs.
void BM_AddCodeAndRunBlock(benchmark::State& state) {
    ScriptHost host;
    for (auto _ : state) {
        host.Reset();
        Register(host);
        host.AddCode(Block);
        host.Run("Main");
    }
    if (host.Error().Number)
        state.SkipWithError(host.Error().Description.c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddCodeAndRunBlock);

// Only Run is timed. Each run totals 110, so text is "THE-110", longer than 5, and the h1 branch
// is taken; UBound is 3, so "a|b|c|d" follows, then "36.67value1". The same page object collects
// this from every run until it clears itself.
void BM_RunBlockOnly(benchmark::State& state) {
    ScriptHost host;
    Register(host);
    host.AddCode(Block);
    for (auto _ : state)
        host.Run("Main");
    if (host.Error().Number)
        state.SkipWithError(host.Error().Description.c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunBlockOnly);

} // namespace

BENCHMARK_MAIN();
