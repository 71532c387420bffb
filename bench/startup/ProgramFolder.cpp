/*
 * Prepares the temporary folder for the start-up runs: it makes the session folders, points this
 * process's XDG folders and the program folder at them, builds a sample database there, and copies
 * programs in beside it. setUpEnvironment comes before makeDatabase, so the saved setting and the
 * database land in the temporary folders and not the user's.
 */
#include "bench/startup/ProgramFolder.h"
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "core/clsMDB.h"
#include "tests/fixtures/SampleData.h"

#include <QFile>
#include <unistd.h>

void ProgramFolder::setUpEnvironment() {
    for (const char* name : {"config", "cache", "data", "runtime", "program"})
        QDir().mkpath(path(name));
    // The XDG base directory rules want the runtime folder to be accessible only by its owner
    // (mode 0700).
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", path("cache").toLocal8Bit());
    qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", path("runtime").toLocal8Bit());
    AppInfo::setProgramFolder(folder());
}

QString ProgramFolder::makeDatabase(int customers) {
    Settings::SaveSetting(AppInfo::ConfigSection, QStringLiteral("abcd1234"), QStringLiteral("1"));
    clsMDB db;
    QString error;
    if (!db.OpenDatabase(error, clsMDB::OpenMode::CreateFromSchema))
        return QStringLiteral("the database could not be made: ") + error;
    if (!SampleData::fillCustomers(db, customers))
        return QStringLiteral("the sample database could not be filled: ") + db.lastError();
    db.CloseDatabase();
    // On the disk before the runs, as a user's database is: its writing does not run beside them.
    ::sync();
    return QString();
}

QString ProgramFolder::install(const QString& program, const QString& name) {
    const QString copy = QDir(folder()).filePath(name);
    // QFile::copy does not overwrite, so installing a second program under a name already taken
    // gives an empty string.
    return QFile::copy(program, copy) ? copy : QString();
}
