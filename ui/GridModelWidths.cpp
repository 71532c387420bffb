// Column widths and their fitting to the texts, row heights, column alignment.
#include "core/Recordset.h"
#include "core/SplitOverThreadPool.h"
#include "ui/GridModel.h"
#include "ui/TextWidths.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

// Widths are in twips. -1 means an unset width and is also returned for a column outside the grid.
int GridModel::ColWidth(int col) const {
    return col >= 0 && col < m_cols ? m_colWidths[col] : -1;
}

void GridModel::setColWidth(int col, int twips) {
    if (col < 0 || col >= m_cols)
        return;
    m_colWidths[col] = std::max(twips, -1);
    announceColumnFormat();
}

int GridModel::colWidthPx(int col) const {
    const int twips = ColWidth(col);
    // Adding half a pixel before the integer division rounds to the nearest pixel, with halves
    // going up.
    return twips < 0 ? -1 : (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

void GridModel::setColWidthPx(int col, int pixels) {
    setColWidth(col, pixels < 0 ? -1 : pixels * TwipsPerPixel);
}

int GridModel::captionWidth(int col) const {
    return col >= 0 && col < m_cols ? m_captionWidths[col] : 0;
}

void GridModel::AutoSize(int col1, int col2) {
    col1 = std::max(col1, 0);
    col2 = std::min(col2, m_cols - 1);
    // m_fittedPx caches each column's measured width in pixels, and -1 means unknown. After
    // forgetFittedWidths(-1) clears it, or after the column count changes, it is refilled with -1.
    // Only unknown columns are measured.
    if (m_fittedPx.size() != m_cols)
        m_fittedPx.fill(-1, m_cols);
    QList<int> unknown;
    for (int c = col1; c <= col2; ++c)
        if (m_fittedPx[c] < 0)
            unknown << c;
    if (!unknown.isEmpty())
        measureColumns(unknown);
    for (int c = col1; c <= col2; ++c)
        m_colWidths[c] = (m_fittedPx[c] + 2 * CellMarginPx) * TwipsPerPixel;
    announceColumnFormat();
}

std::optional<qreal> GridModel::estimateFromSource(int row, int col, TextWidths& widths) const {
    // This is a fast path that measures a value straight from the recordset's bytes. It gives
    // nullopt, meaning the caller measures the visible text, in these cases: a cell has its own
    // written text, the cell is the row-number column in a data row, the cell has no record or
    // field, or the value is a double, a blob or a text longer than the visible limit. A Null
    // value measures 0.
    if (!m_source || !m_cells.at(row, col).isNull() || (col == m_rowNumberCol && row >= m_fixedRows))
        return std::nullopt;
    const int record = m_sourceRow.value(row, -1);
    const int field = m_sourceField.value(col, -1);
    if (record < 0 || field < 0)
        return std::nullopt;
    using Kind = Recordset::CellView::Kind;
    const Recordset::CellView cell = m_source->View(record, field);
    switch (cell.kind) {
    case Kind::Null:
        return 0;
    case Kind::Integer: {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, cell.integer);
        return widths.estimateUtf8(QByteArrayView(digits, written.ptr - digits));
    }
    case Kind::Text:
        // A text no longer than the part of a cell that is drawn is measured from its bytes as read.
        if (cell.bytes.size() <= visibleTextLimit())
            return widths.estimateUtf8(cell.bytes);
        break;
    case Kind::Double:
    case Kind::Blob:
        break;
    }
    return std::nullopt;
}

void GridModel::measureColumns(const QList<int>& cols) {
    // Without a GUI application, columns are measured one after another with textWidthPx's fixed
    // width per character.
    if (!qGuiApp) {
        for (int c : cols) {
            int widest = 0;
            for (int r = 0; r < m_rows; ++r)
                widest = std::max(widest, textWidthPx(visibleText(r, c)));
            m_fittedPx[c] = widest;
        }
        return;
    }
    // Every cell in the font it is drawn with: bold cells in bold.
    QFont boldFont = m_font;
    boldFont.setBold(true);
    // A row of -1 with a text marks the row-number candidate, which no cell holds as text.
    struct Widest {
        qreal width = 0;
        int row = -1;
        QString text; // the widest row number, which is no cell's text
        bool bold = false;
    };
    const bool anyFormat = !m_formats.empty();
    const int boldKind = static_cast<int>(CellProp::FontBold);
    // This computes the static screen width on this thread, so the measuring threads only read the
    // cached value.
    widestScreenPx(); // known before any thread asks
    // The widest cell of each column among rows [from, to), the first of the widest; whether a cell of
    // them shows its row's number.
    struct Part {
        std::vector<Widest> widest;
        bool rowNumbers = false;
    };
    // Each call owns its own TextWidths, so parts run in parallel share no measuring state. The
    // bold measurer is only made once a bold cell appears.
    const auto measureRows = [&](int from, int to) {
        Part part{std::vector<Widest>(static_cast<size_t>(cols.size())), false};
        TextWidths plain(m_font);
        std::optional<TextWidths> bold; // made for the first bold cell
        // Row by row, as the cells lie in memory.
        for (int r = from; r < to; ++r) {
            for (qsizetype i = 0; i < cols.size(); ++i) {
                const int c = cols[i];
                const bool isBold = anyFormat && m_formats.value(boldKind, r, c).toBool();
                // Row numbers in plain type are measured once, by the widest of them.
                if (!isBold && showsRowNumber(r, c)) {
                    part.rowNumbers = true;
                    continue;
                }
                if (isBold && !bold)
                    bold.emplace(boldFont);
                TextWidths& widths = isBold ? *bold : plain;
                std::optional<qreal> width = estimateFromSource(r, c, widths);
                if (!width)
                    width = widths.estimate(visibleText(r, c));
                Widest& w = part.widest[static_cast<size_t>(i)];
                // The strict comparison keeps the first of equally wide cells.
                if (*width > w.width)
                    w = {*width, r, QString(), isBold};
            }
        }
        return part;
    };
    // A large table is measured in parts of its rows at once, on the free threads of Qt's pool and on
    // this one, each part with fonts of its own; the grid is only read meanwhile.
    constexpr qint64 CellsPerPart = 250000;
    // The part count is the cells divided by 250000, clamped between 1 and the ideal thread count
    // capped at 4. For example, 3,000,000 cells give 12, cut to 4 with at least four threads.
    // 100,000 cells give 1 part.
    const qint64 cells = qint64(m_rows) * cols.size();
    const int parts = static_cast<int>(
        std::clamp<qint64>(cells / CellsPerPart, 1, std::clamp(QThread::idealThreadCount(), 1, 4)));
    std::vector<Part> measured(static_cast<size_t>(parts));
    std::vector<std::exception_ptr> failed(static_cast<size_t>(parts));
    // Rows are split evenly, with the product taken in 64 bits. For example, 10 rows in 3 parts
    // split at 0, 3, 6 and 10.
    const auto bound = [&](int part) { return static_cast<int>(qint64(m_rows) * part / parts); };
    // Each part stores its exception instead of throwing across threads. After all parts finish,
    // the first failure in part order is rethrown.
    splitOverThreadPool(parts, [&](int p) {
        try {
            measured[static_cast<size_t>(p)] = measureRows(bound(p), bound(p + 1));
        } catch (...) {
            failed[static_cast<size_t>(p)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failed)
        if (failure)
            std::rethrow_exception(failure);
    // The widest of all parts, the first of the widest as among the rows.
    std::vector<Widest> widest = std::move(measured[0].widest);
    bool rowNumbers = measured[0].rowNumbers;
    // Parts are merged in row order with a strict comparison, so a tie keeps the earlier row, as
    // one pass would.
    for (size_t p = 1; p < measured.size(); ++p) {
        rowNumbers = rowNumbers || measured[p].rowNumbers;
        for (size_t i = 0; i < widest.size(); ++i)
            if (measured[p].widest[i].width > widest[i].width)
                widest[i] = measured[p].widest[i];
    }
    TextWidths plain(m_font);
    TextWidths bold(boldFont);
    for (qsizetype i = 0; i < cols.size(); ++i) {
        Widest& w = widest[static_cast<size_t>(i)];
        if (rowNumbers && cols[i] == m_rowNumberCol) {
            // The row-number column is also sized for its widest number over the data rows.
            const QString number = plain.widestNumber(m_rows - m_fixedRows);
            const qreal width = plain.estimate(number);
            if (width > w.width)
                w = {width, -1, number, false};
        }
        // The cheap estimate only chooses the candidate. Only that one text is measured exactly,
        // and the larger of the rounded-up estimate and the exact width is kept.
        const QString text = w.row >= 0 ? visibleText(w.row, cols[i]) : w.text;
        // No column wider than a screen: a longer text is cut there, as it is drawn.
        int fitted = 0;
        // An estimate that reaches the screen width skips exact measuring and is capped there.
        if (w.width >= widestScreenPx())
            fitted = widestScreenPx();
        else if (!text.isEmpty())
            fitted = std::max(static_cast<int>(std::ceil(w.width)), (w.bold ? bold : plain).exact(text));
        m_fittedPx[cols[i]] = std::min(fitted, widestScreenPx());
    }
}

void GridModel::forgetFittedWidths(int col) {
    // A negative column forgets every column. A column past the cache is ignored.
    if (col < 0)
        m_fittedPx.clear();
    else if (col < m_fittedPx.size())
        m_fittedPx[col] = -1;
}

GridModel::Align GridModel::ColAlignment(int col) const {
    return col >= 0 && col < m_cols ? m_colAlign[col] : Align::General;
}

void GridModel::setColAlignment(int col, Align align) {
    if (col < 0 || col >= m_cols)
        return;
    m_colAlign[col] = align;
    announceColumnFormat();
}

void GridModel::setRowHeight(int row, int twips) {
    if (row < 0 || row >= m_rows)
        return;
    // A negative height removes the row's own height.
    if (twips < 0)
        m_rowHeights.remove(row);
    else
        m_rowHeights.insert(row, twips);
    if (m_redraw)
        emit rowHeightChanged(row);
}

QVariant GridModel::RowData(int row) const {
    if (row < 0)
        return QVariant();
    // A value set by setRowData takes precedence over the adopted recordset.
    if (static_cast<size_t>(row) < m_rowData.size() && m_rowData[static_cast<size_t>(row)].isValid())
        return m_rowData[static_cast<size_t>(row)];
    const qint32 record = m_rowDataRecord.value(row, -1);
    if (record < 0)
        return QVariant();
    const Recordset::CellView cell = m_rowDataSource->View(record, m_rowDataField);
    switch (cell.kind) {
    case Recordset::CellView::Kind::Integer:
        return QVariant(static_cast<qlonglong>(cell.integer));
    case Recordset::CellView::Kind::Double:
        return QVariant(cell.real);
    case Recordset::CellView::Kind::Text:
    case Recordset::CellView::Kind::Blob:
        return QVariant(QString::fromUtf8(cell.bytes));
    case Recordset::CellView::Kind::Null:
        break;
    }
    // A Null value gives an empty string, while a row with no record gives an invalid QVariant.
    return QVariant(QString());
}

void GridModel::adoptRowData(std::shared_ptr<const Recordset> source, const QVector<qint32>& recordOfRow,
                             int field) {
    m_rowDataSource = std::move(source);
    m_rowDataRecord = recordOfRow;
    // Rows past the given list get record -1, meaning no value. An absent source or an
    // out-of-range field releases everything, so only values set by setRowData remain.
    m_rowDataRecord.resize(m_rows, -1);
    m_rowDataField = field;
    if (!m_rowDataSource || field < 0 || field >= m_rowDataSource->FieldCount())
        releaseRowDataSource();
}

void GridModel::releaseRowDataSource() {
    m_rowDataSource.reset();
    m_rowDataRecord.clear();
    m_rowDataField = -1;
}

void GridModel::setRowData(int row, const QVariant& value) {
    if (row < 0 || row >= m_rows)
        return;
    // The array grows to the full row count on the first write past its end.
    if (static_cast<size_t>(row) >= m_rowData.size())
        m_rowData.resize(static_cast<size_t>(m_rows));
    m_rowData[static_cast<size_t>(row)] = value;
}

void GridModel::setColData(int col, const QVariant& value) {
    if (col >= 0 && col < m_cols)
        m_colData.insert(col, value);
}

void GridModel::setExtendLastCol(bool extend) {
    if (extend == m_extendLastCol)
        return;
    m_extendLastCol = extend;
    announceColumnFormat();
}

void GridModel::setFont(const QFont& font) {
    m_font = font;
    // Fitted widths depend on the font, so all of them are measured again.
    forgetFittedWidths();
}

int GridModel::textWidthPx(const QString& text) const {
    // Without a GUI application, the width is 8 pixels per character of the whole text, line
    // breaks included. Otherwise it is the widest line's advance.
    if (!qGuiApp)
        return static_cast<int>(text.size()) * 8;
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}
