#pragma once

class QPrinter;
class QWidget;

namespace gig::platform {

// The printer that printing uses unless it is told otherwise.
QPrinter &defaultPrinter();

// The print window on the default printer (with its orientation), modal for the calling
// logical thread only; answers whether the user accepted it.
bool printSetup(QWidget *parent);

} // namespace gig::platform
