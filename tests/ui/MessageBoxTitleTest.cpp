// A message box is wide enough for its title: the window manager shows the title whole beside the
// window's icon and buttons, not "提…" over a short message.
#include "core/Messages.h"
#include "ui/MessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What a title bar takes besides its title: the window's icon and three buttons, at 25 pixels each.
constexpr int TitleBarParts = 4 * 25;

int boldWidth(const QString& text) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

TEST(MessageBoxTitle, EveryBoxIsWideEnoughForItsTitleAndShowsItsTextWhole) {
    const struct {
        const char* what;
        QString text;
        QString title;
    } cases[] = {
        {"a short message", QStringLiteral("请选择头衔!"), QStringLiteral("提示信息")},
        {"a shorter one", QStringLiteral("保存成功"), QStringLiteral("系统提示")},
        {"the program's title", QStringLiteral("这个程序正在运行！"),
         QStringLiteral("Velmora客户关系管理系统_单机版(CRM)v5.0")},
        {"a long message", QString(200, QChar(0x4E2D)), QStringLiteral("提示信息")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(Message{c.text, MsgIcon::Information, MsgButtons::OK, c.title});
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        QApplication::processEvents(); // the layouts that follow the showing
        EXPECT_GE(box->width(), boldWidth(c.title) + TitleBarParts);
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
        // Its text and button whole inside it.
        const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        const QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(box->rect().contains(ok->geometry()));
    }
}
