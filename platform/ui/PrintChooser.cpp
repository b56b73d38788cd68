#include "platform/ui/PrintChooser.h"

#include <QDir>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/FileDialog.h"

namespace ui {

namespace {

// The PDF file a print without a printer proposes: the printed document's
// name, made a file name, in the folder file dialogs start in.
QString DefaultPdfPath(const QString& docName) {
  const QString folder = QString::fromStdString(DefaultFileFolder());
  const QString name = QString::fromStdString(FileNameFrom(docName.toStdString()));
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

// The folder of the PDF file the user printed into, for the next dialogs.
void RememberPdfFolder(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    RememberFileFolder(printer.outputFileName().toStdString());
}

class QtPrintChooser : public PrintChooser {
 public:
  bool HasDefaultPrinter() override { return !QPrinterInfo::defaultPrinter().isNull(); }

  // A new QPrinter is the default printer; without one it writes a PDF
  // file, in colour (the print dialog offers the file and its name).
  void PreparePrinter(QPrinter& printer) override {
    if (HasDefaultPrinter()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setColorMode(QPrinter::Color);
  }

  bool ChoosePrint(QPrinter& printer, PrintRequest& request) override {
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
      printer.setOutputFileName(DefaultPdfPath(printer.docName()));
    QPrintDialog dialog(&printer, request.parent);
    dialog.setMinMax(static_cast<int>(request.minPage), static_cast<int>(request.maxPage));
    if (dialog.exec() != QDialog::Accepted) return false;
    RememberPdfFolder(printer);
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
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
      printer.setOutputFileName(DefaultPdfPath(printer.docName()));
    QPrintPreviewDialog preview(&printer, parent);
    if (singlePage)
      if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) widget->setViewMode(QPrintPreviewWidget::SinglePageView);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* p) { paint(*p); });
    preview.exec();
    RememberPdfFolder(printer);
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
