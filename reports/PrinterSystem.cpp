#include "reports/PrinterSystem.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

class MachinePrinters final : public PrinterSystem {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    bool setUp(QPrinter& printer, const QString& name) const override {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        // Qt takes the default printer for a name it does not know: such a job would print elsewhere.
        return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name &&
               printer.isValid();
    }
};

} // namespace

ServiceHook<const PrinterSystem&()>& PrinterSystem::hook() {
    static const MachinePrinters machine;
    static ServiceHook<const PrinterSystem&()> hook([]() -> const PrinterSystem& { return machine; });
    return hook;
}
