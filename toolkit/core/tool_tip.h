#pragma once
// The shared system tool tip that dialogs, tool windows, lists and trees register
// their controls with.
#include "toolkit/core/window.h"

namespace Window {

class cToolTip : public cCommonControl {
 public:
  const char16_t* GetClassName() const override { return u"tooltips_class32"; }
  // A topmost pop-up owned by the window (none allowed), tips at most 300 pixels wide.
  bool Create(cWindow* owner);
};

}  // namespace Window
