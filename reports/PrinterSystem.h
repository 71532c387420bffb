#pragma once
#include "core/ServiceHook.h"

#include <QString>
#include <QStringList>

class QPrinter;

// The print system as the printing control meets it: the installed printers, the default one, and
// setting a printer up to print on one of them. The program asks the machine's system; tests install a
// system of their own whose printers write PDF files, so that no test job reaches a queue of the
// machine and the tests behave alike with or without printers installed.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    virtual QStringList printerNames() const = 0;
    // Empty when no printer is the default.
    virtual QString defaultPrinterName() const = 0;
    // Sets `printer` up to print on the installed printer `name`; false when the system does not take it.
    virtual bool setUp(QPrinter& printer, const QString& name) const = 0;

    // The system print jobs go to: the machine's unless another is installed.
    static const PrinterSystem& current() { return hook()(); }
    static ServiceHook<const PrinterSystem&()>& hook();
};
