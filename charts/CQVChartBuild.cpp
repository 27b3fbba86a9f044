/*
 * Sets up the state shared by one build's charts, giving box dates and tooltip dates separate
 * formatters.
 */
#include "charts/CQVChartBuild.h"

#include "tmg/CTMGDate.h"

#include <utility>

CQVChartBuild::CQVChartBuild(IBuildContext& build, Services services)
    : ChartBoxDate(std::make_shared<CTMGDate>()), ChartTipDate(std::make_shared<CTMGDate>()),
      m_build(build), m_services(std::move(services)) {}

CQVChartBuild::~CQVChartBuild() = default;
