#pragma once
// A small modal question for a name: a caption, a prompt and the name to start from.
// OK hands back the name as typed (it may be empty); the callers decide what an
// empty name means. Layout names, preset names and folder names use it.
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/core/dialog.h"

class cRenameConfirmDialog : public Window::cDialog {
 public:
  cRenameConfirmDialog(std::int32_t captionId, std::int32_t promptId, std::u16string initialName);

  // Shows the dialog modally over the owner; true when it ended with OK, and
  // GetName() then holds the name.
  bool Run(Window::cWindow* owner);
  const std::u16string& GetName() const { return m_name; }
  std::int32_t GetCaptionId() const { return m_captionId; }
  std::int32_t GetPromptId() const { return m_promptId; }
  const std::u16string& GetInitialName() const { return m_initialName; }

  // Filled by tests that drive callers without a modal loop: it answers in place of
  // the user (true for OK, the name set); empty shows the dialog.
  using cAnswer = std::function<bool(const cRenameConfirmDialog& dialog, std::u16string& name)>;
  static cAnswer& Answer();

  bool OnInitDialog() override;
  void UpdateTexts() override;
  void OnOK() override;

 private:
  std::int32_t m_captionId;
  std::int32_t m_promptId;
  std::u16string m_initialName;
  std::u16string m_name;
};
