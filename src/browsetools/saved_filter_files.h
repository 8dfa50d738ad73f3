#pragma once

#include "platform/data/file_manager.h"
#include "platform/errors/error_manager.h"

#include <QString>

#include <memory>
#include <vector>

namespace gig::system {

// One saved filter as the load window lists it.
struct SavedFilter {
    QString id;
    QString name;
    bool isDefault = false;
};

// The saved filters of every browse, in the data files "!Filters" (one record per filter, unique
// by owner, instance and name) and "!FilterOpt" (the default filter of an owner and instance),
// in the current folder. The owner is the browse procedure's name, so browses that share an
// instance number keep their filters apart.
//
// open() makes the files when they are missing. A file holding another layout is renamed aside
// (its name with ".old", then a number when that is taken) and made anew, which the user is
// told; a file that cannot be made or opened is reported and open() answers false, so the
// caller goes on without saved filters. Failed writes (such as a name the owner already has)
// show the driver's text in a message and answer false.
class SavedFilterFiles {
public:
    SavedFilterFiles();
    ~SavedFilterFiles();
    SavedFilterFiles(const SavedFilterFiles &) = delete;
    SavedFilterFiles &operator=(const SavedFilterFiles &) = delete;

    static const platform::TableDef &filtersTable();
    static const platform::TableDef &optionsTable();

    bool open();
    void close();

    // The owner's filters in name order, the default one marked.
    std::vector<SavedFilter> list(const QString &owner, int instance);
    // The id of the owner's default filter; empty when none.
    QString defaultId(const QString &owner, int instance);
    bool save(const QString &owner, int instance, const QString &name, const QString &filter, bool makeDefault);
    // The filter of this id; false (with the text shown) when it is not there.
    bool read(const QString &id, QString &name, QString &filter);
    // Makes this filter the owner's default, or no longer the default when it was.
    bool toggleDefault(const QString &owner, int instance, const QString &id);
    bool remove(const QString &id);

    // 20 characters, each a digit, an upper-case or a lower-case letter.
    static QString randomId();

private:
    bool openOne(platform::FileManager &file);
    // Reads the owner's default record into the options buffer; false when there is none.
    bool fetchDefault(const QString &owner, int instance);
    // Shows what the driver reported for the last failure.
    void showFailure();

    // The fields and keys read and written here, found once when the object is made.
    struct Filter {
        platform::FieldId id, owner, name, filter, instance;
        int byId, byOwner;
    };
    struct Option {
        platform::FieldId id, owner, instance;
        int byOwner;
    };
    const Filter m_filter;
    const Option m_option;

    class Recorder;
    std::shared_ptr<Recorder> m_recorder;
    platform::ErrorManager m_errors;
    platform::FileManager m_filters;
    platform::FileManager m_options;
};

} // namespace gig::system
