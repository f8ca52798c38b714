#pragma once
// Help > About: banner, icon, name, version, copyright line, product link and
// the update, support and credits buttons; and the credits dialog.
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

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

// Runs the About dialog over the owner.
void RunAboutDialog(Window::cWindow* owner);
