// The batch panel of the tool attribute bar: the feature column and one
// section per feature, each writing its part of the job it shares.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "batch/batch_frame_win.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "document/text/text.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/tools/crop_tool.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "filters/core/catalogue.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_table.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/property_model.h"

namespace Morlaven {

namespace {

constexpr std::uint32_t kClicked = 0, kEditChanged = 0x300;
constexpr std::uint32_t kDropList = 0x213, kDropEdit = 0x212;
constexpr std::uint32_t kComboChosen = Window::cComboBox::kNotifyChosen;
constexpr std::uint32_t kComboTyped = Window::cComboBox::kNotifyEditChanged;
constexpr std::int32_t kRenameIds[cBatchJob::kNamePieces] = {IDC_RENAME_1, IDC_RENAME_2, IDC_RENAME_3, IDC_RENAME_4,
                                                            IDC_RENAME_5};
constexpr std::uint32_t kAddMenuBase = 0x7000;

cBatchPanel* g_panel = nullptr;

std::u16string Str(const Container::cWideString& s) { return s.IsEmpty() ? std::u16string() : std::u16string(s.c_str()); }

std::u16string UIText(std::int32_t id) {
  const char16_t* t = GetUIText(id);
  return t ? std::u16string(t) : std::u16string();
}

std::u16string KindName(std::int32_t kind) {
  const std::int32_t id = BatchRenameKindTextId(kind);
  return id ? UIText(id) : std::u16string();
}

void EnableControl(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}

std::u16string EditText(const Window::cWindow& w) {
  Container::cWideString text;
  w.GetText(text);
  return Str(text);
}

void SetWindowText16(Window::cWindow& w, const std::u16string& text) {
  if (w.GetHandle()) SetWindowTextW(w.GetHandle(), reinterpret_cast<LPCWSTR>(text.c_str()));
}

// A path put into a box too narrow for it shows its end, the folder it names, not the
// drive and the first folders every path shares.
void SetPathText(Window::cWindow& w, const std::u16string& text) {
  SetWindowText16(w, text);
  if (!w.GetHandle()) return;
  SendMessageW(w.GetHandle(), EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
  SendMessageW(w.GetHandle(), EM_SCROLLCARET, 0, 0);
}

cBatchDate Today() { return BatchFrameHooks().clock ? BatchFrameHooks().clock() : BatchLocalDate(); }

// The crop tool's rectangle is the job's; its changes show in the crop panel.
class cBatchCropLink : public cBatchCropJob {
 public:
  cRect GetCropRect() const override {
    if (!g_panel) return {};
    const cBatchJob& j = g_panel->GetJob();
    return {j.cropLeft, j.cropTop, j.cropRight, j.cropBottom};
  }
  void SetCropRect(const cRect& r) override {
    if (!g_panel) return;
    cBatchJob& j = g_panel->GetJob();
    j.cropLeft = r.left;
    j.cropTop = r.top;
    j.cropRight = r.right;
    j.cropBottom = r.bottom;
  }
  void ShowCropRect(const cRect& r) override {
    SetCropRect(r);
    if (g_panel) g_panel->crop.SetCropRect();
  }
};
cBatchCropLink g_cropLink;

}  // namespace

cBatchPanel* GetBatchPanel() { return g_panel; }

void InstallBatchFilterDialogHooks() {
  cFilterDialogHooks& hooks = FilterDialogHooks();
  hooks.findBatchPanel = [](const Window::cWindow& start) -> cBatchPanel* {
    HWND handle = HWND(start.GetHandle());
    for (HWND window = handle ? ::GetParent(handle) : nullptr; window; window = ::GetParent(window)) {
      Window::cWindow* object = Window::cWindow::FromHandle(window);
      if (!object) return nullptr;
      if (auto* panel = dynamic_cast<cBatchPanel*>(object)) return panel;
    }
    return nullptr;
  };
  // A change in the filter's settings dialog runs the sample of the panel it sits in again.
  hooks.batchRefresh = [](cFilterDialog& dialog) {
    cBatchPanel* panel = dialog.FindBatchPanel();
    if (!panel || panel->filter.ShownFilterDialog() != &dialog) return false;
    panel->filter.RefreshPreview();
    return true;
  };
}

// ---------------------------------------------------------------- base

// Hidden at first: the feature list decides which section shows.
bool cBatchAttrPanel::CreateIn(Window::cWindow* tree) { return Create(m_templateId, tree, WS_CHILD, 0); }

bool cBatchAttrPanel::OnInitDialog() {
  m_updating = true;
  CreateRows();
  const bool result = Window::cPropertyPanel::OnInitDialog();
  m_updating = false;
  if (job) Refresh(false);
  return result;
}

bool cBatchAttrPanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (job && !m_updating && OnRowCommand(id, code)) return true;
  return Window::cPropertyPanel::OnCommand(id, code, sender);
}

void cBatchAttrPanel::Relabel(Window::cLabeledProperty& row, std::int32_t textId) {
  row.labelId = textId;
  SetWindowText16(row.label, UIText(textId));
}

void cBatchAttrPanel::RefreshPreview() {
  if (!insertDocument || !job) return;
  if (BatchFrameHooks().batchFrameActive && !BatchFrameHooks().batchFrameActive()) return;
  cBatchFrame* frame = GetBatchFrame();
  if (!frame) return;
  cBatchDialog& dialog = frame->GetDialog();
  const Painter::cPicture* sample = dialog.SamplePicture();
  if (!sample) {
    dialog.ShowResult(nullptr);
    return;
  }
  Painter::cPicture result;
  job->Apply(result, *sample, &insertDocument->GetScene());
  insertDocument->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  dialog.ShowResult(&result);
}

// ---------------------------------------------------------------- resize

cBatchResizePanel::cBatchResizePanel() : cBatchAttrPanel(IDD_TOOL_BATCH_ATTR) {}

void cBatchResizePanel::CreateRows() {
  mode.Create(IDS_TYPE_, IDC_RESIZE_PRESET, kDropList, this);
  for (std::int32_t id : {IDS_BATCH_RESIZE_NONE, IDS_BATCH_RESIZE_WIDTH, IDS_BATCH_RESIZE_HEIGHT, IDS_BATCH_RESIZE_BOTH,
                          IDS_BATCH_RESIZE_LONGER_LENGTH, IDS_BATCH_RESIZE_SHORTER_LENGTH})
    mode.combo.AddItem(UIText(id).c_str());
  width.Create(IDC_STATIC_RESIZE_WIDTH, 41187, 0, Window::kNumberSpin, this);
  height.Create(IDC_STATIC_RESIZE_HEIGHT, 41186, 0, Window::kNumberSpin, this);
  width.box.SetRangeAndValue(1, 10000, 800);
  height.box.SetRangeAndValue(1, 10000, 600);
}

bool cBatchResizePanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_RESIZE_PRESET: {
      if (code != kComboChosen) return false;
      const std::int64_t at = mode.combo.GetCurSel();
      if (at < 0 || at > 5) return true;
      job->resizeMode = std::int32_t(at);
      Refresh(false);
      break;
    }
    case 41187:
      if (code != kEditChanged) return false;
      job->resizeWidth = std::clamp(width.box.intValue, 1, 10000);
      break;
    case 41186:
      if (code != kEditChanged) return false;
      job->resizeHeight = std::clamp(height.box.intValue, 1, 10000);
      break;
    default:
      return false;
  }
  if (BatchResizeReady(job->resizeMode, job->resizeWidth, job->resizeHeight)) RefreshPreview();
  return true;
}

