#pragma once
// How a benchmark reads its command line: the options it declares, read by QCommandLineParser, each
// value checked. An option it does not know, a value that is no whole number or lies outside its range,
// and any further argument are refused with the reason; bench::run then ends with LIMITS MISSED and a
// non-zero exit status instead of measuring something else than was asked. Every benchmark takes
// --drop-figure LABEL (again for more than one): the figure of that label counts as not measured, so
// that a run shows its limit missed; a label that the run never checks is refused at its end.
#include "bench/BenchFigures.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class Arguments {
public:
    // `about`: what the benchmark measures, shown by --help.
    explicit Arguments(const QString& about) {
        m_parser.setApplicationDescription(about);
        m_help = m_parser.addHelpOption();
        m_parser.addOption(QCommandLineOption(
            DropFigure, QStringLiteral("take the figure of this label away, as if no run had produced it"),
            QStringLiteral("label")));
    }

    // A switch, such as --million.
    Arguments& addFlag(const QString& name, const QString& description) {
        m_parser.addOption(QCommandLineOption(name, description));
        return *this;
    }
    // --name N: a whole number from `minimum` to `maximum`; `fallback` when the option is not given.
    Arguments& addNumber(const QString& name, const QString& description, int fallback, int minimum,
                         int maximum) {
        m_parser.addOption(
            QCommandLineOption(name, description, QStringLiteral("N"), QString::number(fallback)));
        m_ranges.insert(name, {minimum, maximum});
        return *this;
    }
    // --name TEXT; `fallback` when the option is not given.
    Arguments& addText(const QString& name, const QString& description, const QString& valueName,
                       const QString& fallback = QString()) {
        m_parser.addOption(QCommandLineOption(name, description, valueName, fallback));
        return *this;
    }

    // Reads the arguments (the process's by default); false with why() when one is refused.
    bool read(const QStringList& arguments = QCoreApplication::arguments()) {
        m_why.clear();
        if (!m_parser.parse(arguments)) {
            m_why = m_parser.errorText();
            return false;
        }
        if (const QStringList rest = m_parser.positionalArguments(); !rest.isEmpty()) {
            m_why = QStringLiteral("unexpected argument '%1'").arg(rest.first());
            return false;
        }
        for (auto range = m_ranges.cbegin(); range != m_ranges.cend(); ++range) {
            const QString value = m_parser.value(range.key());
            bool whole = false;
            const int n = value.toInt(&whole);
            if (!whole || n < range->first || n > range->second) {
                m_why = QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'")
                            .arg(range.key())
                            .arg(range->first)
                            .arg(range->second)
                            .arg(value);
                return false;
            }
        }
        return true;
    }
    const QString& why() const { return m_why; }
    bool helpAsked() const { return m_parser.isSet(m_help) || m_parser.isSet(QStringLiteral("help-all")); }
    QString help() const { return m_parser.helpText(); }

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    // The value of an option added with addNumber, as read() checked it.
    int number(const QString& name) const { return m_parser.value(name).toInt(); }
    QString text(const QString& name) const { return m_parser.value(name); }
    // The labels of the figures to take away.
    std::vector<std::string> takenAway() const {
        std::vector<std::string> labels;
        for (const QString& label : m_parser.values(DropFigure))
            labels.push_back(label.toStdString());
        return labels;
    }

private:
    static inline const QString DropFigure = QStringLiteral("drop-figure");
    QCommandLineParser m_parser;
    QCommandLineOption m_help{QStringLiteral("help")};
    QHash<QString, std::pair<int, int>> m_ranges;
    QString m_why;
};

// Runs the benchmark as run(body) does once its arguments are read; arguments it refuses end it at once
// with their reason as a limit missed, and --help prints the options and ends it with status 0.
template <typename Body> int run(Arguments& arguments, Body&& body) {
    if (!arguments.read()) {
        Limits limits;
        limits.fail("the arguments understood", arguments.why().toStdString());
        std::printf("%s", qPrintable(arguments.help()));
        return limits.finish();
    }
    if (arguments.helpAsked()) {
        std::printf("%s", qPrintable(arguments.help()));
        return 0;
    }
    return run(std::forward<Body>(body), arguments.takenAway());
}

// A benchmark's main(): makes its application (offscreen where no platform is given) and runs it as
// run(arguments, body) does. The temporary folder is checked first, because the application writes
// there too (Qt makes its runtime folder in it when XDG_RUNTIME_DIR is not set, in the root folder
// when $TMPDIR names none).
template <typename Application, typename Body>
int run(int& argc, char** argv, Arguments& arguments, Body&& body) {
    if (Limits limits; !temporaryFolderMade(limits))
        return limits.finish();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    return run(arguments, std::forward<Body>(body));
}

} // namespace bench
