/*
 * Writes a run's state to the error stream: start sets the clock that elapsed() counts from,
 * status and phase store what they are given, and tick decides whether it is drawn.
 */
#include "fullwave/simulate_progress.h"

void SimulateProgress::start(const std::string& what)
{
    start_ = std::chrono::steady_clock::now();
    if (terminal_)
        show("quelmir simulate: " + what);
    else
        err_ << "quelmir simulate: " << what << std::endl;
}

void SimulateProgress::status(const EngineStatus& s)
{
    estimate_.add(elapsed(), s);
    engine_ = true;
    tick();
}

void SimulateProgress::phase(const std::string& what)
{
    phase_ = what;
    tick();
}

void SimulateProgress::tick()
{
    // A status or phase that comes within a second of the last drawing is stored, and waits for a
    // later tick; a piped stream gets nothing from here.
    if (!terminal_ || elapsed() - shown_ < 1)
        return;
    std::string text = "quelmir simulate: " + duration_text(elapsed()) + ", ";
    text += phase_.empty() ? (engine_ ? progress_text(estimate_) : "setting up the model") : phase_;
    show(text);
}

void SimulateProgress::finish(const std::string& what)
{
    if (terminal_)
        err_ << "\r\033[K";
    err_ << "quelmir simulate: " << what << std::endl;
}

void SimulateProgress::clear()
{
    if (terminal_)
        err_ << "\r\033[K" << std::flush;
}

double SimulateProgress::elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SimulateProgress::show(const std::string& text)
{
    shown_ = elapsed();
    err_ << "\r" << text << "\033[K" << std::flush;
}
