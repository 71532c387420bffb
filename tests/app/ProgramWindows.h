#pragma once
// Every window the program opens as a dialog or a list: those of the form registry (record, condition
// and administration dialogs, the lists) and those the shell and the pickers make themselves. The
// registry must be filled first (registerAllForms).
#include "admin/frmFilePathShow.h"
#include "pickers/frmClientSelect.h"
#include "pickers/frmSelectDate.h"
#include "pickers/frmSelectDpt.h"
#include "pickers/frmSelectType.h"
#include "reports/frmPreView.h"
#include "shell/frmAbout.h"
#include "shell/frmBBS.h"
#include "shell/frmBaseEnvCfg.h"
#include "shell/frmLogin.h"
#include "ui/FormFactory.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ProgramWindows {

using MakeWindow = std::function<std::unique_ptr<QWidget>()>;

template <typename Window> std::pair<QString, MakeWindow> made(const char* name) {
    return {QString::fromLatin1(name), [] { return std::unique_ptr<QWidget>(new Window); }};
}

inline std::vector<std::pair<QString, MakeWindow>> all() {
    std::vector<std::pair<QString, MakeWindow>> windows;
    for (const QString& name : FormFactory::registeredNames())
        windows.emplace_back(name, [name] { return std::unique_ptr<QWidget>(FormFactory::create(name)); });
    windows.push_back(made<frmLogin>("frmLogin"));
    windows.push_back(made<frmBaseEnvCfg>("frmBaseEnvCfg"));
    windows.push_back(made<frmAbout>("frmAbout"));
    windows.push_back(made<frmBBS>("frmBBS"));
    windows.push_back(made<frmSelectType>("frmSelectType"));
    windows.push_back(made<frmSelectDpt>("frmSelectDpt"));
    windows.push_back(made<frmSelectDate>("frmSelectDate"));
    windows.push_back(made<frmClientSelect>("frmClientSelect"));
    windows.push_back(made<frmPreView>("frmPreView"));
    windows.push_back(made<frmFilePathShow>("frmFilePathShow"));
    return windows;
}

} // namespace ProgramWindows
