#include "ui/ChineseFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace {

// The faces known to draw Simplified Chinese shapes, best first.
const QStringList PreferredSans = {
    QStringLiteral("Noto Sans CJK SC"),   QStringLiteral("Source Han Sans SC"),
    QStringLiteral("Source Han Sans CN"), QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("WenQuanYi Zen Hei"),  QStringLiteral("Droid Sans Fallback")};
const QStringList PreferredSerif = {QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("Source Han Serif SC"),
                                    QStringLiteral("Source Han Serif CN"), QStringLiteral("AR PL UMing CN"),
                                    QStringLiteral("AR PL SungtiL GB")};

// The Windows faces the windows name, by kind.
const QStringList SongNames = {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("新宋体"),
                               QStringLiteral("NSimSun")};
const QStringList HeiNames = {QStringLiteral("黑体"),     QStringLiteral("SimHei"),
                              QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                              QStringLiteral("华文细黑"), QStringLiteral("STXihei")};

QString firstInstalled(const QStringList& names) {
    for (const QString& name : names)
        if (QFontDatabase::hasFamily(name))
            return name;
    return QString();
}

// A face of another region (the Japanese, Korean and traditional ones of a CJK family) or of fixed
// pitch draws Han text, but not as the user reads it.
bool otherRegionOrFixed(const QString& family) {
    static const QStringList marks = {QStringLiteral(" JP"), QStringLiteral(" KR"), QStringLiteral(" TC"),
                                      QStringLiteral(" HK"), QStringLiteral(" TW"), QStringLiteral("Mono")};
    for (const QString& mark : marks)
        if (family.contains(mark))
            return true;
    return false;
}

} // namespace

namespace ChineseFaces {

QString sansFamily() {
    static const QString family = [] {
        if (QString known = firstInstalled(PreferredSans); !known.isEmpty())
            return known;
        for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
            if (!otherRegionOrFixed(family))
                return family;
        return QString();
    }();
    return family;
}

QString serifFamily() {
    static const QString family = [] {
        const QString known = firstInstalled(PreferredSerif);
        return known.isEmpty() ? sansFamily() : known;
    }();
    return family;
}

void install() {
    const auto standIn = [](const QStringList& names, const QString& face) {
        if (face.isEmpty())
            return;
        for (const QString& name : names)
            if (!QFontDatabase::hasFamily(name))
                QFont::insertSubstitution(name, face);
    };
    standIn(SongNames, serifFamily());
    standIn(HeiNames, sansFamily());

    // The face the application's font resolves to stays first ("Sans Serif" is no face of its own:
    // followed by a face, it would give way to it for all text).
    const QString sans = sansFamily();
    QFont font = QGuiApplication::font();
    const QString own = QFontInfo(font).family();
    if (sans.isEmpty() || own.compare(sans, Qt::CaseInsensitive) == 0)
        return;
    font.setFamilies({own, sans});
    QGuiApplication::setFont(font);
}

} // namespace ChineseFaces
