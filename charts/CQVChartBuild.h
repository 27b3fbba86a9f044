#pragma once

#include "charts/CQVChartTable.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CTMGFlagFilter.h"
#include "pages/PageWriterContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGroupFile;
class CQVNameLifespan;
class CTMGDate;
class CTMGEventLoader;
class CTMGPersonNumbers;
class IBuildContext;

// What the chart makers of one build share: the build's loaders and page objects, and the
// state of the chart in progress (its number, generation limit, duplicate rule, flag filter,
// date formatters and the next box anchor of the page). The site build makes one per build;
// the work table in it lives as long as the build, because person entries read it.
class CQVChartBuild {
public:
    // A dated event of a person as his page lists it, with its sentence for him.
    struct PersonEvent {
        std::string Date; // the TMG date value
        std::string Sentence;
    };
    struct Services {
        // The build's page context: the page object of chart pages, the footnotes (each chart
        // page gets its own; none without sources), the people filter, the project and its
        // loaders (events for the descendant charts; tag types, whose labels name a parent who
        // is not the recorded father or mother).
        PageWriterContext Context;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        // The writer of the build's pages.
        std::shared_ptr<CGroupFile> PageFile;
        // Text the user typed in the site file, as page text (a chart page's "contents").
        std::function<std::string(const std::string&)> FormatUserText;
        // A TMG memo (a name with its codes) as page text.
        std::function<std::string(const std::string&)> FormatMemo;
        // The memo of the event the loader stands on, for the person, as page text.
        std::function<std::string(int32_t, CTMGEventLoader&, const std::string&)> FormatEventMemo;
        // A name through the sentence formatter (the subject's name in a title).
        std::function<std::string(const std::string&)> FormatText;
        // A new name-and-lifespan writer for chart boxes (its services are the build's).
        std::function<std::unique_ptr<CQVNameLifespan>()> NewNameLifespan;
        LinkSettings Links;
        // The address of a person's page; "" when the person has none (imported charts).
        std::function<std::string(int32_t person)> PersonPage_HREF;
        // A colour setting with theme references resolved; the text itself when unset.
        std::function<std::string(const std::string&)> GetColor;
        // The events of the person with that TMG ID in the order of his page, each with its
        // sentence (pronouns off); nothing when there is no such person.
        std::function<std::optional<std::vector<PersonEvent>>(int32_t)> PersonEvents;
    };

    CQVChartBuild(IBuildContext& build, Services services);
    ~CQVChartBuild();
    CQVChartBuild(const CQVChartBuild&) = delete;
    CQVChartBuild& operator=(const CQVChartBuild&) = delete;

    IBuildContext& Build() { return m_build; }
    const Services& Svc() const { return m_services; }

    // The next box anchor number of the page being built: 0 on a chart page, 1 at the start
    // of a custom page, continued by every chart placed on the page.
    int32_t ChartAnchorNumber = 0;
    // False while the charts are drawn only for the work table: their pages and files are
    // written by another process.
    bool WritePages = true;
    // Published for the chart in progress by the chart options.
    int32_t ChartNumber = 0;
    bool ChartSuppressDuplicates = false;
    // Generations + 1, or 501 for unlimited: a person whose generation would reach it gets no
    // box.
    int32_t ChartGenerationLimit = 501;
    bool ChartContinueExcluded = false;
    // The flag filter of the chart in progress; consulted only when the chart names a flag.
    CTMGFlagFilter FlagFilter;
    // The date formatters of chart boxes and chart tooltips.
    std::shared_ptr<CTMGDate> ChartBoxDate;
    std::shared_ptr<CTMGDate> ChartTipDate;
    CQVChartTable Table;

private:
    IBuildContext& m_build;
    Services m_services;
};
