#include "print/system_paper.h"

#include "console/paper_settings.h"

std::optional<Paper> system_paper()
{
    PaperSettings s = paper_settings();
    if (!s.locale.empty())
        if (std::optional<Paper> p = locale_paper(s.locale))
            return p;
    if (s.papersize_file)
        return papersize_file_paper(*s.papersize_file);
    // Windows's regional format names other papers too; they are not printed on.
    switch (s.windows_paper) {
    case 1:
        return Paper::letter;
    case 5:
        return Paper::legal;
    case 9:
        return Paper::a4;
    default:
        return std::nullopt;
    }
}
