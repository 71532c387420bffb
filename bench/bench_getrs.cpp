// Reading the reminder list's rows ("管理提醒") through the data-access object, next to a bare
// sqlite3_step read of the same query, the two taking turns in one run, over 100,000 customers (1,000,000
// with --million, another number with --customers N). Prints both times and their ratio against its
// limit.
#include "bench/BenchArguments.h"
#include "bench/BenchFigures.h"
#include "core/NodeCatalogue.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    bench::Arguments arguments(
        QStringLiteral("The reminder list's rows read through the data-access object, beside a bare read."));
    arguments
        .addFlag(QStringLiteral("million"), QStringLiteral("over 1,000,000 customers instead of 100,000"))
        .addNumber(QStringLiteral("customers"), QStringLiteral("customers in the database"), 100000, 1,
                   10000000);
    return bench::run<QCoreApplication>(argc, argv, arguments, [&](bench::Limits& limits) {
        const bool million = arguments.isSet(QStringLiteral("million"));
        // When both --million and --customers are given, the run fails rather than letting one
        // quietly win over the other.
        if (million && arguments.isSet(QStringLiteral("customers"))) {
            limits.fail("the arguments understood", "--million and --customers exclude each other");
            return;
        }
        // The --million flag fixes the count at 1,000,000; otherwise --customers applies, with a
        // default of 100,000 and a range of 1 to 10,000,000.
        const int customers = million ? 1000000 : arguments.number(QStringLiteral("customers"));
        TestDatabase t;
        bool filled = false;
        // The fill is timed only for the printed line and counts toward no limit.
        const double fillMs = bench::millis([&] { filled = SampleData::fillCustomers(t.db(), customers); });
        if (!filled) {
            limits.fail("the sample database filled", t.db().lastError().toStdString());
            return;
        }
        std::printf("filled %d customers in %.0f ms\n", customers, fillMs);

        // The statement comes from the catalogue's configuration for the 管理提醒 node, so the run
        // measures the list's own query.
        const QString sql = NodeCatalogue::configFor(QStringLiteral("管理提醒")).list.txtSQL;
        // On the program's connection, with its engine settings.
        const bench::BareReader bare(t.db().Connection());

        // When GetRS returns no recordset, rows and columns become -1, and the row check below
        // then fails.
        int rows = 0, columns = 0, bareRows = 0;
        // The two sides take turns for 5 rounds, so drift in the machine's load touches both
        // alike; program and bare are the fastest round of each.
        const bench::SideBySide read = bench::sideBySide(
            5,
            [&] {
                const auto rs = t.db().GetRS(sql);
                rows = rs ? rs->RecordCount() : -1;
                columns = rs ? rs->FieldCount() : -1;
            },
            [&] { bareRows = bare.read(sql); });
        std::printf("reminder query over %d customers: %d rows x %d columns (bare read: %d rows)\n",
                    customers, rows, columns, bareRows);
        std::printf("GetRS, fastest of 5:                  %8.1f ms\n", read.program);
        std::printf("bare sqlite3_step, fastest of 5:      %8.1f ms (in turn with GetRS)\n", read.bare);
        // Requiring rows > 0 keeps an empty result on both sides from passing as equal.
        limits.holds("GetRS and the bare read read the same rows", rows > 0 && rows == bareRows,
                     std::to_string(rows) + " and " + std::to_string(bareRows));
        limits.atMost("GetRS / bare read of the reminder query", read.ratio(), 1.3);
        // The absolute 500 ms limit holds only up to 100,000 customers; larger databases are
        // judged by the ratio alone.
        if (customers <= 100000)
            limits.atMost("GetRS of the reminder query, " + bench::thousands(customers) + " customers",
                          bench::Figure(read.program), 500, " ms");
    });
}
