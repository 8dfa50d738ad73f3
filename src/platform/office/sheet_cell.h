#pragma once

#include <QString>
#include <QtGlobal>

namespace gig::platform {

// A cell as the spreadsheet writer holds it before it is written out.
struct SheetCell {
    enum class Kind : quint8 { Empty, Text, Number, Formula };
    Kind kind = Kind::Empty;
    qint16 numberFormat = 0; // the writer's number look, 0 = general
    double number = 0;
    QString text;            // a text, or a formula without its "="
    int styleIndex = -1;     // the cell's own formatting, -1 = none
};

// The formatting the writer gives a cell, over what the sheet already gives it: a member left
// unset leaves that part as it is.
struct CellLook {
    QString fontName;
    double fontSize = 0;
    int bold = -1; // -1 = not set
    int italic = -1;
    qint32 fontColor = -1; // colour references (0x00BBGGRR)
    qint32 fillColor = -1;
    QString numberFormat;  // blank = not set

    bool isPlain() const { return *this == CellLook{}; }
    bool operator==(const CellLook &) const = default;
    // Takes the members that `over` sets.
    void apply(const CellLook &over)
    {
        if (!over.fontName.isEmpty())
            fontName = over.fontName;
        if (over.fontSize > 0)
            fontSize = over.fontSize;
        if (over.bold >= 0)
            bold = over.bold;
        if (over.italic >= 0)
            italic = over.italic;
        if (over.fontColor >= 0)
            fontColor = over.fontColor;
        if (over.fillColor >= 0)
            fillColor = over.fillColor;
        if (!over.numberFormat.isEmpty())
            numberFormat = over.numberFormat;
    }
};

} // namespace gig::platform
