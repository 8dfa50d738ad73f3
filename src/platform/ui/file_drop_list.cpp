#include "platform/ui/file_drop_list.h"

#include "platform/core/text.h"
#include "platform/data/relation_manager.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/list_format.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>

namespace gig::platform {

namespace {
constexpr int kBatch = 200;
}

FileDropList::FileDropList(QComboBox *control, RelationManager &lookup, Record &record,
                           const DropListSetup &setup, const QString &format)
    : m_control(control), m_lookup(lookup), m_record(record), m_setup(setup), m_view(lookup.file())
{
    const ListFormat columns = ListFormat::parse(format);
    if (!columns.columns.empty()) {
        m_picture = Picture(columns.columns.front().picture);
        m_control->view()->setMinimumWidth(dialogUnitsToPixelsX(m_control, columns.columns.front().width));
    }
}

void FileDropList::load()
{
    m_view.setOrderKey(m_setup.key);
    m_view.setFilter(QString::fromLatin1(m_setup.filter));
    m_rows = m_view.firstPage(kBatch);
    for (std::vector<ViewRow> more = m_rows; int(more.size()) == kBatch;) {
        more = m_view.pageAfter(m_rows.back().position, kBatch);
        m_rows.insert(m_rows.end(), more.begin(), more.end());
    }
    const TableDef &table = m_lookup.file().table();
    const int key = table.primaryKeyIndex();
    const QString id = key >= 0 ? table.keys[std::size_t(key)].components.value(0) : QString();
    const QString shown = QString::fromLatin1(m_setup.display);
    m_queue.clear();
    const QSignalBlocker blocker(m_control);
    m_control->clear();
    for (const ViewRow &row : m_rows) {
        m_queue.push_back({{row.record.value(shown), id.isEmpty() ? Value() : row.record.value(id)}, 0, row.position});
        m_control->addItem(m_picture.format(row.record.value(shown)));
    }
    display();
}

void FileDropList::display()
{
    if (m_setup.updates.empty())
        return;
    const QString shown = m_record.value(QString::fromLatin1(m_setup.updates.front().second)).toString();
    int chosen = -1;
    for (std::size_t i = 0; i < m_queue.size() && chosen < 0 && !clip(shown).isEmpty(); ++i) {
        if (compareText(m_queue[i].field(1).toString(), shown) == 0)
            chosen = int(i);
    }
    const QSignalBlocker blocker(m_control);
    m_control->setCurrentIndex(chosen);
    // A stored value that is not among the choices (a default, a choice since renamed) is still
    // shown, so that the list never looks blank over a field that is not.
    m_control->setPlaceholderText(chosen < 0 ? clip(shown) : QString());
}

bool FileDropList::takeAccepted()
{
    const int chosen = m_control->currentIndex();
    if (chosen < 0 || chosen >= int(m_rows.size()))
        return false;
    const Record &row = m_rows[std::size_t(chosen)].record;
    for (const auto &[from, into] : m_setup.updates)
        m_record.set(QString::fromLatin1(into), row.value(QString::fromLatin1(from)));
    return true;
}

} // namespace gig::platform
