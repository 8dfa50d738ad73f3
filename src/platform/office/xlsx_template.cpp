#include "platform/office/xlsx_template.h"

#include "platform/office/cell_address.h"
#include "platform/office/zip_package.h"

#include <QXmlStreamReader>

namespace gig::platform {

namespace {

// The text of an element, with the text of every <t> inside it (rich text runs) joined.
QString joinedText(QXmlStreamReader &xml)
{
    QString text;
    const QStringView end = xml.name();
    const QString endName = end.toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

// A stored column width holds the cell padding as well (5 pixels of a 7-pixel digit); the width
// to set again is the one without it.
double sheetWidth(double stored)
{
    return stored > 1 ? stored - 5.0 / 7 : stored;
}

} // namespace

QString XlsxTemplate::firstSheetPart(const QString &path)
{
    QByteArray workbook, rels;
    QString error;
    if (!readPackagePart(path, QStringLiteral("xl/workbook.xml"), workbook, error)
        || !readPackagePart(path, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, error))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString relId;
    for (QXmlStreamReader xml(workbook); !xml.atEnd() && relId.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == u"id")
                    relId = a.value().toString();
    }
    for (QXmlStreamReader xml(rels); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
            && xml.attributes().value(QLatin1String("Id")) == relId) {
            const QString target = xml.attributes().value(QLatin1String("Target")).toString();
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

bool XlsxTemplate::readSharedStrings(const QString &path, std::vector<QString> &strings)
{
    QByteArray content;
    QString error;
    if (!readPackagePart(path, QStringLiteral("xl/sharedStrings.xml"), content, error))
        return true; // a workbook without texts has no string table
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.push_back(joinedText(xml));
    }
    if (xml.hasError()) {
        m_error = xml.errorString();
        return false;
    }
    return true;
}

bool XlsxTemplate::read(const QString &path)
{
    m_values.clear();
    m_widths.clear();
    m_merges.clear();
    std::vector<QString> strings;
    QByteArray sheet;
    if (!readSharedStrings(path, strings)
        || !readPackagePart(path, firstSheetPart(path), sheet, m_error))
        return false;

    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"col") {
            m_widths.push_back(Width{attributes.value(QLatin1String("min")).toInt(),
                                     attributes.value(QLatin1String("max")).toInt(),
                                     sheetWidth(attributes.value(QLatin1String("width")).toDouble())});
        } else if (xml.name() == u"mergeCell") {
            const QStringView ref = attributes.value(QLatin1String("ref"));
            const qsizetype colon = ref.indexOf(u':');
            const CellAddress first = CellAddress::parse(ref.left(colon));
            const CellAddress last = CellAddress::parse(ref.mid(colon + 1));
            if (colon > 0 && first.isValid() && last.isValid())
                m_merges.push_back({first.row, first.column, last.row, last.column});
        } else if (xml.name() == u"c") {
            const CellAddress address = CellAddress::parse(attributes.value(QLatin1String("r")));
            const QString type = attributes.value(QLatin1String("t")).toString();
            Value value{address.row, address.column, false, false, 0, {}};
            bool hasValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"f") {
                    value.isFormula = true;
                    value.text = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == u"v" && !value.isFormula) {
                    const QString v = xml.readElementText();
                    hasValue = true;
                    if (type == u"s") {
                        const qsizetype index = v.toLongLong();
                        value.text = index >= 0 && index < qsizetype(strings.size()) ? strings[index]
                                                                                     : QString();
                    } else if (type == u"str" || type == u"e") {
                        value.text = v;
                    } else {
                        value.isNumber = true;
                        value.number = v.toDouble();
                    }
                } else if (xml.name() == u"is") {
                    value.text = joinedText(xml);
                    hasValue = true;
                }
            }
            if (hasValue && address.isValid())
                m_values.push_back(std::move(value));
        }
    }
    if (xml.hasError()) {
        m_error = xml.errorString();
        return false;
    }
    return true;
}

} // namespace gig::platform
