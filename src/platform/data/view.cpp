#include "platform/data/view.h"

#include "platform/data/record_names.h"
#include "platform/expr/sql_functions.h"
#include "platform/expr/sql_translator.h"

#include <QStringList>

#include <algorithm>

#include <sqlite3.h>

namespace gig::platform {

namespace {

// Rows read per statement while a filter is tested in memory, and while walking.
constexpr int Batch = 64;
// Orders and filters whose page texts are kept before they are all let go.
constexpr std::size_t kPageSqlKept = 32;

// " WHERE " and the conditions joined, or nothing when there are none.
QString whereClause(const QStringList &conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// A copy of the records names its columns by place: c0 the record's position, cN the Nth field's.
QString copyColumn(int column)
{
    return QStringLiteral("c%1").arg(column);
}

} // namespace

View::View(FileManager &file)
    : m_file(file)
    , m_candidate(std::make_shared<const Record *>(nullptr))
{
}

View::~View()
{
    dropSnapshot();
}

void View::setOrderKey(int key)
{
    m_key = key;
    m_orderText.clear();
    m_orderId = QString::number(key);
    m_terms.clear();
    trimPageSql();
    if (key >= 0) {
        const KeyDef &def = m_file.table().keys[std::size_t(key)];
        for (int field : m_file.schema().keyFields(key))
            m_terms.push_back(Term{field, false, !def.caseSensitive});
    }
    reset();
}

Level View::setOrder(const QString &orderText)
{
    std::vector<Term> terms;
    const QStringList parts = orderText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString text = part.trimmed();
        Term term;
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
            term.descending = text.startsWith(QLatin1Char('-'));
            text = text.mid(1).trimmed();
        }
        if (text.startsWith(QStringLiteral("UPPER("), Qt::CaseInsensitive) && text.endsWith(QLatin1Char(')'))) {
            term.caseBlind = true;
            text = text.mid(6, text.size() - 7).trimmed();
        }
        term.field = m_file.table().fieldIndex(text);
        if (text.isEmpty() || term.field < 0) {
            m_error = QStringLiteral("Invalid order: %1").arg(part.trimmed());
            return Level::Notify;
        }
        terms.push_back(term);
    }
    m_key = -1;
    m_orderText = orderText;
    m_orderId = u'+' + orderText;
    m_terms = std::move(terms);
    trimPageSql();
    reset();
    return Level::Ok;
}

Level View::setFilter(const QString &filterText)
{
    if (filterText.trimmed().isEmpty()) {
        m_filter = Expression();
        m_sqlFilter = SqlFilter();
        m_filterText.clear();
        trimPageSql();
        reset();
        return Level::Ok;
    }
    Expression compiled = Expression::compile(filterText, RecordNames(m_file.table(), m_candidate));
    if (!compiled.isValid()) {
        m_error = compiled.errorText();
        return Level::Notify;
    }
    const TableDef &table = m_file.table();
    m_sqlFilter = SqlTranslator::translate(compiled, [&table](const QString &name) -> std::optional<SqlColumn> {
        const int field = name.contains(QLatin1Char(':')) ? table.fieldIndex(name) : -1;
        if (field < 0)
            return std::nullopt;
        const FieldDef &def = table.fields[std::size_t(field)];
        if (def.protectedAtRest) // stored sealed: only the row read can tell
            return std::nullopt;
        // Limits by the declared widths, which a record never exceeds.
        switch (def.type) {
        case FieldType::String:
        case FieldType::CString:
            return SqlColumn{def.column(), SqlColumn::Type::Text, 0, def.maxChars()};
        case FieldType::Decimal: {
            qint64 limit = 1;
            for (int digit = 0; digit < def.size && limit > 0; ++digit)
                limit = digit < 18 ? limit * 10 : 0;
            return SqlColumn{def.column(), SqlColumn::Type::Decimal, def.places, limit};
        }
        case FieldType::Real:
            return SqlColumn{def.column(), SqlColumn::Type::Real, 0};
        default:
            return SqlColumn{def.column(), SqlColumn::Type::Integer, 0, qint64(1) << (8 * def.storageWidth())};
        }
    });
    // What the engine cannot take (too deep, too many values) is tested row by row instead.
    if (!m_sqlFilter.where.isEmpty() && m_file.isOpen()
        && !detail::SqliteStatement(m_file.database().handle(), QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                                                    .arg(m_file.schema().tableName(), m_sqlFilter.where))
                .isPrepared())
        m_sqlFilter = SqlFilter();
    m_filter = std::move(compiled);
    m_filterText = filterText;
    trimPageSql();
    reset();
    return Level::Ok;
}