void cBatchResizePanel::Refresh(bool) {
  m_updating = true;
  mode.combo.SetCurSel(std::clamp(job->resizeMode, 0, 5));
  width.box.SetValue(std::clamp(job->resizeWidth, 1, 10000), false);
  height.box.SetValue(std::clamp(job->resizeHeight, 1, 10000), false);
  const cResizeRows rows = BatchResizeRows(job->resizeMode);
  Relabel(width, rows.widthLabelId);
  Relabel(height, IDS_BATCH_RESIZE_HEIGHT_STATIC);
  EnableControl(width.box, rows.widthEnabled);
  EnableControl(width.label, rows.widthEnabled);
  EnableControl(height.box, rows.heightEnabled);
  EnableControl(height.label, rows.heightEnabled);
  const bool shownBefore = height.IsVisible();
  height.Show(rows.heightShown);
  m_updating = false;
  if (shownBefore != rows.heightShown && m_handle) {
    RecalcLayout();
    if (g_panel) g_panel->tree.RecalcLayout();
  }
}

// ---------------------------------------------------------------- rotation

cBatchRotationPanel::cBatchRotationPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_ROTATE) {}

void cBatchRotationProperty::Layout(const cRect& rect) {
  const std::int32_t n = std::int32_t(buttons.size());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t left = rect.left + std::int32_t(std::int64_t(rect.Width() + 4) * i / n);
    const std::int32_t right = rect.left + std::int32_t(std::int64_t(rect.Width() + 4) * (i + 1) / n) - 4;
    buttons[std::size_t(i)]->MoveTo({left, rect.top, right, rect.bottom});
  }
}

void cBatchRotationPanel::CreateRows() {
  static const std::int32_t ids[4] = {IDC_ROTATION_NONE, IDC_ROTATION_LEFT, IDC_ROTATION_RIGHT, IDC_ROTATION_180};
  buttons.Create(0, ids, 4, BS_AUTORADIOBUTTON | BS_PUSHLIKE, this);
  flipVertical.Create(0, IDC_FLIP_VER, 0, this);
  flipHorizontal.Create(0, IDC_FLIP_HOR, 0, this);
  fromExif.Create(0, IDC_ROTATION_FROM_EXIF, 0, this);
}

bool cBatchRotationPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  if (code != kClicked) return false;
  switch (id) {
    case IDC_ROTATION_NONE: job->rotation = 0; break;
    case IDC_ROTATION_LEFT: job->rotation = 1; break;
    case IDC_ROTATION_RIGHT: job->rotation = 2; break;
    case IDC_ROTATION_180: job->rotation = 3; break;
    case IDC_FLIP_VER: job->flipVertically = flipVertical.check.GetCheck() != 0; break;
    case IDC_FLIP_HOR: job->flipHorizontally = flipHorizontal.check.GetCheck() != 0; break;
    case IDC_ROTATION_FROM_EXIF:
      job->exifAutoRotate = fromExif.check.GetCheck() != 0;
      break;
    default: return false;
  }
  Refresh(false);
  RefreshPreview();
  return true;
}

void cBatchRotationPanel::Refresh(bool) {
  m_updating = true;
  const cRotationRows rows = BatchRotationRows(*job);
  for (std::size_t i = 0; i < buttons.buttons.size(); ++i) {
    buttons.buttons[i]->SetCheck(std::int32_t(i) == rows.checked ? 1 : 0);
    EnableControl(*buttons.buttons[i], rows.buttonsEnabled);
  }
  flipVertical.check.SetCheck(job->flipVertically ? 1 : 0);
  flipHorizontal.check.SetCheck(job->flipHorizontally ? 1 : 0);
  fromExif.check.SetCheck(job->exifAutoRotate ? 1 : 0);
  EnableControl(flipVertical.check, rows.flipsEnabled);
  EnableControl(flipHorizontal.check, rows.flipsEnabled);
  for (auto* b : buttons.buttons) InvalidateRect(b->GetHandle(), nullptr, FALSE);
  m_updating = false;
}

// ---------------------------------------------------------------- rename

cBatchRenamePanel::cBatchRenamePanel() : cBatchAttrPanel(IDD_TOOL_BATCH_RENAME) {}

void cBatchRenamePanel::CreateRows() {
  auto& presets = BatchRenamePresets();
  presets[0].texts[0] = UIText(IDS_NEW);
  presets[3].texts[0] = UIText(IDS_TEXT);
  preset.Create(IDS_PRESET_, IDC_RENAME_PRESET, kDropList, this);
  for (const cBatchRenamePreset& p : presets) preset.combo.AddItem(UIText(p.nameId).c_str());
  nameLabel.Create(IDS_NAME_LIST, this);
  static const char16_t* labels[cBatchJob::kNamePieces] = {u"1.", u"2.", u"3.", u"4.", u"5."};
  for (int i = 0; i < cBatchJob::kNamePieces; ++i) {
    pieces[i].CreateWithText(labels[i], kRenameIds[i], this);
    for (std::int32_t kind : kBatchRenameKinds) pieces[i].combo.AddItem(KindName(kind).c_str());
    pieces[i].combo.SetCurSel(0);
  }
  upperCase.Create(0, IDC_RENAME_UPPERCASE, 0, this);
  serialLabel.Create(IDS_SERIAL_NUMBER, this);
  start.Create(IDC_STATIC_RENAME_START, 41233, 0, Window::kNumberSpin, this);
  size.Create(IDC_STATIC_RENAME_SIZE, 41235, 0, Window::kNumberSpin, this);
  start.box.SetRangeAndValue(0, 9999999, 1);
  size.box.SetRangeAndValue(1, 8, 1);
  dateLabel.Create(IDS_DATE_FORMAT, this);
  date.Create(-1, 41236, 0, this);
  SetWindowText16(date.edit, u"yyyymmdd");
  dateHint.Create(this);
  SetWindowText16(dateHint.text, UIText(IDS_BATCH_DATE_HINT));
  exampleLabel.Create(IDS_EXAMPLE, this);
  example.CreateRenameExample(this);
}

void cBatchRenamePieceProperty::Layout(const cRect& rect) {
  const std::int32_t line = Window::PropertyLineHeight(combo.GetParentObject());
  const Window::cRowGrid grid = Window::ComputeRowGrid(rect);
  const std::int32_t left = std::min(grid.columns23.left, grid.column1.left + 2 * line);
  if (label.GetHandle()) label.MoveTo(Window::CenteredLabelRect({grid.column1.left, rect.top, left, rect.bottom}, line));
  if (combo.GetHandle()) combo.MoveTo({left, grid.columns23.top, grid.columns23.right, grid.columns23.bottom});
}

