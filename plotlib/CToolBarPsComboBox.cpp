/*
 * Builds the viewer toolbar's buttons from a toolbar resource. Each non-zero id becomes an action
 * whose text and tooltip are the second part of the id's string resource, or the id itself when
 * that part is empty. Its icon is the matching slice of the bitmap strip, and an id of 0 becomes a
 * separator. The three combo boxes are created hidden as children of the toolbar. LoadButtons
 * calls AddButtons and then connects each action to send its stored id.
 */
#include "plotlib/CToolBarPsComboBox.h"

#include <string>

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/ui/Resources.h"

CToolBarPsComboBox::CToolBarPsComboBox(QWidget* parent) : QToolBar(parent) {
  for (QComboBox*& box : m_comboBox) {
    box = new QComboBox(this);
    box->hide();
  }
}

CToolBarPsComboBox::~CToolBarPsComboBox() = default;

bool CToolBarPsComboBox::AddButtons(unsigned resourceId, const unsigned* buttons, int count) {
  const ui::ToolBarResource* res = ui::Resources::FindToolBar(resourceId);
  if (!res) return false;
  setIconSize(QSize(res->buttonWidth, res->buttonHeight));
  const QImage strip = ui::Resources::LoadImage(resourceId);
  int image = 0;
  // image counts buttons only, not separators, so the n-th button takes the n-th slice: with
  // 16-wide buttons the third takes x 32 to 47. Once the strip is too narrow, the remaining
  // buttons get no icon.
  for (int i = 0; buttons && i < count; ++i) {
    const unsigned id = buttons[i];
    if (id == 0) {
      addSeparator();
      continue;
    }
    const std::string tip = ui::StringPart(ui::loadString(id), 1);
    QAction* a = addAction(QString::fromStdString(tip.empty() ? std::to_string(id) : tip));
    if (!strip.isNull() && (image + 1) * res->buttonWidth <= strip.width())
      a->setIcon(QIcon(QPixmap::fromImage(strip.copy(image * res->buttonWidth, 0, res->buttonWidth, strip.height()))));
    ++image;
    a->setData(id);
    a->setToolTip(QString::fromStdString(tip));
  }
  return true;
}
