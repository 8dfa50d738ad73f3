#pragma once

#include "platform/core/value.h"
#include "platform/data/file_manager.h"
#include "platform/data/record.h"
#include "platform/errors/level.h"
#include "platform/expr/expression.h"
#include "platform/expr/sql_filter.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace gig::platform {

// Where a row stands in a view's order: its values of the order's terms and its position in
// the file (which breaks ties). A browse keeps one per listed row.
struct ViewPosition {
    std::vector<Value> values;
    qint64 position = 0;
};

struct ViewRow {
    Record record;
    ViewPosition position;
};

// The records of one table in an order, through a filter, read a page at a time by keyset
// paging: each page starts from the order values of a row already seen, so opening a page costs
// the same whatever the table's size (no OFFSET, no count).
//
// Order: a key of the table (records not in the key, all components blank or zero, are left
// out), or an order text of terms "+name", "-name", "+UPPER(name)", "-UPPER(name)" separated by
// commas (UPPER compares case-blind), or nothing: the stored order.
// Filter: an expression over field labels and the thread's bound names; a record is in the view
// when it is true. The table's own fields are read from the row being tested. What of the filter
// translates to SQL narrows the rows inside the engine; the rest is tested on each row read.
//
// Pages come back in view order. Walking (reset, next, previous) reads one record at a time
// into the file manager's buffer, where update() and deleteRecord() then apply to it. A walk
// goes on from the order values of the record last read, so a change to those values may meet
// the record again further on: walk in an order whose fields the walk does not change.
class View {
public:
    explicit View(FileManager &file);
    ~View();
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    FileManager &file() { return m_file; }

    // -1 for the stored order.
    void setOrderKey(int key);
    int orderKey() const { return m_key; }
    // Level::Notify, with errorText(), for a text that is not a list of terms over this table's
    // fields; the order is then unchanged.
    Level setOrder(const QString &orderText);
    QString orderText() const { return m_orderText; }
    // Level::Notify, with errorText(), for a filter that does not compile; the filter is then
    // unchanged. An empty text removes the filter.
    Level setFilter(const QString &filterText);
    QString filter() const { return m_filterText; }
    QString errorText() const { return m_error; }

    std::vector<ViewRow> firstPage(int rows);
    std::vector<ViewRow> lastPage(int rows);
    std::vector<ViewRow> pageAfter(const ViewPosition &after, int rows);
    std::vector<ViewRow> pageBefore(const ViewPosition &before, int rows);
    // The row at `from` (when it is still there) and those after it.
    std::vector<ViewRow> pageFrom(const ViewPosition &from, int rows);
    // A locator: rows from the first whose leading order values are at or after `leading`
    // (a text compares as the order's term does: case-blind for a case-blind key or UPPER term).
    std::vector<ViewRow> pageAt(const std::vector<Value> &leading, int rows);

    // The number of records in the view: counted by the engine when the whole filter translates
    // to SQL, else by reading the rows through the filter.
    qint64 count();

    // Where a record stands in this order.
    ViewPosition positionOf(const Record &record, qint64 filePosition) const;

