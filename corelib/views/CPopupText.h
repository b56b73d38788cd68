#pragma once
// The popup that shows one text in the tool-tip colours, sized to the
// text, shown at once or after a delay (timer 1) and never activated: the
// window framework's popup text, under the name the windows of the system
// use for it.

#include "platform/ui/PopupText.h"

using CPopupText = ui::PopupText;
