#pragma once

#include <QComboBox>

namespace gig::platform {

// A drop list. A screen reader names it by its prompt (its accessible name, else the
// label it is the buddy of) whatever it holds, and hears what it shows as its value: the chosen
// row, or the stored value that is not among its choices.
class DropListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropListBox(QWidget *parent = nullptr);
};

} // namespace gig::platform