void cBatchRenamePanel::ShowPiece(int i) {
  const cBatchJob::cNamePiece& piece = job->namePieces[std::size_t(i)];
  Window::cComboBox& combo = pieces[i].combo;
  combo.editChangesSuppressed = true;
  if (piece.kind == 1) {
    combo.SetText(Str(piece.text).c_str());
  } else {
    const std::int32_t item = BatchRenameKindItem(piece.kind);
    combo.SetCurSel(item < 0 ? 0 : item);
  }
  combo.editChangesSuppressed = false;
}

void cBatchRenamePanel::ApplyPreset(std::int32_t index) {
  if (index < 0 || index >= 4 || !job) return;
  ApplyBatchRenamePreset(*job, BatchRenamePresets()[std::size_t(index)], KindName);
  const bool was = m_updating;
  m_updating = true;
  preset.combo.SetCurSel(index);
  for (int i = 0; i < cBatchJob::kNamePieces; ++i) ShowPiece(i);
  m_updating = was;
  UpdateExample();
}

bool cBatchRenamePanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  for (int i = 0; i < cBatchJob::kNamePieces; ++i) {
    if (id != std::uint32_t(kRenameIds[i])) continue;
    cBatchJob::cNamePiece& piece = job->namePieces[std::size_t(i)];
    if (code == kComboChosen) {
      const std::int64_t at = pieces[i].combo.GetCurSel();
      if (at < 0 || at >= std::int64_t(kBatchRenameKinds.size())) return true;
      piece.kind = kBatchRenameKinds[std::size_t(at)];
      piece.text = Container::cWideString(KindName(piece.kind).c_str());
    } else if (code == kComboTyped) {
      piece.kind = 1;
      piece.text = Container::cWideString(EditText(pieces[i].combo.GetEdit()).c_str());
    } else {
      return false;
    }
    UpdateExample();
    return true;
  }
  switch (id) {
    case IDC_RENAME_PRESET:
      if (code != kComboChosen) return false;
      ApplyPreset(std::int32_t(preset.combo.GetCurSel()));
      return true;
    case IDC_RENAME_UPPERCASE:
      if (code != kClicked) return false;
      job->upperCaseName = upperCase.check.GetCheck() != 0;
      break;
    case 41233:
      if (code != kEditChanged) return false;
      job->serialStart = std::clamp(start.box.intValue, 0, 9999999);
      break;
    case 41235:
      if (code != kEditChanged) return false;
      job->serialDigits = std::clamp(size.box.intValue, 1, 8);
      break;
    case 41236:
      if (code != EN_CHANGE) return false;
      job->datePattern = Container::cWideString(EditText(date.edit).c_str());
      break;
    default:
      return false;
  }
  UpdateExample();
  return true;
}

void cBatchRenamePanel::Refresh(bool reset) {
  m_updating = true;
  for (int i = 0; i < cBatchJob::kNamePieces; ++i) ShowPiece(i);
  start.box.SetValue(std::clamp(job->serialStart, 0, 9999999), false);
  size.box.SetValue(std::clamp(job->serialDigits, 1, 8), false);
  upperCase.check.SetCheck(job->upperCaseName ? 1 : 0);
  SetWindowText16(date.edit, Str(job->datePattern));
  m_updating = false;
  UpdateExample();
  if (reset) ApplyPreset(2);
}

void cBatchRenamePanel::UpdateExample() {
  if (!job) return;
  m_example = BuildBatchRenameExample(*job, Today());
  SetWindowText16(example.text, m_example);
}

// ---------------------------------------------------------------- output

cBatchOutputPanel::cBatchOutputPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_OUTPUT) {}

namespace {
// Three rows of the panel's base height plus 4; the panel places their controls.
Window::cProperty g_outputRows[3];
}  // namespace

void cBatchOutputPanel::CreateRows() {
  const std::int32_t h = Window::PropertyLineHeight(this) + 4;
  for (auto& row : g_outputRows) {
    row.rowHeight = h;
    row.AddToPanel(this);
  }
  const cRect r(0, 0, 10, 10);
  same.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, r, this,
                      IDC_OUTPUT_RADIO_SAME);
  sub.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, r, this, IDC_OUTPUT_RADIO_NEW);
  path.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, r, this, IDC_OUTPUT_RADIO_PATH);
  subEdit.CreateChildControl(WS_EX_CLIENTEDGE, u"New", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, r, this,
                             41243);
  pathEdit.CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, r, this,
                              41245);
  choose.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this, IDC_OUTPUT_CHOOSE);
}

void cBatchOutputPanel::RecalcLayout() {
  Window::cPropertyPanel::RecalcLayout();
  if (!m_handle) return;
  RECT c{};
  GetClientRect(m_handle, &c);
  const std::int32_t h = Window::PropertyLineHeight(this) + 4;
  const std::int32_t half = c.right / 2;
  auto place = [](Window::cWindow& w, const cRect& r) {
    if (w.GetHandle()) w.MoveTo(r);
  };
  place(same, {0, 0, half, h});
  place(sub, {0, h, half, 2 * h});
  place(path, {0, 2 * h, half, 3 * h});
  place(subEdit, {half, h + 1, c.right, 2 * h - 1});
  // The "..." button a little wider than high: at the row's height its caption touched the
  // face's edges.
  const std::int32_t chooseLeft = std::max<std::int32_t>(half, c.right - h - 4);
  place(pathEdit, {half, 2 * h + 1, chooseLeft, 3 * h - 1});
  place(choose, {chooseLeft, 2 * h + 1, c.right, 3 * h - 1});
}

void cBatchOutputPanel::ChooseMode(std::int32_t newMode) {
  job->outputFolderMode = newMode;
  if (newMode == 1) job->subFolder = Container::cWideString(EditText(subEdit).c_str());
  Refresh(false);
  if (newMode == 1 && subEdit.GetHandle()) ::SetFocus(subEdit.GetHandle());
  if (newMode == 2 && pathEdit.GetHandle()) ::SetFocus(pathEdit.GetHandle());
}

bool cBatchOutputPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_OUTPUT_RADIO_SAME:
    case IDC_OUTPUT_RADIO_NEW:
    case IDC_OUTPUT_RADIO_PATH:
      if (code != kClicked) return false;
      ChooseMode(id == IDC_OUTPUT_RADIO_SAME ? 0 : id == IDC_OUTPUT_RADIO_NEW ? 1 : 2);
      return true;
    case 41243:
      if (code != EN_CHANGE) return false;
      job->subFolder = Container::cWideString(EditText(subEdit).c_str());
      return true;
    case 41245:
      if (code != EN_CHANGE) return false;
      job->chosenFolder = Container::cWideString(EditText(pathEdit).c_str());
      return true;
    case IDC_OUTPUT_CHOOSE: {
      if (code != kClicked || !BatchFrameHooks().askFolder) return true;
      const std::u16string folder = BatchFrameHooks().askFolder(this);
      if (folder.empty()) return true;
      job->chosenFolder = Container::cWideString(folder.c_str());
      m_updating = true;
      SetPathText(pathEdit, folder);
      m_updating = false;
      return true;
    }
    default:
      return false;
  }
}

