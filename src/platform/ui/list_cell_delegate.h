#pragma once

#include <QStyledItemDelegate>

namespace gig::platform::detail {

// Paints a list cell with its column's indent and, in the selected row, the cell's own selected
// colours where its row gives them.
class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace gig::platform::detail
