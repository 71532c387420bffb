/*
 * Shows a frameless login dialog with a drawn banner, emblem and bottom strip over a user-id entry
 * and a password entry. OK (the button, or Enter in the password) needs a non-blank user id. It
 * then stores both entries trimmed, copies the id to gLoginName, sets the flag to 1 and accepts.
 * Cancel, or Escape in an entry or on a button, sets the flag to 0, hides the dialog and ends the
 * program through ProgramEnd. The pictures are drawn at the dialog's pixel ratio when it is built,
 * and drawn again at showing if that ratio has changed.
 */
#include "shell/frmLogin.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ProgramEnd.h"
#include "ui/DrawnPicture.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// 6180 x 3840 twips at 15 twips to the pixel.
constexpr int DialogWidth = 412;
constexpr int DialogHeight = 256;
const QColor DarkBlue(0, 0, 128);
// The banner's width is the dialog's less the one-pixel margin on each side, 412 - 2 = 410.
constexpr int BannerHeight = 78;
constexpr int EmblemSize = 72;
constexpr int StripHeight = 6;

// A system without the face draws it with the Simplified Chinese face that stands for it (ChineseFaces).
QFont captionFont(qreal pointSize, bool bold) {
    QFont font;
    font.setFamily(QStringLiteral("华文细黑"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The banner behind the product name.
QPixmap bannerPicture(int width, int height, qreal ratio) {
    // A diagonal blue gradient with three translucent white waves over it. Wave i starts at (0.55
    // + 0.15i) of the height and grows more opaque (alpha 28, 40, 52). Each wave is closed down to
    // the bottom edge, so their overlaps lighten the lower part. With height 78, the first wave
    // starts at y 42.9.
    return DrawnPicture::pixmap(QSize(width, height), ratio, [=](QPainter& p) {
        QLinearGradient sky(0, 0, width, height);
        sky.setColorAt(0, QColor(16, 52, 120));
        sky.setColorAt(1, QColor(70, 140, 210));
        p.fillRect(QRect(0, 0, width, height), sky);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            QPainterPath wave;
            wave.moveTo(0, height * (0.55 + 0.15 * i));
            wave.cubicTo(width * 0.3, height * (0.2 + 0.15 * i), width * 0.6, height * (1.0 + 0.1 * i), width,
                         height * (0.45 + 0.15 * i));
            wave.lineTo(width, height);
            wave.lineTo(0, height);
            wave.closeSubpath();
            p.setBrush(QColor(255, 255, 255, 28 + 12 * i));
            p.drawPath(wave);
        }
    });
}

// The emblem beside the entries: a person with a key.
QPixmap emblemPicture(int size, qreal ratio) {
    // Every shape is placed by fractions of size, so the emblem scales with EmblemSize.
    return DrawnPicture::pixmap(
        QSize(size, size), ratio,
        [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(214, 228, 246));
            p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
            p.setBrush(QColor(40, 90, 170));
            p.drawEllipse(QRectF(size * 0.36, size * 0.18, size * 0.28, size * 0.28));
            // Angles are in sixteenths of a degree, so 0 to 180*16 keeps the top half of the
            // ellipse as the shoulders under the head.
            p.drawChord(QRectF(size * 0.22, size * 0.5, size * 0.56, size * 0.5), 0, 180 * 16);
            p.setBrush(QColor(230, 170, 40));
            // The key is a ring spanning 0.62 to 0.80 of the size, with a shaft 0.05 wide running
            // down from 0.72 to 0.90.
            p.drawEllipse(QRectF(size * 0.62, size * 0.56, size * 0.18, size * 0.18));
            p.drawRect(QRectF(size * 0.69, size * 0.72, size * 0.05, size * 0.18));
        },
        Qt::white);
}

// The strip along the bottom edge.
QPixmap stripPicture(int width, int height, qreal ratio) {
    return DrawnPicture::pixmap(QSize(width, height), ratio, [=](QPainter& p) {
        QLinearGradient fade(0, 0, width, 0);
        fade.setColorAt(0, QColor(70, 140, 210));
        fade.setColorAt(1, QColor(255, 255, 255));
        p.fillRect(QRect(0, 0, width, height), fade);
    });
}

QLineEdit* entryBox(const char* name) {
    // Made without a parent; the layout it is added to reparents it to the dialog.
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setFrame(false);
    // No border of its own: a line is drawn under it.
    box->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #7f9db9; "
                                      "background: white; color: %1; lineedit-password-character: 42; }")
                           .arg(DarkBlue.name()));
    return box;
}

} // namespace