void cBatchOutputPanel::Refresh(bool) {
  m_updating = true;
  const std::int32_t mode = job->outputFolderMode;
  same.SetCheck(mode == 0 ? 1 : 0);
  sub.SetCheck(mode == 1 ? 1 : 0);
  path.SetCheck(mode == 2 ? 1 : 0);
  const cOutputControls c = BatchOutputControls(mode);
  EnableControl(subEdit, c.subFolderEdit);
  EnableControl(pathEdit, c.pathEdit);
  EnableControl(choose, c.chooseButton);
  if (EditText(subEdit) != Str(job->subFolder)) SetWindowText16(subEdit, Str(job->subFolder));
  if (EditText(pathEdit) != Str(job->chosenFolder)) SetPathText(pathEdit, Str(job->chosenFolder));
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&same), static_cast<Window::cWindow*>(&sub),
                             static_cast<Window::cWindow*>(&path)})
    if (w->GetHandle()) InvalidateRect(w->GetHandle(), nullptr, FALSE);
  m_updating = false;
}

// ---------------------------------------------------------------- format

cBatchFormatPanel::cBatchFormatPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_FORMAT) {}

void cBatchFormatPanel::CreateRows() {
  format.Create(IDC_STATIC_FORMAT, IDC_FILE_FORMAT, kDropList, this);
  format.combo.AddItem(UIText(IDS_FILE_FORMAT_ORIGINAL).c_str());
  for (const char16_t* f : kBatchFormats) format.combo.AddItem(f);
  format.combo.SetCurSel(0);
  quality.Create(IDC_STATIC_FORMAT_QUALITY, 41250, 0, Window::kNumberSpin, this);
  quality.box.SetRangeAndValue(0, 100, 95);
  upperCase.Create(0, IDC_FORMAT_UPPERCASE, 0, this);
  removeExif.Create(0, IDC_REMOVE_EXIF, 0, this);
}

void cBatchFormatPanel::ChooseFormat(std::int32_t item) {
  if (item <= 0) {
    job->changeFormat = false;
    job->formatExtension = u"";
  } else if (item <= std::int32_t(kBatchFormats.size())) {
    job->changeFormat = true;
    job->formatExtension = kBatchFormats[std::size_t(item - 1)];
  }
  Refresh(false);
  if (g_panel) g_panel->rename.UpdateExample();
}

bool cBatchFormatPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_FILE_FORMAT:
      if (code != kComboChosen) return false;
      ChooseFormat(std::int32_t(format.combo.GetCurSel()));
      return true;
    case 41250:
      if (code != kEditChanged) return false;
      job->quality = std::clamp(quality.box.intValue, 0, 100);
      return true;
    case IDC_FORMAT_UPPERCASE:
      if (code != kClicked) return false;
      job->upperCaseExtension = upperCase.check.GetCheck() != 0;
      if (g_panel) g_panel->rename.UpdateExample();
      return true;
    case IDC_REMOVE_EXIF:
      if (code != kClicked) return false;
      job->removeExif = removeExif.check.GetCheck() != 0;
      return true;
    default:
      return false;
  }
}

void cBatchFormatPanel::Refresh(bool) {
  m_updating = true;
  const std::int32_t item = BatchFormatItem(*job);
  format.combo.SetCurSel(item < 0 ? 0 : item);
  EnableControl(quality.box, BatchQualityEnabled(job->changeFormat ? Str(job->formatExtension) : std::u16string()));
  quality.box.SetValue(std::clamp(job->quality, 0, 100), false);
  upperCase.check.SetCheck(job->upperCaseExtension ? 1 : 0);
  removeExif.check.SetCheck(job->removeExif ? 1 : 0);
  m_updating = false;
}

// ---------------------------------------------------------------- filter

cBatchFilterPanel::cBatchFilterPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_FILTER) {}

namespace {
// The entry's text: its filter command's UI text up to the first "|", without access
// marks or a closing "..."; empty for a number without a row.
std::u16string FilterEntryText(std::int32_t storedNumber) {
  const std::int32_t command = BatchFilterCommand(storedNumber);
  std::u16string text = command ? UIText(command) : std::u16string();
  const std::size_t bar = text.find(u'|');
  if (bar != std::u16string::npos) text.resize(bar);
  text = TextWithoutMnemonics(text);  // "(&K)" goes whole: the list takes no key
  while (text.size() >= 3 && text.compare(text.size() - 3, 3, u"...") == 0) text.resize(text.size() - 3);
  return text;
}
}  // namespace

bool cBatchFilterListProperty::Create(Window::cWindow* panel) {
  buttonHeight = Window::PropertyLineHeight(panel) + 4;
  rowHeight = 6 * buttonHeight;
  AddToPanel(panel);
  Window::cTreeWindow::RegisterClass();
  const cRect r(0, 0, 10, 10);
  const bool ok = tree.Create(WS_EX_CLIENTEDGE, u"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::kTreeCheckBoxes | Window::kTreeDragItems |
                                  Window::kTreeFullRowSelect,
                              r, panel->GetHandle(), IDC_LIST, nullptr);
  add.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, panel, IDC_ADD___);
  remove.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, panel, IDC_DELETE);
  up.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, panel, IDC_MOVE_UP);
  down.CreateWithText(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, panel, IDC_MOVE_DOWN);
  return ok;
}

namespace {

// The width of the widest caption of the buttons in their own font; 0 without windows.
std::int32_t WidestCaption(std::initializer_list<Window::cButton*> buttons) {
  std::int32_t widest = 0;
  for (Window::cButton* button : buttons) {
    HWND window = button->GetHandle();
    if (!window) continue;
    wchar_t text[128] = {};
    const int length = GetWindowTextW(window, text, 128);
    HDC dc = GetDC(window);
    if (!dc) continue;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text, length, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    widest = std::max<std::int32_t>(widest, r.right - r.left);
  }
  return widest;
}

}  // namespace

void cBatchFilterListProperty::Layout(const cRect& rect) {
  // The tree takes two thirds, less what the buttons' captions need beyond the last third
  // ("Move Down" is wider than a third of a narrow panel); it keeps at least half.
  const std::int32_t need = WidestCaption({&add, &remove, &up, &down}) + 8;
  const std::int32_t split = std::max(rect.left + rect.Width() / 2,
                                      std::min(rect.left + rect.Width() * 2 / 3, rect.right - 4 - need));
  const std::int32_t h = buttonHeight;
  if (tree.GetHandle()) tree.MoveTo({rect.left, rect.top, split, rect.bottom});
  const std::int32_t x = split + 4;
  if (add.GetHandle()) add.MoveTo({x, rect.top, rect.right, rect.top + h});
  if (remove.GetHandle()) remove.MoveTo({x, rect.top + h, rect.right, rect.top + 2 * h});
  if (up.GetHandle()) up.MoveTo({x, rect.bottom - 2 * h, rect.right, rect.bottom - h});
  if (down.GetHandle()) down.MoveTo({x, rect.bottom - h, rect.right, rect.bottom});
}

std::int64_t cBatchFilterListProperty::Count() const {
  return std::int64_t(const_cast<Window::cTreeWindow&>(tree).GetRoot()->children.size());
}

