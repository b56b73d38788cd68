/*
 * Edits a copy of a pen table in the pen-table dialog. Selecting a pen sets m_current. Each
 * control handler changes that pen directly and then calls Refresh, which writes the pen's
 * pattern, width and run text back into the controls and repaints both samples. While it writes,
 * m_refreshing is raised, so the edit notifications its own writes cause change nothing. Only OnOK
 * writes the given table, copying the pens back through CopyFrom.
 */
#include "plotlib/PenTabDlg.h"

#include <algorithm>
#include <cctype>

#include <QComboBox>
#include <QPainter>

#include "platform/draw/Geometry.h"
#include "platform/draw/QtDC.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Notify.h"
#include "plotlib/PlotResources.h"

namespace {

// Ids of the pattern list, Run edit and Width edit in IDD_PENTABLE; the samples use the same ids
// as the font table's.
constexpr unsigned kPatternList = 1017, kRunEdit = 1014, kWidthEdit = 1015;
constexpr unsigned kScreenSample = 1011, kPrintSample = 1010;
constexpr int kMaxRun = 3000;
// OnWidth stores wider values as this.
constexpr int kMaxWidth = 100;

// A line of a platform pen style, as the pattern list shows it.
QIcon StyleSample(int position, int height) {
  // The first five list entries are drawn in these styles in order. Entries 5 and 6 get a blank
  // sample (NoPen).
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                             Qt::DashDotDotLine};
  // The 60-pixel width matches the icon size OnInitDialog gives the list.
  QPixmap pixmap(60, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::black, 1, position < 5 ? kStyles[position] : Qt::NoPen));
  p.drawLine(3, height / 2, 57, height / 2);
  return QIcon(pixmap);
}

}  // namespace

PenTabDlg::PenTabDlg(DrawPenTable& table, QWidget* parent)
    : ToolTableDlg(IDD_PENTABLE, 1008, parent), m_table(table), m_copy(table) {
  OnNotify(kPatternList, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnPattern(); });
  OnNotify(kRunEdit, ui::EN_KILLFOCUS, [this](ui::NotifyInfo&) { OnRunsDone(); });
  // The width is taken both while typing and on leaving the edit, but the run text only on leaving
  // it.
  OnNotify(kWidthEdit, ui::EN_KILLFOCUS, [this](ui::NotifyInfo&) { OnWidth(false); });
  OnNotify(kWidthEdit, ui::EN_CHANGE, [this](ui::NotifyInfo&) { OnWidth(true); });
  OnCommand(4, [this] { Change(true); });
  OnCommand(3, [this] { Change(false); });
}

int PenTabDlg::ParseRuns(const std::string& text, DrawPen::PatternArray& runs) {
  // Clearing first leaves every length that is not read at 0.
  runs.fill(0);
  int count = 0;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  while (count < DrawPen::kPatternSize) {
    skipBlanks();
    if (i >= text.size()) break;
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      if (value < kMaxRun) value = value * 10 + (text[i] - '0');
      ++i;
    }
    skipBlanks();
    // Only one comma is taken, so "5,,6" reads 5, then 0 for the empty field, then 6.
    if (i < text.size() && text[i] == ',') ++i;
    // Example: "10, 5 ,20" reads 10, 5 and 20, so the count is 3 and the other 17 lengths stay 0.
    runs[static_cast<std::size_t>(count++)] = value;
  }
  return count;
}

bool PenTabDlg::OnInitDialog() {
  ToolTableDlg::OnInitDialog();
  FillList(m_copy, false);
  // Before any selection, the first pen is current, or none in an empty table.
  m_current = m_copy.Size() > 0 ? m_copy.Pen(0) : nullptr;
  // Binds m_pattern to the combo, so SetCurSel and GetCurSel act on that control.
  m_pattern.SubclassDlgItem(kPatternList, this);
  const int p = ScreenPixels(8);
  if (auto* box = GetDlgItemAs<QComboBox>(kPatternList)) {
    box->clear();
    box->setIconSize(QSize(60, p + 5));
    // Seven entries. Index 6 is kUserDefined, the entry Refresh selects for DrawPen::kUserDefined.
    for (int i = 0; i < 7; ++i) box->addItem(StyleSample(i, p + 5), DrawPen::kStyleNames[i]);
  }
  m_pattern.SetCurSel(0);
  OnPaintPicture(kScreenSample, [this](QPainter& painter) { PaintSample(painter, false); });
  OnPaintPicture(kPrintSample, [this](QPainter& painter) { PaintSample(painter, true); });
  Refresh();
  return true;
}

void PenTabDlg::OnOK() {
  m_table.CopyFrom(&m_copy);
  EndDialog(ui::IDOK);
}

