#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "toolkit/core/file_dialog.h"
#include "toolkit/core/file_filter.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

namespace {

static_assert(sizeof(OPENFILENAMEW) == 152, "the open-file record the system reads");

OPENFILENAMEW& Record(std::uint8_t* bytes) { return *reinterpret_cast<OPENFILENAMEW*>(bytes); }
const OPENFILENAMEW& Record(const std::uint8_t* bytes) { return *reinterpret_cast<const OPENFILENAMEW*>(bytes); }

}  // namespace

cFileDialog::cFileDialog(bool open, const char16_t* initialPath, const char16_t* defaultExtension,
                         const char16_t* initialDirectory, std::uint32_t flags, const char16_t* filter,
                         std::uint32_t filterIndex)
    : m_filter(ConvertFilterText(filter)), m_path(initialPath ? initialPath : u""), m_open(open ? 1 : 0) {
  std::memset(m_record, 0, sizeof(m_record));
  OPENFILENAMEW& record = Record(m_record);
  record.lStructSize = sizeof(OPENFILENAMEW);
  record.lpstrFilter = reinterpret_cast<const wchar_t*>(m_filter.c_str());
  record.nFilterIndex = filterIndex;
  record.nMaxFile = (flags & kAllowMultiSelect) ? kMultiBufferUnits : kSingleBufferUnits;
  record.lpstrInitialDir = reinterpret_cast<const wchar_t*>(initialDirectory);
  record.Flags = flags;
  record.lpstrDefExt = reinterpret_cast<const wchar_t*>(defaultExtension);
}

cFileDialog::~cFileDialog() = default;

std::uint32_t cFileDialog::GetBufferSize() const { return Record(m_record).nMaxFile; }
std::uint32_t cFileDialog::GetFilterIndex() const { return Record(m_record).nFilterIndex; }

LResult cFileDialog::DoModal(cWindow* owner) {
  OPENFILENAMEW& record = Record(m_record);
  record.hInstance = GetToolkitInstance();
  record.hwndOwner = owner ? owner->GetHandle() : nullptr;
  m_buffer.reset();
  const std::uint32_t units = record.nMaxFile;
  m_buffer = std::make_unique<char16_t[]>(units);
  // A path too long for the buffer starts the dialog with its file name, or empty.
  const std::u16string start = InitialFileBufferText(m_path, units);
  std::memcpy(m_buffer.get(), start.c_str(), (start.size() + 1) * sizeof(char16_t));
  record.lpstrFile = reinterpret_cast<wchar_t*>(m_buffer.get());
  const BOOL chosen = m_open ? GetOpenFileNameW(&record) : GetSaveFileNameW(&record);
  m_buffer[units - 1] = u'\0';
  m_path.assign(m_buffer.get());
  return chosen ? IDOK : IDCANCEL;
}

}  // namespace Window
