#include "maintenance/browsealbums.h"
#include "maintenance/browsechangedsongs.h"
#include "maintenance/browsecopyrights.h"
#include "maintenance/browsecustomsongs.h"
#include "maintenance/browsegigdates.h"
#include "maintenance/browsesonglist.h"
#include "maintenance/browsezips.h"
#include "maintenance/choice_tables.h"
#include "maintenance/sales.h"
#include "dictionary/tables.h"
#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/core/picture.h"
#include "platform/threads/logical_thread.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/calendar_dialog.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/list_model.h"
#include "system_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QAccessible>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace gig::system {
namespace {

using namespace gig::test;

struct Procedure {
    const char *name;
    void (*function)();
};

// Every browse the frame starts; each one's form is opened from its Insert button.
const Procedure kProcedures[] = {
    {"BrowseVenue", &BrowseVenue},           {"BrowseStatusCho", &BrowseStatusCho},
    {"BrowseSongStatCho", &BrowseSongStatCho}, {"BrowseGenreCho", &BrowseGenreCho},
    {"BrowseVocalistCho", &BrowseVocalistCho}, {"EditAppCho", &EditAppCho},
    {"RecordCho", &RecordCho},
    {"BrowseFixStatCho", &BrowseFixStatCho}, {"CopyStatCho", &CopyStatCho},
    {"BrowseDist", &BrowseDist},             {"SongProvider", &SongProvider},
    {"BrowseCustomStatus", &BrowseCustomStatus}, {"BrowseCustomFormat", &BrowseCustomFormat},
    {"BrowseZIPS", &BrowseZIPS},             {"Browsegigdates", &Browsegigdates},
    {"BrowseSongList", &BrowseSongList},     {"BrowseChangedSongs", &BrowseChangedSongs},
    {"BrowseAlbums", &BrowseAlbums},         {"BrowseCopyrights", &BrowseCopyrights},
    {"BrowseCustomSongs", &BrowseCustomSongs}, {"Sales", &Sales},
};

// Browse buttons and tabs whose letters the windows are given; two of them may share one.
bool givenLetter(const QString &text)
{
    static const QStringList buttons = {"&View", "&Insert", "&Change", "&Delete", "&Close", "&Help", "&Select"};
    return buttons.contains(text) || QRegularExpression(QStringLiteral("^&\\d\\)")).match(text).hasMatch();
}

QChar letterOf(const QString &text)
{
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

// Alt and a letter reach one control only, unless the letter is one the window is given.
void expectLettersApart(QWidget *window)
{
    std::map<QChar, QStringList> users;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() && !letterOf(label->text()).isNull())
            users[letterOf(label->text())] << label->text();
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!letterOf(button->text()).isNull())
            users[letterOf(button->text())] << button->text();
    }
    for (const QTabWidget *sheet : window->findChildren<QTabWidget *>()) {
        for (int tab = 0; tab < sheet->count(); ++tab) {
            if (!letterOf(sheet->tabText(tab)).isNull())
                users[letterOf(sheet->tabText(tab))] << sheet->tabText(tab);
        }
    }
    for (const auto &[letter, texts] : users) {
        if (texts.size() > 1) {
            EXPECT_TRUE(std::all_of(texts.begin(), texts.end(), givenLetter))
                << "Alt+" << QString(letter).toStdString() << ": " << texts.join(u", ").toStdString();
        }
    }
}

// The widest text a column's picture makes, as the list's font draws it (to the fraction of a
// pixel: the style elides a text that passes its cell by less than one).
qreal widestValue(const platform::Picture &picture, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    switch (picture.kind()) {
    case platform::Picture::Kind::Number:
        for (qint64 nines = 9; nines < 1'000'000'000'000'000LL; nines = nines * 10 + 9) {
            for (const qint64 value : {nines, -nines}) {
                const QString text = picture.format(platform::Decimal::fromScaled(value, picture.places()));
                if (!text.contains(u'#'))
                    widest = std::max(widest, metrics.horizontalAdvance(text));
            }
        }
        break;
    case platform::Picture::Kind::Date:
        widest = metrics.horizontalAdvance(picture.format(platform::dateSerial(2026, 12, 28)));
        break;
    default:
        break;
    }
    return widest;
}

