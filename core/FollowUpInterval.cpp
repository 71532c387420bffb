/*
 * Turns a typed follow-up interval into a whole day count, and that count into a formatted day
 * after a start date.
 */
#include "core/FollowUpInterval.h"
#include "core/JetFunctions.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace FollowUpInterval {

std::optional<int> days(const QString& typed) {
    bool ok = false;
    const double value = QLocale::c().toDouble(typed.trimmed(), &ok);
    // Infinity and NaN parse as numbers but are no day count.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double whole = roundHalfToEven(value);
    // After rounding, the count must fit a qint16: "40000" gives nothing, and "-32768" gives
    // -32768.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

QString dayAfter(const QDate& from, const QString& typed) {
    const std::optional<int> count = days(typed);
    if (!count || !from.isValid())
        return QString();
    const QDate day = from.addDays(*count);
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return QString();
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace FollowUpInterval
