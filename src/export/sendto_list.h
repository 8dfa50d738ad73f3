#pragma once

#include "platform/ui/list_format.h"
#include "platform/ui/list_queue.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace gig::platform {
class BrowseList;
class Record;
class View;
} // namespace gig::platform

namespace gig::system {

// One entry of a list's style table.
struct ListStyle {
    QString fontName;
    int fontSize = 0;
    int fontStyle = 0; // weight, plus 4096 for italic
    int charSet = 0;
    qint32 colorFg = 0;
    qint32 colorBg = 0;
    QString picture;
};

// What an exporter reads from a list control at run time: its format, its default font and
// colours (the window's where the list has none of its own), its style table and its icon
// table (entry n is number n + 1).
struct ListBoxProperties {
    int control = 0;
    platform::ListFormat format;
    QString fontName;
    int fontSize = 0;
    int fontStyle = 0;
    int fontCharSet = 0;
    qint32 fontColorFg = -1;
    qint32 fontColorBg = -1;
    std::vector<ListStyle> styles;
    std::vector<QString> icons;
};

// The properties of a browse's list as it is shown now (the columns as wide as the user left them).
ListBoxProperties readListBox(const platform::BrowseList &list, int control);

// The records an exporter walks, in order, one queue row each.
class SendToRows {
public:
    virtual ~SendToRows() = default;
    virtual qint64 count() = 0;
    // Back before the first record.
    virtual void rewind() = 0;
    // The next record into `row`; false after the last.
    virtual bool next(platform::QueueRow &row) = 0;
    // Why the records ended before the last (empty when they did not).
    virtual QString errorText() const { return {}; }
};

// The rows of a list queue held in memory.
class QueueRows : public SendToRows {
public:
    explicit QueueRows(const platform::ListQueue &queue) : m_queue(queue) {}
    qint64 count() override { return qint64(m_queue.size()); }
    void rewind() override { m_next = 0; }
    bool next(platform::QueueRow &row) override;

private:
    const platform::ListQueue &m_queue;
    std::size_t m_next = 0;
};

// The whole result set of a view in its current order and filter, turned into queue rows by
// `fill` (a browse fills them as it fills its own list, colours included). The rows are those
// of the view when the walk starts, copied once into a temporary file and read back in order a
// batch at a time through a view of its own, so that an export of any size holds one batch in
// memory, reads the data file in one pass and leaves the browse's view as it is.
class ViewRows : public SendToRows {
public:
    using Fill = std::function<void(platform::QueueRow &, const platform::Record &)>;
    ViewRows(platform::View &view, Fill fill);
    ~ViewRows() override;
    qint64 count() override;
    void rewind() override;
    bool next(platform::QueueRow &row) override;
    QString errorText() const override { return m_error; }

private:
    bool start();

    platform::View &m_view;
    Fill m_fill;
    std::unique_ptr<platform::View> m_walk;
    std::vector<platform::ViewRow> m_batch;
    std::size_t m_next = 0;
    bool m_ended = false;
    qint64 m_count = -1;
    QString m_error;
};

} // namespace gig::system