void expectColumnsWhole(QWidget *window)
{
    for (QTableView *view : window->findChildren<QTableView *>()) {
        // A browse list has no meta-object of its own: looked for by it, every table would do.
        auto *list = dynamic_cast<platform::BrowseList *>(view);
        if (!list)
            continue;
        const auto *model = static_cast<const platform::detail::ListModel *>(list->model());
        const QFontMetrics metrics = list->fontMetrics();
        // The style draws a cell's text inside this margin on either side, and inside the indent.
        const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const int width = list->horizontalHeader()->sectionSize(column);
            EXPECT_GE(width, metrics.horizontalAdvance(header)) << "header " << header.toStdString();
            const int indent = platform::dialogUnitsToPixelsX(list, model->format().columns[std::size_t(column)].indent);
            EXPECT_GE(width - indent - 2 * textMargin, widestValue(model->picture(column), QFontMetricsF(list->font(), list)))
                << "values of " << header.toStdString() << " "
                << model->picture(column).text().toStdString();
        }
    }
}

// The field a form control shows, found from its use name ("?GIG:VENUE:2" shows gig:Venue).
const platform::FieldDef *fieldOf(const QWidget *control)
{
    QString label = control->objectName().mid(1);
    label.remove(QRegularExpression(QStringLiteral(":\\d+$")));
    for (int table = 0; table < TableCount; ++table) {
        const platform::TableDef &def = tableDef(Table(table));
        if (const int index = def.fieldIndex(label); index >= 0)
            return &def.fields[std::size_t(index)];
    }
    return nullptr;
}

// A closed drop list of a form has room, inside the window, for as many average characters as
// its field holds.
void expectDropListsWhole(QWidget *window)
{
    for (QComboBox *list : window->findChildren<QComboBox *>()) {
        const platform::FieldDef *field = list->objectName().startsWith(u'?') ? fieldOf(list) : nullptr;
        if (!field)
            continue;
        const platform::Picture picture(field->picture);
        ASSERT_EQ(picture.kind(), platform::Picture::Kind::String) << field->name.toStdString();
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect text = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        EXPECT_GE(text.width(), picture.width() * QFontMetricsF(list->font()).averageCharWidth())
            << field->name.toStdString() << " " << picture.text().toStdString();
        EXPECT_TRUE(window->rect().contains(QRect(list->mapTo(window, QPoint()), list->size())))
            << field->name.toStdString();
    }
}

