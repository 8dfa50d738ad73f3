/*
 * Scans XML bytes forward and yields only tags, each with its byte span, raw attribute text and
 * nesting depth, so that callers can copy the untouched text between spans and splice in their
 * own. Text, comments, CDATA, processing instructions and declarations are never returned. The
 * attribute helpers work on the raw attribute slice of a tag and give slices of it back. The
 * remaining functions convert text between XML and the sheet's `_xHHHH_` escapes: decoding
 * entities on the way in, and escaping entities plus control characters on the way out as UTF-8.
 */
#include "platform/office/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gig::platform {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Drops a namespace prefix, so "x:row" and "row" compare equal; a name with no colon comes back
// whole.
QByteArrayView afterColon(QByteArrayView name)
{
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QByteArrayView XmlScanner::Tag::localName() const
{
    return afterColon(name);
}

QByteArrayView XmlAttribute::localName() const
{
    return afterColon(name);
}

XmlScanner::Tag XmlScanner::next()
{
    const char *data = m_xml.data();
    const qsizetype size = m_xml.size();
    while (m_pos < size) {
        // Searches from `m_pos`, so each call resumes just past the previous tag or the skipped
        // markup.
        const void *found = std::memchr(data + m_pos, '<', size_t(size - m_pos));
        if (!found)
            break;
        const qsizetype begin = static_cast<const char *>(found) - data;
        const QByteArrayView rest = m_xml.sliced(begin);
        // Markup that is not a tag is passed over whole.
        const auto skipTo = [&](QByteArrayView opener, QByteArrayView closer) {
            if (!rest.startsWith(opener))
                return false;
            const qsizetype close = m_xml.indexOf(closer, begin + opener.size());
            m_pos = close < 0 ? size : close + closer.size();
            return true;
        };
        // Order matters: the comment and CDATA forms also start with "<!", so they must be tried
        // before the general "<!" declaration. A form left unclosed ends the scan.
        if (skipTo("<!--", "-->") || skipTo("<![CDATA[", "]]>") || skipTo("<?", "?>") || skipTo("<!", ">"))
            continue;

        Tag tag;
        tag.begin = begin;
        const bool closing = rest.size() > 1 && rest[1] == '/';
        qsizetype i = begin + (closing ? 2 : 1);
        const qsizetype nameBegin = i;
        while (i < size && !isSpace(data[i]) && data[i] != '>' && data[i] != '/')
            ++i;
        tag.name = m_xml.sliced(nameBegin, i - nameBegin);
        const qsizetype attributesBegin = i;
        char quote = 0;
        // A '>' inside a quoted attribute value does not end the tag; the quote opened first must
        // close before scanning resumes.
        while (i < size && (quote || data[i] != '>')) {
            if (quote) {
                if (data[i] == quote)
                    quote = 0;
            } else if (data[i] == '"' || data[i] == '\'') {
                quote = data[i];
            }
            ++i;
        }
        // A tag cut off by the end of the data is not returned; the scan ends as if the document
        // were done.
        if (i >= size)
            break;
        tag.end = i + 1;
        m_pos = tag.end;
        if (closing) {
            tag.kind = Kind::End;
            // Decrementing before storing gives an end tag the same depth as its start tag, which
            // is what `skipElement` matches on.
            tag.depth = --m_depth;
            return tag;
        }
        // Self-closing tags exclude the '/' from `attributes` and leave the depth unchanged, since
        // they open nothing.
        const bool empty = data[i - 1] == '/';
        tag.kind = empty ? Kind::Empty : Kind::Start;
        tag.attributes = m_xml.sliced(attributesBegin, (empty ? i - 1 : i) - attributesBegin);
        tag.depth = m_depth;
        if (!empty)
            ++m_depth;
        return tag;
    }
    m_pos = size;
    return Tag{};
}

XmlScanner::Tag XmlScanner::skipElement(const Tag &start)
{
    // An empty element, or any non-start tag passed in, is its own end and is returned as it is.
    if (start.kind != Kind::Start)
        return start;
    for (Tag tag = next(); tag.kind != Kind::Done; tag = next()) {
        if (tag.kind == Kind::End && tag.depth == start.depth)
            return tag;
    }
    return Tag{};
}

std::vector<XmlAttribute> xmlAttributes(QByteArrayView attributes)
{
    std::vector<XmlAttribute> out;
    const qsizetype size = attributes.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype begin = i;
        // `begin` is taken before the leading whitespace, so a span from `begin` to `end` covers
        // the space as well. Removing that span leaves no doubled blanks.
        while (i < size && isSpace(attributes[i]))
            ++i;
        const qsizetype nameBegin = i;
        while (i < size && attributes[i] != '=' && !isSpace(attributes[i]))
            ++i;
        const QByteArrayView name = attributes.sliced(nameBegin, i - nameBegin);
        while (i < size && (isSpace(attributes[i]) || attributes[i] == '='))
            ++i;
        // An empty name, or a name with nothing after it, stops parsing, so a malformed tail
        // yields the attributes before it.
        if (name.isEmpty() || i >= size)
            break;
        // Whatever character follows '=' is taken as the quote and must close the value. An
        // unclosed value runs to the end, with `end` capped at the size.
        const char quote = attributes[i];
        const qsizetype valueBegin = ++i;
        while (i < size && attributes[i] != quote)
            ++i;
        out.push_back({name, attributes.sliced(valueBegin, i - valueBegin), begin, std::min(i + 1, size)});
        ++i;
    }
    return out;
}

