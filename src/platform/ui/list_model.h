#pragma once

#include "platform/core/picture.h"
#include "platform/ui/list_format.h"
#include "platform/ui/list_queue.h"

#include <QAbstractTableModel>
#include <QColor>

#include <map>
#include <vector>

namespace gig::platform::detail {

// Shows a list queue through a list format: one table column per format column, each cell the
// column's queue field through its picture, aligned and coloured as the format and the row's
// colour fields say.
class ListModel : public QAbstractTableModel {
public:
    // The colours a cell takes when its row is selected (a colour reference; absent: default).
    static constexpr int SelectedTextRole = Qt::UserRole + 1;
    static constexpr int SelectedBackgroundRole = Qt::UserRole + 2;
    // The column's indent in dialog units.
    static constexpr int IndentRole = Qt::UserRole + 3;

    explicit ListModel(const ListFormat &format, QObject *parent = nullptr);

    const ListFormat &format() const { return m_format; }
    const Picture &picture(int column) const { return m_pictures[std::size_t(column)]; }
    // A link column's text colour (a colour reference) where its row gives none; columns from 0.
    void setLinkColour(int column, qint32 colour);
    bool isLink(int column) const { return m_linkColours.contains(column); }
    void setQueue(const ListQueue *queue);
    // A column's header text (columns from 0).
    void setHeaderText(int column, const QString &text);
    // Call after the queue's rows changed.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ListFormat m_format;
    std::vector<Picture> m_pictures;
    const ListQueue *m_queue = nullptr;
    std::map<int, QColor> m_linkColours;
    int m_rows = 0; // the rows the views were last told of
};

} // namespace gig::platform::detail
