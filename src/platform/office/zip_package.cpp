#include "platform/office/zip_package.h"

#include <QFile>

#include <zip.h>

namespace gig::platform {

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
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
    if (zip_stat(archive, name.constData(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *file = zip_fopen(archive, name.constData(), 0)) {
            content.resize(qsizetype(stat.size));
            ok = zip_fread(file, content.data(), stat.size) == zip_int64_t(stat.size);
            zip_fclose(file);
        }
    }
    if (!ok)
        error = QStringLiteral("%1 holds no readable %2.").arg(path, part);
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
        zip_source_t *source = zip_source_buffer(archive, content.constData(),
                                                 zip_uint64_t(content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.toUtf8().constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            error = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) != 0) {
        error = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace gig::platform