cBatchFilterListProperty::cItem* cBatchFilterListProperty::ItemAt(std::int64_t index) const {
  auto& rows = const_cast<Window::cTreeWindow&>(tree).GetRoot()->children;
  if (index < 0 || index >= std::int64_t(rows.size())) return nullptr;
  return static_cast<cItem*>(rows[std::size_t(index)].get());
}

std::int64_t cBatchFilterListProperty::IndexOf(const Window::cTreeItem* item) const {
  const auto& rows = const_cast<Window::cTreeWindow&>(tree).GetRoot()->children;
  for (std::size_t i = 0; item && i < rows.size(); ++i)
    if (rows[i].get() == item) return std::int64_t(i);
  return -1;
}

std::int64_t cBatchFilterListProperty::Current() const { return IndexOf(tree.GetFocusItem()); }

std::vector<std::int32_t> cBatchFilterListProperty::Selected() const {
  std::vector<std::int32_t> out;
  const auto& rows = const_cast<Window::cTreeWindow&>(tree).GetRoot()->children;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->IsSelected()) out.push_back(std::int32_t(i));
  return out;
}

void cBatchFilterListProperty::MakeCurrent(std::int64_t index) {
  cItem* item = ItemAt(index);
  if (!item) return;
  tree.SetSelectedItem(item);
  tree.EnsureVisible(item);
}

void cBatchFilterListProperty::SelectIndices(const std::vector<std::int32_t>& indices) {
  tree.ClearSelection();
  for (std::int32_t i : indices)
    if (cItem* item = ItemAt(i)) item->state |= Window::kItemSelected;
  if (!indices.empty()) tree.SetFocusItem(ItemAt(indices.front()));
  InvalidateRect(tree.GetHandle(), nullptr, FALSE);
}

void cBatchFilterPanel::CreateRows() { listRow.Create(this); }

void cBatchFilterPanel::CloseFilterDialog() {
  // Only the window goes: the dialog object belongs to the filter table.
  if (m_dialog && m_dialog->GetHandle()) m_dialog->Destroy();
  m_dialog = nullptr;
  m_shown = -1;
}

void cBatchFilterPanel::ShowFilterDialog(std::int32_t index) {
  CloseFilterDialog();
  m_shown = index;
  if (!job || index < 0 || index >= std::int32_t(job->filters.size())) return;
  cBatchFilterEntry& entry = job->filters[std::size_t(index)];
  cFilterTable* table = GetFilterTable();
  const std::int32_t factory = Morlaven::FactoryIndexFromStoredNumber(entry.storedNumber);
  if (!entry.filter || !table || factory < 0 || factory >= std::int32_t(table->size())) return;
  cFilterDialog* dialog = (*table)[std::size_t(factory)].dialog.get();
  Window::cPropertyTree* host = GetTree();
  if (!dialog || !host || !host->GetHandle()) return;
  // The batch frame's own canvas is the view the dialog's tools work in.
  cBatchFrame* frame = GetBatchFrame();
  dialog->SetView(frame ? &frame->GetDialog().GetViewPanel().cropView.GetView() : nullptr);
  // The dialog may be shown by the filter list panel: it has one window at a time.
  if (dialog->GetHandle()) dialog->Destroy();
  if (!dialog->Create(dialog->GetDialogTemplateId(), host, WS_CHILD | DS_CONTROL, 0)) return;
  m_dialog = dialog;
  dialog->settingUp = true;
  dialog->SetFilter(entry.filter.get());
  dialog->settingUp = false;
  // The section follows the filter list in the column.
  SetWindowPos(dialog->GetHandle(), m_handle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  dialog->SetShown((state & Window::kPanelShown) != 0);
  host->RecalcLayout();
  host->UpdateScrollArea();
  InvalidateRect(host->GetHandle(), nullptr, TRUE);
}

void cBatchFilterPanel::RefreshList(std::int32_t current) {
  Window::cTreeWindow& tree = listRow.tree;
  if (!tree.GetHandle() || !job) return;
  // The list may have been rebuilt under the dialog's filter (a reset, a project).
  CloseFilterDialog();
  m_updating = true;
  tree.DeleteChildren(tree.GetRoot());
  tree.SetFocusItem(nullptr);
  for (cBatchFilterEntry& entry : job->filters) {
    auto* item = new cBatchFilterListProperty::cItem;
    item->text = FilterEntryText(entry.storedNumber).c_str();
    item->entry = &entry;
    if (entry.enabled) item->state |= Window::kItemChecked;
    tree.AppendItem(item, nullptr);
  }
  tree.RecalcContentSize();
  if (current >= 0 && current < listRow.Count()) listRow.MakeCurrent(current);
  m_updating = false;
  InvalidateRect(tree.GetHandle(), nullptr, FALSE);
  ShowFilterDialog(current);
}

void cBatchFilterPanel::AddFilter(std::int32_t storedNumber) {
  if (!job) return;
  const std::int32_t at = AddBatchFilterAfter(*job, std::int32_t(listRow.Current()), storedNumber);
  RefreshList(at);
  RefreshPreview();
}

void cBatchFilterPanel::DeleteCurrent() {
  if (!job) return;
  const std::vector<std::int32_t> selected = listRow.Selected();
  const std::int64_t first = !selected.empty() ? selected.front() : listRow.Current();
  if (first < 0) return;
  CloseFilterDialog();
  const std::int32_t current = DeleteBatchFilter(*job, std::int32_t(first));
  RefreshList(current);
  RefreshPreview();
}

void cBatchFilterPanel::MoveSelected(bool moveUp) {
  if (!job) return;
  std::vector<std::int32_t> selected = listRow.Selected();
  if (!MoveBatchFilterBlock(*job, selected, moveUp)) return;
  RefreshList(-1);
  listRow.SelectIndices(selected);
  ShowFilterDialog(std::int32_t(listRow.Current()));
  RefreshPreview();
}

bool cBatchFilterPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  if (code != kClicked) return false;
  switch (id) {
    case IDC_ADD___: {
      HMENU menu = CreatePopupMenu();
      for (std::int32_t number : BatchFilterAddMenu()) {
        if (number < 0) {
          AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
          continue;
        }
        std::u16string text = UIText(BatchFilterCommand(number));
        const std::size_t bar = text.find(u'|');
        if (bar != std::u16string::npos) text.resize(bar);
        AppendMenuW(menu, MF_STRING, kAddMenuBase + UINT(number), reinterpret_cast<LPCWSTR>(text.c_str()));
      }
      RECT b{};
      GetWindowRect(listRow.add.GetHandle(), &b);
      // Through the toolkit's tracker, which keeps the button's tip off the open menu.
      const int chosen = Window::TrackMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, b.left, b.bottom, m_handle);
      DestroyMenu(menu);
      if (chosen >= int(kAddMenuBase)) AddFilter(chosen - int(kAddMenuBase));
      return true;
    }
    case IDC_DELETE: DeleteCurrent(); return true;
    case IDC_MOVE_UP: MoveSelected(true); return true;
    case IDC_MOVE_DOWN: MoveSelected(false); return true;
    default: return false;
  }
}

