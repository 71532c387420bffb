#include "ui/ReadOnlyTextStart.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ReadOnlyTextStart {

namespace {

// QLineEdit's own margins around its text inside the contents (not public).
constexpr int HorizontalMargin = 2;
const QString WatcherName = QStringLiteral("ReadOnlyTextStart");

class Watcher : public QObject {
public:
    explicit Watcher(QLineEdit* box) : QObject(box), m_box(box) {
        setObjectName(WatcherName);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &Watcher::follow);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            if (cut()) {
                paintStart();
                return true;
            }
            return false;
        case QEvent::ReadOnlyChange:
            follow();
            return false;
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            showWholeTextAsTip();
            return false;
        default:
            return false;
        }
    }

private:
    bool applies() const { return m_box->isReadOnly() && m_box->echoMode() == QLineEdit::Normal; }

    // After each change of the text or of the box's read-only state.
    void follow() {
        if (applies() && !m_box->hasFocus())
            m_box->setCursorPosition(0);
        showWholeTextAsTip();
    }

    QStyleOptionFrame panel() const {
        QStyleOptionFrame option;
        option.initFrom(m_box);
        option.rect = m_box->contentsRect();
        option.lineWidth =
            m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_box) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        option.features = QStyleOptionFrame::None;
        return option;
    }

    // Where the box draws its line of text.
    QRect lineRect(const QStyleOptionFrame& option) const {
        const QRect contents = m_box->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, m_box)
                                   .marginsRemoved(m_box->textMargins());
        const int height = m_box->fontMetrics().height();
        return QRect(contents.x() + HorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
                     contents.width() - 2 * HorizontalMargin, height);
    }

    // A read-only box whose text is wider than its line.
    bool longerThanTheBox() const {
        return applies() && m_box->fontMetrics().horizontalAdvance(m_box->text()) > lineRect(panel()).width();
    }

    // Drawn by this watcher: with the focus the box draws itself.
    bool cut() const { return !m_box->hasFocus() && longerThanTheBox(); }

    void paintStart() {
        QPainter painter(m_box);
        const QStyleOptionFrame option = panel();
        m_box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, m_box);
        const QRect line = lineRect(option);
        painter.setClipRect(line);
        painter.setPen(m_box->palette().text().color());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_box->fontMetrics().elidedText(m_box->text(), Qt::ElideRight, line.width()));
    }

    // The whole text as tooltip while the box cuts it; a tooltip of the box's own stays.
    void showWholeTextAsTip() {
        const bool ours = m_box->toolTip() == m_tip;
        m_tip = longerThanTheBox() ? m_box->text() : QString();
        if (ours)
            m_box->setToolTip(m_tip);
    }

    QLineEdit* m_box;
    QString m_tip; // the tooltip this watcher gave the box
};

} // namespace

void watch(QLineEdit* box) {
    if (!box->findChild<QObject*>(WatcherName, Qt::FindDirectChildrenOnly))
        new Watcher(box);
}

void watchAll(QWidget& window) {
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // The boxes inside spin boxes, date pickers and drop-downs follow their owners' rules.
        const QObject* owner = box->parent();
        if (!qobject_cast<const QAbstractSpinBox*>(owner) && !qobject_cast<const QComboBox*>(owner))
            watch(box);
    }
}

} // namespace ReadOnlyTextStart
