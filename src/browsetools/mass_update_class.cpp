#include "browsetools/mass_update_class.h"

#include "browsetools/mass_update_languages.h"
#include "platform/core/picture.h"
#include "platform/data/file_manager.h"
#include "platform/data/record_names.h"
#include "platform/data/transaction.h"
#include "platform/data/view.h"
#include "platform/expr/expression.h"
#include "platform/threads/yield_pacer.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/browse_manager.h"
#include "platform/ui/list_format.h"

#include <optional>
#include <set>

namespace gig::system {

namespace {

// How long a transaction waits for the locks of other programs.
constexpr int kLockWaitSeconds = 5;

QString formatted(const QString &picture, const platform::Value &value)
{
    return platform::Picture(picture).format(value).trimmed();
}

// A condition's answer: true for 1, false for 0, none for any other value or a failure.
std::optional<bool> conditionAnswer(const platform::EvalResult &result)
{
    if (!result.ok())
        return std::nullopt;
    const QString text = result.value.toString().trimmed();
    if (text == u'1')
        return true;
    if (text == u'0')
        return false;
    return std::nullopt;
}

} // namespace

QString MassUpdateOutcome::summary() const
{
    QString text;
    if (!errorText.isEmpty())
        text = errorText + u'\n';
    if (stopped)
        text += QStringLiteral("The update was stopped. ");
    text += QStringLiteral("Records read: %1; changed and kept: %2; skipped: %3; passed over: %4.")
                .arg(read)
                .arg(changed)
                .arg(skipped)
                .arg(passedOver);
    return text;
}

MassUpdateClass::MassUpdateClass()
    : m_checking(std::make_shared<const platform::Record *>(nullptr))
{
}

MassUpdateClass::~MassUpdateClass() = default;

void MassUpdateClass::attach(int listControl, platform::BrowseManager &browse)
{
    m_list = listControl;
    m_browse = &browse;
    attachView(browse.view());
}

void MassUpdateClass::attachView(platform::View &view)
{
    m_view = &view;
    if (m_language.trimmed().isEmpty())
        m_language = QStringLiteral("DEFAULT");
    if (m_id.isEmpty())
        m_id = QStringLiteral("ANY_MU");
    if (m_ini.isEmpty())
        m_ini = QStringLiteral(".\\Massupdate.ini");
    selectLanguage();
}

void MassUpdateClass::addExcludedField(const QString &label)
{
    if (!m_view)
        qFatal("The mass update excludes %s before a view is attached", qPrintable(label));
    const int field = m_view->file().table().field(label).index();
    if (!m_excluded.contains(field))
        m_excluded << field;
}

// ---- the grid ----

QString MassUpdateClass::defaultPicture(const MassUpdateRow &) const
{
    return QStringLiteral("@S255");
}

platform::Record MassUpdateClass::selectedRecord() const
{
    if (m_browse && m_browse->currentRow() >= 0)
        return m_browse->record(m_browse->currentRow());
    return m_view->file().buffer();
}

int MassUpdateClass::findRow(const QString &label) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].label.compare(label, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void MassUpdateClass::loadFields()
{
    if (!m_view)
        return;
    const platform::TableDef &table = m_view->file().table();
    const platform::Record record = selectedRecord();
    for (int field = 0; field < int(table.fields.size()); ++field) {
        const platform::FieldDef &def = table.fields[std::size_t(field)];
        if (m_excluded.contains(field))
            continue;
        const QString label = def.name.toUpper();
        int row = findRow(label);
        if (row < 0) {
            MassUpdateRow added;
            added.label = label;
            added.field = field;
            added.dataType = platform::typeName(def.type);
            added.header = defaultHeader(added);
            m_rows.push_back(added);
            row = int(m_rows.size()) - 1;
        }
        MassUpdateRow &grid = m_rows[std::size_t(row)];
        grid.picture = defaultPicture(grid);
        grid.before = grid.after = formatted(grid.picture, record.value(field));
    }
    if (m_browse && m_browse->list()) {
        const platform::ListFormat format = m_browse->list()->format();
        for (int column = 1; column <= int(format.columns.size()); ++column) {
            const int row = findRow(m_browse->columnField(column));
            if (row < 0)
                continue;
            const platform::ListColumn &listColumn = format.columns[std::size_t(column - 1)];
            MassUpdateRow &grid = m_rows[std::size_t(row)];
            grid.header = listColumn.header;
            grid.picture = listColumn.picture;
            grid.fieldNo = listColumn.fieldNo;
            grid.before = grid.after = formatted(grid.picture, record.value(grid.field));
        }
    }
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (!m_rows[std::size_t(row)].expression.isEmpty())
            validateRow(row);
    }
}

