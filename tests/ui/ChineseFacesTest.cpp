// Han text is drawn in Simplified Chinese shapes whatever the user's locale: by the application's own
// font, which every list, tree and dialog draws with, and by the Windows faces the windows name. The
// test runs twice: on this system as it is, and with a font configuration of the Noto CJK faces and
// one Latin face alone, where a locale that is not Chinese makes the Japanese face the fallback.
#include "ui/ChineseFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLocale>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The faces that draw the text, one per run of glyphs.
QStringList facesDrawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName().toLower();
    return faces;
}

} // namespace

TEST(ChineseFaces, HanTextIsDrawnInSimplifiedChineseShapesUnderAnyLocale) {
    if (QLocale::system().language() == QLocale::Chinese)
        GTEST_SKIP() << "needs a locale that is not Chinese";
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    if (!QFontDatabase::hasFamily(sans) || !QFontDatabase::hasFamily(serif))
        GTEST_SKIP() << "the Noto CJK faces are not installed";
    EXPECT_EQ(ChineseFaces::sansFamily(), sans);
    EXPECT_EQ(ChineseFaces::serifFamily(), serif);

    ChineseFaces::install();
    const struct {
        const char* what;
        QFont font;
        QString face;
    } cases[] = {
        {"the application's font", QFont(), sans},
        {"a bold copy of it",
         [] {
             QFont bold;
             bold.setBold(true);
             return bold;
         }(),
         sans},
        {"the list windows' caption", QFont(QStringLiteral("宋体"), 12), serif},
        {"SimSun", QFont(QStringLiteral("SimSun"), 9), serif},
        {"the login caption", QFont(QStringLiteral("华文细黑"), 15), sans},
        {"Microsoft YaHei", QFont(QStringLiteral("Microsoft YaHei"), 9), sans},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // 门 and 直 have Japanese shapes of their own; every glyph of them comes from the face.
        EXPECT_EQ(facesDrawing(k.font, QStringLiteral("门直")).join(',').toStdString(),
                  k.face.toLower().toStdString());
    }
    // Latin text keeps the application's own face.
    EXPECT_FALSE(facesDrawing(QFont(), QStringLiteral("Ab")).contains(sans.toLower()));
}
