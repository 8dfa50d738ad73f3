#pragma once

#include <QString>

#include <vector>

namespace gig::platform {

// What a workbook used as a template brings into a new one: the values, formulas, column widths
// and merged ranges of its first sheet. Rows and columns count from 1.
class XlsxTemplate {
public:
    struct Value {
        int row = 0;
        int column = 0;
        bool isNumber = false;
        bool isFormula = false;
        double number = 0;
        QString text; // text, or a formula without its "="
    };
    struct Width {
        int firstColumn = 0;
        int lastColumn = 0;
        double width = 0;
    };
    struct Merge {
        int firstRow, firstColumn, lastRow, lastColumn;
    };

    bool read(const QString &path);
    QString errorText() const { return m_error; }
    const std::vector<Value> &values() const { return m_values; }
    const std::vector<Width> &widths() const { return m_widths; }
    const std::vector<Merge> &merges() const { return m_merges; }

private:
    QString firstSheetPart(const QString &path);
    bool readSharedStrings(const QString &path, std::vector<QString> &strings);

    QString m_error;
    std::vector<Value> m_values;
    std::vector<Width> m_widths;
    std::vector<Merge> m_merges;
};

} // namespace gig::platform
