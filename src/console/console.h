// The console dialogue: every read of an answer and every convention of
// the screen conversation lives here. Task code writes its prompts and
// results through console().out, its diagnostics through console().err,
// and reads every answer through the ask_* calls; it never parses
// standard input itself.
//
// Reads skip blanks, tabs and line ends first (except take_char and
// ask_line), flush the console before waiting, and leave whatever follows
// the answer pending for the next read, so several answers may share one
// line, separated by white space. A numeric answer is the whole next word:
// a word that is not all one number ("22,86", "0.4in", "22.86.5"), or a
// number that does not fit its type, is refused with an error line, the
// rest of that input line is dropped and the prompt is written again. The
// end of the input throws EndOfInput.
//
// Numbers are written in general format with the sticky digit setting;
// every menu task starts at 6 significant digits on both streams.
#pragma once

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

class OutputFile;

struct EndOfInput : std::exception {
    const char* what() const noexcept override { return "end of input"; }
};

class Console {
public:
    // Longest file name or description line kept, as in a buffer of 1024
    // characters with its terminator.
    static constexpr std::size_t max_text = 1023;

    // Writes through out and err with the number format of
    // number_format.h (imbued on them here) at first_digits.
    Console(std::istream& in, std::ostream& out, std::ostream& err);

    std::ostream& out;
    // True only for the program's own console when standard input
    // (keyboard) or standard output (screen) is a terminal.
    bool keyboard_is_terminal = false;
    bool screen_is_terminal = false;
    // The error stream is tied to the console, so a message written to
    // it always appears after the console text written before it.
    std::ostream& err;

    // Numbers: optional sign, digits, optional point and fraction,
    // optional exponent, and nothing else up to the white space; a word
    // longer than max_text is no number. A decimal comma ("22,86") gets a
    // hint line under the error. ask_double and ask_float refuse what
    // overflows their width (what underflows is taken as the nearest
    // value of the width, 0 for 1e-400);
    // ask_int16 refuses a fraction or an exponent and what does not fit
    // 16 bits.
    double ask_double(const std::string& prompt);
    float ask_float(const std::string& prompt);
    std::int16_t ask_int16(const std::string& prompt);

    // A one-character answer: the first character of the next word,
    // upper-cased (a to z only); the rest of that word is dropped, so
    // "Yes" leaves nothing pending and "y 0.5" still answers two prompts.
    char ask_answer(const std::string& prompt);
    bool ask_yes(const std::string& prompt) { return ask_answer(prompt) == 'Y'; }

    // A file name: one word, up to the next white space, or, when the
    // answer begins with a double quote, everything up to the closing
    // quote on the same line, blanks included, without the quotes (as a
    // file manager copies a path: "C:\Users\Ann\My Files\h.PS"). A
    // quote left open takes the rest of the line, less a CR before its
    // end. What follows the name stays pending. A name longer than
    // max_text is consumed whole and returned cut to max_text + 1
    // characters, so the caller can tell that it was too long.
    std::string ask_file_name(const std::string& prompt);

    // The rest of the current line, its first max_text characters; what
    // follows them on the line is dropped, and the line end stays pending.
    std::string ask_line(const std::string& prompt);

    // Drops the rest of the current line: up to and including the next
    // line end, at most max_text + 1 characters.
    void discard_line();

    // Exactly one character, white space included (the start-up pause).
    char take_char();

    // The menu key when the keyboard is not a terminal: the next
    // character that is not white space.
    char next_key();

    // Drops what is already buffered from the current input line, so that
    // text typed after an answer cannot reach a later prompt unseen.
    void drop_buffered();

    // Sets the sticky number of significant digits of the console; it
    // holds until the task sets it again or the task ends.
    void digits(int n);

    // Significant digits at the start of every menu task.
    static constexpr int first_digits = 6;
    // Puts the console and its error stream back to first_digits; the
    // menu calls it before every task, so no task inherits the digits
    // that the one before it left.
    void starting_digits();

    void flush();

private:
    struct Token;
    Token read_token(const std::string& prompt);
    template <class Real>
    Real ask_real(const std::string& prompt, Real (*parse)(const char*, char**));
    std::string take_word();
    std::string take_quoted();
    void refuse(const char* why);
    void skip_white();
    int peek();
    int get();

    std::istream& in_;
};

// Whether `text`, the whole of it, is one plain decimal number, the form
// every numeric answer must have (no hexadecimal, inf or nan, nothing
// glued on).
bool is_decimal_number(const std::string& text);

// The console of the running program (standard input, output and error).
Console& console();

// Puts a console on other streams in place of the program's own for the
// life of the scope; used by the tests to drive the dialogue.
class ConsoleScope {
public:
    ConsoleScope(std::istream& in, std::ostream& out, std::ostream& err);
    ~ConsoleScope();
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;

private:
    Console own_;
    Console* previous_;
};

// Opens a text output file under a name the user typed, creating it or
// replacing it, with the console's number format (6 significant digits to
// start with). Lines end in LF alone on every platform, so that a
// template is the same file wherever it was written. A name longer than Console::max_text, or a file that
// cannot be created, gives "Cannot open output file for output" on the
// error stream and false; writes to the unopened stream are then lost.
// An OutputFile reaches its name only at its commit.
bool open_output(OutputFile& file, const std::string& name);

// Commits the file: false after " ERROR - could not write NAME: REASON "
// on the error stream when it could not be written whole (nothing more
// for a file that was never opened, whose opener has said so).
bool commit_output(OutputFile& file);
