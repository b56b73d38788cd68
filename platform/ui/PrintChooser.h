#pragma once
// The print dialogs: whether a default printer exists, the print dialog
// (printer and page range), the page set-up dialog and the print preview
// window.  They go through the installed PrintChooser, as the file dialogs
// go through FileChooser: the Qt dialogs in the program; tests install one
// that answers from a script and prints into PDF files (ui_testing's
// TestPrintChooser), so printing, preview and page set-up are tested
// without a printer.

#include <functional>

class QPrinter;
class QWidget;

namespace ui {

struct PrintRequest {
  unsigned minPage = 1, maxPage = 1;  // the pages the document has
  unsigned fromPage = 0, toPage = 0;  // the range chosen; 0, 0: every page
  QWidget* parent = nullptr;
};

class PrintChooser {
 public:
  virtual ~PrintChooser() = default;
  virtual bool HasDefaultPrinter() = 0;
  // Points `printer` at the default printer (printing without a dialog, and
  // the start of the dialogs); without one, at a PDF file, so that the
  // dialogs offer the file.
  virtual void PreparePrinter(QPrinter& printer) = 0;
  // The print dialog over `printer` and the request's pages; false when cancelled.
  virtual bool ChoosePrint(QPrinter& printer, PrintRequest& request) = 0;
  // The page set-up dialog over `printer`; false when cancelled.
  virtual bool ChoosePageSetup(QPrinter& printer, QWidget* parent) = 0;
  // Shows the pages that `paint` draws into a printer until the window is
  // closed; `singlePage`: one page at a time.
  virtual void ShowPreview(QPrinter& printer, bool singlePage, const std::function<void(QPrinter&)>& paint,
                           QWidget* parent) = 0;
};

// Installs `chooser` (not owned; null restores the Qt one); returns the previous one.
PrintChooser* SetPrintChooser(PrintChooser* chooser);
// The installed chooser.
PrintChooser& GetPrintChooser();

}  // namespace ui
