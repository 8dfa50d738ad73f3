#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace gig::platform {

// Text written for a reader to see: in a page, a document or a file of delimited text.

// A control character a page or a document cannot show as it is: every C0 control but the tab,
// line feed and carriage return, which lay text out, and DEL. Such a character is written as its
// symbol of the Control Pictures block (U+2400 + its code, DEL U+2421): the reader sees that it
// is there, and it reads back to the character it stands for.
inline bool isUnshownControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}
inline QChar controlPicture(QChar c)
{
    return QChar(char16_t(c.unicode() == 0x7F ? 0x2421 : 0x2400 + c.unicode()));
}

// Text for an HTML page or a document's XML: the characters that are markup as entities, unshown
// controls as their pictures. Neither has another form for such a control: XML forbids it even
// as a reference, HTML as a character, and in HTML "&#0;" or a reference to a C0 control is a
// parse error that a browser shows as U+FFFD or not at all.
void appendMarkupEscaped(QString &out, QStringView text);
// The same for a value in a cell of a page, which shows every blank of it as a list does: a page
// folds a run of blanks into one and drops the blanks that start or end a line, so each blank at
// the start or end of the text or beside another blank is written as a no-break space ("&nbsp;").
// A lone blank between words stays a blank, where the line may wrap.
void appendMarkupKeepingBlanks(QString &out, QStringView text);

// Plain text as a page or a document shows it: unshown controls as their pictures.
void appendShown(QString &out, QStringView text);

// `text` as a box of one line shows it, a character for a character: a line break (line feed,
// carriage return, next line, line or paragraph separator) or a tab as a blank, any other
// unshown control as its picture. A report's texts are drawn on one line each, on paper, in
// HTML and in the text output alike.
QString onOneLine(QString text);

} // namespace gig::platform
