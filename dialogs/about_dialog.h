#pragma once
// Help > About: banner, icon, name, version, copyright line, product link and
// the update, support and credits buttons; and the credits dialog.
#include "foundation/wide_string.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

namespace GDI {
class cPictureDC;
}
namespace Painter {
class cPicture;
}

class cAboutDialog : public Window::cDialog {
 public:
  cAboutDialog();
  ~cAboutDialog() override;
  void UpdateTexts() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnInitDialog() override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;

  // The product link's target, an http or https address, or empty.
  const std::u16string& LinkTarget() const { return m_link; }

 private:
  void ShowCopyrightDialog();
  void RefreshButtons();

  Window::cResizedPictureStatic m_banner;
  Window::cStatic m_version;
  Window::cLinkStatic m_linkStatic;
  Window::cButton m_ok;
  std::u16string m_link;
};

class cCopyrightDialog : public Window::cDialog {
 public:
  void UpdateTexts() override;
  bool OnInitDialog() override;
};

// "ver. <major>.<minor>" from the version resource (the language module's first, else
// the program's); empty when neither can be read.
Container::cWideString BannerVersionText();
// Draws the text on the product banner's version plate (bitmap 1299: dark grey,
// 20 pixels high, from (335, 110)) through GDI, which leaves the alpha bytes as
// they were; the start-up picture and the about box show the version there.
void DrawBannerVersion(GDI::cPictureDC& banner, const Container::cWideString& text);
// The same on a banner picture, which stays opaque.
void WriteBannerVersion(Painter::cPicture& banner, const Container::cWideString& text);

// Runs the About dialog over the owner.
void RunAboutDialog(Window::cWindow* owner);
