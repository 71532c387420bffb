#include "ui/FilePicker.h"
#include "ui/ModalRunner.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

namespace {

// The columns of the dialog's detail view after the name.
enum Column { SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

// The program speaks Chinese whatever the system's locale is, and so do its file dialogs.
QLocale chinese() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

// Qt's file model writes sizes and dates in the system's locale ("184 bytes", "13 Dec 2026 05:40:28")
// and calls a folder "Folder", a text that Qt's Chinese translation does not have: the dialog shows
// them in Chinese as the rest of the program does. The types of files are the descriptions of their
// kinds in the program's locale already.
class ChineseFileTexts final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(source))
                return chinese().formattedDataSize(files->size(source));
            break;
        case TypeColumn:
            if (files->isDir(source))
                return files->fileInfo(source).isRoot() ? QStringLiteral("驱动器") : QStringLiteral("文件夹");
            break;
        case DateColumn:
            return chinese().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The types a user of the program picks most: its database, the exported lists, office documents,
// pictures and archives as attachments, and folders.
constexpr const char* CommonTypes[] = {
    "application/vnd.sqlite3",
    "application/vnd.ms-excel",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/msword",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.ms-powerpoint",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation",
    "application/pdf",
    "text/plain",
    "image/png",
    "image/jpeg",
    "application/zip",
    "inode/directory",
};

// The texts of the size, type and date columns at their widest, written as the dialog writes them.
QStringList sizeSamples() {
    QStringList sizes{chinese().formattedDataSize(999)};
    for (qint64 unit = 1; unit <= qint64(1) << 40; unit <<= 10)
        sizes << chinese().formattedDataSize(unit * 1024 - 1);
    return sizes;
}

QStringList typeSamples() {
    const QMimeDatabase types;
    QStringList comments;
    for (const char* name : CommonTypes)
        comments << types.mimeTypeForName(QLatin1String(name)).comment();
    return comments;
}

QStringList dateSamples() {
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << chinese().toString(QDateTime(QDate(2028, month, 28), QTime(23, 58, 58)),
                                    QLocale::ShortFormat);
    return dates;
}

// The width a cell of the view needs for a text of its own, as the view's style lays it out.
int cellWidth(const QTreeView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

// Widens each column of the detail view to its caption and to the widest of its samples, never
// narrowing one that the user made wider; then the dialog, no wider than the screen, so that the view
// shows every column beside the places.
void fitToColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const QStringList samples[] = {sizeSamples(), typeSamples(), dateSamples()};
    for (int column = SizeColumn; column <= DateColumn && column < header->count(); ++column) {
        int needed = header->sectionSizeHint(column);
        for (const QString& text : samples[column - SizeColumn])
            needed = std::max(needed, cellWidth(*view, text));
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
    // Room for a vertical scroll bar, which a long folder shows.
    const int wanted = header->length() + 2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int shortfall = wanted - view->width();
    if (shortfall <= 0)
        return;
    const int screenWidth = dialog.screen()->availableGeometry().width();
    dialog.resize(std::min(dialog.width() + shortfall, screenWidth), dialog.height());
}

// The columns are fitted when the dialog is shown: its layout has then placed the view, whose width
// tells how much wider the dialog must be; the window is not on the screen yet, and the dialog places
// itself after this, at its new size.
class FitWhenShown final : public QObject {
public:
    explicit FitWhenShown(QFileDialog& dialog) : QObject(&dialog), m_dialog(dialog) {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show)
            fitToColumns(m_dialog);
        return false;
    }

private:
    QFileDialog& m_dialog;
};

} // namespace

namespace FilePicker {

QString ask(QWidget* parent, const FileDialogs::Request& request) {
    // A start path that names a file opens its folder with the file chosen.
    QFileDialog dialog(parent, request.caption, request.startPath, request.filter);
    switch (request.kind) {
    case FileDialogs::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogs::Kind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogs::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    dialog.setProxyModel(new ChineseFileTexts(&dialog));
    new FitWhenShown(dialog);
    // Qt's dialog keeps its own rules for Enter and for its boxes: only its modal run goes through the
    // runner, which tests replace.
    if (ModalRunner::handler()(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace FilePicker
