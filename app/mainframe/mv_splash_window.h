#pragma once
// The program's start-up picture: the toolkit's splash with the product version
// written on it ("ver. 1.2").
#include "foundation/wide_string.h"
#include "toolkit/frames/splash_window.h"

class cMvSplashWindow : public Window::cSplashWindow {
 public:
  // The text drawn at (335, 110) of the picture; empty draws nothing.
  Container::cWideString versionText;
  bool OnPaint() override;
};

// "ver. <major>.<minor>" from the version resource (the language module's first, else
// the program's); empty when neither can be read.
Container::cWideString SplashVersionText();
