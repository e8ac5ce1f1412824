#include "print/system_paper.h"

#include <windows.h>

std::optional<Paper> system_paper()
{
    // The paper of the user's regional format, as a number: DMPAPER_LETTER
    // (1), DMPAPER_LEGAL (5) or DMPAPER_A4 (9); others are not printed on.
    wchar_t value[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE, value, 8) <= 0)
        return std::nullopt;
    std::wstring v(value);
    if (v == L"1")
        return Paper::letter;
    if (v == L"5")
        return Paper::legal;
    if (v == L"9")
        return Paper::a4;
    return std::nullopt;
}
