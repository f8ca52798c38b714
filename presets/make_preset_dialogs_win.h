#pragma once
// The make-clip, make-brush and make-frame dialogs. The clip dialog names a clip and
// chooses its folder in the clip library; the brush and frame dialogs add a picture
// brush or a frame to a category of the tool panel's brush or frame set dialog, which
// they reach through a link (the set dialog's current category, its category creation,
// its item list and its list rebuild).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/image_brush.h"
#include "document/styles/frame_item.h"
#include "presets/clip_tree_views_win.h"
#include "raster/picture.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

// What the brush and frame dialogs ask of a set dialog.
class cPresetSetLink {
 public:
  virtual ~cPresetSetLink() = default;
  // The documents root below which "Library\User\<kind>" lies.
  virtual Container::cWideString GetDocumentsRoot() = 0;
  virtual Container::cWideString GetCurrentCategoryName() = 0;
  // Asks the user for a name and creates the category; false when cancelled.
  virtual bool NewCategory(Container::cWideString& created) = 0;
  virtual void SelectCategoryByName(const Container::cWideString& name) = 0;
  virtual void RebuildList() = 0;
};

class cBrushSetLink : public cPresetSetLink {
 public:
  // Appends to the current category's items.
  virtual void AppendBrush(std::unique_ptr<Morlaven::cImageBrush> brush) = 0;
};

class cFrameSetLink : public cPresetSetLink {
 public:
  // The names of the current category's loaded frames.
  virtual std::vector<Container::cWideString> GetItemNames() = 0;
  virtual void AppendFrame(std::unique_ptr<Style::cStyle::cFrame> frame) = 0;
};

// The dialogs' messages: the UI text with the application key as caption; tests put a
// recorder in its place (empty shows the message box).
std::function<std::int32_t(Window::cWindow* owner, std::int32_t textId)>& MakePresetMessages();

class cClipMakeDialog : public Window::cDialog {
 public:
  cClipMakeDialog();
  ~cClipMakeDialog() override;

  // Modal over the owner; true when it ended with OK.
  bool Run(Window::cWindow* owner);

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // Refuses a name no clip file can carry: the dialog stays, the name box focused.
  void OnOK() override;
  void OnNewFolder();
  // The folder of the tree's current selection.
  Container::cWideString GetSelectedFolder();
  const std::u16string& GetName() const { return m_name; }
  cClipTreeView& GetClipTree() { return m_tree; }

 private:
  std::u16string m_name;
  cClipTreeView m_tree;
};

// The base of the brush and frame dialogs: the category combo with its create entry,
// the preview and the name box.
class cPresetMakeDialog : public Window::cDialog {
 public:
  // The item value of the create entry.
  static constexpr std::int32_t kCreateEntry = 0xB001;

  cPresetMakeDialog(cPresetSetLink& link, const char16_t* kindFolder, const char16_t* extension);
  ~cPresetMakeDialog() override;

  // The titles of the user category files, then the create entry; the entry whose text
  // equals the name (ASCII letters folded) is selected, none when none does; without a
  // name the first entry is.
  void FillCategories(const Container::cWideString* name);
  void OnCategoryChanged();
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  const Container::cWideString& GetCategory() const { return m_category; }
  const std::u16string& GetName() const { return m_name; }
  Window::cComboBox& GetCombo() { return m_combo; }
  std::vector<Container::cWideString> GetEntries();
  Window::cResizedPictureStatic& GetPreview() { return m_preview; }

 protected:
  bool InitControls(const Painter::cPicture* picture, const Container::cWideString* name);
  // Before OK: a category exists (created now when the combo holds only the create
  // entry) and the name is not empty; false keeps the dialog open.
  bool ReadyForOK();
  void FocusName();

  cPresetSetLink& m_link;
  const char16_t* m_kindFolder;
  const char16_t* m_extension;
  Container::cWideString m_category;
  std::u16string m_name;
  Window::cResizedPictureStatic m_preview;
  Window::cComboBox m_combo;
  std::vector<std::int32_t> m_values;
  bool m_filling = false;
};

class cBrushMakeDialog : public cPresetMakeDialog {
 public:
  explicit cBrushMakeDialog(cBrushSetLink& link);
  bool Run(Window::cWindow* owner);
  bool OnInitDialog() override;
  void OnOK() override;

  // The brush's picture, 32-bit, set before the dialog opens.
  Painter::cPicture picture;

 private:
  cBrushSetLink& m_brushes;
};

class cFrameMakeDialog : public cPresetMakeDialog {
 public:
  // The frame built on the frame tool page (not owned; may be null).
  cFrameMakeDialog(cFrameSetLink& link, const Style::cStyle::cFrame* item);
  bool Run(Window::cWindow* owner);
  bool OnInitDialog() override;
  // A name the category's frames already use is refused.
  void OnOK() override;

 private:
  cFrameSetLink& m_frames;
  const Style::cStyle::cFrame* m_item;
};
