// The paper that the PDFs are laid out for: A4, Letter or Legal, as the
// user's settings name it. Every sheet keeps to the area that A4 and
// Letter share, so Legal is a Letter-wide sheet with room to spare at the
// top. Sizes in mm.
#pragma once

#include <optional>
#include <string>

enum class Paper { a4, letter, legal };

// What the settings made of the paper: the paper, and the PAPERSIZE value
// that named none of the three (empty when there was none); the caller
// says once that the PDFs are A4 instead.
struct PaperSetting {
    Paper paper = Paper::a4;
    std::string unknown_papersize;
};

// A paper's name as a setting gives it ("a4", "Letter", "LEGAL").
std::optional<Paper> named_paper(const std::string& name);

// The paper of a locale as the C library's LC_PAPER data has it: Letter
// for a territory that uses it, else A4; none for a locale without a
// territory ("C", "POSIX").
std::optional<Paper> locale_paper(const std::string& locale);

// The first word of /etc/papersize's text, past its comment lines; none
// when it names no paper of the three.
std::optional<Paper> papersize_file_paper(const std::string& text);

// PAPERSIZE first (set and not empty), then what the system says, then A4.
PaperSetting paper_from(const char* papersize, std::optional<Paper> system);

// The user's paper: PAPERSIZE, then the system's own setting.
PaperSetting user_paper();

// The line that says a PAPERSIZE named no paper the PDFs have, without
// its line end: "PAPERSIZE=junk is not A4, Letter or Legal: the PDF is A4".
std::string unknown_papersize_line(const PaperSetting& s);

const char* paper_name(Paper p);  // "A4", "Letter", "Legal"
double paper_width(Paper p);      // mm
double paper_height(Paper p);     // mm
