#include "feeds/choke_catalogue.h"

#include "feeds/embedded_files.h"

const std::vector<ChokeTable>& shipped_chokes(std::vector<std::string>* problems)
{
    static std::vector<std::string> refused;
    static const std::vector<ChokeTable> tables = [] {
        std::vector<ChokeTable> t;
        for (const EmbeddedFile& f : shipped_choke_tables()) {
            std::string why;
            if (auto table = read_choke_table(f.name, f.text, why))
                t.push_back(*table);
            else
                refused.push_back(std::string(f.name) + ": " + why);
        }
        return t;
    }();
    if (problems)
        *problems = refused;
    return tables;
}

ChokeChoice choose_choke(const std::vector<ChokeTable>& tables, double f_over_D)
{
    ChokeChoice best;
    for (const ChokeTable& t : tables) {
        ChokeFit fit = choke_fit(choke_pattern(*t.at(1.0)), f_over_D);
        if (!best.table || fit.dish.aperture > best.fit.dish.aperture) {
            best.table = &t;
            best.fit = fit;
        }
    }
    return best;
}
