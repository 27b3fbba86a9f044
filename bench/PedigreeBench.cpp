// A pedigree chart over a generated family of 30 generations whose lines keep meeting
// (pedigree collapse): each generation holds `width` couples, and every person's parents are a
// couple of the generation above chosen at random, so most ancestors are reached on many
// lines. Reports the "Chart pages" step alone for the compressed and the wide layout: its
// seconds and the boxes drawn.
#include "bench/BenchSite.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr int Generations = 30;

// The project's description: person numbers from 1, generation g (0 the subject's) holding
// couples 2 * width people; person 1 is the subject.
std::string FamilyDescription(int width) {
    std::mt19937 random(1234);
    std::ostringstream text;
    text << "project pedigree\nversion 9.05\nformat vfp\nnames lower\n\n"
            "table D\ncolumns DSID | DSNAME\n1 | Pedigree\n\n"
            "table $\ncolumns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | DSID\n";
    const int perGeneration = 2 * width;
    auto first = [&](int generation) { return 1 + generation * perGeneration; };
    for (int g = 0; g < Generations; ++g) {
        std::uniform_int_distribution<int> couple(0, width - 1);
        for (int i = 0; i < perGeneration; ++i) {
            const int person = first(g) + i;
            int father = 0;
            int mother = 0;
            if (g + 1 < Generations) {
                const int c = couple(random);
                father = first(g + 1) + 2 * c;
                mother = father + 1;
            }
            text << person << " | " << person << " | " << father << " | " << mother << " | "
                 << (i % 2 == 0 ? "M" : "F") << " | N | 1\n";
        }
    }
    text << "\ntable N\ncolumns RECNO | NPER | ALTYPE | PRIMARY | DSID | STYLEID | SRNAMESORT | "
            "GVNAMESORT | SRNAMEDISP\n";
    for (int p = 1; p <= Generations * perGeneration; ++p)
        text << p << " | " << p << " | 8 | T | 1 | 1 | Lind, Person " << p << " | Person " << p
             << " Lind | Lind, Person " << p << "\n";
    text << "\ntable ND\ncolumns UID | VALUE | DSID\n1 | Lind | 0\n";
    for (int p = 1; p <= Generations * perGeneration; ++p)
        text << p + 1 << " | Person " << p << " | 0\n";
    text << "\ntable NPV\ncolumns RECNO | UID | TYPE | DSID\n";
    for (int p = 1; p <= Generations * perGeneration; ++p)
        text << p << " | " << p + 1 << " | 3 | 0\n" << p << " | 1 | 5 | 0\n";
    text << "\ntable NPT\ncolumns ID | TYPE | VALUE | SYSTEM | DSID\n"
            "1 | 1 | Title | T | 0\n2 | 1 | Prefix | T | 0\n3 | 1 | GivenName | T | 0\n"
            "4 | 1 | SurnamePrefix | T | 0\n5 | 1 | Surname | T | 0\n6 | 1 | Suffix | T | 0\n"
            "7 | 1 | OtherName | T | 0\n8 | 1 | SortSurname | T | 0\n9 | 1 | SortGiven | T | 0\n"
            "\ntable ST\ncolumns STYLEID | STYLENAME | ST_TYPE | GROUP | ST_OUTPUT | SRNAMESORT | "
            "SRNAMEDISP | GVNAMESORT | GVNAMEDISP | DSID | ST_DISPLAY\n"
            "1 | Standard name | N | N | [GIVENNAME] [SURNAME] | [SURNAME], [GIVENNAME] | "
            "[SURNAME], [GIVENNAME] | [GIVENNAME] [SURNAME] | [GIVENNAME] [SURNAME] | 0 | "
            "GivenName, Surname\n";
    return text.str();
}

std::string ProjectFolder(int width) {
    const std::string folder =
        (BenchProject::WorkFolder() / ("pedigree-" + std::to_string(width))).string();
    if (!std::filesystem::exists(folder + "/pedigree__.pjc"))
        TMGFixture::WriteProject(TMGFixture::ParseDescription(FamilyDescription(width), "pedigree"),
                                 folder);
    return folder;
}

// The sample site file over the project with one unlimited pedigree of person 1.
std::string SiteWithPedigree(const std::string& name, int width, const std::string& subtype) {
    return BenchSite::SiteFile(
        name, {{"Database", ProjectFolder(width) + "/pedigree__.pjc"}},
        "<item t=\"Chart\" st=\"" + subtype +
            "\" id=\"ui90\"><title>Ancestors of [P]</title><url>ancestors</url>"
            "<enabled>1</enabled><subjectid>1</subjectid><generations>Unlimited"
            "</generations><box-width>150</box-width><box-height>40</box-height>"
            "<connector-width>20</connector-width><connector-offset>10</connector-offset>"
            "<box-lifespan-option>Lifespan on second line</box-lifespan-option></item>");
}

void Pedigree(benchmark::State& state, const std::string& subtype) {
    const int width = static_cast<int>(state.range(0));
    const std::string sdfPath =
        SiteWithPedigree("bench-pedigree-" + std::to_string(width), width, subtype);
    BenchSite::MeasureChartPages(state, sdfPath, "ancestors.htm", "class=\"cbp ");
}

void CompressedPedigree(benchmark::State& state) {
    Pedigree(state, "Pedigree (Comp)");
}
void WidePedigree(benchmark::State& state) {
    Pedigree(state, "Pedigree (Wide)");
}

} // namespace

BENCHMARK(CompressedPedigree)->Arg(2)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WidePedigree)->Arg(2)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
