#pragma once
#include <QString>

// Files and folders that hold customer data or the database password (the database, the copies of
// attachments, the settings store) are readable and writable by their owner alone, files 0600 and
// folders 0700, whatever the process's umask, so that the other accounts of the machine cannot read
// them. Each function answers 0, or the errno value of its failure (for failureReason).
namespace PrivateFiles {

// Makes an empty file of that name for its owner alone, where there is none; an existing file keeps
// its mode.
int createFile(const QString& file);
// Gives an existing file or folder to its owner alone.
int restrict(const QString& path);
// Makes the folder (and the folders above it, as the system makes folders) for its owner alone, or gives
// an existing one to its owner alone.
int makeFolder(const QString& folder);

} // namespace PrivateFiles
