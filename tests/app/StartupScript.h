#pragma once
// What the start-up tests script: the login dialog's answers, and the end of the program caught.
#include "core/ProgramEnd.h"
#include "shell/frmLogin.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/TestDatabase.h"
#include "ui/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace startuptests {

struct Attempt {
    QString userId;
    QString password; // empty: press Cancel
};

// Answers the login dialog with the given attempts, one per showing, and records other dialogs.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(QList<Attempt> attempts)
        : m_attempts(std::move(attempts)), m_hook(ModalRunner::handler(), [this](QDialog& dialog) {
              if (auto* login = qobject_cast<frmLogin*>(&dialog)) {
                  const Attempt attempt = m_attempts.isEmpty() ? Attempt{} : m_attempts.takeFirst();
                  ++loginShown;
                  if (attempt.password.isEmpty()) {
                      login->cmdOK_Click(1);
                      return int(QDialog::Rejected);
                  }
                  login->txtUserName()->setText(attempt.userId);
                  login->txtPassWord()->setText(attempt.password);
                  login->cmdOK_Click(0);
                  return int(QDialog::Accepted);
              }
              shownDialogs << dialog.metaObject()->className();
              return int(QDialog::Rejected);
          }) {}

    int loginShown = 0;
    QStringList shownDialogs;

private:
    QList<Attempt> m_attempts;
    ScopedHook<int(QDialog&)> m_hook;
};

struct EndRecorder {
    int code = -1;
    ScopedHook<void(int)> hook{ProgramEnd::handler(), [this](int c) { code = c; }};
};

// A fresh program folder with its database, every message recorded and the end of the program caught.
class StartupFixture : public ::testing::Test {
protected:
    const QList<Attempt> rightLogin{{QStringLiteral("veziz"), QStringLiteral("123456")}};
    TestDatabase t;
    MessageRecorder messages;
    EndRecorder ended;
};

} // namespace startuptests
