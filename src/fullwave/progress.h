// The progress of a full-wave run, from the status lines that the engine
// prints every few seconds ("[@ 1m52s] Timestep: 23425 || Speed: ... ||
// Energy: ~1.2e-18 (-25.30dB)"): the timesteps done, how far the field's
// energy has fallen from its peak, and the time left until it has fallen
// to the end criterion, from the rate of that fall. Seconds, dB. Pure.
#pragma once

#include <optional>
#include <string>

struct EngineStatus {
    long timestep = 0;
    double energy_dB = 0;  // below the peak so far: 0 or negative
};

std::optional<EngineStatus> parse_engine_status(const std::string& line);

class ProgressEstimate {
public:
    // `end_dB` negative (the criterion), `max_timesteps` the engine's cap.
    ProgressEstimate(double end_dB, long max_timesteps) : end_dB_(end_dB), max_timesteps_(max_timesteps) {}
    void add(double seconds, const EngineStatus& status);
    // Negative while the energy has not yet begun to fall.
    double seconds_left() const;
    const EngineStatus& last() const { return last_; }

private:
    double end_dB_;
    long max_timesteps_;
    EngineStatus last_;
    double last_seconds_ = 0;
    double start_seconds_ = -1;  // when the fall began
    double start_dB_ = 0;
    double seconds_per_step_ = 0;
};

// "timestep 12345, energy -23.4 dB, about 1 min 20 s left".
std::string progress_text(const ProgressEstimate& p);
// "1 min 20 s", "45 s", "1 h 02 min".
std::string duration_text(double seconds);
