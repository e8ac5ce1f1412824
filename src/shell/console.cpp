/*
 * Prints questions and reads the typed answers character by character, straight from the stream
 * buffer. Number questions share read_token, which checks the form before strtod, strtof or strtol
 * converts the text; a bad answer goes through refuse and is asked again. Number, word and line
 * answers leave the character that ended them unread for the next call. Input that ends before an
 * answer starts throws EndOfInput. `current` is the console in use: console() creates the first
 * one and ConsoleScope swaps in another for its lifetime.
 */
#include "shell/console.h"

#include "shell/fd_input.h"
#include "shell/number_format.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <streambuf>
#include <unistd.h>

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

Console* current = nullptr;

}  // namespace

// The characters of one decimal number as typed, and whether they had a
// fraction or an exponent (which a whole-number answer must not have).
struct Console::Token {
    std::string text;
    bool whole = true;
};

Console::Console(std::istream& in, std::ostream& out, std::ostream& err)
    : out(out), err(err), in_(in)
{
    // Anything written to err first flushes out, so a prompt appears before the error that follows
    // it.
    err.tie(&out);
}

void Console::flush() { out.flush(); }

void Console::digits(int n) { out.precision(n); }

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
    // The prompt may still be buffered, so it is flushed before a read that can block.
    flush();
    int ch = peek();
    while (is_white(ch)) {
        get();
        ch = peek();
    }
    if (ch == std::char_traits<char>::eof())
        throw EndOfInput();
}

void Console::refuse(const char* why)
{
    // Without this the rejected characters would be read again as the next answer, and the loop
    // would never get past them.
    discard_line();
    out << " ERROR - " << why << " \n";
}

// Takes one decimal number: optional sign, digits, optional point and
// fraction, optional exponent. Anything else refuses the answer and asks
// again, so no task computes with a value that was never typed.
Console::Token Console::read_token(const std::string& prompt)
{
    for (;;) {
        out << prompt;
        skip_white();
        Token t;
        auto take = [&] { t.text += static_cast<char>(get()); };
        if (peek() == '+' || peek() == '-')
            take();
        // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" are
        // refused.
        int mantissa = 0;
        for (; is_digit(peek()); ++mantissa)
            take();
        if (peek() == '.') {
            t.whole = false;
            take();
            for (; is_digit(peek()); ++mantissa)
                take();
        }
        bool good = mantissa > 0;
        if (good && (peek() == 'e' || peek() == 'E')) {
            t.whole = false;
            take();
            if (peek() == '+' || peek() == '-')
                take();
            int exponent = 0;
            for (; is_digit(peek()); ++exponent)
                take();
            // "1e5" passes but is not whole; "1e" and "1e+" are refused.
            good = exponent > 0;
        }
        if (good)
            return t;
        refuse("that is not a number, please type it again");
    }
}

double Console::ask_double(const std::string& prompt)
{
    for (;;) {
        Token t = read_token(prompt);
        errno = 0;
        double v = std::strtod(t.text.c_str(), nullptr);
        // ERANGE is also reported for tiny values: 1e-400 is kept as strtod returns it, while
        // 1e400 comes back huge and is refused.
        if (errno != ERANGE || std::fabs(v) < 1.0)
            return v;
        refuse("number too large, please type it again");
    }
}

float Console::ask_float(const std::string& prompt)
{
    for (;;) {
        Token t = read_token(prompt);
        errno = 0;
        // Converting straight to float lets 1e39, which a double could hold, be refused here.
        float v = std::strtof(t.text.c_str(), nullptr);
        if (errno != ERANGE || std::fabs(v) < 1.0f)
            return v;
        refuse("number too large, please type it again");
    }
}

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
        // 40000 fits a long but exceeds 32767, so the limits are checked as well as ERANGE.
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
    // Drops the rest of the word: "yes" gives 'Y', and "es" doesn't answer the next question.
    while (peek() != std::char_traits<char>::eof() && !is_white(peek()))
        get();
    return answer;
}

std::string Console::ask_word(const std::string& prompt)
{
    out << prompt;
    skip_white();
    std::string word;
    while (peek() != std::char_traits<char>::eof() && !is_white(peek())) {
        int ch = get();
        // Keeps up to max_text + 1 characters, so open_output can still tell that a name is too
        // long; the rest is read and dropped.
        if (word.size() <= max_text)
            word += static_cast<char>(ch);
    }
    return word;
}

std::string Console::ask_line(const std::string& prompt)
{
    out << prompt;
    flush();
    std::string line;
    // An empty line is a valid answer and returns "". The newline stays unread, so a second
    // ask_line returns "" too unless discard_line runs between them.
    if (peek() == std::char_traits<char>::eof())
        throw EndOfInput();
    while (line.size() < max_text) {
        int ch = peek();
        if (ch == '\n' || ch == std::char_traits<char>::eof())
            break;
        line += static_cast<char>(get());
    }
    return line;
}

void Console::discard_line()
{
    // Stops after max_text + 1 characters even without a newline; end of input ends it quietly.
    for (std::size_t n = 0; n <= max_text; ++n) {
        int ch = get();
        if (ch == '\n' || ch == std::char_traits<char>::eof())
            return;
    }
}

// Returns white space and newlines as typed, unlike next_key, which skips them.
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
        install_number_format();
        // Static, because the console keeps references to the stream, and the stream to its
        // buffer, after this call returns.
        static FdInput stdin_buffer(0);
        static std::istream stdin_stream(&stdin_buffer);
        static Console program(stdin_stream, std::cout, std::cerr);
        program.keyboard_is_terminal = ::isatty(0) == 1;
        program.screen_is_terminal = ::isatty(1) == 1;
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

bool open_output(std::ofstream& file, const std::string& name)
{
    // A name that is too long is never opened and ends in the same message as a failed open.
    // Opening empties an existing file.
    if (name.size() <= Console::max_text)
        file.open(name, std::ios::out | std::ios::trunc);
    if (file.is_open())
        return true;
    console().err << "Cannot open output file for output";
    return false;
}
