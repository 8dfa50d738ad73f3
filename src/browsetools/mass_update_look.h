#pragma once

#include <QString>

#include <initializer_list>

namespace gig::system {

class ControlBoxDecorator;

// The soft look of the mass-update windows: controls of `boxedKinds` (entries and lists in the
// grid window, texts and lists in the builder) that draw their own frame sit on white boxes with
// rounded light grey borders; buttons on `buttonImage`, or on a bevelled panel without one.
void addSoftLookRules(ControlBoxDecorator &decorator, std::initializer_list<int> boxedKinds,
                      const QString &buttonImage);

} // namespace gig::system
