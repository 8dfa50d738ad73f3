#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace gig::test {

// A settings file that begins with `head` and is one byte larger than `maxBytes`, the rest a
// comment: nothing the program would have written.
inline QByteArray oversizedSettings(const QByteArray &head, qint64 maxBytes)
{
    QByteArray text = head + ';';
    text += QByteArray(maxBytes - text.size(), 'x') + '\n';
    return text;
}

inline void writeSettingsFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The settings file `name` (in the current folder) was moved, byte for byte, to its first
// set-aside name, and one of the messages shown named both. (A new file may stand in its place.)
inline ::testing::AssertionResult setAsideWhole(const QString &name, const QByteArray &bytes,
                                                const QStringList &shownTexts)
{
    const QString from = QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
    const QString aside = from + QStringLiteral(".oversized");
    QFile kept(aside);
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes)
        return ::testing::AssertionFailure() << aside.toStdString() << " does not hold the file's bytes";
    for (const QString &text : shownTexts) {
        if (text.contains(from + u' ') && text.contains(aside))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no message names both " << from.toStdString() << " and "
                                         << aside.toStdString() << ": "
                                         << shownTexts.join(QStringLiteral(" / ")).toStdString();
}

} // namespace gig::test
