#pragma once
// The save-type file dialog that asks where a new database goes: its OK
// button reads "Create" and its file-type label "Create as type".  The
// caller chooses the options, filter and title.

#include <string>

#include "platform/ui/FileDialog.h"

class CCreateDBDlg : public ui::FileDialog {
 public:
  static constexpr const char* kOkText = "Create";
  static constexpr const char* kTypeLabel = "Create as type";

  CCreateDBDlg(std::string defaultExt, unsigned flags, std::string filter, QWidget* parent = nullptr)
      : ui::FileDialog(false, std::move(defaultExt), {}, flags, std::move(filter), parent) {
    SetOkText(kOkText);
    SetTypeLabel(kTypeLabel);
  }
};
