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
#include "platform/ui/dialog_units.h"
#include "platform/ui/list_model.h"
#include "system_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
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
    for (platform::BrowseList *list : window->findChildren<platform::BrowseList *>()) {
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
    // Runs `check` over each browse and over the form its Insert button opens.
    void forEveryWindow(const std::function<void(QWidget *)> &check)
    {
        run([&] {
            // The program never makes a zip-code file; the zip-code and sales windows need one.
            platform::FileManager &zips = access(Table::Zips);
            zips.setCreateWhenMissing(true);
            ASSERT_EQ(zips.open(), platform::Level::Ok);
            zips.close();
            zips.setCreateWhenMissing(false);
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

} // namespace
} // namespace gig::system