bool cBatchFilterPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  Window::cTreeWindow& tree = listRow.tree;
  if (!(header && header->hwndFrom == tree.GetHandle() && tree.GetHandle() && job && !m_updating))
    return cBatchAttrPanel::OnNotify(header, result);
  switch (header->code) {
    case Window::cTreeWindow::kNotifyMark: {
      // A Ctrl click may clear the other marks too: every entry follows its item.
      bool changed = false;
      for (std::int64_t i = 0; i < listRow.Count(); ++i) {
        cBatchFilterListProperty::cItem* item = listRow.ItemAt(i);
        if (!item->entry) continue;
        const std::uint8_t enabled = (item->state & Window::kItemChecked) ? 1 : 0;
        changed |= item->entry->enabled != enabled;
        item->entry->enabled = enabled;
      }
      if (changed) RefreshPreview();
      return true;
    }
    case Window::cTreeWindow::kNotifyClick:
    case Window::cTreeWindow::kNotifySelection: {
      const std::int64_t current = listRow.Current();
      if (current >= 0 && current != m_shown) ShowFilterDialog(std::int32_t(current));
      return true;
    }
    case Window::cTreeWindow::kNotifyDrop: {
      const auto* drop = reinterpret_cast<const Window::cTreeWindow::cDropNotify*>(header);
      std::vector<std::int32_t> dragged;
      for (Window::cTreeItem* item : drop->items)
        if (const std::int64_t i = listRow.IndexOf(item); i >= 0) dragged.push_back(std::int32_t(i));
      std::sort(dragged.begin(), dragged.end());
      // Before the target row; below the last row, to the end.
      std::int64_t at = drop->target ? listRow.IndexOf(drop->target) : listRow.Count();
      if (at < 0) at = listRow.Count();
      if (drop->target && drop->position == 1) ++at;
      if (DropBatchFilterBlock(*job, dragged, std::int32_t(at))) {
        RefreshList(-1);
        listRow.SelectIndices(dragged);
        ShowFilterDialog(std::int32_t(listRow.Current()));
        RefreshPreview();
      }
      return true;
    }
    default:
      return cBatchAttrPanel::OnNotify(header, result);
  }
}

// ---------------------------------------------------------------- crop

cBatchCropPanel::cBatchCropPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_CROP) {}

void cBatchCropPanel::CreateRows() {
  left.Create(IDS_LEFT_, 41128, 0, Window::kNumberSpin, this);
  top.Create(IDS_TOP_, 41129, 0, Window::kNumberSpin, this);
  width.Create(IDS_WIDTH_, 41130, 0, Window::kNumberSpin, this);
  height.Create(IDS_HEIGHT, 41127, 0, Window::kNumberSpin, this);
  left.box.SetRangeAndValue(-2000, 90000, 0);
  top.box.SetRangeAndValue(-2000, 90000, 0);
  width.box.SetRangeAndValue(0, 90000, 0);
  height.box.SetRangeAndValue(0, 90000, 0);
  reset.Create(0, IDC_RESET, BS_PUSHBUTTON, this);
}

void cBatchCropPanel::SetCropRect() {
  if (!job) return;
  const auto boxes = BatchCropBoxes(*job);
  m_updating = true;
  left.box.SetValue(boxes[0], false);
  top.box.SetValue(boxes[1], false);
  width.box.SetValue(boxes[2], false);
  height.box.SetValue(boxes[3], false);
  m_updating = false;
}

void cBatchCropPanel::ResetCrop() {
  if (!job) return;
  job->cropLeft = job->cropTop = job->cropRight = job->cropBottom = 0;
  SetCropRect();
  if (cBatchCropJob* link = GetBatchCropJob()) link->SetCropRect({0, 0, 0, 0});
  RefreshPreview();
}

bool cBatchCropPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case 41128:
    case 41129:
    case 41130:
    case 41127:
      if (code != kEditChanged) return false;
      // A box holds what is typed until it loses the focus; the job takes its range.
      SetBatchCropFromBoxes(*job, std::clamp(left.box.intValue, -2000, 90000), std::clamp(top.box.intValue, -2000, 90000),
                            std::clamp(width.box.intValue, 0, 90000), std::clamp(height.box.intValue, 0, 90000));
      RefreshPreview();
      return true;
    case IDC_RESET:
      if (code != kClicked) return false;
      ResetCrop();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- anchor and insert

bool cAnchorDialog::CreatePopup(Window::cWindow* ownerPanel) {
  owner = ownerPanel;
  if (!CreateFromTemplate(WS_EX_TOOLWINDOW, u"", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, cRect(0, 0, 96, 96),
                          ownerPanel, IDD_ANCHOR))
    return false;
  return true;
}

bool cAnchorDialog::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  for (int i = 0; i < 9; ++i) {
    const cRect r(4 + (i % 3) * 30, 4 + (i / 3) * 30, 4 + (i % 3) * 30 + 26, 4 + (i / 3) * 30 + 26);
    radios[i].CreateChildControl(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE |
                                             (i == 0 ? WS_GROUP : 0),
                                 0, r, this, std::uint32_t(IDC_RADIO1 + i));
  }
  SetAnchor(position);
  return true;
}

void cAnchorDialog::SetAnchor(std::int32_t at) {
  for (int i = 0; i < 9; ++i) radios[i].SetCheck(0);
  if (at >= 0 && at <= 8) {
    position = at;
    radios[at].SetCheck(1);
  }
}

bool cAnchorDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id >= std::uint32_t(IDC_RADIO1) && id < std::uint32_t(IDC_RADIO1 + 9) && code == kClicked) {
    SetAnchor(std::int32_t(id) - IDC_RADIO1);
    if (owner && owner->GetHandle()) SendMessageW(owner->GetHandle(), WM_COMMAND, WPARAM(IDD_ANCHOR), 0);
    if (m_handle) ShowWindow(m_handle, SW_HIDE);
    return true;
  }
  return Window::cDialog::OnCommand(id, code, sender);
}

cBatchInsertPanel::cBatchInsertPanel() : cBatchAttrPanel(IDD_TOOL_BATCH_INSERT) {}

void cBatchInsertPanel::CreateRows() {
  addImage.Create(0, ID_IMAGE_ADD_, BS_PUSHBUTTON, this);
  removeImage.Create(0, ID_IMAGE_REMOVE, BS_PUSHBUTTON, this);
  anchorButton.Create(0, IDC_ANCHOR, BS_PUSHBUTTON, this);
  addText.Create(0, IDC_BATCH_ADD_TEXT, BS_PUSHBUTTON, this);
  opacity.Create(IDS_OPACITY_, 1703, 0, Window::kNumberSpin, this);
  opacity.box.SetRangeAndValue(0, 255, 255);
  anchor.CreatePopup(this);
}

void cBatchInsertPanel::OnDestroy() {
  if (anchor.GetHandle()) anchor.Destroy();
  cBatchAttrPanel::OnDestroy();
}

