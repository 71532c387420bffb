/*
 * Turns an SQLite failure into the user's text. The core overload tries a path-specific wording,
 * then a general one, then matches the engine's text; the other two overloads get the code and
 * text from a bare result code or a connection's last failure.
 */
#include "core/SqliteErrorText.h"
#include "core/FailureReason.h"

#include <sqlite3.h>

namespace {

// Failures that SQLite reports under its general code, told apart by its text.
QString descriptionOfText(const QString& engineText) {
    if (engineText.startsWith(QLatin1String("no such table")))
        return QStringLiteral("数据表不存在");
    if (engineText.startsWith(QLatin1String("no such column")))
        return QStringLiteral("数据列不存在");
    return {};
}

} // namespace

QString sqliteErrorText(int resultCode, const QString& engineText, int systemError, const QString& path) {
    if (!path.isEmpty()) {
        // With a path, a cause the program words is returned alone, without the engine's text.
        const QString named = failureReason(FailureCode::sqlite(resultCode, systemError), path);
        if (!named.isEmpty())
            return named;
    }
    QString chinese = failureReason(FailureCode::sqlite(resultCode, systemError));
    if (chinese.isEmpty())
        chinese = descriptionOfText(engineText);
    // For example, "no such table: t" becomes "数据表不存在：no such table: t"; an unmatched failure
    // keeps the engine's text alone.
    return chinese.isEmpty() ? engineText : chinese + QStringLiteral("：") + engineText;
}

QString sqliteResultText(int resultCode, int systemError, const QString& path) {
    return sqliteErrorText(resultCode, QString::fromUtf8(sqlite3_errstr(resultCode)), systemError, path);
}

QString sqliteErrorText(sqlite3* db, const QString& path) {
    // Without a connection there is no failure to describe, so the text is empty.
    if (!db)
        return QString();
    return sqliteErrorText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)),
                           sqlite3_system_errno(db), path);
}
