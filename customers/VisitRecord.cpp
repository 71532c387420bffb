/*
 * Checks, saves and reads one customer visit in `customer_access_records`. `validate` runs before
 * a save and reports the first missing value together with the widget to focus. `save` binds the
 * nine values in one order shared by its insert and its update. Inside the same SaveTransaction it
 * renews the customer's next visit date, and it commits only after both steps succeed. `load`
 * reads one row of a caller-given query into the same Fields, plus the display names the pickers
 * fall back on.
 */
#include "customers/VisitRecord.h"
#include "core/ActionDatabase.h"
#include "core/DbError.h"
#include "core/NextVisitDate.h"
#include "core/SaveTransaction.h"
#include "core/TextFunctions.h"
#include "core/clsMDB.h"

namespace {

// Given as the source of the DbError thrown for a save in browse mode.
const QString Source = QStringLiteral("拜访记录");
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

// The checks run in this order and stop at the first value that is blank after trimming. A blank
// ciid reports Field::None, because the key comes from the owner and not from an input box.
std::optional<VisitRecord::Check> VisitRecord::validate(const Fields& fields) {
    if (fields.ciid.trimmed().isEmpty())
        return Check{QStringLiteral("请先选择对应的分类信息!"), Field::None};
    if (fields.acessType.trimmed().isEmpty())
        return Check{QStringLiteral("请选择拜访方式!"), Field::AcessType};
    if (fields.linkman.trimmed().isEmpty())
        return Check{QStringLiteral("请输入联系人!"), Field::Linkman};
    return std::nullopt;
}

QString VisitRecord::save(clsMDB& db, RecordMode mode, const Fields& fields, const QString& arid) {
    // Kept apart because it is bound in the row and also passed to NextVisitDate::renew.
    const QString ciid = TextOrZero(fields.ciid.trimmed());
    // The order of this list matches the placeholders of both statements below. The update appends
    // arid as a tenth value.
    const QVariantList values{ciid,
                              TextOrZero(fields.acessType),
                              TextOrSpaceUntrimmedTest(fields.address),
                              fields.acessDate.toString(DayFormat),
                              TextOrSpaceUntrimmedTest(fields.linkman),
                              TextOrSpaceUntrimmedTest(fields.linktel),
                              TextOrZero(fields.duty),
                              TextOrSpaceUntrimmedTest(fields.content),
                              TextOrSpaceUntrimmedTest(fields.results)};
    SaveTransaction transaction(db);
    if (mode == RecordMode::Add) {
        transaction.exec(
            QStringLiteral("insert into customer_access_records (ciid,acess_type,address,acess_date,"
                           "linkman,linktel,duty,acess_content,results  )  values "
                           "(?,?,?,?,?,?,?,?,?)"),
            values);
    } else if (mode == RecordMode::Edit) {
        transaction.exec(QStringLiteral("update  customer_access_records set ciid=?,acess_type=?,address=?,"
                                        "acess_date=?,linkman=?,linktel=?,duty=?,acess_content=?, results=?  "
                                        "where arid=?"),
                         QVariantList(values) << TextOrZero(arid.trimmed()));
    } else {
        throw DbError(QStringLiteral("浏览时不能保存"), Source);
    }
    // Renewed before the commit, so that a failure here rolls the visit back too. The returned
    // date becomes the caller's result.
    const QString next = NextVisitDate::renew(db, ciid);
    transaction.commit();
    return next;
}

std::optional<VisitRecord::Loaded> VisitRecord::load(const clsMDB& db, const QString& rowQuery) {
    const Recordset rs = ActionDatabase::query(db, rowQuery);
    // An empty result is not an error. The caller keeps its fields as they were.
    if (rs.Eof())
        return std::nullopt;
    Loaded visit;
    visit.arid = rs.Text(QStringLiteral("arid"));
    visit.acessTypeName = rs.Text(QStringLiteral("acess_type_name"));
    visit.dutyName = rs.Text(QStringLiteral("duty_name"));
    visit.fields.ciid = rs.Text(QStringLiteral("ciid"));
    visit.fields.acessType = rs.Text(QStringLiteral("acess_type"));
    visit.fields.duty = rs.Text(QStringLiteral("duty"));
    visit.fields.address = rs.Text(QStringLiteral("address"));
    visit.fields.linkman = rs.Text(QStringLiteral("linkman"));
    visit.fields.linktel = rs.Text(QStringLiteral("linktel"));
    visit.fields.content = rs.Text(QStringLiteral("acess_content"));
    visit.fields.results = rs.Text(QStringLiteral("results"));
    // The stored text becomes a QDate through storedDay. The dialog applies it only when it is
    // valid.
    visit.fields.acessDate = NextVisitDate::storedDay(rs.Text(QStringLiteral("acess_date")));
    return visit;
}
