/*
 * Reads PAPERSIZE from the environment and the paper number from the user's locale, leaving 0 when
 * the locale call fails.
 */
#include "console/paper_settings.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

PaperSettings paper_settings()
{
    PaperSettings s;
    if (const char* papersize = std::getenv("PAPERSIZE"))
        s.papersize = papersize;
    wchar_t value[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE, value, 8) > 0)
        s.windows_paper = static_cast<int>(std::wcstol(value, nullptr, 10));
    return s;
}
