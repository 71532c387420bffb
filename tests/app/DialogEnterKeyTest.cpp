// Enter in the program's dialogs, run as the program runs them: it presses the button that a dialog
// makes its default and no other. The record dialogs have none, so Enter in any of their fields presses
// no button; a button that once had the focus, or stands first in the tab order, never takes Enter in a
// field. Enter on the button that has the focus presses that one.
#include "app/FormRegistration.h"
#include "core/FileDialogs.h"
#include "core/Globals.h"
#include "tests/app/ProgramWindows.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/IRecordDialog.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// The widgets of the dialog's tab order that take the focus, in that order.
QList<QWidget*> tabOrder(QDialog& dialog) {
    QList<QWidget*> widgets;
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == &dialog)
            widgets << w;
    return widgets;
}

QString defaultButton(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault())
            return button->objectName();
    return QString();
}

void activate(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Every button of the dialog adds its name to `pressed` when it is pressed.
void recordPresses(QDialog& dialog, QStringList& pressed) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&pressed, button] { pressed << button->objectName(); });
}

class DialogEnterKey : public ::testing::Test {
protected:
    DialogEnterKey() : m_previous(std::exchange(gMDB, &t.db())) { registerAllForms(); }
    ~DialogEnterKey() override { gMDB = m_previous; }

    TestDatabase t;
    MessageRecorder messages;
    QStringList asked; // the captions of the file dialogs asked for
    ScopedHook<QString(QWidget*, const FileDialogs::Request&)> files{
        FileDialogs::handler(), [this](QWidget*, const FileDialogs::Request& request) {
            asked << request.caption;
            return QString();
        }};

private:
    clsMDB* m_previous;
};

TEST_F(DialogEnterKey, EnterInAnyFieldOfARecordDialogPressesNoButton) {
    const struct {
        const char* form;
        std::optional<QString> ownerKey;
    } dialogs[] = {
        {"frmAdd_client", QStringLiteral("所有客户")},
        {"frmAdd_info_records", QStringLiteral("1")},
        {"frmAdd_info_sale", QStringLiteral("1")},
        {"frmAdd_info_complaints", QStringLiteral("1")},
        {"frmAdd_info_services", QStringLiteral("1")},
        {"frmAdd_info_linkman", QStringLiteral("1")},
        {"frmAdd_client_type", std::nullopt},
        {"frmAdd_User", std::nullopt},
        {"frmAdd_role", std::nullopt},
        {"frmAdd_Module", std::nullopt},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.form);
        QStringList pressed;
        QStringList tried;
        bool stayedOpen = true;
        ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
            recordPresses(dialog, pressed);
            activate(dialog);
            // Every control takes the focus in turn, the buttons too; Enter goes to each that is no
            // button, on the main keyboard and on the keypad.
            for (QWidget* w : tabOrder(dialog)) {
                w->setFocus(Qt::TabFocusReason);
                if (qobject_cast<QAbstractButton*>(w))
                    continue;
                tried << w->objectName();
                QTest::keyClick(w, Qt::Key_Return);
                QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
            }
            stayedOpen = dialog.isVisible();
            return int(QDialog::Rejected);
        });
        const RecordDialogOutcome outcome =
            openRecordDialog({QString::fromLatin1(d.form), RecordMode::Add, QStringLiteral("所有客户"),
                              QString(), d.ownerKey});
        ASSERT_TRUE(outcome.opened);
        EXPECT_FALSE(tried.isEmpty());
        EXPECT_EQ(pressed.join(',').toStdString(), "") << "Enter in " << tried.join(',').toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(asked.join(',').toStdString(), "");
        EXPECT_EQ(messages.texts().join(',').toStdString(), "");
        messages.clear();
        asked.clear();
    }
}

// Enter on a button that Tab brought the focus to presses that button, on either keyboard.
TEST_F(DialogEnterKey, EnterOnAFocusedButtonPressesIt) {
    const struct {
        const char* button;
        Qt::Key key;
        const char* asked;
        bool open;
    } cases[] = {
        {"btnAdd", Qt::Key_Return, "选择文件", true},
        {"btnCancel", Qt::Key_Enter, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QStringList pressed;
        bool stayedOpen = true;
        ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
            recordPresses(dialog, pressed);
            activate(dialog);
            auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(c.button));
            if (!button)
                return int(QDialog::Rejected);
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            stayedOpen = dialog.isVisible();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(openRecordDialog({QStringLiteral("frmAdd_client"), RecordMode::Add,
                                      QStringLiteral("所有客户"), QString(), QStringLiteral("所有客户")})
                        .opened);
        EXPECT_EQ(pressed.join(',').toStdString(), c.button);
        EXPECT_EQ(asked.join(',').toStdString(), c.asked);
        EXPECT_EQ(stayedOpen, c.open);
        asked.clear();
    }
}

// Every dialog the program opens, after each of its controls had the focus: the default button is the
// one the dialog names, or none.
TEST_F(DialogEnterKey, EveryDialogHasNoDefaultButTheOneItNames) {
    QMap<QString, QString> defaults; // dialog -> the default button after every control had the focus
    QString current;
    ScopedHook<int(QDialog&)> runner(ModalRunner::handler(), [&](QDialog& dialog) {
        activate(dialog);
        QStringList seen;
        for (QWidget* w : tabOrder(dialog)) {
            w->setFocus(Qt::TabFocusReason);
            if (const QString name = defaultButton(dialog); !seen.contains(name))
                seen << name;
        }
        defaults[current.toLower()] = seen.join('|');
        dialog.hide();
        return int(QDialog::Rejected);
    });
    for (const auto& [name, make] : ProgramWindows::all()) {
        current = name;
        const std::unique_ptr<QWidget> window = make();
        if (auto* dialog = qobject_cast<QDialog*>(window.get()))
            ModalRunner::run(*dialog);
    }

    const QMap<QString, QString> named = {
        {"frmabout", "cmdOK"},
        {"frmbbs", "cmdOK"},
        {"frmclientselect", "cmdCancel"},
        {"frmadd_userpwd", "btnSave"},
        {"frmadd_search", "btnSave"},
        {"frmadd_setup", "btnSave"},
        {"frmbackdata", "btnSave"},
        {"frmtotal_rpt", "cmdOK_0"},
        {"frmtotal_rpt_client", "cmdOK_0"},
        {"frmtotal_rpt_doc", "cmdOK_0"},
        {"frmtotal_rpt_list", "cmdOK_0"},
    };
    EXPECT_GE(defaults.size(), 30);
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        EXPECT_EQ(it.value().toStdString(), named.value(it.key()).toStdString()) << it.key().toStdString();
}

} // namespace
