#pragma once

#include <QString>

#include <vector>

namespace gig::platform {

// The word-processor operation set the Word exporter drives, building a document in memory
// and writing it as a .docx file.
//
// The document is a sequence of paragraphs and tables; text and tables are added at its end,
// in the typing font in force. Page measures are in points (a Letter page, one-inch margins);
// table cells are numbered from 1 the way the word processor numbers them: once cells of a row
// are merged, the cells after them move left.
class OfficeWord {
public:
    enum class Align { Left, Center, Right };
    enum Info { PageWidth = 90, LeftMargin = 91, RightMargin = 92 };
    enum Setting { Orientation = 95 }; // value 1 = landscape

    // Answers 1 when the writer is ready.
    int init() { return 1; }
    // Answers 1 when a new, empty document is open.
    int newDoc();
    bool isOpen() const { return m_open; }
    // Puts the selection at the start of the document (what copy() takes from).
    void setSelection() { m_selectionCell = {}; }

    void setFontName(const QString &name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontColor(qint32 colour) { m_font.colour = colour; }
    void setBackground(qint32 colour) { m_background = colour; }
    void alignCenter();
    // Adds text to the last paragraph; a line end ("\r\n" or "\n") starts a new paragraph,
    // which keeps the alignment.
    void insertText(const QString &text);
    // Adds an empty table and answers its number (from 1).
    int insertTable(int columns, int rows);

    double getInfo(int what) const;
    void update(int what, int value);

    void tableWriteToCell(const QString &text, int table, int column, int row);
    void tableSetColumnWidth(int table, int column, double points);
    void tableSetCellBackgroundColor(int table, int column, int row, qint32 colour);
    void tableSetCellFontColor(int table, int column, int row, qint32 colour);
    void tableSetCellAlign(int table, int column, int row, Align align);
    // Selects one cell; answers 1 when it exists.
    int setSelection2(int table, int column, int row);
    // Extends the selected cells by count cells to the right (within the row).
    void moveRight(int count);
    void tableMergeSelectedCells();

    // Puts the document on the clipboard (as a web page and as plain text); answers 1 when it
    // could.
    int copy() const;
    // Writes the document and puts it in place of any file of that name (only once it is whole);
    // answers 1 on success.
    int saveAs(const QString &path);
    QString getFileName() const { return m_fileName; }
    QString errorText() const { return m_error; }
    void closeDoc();
    void kill() { closeDoc(); }

    // The document's own part, as saved.
    QByteArray documentXml() const;

private:
    struct Font {
        QString name;
        double size = 0;
        qint32 colour = -1;
    };
    struct Run {
        QString text;
        Font font;
    };
    struct Paragraph {
        bool centred = false;
        std::vector<Run> runs;
        int table = 0; // a table in place of the paragraph (its number)
    };
    struct Cell {
        QString text;
        qint32 fill = -1;
        qint32 colour = -1;
        Align align = Align::Left;
        int span = 1;
    };
    struct Table {
        int columns = 0;
        Font font;
        std::vector<std::vector<Cell>> rows;
        std::vector<double> widths; // points; 0 = an even share
    };
    struct CellRef {
        int table = 0, column = 0, row = 0, count = 0;
    };

    Cell *cell(int table, int column, int row);
    Paragraph &lastParagraph();
    void writeTable(QByteArray &xml, const Table &table) const;
    QByteArray stylesXml() const;
    QString plainText() const;
    QString html() const;

    bool m_open = false;
    Font m_font;
    qint32 m_background = -1;
    bool m_landscape = false;
    std::vector<Paragraph> m_paragraphs;
    std::vector<Table> m_tables;
    CellRef m_selectionCell;
    QString m_fileName;
    QString m_error;
};

} // namespace gig::platform
