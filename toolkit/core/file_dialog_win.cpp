#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "toolkit/core/file_dialog.h"
#include "toolkit/core/file_filter.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

namespace {

static_assert(sizeof(OPENFILENAMEW) == 152, "the open-file record the system reads");

OPENFILENAMEW& Record(std::uint8_t* bytes) { return *reinterpret_cast<OPENFILENAMEW*>(bytes); }
const OPENFILENAMEW& Record(const std::uint8_t* bytes) { return *reinterpret_cast<const OPENFILENAMEW*>(bytes); }

// The system puts its file dialog where it likes (under Wine at the screen's top-left
// corner, over the main window's menu bar). While the call runs, a hook catches the
// dialog's first activation and centres it on the owner's main window, inside the work
// area of that window's monitor.
thread_local HWND t_centreOn = nullptr;
thread_local HHOOK t_centreHook = nullptr;
thread_local HWND t_centred = nullptr;

bool IsDialogClass(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) > 0 && wcscmp(name, L"#32770") == 0;
}

void Centre(HWND dialog, HWND on) {
  RECT main{}, own{};
  GetWindowRect(on, &main);
  GetWindowRect(dialog, &own);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(on, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  const LONG left = std::max(work.left, std::min((main.left + main.right - width) / 2, work.right - width));
  const LONG top = std::max(work.top, std::min((main.top + main.bottom - height) / 2, work.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog still takes its final size after it first activates: once its messages so
// far are handled, it is centred again with that size.
void CALLBACK CentreAgain(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (t_centred && IsWindow(t_centred)) Centre(t_centred, GetAncestor(t_centred, GA_ROOTOWNER));
  t_centred = nullptr;
}

LRESULT CALLBACK CentreOnActivate(int code, WPARAM wParam, LPARAM lParam) {
  HWND dialog = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && t_centreOn && IsDialogClass(dialog) && GetAncestor(dialog, GA_ROOTOWNER) == t_centreOn) {
    Centre(dialog, t_centreOn);
    t_centreOn = nullptr;  // once: the user may move it afterwards
    t_centred = dialog;
    SetTimer(nullptr, 0, 0, CentreAgain);
  }
  return CallNextHookEx(t_centreHook, code, wParam, lParam);
}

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
  record.lpstrTitle = m_title.empty() ? nullptr : reinterpret_cast<const wchar_t*>(m_title.c_str());
  HWND main = record.hwndOwner ? GetAncestor(record.hwndOwner, GA_ROOTOWNER) : nullptr;
  HHOOK hook = nullptr;
  if (main && !t_centreHook) {
    hook = SetWindowsHookExW(WH_CBT, CentreOnActivate, nullptr, GetCurrentThreadId());
    t_centreHook = hook;
    t_centreOn = hook ? main : nullptr;
  }
  const BOOL chosen = m_open ? GetOpenFileNameW(&record) : GetSaveFileNameW(&record);
  if (hook) {
    UnhookWindowsHookEx(hook);
    t_centreHook = nullptr;
    t_centreOn = nullptr;
    t_centred = nullptr;
  }
  m_buffer[units - 1] = u'\0';
  m_path.assign(m_buffer.get());
  return chosen ? IDOK : IDCANCEL;
}

}  // namespace Window
