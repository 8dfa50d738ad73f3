#pragma once

#include <QString>

#include <vector>

namespace gig::platform {
class BrowseList;
class BrowseManager;
struct ThreadEvent;
} // namespace gig::platform

namespace gig::system {

// Sorts a browse list by a click on a column header. A plain click sorts by the column alone, or
// reverses it when it is already the primary column; a Ctrl+click adds the column to a
// multi-column sort, or reverses it there; a Shift+click goes back to the browse's own order.
// Sorted headers carry their direction and, in a multi-column sort, their place: "Title[+]",
// "Title[+1]", "Artist[-2]". The order text built from the sorted columns goes to
// applySortOrder(), which the browse supplies.
class SortHeaderClass {
public:
    virtual ~SortHeaderClass();

    // Binds the object to a browse's list; `key` (a key of the view's table, -1: none) gives
    // tie-breakers that follow the clicked columns. Nothing when already attached.
    void attach(platform::BrowseManager &browse, int key = -1);
    // Shift and Ctrl clicks on the headers take part too.
    void addClickAlerts();
    // 0: not the object's event; 1: the object took it (the window handles it no further).
    int handleEvent(const platform::ThreadEvent &event);
    // The attach-time header texts again, no sorted columns.
    void clearHeaderSort();
    // clearHeaderSort(), then the browse's own order.
    void resetToDefault();
    void detach();
    bool isAttached() const { return m_browse != nullptr; }

    // The term of one column: direction ("+" or "-") and the field name, in UPPER() for a text
    // picture; numbers, dates, times and exponents sort as they are.
    virtual QString composeSortTerm(QChar direction, const QString &picture, const QString &name) const;
    // Applies an order text: "+UPPER(SON:TITLE),-SON:BPM", primary term first; an empty text
    // asks for the browse's own order and a refill.
    virtual void applySortOrder(const QString &orderText) = 0;
    // May a column with this field name be sorted: a field of the browse's table.
    virtual bool isViewColumn(const QString &name) const;
    // False keeps a column ascending.
    virtual bool allowDescending(const QString &name) const;

    // The sorted columns, primary first: list column numbers, negative when descending.
    std::vector<int> sortColumns() const { return m_sort; }

protected:
    platform::BrowseManager *browse() const { return m_browse; }

private:
    // The upper-cased field name a list column (from 1) shows; empty for none.
    QString fieldName(int column) const;
    void headerClicked(int column, int keyCode);
    void applySort();
    void restoreHeaders();
    platform::BrowseList *list() const;

    platform::BrowseManager *m_browse = nullptr;
    int m_key = -1;
    std::vector<QString> m_headers; // attach-time header texts, by column
    std::vector<int> m_sort;
    int m_primary = 0; // signed; 0: the browse's own order
};

} // namespace gig::system
