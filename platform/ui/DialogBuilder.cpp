/*
 * Turns a dialog template into child widgets: DialogUnits converts template coordinates to pixels
 * from a font, Make picks a widget per control kind, and BuildControls places each control, gives
 * it its id, group mark, buddy and radio behaviour, then lowers group boxes, frames and pictures.
 * Custom kinds go through a registry keyed by class name, which the RegisterControlClass functions
 * fill. Radio groups are found among the parent's children by the group-start property. The tab
 * stop helpers use the same dialog units, from the edit's own font.
 */
#include "platform/ui/DialogBuilder.h"

#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <QTextOption>

#include "platform/draw/Font.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ItemSearch.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SimpleComboBox.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TreeCtrl.h"

namespace ui {

namespace {

const char* const kGroupStart = "ui_group";

std::map<std::string, TemplateControlFactory>& Factories() {
  // The map is made on first use, so registrations made during static initialisation of other code
  // find it ready.
  static std::map<std::string, TemplateControlFactory> factories;
  return factories;
}

// Multiplies in 64 bits and rounds to nearest: MulDiv(10, 7, 4) is (70 + 2) / 4 = 18.
int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

// A multi-line edit that shows whole lines only: the part of its height
// below the last whole line stays empty (it scrolls by lines, so the last
// line, scrolled to, shows whole too).
class MultiLineEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QPlainTextEdit::resizeEvent(event);
    const int line = fontMetrics().lineSpacing();
    const int height = viewport()->height() + m_remainder - static_cast<int>(document()->documentMargin());
    const int remainder = line > 0 && height > line ? height % line : 0;
    // An unchanged remainder returns here, which ends the resize that setViewportMargins triggers
    // instead of looping.
    if (remainder == m_remainder) return;
    m_remainder = remainder;
    setViewportMargins(0, 0, 0, remainder);
  }

 private:
  int m_remainder = 0;
};

