// What holds the customers or the database password is its owner's alone, whatever the umask: a new
// database with the journals the engine writes beside it, and the settings store. A database that
// exists keeps its mode.
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "core/clsMDB.h"
#include "tests/fixtures/FileModes.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    CommonUmask umask;
    TestDatabase base;

    QString settingsFile() const { return QDir(base.folder()).filePath("settings.ini"); }
};

TEST_F(PrivateFilesTest, ANewDatabaseAndItsJournalsAreTheOwnersAlone) {
    EXPECT_EQ(fileMode(base.file()), 0600);
    // The rollback journal of a write, then the write-ahead log and its index.
    base.db().BeginTrans();
    ASSERT_TRUE(base.db().ExecSQL("create table scratch (x)"));
    EXPECT_EQ(fileMode(base.file() + "-journal"), 0600);
    base.db().RollbackTrans();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(base.file()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "pragma journal_mode=wal; create table t (x); insert into t values (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(fileMode(base.file() + "-wal"), 0600);
    EXPECT_EQ(fileMode(base.file() + "-shm"), 0600);
    sqlite3_close(other);
}

TEST_F(PrivateFilesTest, ADatabaseThatExistsKeepsItsMode) {
    base.db().CloseDatabase();
    ASSERT_TRUE(QFile::setPermissions(base.file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::ReadOther));
    for (const auto mode : {clsMDB::OpenMode::ExistingFile, clsMDB::OpenMode::CreateFromSchema}) {
        clsMDB db;
        QString error;
        ASSERT_TRUE(db.OpenDatabase(error, mode)) << error.toStdString();
        EXPECT_EQ(fileMode(base.file()), 0644);
    }
}

// The store is written new at every save; it stays its owner's alone, and one that others could read
// is theirs no longer once a value is saved.
TEST_F(PrivateFilesTest, TheSettingsStoreIsTheOwnersAlone) {
    const QString section = AppInfo::ConfigSection;
    EXPECT_EQ(fileMode(settingsFile()), 0600);
    Settings::SaveSetting(section, "DB_Pass", "secret");
    EXPECT_EQ(fileMode(settingsFile()), 0600);
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther));
    Settings::SaveSetting(section, "DB_UserName", "sa");
    EXPECT_EQ(fileMode(settingsFile()), 0600);
    EXPECT_EQ(Settings::GetSetting(section, "DB_Pass"), "secret");
    EXPECT_EQ(Settings::GetSetting(section, "abcd1234"), "1");
}

} // namespace
