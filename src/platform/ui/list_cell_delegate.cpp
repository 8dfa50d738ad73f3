/*
 * Paints a list cell in two passes of the style's item drawing: first the background and selection
 * over the whole cell with the text left out, then the text alone in a rect narrowed by the
 * column's indent, which the model gives in dialog units.
 */
#include "platform/ui/list_cell_delegate.h"

#include "platform/ui/dialog_units.h"
#include "platform/ui/list_model.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QStyle>

namespace gig::platform::detail {

void ListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // In a selected cell the row's own selected colours replace the palette's, each only where its
    // role holds a value.
    if (cell.state.testFlag(QStyle::State_Selected)) {
        const QVariant text = index.data(ListModel::SelectedTextRole);
        const QVariant background = index.data(ListModel::SelectedBackgroundRole);
        if (text.isValid())
            cell.palette.setColor(QPalette::HighlightedText, text.value<QColor>());
        if (background.isValid())
            cell.palette.setColor(QPalette::Highlight, background.value<QColor>());
    }
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();

    // The background and the selection over the whole cell, then the text inside the indent.
    const QString text = cell.text;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const int indent = cell.widget ? dialogUnitsToPixelsX(cell.widget, index.data(ListModel::IndentRole).toInt()) : 0;
    // The indent comes off the side the text is aligned to; centred text keeps the whole rect.
    if (cell.displayAlignment.testFlag(Qt::AlignLeft))
        cell.rect.adjust(indent, 0, 0, 0);
    else if (cell.displayAlignment.testFlag(Qt::AlignRight))
        cell.rect.adjust(0, 0, -indent, 0);
    cell.text = text;
    // The text pass paints no brush, highlight or focus frame, so that it does not cover what the
    // first pass drew.
    cell.backgroundBrush = Qt::NoBrush;
    cell.palette.setColor(QPalette::Highlight, Qt::transparent);
    cell.state.setFlag(QStyle::State_HasFocus, false);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

} // namespace gig::platform::detail