QWidget* MakeEdit(const ControlTemplate& c, QWidget* parent) {
  if (c.style & cs::kMultiLine) {
    auto* e = new MultiLineEdit(parent);
    e->setBackgroundRole(QPalette::Base);
    // Horizontal scrolling means lines do not wrap; otherwise they wrap at the widget width.
    e->setLineWrapMode((c.style & cs::kHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    e->setReadOnly(c.style & cs::kReadOnly);
    e->setPlainText(QString::fromStdString(c.text));
    // Empty stops give the default of kDefaultTabStop dialog units.
    SetEditTabStops(e, {});
    return e;
  }
  auto* e = new QLineEdit(QString::fromStdString(c.text), parent);
  e->setReadOnly(c.style & cs::kReadOnly);
  if (c.style & cs::kPassword) e->setEchoMode(QLineEdit::Password);
  if (c.style & cs::kNumber)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  return e;
}

QWidget* MakeList(const ControlTemplate& c, QWidget* parent) {
  auto* l = new ListBoxControl(parent);
  l->SetMultiColumn(c.style & cs::kMultiColumn);
  l->SetUseTabStops(c.style & cs::kUseTabStops);
  l->setSelectionMode((c.style & cs::kExtendedSel)   ? QAbstractItemView::ExtendedSelection
                      : (c.style & cs::kMultipleSel) ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
  // The sort style is stored as a property for code that fills the list; the widget itself does
  // not sort here.
  l->setProperty(kSortedProperty, (c.style & cs::kSort) != 0);
  return l;
}

QWidget* MakeCombo(const ControlTemplate& c, QWidget* parent) {
  QComboBox* b = (c.style & cs::kSimple) ? new SimpleComboBox(parent) : new QComboBox(parent);
  b->setEditable(!(c.style & cs::kDropDownList));
  b->setInsertPolicy(QComboBox::NoInsert);
  b->setProperty(kSortedProperty, (c.style & cs::kSort) != 0);
  return b;
}

QWidget* MakeListView(const ControlTemplate& c, QWidget* parent) {
  auto* l = new ListCtrl(parent);
  l->SetView((c.style & cs::kReport)      ? LVS_REPORT
             : (c.style & cs::kSmallIcon) ? LVS_SMALLICON
             : (c.style & cs::kList)      ? LVS_LIST
                                          : LVS_ICON);
  l->SetSingleSelection(c.style & cs::kSingleSel);
  l->SetEditLabels(c.style & cs::kEditLabels);
  if (c.style & cs::kNoColumnHeader) l->GetHeaderCtrl()->hide();
  return l;
}

QWidget* MakeTree(const ControlTemplate& c, QWidget* parent) {
  auto* t = new TreeCtrl(parent);
  t->SetEditLabels(c.style & cs::kEditLabels);
  t->SetLinesAtRoot(c.style & cs::kLinesAtRoot);
  return t;
}

QWidget* MakePicture(const ControlTemplate& c, QWidget* parent) {
  auto* l = new QLabel(parent);
  const QImage image = Resources::LoadPicture(c.image);
  if (!image.isNull()) l->setPixmap(QPixmap::fromImage(image));
  return l;
}

QWidget* MakeButton(const ControlTemplate& c, QWidget* parent) {
  auto* b = new QPushButton(QString::fromStdString(c.text), parent);
  // Auto-default is off so that focusing a button never makes it the default; only a DefButton
  // template is default.
  b->setAutoDefault(false);
  if (c.kind == ControlKind::DefButton) b->setDefault(true);
  if (c.style & cs::kIconButton) {
    const QImage image = Resources::LoadPicture(c.image);
    if (!image.isNull()) {
      b->setIcon(QIcon(QPixmap::fromImage(image)));
      // The text is cleared only when the picture loaded, so a missing image still leaves a
      // labelled button.
      b->setText(QString());
    }
  }
  return b;
}

QWidget* Make(const ControlTemplate& c, QWidget* parent, std::string* failedClass) {
  switch (c.kind) {
    case ControlKind::Static: {
      auto* l = new QLabel(QString::fromStdString(c.text), parent);
      l->setAlignment((c.style & cs::kCenter) ? Qt::AlignHCenter | Qt::AlignTop
                      : (c.style & cs::kRight) ? Qt::AlignRight | Qt::AlignTop
                                               : Qt::AlignLeft | Qt::AlignTop);
      l->setWordWrap(true);
      if (c.style & cs::kSunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return l;
    }
    case ControlKind::GroupBox: return new QGroupBox(QString::fromStdString(c.text), parent);
    case ControlKind::Frame: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(((c.style & cs::kSunken) ? QFrame::Panel | QFrame::Sunken : QFrame::Box) | QFrame::Plain);
      return f;
    }
    case ControlKind::Picture: return MakePicture(c, parent);
    case ControlKind::Button:
    case ControlKind::DefButton: return MakeButton(c, parent);
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(QString::fromStdString(c.text), parent);
      b->setTristate(c.style & cs::kTriState);
      return b;
    }
    case ControlKind::Radio: {
      auto* b = new QRadioButton(QString::fromStdString(c.text), parent);
      // Qt exclusivity would span every radio button of the parent; RadioGroup and the click
      // handler in BuildControls keep template groups instead.
      b->setAutoExclusive(false);
      return b;
    }
    case ControlKind::Edit: return MakeEdit(c, parent);
    case ControlKind::ComboBox: return MakeCombo(c, parent);
    case ControlKind::ListBox: return MakeList(c, parent);
    case ControlKind::ListView: return MakeListView(c, parent);
    case ControlKind::TreeView: return MakeTree(c, parent);
    case ControlKind::Progress: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      return p;
    }
    case ControlKind::Spin: {
      auto* s = new SpinButtonCtrl(parent);
      s->SetBuddyInt(c.style & cs::kSetBuddyInt);
      s->SetArrowKeys(c.style & cs::kArrowKeys);
      return s;
    }
    case ControlKind::Custom: {
      auto it = Factories().find(c.className);
      // A class registered with a null factory counts as unknown, and so does one whose factory
      // returns null.
      QWidget* w = it != Factories().end() && it->second ? it->second(parent, c) : nullptr;
      if (!w && failedClass) *failedClass = c.className;
      return w;
    }
  }
  // Reached only for a kind the switch does not list; BuildControls then fails without a class
  // name.
  return nullptr;
}

bool IsRadio(QObject* o) { return qobject_cast<QRadioButton*>(o) != nullptr; }

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The advance of the 52 letters divided by 26 is twice the average width; adding 1 and halving
  // rounds it. An advance of 364 gives 14, then (14 + 1) / 2 = 7.
  m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  m_baseY = metrics.height();
}

int DialogUnits::X(int du) const { return MulDiv(du, m_baseX, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, m_baseY, 8); }

void RegisterControlClass(const std::string& className, ControlFactory factory) {
  if (!factory) {
    // The name stays registered with no factory, so Make refuses it just as it refuses an unknown
    // class.
    Factories()[className] = nullptr;
    return;
  }
  // The plain factory is wrapped so that every entry has the template-reading signature; the
  // template is ignored.
  Factories()[className] = [factory = std::move(factory)](QWidget* parent, const ControlTemplate&) {
    return factory(parent);
  };
}

void RegisterControlClass(const std::string& className, TemplateControlFactory factory) {
  Factories()[className] = std::move(factory);
}

void UnregisterControlClass(const std::string& className) { Factories().erase(className); }

void SetGroupStart(QWidget* control, bool start) { control->setProperty(kGroupStart, start); }