void cBatchInsertPanel::ToggleAnchor() {
  if (!anchor.GetHandle()) return;
  if (IsWindowVisible(anchor.GetHandle())) {
    ShowWindow(anchor.GetHandle(), SW_HIDE);
    return;
  }
  anchor.SetAnchor(job->anchor);
  RECT b{};
  GetWindowRect(anchorButton.button.GetHandle(), &b);
  SetWindowPos(anchor.GetHandle(), nullptr, b.left, b.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(anchor.GetHandle(), SW_SHOWNA);
  if (anchor.radios[anchor.position].GetHandle()) ::SetFocus(anchor.radios[anchor.position].GetHandle());
}

void cBatchInsertPanel::AddText() {
  if (!insertDocument) return;
  cMvDoc& doc = *insertDocument;
  auto made = std::make_unique<cMvText>();
  made->AppendDefaultParagraph();
  made->name = Container::cWideString(UIText(IDS_TEXT_DEFAULT_NAME).c_str());
  made->InsertText(0, UIText(IDS_BATCH_TEXT_SAMPLE).c_str());
  const cRect bounds = made->GetBounds(false);
  const cMvScene& scene = doc.GetScene();
  made->SetPosition(scene.width / 2 - bounds.Width() / 2, scene.height / 2 - bounds.Height() / 2);
  cMvObject* current = doc.GetCurrentObject();
  cMvGroup* group = current ? current->parent : nullptr;
  std::size_t index = 0;
  if (group) {
    for (std::size_t i = 0; i < group->children.size(); ++i)
      if (group->children[i].get() == current) index = i + 1;
  } else {
    group = &doc.GetScene().root;
    index = group->children.size();
  }
  std::vector<std::unique_ptr<cMvObject>> objects;
  objects.push_back(std::move(made));
  auto action = std::make_unique<cMvObjectInsertAction>(doc, std::move(objects), *group, index);
  action->Do();
  doc.RecordDoneAction(std::move(action), GetUIText(IDS_ACTION_NEW_TEXT));
  doc.SetModified(true);
  if (BatchFrameHooks().selectTool) BatchFrameHooks().selectTool(cBatchFrame::kBatchSelectTool);
  doc.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
}

bool cBatchInsertPanel::OnRowCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case ID_IMAGE_ADD_:
      if (code != kClicked) return false;
      if (insertDocument) insertDocument->OnCommand(1144);
      Refresh(false);
      RefreshPreview();
      return true;
    case ID_IMAGE_REMOVE:
      if (code != kClicked) return false;
      if (insertDocument) insertDocument->OnCommand(33202);
      Refresh(false);
      RefreshPreview();
      return true;
    case IDC_ANCHOR:
      if (code != kClicked) return false;
      ToggleAnchor();
      return true;
    case IDD_ANCHOR:
      job->anchor = anchor.position;
      RefreshPreview();
      return true;
    case IDC_BATCH_ADD_TEXT:
      if (code != kClicked) return false;
      AddText();
      Refresh(false);
      RefreshPreview();
      return true;
    case 1703:
      if (code != kEditChanged || !insertDocument) return false;
      insertDocument->SetOpacity(std::uint8_t(std::clamp(opacity.box.intValue, 0, 255)), true, nullptr);
      RefreshPreview();
      return true;
    default:
      return false;
  }
}

void cBatchInsertPanel::Refresh(bool) {
  m_updating = true;
  if (anchor.GetHandle()) anchor.SetAnchor(job->anchor);
  auto* current = insertDocument ? dynamic_cast<cMvGraphic*>(insertDocument->GetCurrentObject()) : nullptr;
  const bool graphic = current && !dynamic_cast<cMvBackground*>(current);
  EnableControl(opacity.box, graphic);
  if (graphic) opacity.box.SetValue(current->opacity, false);
  m_updating = false;
}

// ---------------------------------------------------------------- feature list

void cBatchFeatureList::Fill() {
  RemoveAllItems();
  // By text id: each row reads its text from the table as it is drawn, so the column
  // follows a language switch, also one made while it was never on show.
  for (std::int32_t command : kFeatures)
    if (cItem* item = AddItemByTextId(command)) item->userData = reinterpret_cast<void*>(std::intptr_t(command));
  SetCurrentItem(0);
  SelectItem(0, false, false);
}

void cBatchFeatureList::UpdateTexts() { Repaint(); }

std::int32_t cBatchFeatureList::CommandAt(std::int64_t index) const {
  return index >= 0 && index < 9 ? kFeatures[index] : 0;
}

void cBatchFeatureList::SelectCommand(std::int32_t command) {
  for (std::int64_t i = 0; i < 9; ++i)
    if (kFeatures[i] == command) {
      ClearSelection();
      SetCurrentItem(i);
      SelectItem(i, false, false);
      EnsureVisible(i);
    }
}

// ---------------------------------------------------------------- batch panel

cBatchPanel::cBatchPanel() : m_job(std::make_unique<cBatchJob>()) {}

cBatchPanel::~cBatchPanel() {
  if (g_panel == this) g_panel = nullptr;
  if (GetBatchCropJob() == &g_cropLink) SetBatchCropJob(nullptr);
}

std::vector<cBatchAttrPanel*> cBatchPanel::Panels() {
  return {&resize, &rotation, &rename, &output, &format, &filter, &crop, &insert};
}

bool cBatchPanel::CreatePanel(Window::cWindow* parent) {
  RECT c{};
  if (parent && parent->GetHandle()) GetClientRect(parent->GetHandle(), &c);
  g_panel = this;
  if (!CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                          cRect(0, 0, std::max<LONG>(c.right, 1), std::max<LONG>(c.bottom, 1)), parent,
                          37003)) {
    g_panel = nullptr;
    return false;
  }
  return true;
}

bool cBatchPanel::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  InstallBatchFilterDialogHooks();
  currentFeature = 0;
  Window::cListBox::RegisterClass();
  features.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::kListReport,
                  cRect(0, 0, 10, 10), m_handle, IDD_BATCH_FEATURE, nullptr);
  features.SetNotifyTarget(this);
  features.Fill();
  Window::cPropertyTreePanel::RegisterClass();
  Window::cPropertyTree::RegisterClass();
  RECT c{};
  GetClientRect(m_handle, &c);
  tree.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, c.right, c.bottom),
              m_handle, 0, nullptr);
  for (cBatchAttrPanel* panel : Panels()) {
    panel->job = m_job.get();
    panel->insertDocument = insertDocument;
    panel->CreateIn(&tree.tree);
  }
  SetBatchCropJob(&g_cropLink);
  rename.ApplyPreset(2);
  UpdateFeatureSections();
  RECT r{};
  GetClientRect(m_handle, &r);
  OnSize(0, r.right, r.bottom);
  return true;
}

void cBatchPanel::OnDestroy() {
  filter.CloseFilterDialog();
  if (GetBatchCropJob() == &g_cropLink) SetBatchCropJob(nullptr);
  for (cBatchAttrPanel* panel : Panels()) panel->job = nullptr;
  Window::cDialog::OnDestroy();
}

bool cBatchPanel::PreTranslateMessage(tagMSG* message) {
  for (cBatchAttrPanel* panel : Panels())
    if (panel->GetHandle() && IsWindowVisible(panel->GetHandle()) && panel->PreTranslateMessage(message)) return true;
  return false;
}