    // Walking. reset() goes before the first record (resetTo: before the first at or after the
    // leading values); next() and previous() read into the buffer and answer Level::Notify at
    // either end.
    void reset();
    void resetTo(const std::vector<Value> &leading);
    // A walk in stored order, after the record at `after` (0: from the first): the same records
    // as the view's order gives (its filter, and for a key the key's presence), in an order that
    // no change of field values disturbs, for walks that write. Only next() goes on with it;
    // reset() ends it.
    void resetStored(qint64 after = 0);
    // A walk through the whole view in its order, for a run over every record (a report): the
    // order is worked out once, in one statement, into the connection's temporary store, and
    // next() then reads the records a batch at a time by their place in it. However large the
    // table, and whether or not a key serves the order, each record is read once and no read
    // stays open between batches. The records are those in the view when the walk starts: one
    // deleted before its batch is read is skipped, one added meanwhile is not met, and each shows
    // its values as they are when its batch is read. Only next() goes on with it; reset() ends
    // it. Level::Notify, with errorText(), when the order could not be worked out.
    //
    // With Snapshot::Records the walk keeps whole records instead, as they are when it starts
    // (one deleted meanwhile is still met): one statement copies the file from end to end, and
    // the copy is sorted as it is read back in one run, rather than each record being looked up
    // in key order, which costs a read of the disk per record once the file outgrows the cache.
    // The file is held only while it is copied. For a run over a large file read once (an
    // export); the copy stands in a temporary file meanwhile. When no copy can be made or
    // sorted, the walk keeps places as above.
    enum class Snapshot { Places, Records };
    Level resetSnapshot(Snapshot kept = Snapshot::Places);
    // During a snapshot walk, the next batch of records in order into `rows` (which keeps its
    // room from batch to batch) without loading the file's buffer; empty after the last (and
    // when a read failed: errorText() then says why).
    void nextSnapshotRows(std::vector<ViewRow> &rows);
    Level next();
    Level previous();

private:
    struct Term {
        int field = -1; // -1: the row's position
        bool descending = false;
        bool caseBlind = false;
    };
    struct Bound {
        std::vector<Value> values;
        qint64 position = 0;
        bool withPosition = false;
        bool inclusive = false;
    };

    std::vector<ViewRow> read(const Bound *from, bool backward, int rows);
    // The SQL of a page read from `bound` (nullptr: from an end); built once per query shape
    // while the order and the filter stay.
    const QString &pageSql(const Bound *bound, bool backward, int first);
    // After the order or the filter changed: the texts in force are found again, and all are let
    // go once many orders and filters have had theirs.
    void trimPageSql();
    // A term's column as the file has it, or as a walk's copy of the records has it.
    enum class Columns { File, Copy };
    QString termSql(const Term &term, Columns columns = Columns::File) const;
    // Parameters are numbered from `first`.
    QString boundSql(const Bound &bound, bool backward, int first) const;
    void bindBound(detail::SqliteStatement &statement, const Bound &bound, int first) const;
    bool passes(const Record &record) const;
    // The conditions every read of the view adds: the filter's SQL part, the key's presence.
    QStringList whereSql() const;
    QString orderBySql(bool backward, Columns columns = Columns::File) const;
    // Fills the snapshot with places or with records; on failure it leaves none, errorText()
    // saying why.
    Level fillSnapshot(bool records);
    void dropSnapshot();
    // The terms and the position: the full order.
    std::vector<Term> fullOrder() const;
    // The order's terms; none while a stored walk reads.
    const std::vector<Term> &terms() const;
    Level step(bool backward);

    FileManager &m_file;
    int m_key = -1;
    QString m_orderText;
    std::vector<Term> m_terms;
    QString m_filterText;
    Expression m_filter;
    SqlFilter m_sqlFilter;
    QString m_error;
    // The row a filter reads the table's fields from.
    std::shared_ptr<const Record *> m_candidate;
    // Page SQL by order, filter SQL and query shape (see pageSql): going back to an order or
    // taking a filter off again (Esc on a quick filter) finds the texts made before.
    std::map<std::pair<QString, QString>, std::map<int, QString>> m_pageSql;
    QString m_orderId; // the order's part of that key
    // The texts of the order and filter in force; found again after either changes.
    std::map<int, QString> *m_currentPageSql = nullptr;

    // Walking state: rows read ahead in the walking direction, and the last row handed out.
    std::deque<ViewRow> m_ahead;
    bool m_aheadBackward = false;
    std::unique_ptr<ViewPosition> m_cursor;
    std::vector<Value> m_walkStart;
    bool m_atEnd = false;
    bool m_stored = false;     // the walk goes in stored order
    bool m_readStored = false; // a read for it is running
    // A snapshot walk: its table (empty when none), the database of its own that holds a copy
    // of the records (empty when it keeps places in the temporary store), the statement that
    // reads it (a copy in one run, sorted as it goes; places a batch after a place at a time),
    // whether that run stands on a record not yet handed out, and the place of the last record read.
    QString m_snapshot;
    QString m_scratch;
    std::unique_ptr<detail::SqliteStatement> m_snapshotRead;
    bool m_snapshotAhead = false;
    qint64 m_snapshotPlace = 0;
};

} // namespace gig::platform
