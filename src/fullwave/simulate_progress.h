// The progress of a full-wave run on the error stream: one line redrawn
// at most once a second on a terminal (the engine's timestep, the fall of
// its field's energy and the time left, or the phase after it), and only
// the first and the last line when the stream is piped.
#pragma once

#include "fullwave/progress.h"

#include <chrono>
#include <ostream>
#include <string>

class SimulateProgress {
public:
    // `end_dB` and `max_timesteps` are the run's end criterion and cap.
    SimulateProgress(std::ostream& err, bool terminal, double end_dB, long max_timesteps)
        : err_(err), terminal_(terminal), estimate_(end_dB, max_timesteps)
    {
    }
    void start(const std::string& what);
    // A status line of the engine's.
    void status(const EngineStatus& s);
    // A phase after the stepping ("computing the far field").
    void phase(const std::string& what);
    // Redraws the line if a second has passed.
    void tick();
    // The last line, kept.
    void finish(const std::string& what);
    // The redrawn line wiped, for other lines to follow.
    void clear();
    double elapsed() const;
    const EngineStatus& last() const { return estimate_.last(); }

private:
    void show(const std::string& text);
    std::ostream& err_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    ProgressEstimate estimate_;
    bool engine_ = false;
    std::string phase_;
    double shown_ = -10;
};
