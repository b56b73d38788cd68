#pragma once
// What the tests of the modelling library's dialogs share: a model
// document with a statistical model over a small working table, the
// database facade whose Models table lists submodels, and the user's
// actions on combo boxes, edits and lists that the framework reports as
// notifications.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/WorkingTable.h"
#include "corelib/views/TALVOModel.h"
#include <gtest/gtest.h>
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace dialog_testing {

// Four histories of the covariates Fe and Cu with changing readings, two
// ended by failures, one by a suspension and one open.
inline const std::vector<Rec> kHistories = {
    {0, 0, {1.0, 3.0}},  {0, 20, {1.5, 2.0}},  {0, 35, {2.5, 2.5}},  {0, 50, {2.0, 1.0}}, {100, 70, {3.0, 0.5}},
    {0, 5, {0.5, 4.0}},  {0, 40, {1.0, 3.5}},  {1, 90, {1.2, 3.0}},  {0, 0, {2.0, 1.0}},  {0, 30, {2.8, 1.5}},
    {100, 45, {3.5, 1.0}}, {0, 10, {0.2, 2.0}}, {0, 60, {0.4, 2.2}}, {100, 110, {0.9, 2.6}}, {0, 0, {1.1, 1.1}},
    {0, 25, {1.3, 1.9}}, {0, 50, {1.6, 2.1}},
};

// `histories` histories of Fe and Cu, inspected every 10 units of age, Fe
// rising and Cu wandering; every third history is suspended, the others
// fail.  Deterministic.
inline std::vector<Rec> Fleet(int histories) {
  std::vector<Rec> records;
  unsigned state = 12345;
  const auto uniform = [&state] {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int h = 0; h < histories; ++h) {
    double fe = 2 * uniform(), cu = 1 + 3 * uniform();
    const int steps = 3 + static_cast<int>(5 * uniform());
    for (int k = 0; k < steps; ++k) {
      records.push_back({0, 10.0 * k, {fe, cu}});
      fe += uniform();
      cu += uniform() - 0.5;
    }
    records.push_back({h % 3 == 0 ? 1.0 : 100.0, 10.0 * steps, {fe, cu}});
  }
  return records;
}

// A model document "Pumps" (submodel "Base") of `type` whose statistical
// model works on a table of the covariates Fe (column 4) and Cu (column 5)
// over `records`.
struct ModelFixture {
  explicit ModelFixture(unsigned char type = kPHMComplete, const std::vector<Rec>& records = kHistories) {
    document.SetModelName("Pumps");
    document.SetSubmodelName("Base", " ");
    document.SetModelType(type);
    document.SetStatModel(std::make_unique<StatModel>());
    model = document.GetStatModel();
    model->UseBinTable(WriteWorkingTable({"Fe", "Cu"}, records));
  }
  // Defines the covariates of `columns`.
  bool Define(std::vector<int> columns) {
    return model->Define(1, 0, columns.data(), static_cast<int>(columns.size())) == 1;
  }
  TALVOModel document;
  StatModel* model = nullptr;
};

// A copy of the modelling template whose Models table holds the submodels
// of "Pumps" with their comments.
struct StoredSubmodels {
  explicit StoredSubmodels(const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [name, comment] : rows)
      data_testing::Exec(facade, "INSERT INTO Models (Model, SubModel, SubDescription) VALUES ('Pumps', '" + name +
                                     "', '" + comment + "')");
  }
  data_testing::TestDataBase facade{data_testing::NewTemplateCopy()};
};

// Runs `open` (which shows the modal dialog of template `id`) and `act` on
// the dialog of class D once it is up.
template <class D, class Open>
auto WithDialog(unsigned id, std::function<void(D&)> act, Open open) {
  const uitest::OnModal onModal(id, [act](QDialog& up) { act(dynamic_cast<D&>(up)); });
  return open();
}

// The user picks row `index` of combo box `id`.
inline void Pick(QWidget* form, unsigned id, int index) {
  auto* box = ui::GetDlgItemAs<QComboBox>(form, id);
  ASSERT_NE(box, nullptr) << id;
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// The user types `text` into the edit field of combo box `id`.
inline void TypeInCombo(QWidget* form, unsigned id, const std::string& text) {
  auto* box = ui::GetDlgItemAs<QComboBox>(form, id);
  ASSERT_TRUE(box && box->lineEdit()) << id;
  box->lineEdit()->setText(QString::fromStdString(text));
  emit box->lineEdit()->textEdited(box->lineEdit()->text());
}

// The texts of combo box or list box `id`, in order.
inline std::vector<std::string> Items(const QWidget* form, unsigned id) {
  std::vector<std::string> items;
  if (auto* box = ui::GetDlgItemAs<QComboBox>(form, id))
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  if (auto* list = ui::GetDlgItemAs<QListWidget>(form, id))
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// The selected row of a combo box or list box; -1 for none.
inline int Selected(const QWidget* form, unsigned id) {
  if (auto* box = ui::GetDlgItemAs<QComboBox>(form, id)) return box->currentIndex();
  if (auto* list = ui::GetDlgItemAs<QListWidget>(form, id)) return list->currentRow();
  return -2;
}

// The user selects row `row` of list box `id` (a double click when asked).
inline void SelectRow(QWidget* form, unsigned id, int row, bool doubleClick = false) {
  auto* list = ui::GetDlgItemAs<QListWidget>(form, id);
  ASSERT_NE(list, nullptr) << id;
  list->setCurrentRow(row);
  if (doubleClick) emit list->itemDoubleClicked(list->item(row));
}

// The user leaves edit `id` (its kill-focus notification).
inline void LeaveEdit(QWidget* form, unsigned id) {
  QWidget* edit = ui::GetDlgItem(form, id);
  ASSERT_NE(edit, nullptr) << id;
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(edit, &out);
}

inline bool Visible(const QWidget* form, unsigned id) {
  const QWidget* w = ui::GetDlgItem(form, id);
  return w && w->isVisibleTo(form->window());
}
inline bool Enabled(const QWidget* form, unsigned id) {
  const QWidget* w = ui::GetDlgItem(form, id);
  return w && w->isEnabled();
}

}  // namespace dialog_testing
