#pragma once

#include "platform/core/text.h"
#include "platform/data/record.h"
#include "platform/expr/eval_result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace gig::platform {
class BrowseManager;
class View;
} // namespace gig::platform

namespace gig::system {

// One row of the field grid: a field of the browse's view and what is to be assigned to it.
struct MassUpdateRow {
    QString header;       // the list column's header, else the label
    QString op = QStringLiteral("=");
    QString expression;   // empty: the field is left alone
    int icon = 0;         // 0 no expression, 1 valid, 2 invalid
    QString before;       // the selected record's value, shown with the picture
    QString after;        // the expression's value on the selected record; `before` without one
    QString condition;    // optional; the row applies to a record where it is true (non-zero)
    QString label;        // upper case: "SON:TITLE"
    QString picture;      // the list column's picture, else "@S255"
    int fieldNo = 0;      // the list-queue field when the field is a list column, else 0
    int field = -1;       // the field's number in the view's table
    QString dataType;     // the declared type name: "STRING", "DECIMAL", ...
    QString errorText;    // why the row is invalid (icon 2)
};

// A stored set of expressions, and one of its rows.
struct MassUpdateSet {
    QString name;
    qint64 date = 0; // day number of the last save, 0 for none
};
struct MassUpdateSetRow {
    QString label;
    QString expression;
    QString condition;
};

// An entry of the builder's operator or function list: the text inserted and its tip.
struct MassUpdateItem {
    QString func;
    QString description;
};

// What a run came to.
struct MassUpdateOutcome {
    int result = 5;       // 0: at least one record changed and kept; 5: none
    qint64 read = 0;      // records read (the count the progress bar shows)
    qint64 changed = 0;   // records changed and kept in the file
    qint64 skipped = 0;   // records refused and skipped (the user chose to)
    // Records on which a row's condition gave neither 0 nor 1: the row left them alone.
    qint64 passedOver = 0;
    bool stopped = false; // the user stopped the run, or it could not go on
    QString errorText;    // why the run could not go on (a transaction that did not begin)
    // For the user: "Records read: 12; changed and kept: 10; skipped: 1; passed over: 0.", after
    // "The update was stopped." when it was.
    QString summary() const;
    // True when the user is to be told: the run stopped, could not go on, or left records alone
    // that the rows name.
    bool worthTelling() const { return stopped || !errorText.isEmpty() || skipped > 0 || passedOver > 0; }
};

// What the user makes of a refused record: leave it and go on; the same for every further
// refusal of the run, without being asked again; or end the run.
enum class MassUpdateRefusal { Skip, SkipAll, Stop };

// The window side of a run: shows progress and decides about refused records. Calls come on the
// browse's thread; started, answerRefusal and finished come while no transaction is open, so a
// window may wait for the user there.
class MassUpdateProgress {
public:
    virtual ~MassUpdateProgress() = default;
    // The total for the bar: the records the browse shows.
    virtual void started(qint64 total) { (void)total; }
    // After each record read; `read` counts from 1. Comes inside the batch's transaction: show
    // it, never wait here (the run yields to the windows between batches).
    virtual void advanced(qint64 read) { (void)read; }
    // A record could not be written as the rows ask (a field check, a number its field cannot
    // hold, an expression that fails on it, or a failed write; the text says which). Everything
    // written before it is kept whatever the answer.
    virtual MassUpdateRefusal answerRefusal(const QString &errorText) = 0;
    // The run ended; nothing is open any more.
    virtual void finished(const MassUpdateOutcome &outcome) { (void)outcome; }
};

// Assigns expressions, each under an optional condition, to fields of every record a browse
// shows, in one run, in transactions of RECS records. Keeps the grid of the editable fields of
// the browse's view, checks expressions and conditions, keeps named sets of them in an INI file
// and holds the texts of its windows in seven language rows. Its windows are in
// mass_update_window.cpp; everything here works without them.
//
// Expressions read the table's fields by label (SON:TITLE): while checking, from the selected
// record; while running, from the record being updated.
class MassUpdateClass {
public:
    // The longest texts the grid and its stored sets hold: an expression, a condition or a value;
    // a field's label; a set's name.
    static constexpr int MaxText = 255;
    static constexpr int MaxLabel = 40;
    static constexpr int MaxSetName = 40;
    // The bound of the INI file of stored sets: a section per browse (the Song List's alone
    // today) with, for each set, a line in the list, its row count and a line per row (the Song
    // List's 14 fields), each of at most a name, a label and two texts, all encoded, within
    // 2 KiB. Room for 128 sets of the longest rows, and many more of the usual; a save that would
    // pass it is refused.
    static constexpr qint64 MaxIniBytes = qint64(128) /* sets */ * 16 /* lines */ * 2048 /* bytes */;

    MassUpdateClass();
    virtual ~MassUpdateClass();
    MassUpdateClass(const MassUpdateClass &) = delete;
    MassUpdateClass &operator=(const MassUpdateClass &) = delete;

    // ---- set-up (the browse, in its Init) ----
    void setLanguage(const QString &language) { m_language = language; }
    // The browse's list control, and its browse manager (its view, list columns and selection).
    // Applies the defaults of the icons, language, ID and INI left empty, and selects the
    // language row.
    void attach(int listControl, platform::BrowseManager &browse);
    // A view without a list: no column headers, the file's buffer stands for the selected record.
    void attachView(platform::View &view);
    void setId(const QString &id) { m_id = id; }
    void setIni(const QString &ini) { m_ini = ini; }
    void setSoftLook(bool on) { m_softLook = on; }
    void setButtonImage(const QString &image) { m_btnImage = image; }
    // Records per transaction; 0 is taken as 1, and 1 writes each record on its own.
    void setRecordsPerTransaction(int recs) { m_recs = recs; }
    void setIcon(const QString &icon) { m_icon = platform::fitToWidth(icon, 125); }
    void setTrueIcon(const QString &icon) { m_trueIcon = icon; }
    void setFalseIcon(const QString &icon) { m_falseIcon = icon; }
    // A field the grid never offers (case-blind label), named once the view is attached: a label
    // the view's table does not have stops the program there.
    void addExcludedField(const QString &label);

