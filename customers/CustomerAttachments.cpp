/*
 * Keeps a customer card's attachment list in memory and writes it within the card's save
 * transaction. load fills the list from customer_info_file; add and remove change only the lists;
 * store inserts each pending file's bytes, then deletes every removed row in one statement;
 * copyToFolder writes one stored content back to disk.
 */
#include "customers/CustomerAttachments.h"
#include "core/ActionDatabase.h"
#include "core/DbError.h"
#include "core/Messages.h"
#include "core/SaveTransaction.h"
#include "core/clsMDB.h"
#include "lists/AttachmentFiles.h"

#include <QFile>

namespace {

const QString Source = QStringLiteral("文档附件");

} // namespace

// A pending item taken off again before saving leaves nothing here, since remove records only
// stored keys.
QStringList CustomerAttachments::additions() const {
    QStringList paths;
    for (const Item& item : m_items)
        if (item.isPending())
            paths << item.text;
    return paths;
}

void CustomerAttachments::clear() {
    m_items.clear();
    m_removals.clear();
}

void CustomerAttachments::load(const clsMDB& db, const QString& ciid) {
    clear();
    Recordset rs = ActionDatabase::query(
        db, QStringLiteral("select cifid,filename from customer_info_file where ciid=? order by cifid"),
        {ciid});
    for (; !rs.Eof(); rs.MoveNext())
        m_items.append({rs.Text(QStringLiteral("filename")), rs.Text(QStringLiteral("cifid"))});
}

// The comparison is exact, so the same file written with other letter case or separators is added
// again.
bool CustomerAttachments::add(const QString& path) {
    for (const Item& item : m_items)
        if (item.text == path)
            return false;
    m_items.append({path, QString()});
    return true;
}

// An index out of range is ignored; a pending item simply disappears from the list.
void CustomerAttachments::remove(int index) {
    if (index < 0 || index >= m_items.size())
        return;
    const Item item = m_items.takeAt(index);
    if (!item.isPending())
        m_removals << item.cifid;
}

// "C:\docs\plan.txt " becomes "C:/docs/plan.txt " and then "plan.txt"; a path without a separator
// is kept whole, trimmed, since lastIndexOf answers -1.
QString CustomerAttachments::storedName(const QString& path) {
    const QString normalised = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalised.mid(normalised.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
}

void CustomerAttachments::store(SaveTransaction& transaction, qint64 ciid) const {
    for (const QString& path : additions()) {
        QFile file(path.trimmed());
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("%1：%2").arg(path, file.errorString()), Source);
        // An empty file is reported and left out, and the other files are still stored.
        if (file.size() == 0) {
            Messages::show(QStringLiteral("请检查文件内容是否为空，请重新检查！"), MsgIcon::Information,
                           MsgButtons::OK, QStringLiteral("提示信息"));
            continue;
        }
        const QByteArray content = file.readAll();
        // A read that ends early, or that gives fewer bytes than the file's size, is thrown like a
        // failed open.
        if (file.error() != QFileDevice::NoError || content.size() != file.size())
            throw DbError(QStringLiteral("%1：%2").arg(path, file.errorString()), Source);
        // The bytes go in with the row, so that no stored attachment is ever without its content.
        transaction.exec(
            QStringLiteral("insert into customer_info_file (ciid,filename,content) values (?,?,?)"),
            {ciid, storedName(path), content});
    }
    if (m_removals.isEmpty())
        return;
    // One placeholder per key, so three removals give "in (?,?,?)".
    QStringList marks;
    QVariantList keys;
    for (const QString& cifid : m_removals) {
        marks << QStringLiteral("?");
        keys << cifid;
    }
    transaction.exec(QStringLiteral("delete from customer_info_file where cifid in (%1)")
                         .arg(marks.join(QLatin1Char(','))),
                     keys, SaveTransaction::Rows::Any);
}

QString CustomerAttachments::copyToFolder(const clsMDB& db, const QString& cifid, const QString& fileName,
                                          const QString& folder) {
    Recordset rs = ActionDatabase::query(
        db, QStringLiteral("select content from customer_info_file where cifid =?"), {cifid});
    if (rs.Eof())
        throw DbError(QStringLiteral("附件已不存在"), Source);
    // Only the name: a stored name can never place the copy outside the folder.
    QString failure;
    QString path = AttachmentFiles::copyPath(folder, fileName, &failure);
    // When the stored name gives no path and no reason, a name made from the key is tried instead.
    if (path.isEmpty() && failure.isEmpty())
        path = AttachmentFiles::copyPath(folder, QStringLiteral("附件") + cifid, &failure);
    if (path.isEmpty() || !AttachmentFiles::SaveFieldToFile(rs.Fields(0).toByteArray(), path, &failure))
        throw DbError(failure, Source);
    return path;
}