class EveryWindowTest : public test::SystemTest {
protected:
    // Runs `check` over each browse, the input windows of its quick filter, the form its Insert
    // button opens and the form's calendar, with a choice in every drop list.
    void forEveryWindow(const std::function<void(QWidget *)> &check)
    {
        run([&] {
            // The program never makes a zip-code file; the zip-code and sales windows need one.
            platform::FileManager &zips = access(Table::Zips);
            zips.setCreateWhenMissing(true);
            ASSERT_EQ(zips.open(), platform::Level::Ok);
            zips.close();
            zips.setCreateWhenMissing(false);
            addChoices();
            for (const Procedure &procedure : kProcedures) {
                SCOPED_TRACE(procedure.name);
                const int number = threads().start(procedure.function, QString::fromLatin1(procedure.name), 50000);
                QWidget *browse = nullptr;
                ASSERT_TRUE(yieldUntil([&] {
                    platform::LogicalThread *thread = threads().thread(number);
                    if (thread && !thread->windows().isEmpty())
                        browse = thread->windows().first();
                    return browse && browse->isVisible();
                }));
                settle();
                check(browse);
                if (browse->findChild<QWidget *>(u"?XQFILTERSTRING"_s)) {
                    SCOPED_TRACE("its quick filter");
                    checkQuickFilterInputs(browse, check);
                }
                QPushButton *insert = nullptr;
                for (QPushButton *button : browse->findChildren<QPushButton *>()) {
                    if (button->objectName().startsWith(u"?INSERT") && button->isEnabled())
                        insert = button;
                }
                if (insert) {
                    const QWidgetList before = QApplication::topLevelWidgets();
                    insert->click();
                    QWidget *form = nullptr;
                    ASSERT_TRUE(yieldUntil([&] {
                        for (QWidget *window : QApplication::topLevelWidgets()) {
                            if (window->isVisible() && !before.contains(window) && window->findChild<QWidget *>(u"?OK"_s))
                                form = window;
                        }
                        return form != nullptr;
                    }));
                    settle();
                    {
                        SCOPED_TRACE("its form");
                        check(form);
                    }
                    if (auto *calendar = form->findChild<QPushButton *>(u"?CALENDAR"_s)) {
                        SCOPED_TRACE("its calendar");
                        calendar->click();
                        checkDialog(platform::CalendarDialog::title(), check, [](QWidget *dialog) {
                            QTest::keyClick(dialog, Qt::Key_Escape);
                        });
                    }
                    // The form's window is destroyed once its procedure returns.
                    const QPointer<QWidget> closing = form;
                    form->findChild<QPushButton *>(u"?CANCEL"_s)->click();
                    ASSERT_TRUE(yieldUntil([&] { return !closing || !closing->isVisible(); }));
                }
                browse->findChild<QPushButton *>(u"?CLOSE"_s)->click();
                ASSERT_TRUE(yieldUntil([&] { return threads().thread(number) == nullptr; }));
            }
        });
    }

private:
    // One choice in each table a form's drop list offers, so that each drop list has one to hold.
    static void addChoices()
    {
        const struct {
            Table table;
            const char *field;
            const char *choice;
        } choices[] = {
            {Table::Venue, "VEN:VENUE", "Riverside Hall"},     {Table::StatusCh, "STA:STATUS", "Played"},
            {Table::GenreCho, "GEN:GENRE", "Jazz"},            {Table::VocalistCho, "VOC:VOCALIST", "Ella"},
            {Table::SongStat, "SST:STATUS", "Learning"},       {Table::RecCho, "REC:STATUS", "Recorded"},
            {Table::Albums, "Alb:AlbumName", "First Light"},   {Table::EditAppCho, "EDI:EDITINGAPP", "Wave Editor"},
            {Table::PcCho, "PCC:PROCESSINGPC", "Studio PC"},   {Table::FixCho, "FSC:STATUS", "Mended"},
            {Table::CopyStat, "COP1:STATUS", "Registered"},    {Table::Distrib, "DIS:DISTRIBUTEDBY", "Own Label"},
            {Table::Provider, "RRO:PROVIDER", "A Friend"},     {Table::CusStat, "CUS1:STATUS", "Ordered"},
            {Table::CusForm, "CUS2:SONGFORMAT", "MP3"},
        };
        for (const auto &[table, field, choice] : choices)
            add(table, {{field, QString::fromLatin1(choice)}});
        add(Table::Songlist, {{"Son:Title", u"Moon River"_s}, {"Son:Print", u"Yes"_s}});
    }

    // Runs `check` over the window of this title once it shows, then closes it with `close`.
    static void checkDialog(const QString &title, const std::function<void(QWidget *)> &check,
                            const std::function<void(QWidget *)> &close)
    {
        const QPointer<QWidget> dialog = awaitWindow(title);
        ASSERT_TRUE(dialog) << title.toStdString();
        check(dialog);
        close(dialog);
        ASSERT_TRUE(yieldUntil([&] { return !dialog || !dialog->isVisible(); })) << title.toStdString();
        // The window under it takes input again once its thread has seen the dialog close.
        ASSERT_TRUE(settle());
    }

