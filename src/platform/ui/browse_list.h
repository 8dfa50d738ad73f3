#pragma once

#include "platform/ui/list_format.h"
#include "platform/ui/list_queue.h"

#include <QList>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <vector>

namespace gig::platform {

namespace detail {
class ListModel;
}

// The list of a browse: shows the rows of a list queue (the page of the view in sight) laid out
// by a list format. It never reads data itself: moving past its first or last row, paging,
// jumping to an end, typing and the scroll thumb are turned into events (ControlEvent) for the
// browse manager, which refills the queue on its own logical thread. The scroll thumb runs from
// 0 to 100 and is set by the browse manager.
class BrowseList : public QTableView {
public:
    explicit BrowseList(const ListFormat &format, QWidget *parent = nullptr);
    ~BrowseList() override;

    // Where the list sends its events: (ControlEvent code, payload).
    void setEventSink(std::function<void(int, const QVariant &)> sink);

    void setQueue(const ListQueue *queue);
    // Shows the queue's rows again after they changed, with `current` the current row (-1:
    // none).
    void refresh(int current);

    // How many rows fit in the list: the page size of the browse.
    int visibleRows() const;
    // -1 when no row is current.
    int currentRow() const;
    // Makes a row current without an event.
    void setCurrentRow(int row);
    int thumb() const;
    void setThumb(int position);

    // The format with the column widths as the user has them now.
    ListFormat format() const;

    // Column widths in dialog units, as declared or as the user dragged them. A column is never
    // narrower than its header and the widest text of its picture at the font in use; the last
    // column also takes the rest of the list's width.
    std::vector<int> columnWidths() const;
    // Widths kept from an earlier session (0 keeps a column's own).
    void setColumnWidths(const std::vector<int> &widths);
    // The narrowest a column (from 0) may be, in pixels.
    int columnFloor(int column) const;

    // Draws a column (from 1) in a link colour (a colour reference) where its row gives the cell
    // no colour of its own; a click on one of its cells becomes a LinkClicked event.
    void setLinkColumn(int column, qint32 colour);

    // Column headers (columns from 1): their text now, and a text in place of it.
    QString headerText(int column) const;
    void setHeaderText(int column, const QString &text);
    // Clicks on a column header with one of these key codes (1 plain, 257 Shift, 513 Ctrl)
    // become HeaderClicked events; none by default.
    void setHeaderClickCodes(const QList<int> &codes);

    // Where the mouse button last went down in the list: the row (0 on the header, from 1 the
    // queue's rows, -1 below them) and the column (from 1; 0 off the columns).
    int mouseDownRow() const { return m_mouseDownRow; }
    int mouseDownColumn() const { return m_mouseDownColumn; }
    // Notes a press at a global position; the window notes the presses it takes as alert keys,
    // which never reach the list.
    void noteMouseDown(const QPoint &global);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    // The list never edits a cell: nothing for editing to set up each time the row moves.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitColumns();
    void send(int code, const QVariant &payload = {});
    void thumbAction(int action);

    detail::ListModel *m_model;
    std::function<void(int, const QVariant &)> m_sink;
    int m_thumb = 0;
    int m_visibleRows = 0;
    bool m_settingCurrent = false;
    bool m_allRowsChanged = false;
    QList<int> m_headerClickCodes;
    int m_headerPressCode = 0;
    int m_mouseDownRow = -1;
    int m_mouseDownColumn = 0;
    std::vector<int> m_widths; // dialog units
    bool m_fitting = false;
};

} // namespace gig::platform
