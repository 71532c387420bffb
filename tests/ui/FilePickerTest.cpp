// The program's file pickers open Qt's file dialog at a size where every column of its detail view
// shows its texts whole: the sizes, types and dates of the files in it, and the captions; and these
// texts are Chinese whatever the system's locale is.
#include "ui/FilePicker.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "ui/ModalRunner.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Qt's texts in Chinese and the program's locale, as the program runs; Qt's own settings of the file
// dialog (its columns, its last folder) in a folder of the test's own, not the user's.
class ProgramLikeQt {
public:
    ProgramLikeQt() {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        if (m_translator.load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_translator);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    ~ProgramLikeQt() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(m_locale);
    }

private:
    QLocale m_locale;
    QTranslator m_translator;
    TemporaryFolder m_settings;
};

void writeFile(const QString& path, const QByteArray& start, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(start);
    ASSERT_TRUE(file.resize(size));
}

// Every row of the view with the texts of its columns, once the model has read them.
bool rowsRead(const QTreeView& view, int rows) {
    const QAbstractItemModel& model = *view.model();
    if (model.rowCount(view.rootIndex()) != rows)
        return false;
    for (int r = 0; r < rows; ++r)
        for (int c : {0, 2, 3})
            if (model.index(r, c, view.rootIndex()).data().toString().isEmpty())
                return false;
    return true;
}

// Sets when a file or folder was last changed, in local time.
void setModified(const QString& path, const QDateTime& when) {
    using namespace std::chrono;
    std::filesystem::last_write_time(path.toStdString(), file_clock::from_sys(sys_time<milliseconds>(
                                                             milliseconds(when.toMSecsSinceEpoch()))));
}

} // namespace

TEST(FilePicker, TheDialogOpensWideEnoughForTheTextsOfItsColumns) {
    const ProgramLikeQt qt;
    TemporaryFolder folder;
    // A database, a backup of 13.2 MiB, a text and a picture, and a folder.
    writeFile(folder.filePath(QStringLiteral("crm_db.sqlite")), QByteArray("SQLite format 3", 16), 82210816);
    writeFile(folder.filePath(QStringLiteral("客户资料备份.dat")), QByteArray(), 13841203);
    writeFile(folder.filePath(QStringLiteral("说明.txt")), QByteArray("备份说明"), 12);
    writeFile(folder.filePath(QStringLiteral("附件图片.png")), QByteArray("\x89PNG\r\n\x1a\n", 8), 2000);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("备份")));

    const ScopedHook<QString(QWidget*, const FileDialogs::Request&)> files(FileDialogs::handler(),
                                                                           FilePicker::ask);
    const struct {
        const char* what;
        std::function<QString()> pick;
        int rows;
    } pickers[] = {
        {"选择文件",
         [&] {
             return FileDialogs::getOpenFileName(nullptr, QStringLiteral("选择文件"), folder.path(), "*.*");
         },
         5},
        {"export",
         [&] {
             return FileDialogs::getSaveFileName(nullptr, QStringLiteral("Insert文本保存文件"),
                                                 folder.filePath(QStringLiteral("导出.xls")), "*.*");
         },
         5},
        {"backup folder",
         [&] { return FileDialogs::getExistingDirectory(nullptr, QStringLiteral("备份"), folder.path()); },
         1},
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.what);
        bool shown = false;
        const ScopedHook<int(QDialog&)> modal(ModalRunner::handler(), [&](QDialog& dialog) {
            dialog.show();
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            EXPECT_NE(view, nullptr);
            if (!view)
                return int(QDialog::Rejected);
            shown = true;
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowsRead(*view, picker.rows); }, 10000));
            const QHeaderView& header = *view->header();
            const QAbstractItemView& cells = *view; // the widest text of a column, as the view lays it out
            for (int c = 0; c < 4; ++c) {
                const QString caption = header.model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_LE(cells.sizeHintForColumn(c), header.sectionSize(c)) << caption.toStdString();
                EXPECT_LE(header.sectionSizeHint(c), header.sectionSize(c)) << caption.toStdString();
            }
            // Every column in sight, and the dialog on the screen.
            EXPECT_LE(header.length(), view->viewport()->width());
            EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.geometry()));
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(picker.pick(), QString());
        EXPECT_TRUE(shown);
    }
}

// A user whose system speaks another language (the tests here run under the C locale) reads the
// dialog in Chinese as the rest of the program: a folder is a 文件夹, and its sizes and dates are
// written the Chinese way, not "Folder", "184 bytes" and "13 Dec 2026 14:05:00".
TEST(FilePicker, ItsColumnsAreChineseWhateverTheSystemsLocale) {
    const ProgramLikeQt qt;
    TemporaryFolder folder;
    writeFile(folder.filePath(QStringLiteral("说明.txt")), QByteArray("备份说明"), 184);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("备份")));
    const QDateTime when(QDate(2026, 12, 13), QTime(14, 5));
    for (const char16_t* name : {u"说明.txt", u"备份"})
        setModified(folder.filePath(QString::fromUtf16(name)), when);

    const ScopedHook<QString(QWidget*, const FileDialogs::Request&)> files(FileDialogs::handler(),
                                                                           FilePicker::ask);
    QMap<QString, QStringList> shown; // each row's size, type and date by its name
    const ScopedHook<int(QDialog&)> modal(ModalRunner::handler(), [&](QDialog& dialog) {
        dialog.show();
        const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view || !QTest::qWaitFor([&] { return rowsRead(*view, 2); }, 10000))
            return int(QDialog::Rejected);
        const QAbstractItemModel& model = *view->model();
        for (int r = 0; r < 2; ++r) {
            QStringList texts;
            for (int c = 1; c <= 3; ++c)
                texts << model.index(r, c, view->rootIndex()).data().toString();
            shown[model.index(r, 0, view->rootIndex()).data().toString()] = texts;
        }
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(FileDialogs::getOpenFileName(nullptr, QStringLiteral("选择文件"), folder.path(), "*.*"),
              QString());

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.value(QStringLiteral("备份")).join(u'|').toStdString(), "|文件夹|2026/12/13 14:05");
    const QStringList file = shown.value(QStringLiteral("说明.txt"));
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0].toStdString(), "184 字节");
    EXPECT_EQ(file[2].toStdString(), "2026/12/13 14:05");
}
