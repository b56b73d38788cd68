#include "platform/ui/PrintChooser.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

class QtPrintChooser : public PrintChooser {
 public:
  bool HasDefaultPrinter() override { return !QPrinterInfo::defaultPrinter().isNull(); }

  void PreparePrinter(QPrinter&) override {}  // a new QPrinter is the default printer

  bool ChoosePrint(QPrinter& printer, PrintRequest& request) override {
    QPrintDialog dialog(&printer, request.parent);
    dialog.setMinMax(static_cast<int>(request.minPage), static_cast<int>(request.maxPage));
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer.printRange() == QPrinter::PageRange) {
      request.fromPage = static_cast<unsigned>(printer.fromPage());
      request.toPage = static_cast<unsigned>(printer.toPage());
    }
    return true;
  }

  bool ChoosePageSetup(QPrinter& printer, QWidget* parent) override {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }

  void ShowPreview(QPrinter& printer, bool singlePage, const std::function<void(QPrinter&)>& paint,
                   QWidget* parent) override {
    QPrintPreviewDialog preview(&printer, parent);
    if (singlePage)
      if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) widget->setViewMode(QPrintPreviewWidget::SinglePageView);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* p) { paint(*p); });
    preview.exec();
  }
};

QtPrintChooser g_qtChooser;
PrintChooser* g_chooser = nullptr;

}  // namespace

PrintChooser* SetPrintChooser(PrintChooser* chooser) {
  PrintChooser* previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

PrintChooser& GetPrintChooser() { return g_chooser ? *g_chooser : g_qtChooser; }

}  // namespace ui
