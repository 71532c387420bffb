// Where a print goes and how it ends: to the printer it names or to the default one, under the report's
// title; a printer that is not there, or does not take the job, is named; a PDF file that cannot be
// written keeps the earlier file of its name byte for byte and names its reason; a print that finishes
// brings its progress to the end.
#include "core/Messages.h"
#include "reports/PrintControl.h"
#include "reports/PrintError.h"
#include "reports/clsPreView.h"
#include "reports/frmPreView.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/SmallDisk.h"
#include "tests/fixtures/TemporaryFolder.h"
#include "tests/reports/PdfText.h"
#include "tests/reports/TestPrinters.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"
#include "ui/ModalRunner.h"
#include "ui/ProgressService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A progress display that keeps each value with the maximum it stood at.
class LoggedValues final : public ProgressService {
public:
    explicit LoggedValues(QList<std::pair<int, int>>& steps) : m_steps(steps) {}
    void start(const QString&, const QString&, int maximum) override { m_maximum = maximum; }
    void setMaximum(int maximum) override { m_maximum = maximum; }
    bool setValue(int value) override {
        m_steps.append({value, m_maximum});
        return true;
    }
    void finish() override {}

private:
    QList<std::pair<int, int>>& m_steps;
    int m_maximum = 0;
};

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList partFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

class PrintFailureTest : public ::testing::Test {
protected:
    DataGrid grid;
    MessageRecorder messages;
    ScopedHook<int(QDialog&)> noPreview{ModalRunner::handler(), [](QDialog&) { return 0; }};

    void SetUp() override {
        GridModel& g = grid.grid();
        g.setFormatString(QStringLiteral("编号|<客户名称"));
        g.setRows(301);
        for (int r = 1; r <= 300; ++r) {
            g.setTextMatrix(r, 0, QString::number(r));
            g.setTextMatrix(r, 1, QStringLiteral("成都华信科技有限公司%1").arg(r));
        }
    }

    // The print of the report window: the job, its settings, PrintGrid; the error it ends with.
    QString print(const QString& device = QString()) {
        clsPreView job;
        job.VSPrinter().setDevice(device);
        job.setPreView(false);
        job.setHeader(QStringLiteral("分类清单报表"));
        job.setVsGridHWnd(&grid);
        try {
            job.PrintGrid();
        } catch (const PrintError& error) {
            return error.text();
        }
        return QString();
    }
};

TEST_F(PrintFailureTest, APdfThatCannotBeWrittenKeepsTheEarlierFileAndNamesItsReason) {
    SmallDisk disk(1024);
    if (!disk.available())
        GTEST_SKIP() << disk.why().toStdString();
    const QString pdf = disk.filePath(QStringLiteral("分类清单报表.pdf"));
    {
        const TestPrinters output(pdf);
        ASSERT_EQ(print(), QString());
    }
    const QByteArray earlier = contents(pdf);
    ASSERT_TRUE(earlier.startsWith("%PDF"));
    grid.grid().setTextMatrix(1, 1, QStringLiteral("改过的客户名称"));

    struct Case {
        const char* what;
        QString file;
        QString reason;
    };
    QList<Case> cases = {{"a full disk", pdf, "打印文件没有写成：磁盘空间不足：" + disk.path()}};
    if (QFileInfo(QStringLiteral("/sys")).isDir() &&
        !QFile(QStringLiteral("/sys/crm_probe")).open(QIODevice::WriteOnly))
        cases.append({"a folder that refuses new files", QStringLiteral("/sys/报表.pdf"),
                      QStringLiteral("打印文件没有写成：没有写入权限：/sys")});
    ASSERT_TRUE(disk.fill());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestPrinters output(c.file);
        EXPECT_EQ(print(), c.reason);
        EXPECT_EQ(contents(pdf), earlier) << "the earlier file is gone or changed";
        EXPECT_TRUE(partFiles(QFileInfo(c.file).absolutePath()).isEmpty());
    }

    // The same from the preview's 打印: its message names the reason, not a missing printer.
    const TestPrinters output(pdf);
    clsPreView job;
    job.setPreView(true);
    job.setVsGridHWnd(&grid);
    job.PrintGrid();
    messages.clear();
    job.previewWindow().tbPrnBar_ButtonClick(QStringLiteral("打印"));
    EXPECT_EQ(messages.texts(), QStringList{"打印文件没有写成：磁盘空间不足：" + disk.path()});
    EXPECT_EQ(messages.last().title, QStringLiteral("打印预览"));
    EXPECT_EQ(contents(pdf), earlier);
}

// A job goes to the printer of its name, or for the empty name to the default printer (the first
// where none is the default), and carries the report's title; a name that no printer has, or a printer
// that does not take the job, fails with that name and prints nothing anywhere.
TEST_F(PrintFailureTest, AJobGoesToThePrinterItNamesOrToTheDefault) {
    TemporaryFolder dir;
    const QString sales = dir.filePath(QStringLiteral("sales.pdf"));
    const QString office = dir.filePath(QStringLiteral("office.pdf"));
    const QList<std::pair<QString, QString>> installed = {{QStringLiteral("销售部打印机"), sales},
                                                          {QStringLiteral("办公室打印机"), office},
                                                          {QStringLiteral("坏打印机"), QString()}};
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> printers;
        QString defaultName;
        QString device;
        QString error;
        QString printed;
    };
    const QList<Case> cases = {
        {"the default", installed, "办公室打印机", "", "", office},
        {"a printer by its name", installed, "办公室打印机", "销售部打印机", "", sales},
        {"no default: the first printer", installed, "", "", "", sales},
        {"a printer that is not there", installed, "办公室打印机", "财务室打印机",
         "找不到打印机“财务室打印机”！", ""},
        {"a printer that does not take the job", installed, "", "坏打印机", "打印机“坏打印机”没有完成打印。",
         ""},
        {"no printer at all, by name", {}, "", "财务室打印机", "找不到打印机“财务室打印机”！", ""},
        {"no printer at all", {}, "", "", "您没有安装打印机！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(sales);
        QFile::remove(office);
        const TestPrinters printers(c.printers, c.defaultName);
        EXPECT_EQ(print(c.device), c.error);
        EXPECT_EQ(QFile::exists(sales), c.printed == sales);
        EXPECT_EQ(QFile::exists(office), c.printed == office);
        // The job's name, as the print queue shows it.
        if (!c.printed.isEmpty()) {
            EXPECT_EQ(pdfTitle(c.printed), "分类清单报表");
        }
    }
}

// The progress of a print reaches its maximum with the last page.
TEST_F(PrintFailureTest, ThePrintProgressEndsAtItsMaximum) {
    TemporaryFolder dir;
    QList<std::pair<int, int>> steps;
    ScopedHook<std::unique_ptr<ProgressService>()> logged(
        ProgressService::factory(), [&] { return std::make_unique<LoggedValues>(steps); });
    const TestPrinters output(dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_EQ(print(), QString());
    ASSERT_FALSE(steps.isEmpty());
    const auto [value, maximum] = steps.last();
    EXPECT_GT(maximum, 1);
    EXPECT_EQ(value, maximum);
    EXPECT_TRUE(messages.empty());
}

} // namespace
