// The paper that the PDFs are laid out for: A4 or Letter, as the user's
// settings name it. Sizes in mm.
#pragma once

#include <string>

enum class Paper { a4, letter };

// The paper as Debian's paper tools read it: PAPERSIZE, then the LC_PAPER
// locale (LC_ALL, LC_PAPER, LANG: a territory that uses Letter), then the
// first word of /etc/papersize; Letter only when one of them says so.
Paper user_paper();
// The same from the given settings (null for one not set).
Paper paper_from(const char* papersize, const char* lc_all, const char* lc_paper, const char* lang,
                 const std::string& etc_papersize);

double paper_width(Paper p);   // mm
double paper_height(Paper p);  // mm
