#pragma once

#include <chrono>

// Elapsed time in milliseconds from a monotonic high-resolution clock.
class CTimingPC {
public:
    void Start() { m_start = Clock::now(); }
    // Milliseconds since Start; without Start, since the clock's origin.
    double ElapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start{};
};
