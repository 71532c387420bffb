#pragma once
#include "ui/SlotGuard.h"

#include <QString>
#include <functional>

// What the parts of the report window share: the titles and failure texts of its messages, and the
// guard that reports a failing step under "系统提示".
namespace ReportWindowSteps {

inline const QString SystemTitle = QStringLiteral("系统提示");
inline const QString BuildFailure = QStringLiteral("数据提取失败！");
inline const QString LoadFailure = QStringLiteral("数据加载错误！");

inline bool guardStep(const std::function<void()>& body, const QString& failureText) {
    return guardSlot(body, failureText, SystemTitle);
}

} // namespace ReportWindowSteps