platform::EvalResult MassUpdateClass::evaluate(const QString &text) const
{
    if (!m_view)
        return {platform::Value(), QStringLiteral("Nothing to update")};
    const platform::Record record = selectedRecord();
    *m_checking = &record;
    const platform::EvalResult result =
        platform::Expression::evaluate(text, platform::RecordNames(m_view->file().table(), m_checking));
    *m_checking = nullptr;
    return result;
}

void MassUpdateClass::validateRow(int index)
{
    MassUpdateRow &row = m_rows[std::size_t(index)];
    row.errorText.clear();
    // A row without an expression, or an invalid one, is never applied: it leaves the value.
    row.icon = 0;
    row.after = row.before;
    if (row.expression.trimmed().isEmpty())
        return;
    row.icon = 2;
    const platform::EvalResult value = evaluate(row.expression);
    if (!value.ok()) {
        row.errorText = value.errorText;
        return;
    }
    // The field must be able to hold the value, as it would have to in a form.
    platform::Record record = selectedRecord();
    if (!record.set(row.field, value.value)) {
        row.errorText = QStringLiteral("%1 cannot hold the value %2").arg(row.label, value.value.toString());
        return;
    }
    if (!row.condition.trimmed().isEmpty()) {
        row.errorText = conditionError(row.condition);
        if (!row.errorText.isEmpty())
            return;
    }
    row.icon = 1;
    row.after = formatted(row.picture, record.value(row.field));
}

QString MassUpdateClass::conditionError(const QString &condition) const
{
    const platform::EvalResult result = evaluate(condition);
    if (!result.ok())
        return result.errorText;
    if (!conditionAnswer(result))
        return QStringLiteral("A condition must give 0 or 1; this one gives \"%1\"").arg(result.value.toString());
    return {};
}

void MassUpdateClass::resetRows()
{
    for (MassUpdateRow &row : m_rows) {
        row.expression.clear();
        row.condition.clear();
        row.errorText.clear();
        row.after = row.before;
        row.icon = 0;
    }
}

// ---- the run ----

// A valid row compiled for the run.
struct MassUpdateClass::Compiled {
    int field = -1;
    QString label;
    platform::Expression expression;
    platform::Expression condition; // not valid: none
};

