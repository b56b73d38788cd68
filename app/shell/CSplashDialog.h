#pragma once
// The splash picture shown while the program starts: dialog 180, a popup
// without caption or border that bitmap 169 fills, centred on the screen.
// The application makes it modeless and destroys it.

#include "platform/ui/Dialog.h"

class CSplashDialog : public ui::Dialog {
 public:
  explicit CSplashDialog(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
};
