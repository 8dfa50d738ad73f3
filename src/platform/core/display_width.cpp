#include "platform/core/display_width.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace gig::platform {

namespace {

// wcwidth counts by the character type of the locale the calling thread uses: set per call,
// which leaves the process's locale and every other thread's alone.
locale_t utf8CharacterType()
{
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return utf8;
}

} // namespace

int cellWidth(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return 1;
    const locale_t utf8 = utf8CharacterType();
    if (!utf8)
        return 1;
    const locale_t before = ::uselocale(utf8);
    const int width = ::wcwidth(wchar_t(c));
    ::uselocale(before);
    return width < 0 ? 1 : width;
}

int displayWidth(QStringView text)
{
    int width = 0;
    eachCharacter(text, [&width](char32_t, int cells) { width += cells; });
    return width;
}

} // namespace gig::platform
