#pragma once
#include <QDate>
#include <QString>

class clsMDB;

// A customer's next visit date, kept in `customer_info`.`nextdate`: the latest day among its visits
// that are not deleted, or its registration date when none is left, plus its follow-up interval.
// Every write that adds, changes or deletes a visit works it out again in its own transaction, so the
// reminder list never goes by a visit that is gone.
namespace NextVisitDate {

// The date as 'yyyy-MM-dd'. Throws DbError when the customer is not there, or its interval or dates
// give no date.
QString of(const clsMDB& db, const QString& ciid);

// Works the date out and writes it into the customer's row, inside the caller's transaction; answers
// it. Throws DbError as `of` does, and when the row cannot be written.
QString renew(const clsMDB& db, const QString& ciid);

// A day as the visits and the customers store it, 'yyyy-mm-dd' text with a time of day after it
// allowed; invalid for any other text.
QDate storedDay(const QString& text);

} // namespace NextVisitDate
