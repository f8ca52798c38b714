/*
 * Keeps one thumbnail box stretched over the whole client area of a dialog, and hides the dialog
 * when it is closed.
 */
#include <windows.h>

#include "browser/viewer/thumbnail_dialog.h"

cThumbnailDialog::cThumbnailDialog() = default;
cThumbnailDialog::~cThumbnailDialog() { m_picture.Free(); }

bool cThumbnailDialog::OnInitDialog() {
  m_box.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(), m_handle, kBoxId, nullptr);
  cDialog::OnInitDialog();
  RECT client = {};
  GetClientRect(m_handle, &client);
  // The box was created with an empty rectangle, so it gets its first size here.
  if (m_box.GetHandle()) MoveWindow(m_box.GetHandle(), 0, 0, client.right, client.bottom, TRUE);
  return true;
}

void cThumbnailDialog::OnClose() {
  ShowWindow(m_handle, SW_HIDE);
  OnCancel();
}

void cThumbnailDialog::OnSize(std::uint32_t, int width, int height) {
  if (m_box.GetHandle()) MoveWindow(m_box.GetHandle(), 0, 0, width, height, TRUE);
}
