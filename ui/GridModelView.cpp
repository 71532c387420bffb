// What a Qt view asks of the grid: the data rows, the header, the roles of a cell.
#include "ui/GridModel.h"
#include "ui/TextLimit.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace {
const QColor FixedCellBack(240, 240, 240);
} // namespace

int GridModel::widestScreenPx() {
    static const int widest = [] {
        int px = 3840;
        if (qGuiApp)
            for (const QScreen* screen : QGuiApplication::screens())
                px = std::max(px, screen->geometry().width());
        return px;
    }();
    return widest;
}

int GridModel::visibleTextLimit() {
    return widestScreenPx() / 2;
}

QString GridModel::visibleText(int row, int col) const {
    bool cut = false;
    return visibleText(row, col, cut);
}

QString GridModel::visibleText(int row, int col, bool& cut) const {
    const int limit = visibleTextLimit();
    // Only a start of the text is examined, however long the cell: a character is at most two
    // units, so the slice holds more characters than the limit and its own end is never kept. A text
    // of megabytes as read is not made a whole text at every drawing, nor held twice its size meanwhile.
    const qsizetype slice = 2 * qsizetype(limit) + 2;
    QString text = cellTextStart(row, col, slice);
    cut = false;
    if (text.size() <= limit)
        return text;
    // Cut where a character as the user sees it ends (never inside a pair, a flag or before a mark).
    QString visible = TextLimit::firstCharacters(text.left(slice), limit);
    cut = visible.size() < text.size();
    return visible;
}

QString GridModel::shownText(int row, int col) const {
    bool cut = false;
    QString text = visibleText(row, col, cut);
    // Also where a column is wide enough for the whole visible part, the cell says that it goes on.
    if (cut)
        text += QChar(0x2026);
    return text;
}

QString GridModel::toolTipText(int row, int col) const {
    // About a line's width on the screen: a tooltip is one line of text.
    constexpr int ToolTipCharacters = 100;
    bool cut = false;
    const QString visible = visibleText(row, col, cut);
    if (!cut && TextLimit::characterCount(visible) <= ToolTipCharacters)
        return visible;
    // The count is of the whole text, as saving and copying take it.
    const int characters = TextLimit::characterCount(cellText(row, col));
    return TextLimit::firstCharacters(visible, ToolTipCharacters) +
           QStringLiteral("……（共 %1 个字符）")
               .arg(QLocale(QLocale::Chinese, QLocale::China).toString(characters));
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_rows - firstModelRow(), 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = index.row() + firstModelRow();
    const int col = index.column();
    if (!inside(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return shownText(row, col);
    case Qt::ToolTipRole:
        return toolTipText(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(row, col));
    case Qt::FontRole:
        if (cell(CellProp::FontBold, row, col).toBool()) {
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return cell(CellProp::ForeColor, row, col);
    case Qt::BackgroundRole: {
        const QVariant back = cell(CellProp::BackColor, row, col);
        if (back.isValid())
            return back;
        return col < m_fixedCols || row < m_fixedRows ? QVariant(FixedCellBack) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + firstModelRow()) : QVariant();
    if (section < 0 || section >= m_cols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        QStringList lines;
        for (int r = 0; r < m_fixedRows && r < m_rows; ++r)
            lines << shownText(r, section);
        return lines.join(QLatin1Char('\n'));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(0, section));
    case Qt::FontRole:
        if (cell(CellProp::FontBold, 0, section).toBool()) {
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return cell(CellProp::ForeColor, 0, section);
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
