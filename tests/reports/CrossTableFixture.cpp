/*
 * Provides the worked data for the cross-table tests: a cross_rows table with three axis columns
 * and their titles, measures m1 and m2 and a text column t. An engine is wired to that database
 * and to the fixture's grid, with helpers to fill, configure and build it. render turns a built
 * grid into text, one line per row with cell marks and merges plus a last line of column keys.
 * expectGolden then compares that text with a stored file, or rewrites the file.
 */
#include "tests/reports/CrossTableFixture.h"

#include <QFile>
#include <gtest/gtest.h>

CrossTableFixture::CrossTableFixture() {
    // id is the integer primary key, so rows keep their insert order, and the order by id set in
    // configure reads them back that way.
    db().ExecSQL(
        QStringLiteral("create table cross_rows (id integer primary key, x, xt, y, yt, z, zt, m1, m2, t)"));
    m_engine.setConnect(&db());
    m_engine.setGrid(&m_grid);
}

// Each row lists x, y, z, m1, m2 and optionally t. Every axis key doubles as its own title, and
// value(5) gives a null t when a row has only five entries.
void CrossTableFixture::insert(const QList<QVariantList>& rows) {
    for (const QVariantList& r : rows)
        db().ExecSQL(QStringLiteral("insert into cross_rows (x, xt, y, yt, z, zt, m1, m2, t) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {r[0], r[0], r[1], r[1], r[2], r[2], r[3], r[4], r.value(5)});
}

void CrossTableFixture::insertExample() {
    // Seven rows over X {A, B}, Y {p, q} and Z {u, v}; the sixth has a null m2, so B's m2 sums to
    // 20 + 40 = 60.
    insert({
        {"A", "p", "u", 1, 10, "a"},
        {"B", "p", "u", 2, 20, "b"},
        {"A", "q", "u", 3, 30, "c"},
        {"B", "q", "v", 4, 40, "d"},
        {"A", "p", "v", 5, 50, "e"},
        {"B", "q", "u", 6, QVariant(), "f"},
        {"A", "p", "u", 7, 70, "g"},
    });
}

// All three axes are set for every type, and the query orders by id, so each build sees the rows
// in insert order.
void CrossTableFixture::configure(int type, const QString& measures) {
    m_engine.setCrossTableType(static_cast<qint16>(type));
    m_engine.setX轴字段(QStringLiteral("x"));
    m_engine.setX轴标题(QStringLiteral("xt"));
    m_engine.setY轴字段(QStringLiteral("y"));
    m_engine.setY轴标题(QStringLiteral("yt"));
    m_engine.setZ轴字段(QStringLiteral("z"));
    m_engine.setZ轴标题(QStringLiteral("zt"));
    m_engine.set计算字段(measures);
    m_engine.setSql(QStringLiteral("select * from cross_rows order by id"));
}

void CrossTableFixture::build() {
    QString title = QStringLiteral("报表");
    m_engine.ShowData(title);
}

namespace {
// Writes a row or column key so that its type stays visible: invalid gives -, strings are quoted
// and numbers appear bare, so '1' and 1 differ.
QString keyText(const QVariant& key) {
    if (!key.isValid())
        return QStringLiteral("-");
    if (key.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + key.toString() + QLatin1Char('\'');
    return key.toString();
}
} // namespace

QString CrossTableFixture::render(const GridModel& g) {
    QString out = QStringLiteral("rows %1 cols %2 fixed %3x%4 height %5\n")
                      .arg(g.Rows())
                      .arg(g.Cols())
                      .arg(g.FixedRows())
                      .arg(g.FixedCols())
                      .arg(g.AllRowsHeight());
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells{keyText(g.RowData(r))};
        for (int c = 0; c < g.Cols(); ++c) {
            const QRect block = g.mergedRange(r, c);
            // Only a merge's top-left cell prints its text and marks; every other cell it covers
            // prints ~.
            if (block.topLeft() != QPoint(c, r)) {
                cells << QStringLiteral("~");
                continue;
            }
            QStringList marks;
            // Marks in order: b for bold, the colour name, c for centred, then mWxH for a merged
            // block.
            if (g.cell(GridModel::CellProp::FontBold, r, c).toBool())
                marks << QStringLiteral("b");
            const QVariant fore = g.cell(GridModel::CellProp::ForeColor, r, c);
            if (fore.isValid())
                marks << fore.value<QColor>().name();
            const QVariant align = g.cell(GridModel::CellProp::Alignment, r, c);
            if (align.isValid() && align.value<GridModel::Align>() == GridModel::Align::Center)
                marks << QStringLiteral("c");
            // Width counts columns and height counts rows, so a title spanning two columns of one
            // row is marked m2x1.
            if (block.width() * block.height() > 1)
                marks << QStringLiteral("m%1x%2").arg(block.width()).arg(block.height());
            cells << g.TextMatrix(r, c) + (marks.isEmpty() ? QString() : "{" + marks.join(',') + "}");
        }
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QStringList colData{QStringLiteral("cols")};
    for (int c = 0; c < g.Cols(); ++c)
        colData << keyText(g.ColData(c));
    out += colData.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}

void expectGolden(const QString& name, const QString& text) {
    const QString path = QStringLiteral(CRM_SOURCE_DIR "/tests/reports/golden/%1.txt").arg(name);
    // With CRM_UPDATE_GOLDEN=1 the file is rewritten with the current text and no comparison runs;
    // otherwise a missing file fails the test.
    if (qEnvironmentVariableIntValue("CRM_UPDATE_GOLDEN") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(text.toUtf8());
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), text.toStdString()) << name.toStdString();
}

// Each column name also serves as its own title field on all three axes.
void setAxisColumns(clsCrossTable& engine, const char* x, const char* y, const char* z) {
    engine.setX轴字段(QString::fromUtf8(x));
    engine.setX轴标题(QString::fromUtf8(x));
    engine.setY轴字段(QString::fromUtf8(y));
    engine.setY轴标题(QString::fromUtf8(y));
    engine.setZ轴字段(QString::fromUtf8(z));
    engine.setZ轴标题(QString::fromUtf8(z));
}
