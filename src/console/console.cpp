#include "console/console.h"

#include "console/fd_input.h"
#include "console/keyboard.h"
#include "console/number_format.h"
#include "console/output_file.h"
#include "console/screen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <streambuf>

namespace {

bool is_white(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

char upper(int ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch);
}

// One decimal number, the whole of `w`: optional sign, digits, optional
// point and fraction (at least one digit in all), optional exponent with
// at least one digit. `whole` tells whether it had neither fraction nor
// exponent.
bool decimal_number(const std::string& w, bool& whole)
{
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < w.size() && is_digit(w[i]))
            ++i;
        return i - from;
    };
    whole = true;
    if (i < w.size() && (w[i] == '+' || w[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < w.size() && w[i] == '.') {
        whole = false;
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        whole = false;
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == w.size();
}

// A decimal comma, the way most of Europe writes 22.86: one comma, no
// point, and a number once the comma is a point.
bool decimal_comma(std::string w)
{
    auto comma = w.find(',');
    if (comma == std::string::npos || w.find(',', comma + 1) != std::string::npos
        || w.find('.') != std::string::npos)
        return false;
    w[comma] = '.';
    bool whole;
    return decimal_number(w, whole);
}

Console* current = nullptr;

}  // namespace

bool is_decimal_number(const std::string& text)
{
    bool whole;
    return decimal_number(text, whole);
}

// The characters of one decimal number as typed, and whether they had a
// fraction or an exponent (which a whole-number answer must not have).
struct Console::Token {
    std::string text;
    bool whole = true;
};

Console::Console(std::istream& in, std::ostream& out_stream, std::ostream& err_stream)
    : out(out_stream), err(err_stream), in_(in)
{
    err.tie(&out);
    out.imbue(general_numbers());
    err.imbue(general_numbers());
    starting_digits();
}

void Console::flush() { out.flush(); }

void Console::digits(int n) { out.precision(n); }

void Console::starting_digits()
{
    out.precision(first_digits);
    err.precision(first_digits);
}

int Console::peek()
{
    return in_.rdbuf()->sgetc();
}

int Console::get()
{
    return in_.rdbuf()->sbumpc();
}

void Console::skip_white()
{
    flush();
    int ch = peek();
    while (is_white(ch)) {
        get();
        ch = peek();
    }
    if (ch == std::char_traits<char>::eof())
        throw EndOfInput();
}

std::string Console::take_word()
{
    std::string word;
    while (peek() != std::char_traits<char>::eof() && !is_white(peek())) {
        int ch = get();
        if (word.size() <= max_text)
            word += static_cast<char>(ch);
    }
    return word;
}

void Console::refuse(const char* why)
{
    discard_line();
    out << " ERROR - " << why << " \n";
}

// Takes the whole next word and accepts it only when all of it is one
// decimal number: a number glued to other text ("22,86", "0.4in",
// "22.86.5") is refused where it was typed, so that no part of it can
// answer this prompt or the next one.
Console::Token Console::read_token(const std::string& prompt)
{
    for (;;) {
        out << prompt;
        skip_white();
        Token t;
        t.text = take_word();
        if (t.text.size() <= max_text && decimal_number(t.text, t.whole))
            return t;
        refuse("that is not a number, please type it again");
        if (decimal_comma(t.text))
            out << "         the decimal mark is a point: 22.86, not 22,86 \n";
    }
}

// ERANGE with a result below 1 in size is an underflow, which is kept (as
// the nearest value, 0 or a subnormal); an overflow is refused.
template <class Real>
Real Console::ask_real(const std::string& prompt, Real (*parse)(const char*, char**))
{
    for (;;) {
        Token t = read_token(prompt);
        errno = 0;
        Real v = parse(t.text.c_str(), nullptr);
        if (errno != ERANGE || std::fabs(v) < Real(1))
            return v;
        refuse("number too large, please type it again");
    }
}

double Console::ask_double(const std::string& prompt) { return ask_real<double>(prompt, std::strtod); }

float Console::ask_float(const std::string& prompt) { return ask_real<float>(prompt, std::strtof); }

std::int16_t Console::ask_int16(const std::string& prompt)
{
    for (;;) {
        Token t = read_token(prompt);
        if (!t.whole) {
            refuse("a whole number is needed, please type it again");
            continue;
        }
        errno = 0;
        long v = std::strtol(t.text.c_str(), nullptr, 10);
        if (errno != ERANGE && v >= std::numeric_limits<std::int16_t>::min()
            && v <= std::numeric_limits<std::int16_t>::max())
            return static_cast<std::int16_t>(v);
        refuse("number out of range, please type it again");
    }
}

char Console::ask_answer(const std::string& prompt)
{
    out << prompt;
    skip_white();
    char answer = upper(get());
    while (peek() != std::char_traits<char>::eof() && !is_white(peek()))
        get();
    return answer;
}

// Past the opening quote: up to the closing one, which is taken too, or
// up to the line end, which stays pending.
std::string Console::take_quoted()
{
    std::string name;
    for (;;) {
        int ch = peek();
        if (ch == std::char_traits<char>::eof() || ch == '\n')
            break;
        get();
        if (ch == '"')
            return name;
        if (name.size() <= max_text)
            name += static_cast<char>(ch);
    }
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    return name;
}

std::string Console::ask_file_name(const std::string& prompt)
{
    out << prompt;
    skip_white();
    if (peek() != '"')
        return take_word();
    get();
    return take_quoted();
}

std::string Console::ask_line(const std::string& prompt)
{
    out << prompt;
    flush();
    std::string line;
    if (peek() == std::char_traits<char>::eof())
        throw EndOfInput();
    // Past max_text the line is dropped, not left for the next prompt to
    // take as its answer.
    for (;;) {
        int ch = peek();
        if (ch == '\n' || ch == std::char_traits<char>::eof())
            break;
        ch = get();
        if (line.size() < max_text)
            line += static_cast<char>(ch);
    }
    return line;
}

void Console::discard_line()
{
    for (std::size_t n = 0; n <= max_text; ++n) {
        int ch = get();
        if (ch == '\n' || ch == std::char_traits<char>::eof())
            return;
    }
}

char Console::take_char()
{
    flush();
    int ch = get();
    if (ch == std::char_traits<char>::eof())
        throw EndOfInput();
    return static_cast<char>(ch);
}

char Console::next_key()
{
    skip_white();
    return static_cast<char>(get());
}

void Console::drop_buffered()
{
    while (in_.rdbuf()->in_avail() > 0)
        get();
}

Console& console()
{
    if (!current) {
        binary_standard_streams();
        utf8_console();
        static FdInput stdin_buffer(0);
        static std::istream stdin_stream(&stdin_buffer);
        static Console program(stdin_stream, std::cout, std::cerr);
        program.keyboard_is_terminal = is_terminal(0);
        program.screen_is_terminal = is_terminal(1);
        current = &program;
    }
    return *current;
}

ConsoleScope::ConsoleScope(std::istream& in, std::ostream& out, std::ostream& err)
    : own_(in, out, err), previous_(&console())
{
    current = &own_;
}

ConsoleScope::~ConsoleScope() { current = previous_; }

bool open_output(OutputFile& file, const std::string& name)
{
    if (!file.open(name))
        return true;
    console().err << "Cannot open output file for output";
    return false;
}

bool commit_output(OutputFile& file)
{
    WriteStatus failed = file.commit();
    if (failed && !failed->reason.empty())
        console().err << " ERROR - " << failed->message() << " \n";
    return !failed;
}