std::vector<QAbstractButton*> RadioGroup(QAbstractButton* radio) {
  std::vector<QAbstractButton*> group;
  if (!radio || !radio->parent()) return group;
  const QObjectList& siblings = radio->parent()->children();
  qsizetype at = siblings.indexOf(radio);
  auto starts = [](QObject* o) { return o->property(kGroupStart).toBool(); };
  // Back to the first radio button of the group.
  while (at > 0 && !starts(siblings[at]) && IsRadio(siblings[at - 1])) --at;
  for (qsizetype i = at; i < siblings.size() && IsRadio(siblings[i]); ++i) {
    // A later group start ends this group; a non-radio sibling ends it through the loop condition.
    if (i > at && starts(siblings[i])) break;
    group.push_back(static_cast<QAbstractButton*>(siblings[i]));
  }
  return group;
}

QFont TemplateFont(const DialogTemplate& t) {
  if (t.font.empty()) return QApplication::font();
  QFont font(QString::fromStdString(draw::MapFace(t.font)));
  // A missing or zero point size falls back to 8 points.
  font.setPointSize(t.pointSize > 0 ? t.pointSize : 8);
  return font;
}

std::vector<int> TabStopPositions(const std::vector<int>& dialogUnits, const DialogUnits& units, int width) {
  std::vector<int> out;
  if (dialogUnits.size() == 1) {
    const int step = units.X(dialogUnits.front());
    // The step > 0 test stops a zero or negative value from looping forever. With 32 units and
    // base 7, the step is 56, giving 56, 112, ... up to width.
    for (int at = step; step > 0 && at <= width; at += step) out.push_back(at);
    return out;
  }
  for (int du : dialogUnits)
    if (const int at = units.X(du); at > 0 && at <= width) out.push_back(at);
  return out;
}

void SetEditTabStops(QPlainTextEdit* edit, const std::vector<int>& dialogUnits) {
  if (!edit) return;
  const DialogUnits units(edit->font());
  QTextOption option = edit->document()->defaultTextOption();
  if (dialogUnits.size() <= 1) {
    // Explicit stops are cleared because they would otherwise override the single repeating
    // distance.
    option.setTabs({});
    option.setTabStopDistance(units.X(dialogUnits.empty() ? kDefaultTabStop : dialogUnits.front()));
  } else {
    QList<QTextOption::Tab> tabs;
    for (int du : dialogUnits) tabs << QTextOption::Tab(units.X(du), QTextOption::LeftTab);
    option.setTabs(tabs);
  }
  edit->document()->setDefaultTextOption(option);
}

QSize TemplateSize(const DialogTemplate& t, const DialogUnits& units) {
  return QSize(units.X(t.cx), units.Y(t.cy));
}

bool BuildControls(QWidget* parent, const DialogTemplate& t, const DialogUnits& units, std::string* failedClass) {
  std::vector<QWidget*> behind;
  QWidget* previous = nullptr;
  QLabel* pendingLabel = nullptr;
  for (const ControlTemplate& c : t.controls) {
    QWidget* w = Make(c, parent, failedClass);
    if (!w) return false;
    QRect r = units.Map(c.x, c.y, c.cx, c.cy);
    // A drop-down's template height is that of its open list.
    if (c.kind == ControlKind::ComboBox && !(c.style & cs::kSimple)) r.setHeight(w->sizeHint().height());
    w->setGeometry(r);
    if (c.id != 0 && c.id != IDC_STATIC) SetControlId(w, c.id);
    // Every non-radio control is marked as a start, so it ends any radio group before it.
    SetGroupStart(w, (c.style & cs::kGroup) || c.kind != ControlKind::Radio);
    if (c.style & cs::kDisabled) w->setEnabled(false);
    if (c.style & cs::kHidden) w->hide();
    if (auto* spin = dynamic_cast<SpinButtonCtrl*>(w); spin && (c.style & cs::kAutoBuddy) && previous)
      spin->SetBuddy(previous);
    if (auto* radio = qobject_cast<QRadioButton*>(w))
      QObject::connect(radio, &QRadioButton::clicked, radio, [radio] {
        for (QAbstractButton* other : RadioGroup(radio)) other->setChecked(other == radio);
      });
    // A label's mnemonic moves the focus to the control that follows it.
    if (pendingLabel && c.kind != ControlKind::Static && c.kind != ControlKind::GroupBox) {
      pendingLabel->setBuddy(w);
      pendingLabel = nullptr;
    }
    if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == ControlKind::Static && c.text.find('&') != std::string::npos)
      pendingLabel = label;
    if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame || c.kind == ControlKind::Picture)
      behind.push_back(w);
    previous = w;
  }
  // Later children are drawn on top, so boxes, frames and pictures are lowered to keep them behind
  // the controls they enclose.
  for (QWidget* w : behind) w->lower();
  return true;
}

}  // namespace ui
