#pragma once

#include "browsetools/quick_filter_terms.h"

#include <QChar>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class QMenu;

namespace gig::platform {
class BrowseManager;
class WindowManager;
struct ThreadEvent;
} // namespace gig::platform

namespace gig::system {

class SavedFilterFiles;

// The key codes that drive a quick filter (0: none).
struct QuickFilterKeys {
    int global = 0;      // opens the filter menu
    int disableAll = 0;  // cancels every filter
    int disable = 0;     // cancels the newest filter
    int wildcard = 0;    // gesture: WildCard
    int instringText = 0; // gesture: User (typed text or range)
    int instring = 0;    // gesture: Instring
    int equate = 0;      // gesture: Equate
};

// Narrows a browse list column by column. A gesture on a cell, a key or the filter menu turns a
// column into a term (Equate: the cell's value; Instring: containing it; User: containing typed
// text, or inside a typed range; WildCard: matching a typed pattern); the active terms, and a
// loaded saved filter, make one filter that the browse holds under the identifier "7xqf" on its
// sort orders. A status string shows "xQFilter On (n)" or "xQFilter Off".
//
// The filter is text of the filter language with every value in a quoted literal (apostrophes
// doubled), which the view compiles with the literal as a bound value. A term, group or filter
// longer than its limit, or one the view cannot compile, is refused with a message and leaves
// the filters as they were.
class QuickFilterClass {
public:
    // The browse's filter identifier.
    static constexpr const char *FilterId = "7xqf";

    // One filterable column.
    struct Column {
        QString name;        // field label used in its terms
        QString description; // caption in the menu
        int number = 0;      // list column, from 1
        bool on = false;
        int type = 0;        // 1 Equate, 2 Instring, 3 User text, 4 User range
        int lastFilter = 0;  // the newest filter when this one was turned on
        QString picture;
        int fieldType = 4;
        QString low;         // typed text or low bound
        QString high;        // high bound
        QString term;
        QString group;       // columns of one group are joined with OR
    };

    QuickFilterClass();
    virtual ~QuickFilterClass();
    QuickFilterClass(const QuickFilterClass &) = delete;
    QuickFilterClass &operator=(const QuickFilterClass &) = delete;

    // Set-up, in this order.
    void attach(int instance, platform::BrowseManager &browse, platform::WindowManager &window, bool useSql,
                bool useUpper, bool hideStatus, bool addFilterLevel, int statusControl, const QuickFilterKeys &keys,
                int listControl, const QString &onText, const QString &offText);
    void setFilterFileKeys(int cancelLoaded, int load, int save);
    void setPrefixStrip(bool strip, QChar delimiter);
    void addFilterColumn(const QString &label, const QString &caption, const QString &picture, const QString &group,
                         int listColumn);
    void buildColumnMenu();
    // How many of the browse's sort orders (from 1) hold the filter; 1: the current one only.
    void setSortGroupCount(int count) { m_sortGroups = count; }

    // Hooks the browse calls.
    int handleEvent(const platform::ThreadEvent &event);
    // An alert key on the list: 1 when the cancel-last key found no filter to cancel.
    int handleListAlert(int keyCode);
    void checkEmptyResult();
    void noteCurrentSort(int order) { m_currentSort = order; }

    // Composes the filter and sets it on the browse (the class's own ignores the flag). The
    // caller refills the browse.
    virtual void applyQuickFilter(int flag);
    // The input window; answers 0 text, 1 range, 2 cancelled, with the typed values in
    // typedLow() and typedHigh().
    virtual int askFilterString(bool wildcard);

    // Turns a column (by its number) into a term of this kind; nothing for a column that is not
    // registered or already filtered.
    void turnOn(int number, QuickFilterKind kind);
    // 1 when there was no filter to cancel.
    int cancelLast();
    void cancelLoaded();
    void cancelAll();

    // A saved filter beside the column filters, joined with AND or OR; composed and applied as
    // the column filters are. False, with a message shown, when it was refused.
    bool loadFilter(const QString &name, const QString &text, bool withOr);

    // The filter now in force ("" for none), the count of column filters, whether a saved filter
    // is loaded, and the columns.
    const QString &filterText() const { return m_filter; }
    int filterCount() const { return m_filterNum; }
    bool isFilterLoaded() const { return m_filterLoaded; }
    const QString &loadedName() const { return m_loadedName; }
    const std::vector<Column> &columns() const { return m_columns; }
    QString statusText() const;
    platform::BrowseManager *browse() const { return m_browse; }

    const QString &typedLow() const { return m_typedLow; }
    const QString &typedHigh() const { return m_typedHigh; }

    // The saved-filter windows of the load and save keys. Filters are kept under the browse
    // procedure's name and the instance; saving needs a column filter or a loaded filter on.
    void openLoadWindow();
    void openSaveWindow();

private:
    Column *find(int number);
    // The composed text and where it goes; false (with a message shown) when it was refused.
    bool compose();
    void setStatus(const QString &text);
    // Refills the browse in its order.
    void refill();
    void openMenu(const QPoint &at);
    void dispatch(const QString &item);
    QString menuCaption(const Column &column) const;
    void refuse(const QString &text);
    // What is saved before a change that may be refused.
    struct State {
        std::vector<Column> columns;
        int filterNum;
        int lastFilter;
        QString loaded;
        QString loadedName;
        bool filterLoaded;
        bool loadedWithOr;
    };
    State state() const;
    void restore(const State &state);

    platform::BrowseManager *m_browse = nullptr;
    platform::WindowManager *m_window = nullptr;
    std::vector<Column> m_columns;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<SavedFilterFiles> m_savedFilters;
    int m_instance = 0;
    int m_listControl = 0;
    int m_statusControl = 0;
    QuickFilterKeys m_keys;
    int m_cancelLoadedKey = 0;
    int m_loadKey = 0;
    int m_saveKey = 0;
    bool m_useSql = false;
    bool m_useUpper = false;
    bool m_addFilterLevel = true;
    bool m_removePrefix = false;
    QChar m_prefixDelimiter = u':';
    QString m_onText;
    QString m_offText;
    int m_filterNum = 0;
    int m_lastFilter = 0;
    int m_sortGroups = 1;
    int m_currentSort = 0;
    QString m_filter;
    QString m_loaded;
    QString m_loadedName;
    bool m_filterLoaded = false;
    bool m_loadedWithOr = false;
    QString m_typedLow;
    QString m_typedHigh;
    QString m_applyError; // why the last composition was refused
    int m_pendingColumn = 0; // the column the input window is asked for
};

} // namespace gig::system
