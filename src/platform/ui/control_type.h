#pragma once

#include <functional>

class QWidget;

namespace gig::platform {

// The kinds of control that window code treats differently, told from the Qt widget class.
enum class ControlType {
    String,    // QLabel without a buddy
    Prompt,    // QLabel with a buddy
    Entry,     // QLineEdit
    Button,    // QAbstractButton other than check box and radio button
    Check,     // QCheckBox
    Radio,     // QRadioButton
    Group,     // QGroupBox
    List,      // item views: list, table and tree views
    DropList,  // QComboBox, not editable
    DropCombo, // QComboBox, editable
    Spin,      // QAbstractSpinBox (date and time edits included)
    Text,      // QTextEdit, QPlainTextEdit
    Sheet,     // QTabWidget
    Other,
};

ControlType controlType(const QWidget *widget);

// Visits the controls of a window in their order, depth first. The parts inside a control
// (a combo box's line edit, a view's viewport) are not controls; menu, tool and status bars
// are not controls; windows inside the window (MDI children, dialogs) are not walked.
void forEachControl(QWidget *window, const std::function<void(QWidget *, ControlType)> &visit);

} // namespace gig::platform
