#pragma once

#include <cstdint>
#include <string>

// How far a build run from the window has come, read from the texts it shows in the status
// line: a step's name starts the step ("Person pages"), and a text that ends with "N of M"
// ("Person page 12 of 400") tells how far the step is. The window's progress bar shows the
// step and its count, or that the step is busy when it gives none.
class CBuildProgress {
public:
    void Start();
    // Takes a status text of the running build.
    void Take(const std::string& status);
    // The user asked the build to stop: from now on the progress stays where the build was,
    // whatever the build's clean-up shows while it ends (such as the removal of the previous
    // site with its own count).
    void Stop() { m_stopped = true; }

    // The step running, "" before the first.
    const std::string& Step() const { return m_step; }
    // The step's count so far and its total; total 0 while the step gives no count.
    int64_t Count() const { return m_count; }
    int64_t Total() const { return m_total; }
    // The step's number from 1 and the number of steps a build has.
    int StepNumber() const { return m_stepNumber; }
    static int StepCount();

private:
    std::string m_step;
    int m_stepNumber = 0;
    int64_t m_count = 0;
    int64_t m_total = 0;
    bool m_stopped = false;
};
