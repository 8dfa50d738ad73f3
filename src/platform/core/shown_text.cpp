/*
 * Writes text into an output string for an HTML or XML page, or for plain display. Markup
 * characters become entities and unshown controls become their Control Pictures symbols. The
 * markup writers copy each run of untouched characters in one slice. appendMarkupKeepingBlanks
 * splits the text at the blanks it replaces and passes each piece through appendMarkupEscaped.
 */
#include "platform/core/shown_text.h"

namespace gig::platform {

void appendMarkupEscaped(QString &out, QStringView text)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringView entity;
        QChar picture;
        switch (text[i].unicode()) {
        case u'&': entity = u"&amp;"; break;
        case u'<': entity = u"&lt;"; break;
        case u'>': entity = u"&gt;"; break;
        case u'"': entity = u"&quot;"; break;
        default:
            if (!isUnshownControl(text[i]))
                continue;
            picture = controlPicture(text[i]);
            entity = QStringView(&picture, 1);
        }
        // The run of plain characters before the replaced one goes out in one piece.
        out += text.sliced(plain, i - plain);
        out += entity;
        plain = i + 1;
    }
    out += text.sliced(plain);
}

void appendMarkupKeepingBlanks(QString &out, QStringView text)
{
    // Positions outside the text count as blanks, so a blank at either end becomes "&nbsp;": " a
    // b" gives "&nbsp;a&nbsp;&nbsp;b".
    const auto blankAt = [text](qsizetype i) { return i < 0 || i >= text.size() || text[i] == u' '; };
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u' ' || (!blankAt(i - 1) && !blankAt(i + 1)))
            continue;
        appendMarkupEscaped(out, text.sliced(plain, i - plain));
        out += u"&nbsp;";
        plain = i + 1;
    }
    appendMarkupEscaped(out, text.sliced(plain));
}

void appendShown(QString &out, QStringView text)
{
    const qsizetype from = out.size();
    out += text;
    // Only the part just appended is scanned; what out already held is left alone.
    for (qsizetype i = from; i < out.size(); ++i) {
        if (isUnshownControl(out[i]))
            out[i] = controlPicture(out[i]);
    }
}

QString onOneLine(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\t':
        case 0x85: // next line
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator: c = u' '; break;
        default:
            if (isUnshownControl(c))
                c = controlPicture(c);
        }
    }
    return text;
}

} // namespace gig::platform