// Matches on the local name and returns the first match. An absent attribute and an empty one both
// give an empty view.
QByteArrayView xmlAttribute(QByteArrayView attributes, QByteArrayView localName)
{
    for (const XmlAttribute &attribute : xmlAttributes(attributes)) {
        if (attribute.localName() == localName)
            return attribute.value;
    }
    return {};
}

QByteArray withoutAttributes(QByteArrayView attributes, std::initializer_list<QByteArrayView> localNames)
{
    QByteArray out;
    qsizetype kept = 0;
    for (const XmlAttribute &attribute : xmlAttributes(attributes)) {
        // Only attributes named in the list are cut, each with its leading whitespace. For
        // example, ` r="A1" s="3"` without {"s"} becomes ` r="A1"`.
        if (std::find(localNames.begin(), localNames.end(), attribute.localName()) == localNames.end())
            continue;
        out += attributes.sliced(kept, attribute.begin - kept);
        kept = attribute.end;
    }
    out += attributes.sliced(kept);
    return out;
}

QString xmlDecoded(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw);
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' with no later ';' is copied as a plain character.
        const qsizetype semicolon = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (semicolon < 0) {
            out += text[i];
            continue;
        }
        const QStringView entity = QStringView(text).sliced(i + 1, semicolon - i - 1);
        if (entity == u"amp")
            out += u'&';
        else if (entity == u"lt")
            out += u'<';
        else if (entity == u"gt")
            out += u'>';
        else if (entity == u"quot")
            out += u'"';
        else if (entity == u"apos")
            out += u'\'';
        else if (entity.startsWith(u"#x"))
            out += QString::fromUcs4(std::array{char32_t(entity.sliced(2).toUInt(nullptr, 16))}.data(), 1);
        else if (entity.startsWith(u'#'))
            out += QString::fromUcs4(std::array{char32_t(entity.sliced(1).toUInt())}.data(), 1);
        else
            out += text.sliced(i, semicolon - i + 1);
        i = semicolon;
    }
    return out;
}

QByteArray sheetEscape(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    // A control character becomes its four-digit hex escape; for example, 0x01 gives "_x0001_".
    // Tab and newline stay literal, but carriage return does not.
    if (c < 0x20 && c != u'\t' && c != u'\n')
        return "_x" + QByteArray::number(int(c), 16).toUpper().rightJustified(4, '0') + '_';
    // Text that reads as an escape is itself escaped, so that it comes back as written.
    const bool readsAsEscape = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2])
                               && isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5])
                               && text[i + 6] == u'_';
    // The returned escape replaces only the underscore: "_x0041_" is written as "_x005F_x0041_".
    // Reading that back yields the literal underscore followed by "x0041_". An empty result means
    // the character needs no escape.
    return readsAsEscape ? QByteArray("_x005F_") : QByteArray();
}

QString sheetEscaped(const QString &text)
{
    QString out;
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only characters below 0x20 and '_' can need an escape, so everything else is skipped
        // without a call.
        if (c >= 0x20 && c != u'_')
            continue;
        const QByteArray escape = sheetEscape(text, i);
        if (escape.isEmpty())
            continue;
        out += QStringView(text).sliced(plain, i - plain);
        out += QString::fromLatin1(escape);
        plain = i + 1;
    }
    // When nothing was escaped, the input is returned as it is instead of the copy.
    if (plain == 0)
        return text;
    out += QStringView(text).sliced(plain);
    return out;
}

void appendXmlEscaped(QByteArray &out, QStringView text)
{
    qsizetype plain = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            out += text.sliced(plain, upTo - plain).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *entity = nullptr;
        switch (c) {
        case u'&': entity = "&amp;"; break;
        case u'<': entity = "&lt;"; break;
        case u'>': entity = "&gt;"; break;
        case u'"': entity = "&quot;"; break;
        default: break;
        }
        // Entities take precedence. The sheet escape is only considered for control characters and
        // '_', the same filter `sheetEscaped` uses.
        const QByteArray escape = entity || (c >= 0x20 && c != u'_') ? QByteArray() : sheetEscape(text, i);
        if (!entity && escape.isEmpty())
            continue;
        flush(i);
        plain = i + 1;
        // Runs of plain characters are converted to UTF-8 in one piece by `flush`, and only
        // escaped characters are appended one by one.
        out += entity ? QByteArray(entity) : escape;
    }
    flush(text.size());
}

} // namespace gig::platform
