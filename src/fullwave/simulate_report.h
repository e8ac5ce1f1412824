// The `simulate` command's report on the console's standard output: the
// feed as modelled, the full wave's figures beside the reference's (the
// aperture model, or a choke's table) and, with a dish, both patterns'
// dish efficiencies; and the plot's titles. Lengths in the template's own
// units, whatever the menu's are.
#pragma once

#include "fullwave/feed_model.h"
#include "fullwave/fullwave_results.h"
#include "fullwave/simulate_command_line.h"
#include "fullwave/simulate_input.h"
#include "pattern/feed_analysis.h"
#include "pattern/offset_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// "1.23 M": a count of cells in millions.
std::string millions(std::size_t cells);

// The summary: `full` the full wave's analysis, `reference` the aperture
// model's or the table's (none: its column shows "-"); the dishes given
// with --fd.
void write_simulate_summary(const SimulateDesign& d, const SimulateRequest& r, const FullWaveModel& model,
                            const FullWaveResult& result, const FeedAnalysis& full, const FeedAnalysis* reference,
                            const DishReport* full_dish, const DishReport* reference_dish);

// The offset dish lit by the full wave's pattern and, if there is one, the
// reference's.
void write_simulate_offset(const SimulateRequest& r, const OffsetReport& full, const OffsetReport* reference);

// The plot's title, and its subtitle in `subtitle`.
// With --launcher: the launcher modelled, |S11| at its coax over the
// run's frequencies (0.95 to 1.05 of the centre) and the band of 20 dB or
// better beside the tables' own.
void write_simulate_launcher(const SimulateDesign& d, const FullWaveModel& model, const FullWaveResult& result);

// The band round `centre` (MHz) where |S11| is -20 dB or better, its edges
// straight in dB between the samples; none where the centre's sample is
// short of it. `at_ends`: the band reaches the first or last sample.
std::optional<std::pair<double, double>> band_20dB(const std::vector<double>& freq, const std::vector<double>& s11_dB,
                                                   double centre, bool& at_ends);

std::string simulate_plot_title(const SimulateDesign& d, const SimulateRequest& r, std::string& subtitle);
