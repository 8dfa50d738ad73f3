/*
 * Reads, writes and rewrites zip packages through libzip. readPackagePart opens the file
 * read-only, sizes the buffer from the part's stat and reads the part whole. writePackage builds a
 * new archive from memory buffers, each deflated at level 1. rewritePackage copies the file with
 * QFile, then opens the copy and deletes, replaces or adds only the changed parts; nothing is
 * written until zip_close. Failures come back as text in the `error` out-parameter, from
 * zipErrorText for open codes and archiveErrorText for open archives.
 */
#include "platform/office/zip_package.h"

#include <QFile>

#include <zip.h>

#include <cstring>

namespace gig::platform {

namespace {

// Turns a zip_open error code into the library's message; the zip_error_t is finalised only after
// its text has been copied into the QString.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Why an archive failed: a failed system call in the system's own words ("No space left on
// device"), not behind the library's step ("Write error: ").
QString archiveErrorText(zip_t *archive)
{
    // When the error's system part is an errno value, strerror gives that text alone; any other
    // kind keeps the library's full message.
    zip_error_t *error = zip_get_error(archive);
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return QString::fromLocal8Bit(std::strerror(zip_error_code_system(error)));
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

bool readPackagePart(const QString &path, const QString &part, QByteArray &content, QString &error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        error = zipErrorText(code);
        return false;
    }
    bool ok = false;
    zip_stat_t stat;
    const QByteArray name = part.toUtf8();
    // The size must be valid, since the buffer is sized from it before the read.
    if (zip_stat(archive, name.constData(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *file = zip_fopen(archive, name.constData(), 0)) {
            content.resize(qsizetype(stat.size));
            // Success needs exactly stat.size bytes; a short read or an error counts as failure.
            ok = zip_fread(file, content.data(), stat.size) == zip_int64_t(stat.size);
            zip_fclose(file);
        }
    }
    // One message covers a missing, unreadable or short part; the libzip reason is not kept.
    if (!ok)
        error = QStringLiteral("%1 holds no readable %2.").arg(path, part);
    // Nothing was changed, so the archive is dropped without writing.
    zip_discard(archive);
    return ok;
}

bool writePackage(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts,
                  QString &error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = zipErrorText(code);
        return false;
    }
    for (const auto &[name, content] : parts) {
        // With freep 0 the source only borrows the bytes of `content`; `parts` outlives the call,
        // so the bytes are still there when zip_close reads them.
        zip_source_t *source = zip_source_buffer(archive, content.constData(),
                                                 zip_uint64_t(content.size()), 0);
        // ZIP_FL_OVERWRITE lets a later part with a name already added replace the earlier one
        // instead of failing.
        const zip_int64_t index = source ? zip_file_add(archive, name.toUtf8().constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            // A source the archive did not take is still the caller's to free; once added, the
            // archive owns it.
            if (source)
                zip_source_free(source);
            error = archiveErrorText(archive);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // zip_close does the writing; when it fails the archive stays open, so its error is read
    // before it is discarded.
    if (zip_close(archive) != 0) {
        error = archiveErrorText(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

bool rewritePackage(const QString &from, const QString &to, const std::vector<PackageChange> &changes,
                    QString &error)
{
    // QFile::copy does not overwrite an existing file, so any old `to` is removed first.
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to)) {
        error = source.errorString();
        return false;
    }
    int code = 0;
    // Flags 0 open the copy for changes; the parts not touched below keep their stored bytes.
    zip_t *archive = zip_open(QFile::encodeName(to).constData(), 0, &code);
    if (!archive) {
        error = zipErrorText(code);
        return false;
    }
    // The error is read before zip_discard frees the archive it lives in.
    const auto failed = [&] {
        error = archiveErrorText(archive);
        zip_discard(archive);
        return false;
    };
    for (const PackageChange &change : changes) {
        const QByteArray name = change.part.toUtf8();
        const zip_int64_t existing = zip_name_locate(archive, name.constData(), 0);
        if (change.remove) {
            // Removing a part that is not there is not an error.
            if (existing >= 0 && zip_delete(archive, zip_uint64_t(existing)) != 0)
                return failed();
            continue;
        }
        // A file source covers the whole file (start 0, length -1) and is read when the archive is
        // written; a memory source borrows `change.content` without owning it.
        zip_source_t *content = change.file.isEmpty()
                                    ? zip_source_buffer(archive, change.content.constData(),
                                                        zip_uint64_t(change.content.size()), 0)
                                    : zip_source_file(archive, QFile::encodeName(change.file).constData(), 0, -1);
        if (!content)
            return failed();
        // An existing part is replaced at its own index; a new one is added under its UTF-8 name.
        const zip_int64_t index = existing >= 0 ? (zip_file_replace(archive, zip_uint64_t(existing), content, 0) == 0
                                                       ? existing
                                                       : -1)
                                                : zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8);
        // The source was not taken by the archive, so it is freed here.
        if (index < 0) {
            zip_source_free(content);
            return failed();
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) != 0)
        return failed();
    return true;
}

} // namespace gig::platform
