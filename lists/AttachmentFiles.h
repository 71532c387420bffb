#pragma once
#include <QByteArray>
#include <QString>

// Copying a file stored in the database (a BLOB field) to a file and back.
namespace AttachmentFiles {

// Writes the field's bytes into the file, readable and writable by its owner alone (a copy of customer
// data). The file is written beside the path and takes its name only once complete: a copy that fails
// leaves no part of a file (for the desktop to open) and an earlier file of that name as it was.
// False when it cannot be written; `failure` then gets the reason in the program's words.
bool SaveFieldToFile(const QByteArray& field, const QString& path, QString* failure = nullptr);
// Reads the whole file into the field; false when it cannot be read.
bool SaveFileToField(QByteArray& field, const QString& path);

// The path of the copy of a stored file in `folder`, made when missing, the folder readable and
// writable by its owner alone: the stored name without any folder part, so a name cannot point outside
// the folder. Empty when the name holds no file name, or when the folder cannot be made (`failure` then
// gets the reason).
QString copyPath(const QString& folder, const QString& storedName, QString* failure = nullptr);
// The same in the program's temporary folder.
QString tempCopyPath(const QString& storedName, QString* failure = nullptr);

// Opens a saved copy with the desktop's program for its kind. When no program opens it the user is
// told where the file was saved ("没有可以打开此文件的程序，文件已保存在：<path>") and false comes back.
bool openCopy(const QString& path);

} // namespace AttachmentFiles