// The dialog is frameless, so there is no system border or title bar. paintEvent draws a one-pixel
// border itself, and the layout's one-pixel margins keep the children off it.
frmLogin::frmLogin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setFixedSize(DialogWidth, DialogHeight);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without this, the white palette would not be painted behind the children.
    setAutoFillBackground(true);

    auto* banner = new QLabel;
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setFixedHeight(BannerHeight);
    m_lblCompanyProduct = new QLabel(QStringLiteral("客户关系管理(CRM)"));
    m_lblCompanyProduct->setObjectName(QStringLiteral("lblCompanyProduct"));
    m_lblCompanyProduct->setFont(captionFont(15.75, true));
    m_lblCompanyProduct->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_lblVersion = new QLabel(QStringLiteral("Ver 5.0"));
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setFont(captionFont(10.5, false));
    m_lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(20, 0, 16, 10);
    bannerLayout->addWidget(m_lblCompanyProduct, 0, Qt::AlignVCenter);
    bannerLayout->addStretch();
    bannerLayout->addWidget(m_lblVersion, 0, Qt::AlignBottom);

    auto* emblem = new QLabel;
    emblem->setObjectName(QStringLiteral("Image2"));

    auto* label1 = new QLabel(QStringLiteral("帐号"));
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("密码"));
    label2->setObjectName(QStringLiteral("Label2"));
    m_txtUserName = entryBox("txtUserName");
    m_txtPassWord = entryBox("txtPassWord");
    m_txtPassWord->setEchoMode(QLineEdit::Password);
    // Input methods are turned off for the password, so keys go into it directly rather than
    // through a composition window.
    m_txtPassWord->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_txtPassWord->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhLatinOnly);

    m_cmdOK[0] = new QPushButton(QStringLiteral("  确定(&O)"));
    m_cmdOK[1] = new QPushButton(QStringLiteral("取消(&C)"));
    for (int i = 0; i < 2; ++i) {
        m_cmdOK[i]->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        // The lambda copies i, so each button calls cmdOK_Click with its own index.
        connect(m_cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
        // Filtered so that Escape on a focused button also cancels. Enter on a button is left to
        // QDialog.
        m_cmdOK[i]->installEventFilter(this);
    }
    m_txtUserName->installEventFilter(this);
    m_txtPassWord->installEventFilter(this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(14);
    fields->addWidget(label1, 0, 0);
    fields->addWidget(m_txtUserName, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(m_txtPassWord, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK[0]);
    buttons->addWidget(m_cmdOK[1]);
    fields->addLayout(buttons, 2, 0, 1, 2);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(24, 14, 28, 10);
    middle->setSpacing(22);
    middle->addWidget(emblem, 0, Qt::AlignTop);
    middle->addLayout(fields, 1);

    auto* strip = new QLabel;
    strip->setObjectName(QStringLiteral("Image3"));
    strip->setFixedHeight(StripHeight);
    // drawPictures indexes this array by position: 0 is the banner, 1 the emblem, 2 the strip.
    m_pictures = {banner, emblem, strip};
    drawPictures();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(middle);
    layout->addStretch(1); // the strip stays on the bottom edge
    layout->addWidget(strip);

    setTabOrder(m_txtUserName, m_txtPassWord);
    setTabOrder(m_txtPassWord, m_cmdOK[0]);
    setTabOrder(m_cmdOK[0], m_cmdOK[1]);

    // Load: both entries start empty.
    m_txtPassWord->clear();
    m_txtUserName->clear();
}

void frmLogin::cmdOK_Click(int index) {
    if (index == 0) {
        if (!CheckInput())
            return;
        // Only the user id was checked, so the password may be empty. gLoginName is set before
        // accept, so it holds the id by the time the dialog's caller resumes.
        m_userId = m_txtUserName->text().trimmed();
        m_password = m_txtPassWord->text().trimmed();
        gLoginName = m_userId;
        m_flag = 1;
        accept();
    } else {
        reject();
    }
}

void frmLogin::reject() {
    // The flag is cleared first, and ProgramEnd::end(0) runs only after QDialog::reject has hidden
    // the dialog.
    m_flag = 0;
    QDialog::reject();
    ProgramEnd::end(0);
}

bool frmLogin::CheckInput() {
    // A user id of spaces only is empty once trimmed. In that case the message shows and the focus
    // returns to the user id.
    if (!m_txtUserName->text().trimmed().isEmpty())
        return true;
    Messages::show(QStringLiteral("请输入账号和密码！"), MsgIcon::Information, MsgButtons::OK,
                   QStringLiteral("提示信息"));
    m_txtUserName->setFocus();
    return false;
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Escape in any filtered widget cancels, which ends the program.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Moves the focus along the tab order set in the constructor, from the user id to the
    // password.
    if (enter && watched == m_txtUserName) {
        focusNextChild();
        return true;
    }
    if (enter && watched == m_txtPassWord) {
        cmdOK_Click(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::drawPictures() {
    // Records the ratio so showEvent can tell whether the pictures need drawing again.
    m_pictureRatio = devicePixelRatioF();
    m_pictures[0]->setPixmap(bannerPicture(DialogWidth - 2, BannerHeight, m_pictureRatio));
    m_pictures[1]->setPixmap(emblemPicture(EmblemSize, m_pictureRatio));
    m_pictures[2]->setPixmap(stripPicture(DialogWidth - 2, StripHeight, m_pictureRatio));
}

void frmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown on a screen of another pixel ratio than the one it was made for.
    if (devicePixelRatioF() != m_pictureRatio)
        drawPictures();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Activate: the focus goes to the user id.
    m_txtUserName->setFocus();
}

void frmLogin::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The fixed single border.
    QPainter p(this);
    p.setPen(QColor(96, 96, 96));
    // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the widget.
    // For 412 x 256, the lines run from x 0 to 411 and y 0 to 255.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