int MassUpdateClass::runUpdate(MassUpdateProgress *progress)
{
    m_outcome = MassUpdateOutcome();
    if (!m_view)
        return m_outcome.result;
    platform::View &view = *m_view;
    platform::FileManager &file = view.file();
    // Expressions read the record being updated: the file's buffer, where the walk reads it.
    auto current = std::make_shared<const platform::Record *>(&file.buffer());
    const platform::RecordNames names(file.table(), current);
    std::vector<Compiled> compiled;
    for (const MassUpdateRow &row : m_rows) {
        if (row.icon != 1 || row.expression.trimmed().isEmpty())
            continue;
        Compiled entry{row.field, row.label, platform::Expression::compile(row.expression, names), {}};
        if (!row.condition.trimmed().isEmpty())
            entry.condition = platform::Expression::compile(row.condition, names);
        const bool conditionFailed = !row.condition.trimmed().isEmpty() && !entry.condition.isValid();
        if (entry.expression.isValid() && !conditionFailed)
            compiled.push_back(std::move(entry));
    }
    if (compiled.empty())
        return m_outcome.result;

    const int recs = std::max(1, m_recs);
    if (progress)
        progress->started(view.count());

    std::optional<platform::Transaction> transaction;
    qint64 kept = 0; // records changed in batches already committed
    // Where the open batch began and the counts then: a refusal undoes the batch, and a Skip
    // walks it again from there.
    qint64 batchStart = 0;
    qint64 readAtBatch = 0;
    qint64 skippedAtBatch = 0;
    qint64 passedOverAtBatch = 0;
    qint64 &read = m_outcome.read;
    // Begins a batch after the record at `after`. The walk reads on from there inside the
    // batch's transaction: rows it read ahead before may have been changed since.
    const auto begin = [&](qint64 after) {
        batchStart = after;
        readAtBatch = read;
        skippedAtBatch = m_outcome.skipped;
        passedOverAtBatch = m_outcome.passedOver;
        view.resetStored(after);
        transaction.emplace(file, kLockWaitSeconds);
        if (transaction->status() == platform::Level::Ok)
            return true;
        transaction.reset();
        m_outcome.errorText = QStringLiteral("The update could not begin a transaction: %1").arg(file.lastErrorText());
        m_outcome.stopped = true;
        return false;
    };
    // The open batch is lost: nothing it wrote is kept, and the run stops.
    const auto lose = [&](const QString &reason) {
        transaction.reset();
        m_outcome.errorText = QStringLiteral("The update could not be saved: %1").arg(reason);
        m_outcome.changed = kept;
        m_outcome.stopped = true;
    };
    // Ends the batch keeping what it wrote; when that fails, nothing of it is kept.
    const auto commit = [&] {
        if (transaction->commit() != platform::Level::Ok) {
            lose(file.lastErrorText());
            return false;
        }
        transaction.reset();
        kept = m_outcome.changed;
        return true;
    };

    platform::YieldPacer pacer;
    bool skipAll = false;
    std::vector<platform::Value> values(compiled.size());
    std::vector<char> changes(compiled.size());
    std::vector<int> written; // the fields the record's write changes
    std::set<qint64> refused; // records skipped, passed over when their batch is walked again
    qint64 furthest = 0;      // the most records read, so that a batch walked again counts once
    bool going = begin(0);
    while (going && view.next() == platform::Level::Ok) {
        const qint64 position = file.position();
        ++read;
        if (progress && read > furthest)
            progress->advanced(read);
        furthest = std::max(furthest, read);
        QString refusal;
        bool changed = false;
        bool undecided = false; // a condition gave neither 0 nor 1
        const bool refusedBefore = refused.count(position) > 0;
        // Every value is computed before any is assigned, so each sees the record as read.
        for (std::size_t i = 0; i < compiled.size() && !refusedBefore; ++i) {
            changes[i] = true;
            if (compiled[i].condition.isValid()) {
                const std::optional<bool> answer = conditionAnswer(compiled[i].condition.evaluate());
                undecided = undecided || !answer;
                changes[i] = answer.value_or(false);
            }
            if (changes[i]) {
                platform::EvalResult result = compiled[i].expression.evaluate();
                if (!result.ok()) {
                    refusal = QStringLiteral("%1: %2").arg(compiled[i].label, result.errorText);
                    break;
                }
                values[i] = result.value.isString() ? platform::Value(platform::fitToWidth(result.value.toString(), MaxText))
                                                    : std::move(result.value);
                changed = true;
            }
        }
        if (changed && refusal.isEmpty()) {
            // Each value converted by its field's type; only a number the field cannot hold
            // is refused, as a form refuses it.
            platform::Record &record = file.buffer();
            written.clear();
            for (std::size_t i = 0; i < compiled.size() && refusal.isEmpty(); ++i) {
                if (!changes[i])
                    continue;
                written.push_back(compiled[i].field);
                if (!record.set(compiled[i].field, values[i]))
                    refusal = QStringLiteral("%1 cannot hold the value %2").arg(compiled[i].label, values[i].toString());
            }
            if (refusal.isEmpty() && file.tryUpdate(written) != platform::Level::Ok)
                refusal = file.lastErrorText();
        }
        if (refusedBefore) {
            ++m_outcome.skipped;
        } else if (!refusal.isEmpty()) {
            const QString recordRefusal = QStringLiteral("Record %1: %2").arg(read).arg(refusal);
            // The refused record wrote nothing. Nothing is held while the user is asked: the
            // open batch is undone first, as Stop wants it; a Skip writes the batch again
            // from where it began, passing over the refused record.
            if (!skipAll) {
                transaction->rollback();
                transaction.reset();
                m_outcome.changed = kept;
                const MassUpdateRefusal answer =
                    progress ? progress->answerRefusal(recordRefusal) : MassUpdateRefusal::Stop;
                if (answer == MassUpdateRefusal::Stop) {
                    m_outcome.stopped = true;
                    break;
                }
                skipAll = answer == MassUpdateRefusal::SkipAll;
                refused.insert(position);
                read = readAtBatch;
                m_outcome.skipped = skippedAtBatch;
                m_outcome.passedOver = passedOverAtBatch;
                going = begin(batchStart);
                continue;
            }
            // A write that found the disk full can make the engine undo the whole batch on its
            // own; the records after it would then be written outside any batch.
            if (transaction->status() != platform::Level::Ok) {
                lose(recordRefusal);
                break;
            }
            ++m_outcome.skipped;
        } else {
            m_outcome.changed += changed ? 1 : 0;
            m_outcome.passedOver += undecided ? 1 : 0;
        }
        if (going && read % recs == 0) {
            if (!commit())
                break;
            pacer.tick();
            going = begin(position);
        }
    }
    if (transaction)
        commit();
    view.reset();
    m_outcome.result = m_outcome.changed > 0 ? 0 : 5;
    if (progress)
        progress->finished(m_outcome);
    return m_outcome.result;
}