void cBatchPanel::OnSize(std::uint32_t, int width, int height) {
  // The column sits on top unless the main window's "Batch Features" bar took it.
  const bool own = features.GetHandle() && features.GetParentObject() == this;
  const std::int32_t listHeight =
      own ? std::min<std::int32_t>(height / 3, 9 * (Window::PropertyLineHeight(this) + 4) + 4) : 0;
  if (own) features.MoveTo({0, 0, width, listHeight});
  if (tree.GetHandle()) tree.MoveTo({0, listHeight, width, height});
}

bool cBatchPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->hwndFrom == features.GetHandle()) {
    const auto* n = reinterpret_cast<const Window::cListBox::cNotify*>(header);
    if ((n->code == Window::cListBox::kNotifyActivate || n->code == Window::cListBox::kNotifyCurrent) &&
        n->index >= 0) {
      ChooseFeature(features.CommandAt(n->index));
      return true;
    }
  }
  return Window::cDialog::OnNotify(header, result);
}

void cBatchPanel::ChooseFeature(std::int32_t command) {
  currentFeature = command;
  features.SelectCommand(command);
  std::int32_t tool = cBatchFrame::kBatchViewTool, mode = 0;
  if (command == ID_BATCH_CROP) {
    tool = cBatchFrame::kBatchCropTool;
    mode = 1;
  } else if (command == ID_BATCH_INSERT || command == ID_BATCH_WATERMARK) {
    tool = cBatchFrame::kBatchSelectTool;
    mode = 2;
  }
  if (cBatchFrame* frame = GetBatchFrame()) frame->GetDialog().GetViewPanel().SetViewMode(mode);
  if (BatchFrameHooks().selectTool) BatchFrameHooks().selectTool(tool);
  if (command != ID_BATCH_ADD) UpdateFeatureSections();
  if (BatchFrameHooks().setToolAttrPage) BatchFrameHooks().setToolAttrPage(command == ID_BATCH_ADD ? 7 : 8);
  if (cBatchFrame* frame = GetBatchFrame()) {
    // The tools work on the document of the view now shown.
    frame->OnMDIActivate(nullptr, BatchFrameHooks().batchFrameActive && BatchFrameHooks().batchFrameActive() ? frame
                                                                                                              : nullptr);
  }
}

void cBatchPanel::UpdateFeatureSections() {
  struct Row {
    cBatchAttrPanel* panel;
    std::int32_t command;
  } rows[] = {{&resize, ID_BATCH_RESIZE}, {&rotation, ID_BATCH_ROTATE}, {&rename, ID_BATCH_RENAME},
              {&output, ID_BATCH_OUTPUT}, {&format, ID_BATCH_CONVERT},  {&filter, ID_BATCH_FILTER},
              {&crop, ID_BATCH_CROP},     {&insert, ID_BATCH_INSERT}};
  const std::int32_t chosen = features.CommandAt(features.GetCurrentIndex());
  bool changed = false;
  for (const Row& r : rows)
    if (r.panel->GetHandle())
      changed |= r.panel->ChangeShown(r.command == chosen || (r.command == ID_BATCH_INSERT && chosen == ID_BATCH_WATERMARK));
  // The filter's settings dialog comes and goes with the filter section.
  cFilterDialog* dialog = filter.ShownFilterDialog();
  if (dialog && dialog->GetHandle()) changed |= dialog->ChangeShown((filter.state & Window::kPanelShown) != 0);
  if (changed && tree.GetHandle()) {
    tree.RecalcLayout();
    tree.tree.UpdateScrollArea();
    InvalidateRect(tree.GetHandle(), nullptr, TRUE);
  }
  // While the bar's page is hidden the tree only sees invisible windows, so the
  // sections' own styles are set here.
  std::vector<Window::cPropertyPanel*> sections;
  for (const Row& r : rows) sections.push_back(r.panel);
  if (dialog) sections.push_back(dialog);
  for (Window::cPropertyPanel* panel : sections) {
    HWND w = panel->GetHandle();
    if (!w) continue;
    const bool want = (panel->state & Window::kPanelShown) && (panel->state & Window::kPanelExpanded);
    const bool styled = (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
    if (want != styled) ShowWindow(w, want ? SW_SHOWNA : SW_HIDE);
  }
}

void cBatchPanel::UpdatePanels(bool reset) {
  for (cBatchAttrPanel* panel : Panels()) {
    if (!panel->GetHandle()) continue;
    if (panel == &filter)
      filter.RefreshList(0);
    else
      panel->Refresh(reset);
  }
}

void cBatchPanel::SetInsertDocument(cMvDoc* document) {
  insertDocument = document;
  for (cBatchAttrPanel* panel : Panels()) panel->insertDocument = document;
}

bool cBatchPanel::SaveBatchProject() {
  if (!BatchFrameHooks().askProjectPath) return false;
  const std::u16string path = BatchFrameHooks().askProjectPath(this);
  if (path.empty()) return false;
  return SaveBatchProjectTo(path);
}

bool cBatchPanel::SaveBatchProjectTo(const std::u16string& path) {
  cMvScene empty;
  cMvScene& scene = insertDocument ? insertDocument->GetScene() : empty;
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  cMvFile file;
  const bool saved = file.SaveBatchProject(path.c_str(), scene, *m_job);
  SetCursor(previous);
  if (!saved) {
    Container::cWideString text;
    text.Format(GetUIText(IDS_BATCH_PROJECT_NOT_SAVED), path.c_str());
    if (BatchFrameHooks().message) BatchFrameHooks().message(this, Str(text));
  }
  return saved;
}

bool cBatchPanel::OpenBatchProject(const std::u16string& path) {
  cMvScene scene;
  cBatchJob read;
  cMvFile file;
  bool ok = false;
  // An empty file counts as read: the job stays, the overlays go.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const bool exists = GetFileAttributesExW(reinterpret_cast<LPCWSTR>(path.c_str()), GetFileExInfoStandard, &data);
  if (exists && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0 && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (insertDocument) insertDocument->Reset();
    ok = true;
  } else if (file.LoadBatchProject(path.c_str(), scene, read)) {
    read.samplePath = m_job->samplePath;
    read.removeExif = m_job->removeExif;
    filter.CloseFilterDialog();
    *m_job = std::move(read);
    if (insertDocument) {
      insertDocument->Reset();
      insertDocument->GetScene().Assign(scene);
    }
    ok = true;
  }
  if (!ok) {
    Container::cWideString text;
    text.Format(GetUIText(IDS_BATCH_PROJECT_NOT_READ), path.c_str());
    if (BatchFrameHooks().message) BatchFrameHooks().message(this, Str(text));
    return false;
  }
  UpdatePanels(false);
  if (insertDocument) insertDocument->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  if (cBatchFrame* frame = GetBatchFrame()) {
    const std::u16string sample = Str(m_job->samplePath);
    if (!sample.empty()) frame->GetDialog().BuildPreview(sample);
  }
  resize.RefreshPreview();
  UpdateFeatureSections();
  return true;
}

}  // namespace Morlaven
