/*
 * Checks, finds duplicates of, loads and saves customer_info rows held as a map from column name
 * to text. save runs the row's insert or update and the attachment changes in one SaveTransaction
 * and commits only after all of them; any DbError thrown before that point never reaches the
 * commit. An insert stores today as the registration day and a next date computed from the fields;
 * an update writes the fields' own registration day and sets the next date only where none is
 * stored.
 */
#include "customers/CustomerCard.h"
#include "core/ActionDatabase.h"
#include "core/ClassPy.h"
#include "core/DbError.h"
#include "core/FollowUpInterval.h"
#include "core/SaveTransaction.h"
#include "core/TextFunctions.h"
#include "core/clsMDB.h"
#include "customers/CustomerAttachments.h"
#include "ui/TextLimit.h"

namespace {

// The source name that every DbError thrown here carries.
const QString Source = QStringLiteral("客户信息");

// The columns of the insert, in its order.
const QStringList InsertColumns{
    QStringLiteral("cardname"),    QStringLiteral("etid"),        QStringLiteral("duty"),
    QStringLiteral("jp"),          QStringLiteral("dateday"),     QStringLiteral("nextdate"),
    QStringLiteral("company"),     QStringLiteral("address"),     QStringLiteral("office_tel1"),
    QStringLiteral("office_tel2"), QStringLiteral("office_tel3"), QStringLiteral("home_tel1"),
    QStringLiteral("home_tel2"),   QStringLiteral("mobile_tel1"), QStringLiteral("mobile_tel2"),
    QStringLiteral("fax"),         QStringLiteral("postcode"),    QStringLiteral("mobile_tel3"),
    QStringLiteral("email"),       QStringLiteral("wwwsite"),     QStringLiteral("remark"),
    QStringLiteral("intro"),       QStringLiteral("sign_date"),   QStringLiteral("qq"),
    QStringLiteral("msn")};

// The columns of the update, in its order; the next visit date is not among them.
const QStringList UpdateColumns{
    QStringLiteral("cardname"),    QStringLiteral("etid"),        QStringLiteral("duty"),
    QStringLiteral("company"),     QStringLiteral("address"),     QStringLiteral("office_tel1"),
    QStringLiteral("office_tel2"), QStringLiteral("office_tel3"), QStringLiteral("home_tel1"),
    QStringLiteral("home_tel2"),   QStringLiteral("mobile_tel1"), QStringLiteral("mobile_tel2"),
    QStringLiteral("mobile_tel3"), QStringLiteral("jp"),          QStringLiteral("dateday"),
    QStringLiteral("fax"),         QStringLiteral("postcode"),    QStringLiteral("email"),
    QStringLiteral("wwwsite"),     QStringLiteral("remark"),      QStringLiteral("intro"),
    QStringLiteral("sign_date"),   QStringLiteral("qq"),          QStringLiteral("msn")};

// The registration day plus the interval, as the card shows it before a next date is stored.
QString nextDateOf(const CustomerFields& fields) {
    return FollowUpInterval::dayAfter(
        QDate::fromString(fields.value(QStringLiteral("sign_date")).trimmed(), Qt::ISODate),
        fields.value(QStringLiteral("dateday")));
}

} // namespace

// Built once, on the first call.
const QStringList& CustomerCard::textColumns() {
    static const QStringList columns{
        QStringLiteral("company"),     QStringLiteral("address"),     QStringLiteral("cardname"),
        QStringLiteral("office_tel1"), QStringLiteral("office_tel2"), QStringLiteral("office_tel3"),
        QStringLiteral("home_tel1"),   QStringLiteral("home_tel2"),   QStringLiteral("mobile_tel1"),
        QStringLiteral("mobile_tel2"), QStringLiteral("mobile_tel3"), QStringLiteral("fax"),
        QStringLiteral("postcode"),    QStringLiteral("qq"),          QStringLiteral("msn"),
        QStringLiteral("email"),       QStringLiteral("wwwsite"),     QStringLiteral("intro"),
        QStringLiteral("remark"),      QStringLiteral("dateday"),     QStringLiteral("sign_date"),
        QStringLiteral("nextdate"),    QStringLiteral("jp")};
    return columns;
}

// "fax" gives 32 and "company" gives 128; any column not in the short list, an unknown name
// included, gives 128.
int CustomerCard::limitOf(const QString& column) {
    static const QStringList short32{QStringLiteral("office_tel1"), QStringLiteral("office_tel2"),
                                     QStringLiteral("home_tel1"),   QStringLiteral("home_tel2"),
                                     QStringLiteral("fax"),         QStringLiteral("qq"),
                                     QStringLiteral("msn")};
    return short32.contains(column) ? 32 : 128;
}

// Upper-cases whatever MSPYReverse answers for these arguments.
QString CustomerCard::To_PY(const QString& text, qint16 mode, const QString& separator) {
    return ClassPy().MSPYReverse(text, mode, separator).toUpper();
}

// When several rows match, the last one read wins; no row gives an empty string.
QString CustomerCard::defaultInterval(const clsMDB& db) {
    Recordset rs =
        ActionDatabase::query(db, QStringLiteral("select remark from info_parameter where name='回访周期'"));
    QString interval;
    for (; !rs.Eof(); rs.MoveNext())
        interval = rs.Text(QStringLiteral("remark")).trimmed();
    return interval;
}

