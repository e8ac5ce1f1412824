#include "app/menu.h"

#include "antenna/antenna.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "app/info.h"
#include "companions/companions.h"
#include "conical/conical_horn.h"
#include "dish/dish.h"
#include "dish/offset_dish.h"
#include "horn/horn.h"
#include "lens/lens.h"
#include "measure/nf_corr.h"
#include "measure/noise_sky_ground.h"
#include "measure/range.h"
#include "console/units.h"
#include "console/screen.h"

#include <cstdint>
#include <ostream>

namespace {

// A menu key's option routine: one that may write a template takes the
// companions it is to get.
struct Option {
    void (*plain)() = nullptr;
    void (*drawing)(const CompanionOptions&) = nullptr;
    explicit operator bool() const { return plain || drawing; }
    void operator()(const CompanionOptions& options) const { plain ? plain() : drawing(options); }
};

Option plain(void (*f)()) { return Option{f, nullptr}; }
Option drawing(void (*f)(const CompanionOptions&)) { return Option{nullptr, f}; }

Option option_for(char mode)
{
    switch (mode) {
    case 'C': return drawing(conhorn);
    case 'D': return drawing(pdish);
    case 'E': return drawing(oldhorn);
    case 'F': return drawing(feedhorn);
    case 'G': return drawing(con_opt);
    case 'H': return drawing(newhorn);
    case 'I': return plain(info);
    case 'L': return plain(mlens);
    case 'M': return plain(nf_corr);
    case 'N': return plain(noise_sky_ground);
    case 'O': return plain(odish);
    case 'P': return plain(postinfo);
    case 'R': return plain(range);
    case 'T': return plain(o_curfit);
    case 'U': return plain(english_units);
    case 'W': return drawing(imu_horn);
    default: return Option{};
    }
}

// Shows the menu and takes the key. On a terminal the key comes raw from
// the keyboard; the terminal goes raw before the menu is drawn, so a key
// typed as soon as the menu shows is neither echoed nor line-buffered, and
// whatever was typed after the last answer is dropped so that it cannot
// answer the next prompt unseen. After a stop (Ctrl+Z) and a continue the
// menu is drawn again. From a file or pipe the key is the next
// character that is not white space. Throws EndOfInput when there is no
// more input.
std::uint16_t menu_key(Console& con)
{
    if (con.keyboard_is_terminal) {
        con.drop_buffered();
        RawKeyboard raw;
        for (;;) {
            menu();
            con.flush();
            std::uint16_t k = raw.wait_key();
            if (k == 0)
                throw EndOfInput();
            if (k != continued_key)
                return k;
        }
    }
    menu();
    for (;;) {
        auto ch = static_cast<unsigned char>(con.next_key());
        if (ch == 3)
            return ctrl_c_key;
        if (ch != 0)
            return ch;
    }
}

char upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

void title(std::ostream& os)
{
    os << "\n QUELMIR v3.0 *BETA* - designs, makes calculations, and draws \n"
       << "            construction templates for microwave \n"
       << "            horn, lens, and parabolic dish antennas. \n\n";
}

}  // namespace

void menu()
{
    Console& con = console();
    if (con.screen_is_terminal)
        clear_screen(con.out);
    con.out << "\n"
            << "Enter first letter for selection \n\n"
            << "   Horn antenna design and template\n"
            << "   Existing horn antenna calculations\n"
            << "   Dish antenna calculations and template\n"
            << "   Lens antenna design\n"
            << "   Range design for antenna measurement\n"
            << "   Measurement corrections for antennas \n"
            << "   Information about QUELMIR v3 program\n"
            << "   PostScript printing information\n"
            << "   Offset dish calculations\n"
            << "   Feed horn design  (rectangular - from G3RPE curves)\n"
            << "   Noise Figure from sky and ground noise\n"
            << "   Units: Metric [default] or English\n"
            << "\nNew***\n\n"
            << "   Conical horn antenna calculations and template\n"
            << "   Generate an optimal conical horn design and template\n"
            << "   Trial curve fitting points for offset dish\n"
            << "   W2IMU dual-mode feedhorn calculations\n"
            << "\n"
            << "   Quit\n";
}

int run_program(const CompanionOptions& options)
{
    Console& con = console();
    Antenna start;
    start.banner(con.out);
    title(con.out);
    con.out << "Hit <ENTER> key to continue";
    try {
        con.take_char();
        for (;;) {
            std::uint16_t k = menu_key(con);
            if (k == ctrl_c_key)
                return 0;
            char mode = upper(static_cast<char>(k & 0xFF));
            if (mode == 'Q')
                return 0;
            if (Option option = option_for(mode)) {
                con.starting_digits();
                try {
                    option(options);
                } catch (const EndOfInput&) {
                    con.err << "\nEnd of input inside a task\n";
                    return 1;
                }
            } else {
                con.out << "Huh?";
            }
            con.ask_answer("\n\nEnter C to continue: ");
        }
    } catch (const EndOfInput&) {
        // At a pause or at the menu the user is done: not an error.
        return 0;
    }
}
