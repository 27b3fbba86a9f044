/*
 * Turns a build's status texts into a step and its count: a text equal to a step name starts that
 * step, one with a count updates it, and others change nothing.
 */
#include "ui/model/CBuildProgress.h"

#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVProgressLine.h"

#include <algorithm>

void CBuildProgress::Start() {
    *this = CBuildProgress();
}

void CBuildProgress::Take(const std::string& status) {
    if (m_stopped)
        return;
    const auto& steps = CQVBuild::StepNames();
    if (auto step = std::find(steps.begin(), steps.end(), status); step != steps.end()) {
        m_step = status;
        m_stepNumber = static_cast<int>(step - steps.begin()) + 1;
        m_count = m_total = 0;
        return;
    }
    int64_t count = 0;
    int64_t total = 0;
    // A count that arrives before the first step belongs to none and is ignored.
    if (!m_step.empty() && CQVProgressLine::ParseCount(status, count, total)) {
        m_count = count;
        m_total = total;
    }
}

int CBuildProgress::StepCount() {
    return static_cast<int>(CQVBuild::StepNames().size());
}
