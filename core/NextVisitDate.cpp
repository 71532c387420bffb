/*
 * Works out a customer's next visit date from its stored interval and its last visit, and stores
 * it. `renew` goes through `of` before it writes, so both fail the same way before anything is
 * changed.
 */
#include "core/NextVisitDate.h"
#include "core/ActionDatabase.h"
#include "core/DbError.h"
#include "core/FollowUpInterval.h"
#include "core/clsMDB.h"

namespace NextVisitDate {

namespace {

const QString Source = QStringLiteral("拜访记录");

} // namespace

QDate storedDay(const QString& text) {
    // Keeps the first ten characters, so a time after the day is dropped; any text that is not ISO
    // then gives an invalid date.
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

QString of(const clsMDB& db, const QString& ciid) {
    const Recordset customer = ActionDatabase::query(
        db, QStringLiteral("select dateday,sign_date from customer_info_view where ciid=?"), {ciid});
    if (customer.Eof())
        throw DbError(QStringLiteral("客户已不存在"), Source);
    const QString interval = customer.Text(QStringLiteral("dateday"));
    const Recordset latest =
        ActionDatabase::query(db,
                              QStringLiteral("select max(acess_date) from customer_access_records where "
                                             "ciid=? and coalesce(isdel,0) <> 1"),
                              {ciid});
    // With no visits left, max yields NULL and the registration date is used instead; a NULL isdel
    // counts as not deleted.
    const QVariant lastVisit = latest.Fields(0);
    const QDate from =
        storedDay(lastVisit.isNull() ? customer.Text(QStringLiteral("sign_date")) : lastVisit.toString());
    const QString next = FollowUpInterval::dayAfter(from, interval);
    if (next.isEmpty())
        throw DbError(QStringLiteral("回访周期或日期不能计算下次回访日期"), Source);
    return next;
}

QString renew(const clsMDB& db, const QString& ciid) {
    const QString next = of(db, ciid);
    db.Execute(QStringLiteral("update customer_info set nextdate=? where ciid=?"), {next, ciid});
    // Zero affected rows means no customer_info row has this ciid.
    if (db.RecordsAffected() == 0)
        throw DbError(QStringLiteral("没有找到要修改的记录"), Source);
    return next;
}

} // namespace NextVisitDate