    int listControl() const { return m_list; }
    platform::BrowseManager *browse() const { return m_browse; }
    platform::View *view() const { return m_view; }
    QString language() const { return m_language; }
    QString id() const { return m_id; }
    QString ini() const { return m_ini; }
    bool softLook() const { return m_softLook; }
    QString buttonImage() const { return m_btnImage; }
    int recordsPerTransaction() const { return m_recs; }
    QString icon() const { return m_icon; }
    QString trueIcon() const { return m_trueIcon; }
    QString falseIcon() const { return m_falseIcon; }

    // ---- the grid ----
    // Builds the rows from the view's fields, or refreshes them (rows keep their expressions
    // and conditions between openings), then takes headers, pictures and values of the list's
    // columns from the selected row.
    virtual void loadFields();
    std::vector<MassUpdateRow> &rows() { return m_rows; }
    const std::vector<MassUpdateRow> &rows() const { return m_rows; }
    // The row of a label (case-blind), or -1.
    int findRow(const QString &label) const;
    // Checks the row's expression and condition and sets its icon, after and errorText.
    void validateRow(int row);
    // Every row's expression and condition emptied, after := before, icon 0.
    void resetRows();
    virtual QString defaultHeader(const MassUpdateRow &row) const { return row.label; }
    virtual QString defaultPicture(const MassUpdateRow &row) const;

    // Evaluates a text on the selected record (for the builder's icons: valid when it has a
    // non-empty value or no error).
    platform::EvalResult evaluate(const QString &text) const;
    // Why a condition is not one on the selected record (it fails, or its value is neither 0
    // nor 1); empty when it is.
    QString conditionError(const QString &condition) const;

    // ---- the run ----
    // Updates every record the browse shows (its own filter, through the view it reads) with the
    // valid rows; `progress` may be null (a refused record then stops the run). Each record is
    // read inside the transaction that writes it, so what another window or program wrote
    // before is what the expressions see. A row applies to a record where its condition gives 1
    // (not 0 or anything else); a record where one gives neither 0 nor 1 counts as passed over.
    // Answers 0 when at least one record was changed and kept, else
    // 5; lastOutcome() has the figures. The browse's order and filter are left as they were;
    // the caller refills the list.
    virtual int runUpdate(MassUpdateProgress *progress = nullptr);
    const MassUpdateOutcome &lastOutcome() const { return m_outcome; }

    // ---- stored sets (INI file ini(), section id()) ----
    std::vector<MassUpdateSet> storedSets() const;
    std::vector<MassUpdateSetRow> readSet(const QString &name) const;
    // Saves every grid row under the name, dated today (a name already stored, compared
    // case-blind, is overwritten). False with *errorText for a name that cannot be stored: empty,
    // one the file cannot hold, or one that would overwrite the list or another set's rows.
    bool saveSet(const QString &name, QString *errorText = nullptr);
    // Gives the grid rows the expressions and conditions of the set's rows (by label), and
    // checks them; rows the set does not name keep theirs. False when there is no such set.
    bool loadSet(const QString &name);
    void deleteSet(const QString &name);

    // ---- texts ----
    // The names of the language rows in order ("Default", "Danish", ...).
    static QStringList languages();
    // An English text of the windows in the selected language (itself when it has no replacement).
    QString translate(const QString &english) const;
    const std::vector<MassUpdateItem> &operators() const { return m_operators; }
    const std::vector<MassUpdateItem> &functions() const { return m_functions; }

    // Every occurrence of `find`, compared case-blind, replaced; the result cut to MaxText characters.
    static QString replaceText(const QString &text, const QString &find, const QString &replace);

    // ---- the windows (defined with them) ----
    // The grid window: runs it and answers the run's result (0 changed, 5 nothing run or changed);
    // after 0 with a list it refills the browse.
    int openUpdateWindow();
    // Called when the grid window (1) and the builder (2) open; nothing by default.
    virtual void windowOpened(int window) { (void)window; }

private:
    struct Compiled;
    void selectLanguage();
    // The record expressions read while checking.
    platform::Record selectedRecord() const;
    // Sets *errorText and answers false for a name that cannot be a set's name.
    bool checkSetName(const QString &name, const std::vector<MassUpdateSet> &sets, QString *errorText) const;

    int m_list = 0;
    platform::BrowseManager *m_browse = nullptr;
    platform::View *m_view = nullptr;
    std::vector<MassUpdateRow> m_rows;
    QList<int> m_excluded; // field numbers
    QString m_icon;
    QString m_trueIcon;
    QString m_falseIcon;
    QString m_btnImage;
    QString m_language;
    QString m_id;
    QString m_ini;
    int m_recs = 1;
    bool m_softLook = false;
    int m_languageRow = 0;
    std::vector<MassUpdateItem> m_operators;
    std::vector<MassUpdateItem> m_functions;
    MassUpdateOutcome m_outcome;
    // Where the selected record is seen by the expressions while checking.
    std::shared_ptr<const platform::Record *> m_checking;
};

} // namespace gig::system