const std::vector<View::Term> &View::terms() const
{
    static const std::vector<Term> none;
    return m_readStored ? none : m_terms;
}

std::vector<View::Term> View::fullOrder() const
{
    std::vector<Term> terms = this->terms();
    // Ties go by position, in the first term's direction, so that an order all one way stays
    // one way and a row value comparison can seek in its index.
    terms.push_back(Term{-1, !terms.empty() && terms.front().descending, false});
    return terms;
}

QString View::termSql(const Term &term, Columns columns) const
{
    if (term.field < 0)
        return columns == Columns::Copy ? copyColumn(0) : QStringLiteral("rowid");
    QString sql = columns == Columns::Copy ? copyColumn(term.field + 1) : m_file.schema().column(term.field);
    if (term.caseBlind && m_file.table().fields[std::size_t(term.field)].isText())
        sql += QStringLiteral(" COLLATE ") + QLatin1String(CaseBlindCollation);
    return sql;
}

QString View::boundSql(const Bound &bound, bool backward, int first) const
{
    const std::vector<Term> order = fullOrder();
    std::vector<Term> terms(order.begin(), order.begin() + qsizetype(bound.values.size()));
    if (bound.withPosition)
        terms.push_back(order.back());
    if (terms.empty())
        return {};
    // Read in this direction, a term's values run downwards.
    const auto downwards = [&](const Term &term) { return term.descending != backward; };
    const bool oneWay = std::all_of(terms.begin(), terms.end(),
                                    [&](const Term &term) { return downwards(term) == downwards(terms.front()); });
    if (oneWay) {
        QStringList left;
        QStringList right;
        // Plain columns on the left and the collation on the values: so the engine seeks in
        // the key's index on all the terms at once.
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const Term &term = terms[i];
            const bool caseBlind = term.field >= 0 && term.caseBlind && m_file.table().fields[std::size_t(term.field)].isText();
            left << (term.field < 0 ? QStringLiteral("rowid") : m_file.schema().column(term.field));
            right << QStringLiteral("?%1").arg(first + int(i)) + (caseBlind ? QStringLiteral(" COLLATE ") + QLatin1String(CaseBlindCollation) : QString());
        }
        const QString op = downwards(terms.front()) ? QStringLiteral("<") : QStringLiteral(">");
        return QStringLiteral("(%1) %2%3 (%4)")
            .arg(left.join(QStringLiteral(", ")), op, bound.inclusive ? QStringLiteral("=") : QString(),
                 right.join(QStringLiteral(", ")));
    }
    // Mixed directions: (t1 beyond v1) OR (t1 = v1 AND t2 beyond v2) OR ...
    QStringList alternatives;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        QStringList all;
        for (std::size_t j = 0; j < i; ++j)
            all << QStringLiteral("%1 = ?%2").arg(termSql(terms[j])).arg(first + int(j));
        all << QStringLiteral("%1 %2 ?%3")
                   .arg(termSql(terms[i]), downwards(terms[i]) ? QStringLiteral("<") : QStringLiteral(">"))
                   .arg(first + int(i));
        alternatives << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    if (bound.inclusive) {
        QStringList all;
        for (std::size_t j = 0; j < terms.size(); ++j)
            all << QStringLiteral("%1 = ?%2").arg(termSql(terms[j])).arg(first + int(j));
        alternatives << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void View::bindBound(detail::SqliteStatement &statement, const Bound &bound, int first) const
{
    for (std::size_t i = 0; i < bound.values.size(); ++i)
        m_file.bindField(statement, first + int(i), terms()[i].field, bound.values[i]);
    if (bound.withPosition)
        statement.bindInteger(first + int(bound.values.size()), bound.position);
}

bool View::passes(const Record &record) const
{
    if (!m_filter.isValid() || m_sqlFilter.complete)
        return true;
    *m_candidate = &record;
    const bool in = m_filter.evaluate().isTrue();
    *m_candidate = nullptr;
    return in;
}

ViewPosition View::positionOf(const Record &record, qint64 filePosition) const
{
    ViewPosition position;
    for (const Term &term : terms())
        position.values.push_back(record.value(term.field));
    position.position = filePosition;
    return position;
}

void View::trimPageSql()
{
    m_currentPageSql = nullptr;
    if (m_pageSql.size() > kPageSqlKept)
        m_pageSql.clear();
}

const QString &View::pageSql(const Bound *bound, bool backward, int first)
{
    // The text depends only on the direction and on which parts of the bound are given.
    const int shape = bound ? ((int(bound->values.size()) * 2 + bound->withPosition) * 2 + bound->inclusive) * 2 + 1
                            : 0;
    const int key = (shape * 2 + int(backward)) * 2 + int(m_readStored);
    if (!m_currentPageSql)
        m_currentPageSql = &m_pageSql[{m_orderId, m_sqlFilter.where}];
    std::map<int, QString> &texts = *m_currentPageSql;
    if (const auto found = texts.find(key); found != texts.end())
        return found->second;
    const detail::TableSchema &schema = m_file.schema();
    QStringList where = whereSql();
    const QString boundText = bound ? boundSql(*bound, backward, first + 1) : QString();
    if (!boundText.isEmpty())
        where << boundText;
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5")
                            .arg(schema.selectColumns(), schema.tableName(), whereClause(where), orderBySql(backward))
                            .arg(first);
    return texts.emplace(key, sql).first->second;
}

QStringList View::whereSql() const
{
    QStringList where;
    if (!m_sqlFilter.where.isEmpty())
        where << QLatin1Char('(') + m_sqlFilter.where + QLatin1Char(')');
    if (m_key >= 0)
        where << m_file.schema().keyPresentCondition(m_key);
    return where;
}

QString View::orderBySql(bool backward, Columns columns) const
{
    QStringList orderBy;
    for (const Term &term : fullOrder())
        orderBy << termSql(term, columns) + (term.descending != backward ? QStringLiteral(" DESC") : QString());
    return orderBy.join(QStringLiteral(", "));
}

std::vector<ViewRow> View::read(const Bound *from, bool backward, int rows)
{
    std::vector<ViewRow> result;
    if (!m_file.isOpen() || rows <= 0)
        return result;
    result.reserve(std::size_t(rows));
    const bool testsRows = m_filter.isValid() && !m_sqlFilter.complete;
    const int limit = testsRows ? std::max(rows, Batch) : rows;
    // The filter's own parameters come first, in the order its '?' appear, then the limit,
    // then the bound's values.
    const int first = int(m_sqlFilter.parameters.size()) + 1;

    Bound bound;
    if (from) {
        bound = *from;
        // A position belongs to a full set of order values; from another order it is a locator.
        if (bound.values.size() != terms().size())
            bound.withPosition = false;
        if (bound.values.size() > terms().size())
            bound.values.resize(terms().size());
    }
    bool bounded = from != nullptr;
    for (;;) {
        detail::SqliteStatement *statement =
            m_file.database().statement(pageSql(bounded ? &bound : nullptr, backward, first));
        if (!statement) {
            m_error = m_file.database().errorText();
            break;
        }
        m_sqlFilter.bind(statement->handle(), 1);
        statement->bindInteger(first, limit);
        if (bounded)
            bindBound(*statement, bound, first + 1);
        int fetched = 0;
        Record record(m_file.table());
        qint64 position = 0;
        bool kept = false; // the last row read went into the page
        while (int(result.size()) < rows && statement->step() == SQLITE_ROW) {
            ++fetched;
            if (kept)
                record = Record(m_file.table());
            m_file.readRow(*statement, record, position);
            kept = passes(record);
            if (kept) {
                ViewPosition where = positionOf(record, position);
                result.push_back(ViewRow{std::move(record), std::move(where)});
            }
        }
        statement->reset();
        if (int(result.size()) >= rows || fetched < limit)
            break;
        // The filter let too few through: go on after the last row read.
        const ViewPosition last = kept ? result.back().position : positionOf(record, position);
        bound = Bound{last.values, last.position, true, false};
        bounded = true;
    }
    if (backward)
        std::reverse(result.begin(), result.end());
    return result;
}

qint64 View::count()
{
    if (!m_file.isOpen())
        return 0;
    if (m_filter.isValid() && !m_sqlFilter.complete) {
        qint64 total = 0;
        for (std::vector<ViewRow> page = firstPage(Batch * 16); !page.empty();
             page = pageAfter(page.back().position, Batch * 16))
            total += qint64(page.size());
        return total;
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_file.schema().tableName(), whereClause(whereSql()));
    detail::SqliteStatement *statement = m_file.database().statement(sql);
    if (!statement) {
        m_error = m_file.database().errorText();
        return 0;
    }
    m_sqlFilter.bind(statement->handle(), 1);
    const qint64 total = statement->step() == SQLITE_ROW ? statement->integer(0) : 0;
    statement->reset();
    return total;
}

std::vector<ViewRow> View::firstPage(int rows)
{
    return read(nullptr, false, rows);
}

std::vector<ViewRow> View::lastPage(int rows)
{
    return read(nullptr, true, rows);
}

std::vector<ViewRow> View::pageAfter(const ViewPosition &after, int rows)
{
    const Bound bound{after.values, after.position, true, false};
    return read(&bound, false, rows);
}

std::vector<ViewRow> View::pageBefore(const ViewPosition &before, int rows)
{
    const Bound bound{before.values, before.position, true, false};
    return read(&bound, true, rows);
}

std::vector<ViewRow> View::pageFrom(const ViewPosition &from, int rows)
{
    const Bound bound{from.values, from.position, true, true};
    return read(&bound, false, rows);
}

std::vector<ViewRow> View::pageAt(const std::vector<Value> &leading, int rows)
{
    const Bound bound{leading, 0, false, true};
    return read(&bound, false, rows);
}

void View::reset()
{
    m_ahead.clear();
    m_cursor.reset();
    m_walkStart.clear();
    m_stored = false;
    dropSnapshot();
}

Level View::resetSnapshot(Snapshot kept)
{
    reset();
    m_error.clear();
    if (!m_file.isOpen()) {
        m_error = QStringLiteral("The file is not open");
        return Level::Notify;
    }
    // A copy that cannot be made (no room for it, no database left to attach) keeps places.
    if (kept == Snapshot::Records && fillSnapshot(true) == Level::Ok)
        return Level::Ok;
    const Level level = fillSnapshot(false);
    if (level == Level::Ok)
        m_error.clear();
    return level;
}

Level View::fillSnapshot(bool records)
{
    // A name of this walk's own: two walks of one thread share its connection.
    static qint64 walks = 0;
    const QString name = QStringLiteral("gig_walk_%1").arg(++walks);
    detail::SqliteDatabase &db = m_file.database();
    if (records) {
        // A copy goes into a temporary database of its own: detaching it lets the copy go at
        // once, where dropping a table reads back every page to free it. Nothing in it outlives
        // the walk, so it keeps no journal.
        if (db.exec(QStringLiteral("ATTACH '' AS %1").arg(name)) != SQLITE_OK) {
            m_error = db.temporaryStoreErrorText();
            return Level::Notify;
        }
        m_scratch = name;
        db.exec(QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(name));
        m_snapshot = name + QStringLiteral(".walk");
    } else {
        m_snapshot = QStringLiteral("temp.") + name;
    }
    const detail::TableSchema &schema = m_file.schema();
    const QString whereText = whereClause(whereSql());
    QString create;
    QString fill;
    QString read;
    if (records) {
        // A copy holds the columns as a page read has them (rowid first), untyped so that each
        // value keeps its stored type. The file is copied as it stands, in one pass, and the
        // engine sorts the copy as it reads it back: no read of the file stays open meanwhile.
        QStringList copied;
        for (int column = 0; column <= int(m_file.table().fields.size()); ++column)
            copied << copyColumn(column);
        const QString kept = copied.join(QStringLiteral(", "));
        create = QStringLiteral("CREATE TABLE %1 (%2)").arg(m_snapshot, kept);
        fill = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 NOT INDEXED%5")
                   .arg(m_snapshot, kept, schema.selectColumns(), schema.tableName(), whereText);
        read = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(kept, m_snapshot, orderBySql(false, Columns::Copy));
    } else {
        // The places follow the order the records are inserted in.
        create = QStringLiteral("CREATE TABLE %1 (place INTEGER PRIMARY KEY, record)").arg(m_snapshot);
        fill = QStringLiteral("INSERT INTO %1 (record) SELECT rowid FROM %2%3 ORDER BY %4")
                   .arg(m_snapshot, schema.tableName(), whereText, orderBySql(false));
        read = QStringLiteral("SELECT %1, walk.place FROM %2 AS walk JOIN %3 AS t ON t.rowid = walk.record "
                              "WHERE walk.place > ?1 ORDER BY walk.place LIMIT ?2")
                   .arg(schema.selectColumns(QStringLiteral("t")), m_snapshot, schema.tableName());
    }
    const int created = db.exec(create);
    detail::SqliteStatement insert(db.handle(), fill);
    int filled = SQLITE_ERROR;
    if (created == SQLITE_OK && insert.isPrepared()) {
        m_sqlFilter.bind(insert.handle(), 1);
        filled = insert.step();
    }
    insert.reset();
    if (filled == SQLITE_DONE)
        m_snapshotRead = std::make_unique<detail::SqliteStatement>(db.handle(), read);
    bool ready = filled == SQLITE_DONE && m_snapshotRead->isPrepared();
    if (ready && records) {
        // The first step sorts the copy: a sort that fails (no room for it) keeps places instead.
        const int first = m_snapshotRead->step();
        m_snapshotAhead = first == SQLITE_ROW;
        ready = first == SQLITE_ROW || first == SQLITE_DONE;
        // Nothing to walk: a step after the end would sort the copy again.
        if (first == SQLITE_DONE)
            m_snapshotRead.reset();
    }
    if (!ready) {
        // The file is only read: what is written goes to the temporary store.
        m_error = db.temporaryStoreErrorText();
        dropSnapshot();
        return Level::Notify;
    }
    return Level::Ok;
}

void View::dropSnapshot()
{
    m_snapshotRead.reset();
    m_snapshotAhead = false;
    if (m_file.isOpen() && !m_snapshot.isEmpty()) {
        detail::SqliteDatabase &db = m_file.database();
        // Inside a transaction no database can be detached: the copy is dropped instead, and its
        // emptied database stays attached until the connection closes.
        if (m_scratch.isEmpty() || db.exec(QStringLiteral("DETACH %1").arg(m_scratch)) != SQLITE_OK)
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_snapshot));
    }
    m_scratch.clear();
    m_snapshot.clear();
    m_snapshotPlace = 0;
}

