#pragma once

// A browse-and-form pair as a user meets it: the browse started as the frame starts it, on a
// thread of its own with its own tables, and driven through its widgets from the main thread.

#include "platform/ui/browse_list.h"
#include "system_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace gig::system::test {

class CatalogTest : public SystemTest {
protected:
    // A choice table's rows, in the order given.
    static void addChoices(Table table, const char *field, const QStringList &texts)
    {
        for (const QString &text : texts)
            add(table, {{field, text}});
    }
    // The stored records in the order of a key.
    static std::vector<platform::Record> stored(Table table, QStringView key)
    {
        platform::FileManager &file = access(table);
        EXPECT_EQ(file.open(), platform::Level::Ok);
        platform::View view(file);
        view.setOrderKey(tableDef(table).keyIndex(key));
        std::vector<platform::Record> records;
        for (const platform::ViewRow &row : view.firstPage(1000))
            records.push_back(row.record);
        file.close();
        return records;
    }
    static QString text(const platform::Record &record, const char *field)
    {
        return record.value(QString::fromLatin1(field)).toString();
    }

    // Starts a browse procedure on its own thread and waits for its window.
    static QWidget *startBrowse(void (*procedure)(), const char *name, const QString &title)
    {
        threads().start(procedure, QString::fromLatin1(name), 25000);
        return awaitWindow(title);
    }
    static bool closeBrowse(QWidget *browse)
    {
        const int threadCount = int(threads().threads().size());
        click(browse, "?CLOSE");
        return yieldUntil([&] { return int(threads().threads().size()) < threadCount; });
    }
    // Presses a button of the browse and waits for the form it opens.
    static QWidget *openForm(QWidget *browse, const char *button, const QString &title)
    {
        click(browse, button);
        return awaitWindow(title);
    }
    static bool closed(const QString &title)
    {
        return yieldUntil([&] { return !shownWindow(title); });
    }

    static platform::BrowseList *list(QWidget *browse) { return child<platform::BrowseList>(browse, "?BROWSE:1"); }
    static QStringList headers(QWidget *browse)
    {
        QStringList result;
        const QAbstractItemModel *model = list(browse)->model();
        for (int column = 0; column < model->columnCount(); ++column)
            result << model->headerData(column, Qt::Horizontal).toString();
        return result;
    }
    static QString cell(QWidget *browse, int row, int column)
    {
        const QAbstractItemModel *model = list(browse)->model();
        return model->data(model->index(row, column)).toString();
    }
    static QStringList columnTexts(QWidget *browse, int column)
    {
        QStringList texts;
        for (int row = 0; row < list(browse)->model()->rowCount(); ++row)
            texts << cell(browse, row, column);
        return texts;
    }
    static QString currentCell(QWidget *browse, int column) { return cell(browse, list(browse)->currentRow(), column); }
    static void type(QWidget *browse, const QString &keys)
    {
        QTest::keyClicks(list(browse), keys);
        settle();
    }

    static void click(QWidget *window, const char *useName)
    {
        QTest::mouseClick(child<QPushButton>(window, useName), Qt::LeftButton);
        settle();
    }
    static void enter(QWidget *form, const char *useName, const QString &text)
    {
        auto *entry = child<QLineEdit>(form, useName);
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
        settle();
    }
    static QString shown(QWidget *form, const char *useName) { return child<QLineEdit>(form, useName)->text(); }
    // Clicks a check box on its box, at its left end (a wide check box is not a button all along).
    static void tick(QWidget *form, const char *useName)
    {
        auto *box = child<QCheckBox>(form, useName);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle();
    }
    // Chooses a drop list's row by its text, as the arrow keys do.
    static void choose(QWidget *form, const char *useName, const QString &text)
    {
        auto *drop = child<QComboBox>(form, useName);
        for (int step = 0; step <= drop->count() && drop->currentText() != text; ++step) {
            QTest::keyClick(drop, Qt::Key_Down);
            settle();
        }
        ASSERT_EQ(drop->currentText(), text) << useName;
    }
    // Picks a day with a calendar button and leaves the calendar with its exit button.
    static void pickDate(QWidget *form, const char *button, QDate day)
    {
        click(form, button);
        QWidget *calendar = awaitWindow(QStringLiteral("Select a Date"));
        ASSERT_TRUE(calendar) << button;
        calendar->findChild<QCalendarWidget *>()->setSelectedDate(day);
        click(calendar, "?CALENDAR:EXIT");
    }
    static void recall(QWidget *form, const char *useName)
    {
        QTest::keyClick(child<QWidget>(form, useName), Qt::Key_H, Qt::ControlModifier);
        settle();
    }
};

} // namespace gig::system::test
