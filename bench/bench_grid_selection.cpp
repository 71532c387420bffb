// links: crm_ui Qt6::Test
// What a list window asks of its grid after the user selected all of a list of 1,000,000 rows (Ctrl+A)
// (--rows N) and double-clicks, edits or deletes: whether anything is selected, how many rows and which.
// Beside the grid's answers stands the library's own list of selected rows
// (QItemSelectionModel::selectedRows, which checks every column of every row), as the grid asked it before.
// The cells stay empty: what is measured depends on the rows and columns, not on their text. Each answer may
// take at most 20 ms.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <cstdio>

namespace {
const char* const Header =
    "编号|<登记日期|<回访日期|<分类|<客户名称|<地址|<办公电话1|<联系人|<职位|<手机1|<传真|<状态";

} // namespace

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("What a grid of 1,000,000 rows answers about its selection after a select-all."));
    arguments.addNumber(QStringLiteral("rows"), QStringLiteral("rows in the grid"), 1000000, 1, 10000000);
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const int records = arguments.number(QStringLiteral("rows"));
        DataGrid view;
        view.setFormatString(QString::fromUtf8(Header));
        view.setRows(records + 1);
        view.resize(1000, 600);
        view.show();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);

        bool any = false;
        int count = 0;
        qsizetype listed = 0;
        qsizetype library = 0;
        const double anyMs = bench::fastest([&] { any = view.hasSelection(); }, 5);
        const double countMs = bench::fastest([&] { count = view.SelectedRows(); }, 5);
        const double listMs = bench::fastest([&] { listed = view.selectedRowList().size(); }, 5);
        const double libraryMs =
            bench::fastest([&] { library = view.selectionModel()->selectedRows().size(); }, 3);
        std::printf("all %d rows selected, fastest of 5 (the library's list: of 3)\n", records);
        std::printf("DataGrid::hasSelection:                       %10.3f ms\n", anyMs);
        std::printf("DataGrid::SelectedRows:                       %10.3f ms (%d rows)\n", countMs, count);
        std::printf("DataGrid::selectedRowList:                    %10.3f ms (%lld rows)\n", listMs,
                    static_cast<long long>(listed));
        std::printf("QItemSelectionModel::selectedRows, beside it: %10.3f ms (%lld rows)\n", libraryMs,
                    static_cast<long long>(library));
        limits.holds("the selection answered: something, every row, each once",
                     any && count == records && listed == records && library == records,
                     std::to_string(count) + ", " + std::to_string(listed) + " and " +
                         std::to_string(library));
        limits.atMost("hasSelection after a select-all", bench::Figure(anyMs), 20, " ms");
        limits.atMost("SelectedRows after a select-all", bench::Figure(countMs), 20, " ms");
        limits.atMost("selectedRowList after a select-all", bench::Figure(listMs), 20, " ms");
    });
}
