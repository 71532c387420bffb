/*
 * Moves a stored file's bytes between a database field and a disk file, and places and opens
 * copies of stored files on disk. SaveFieldToFile writes through ReplacingFile, so the target only
 * appears once complete. copyPath cuts a stored name down to a bare file name inside a folder it
 * creates when missing. openCopy hands the saved path to the shell and tells the user where the
 * file is when nothing opens it.
 */
#include "lists/AttachmentFiles.h"
#include "core/AppInfo.h"
#include "core/FailureReason.h"
#include "core/Messages.h"
#include "core/PrivateFiles.h"
#include "core/ReplacingFile.h"
#include "core/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AttachmentFiles {

bool SaveFieldToFile(const QByteArray& field, const QString& path, QString* failure) {
    ReplacingFile file(path);
    file.setOwnerOnly();
    // The order of the checks matters: a short write skips commit, so the partial file never takes
    // the target's name.
    if (file.open() && file.write(field) == field.size() && file.commit())
        return true;
    // Reached on a failed open, a short write or a failed commit alike.
    file.cancelWriting();
    if (failure)
        *failure = file.failure();
    return false;
}

bool SaveFileToField(QByteArray& field, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The field is assigned only after a clean read, so a failed read leaves the caller's bytes as
    // they were.
    field = bytes;
    return true;
}

QString copyPath(const QString& folder, const QString& storedName, QString* failure) {
    QString name = storedName;
    // Backslashes become slashes so QFileInfo strips a folder part of either form: "a\b\c.txt"
    // becomes "a/b/c.txt" and then "c.txt".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name.trimmed()).fileName().trimmed();
    // A name ending in a slash gives an empty file name here, and "." or ".." would name a folder,
    // not a file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    if (const int error = PrivateFiles::makeFolder(folder)) {
        if (failure)
            *failure = failureReason(FailureCode::system(error), QDir(folder).filePath(name));
        return QString();
    }
    return QDir(folder).filePath(name);
}

QString tempCopyPath(const QString& storedName, QString* failure) {
    return copyPath(AppInfo::tempFolder(), storedName, failure);
}

bool openCopy(const QString& path) {
    if (ShellOpen::openFile(path))
        return true;
    Messages::show(QStringLiteral("没有可以打开此文件的程序，文件已保存在：") +
                       QDir::toNativeSeparators(path),
                   MsgIcon::Information, MsgButtons::OK, QStringLiteral("提示信息"));
    return false;
}

} // namespace AttachmentFiles
