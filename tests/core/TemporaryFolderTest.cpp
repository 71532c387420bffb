// The test fixtures' folders under a $TMPDIR that cannot hold them: the test fails with the reason, and
// nothing lands in the executable's folder, the root folder or the user's settings.
#include "tests/fixtures/TemporaryFolder.h"
#include "core/AppInfo.h"
#include "tests/fixtures/SmallDisk.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Sets $TMPDIR for one scope.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const QString& value)
        : m_was(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", value.toLocal8Bit());
    }
    ~TemporaryFolderVariable() {
        if (m_wasSet)
            qputenv("TMPDIR", m_was);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_was;
    bool m_wasSet;
};

// What the constructor threw; empty when it made its folder.
std::string reasonOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

QStringList rootEntries() {
    return QDir(QStringLiteral("/")).entryList({QStringLiteral("crm-*")}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

TEST(TemporaryFolder, OneThatCannotBeMadeFailsWithItsReasonAndWritesNothingElsewhere) {
    TemporaryFolder scratch;
    const QString file = scratch.filePath(QStringLiteral("a-file"));
    {
        QFile make(file);
        ASSERT_TRUE(make.open(QIODevice::WriteOnly));
    }
    const auto notAFolder = [](const QString& tmpdir) {
        return "no temporary folder: \"" + tmpdir.toStdString() + "\" is not a folder";
    };
    struct Case {
        std::string what;
        QString tmpdir;
        std::string reason;
    };
    std::vector<Case> cases{
        {"a file in the way of $TMPDIR", file + QStringLiteral("/tmp"),
         notAFolder(file + QStringLiteral("/tmp"))},
        {"$TMPDIR a file", file, notAFolder(file)},
    };
    // A folder nobody may write to (root writes anywhere but on a read-only file system), where this
    // process may mount one.
    SmallDisk disk;
    if (disk.available() && disk.setReadOnly())
        cases.push_back({"$TMPDIR on a read-only disk", disk.path(),
                         "no temporary folder: cannot make one in \"" + disk.path().toStdString() +
                             "\": " + qt_error_string(EROFS).toStdString()});
    const std::pair<const char*, std::function<void()>> fixtures[] = {
        {"TestDatabase", [] { TestDatabase t; }},
        {"TestProgramFolder", [] { TestProgramFolder f; }},
        {"TemporaryFolder", [] { TemporaryFolder f; }},
    };
    const QString executableDatabase =
        QDir(QCoreApplication::applicationDirPath()).filePath(AppInfo::DatabaseFileName);
    const bool databaseBeside = QFile::exists(executableDatabase);
    const QStringList inRoot = rootEntries();
    for (const Case& c : cases) {
        const TemporaryFolderVariable tmpdir(c.tmpdir);
        for (const auto& [name, make] : fixtures) {
            SCOPED_TRACE(c.what + ", " + name);
            EXPECT_EQ(reasonOf(make), c.reason);
            EXPECT_EQ(AppInfo::programFolder(), QCoreApplication::applicationDirPath());
        }
    }
    EXPECT_EQ(QFile::exists(executableDatabase), databaseBeside);
    EXPECT_EQ(rootEntries(), inRoot);
}