// ---- texts ----

QStringList MassUpdateClass::languages()
{
    QStringList names;
    for (const MassUpdateLanguage &row : massUpdateLanguages())
        names << QString::fromUtf8(row.name);
    return names;
}

void MassUpdateClass::selectLanguage()
{
    const std::vector<MassUpdateLanguage> &rows = massUpdateLanguages();
    const QString wanted = m_language.toUpper().trimmed();
    m_languageRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (QString::fromUtf8(rows[i].name).toUpper() == wanted)
            m_languageRow = int(i);
    }
    const MassUpdateLanguage &row = rows[std::size_t(m_languageRow)];
    m_operators.clear();
    for (const auto &[func, description] : row.operators)
        m_operators.push_back({QString::fromUtf8(func), QString::fromUtf8(description)});
    m_functions.clear();
    for (const auto &[func, description] : row.functions)
        m_functions.push_back({QString::fromUtf8(func), QString::fromUtf8(description)});
}

QString MassUpdateClass::translate(const QString &english) const
{
    for (const auto &[text, replacement] : massUpdateLanguages()[std::size_t(m_languageRow)].texts) {
        if (english == QString::fromUtf8(text))
            return *replacement ? QString::fromUtf8(replacement) : english;
    }
    return english;
}

QString MassUpdateClass::replaceText(const QString &text, const QString &find, const QString &replace)
{
    if (find.isEmpty())
        return platform::fitToWidth(text, MaxText);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, from, Qt::CaseInsensitive)) {
        out += QStringView(text).mid(from, at - from);
        out += replace;
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return platform::fitToWidth(std::move(out), MaxText);
}

} // namespace gig::system
