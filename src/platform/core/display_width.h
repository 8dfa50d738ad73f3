#pragma once

#include <QStringView>

namespace gig::platform {

// The cells a character takes in a monospace viewer, as the C library's wcwidth counts them in a
// UTF-8 locale, whatever locale the user runs the program in: two for a wide character (the
// ideographs, kana, hangul, most emoji), none for one drawn over the character before it (a
// combining accent) or not drawn at all (a zero-width space), one for any other. What wcwidth
// gives no width (a control, an unpaired surrogate) takes one: the outputs show it as a symbol.
int cellWidth(char32_t c);

// Calls take(c, cells) for each character of `text` in turn: a pair of surrogates is one
// character (an emoji beyond the first 65536 characters), an unpaired one a character of its own.
template <typename Take>
void eachCharacter(QStringView text, Take &&take)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        take(c, cellWidth(c));
    }
}

// The cells `text` takes.
int displayWidth(QStringView text);

} // namespace gig::platform
