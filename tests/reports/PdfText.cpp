/*
 * Runs poppler's command-line tools as child processes to read printed PDFs back in tests: their
 * text, page count, title and a rendered page. Text that pdftotext reads is folded by readable(),
 * and pdfShows folds the expected string the same way, so both sides of a comparison are in one
 * form. Folding maps radicals to the ideographs that share their glyph in the Chinese print font,
 * then applies NFKC. The radical table is built once, on first use.
 */
#include "tests/reports/PdfText.h"
#include "reports/PrintSettings.h"
#include "tests/fixtures/ChildProgram.h"
#include "tests/fixtures/TemporaryFolder.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString ucs4(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// Radical -> the ideograph drawn with the same glyph in the font that prints Chinese.
const QHash<char32_t, char32_t>& radicalIdeographs() {
    // Filled once on first call. A radical that comes later overwrites an earlier one with the
    // same glyph. The contains check keeps the lowest ideograph for each radical.
    static const QHash<char32_t, char32_t> map = [] {
        QHash<char32_t, char32_t> result;
        QFont font(PrintSettings::chineseFamily());
        font.setPixelSize(20);
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
        const auto glyph = [&raw](char32_t c) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(ucs4(c));
            // Glyph 0 means the font has no glyph, so it is never inserted and never matched.
            return glyphs.isEmpty() ? 0u : glyphs.first();
        };
        QHash<quint32, char32_t> radicalOfGlyph;
        for (char32_t c = 0x2E80; c <= 0x2FDF; ++c)
            if (const quint32 g = glyph(c))
                radicalOfGlyph.insert(g, c);
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
            const auto found = radicalOfGlyph.constFind(glyph(c));
            if (found != radicalOfGlyph.constEnd() && !result.contains(*found))
                result.insert(*found, c);
        }
        return result;
    }();
    return map;
}

QString readable(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    // Code points missing from the table pass through unchanged.
    for (const char32_t c : text.toUcs4())
        folded += ucs4(radicalIdeographs().value(c, c));
    return folded.normalized(QString::NormalizationForm_KC);
}

} // namespace

QString pdfToolOutput(const QString& tool, const QStringList& arguments) {
    // The timeout is 30000 ms.
    const ChildProgram run = ChildProgram::run(tool, arguments, 30000);
    if (!run.succeeded()) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << run.failure.toStdString()
                      << run.errors.toStdString();
        // An empty result lets the caller go on after the recorded failure.
        return QString();
    }
    return QString::fromUtf8(run.output);
}

QString pdfText(const QString& file, int page) {
    QStringList args{"-layout"};
    // With page 0 or below, no range is given and every page is read.
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    return readable(pdfToolOutput("pdftotext", args << file << "-"));
}

QString pdfExactText(const QString& file) {
    return pdfToolOutput("pdftotext", {file, "-"});
}

bool pdfShows(const QString& text, const QString& expected) {
    return text.contains(readable(expected));
}

namespace {

// The value of one line of pdfinfo's answer; empty when it has no such line.
QString pdfInfo(const QString& file, const QString& field) {
    // The colon keeps "Pages" from matching a line whose label only starts with it.
    const QString label = field + ':';
    for (const QString& line : pdfToolOutput("pdfinfo", {file}).split('\n'))
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed();
    return QString();
}

} // namespace

int pdfPages(const QString& file) {
    const QString pages = pdfInfo(file, "Pages");
    // Non-numeric text gives 0 from toInt, not -1.
    return pages.isEmpty() ? -1 : pages.toInt();
}

QString pdfTitle(const QString& file) {
    return pdfInfo(file, "Title");
}

QImage pdfPageImage(const QString& file, int page, int dpi) {
    TemporaryFolder dir;
    const QString base = dir.filePath("page");
    // -singlefile makes pdftoppm write exactly base plus ".png", with no page suffix. When the
    // tool fails, the image is null.
    pdfToolOutput("pdftoppm", {"-png", "-singlefile", "-r", QString::number(dpi), "-f", QString::number(page),
                               "-l", QString::number(page), file, base});
    return QImage(base + ".png");
}
