// links: crm_lists
// Loading 100,000 rows (--rows N) x 12 columns into the list grid: from rows already read, and from the
// database through the list loader as a list window does it (its own connection opened, the query read, the
// grid filled and drawn), in turn with the bare read of the same statement on a connection opened in the same
// step, as the loader opens its own. The load may take at most 1.3 times the bare read.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "core/Recordset.h"
#include "core/clsMDB.h"
#include "lists/ListLoader.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <chrono>
#include <cstdio>

namespace {
// There are 12 columns in sampleRows, in the bench_rows table (k and c1 to c11), in its insert and
// in Header.
constexpr int Columns = 12;
// The header is twelve captions separated by '|', and every caption after the first starts with
// '<'.
const char* const Header =
    "编号|<登记日期|<回访日期|<分类|<客户名称|<地址|<办公电话1|<联系人|<职位|<手机1|<传真|<状态";

// Builds in memory the same rows the database table receives below: an integer key r+1, then text,
// with column 2 null on every third row. Row 0, for example, is 1, "成都客户0-1", null, "成都客户0-3" and
// so on.
Recordset sampleRows(int records) {
    QStringList names;
    for (int c = 0; c < Columns; ++c)
        names << QStringLiteral("f%1").arg(c);
    Recordset rs(names);
    for (int r = 0; r < records; ++r) {
        // The key is appended as an integer before the text columns, which is why the inner loop
        // starts at 1.
        rs.appendInteger(r + 1);
        for (int c = 1; c < Columns; ++c) {
            if (c == 2 && r % 3 == 0) {
                rs.appendNull();
            } else {
                const QByteArray text = QStringLiteral("成都客户%1-%2").arg(r).arg(c).toUtf8();
                rs.appendText(text.constData(), static_cast<int>(text.size()));
            }
        }
        // Each row is closed only after all 12 values are appended.
        rs.endRow();
    }
    return rs;
}
} // namespace

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("Loading 100,000 rows x 12 columns into the list grid, beside the bare read."));
    arguments.addNumber(QStringLiteral("rows"), QStringLiteral("rows loaded"), 100000, 1, 10000000);
    return bench::run<QApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const int records = arguments.number(QStringLiteral("rows"));
        const Recordset rs = sampleRows(records);

        // This grid model has no view, so it times the filling of the model alone, with no
        // drawing.
        GridModel bare;
        bare.setFormatString(QString::fromUtf8(Header));
        const double bareMs = bench::millis([&] { bare.loadRecordset(rs, 1); });
        // Rows() counts the header row, hence the -1.
        std::printf("GridModel::loadRecordset, no view:          %8.1f ms (%d rows)\n", bareMs,
                    bare.Rows() - 1);

        DataGrid view;
        view.resize(1000, 600);
        view.show();
        // The grid is already shown, so this fill includes the view's reaction to the new rows but
        // not the paint, which is timed next.
        const double viewMs = bench::millis([&] {
            ListLoader::fillFromRecordset(view.grid(), &rs, QString::fromUtf8(Header),
                                          ListWidthRule::CaptionTimes28, QString());
        });
        std::printf("ListLoader::fillFromRecordset, shown grid:  %8.1f ms\n", viewMs);
        // grab() renders the widget at once, forcing the first full paint of the loaded grid.
        const double paintMs = bench::millis([&] { view.grab(); });
        std::printf("first paint of the loaded grid:             %8.1f ms\n", paintMs);

        TestDatabase tdb;
        clsMDB& db = tdb.db();
        // The columns match sampleRows: an integer primary key, then c1 to c11 as text.
        bool filled =
            db.ExecSQL(QStringLiteral("create table bench_rows (k integer primary key, c1 text, c2 text, c3 "
                                      "text, c4 text, c5 text, c6 text, c7 text, c8 text, c9 text, c10 text, "
                                      "c11 text)"));
        // All inserts run in one transaction, and the loop stops at the first insert that fails,
        // because filled is part of its condition.
        db.BeginTrans();
        for (int r = 0; filled && r < records; ++r) {
            // A null QVariant in column 2 on every third row repeats the sampleRows pattern, so
            // the database and the in-memory rows hold the same data.
            QVariantList values{r + 1};
            for (int c = 1; c < Columns; ++c)
                values << (c == 2 && r % 3 == 0 ? QVariant()
                                                : QVariant(QStringLiteral("成都客户%1-%2").arg(r).arg(c)));
            filled =
                db.ExecSQL(QStringLiteral("insert into bench_rows values (?,?,?,?,?,?,?,?,?,?,?,?)"), values);
        }
        // The transaction is committed only when every insert succeeded; otherwise it is rolled
        // back before the run fails.
        if (filled)
            db.CommitTrans();
        else
            db.RollbackTrans();
        if (!filled) {
            limits.fail("the table of " + bench::thousands(records) + " rows filled",
                        db.lastError().toStdString());
            return;
        }

        ListWindowParams params;
        params.txtSQL = QStringLiteral("select * from bench_rows order by k");
        params.HeadString = QString::fromUtf8(Header);
        // The loader uses the same width rule as fillFromRecordset above, so both loads size the
        // columns alike.
        ListLoader loader(ListWidthRule::CaptionTimes28);
        // The connection is passed in unopened; each load opens it, reads and closes it, as the
        // printed label describes.
        clsMDB windowDb;
        bool loaded = true;
        int bareRows = 0;
        const bench::SideBySide load = bench::sideBySide(
            5,
            [&] {
                // The "&& loaded" keeps a failure from any of the 5 rounds, not just the last one.
                loaded = loader.load(windowDb, params, view.grid()) && loaded;
                view.viewport()->repaint();
            },
            [&] { bareRows = bench::readOnOwnConnection(params.txtSQL); });
        if (!loaded) {
            limits.fail("ListLoader::load from the database", loader.lastError().toStdString());
            return;
        }
        std::printf(
            "ListLoader::load from the database (open, query, fill, close), drawn: %8.1f ms (%d rows), "
            "fastest of 5\n",
            load.program, view.Rows() - 1);
        std::printf(
            "bare read of the statement, its connection opened:    %8.1f ms (%d rows), fastest of 5, in "
            "turn with the loads\n",
            load.bare, bareRows);
        // The comparison uses the grid as the last load left it; Rows() - 1 drops the header row.
        limits.holds("the bare read read the rows the grid shows", bareRows == view.Rows() - 1,
                     std::to_string(bareRows) + " and " + std::to_string(view.Rows() - 1));
        // The ratio is the fastest load over the fastest bare read, and it must stay at or below
        // 1.3.
        limits.atMost("ListLoader::load of " + bench::thousands(records) + " rows, drawn / bare read",
                      load.ratio(), 1.3);
    });
}
