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

// The engine's own time for its steps, from its last words: "Time for
// 2548 iterations with 1364904.00 cells : 28.25 sec".
std::optional<double> stepping_seconds(const std::string& line);

// Where the time of one check went, seconds: reading the template and
// building the model; setting up (the driver's start, the engine's
// operator, everything of the run but the two below); the engine's
// stepping; the far field (with |S11| and writing the results); reading
// the results and writing the report.
struct TimeSplit {
    double model = 0, setup = 0, stepping = 0, far_field = 0, results = 0;
    double total() const { return model + setup + stepping + far_field + results; }
};

// The driver's own times, "quelmir-driver: seconds B R F": building the
// model, the engine's run (set-up and stepping) and the far field.
struct DriverTimes {
    double build = 0, run = 0, far_field = 0;
};
std::optional<DriverTimes> driver_times(const std::string& line);

// "86.4 s in all, 1.08 times the engine's stepping: model 0.01 s, set-up
// 5.2 s, stepping 80.1 s, far field 0.6 s, results and report 0.02 s".
std::string split_text(const TimeSplit& t);
