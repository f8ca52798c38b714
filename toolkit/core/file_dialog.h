#pragma once
// The system's open and save dialogs with a filter text in the program's '|' form
// ("Pictures|*.jpg;*.png|All files|*.*|"). Every open, save, import and export choice
// goes through it. The object can be shown repeatedly; each DoModal makes a new name
// buffer, which lives until the next DoModal or the object's end.
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/core/dialog.h"

namespace Window {

class cFileDialog : public cDialog {
 public:
  static constexpr std::uint32_t kAllowMultiSelect = 0x200;  // OFN_ALLOWMULTISELECT
  static constexpr std::uint32_t kSingleBufferUnits = 260;
  static constexpr std::uint32_t kMultiBufferUnits = 26000;

  // The default extension and initial directory are referenced (the caller keeps them
  // alive); the filter text and the initial path are copied.
  cFileDialog(bool open, const char16_t* initialPath, const char16_t* defaultExtension,
              const char16_t* initialDirectory, std::uint32_t flags, const char16_t* filter,
              std::uint32_t filterIndex);
  ~cFileDialog() override;

  // 1 (IDOK) when the user chose, 2 (IDCANCEL) when cancelled or when the dialog
  // failed. The buffer starts with the path (its file name only, or nothing, when the
  // whole path does not fit); afterwards the path is the buffer's text either way.
  LResult DoModal(cWindow* owner);

  // After DoModal: the chosen path (single selection) ...
  const std::u16string& GetPath() const { return m_path; }
  // ... or the whole buffer for a multiple selection: the folder, then NUL-separated
  // names, as the system writes it; null before the first DoModal.
  const char16_t* GetBuffer() const { return m_buffer.get(); }
  std::uint32_t GetBufferSize() const;
  // The filter the user chose (1-based), or the given one.
  std::uint32_t GetFilterIndex() const;
  // The NUL-separated filter list handed to the system (with its two final NULs).
  const std::u16string& GetFilterList() const { return m_filter; }
  bool IsOpen() const { return m_open != 0; }
  // The dialog's caption; empty (the system's "Open" or "Save As") unless set.
  void SetTitle(const char16_t* title) { m_title = title ? title : u""; }

 private:
  // The system's OPENFILENAMEW record (152 bytes), kept opaque here.
  alignas(8) std::uint8_t m_record[152];
  std::u16string m_filter;
  std::u16string m_path;
  std::u16string m_title;
  std::uint8_t m_open = 1;
  std::unique_ptr<char16_t[]> m_buffer;
};

}  // namespace Window
