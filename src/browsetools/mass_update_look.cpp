#include "browsetools/mass_update_look.h"

#include "browsetools/control_box_decorator.h"

namespace gig::system {

namespace {

constexpr int kLightGrey = 12632256;
constexpr int kWhite = 16777215;

} // namespace

void addSoftLookRules(ControlBoxDecorator &decorator, std::initializer_list<int> boxedKinds,
                      const QString &buttonImage)
{
    for (const int kind : boxedKinds) {
        const auto rule = [&](int property, int value) {
            decorator.addBoxRule(kind, DecorKind::Box, property, QString::number(value), 0, DecorProperty::Flat);
        };
        rule(DecorProperty::Round, 1);
        rule(DecorProperty::LineColour, kLightGrey);
        rule(DecorProperty::FillColour, kWhite);
        rule(DecorProperty::LineWidth, 1);
    }
    if (!buttonImage.isEmpty()) {
        decorator.addBoxRule(DecorKind::Button, DecorKind::Image, DecorProperty::Image, buttonImage);
        return;
    }
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::FillColour, QStringLiteral("-1"));
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::BevelOuter, QStringLiteral("-1"));
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::BevelInner, QStringLiteral("1"));
}

} // namespace gig::system
