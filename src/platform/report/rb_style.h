#pragma once

#include <QList>
#include <QString>

namespace gig::platform {

// Base of the style object that the system hands to the report builder: the builder takes the
// icons of its designer from it and asks it about names.
class RbStyle {
public:
    struct Icon {
        QString name; // the key the designer asks for ("AlignBoth")
        QString file; // a linked-in icon ("~b_AlignBoth.ICO")
    };

    virtual ~RbStyle() = default;

    void addIcon(const QString &name, const QString &file);
    const QList<Icon> &icons() const;

    virtual bool queryName(const QString &name) = 0;
    virtual void takeName(const QString &name) = 0;

private:
    QList<Icon> m_icons;
};

} // namespace gig::platform
