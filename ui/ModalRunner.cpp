#include "ui/ModalRunner.h"
#include "ui/DialogButtons.h"
#include "ui/MemoryRelease.h"
#include "ui/ReadOnlyTextStart.h"
#include "ui/ScreenCentre.h"
#include "ui/TextBoxLimits.h"

#include <QDialog>
#include <QEvent>

namespace ModalRunner {

namespace {

const QString FitterName = QStringLiteral("ModalRunnerScreenFit");

// Each time the dialog is shown, once its layout has given it its size and before Qt places it (over
// its parent or in the middle of the screen, within the screen's area), its size is kept within the
// screen it opens on.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QDialog& dialog) : QObject(&dialog) {
        setObjectName(FitterName);
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType())
            fitOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};

void fitEachShowing(QDialog& dialog) {
    if (!dialog.findChild<QObject*>(FitterName, Qt::FindDirectChildrenOnly))
        new ScreenFit(dialog);
}

} // namespace

ServiceHook<int(QDialog&)>& handler() {
    static ServiceHook<int(QDialog&)> hook([](QDialog& dialog) { return dialog.exec(); });
    return hook;
}

int run(QDialog& dialog) {
    TextBoxLimits::limitUnlimited(dialog);
    DialogButtons::leaveEnterToTheDefault(dialog);
    ReadOnlyTextStart::watchAll(dialog);
    fitEachShowing(dialog);
    const int result = handler()(dialog);
    // What the dialog held (a print preview of a long report) goes back once its caller has let it go.
    MemoryRelease::releaseSoon();
    return result;
}

} // namespace ModalRunner
