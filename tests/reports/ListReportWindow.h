#pragma once
#include "reports/frmReport.h"
#include "tests/reports/ConfirmedCondition.h"

#include <QString>
#include <memory>

// The list report window "分类清单报表" whose condition dialog confirms `sql`, loaded; SelectCond
// builds it.
inline std::unique_ptr<frmReport> listReportWindow(const QString& sql) {
    auto window = std::make_unique<frmReport>();
    window->setCondForm(new ConfirmedCondition(sql));
    window->setReportType(0);
    window->setReportTitle(QStringLiteral("分类清单报表"));
    window->Form_Load();
    return window;
}