void View::nextSnapshotRows(std::vector<ViewRow> &rows)
{
    rows.clear();
    if (!m_snapshotRead || !m_file.isOpen())
        return;
    rows.reserve(Batch);
    detail::SqliteStatement &read = *m_snapshotRead;
    const auto take = [&] {
        Record record(m_file.table());
        qint64 position = 0;
        m_file.readRow(read, record, position);
        if (passes(record)) {
            ViewPosition where = positionOf(record, position);
            rows.push_back(ViewRow{std::move(record), std::move(where)});
        }
    };
    int rc = SQLITE_ROW;
    if (!m_scratch.isEmpty()) {
        // A copy is read in one run; only the copy is held between batches.
        while (int(rows.size()) < Batch) {
            rc = m_snapshotAhead ? SQLITE_ROW : read.step();
            m_snapshotAhead = false;
            if (rc != SQLITE_ROW)
                break;
            take();
        }
    } else {
        const int placeColumn = int(m_file.table().fields.size()) + 1;
        // The records a filter lets through may be few: batches are read until one holds some.
        for (int fetched = Batch; rows.empty() && fetched == Batch;) {
            read.bindInteger(1, m_snapshotPlace);
            read.bindInteger(2, Batch);
            fetched = 0;
            while ((rc = read.step()) == SQLITE_ROW) {
                ++fetched;
                m_snapshotPlace = read.integer(placeColumn);
                take();
            }
            if (rc != SQLITE_DONE)
                break;
            // No read is left open between batches.
            read.reset();
        }
    }
    const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (failed)
        m_error = m_file.database().temporaryStoreErrorText();
    // A read that failed, or the end of a copy's one run, ends the walk: next() answers its end
    // from now on. Places are read again after their last batch, which finds none.
    if (failed || (rc == SQLITE_DONE && !m_scratch.isEmpty()))
        m_snapshotRead.reset();
}