    // The input window the quick filter asks a column's text in (User) and, expanded, its range,
    // and the one it asks a wildcard pattern in, each opened from the first column of its menu.
    static void checkQuickFilterInputs(QWidget *browse, const std::function<void(QWidget *)> &check)
    {
        const std::pair<QChar, QString> gestures[] = {{u'U', u"Instring for Filter"_s},
                                                      {u'W', u"WildCard for Filter"_s}};
        for (const auto &[gesture, title] : gestures) {
            QTest::keyClick(browse->findChild<platform::BrowseList *>(u"?BROWSE:1"_s), Qt::Key_Q, Qt::ControlModifier);
            QMenu *menu = nullptr;
            ASSERT_TRUE(yieldUntil(
                [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
            QAction *first = nullptr;
            for (QAction *action : menu->findChildren<QAction *>()) {
                if (!first && action->objectName().startsWith(gesture) && action->isEnabled())
                    first = action;
            }
            ASSERT_TRUE(first) << QString(gesture).toStdString();
            first->trigger();
            menu->hide();
            checkDialog(title, check, [&](QWidget *input) {
                auto *advanced = input->findChild<QPushButton *>(u"?BADV"_s);
                if (advanced->isVisible()) {
                    advanced->click();
                    EXPECT_EQ(input->windowTitle(), u"Inrange Filter"_s);
                    check(input);
                }
                input->findChild<QPushButton *>(u"?BXCANCEL"_s)->click();
            });
        }
    }
};

TEST_F(EveryWindowTest, ListColumnsShowTheirWholeHeaderAndWidestValue)
{
    forEveryWindow(expectColumnsWhole);
}

TEST_F(EveryWindowTest, DropListsShowAValueAsWideAsTheirField)
{
    forEveryWindow(expectDropListsWhole);
}

TEST_F(EveryWindowTest, NoTwoControlsShareAKeyboardLetter)
{
    forEveryWindow(expectLettersApart);
}

TEST_F(EveryWindowTest, ButtonsAndPromptsShowTheirWholeText)
{
    forEveryWindow(expectTextsWhole);
}

TEST_F(EveryWindowTest, ScreenReadersHearEachControlsOwnPrompt)
{
    forEveryWindow(expectNamedControls);
}

// A browse's list is named after what it lists, as its window's title says.
TEST_F(EveryWindowTest, ScreenReadersHearWhatEachListLists)
{
    forEveryWindow([](QWidget *window) {
        const bool browse = window->findChild<QWidget *>(u"?BROWSE:1"_s) != nullptr;
        if (browse)
            expectNamedLists(window, {{u"?BROWSE:1"_s, window->windowTitle()}});
        else
            expectNamedLists(window);
    });
}

TEST_F(EveryWindowTest, ScreenReadersHearWhatEachButtonDoes)
{
    forEveryWindow(expectNamedButtons);
}

// The Send To dialog and the mass update window of the song list, opened from its browse; each
// changes its controls as the user chooses, so their names are checked as they stand then.
class ChangingWindowTest : public test::SystemTest {
protected:
    // Runs `body` with the song list's browse open over one song.
    void overSongList(const std::function<void(QWidget *browse)> &body)
    {
        run([&] {
            add(Table::Songlist, {{"Son:Title", u"Moon River"_s}});
            const int number = threads().start(&BrowseSongList, u"BrowseSongList"_s, 50000);
            QWidget *browse = awaitWindow(u"The Songlist File"_s);
            ASSERT_TRUE(browse);
            body(browse);
            browse->findChild<QPushButton *>(u"?CLOSE"_s)->click();
            ASSERT_TRUE(yieldUntil([&] { return threads().thread(number) == nullptr; }));
        });
    }

    // A text as a screen reader says it: without its letter mark, end blanks and closing colon.
    static QString spoken(QString text)
    {
        text.remove(u'&');
        text = text.trimmed();
        if (text.endsWith(u':'))
            text.chop(1);
        return text;
    }

    // Every control in sight is heard as it reads: an entry by the prompt that labels it (one
    // without a prompt at least for its use), a button or check box by its text, and a button
    // that shows marks only by what it does.
    static void expectHeardAsShown(QWidget *window)
    {
        expectNamedButtons(window);
        for (QLineEdit *entry : window->findChildren<QLineEdit *>()) {
            if (!entry->isVisibleTo(window) || partOfAControl(entry))
                continue;
            expectNamedForItsUse(entry, entry->text());
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (label->buddy() == entry) {
                    EXPECT_EQ(heardName(entry), spoken(label->text())) << describe(entry);
                }
            }
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            const QString text = spoken(button->text());
            const bool words = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
            if (button->isVisibleTo(window) && words) {
                EXPECT_EQ(heardName(button), text) << describe(button);
            }
        }
    }

    // Whether a screen reader reaches the control walking down from its window.
    static bool reachable(QAccessibleInterface *from, const QWidget *control)
    {
        if (!from)
            return false;
        if (from->object() == control)
            return true;
        for (int i = 0; i < from->childCount(); ++i) {
            if (reachable(from->child(i), control))
                return true;
        }
        return false;
    }
};

TEST_F(ChangingWindowTest, SendToIsHeardAsItReadsForEveryTargetAndFormat)
{
    overSongList([](QWidget *browse) {
        browse->findChild<QPushButton *>(u"?SENDTO"_s)->click();
        QWidget *dialog = awaitWindow(u"Send To...."_s);
        ASSERT_TRUE(dialog);
        const auto choose = [dialog](const QString &radio) {
            auto *button = dialog->findChild<QAbstractButton *>(radio);
            if (!button->isEnabled() || !button->isVisible())
                return false;
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6));
            settle();
            return true;
        };
        const QStringList formats = {u"?LOCST:FILEFORMAT:HTML"_s, u"?LOCST:FILEFORMAT:EXCEL"_s,
                                     u"?LOCST:FILEFORMAT:WORD"_s, u"?LOCST:FILEFORMAT:CSV"_s};
        for (const QString &target : {u"?LOCST:SENDTOWHAT:PRINTER"_s, u"?LOCST:SENDTOWHAT:FILE"_s,
                                      u"?LOCST:SENDTOWHAT:EMAIL"_s, u"?LOCST:SENDTOWHAT:FTP"_s,
                                      u"?LOCST:SENDTOWHAT:CLIPBOARD"_s}) {
            SCOPED_TRACE(target.toStdString());
            ASSERT_TRUE(choose(target));
            if (target.endsWith(u"PRINTER")) {
                expectHeardAsShown(dialog);
                ASSERT_TRUE(choose(u"?LOCST:PAGESOPTION:FIXED"_s));
                expectHeardAsShown(dialog);
                continue;
            }
            for (const QString &format : formats) {
                SCOPED_TRACE(format.toStdString());
                if (choose(format))
                    expectHeardAsShown(dialog);
            }
        }
        const QPointer<QWidget> closing = dialog;
        dialog->findChild<QPushButton *>(u"?CANCEL"_s)->click();
        ASSERT_TRUE(yieldUntil([&] { return !closing || !closing->isVisible(); }));
        ASSERT_TRUE(settle());
    });
}

// The expression editor lies over the grid's Expression cell: a screen reader reaches it among
// the window's controls and names it after that column.
TEST_F(ChangingWindowTest, TheMassUpdatesExpressionEditorIsReachedAndNamed)
{
    overSongList([](QWidget *browse) {
        browse->findChild<QPushButton *>(u"?MASSUPDATE"_s)->click();
        QWidget *window = awaitWindow(u"Mass update"_s);
        ASSERT_TRUE(window);
        auto *editor = window->findChild<QLineEdit *>(u"?EDITFIELD"_s);
        ASSERT_TRUE(yieldUntil([&] { return editor->isVisible(); }));
        QTest::keyClicks(editor, u"Upper(SON:TITLE)"_s);
        EXPECT_TRUE(reachable(QAccessible::queryAccessibleInterface(window), editor));
        EXPECT_EQ(heardName(editor), u"Expression"_s);
        expectNamedForItsUse(editor, editor->text());
        const QPointer<QWidget> closing = window;
        window->findChild<QPushButton *>(u"?EXIT"_s)->click();
        ASSERT_TRUE(yieldUntil([&] { return !closing || !closing->isVisible(); }));
        ASSERT_TRUE(settle());
    });
}

} // namespace
} // namespace gig::system
