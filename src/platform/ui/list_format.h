#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace gig::platform {

// How a list lays out its columns, parsed from a format string such as
// "49R(2)|M~Date~C(0)@d17@80L(2)|M~Venue~@s40@". Each column reads
//
//   width justification[(indent)] modifiers [~header~[justification[(indent)]]] [@picture@]
//
// with justification L(eft), R(ight), C(entre) or D(ecimal) and the modifiers
//   |  right border          M  resizable            _  underlined
//   /  last on its line      *  coloured (four colour fields follow the data field)
//   Y  a style number per cell                        Z(n)  column style n
//   I  icon                  J  transparent icon      T  tree
//   #n#  the column shows queue field n (later columns continue from there)
// A header without its own justification takes the data's. Columns in "[" ... "]" form a group;
// the group's header and modifiers follow the "]" as a column's do.
//
// Queue fields are numbered from 1: a column's data field, then its own fields in this order:
// four colours, icon, tree level, style number.
enum class Justify { Left, Right, Centre, Decimal };

struct ListColumn {
    int width = 0; // dialog units
    Justify justify = Justify::Left;
    int indent = 0;
    QString header;
    Justify headerJustify = Justify::Left;
    int headerIndent = 0;
    QString picture; // "@d17", without the closing "@"
    bool rightBorder = false;
    bool resizable = false;
    bool underline = false;
    bool lastOnLine = false;
    bool coloured = false;
    bool cellStyle = false;
    int columnStyle = 0;
    bool icon = false;
    bool transparentIcon = false;
    bool tree = false;
    int group = 0;   // 1.. for a column inside a group, 0 for none
    int fieldNo = 0; // the queue field of the data, from 1

    // The queue fields the column takes: its data field and the fields that follow it.
    int fieldCount() const;
};

struct ListGroup {
    QString header;
    Justify headerJustify = Justify::Left;
    int headerIndent = 0;
    bool rightBorder = false;
    bool resizable = false;
};

class ListFormat {
public:
    ListFormat() = default;
    // What cannot be read ends the columns there; the columns before it are kept.
    static ListFormat parse(QStringView text);

    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups; // group n is groups[n - 1]

    // The highest queue field that a column uses.
    int fieldCount() const;
    // Written back in the same syntax; parse(toString()) gives the same format.
    QString toString() const;
};

} // namespace gig::platform
