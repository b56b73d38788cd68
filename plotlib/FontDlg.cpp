/*
 * Fills the platform font dialog from a LogFont and a size in tenths of a point, and maps the
 * user's choice back into them. Run builds, executes and reads the dialog in one call, and leaves
 * its arguments untouched on cancel.
 */
#include "plotlib/FontDlg.h"

#include <cmath>

FontDlg::FontDlg(const std::string& title, const draw::LogFont& font, int pointSize10, draw::COLORREF color,
                 QWidget* parent)
    : QFontDialog(parent), m_color(color) {
  setWindowTitle(QString::fromStdString(title));
  QFont initial(QString::fromStdString(font.FaceName()));
  // Example: 125 opens at 12.5 pt, and 0 or a negative size opens at 10 pt.
  initial.setPointSizeF(pointSize10 > 0 ? pointSize10 / 10.0 : 10.0);
  // Weights of 600 and above show as bold.
  initial.setBold(font.lfWeight >= 600);
  initial.setItalic(font.lfItalic != 0);
  initial.setUnderline(font.lfUnderline != 0);
  initial.setStrikeOut(font.lfStrikeOut != 0);
  setCurrentFont(initial);
}

void FontDlg::GetChoice(draw::LogFont& font, int& pointSize10) const {
  const QFont chosen = currentFont();
  font.SetFaceName(chosen.family().toStdString());
  // Only 700 or 400 come back, so a starting weight of 600 returns as 700.
  font.lfWeight = chosen.bold() ? 700 : 400;
  font.lfItalic = chosen.italic() ? 1 : 0;
  font.lfUnderline = chosen.underline() ? 1 : 0;
  font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
  // Example: 12.5 pt returns as 125.
  pointSize10 = static_cast<int>(std::lround(chosen.pointSizeF() * 10));
}

bool FontDlg::Run(const std::string& title, draw::LogFont& font, int& pointSize10, draw::COLORREF& color) {
  FontDlg dialog(title, font, pointSize10, color);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetChoice(font, pointSize10);
  // Returns the colour given to the constructor.
  color = dialog.Color();
  return true;
}