// The checks run in a fixed order and the first failure is answered together with the field to
// focus, so a card with both the type and the name blank reports the type.
std::optional<CustomerCard::Check> CustomerCard::validate(const CustomerFields& fields) {
    const auto blank = [&](const char* column) {
        return fields.value(QLatin1String(column)).trimmed().isEmpty();
    };
    if (blank("etid"))
        return Check{QStringLiteral("请选择分类!"), Field::ClientType};
    if (blank("company"))
        return Check{QStringLiteral("请输入客户名称!"), Field::Company};
    if (blank("dateday"))
        return Check{QStringLiteral("请输入回访周期!"), Field::Interval};
    const QString interval = fields.value(QStringLiteral("dateday"));
    const QDate signDate =
        QDate::fromString(fields.value(QStringLiteral("sign_date")).trimmed(), Qt::ISODate);
    // A number too large for a day count, or one that takes the next visit beyond the years a date can
    // hold, is no interval either.
    if (!FollowUpInterval::days(interval) ||
        (signDate.isValid() && FollowUpInterval::dayAfter(signDate, interval).isEmpty()))
        return Check{QStringLiteral("回访周期请输入数字!"), Field::Interval};
    if (blank("duty"))
        return Check{QStringLiteral("请选择头衔!"), Field::Duty};
    if (blank("address"))
        return Check{QStringLiteral("请输入企业地址"), Field::Address};
    // Characters are counted by TextLimit and compared with MultiLineLimit.
    const auto tooLong = [&](const char* column) {
        return TextLimit::characterCount(fields.value(QLatin1String(column))) > MultiLineLimit;
    };
    if (tooLong("intro"))
        return Check{QStringLiteral("业务范围内容不能超过128个汉字"), Field::Intro};
    if (tooLong("remark"))
        return Check{QStringLiteral("备注内容不能超过128个汉字"), Field::Remark};
    return std::nullopt;
}

// A match needs the same trimmed card name and company on a row not marked deleted, where a null
// isdel counts as 0; while editing, the record's own key is excluded.
bool CustomerCard::isDuplicate(const clsMDB& db, const CustomerFields& fields, const QString& ownKey) {
    QString sql = QStringLiteral("select ciid from customer_info where cardname = ? and company = ? and "
                                 "coalesce(isdel,0) <> 1");
    QVariantList params{fields.value(QStringLiteral("cardname")).trimmed(),
                        fields.value(QStringLiteral("company")).trimmed()};
    if (!ownKey.isEmpty()) {
        sql += QStringLiteral(" and ciid <> ?");
        params << ownKey;
    }
    const Recordset rs = ActionDatabase::query(db, sql, params);
    return !rs.Eof();
}

qint64 CustomerCard::save(clsMDB& db, RecordMode mode, const CustomerFields& fields, const QString& key,
                          const CustomerAttachments& attachments, const QDate& today) {
    // Every bound value goes through TextOrSpace, except the registration day and the next date of
    // an insert.
    const auto value = [&](const QString& column) { return TextOrSpace(fields.value(column)); };
    SaveTransaction transaction(db);
    qint64 ciid = 0;
    if (mode == RecordMode::Add) {
        QVariantList values;
        QStringList marks;
        for (const QString& column : InsertColumns) {
            marks << QStringLiteral("?");
            if (column == QLatin1String("sign_date"))
                values << today.toString(QStringLiteral("yyyy-MM-dd"));
            else if (column == QLatin1String("nextdate"))
                values << nextDateOf(fields);
            else
                values << value(column);
        }
        // The 25 insert columns give 25 placeholders, bound in the same order.
        transaction.exec(QStringLiteral("insert into customer_info (%1) values (%2)")
                             .arg(InsertColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values);
        // The key of the row this insert made, whatever another connection inserted meanwhile.
        ciid = transaction.lastInsertID();
    } else {
        // An update without a key would change no row, so it is refused before anything is
        // written.
        if (key.trimmed().isEmpty())
            throw DbError(QStringLiteral("没有读出要修改的客户"), Source);
        QVariantList values;
        QStringList assignments;
        for (const QString& column : UpdateColumns) {
            assignments << column + QStringLiteral("=?");
            values << value(column);
        }
        // A customer without a next visit date gets the one the card shows; a stored one is kept,
        // since visits decide it from then on.
        const QString next = nextDateOf(fields);
        // The computed date is bound twice, once for the test and once as the value; an empty
        // computed date also keeps what is stored.
        assignments << QStringLiteral("nextdate=case when trim(coalesce(nextdate,''))='' and ?<>'' then ? "
                                      "else nextdate end");
        values << next << next;
        // The key is bound last, for the where clause after all the assignments.
        values << key.trimmed();
        transaction.exec(QStringLiteral("update  customer_info set %1 where ciid=?")
                             .arg(assignments.join(QLatin1Char(','))),
                         values);
        ciid = key.trimmed().toLongLong();
    }
    // Attachments follow the row, so that a new customer's key exists before its files are
    // inserted under it.
    attachments.store(transaction, ciid);
    transaction.commit();
    return ciid;
}

// Only the first row is read; null cells are left out and column names are lower-cased, so lookups
// by lower-case names work whatever case the query uses.
std::optional<CustomerFields> CustomerCard::load(const clsMDB& db, const QString& rowQuery) {
    const Recordset rs = ActionDatabase::query(db, rowQuery);
    if (rs.Eof())
        return std::nullopt;
    CustomerFields fields;
    for (int c = 0; c < rs.FieldCount(); ++c) {
        const QVariant cell = rs.Fields(c);
        if (!cell.isNull())
            fields.insert(rs.FieldName(c).toLower(), cell.toString());
    }
    return fields;
}
