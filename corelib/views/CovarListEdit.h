#pragma once
// One value edit of a CovarValueList: the keys that move through the
// covariates go to the list, every other key to the edit.
//
//   Tab, Enter, Down     next covariate (Shift+Tab: the previous one)
//   Up                   previous covariate
//   Page Down / Page Up  five covariates on / back
//   Ctrl+Home / Ctrl+End the first / the last covariate

#include "platform/ui/Edit.h"

class CovarValueList;

class CovarListEdit : public ui::Edit {
 public:
  CovarListEdit() = default;
  ~CovarListEdit() override = default;

  // The list the edit belongs to (not owned); set by the list.
  void SetList(CovarValueList* list) { m_list = list; }

 protected:
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  CovarValueList* m_list = nullptr;
};
