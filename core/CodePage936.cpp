/*
 * Maps characters to code page 936 (GBK) codes and back through iconv. The forward direction fills
 * one table of all 65,536 UTF-16 units on first use and answers every later query from it. The
 * reverse direction opens a converter for each call. Without a GBK converter, only ASCII has
 * codes.
 */
#include "core/CodePage936.h"

#include <iconv.h>
#include <memory>

namespace {

// Codes of all UTF-16 units, computed once: 65,536 conversions take a few milliseconds, after which a
// character's code is one array look-up.
struct CodeTable {
    bool available = false;
    std::unique_ptr<quint16[]> codes = std::make_unique<quint16[]>(0x10000);
};

CodeTable buildTable() {
    CodeTable table;
    // Preset: below 0x80 the unit is its own code, and every other unit is NoCode until a
    // conversion succeeds.
    for (char32_t unit = 0; unit < 0x10000; ++unit)
        table.codes[unit] = unit < 0x80 ? quint16(unit) : CodePage936::NoCode;

    iconv_t converter = iconv_open("GBK", "UTF-32LE");
    if (converter == iconv_t(-1))
        return table;
    table.available = true;
    for (char32_t unit = 0x80; unit < 0x10000; ++unit) {
        // Lone surrogate halves are no characters and keep NoCode.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        // The unit as one UTF-32 little-endian character: low byte, high byte, then two zero
        // bytes.
        char input[4] = {char(unit & 0xFF), char((unit >> 8) & 0xFF), 0, 0};
        unsigned char output[8];
        char* in = input;
        char* out = reinterpret_cast<char*>(output);
        size_t inLeft = sizeof input;
        size_t outLeft = sizeof output;
        // Resets the converter's shift state so that no earlier conversion affects this one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1))
            continue;
        const size_t length = sizeof output - outLeft;
        // A two-byte result packs the lead byte high, so lead 0xB0 and trail 0xA1 give 0xB0A1; any
        // longer output keeps NoCode.
        if (length == 1)
            table.codes[unit] = output[0];
        else if (length == 2)
            table.codes[unit] = quint16(output[0] << 8 | output[1]);
    }
    iconv_close(converter);
    return table;
}

const CodeTable& codeTable() {
    static const CodeTable table = buildTable();
    return table;
}

} // namespace

bool CodePage936::available() {
    return codeTable().available;
}

quint16 CodePage936::code(QChar c) {
    // ASCII is its own code: a text of ASCII alone (a password, a login name) never waits for the table.
    if (c.unicode() < 0x80)
        return c.unicode();
    // The first non-ASCII look-up builds the table; the function-local static makes that happen
    // once.
    return codeTable().codes[c.unicode()];
}

qint16 CodePage936::ansiCode(QChar c) {
    const quint16 value = code(c);
    return value == NoCode ? qint16('?') : qint16(value);
}

QString CodePage936::character(quint16 code) {
    if (code == NoCode)
        return {};
    iconv_t converter = iconv_open("UTF-16LE", "GBK");
    if (converter == iconv_t(-1))
        return {};
    char input[2];
    size_t inLeft = 0;
    // Codes above 0xFF are split into a lead and a trail byte, high byte first, as the table packs
    // them; smaller codes are one byte.
    if (code > 0xFF) {
        input[0] = char(code >> 8);
        input[1] = char(code & 0xFF);
        inLeft = 2;
    } else {
        input[0] = char(code);
        inLeft = 1;
    }
    char16_t output[4];
    char* in = input;
    char* out = reinterpret_cast<char*>(output);
    size_t outLeft = sizeof output;
    // Only a conversion that consumed every input byte counts; otherwise the answer is empty.
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(converter);
    if (!converted)
        return {};
    return QString::fromUtf16(output, qsizetype((sizeof output - outLeft) / sizeof(char16_t)));
}
