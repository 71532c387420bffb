#pragma once
#include <QString>

struct sqlite3;

// The description of an SQLite failure as the user reads it: for the common cases the program's
// Chinese reason (the one wording of failureReason), then "：" and the engine's own text; otherwise
// the engine's text alone. `systemError` is the errno value behind an input or output failure. For a
// failure in the file `path` (a copy being written), a cause that the program words is told as for
// any other file, in its words alone with the folder or the file it names ("磁盘空间不足：/backup").
QString sqliteErrorText(int resultCode, const QString& engineText, int systemError = 0,
                        const QString& path = QString());
// The same for a result code without a connection, with the engine's text for that code.
QString sqliteResultText(int resultCode, int systemError = 0, const QString& path = QString());
// The same for the last failure of a connection.
QString sqliteErrorText(sqlite3* db, const QString& path = QString());