void PenTabDlg::OnSelect() {
  const int i = Selection();
  m_current = i >= 0 ? m_copy.Pen(i) : nullptr;
  Refresh();
}

int PenTabDlg::PatternChoice() const { return m_pattern.GetCurSel(); }

void PenTabDlg::OnPattern() {
  const int choice = PatternChoice();
  // Entry 6 stores DrawPen::kUserDefined; any other entry stores its index as the style.
  if (m_current && choice >= 0) m_current->Style(choice == kUserDefined ? DrawPen::kUserDefined : choice);
  Refresh();
}

void PenTabDlg::OnRunsDone() {
  // Run text is read only for a user-defined pattern, and not while Refresh itself writes the
  // edit.
  if (m_refreshing || PatternChoice() != kUserDefined) return;
  m_runCount = ParseRuns(ui::GetDlgItemText(this, kRunEdit), m_runs);
  // The pen takes all 20 lengths, including the zeros after the ones read.
  if (m_current) m_current->Pattern(m_runs.data());
  Refresh();
}

void PenTabDlg::OnWidth(bool fromTyping) {
  if (m_refreshing) return;
  const std::string text = ui::GetDlgItemText(this, kWidthEdit);
  long value = 0;
  try {
    // stol reads a leading number ("12mm" gives 12). It throws when there is no number or the
    // number is out of range, and that counts as 0.
    value = std::stol(text);
  } catch (const std::exception&) {
    value = 0;  // unreadable text
  }
  if (value < 0) {
    // A negative width is refused with a message, leaving the pen and controls unchanged.
    sys::MessageBox(kNegativeWidth, sys::MB_OK);
    return;
  }
  // Example: 250 is stored as 100.
  if (m_current) m_current->Width(static_cast<int>(std::min<long>(value, kMaxWidth)));
  // While typing, Refresh leaves the width text alone so it is not rewritten under the caret.
  Refresh(fromTyping);
}

void PenTabDlg::Change(bool screen) {
  if (!m_current) return;
  // c starts as the current colour, and the pen changes only when the picker accepts.
  draw::COLORREF c = screen ? m_current->ScrColor() : m_current->PrnColor();
  if (PickColor(m_current->Name() + (screen ? ": Screen Color" : ": Print Color"), c)) {
    if (screen) m_current->ScrColor(c);
    else m_current->PrnColor(c);
  }
  Refresh();
}

void PenTabDlg::Refresh(bool fromTyping) {
  m_refreshing = true;
  ShowName(m_current ? m_current->Name() : "");
  if (m_current) {
    const int style = m_current->Style();
    // Styles 0 to 5 select their own entry. DrawPen::kUserDefined selects entry 6, and any other
    // style leaves the selection as it was.
    if (style >= 0 && style < kUserDefined) m_pattern.SetCurSel(style);
    else if (style == DrawPen::kUserDefined) m_pattern.SetCurSel(kUserDefined);
  } else {
    m_pattern.SetCurSel(-1);
  }
  if (!fromTyping) ui::SetDlgItemText(this, kWidthEdit, m_current ? std::to_string(m_current->Width()) : "");
  // The run text comes from m_runs, the last text parsed, and not from the pen. Example: runs {10,
  // 5, 20} with a count of 3 show "10,5,20".
  if (PatternChoice() == kUserDefined) {
    std::string runs;
    for (int i = 0; i < m_runCount; ++i) runs += (i ? "," : "") + std::to_string(m_runs[static_cast<std::size_t>(i)]);
    ui::SetDlgItemText(this, kRunEdit, runs);
  }
  // Lowered before the repaint, since painting raises no edit notifications.
  m_refreshing = false;
  RepaintPictures({kScreenSample, kPrintSample});
}

// The sample area is the picture less 3 pixels on every side: a line
// across its middle, in the printer colour for the print sample.
void PenTabDlg::PaintSample(QPainter& p, bool print) {
  const QRect area = p.window().adjusted(3, 3, -3, -3);
  p.fillRect(area, Qt::white);
  if (!m_current) return;
  // Keeps the pen's line inside the white area, off the picture's border.
  p.setClipRect(area);
  draw::QtDC dc(p);
  const draw::COLORREF screen = m_current->ScrColor();
  // The pen is drawn in its printer colour by lending it as the screen colour, and the swap is
  // undone at the end.
  if (print) m_current->ScrColor(m_current->PrnColor());
  m_current->SetPrinter(0);
  m_current->OpenOn(&dc, 1000);
  const int middle = (area.top() + area.bottom()) / 2;
  m_current->MoveTo(area.left() + 3, middle);
  m_current->LineTo(area.right() - 3, middle);
  m_current->Close();
  m_current->ScrColor(screen);
}
