#include "ui/MessageBoxService.h"
#include "core/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::OK:
        break;
    }
    return QMessageBox::Ok;
}

MsgAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    default:
        return MsgAnswer::OK;
    }
}

// The longest run of characters the box keeps on one line, and the shortest one it breaks after a
// comma or an opening parenthesis.
constexpr int LongestRun = 40;
constexpr int ShortestRun = 12;
const QChar BreakHere(0x200B);

bool breaksWellAfter(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char('(');
}

// What a window manager's title bar takes besides the title: the window's icon and its buttons
// (minimise, maximise, close) with their spacing. Qt leaves 50 pixels, in which a short message's box
// shows "提…" for its title 提示信息.
constexpr int TitleBarRoom = 120;

// The width a title bar needs to show `title` whole. The window manager's own font is not known to the
// program: its titles are commonly bold at about the size of the application's font.
int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarRoom;
}

// A box whose copy gives the message's own text, without the places to break, and which is wide enough
// for its title.
class MessageBox : public QMessageBox {
public:
    explicit MessageBox(const Message& message)
        : QMessageBox(boxIcon(message.icon), message.title, QString(), boxButtons(message.buttons),
                      QApplication::activeWindow()),
          m_text(message.text) {
        setTextFormat(Qt::PlainText);
        setText(wrappableText(message.text));
    }

protected:
    // Qt fixes the box's size to its texts as it is shown and at every new layout; a short message's box
    // gets the width its title needs on top, within the screen, and the height its text then takes.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            widenForTitle();
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event == QKeySequence::Copy) {
            QGuiApplication::clipboard()->setText(m_text);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    void widenForTitle() {
        int wanted = titleBarWidth(windowTitle());
        if (const QScreen* shownOn = screen())
            wanted = std::min(wanted, shownOn->availableGeometry().width());
        if (width() >= wanted)
            return;
        // The height for that width, as Qt takes it for the width it chose.
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(wanted, height);
    }

    QString m_text;
};

MsgAnswer showBox(const Message& message) {
    return answerOf(makeMessageBox(message)->exec());
}

} // namespace

QString wrappableText(const QString& text) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QString shown;
    shown.reserve(text.size() + text.size() / ShortestRun);
    qsizetype from = 0;
    int run = 0; // characters since the last place to break
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        shown += QStringView(text).mid(from, at - from);
        from = at;
        if (at == text.size())
            break;
        lines.setPosition(at);
        ++run;
        if (lines.isAtBoundary() || text.at(at).isSpace()) {
            run = 0;
        } else if (run >= LongestRun || (run >= ShortestRun && breaksWellAfter(text.at(at - 1)))) {
            shown += BreakHere;
            run = 0;
        }
    }
    return shown;
}

std::unique_ptr<QMessageBox> makeMessageBox(const Message& message) {
    auto box = std::make_unique<MessageBox>(message);
    // Chinese captions whatever the system locale is.
    const std::pair<QMessageBox::StandardButton, const char16_t*> captions[] = {
        {QMessageBox::Ok, u"确定"},
        {QMessageBox::Cancel, u"取消"},
        {QMessageBox::Yes, u"是(&Y)"},
        {QMessageBox::No, u"否(&N)"},
        {QMessageBox::Retry, u"重试(&R)"}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box->button(button))
            shown->setText(QString::fromUtf16(caption));
    return box;
}

void installMessageBox() {
    Messages::handler().install(showBox);
}
