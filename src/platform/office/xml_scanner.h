#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace gig::platform {

// A forward scanner over the tags of an XML part, giving each tag's place in the bytes, so that
// a part can be changed in a few places and copied as it is everywhere else. Text, comments,
// processing instructions and CDATA sections are passed over; a tag's attributes are kept raw.
class XmlScanner {
public:
    enum class Kind { Start, Empty, End, Done };
    struct Tag {
        Kind kind = Kind::Done;
        qsizetype begin = 0, end = 0; // the tag's bytes, "<" to ">" included
        QByteArrayView name;          // as written, with its prefix
        QByteArrayView attributes;    // raw, between the name and the closing ">" or "/>"
        int depth = 0;                // elements open around it (the root's depth is 0)

        QByteArrayView localName() const;
        // The prefix with its colon ("x:"), empty when there is none.
        QByteArrayView prefix() const { return name.first(name.size() - localName().size()); }
        bool is(QByteArrayView local) const { return localName() == local; }
        bool opens() const { return kind == Kind::Start || kind == Kind::Empty; }
    };

    explicit XmlScanner(QByteArrayView xml, qsizetype from = 0) : m_xml(xml), m_pos(from) {}
    Tag next();
    // Skips to the end tag of the element whose start tag was read (an empty tag is its own end).
    Tag skipElement(const Tag &start);
    // Elements open at the place reached.
    int depth() const { return m_depth; }

private:
    QByteArrayView m_xml;
    qsizetype m_pos;
    int m_depth = 0;
};

// One attribute of a tag's raw attribute text; `begin` and `end` span it with the space before it.
struct XmlAttribute {
    QByteArrayView name;
    QByteArrayView value; // raw: entities as written
    qsizetype begin = 0, end = 0;
    QByteArrayView localName() const;
};
std::vector<XmlAttribute> xmlAttributes(QByteArrayView attributes);
// The raw value of an attribute by its local name; a null view when it is absent.
QByteArrayView xmlAttribute(QByteArrayView attributes, QByteArrayView localName);
// The attribute text without the attributes of these local names.
QByteArray withoutAttributes(QByteArrayView attributes, std::initializer_list<QByteArrayView> localNames);

// A raw value with its entities and character references read.
QString xmlDecoded(QByteArrayView raw);
// The spreadsheet format's escape (_xHHHH_) that stands for text[i], empty when the character
// stands as it is: a control XML cannot carry, a CR (which a reader of XML takes for a line feed),
// and the underscore of text that reads as an escape, so that it comes back as written.
QByteArray sheetEscape(QStringView text, qsizetype i);
// The text with each such escape written in, for a writer that escapes XML itself.
QString sheetEscaped(const QString &text);
// Text for element content or a double-quoted attribute value, as UTF-8, its sheet escapes
// written in.
void appendXmlEscaped(QByteArray &out, QStringView text);

} // namespace gig::platform
