#pragma once
#include "reports/PrinterSystem.h"

#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <utility>

// A print system of the tests' own, in use while it lives: printers that each write their jobs into
// a PDF file of the test, so that no job reaches a queue of the machine. Without printers it stands
// for a machine that has none.
class TestPrinters final : public PrinterSystem {
public:
    // Each printer's name with the file it writes (a printer without a file is listed but does not take
    // a job); `defaultName` may be empty or name none of them.
    explicit TestPrinters(QList<std::pair<QString, QString>> printers = {}, QString defaultName = {})
        : m_printers(std::move(printers)), m_default(std::move(defaultName)),
          m_hook(PrinterSystem::hook(), [this]() -> const PrinterSystem& { return *this; }) {}
    // One printer, the default, writing into `file`.
    explicit TestPrinters(const QString& file) : TestPrinters({{QStringLiteral("PDF"), file}}, "PDF") {}

    QStringList printerNames() const override {
        QStringList names;
        for (const auto& printer : m_printers)
            names << printer.first;
        return names;
    }
    QString defaultPrinterName() const override { return m_default; }
    bool setUp(QPrinter& printer, const QString& name) const override {
        for (const auto& [printerName, file] : m_printers)
            if (printerName == name && !file.isEmpty()) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                return true;
            }
        return false;
    }

private:
    QList<std::pair<QString, QString>> m_printers;
    QString m_default;
    ScopedHook<const PrinterSystem&()> m_hook;
};