void View::resetStored(qint64 after)
{
    reset();
    m_stored = true;
    if (after > 0)
        m_cursor = std::make_unique<ViewPosition>(ViewPosition{{}, after});
}

void View::resetTo(const std::vector<Value> &leading)
{
    reset();
    m_walkStart = leading;
}

Level View::step(bool backward)
{
    if (!m_snapshot.isEmpty()) {
        if (backward)
            return Level::Notify;
        if (m_ahead.empty()) {
            std::vector<ViewRow> rows;
            nextSnapshotRows(rows);
            m_ahead.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            m_aheadBackward = false;
        }
    } else if (m_ahead.empty() || m_aheadBackward != backward) {
        m_ahead.clear();
        m_readStored = m_stored;
        std::vector<ViewRow> rows;
        if (m_cursor) {
            const Bound bound{m_cursor->values, m_cursor->position, true, false};
            rows = read(&bound, backward, Batch);
        } else if (!m_walkStart.empty()) {
            const Bound bound{m_walkStart, 0, false, !backward};
            rows = read(&bound, backward, Batch);
        } else {
            rows = read(nullptr, backward, Batch);
        }
        m_readStored = false;
        if (backward)
            std::reverse(rows.begin(), rows.end());
        m_ahead.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        m_aheadBackward = backward;
    }
    if (m_ahead.empty())
        return Level::Notify;
    ViewRow row = std::move(m_ahead.front());
    m_ahead.pop_front();
    m_file.m_buffer = std::move(row.record);
    m_file.holdRead(row.position.position);
    m_cursor = std::make_unique<ViewPosition>(std::move(row.position));
    return Level::Ok;
}

Level View::next()
{
    return step(false);
}

Level View::previous()
{
    return step(true);
}

} // namespace gig::platform
