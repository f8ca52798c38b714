/*
 * The template tPresetKindCore owns the loaded presets and carries the list operations, while the
 * derived classes supply file access, library copy, names and previews through virtual methods.
 * Calls that take an index are checked in the template and then go on to a transfer object;
 * loading and saving go on to ReadFile and WriteFile. The shared state is m_record: a pointer from
 * ItemData is good until its item is deleted, replaced, cleared or reloaded. Paths and shapes have
 * a middle class between them and the template, since both keep cMvShape items.
 */
#pragma once
// The seven preset kinds over the set dialog core: folder, extension, category file
// reading and writing (fileformats/native), the copy out of the kind's text-data
// library and the preview of one preset. Each holds its category record: the
// remembered file path and the owned presets in list order.
#include <memory>
#include <vector>

#include "foundation/path.h"
#include "presets/preset_sets.h"
#include "presets/set_dialog_core.h"
#include "presets/style_sets.h"

// T is the preset type and Lib the library it can be copied from. An index out of range is ignored
// or answered with false or null by the methods defined here. Adding and replacing rebuild the
// list themselves, whereas DeleteItem and LoadCategoryFile leave RebuildList to the caller.
template <class T, class Lib>
class tPresetKindCore : public cPresetSetCore {
 public:
  using cLibraryType = Lib;
  using cItem = T;
  using cItems = std::vector<std::unique_ptr<T>>;
  // An empty path means that no file belongs to the set yet. The pointers in items own the
  // presets.
  struct cCategoryRecord {
    Container::cWideString path;
    cItems items;
  };

  cCategoryRecord& GetCategoryRecord() { return m_record; }
  const cCategoryRecord& GetCategoryRecord() const { return m_record; }
  // Gives direct access to the live list; changes made through it do not call RebuildList.
  cItems& Items() { return m_record.items; }

  // Later items move down one place: after deleting index 2, the old item 3 is item 2. A caller
  // that deletes several should go from the highest index down.
  void DeleteItem(std::int64_t index) override {
    if (index >= 0 && index < std::int64_t(m_record.items.size())) m_record.items.erase(m_record.items.begin() + index);
  }
  void SetCategoryPath(const Container::cWideString& path) override { m_record.path = path; }
  const Container::cWideString& GetCategoryPath() const override { return m_record.path; }
  // Empties the record and the list state together. Items and previews go before the view is told,
  // so a view that asks back meets an empty set. The count, the current entry (-1 for none) and
  // the selection are reset after that.
  void ClearItems() override {
    m_record.items.clear();
    m_record.path = Container::cWideString();
    m_previews.clear();
    if (view) view->ListRefilled({});
    m_listCount = 0;
    m_listCurrent = -1;
    m_listSelected.clear();
  }
  std::int64_t ItemCount() const override { return std::int64_t(m_record.items.size()); }
  // The pointer is made from a T*, so it has to be cast back to T* and not to a derived type; for
  // paths and shapes that is cMvShape*. The set keeps ownership.
  void* ItemData(std::int64_t index) const override {
    return index >= 0 && index < ItemCount() ? static_cast<void*>(m_record.items[std::size_t(index)].get()) : nullptr;
  }

  // The transfer object gets the list itself to put the new preset in. Without a transfer the
  // result is false and the list stays as it was.
  bool AddFromCurrentTool(const Container::cWideString& name) override {
    tPresetTransfer<T>* t = Transfer();
    const bool added = t && t->AddFromCurrentTool(*this, m_record.items, name);
    if (added) RebuildList();
    return added;
  }
  bool ReplaceItem(std::int64_t index, const Container::cWideString& name) override {
    tPresetTransfer<T>* t = Transfer();
    if (!t || index < 0 || index >= ItemCount()) return false;
    // The transfer gets the owning pointer by reference and can put another object in its place,
    // so a pointer taken from ItemData earlier may no longer be valid.
    const bool replaced = t->ReplaceItem(*this, m_record.items[std::size_t(index)], name);
    if (replaced) RebuildList();
    return replaced;
  }
  // A null entry is refused here too, because the preset is passed on as a reference.
  bool ApplyToCurrentTool(std::int64_t index) override {
    tPresetTransfer<T>* t = Transfer();
    return t && index >= 0 && index < ItemCount() && m_record.items[std::size_t(index)] &&
           t->ApplyToCurrentTool(*this, *m_record.items[std::size_t(index)]);
  }

  cLibrary* GetLibrary() override { return library.get(); }
  std::vector<Container::cWideString> LibraryCategoryNames() const override {
    std::vector<Container::cWideString> names;
    if (library)
      for (const auto& entry : library->categories) names.push_back(entry.first);
    return names;
  }
  // The library category named as the current category; null when there is none.
  const typename Lib::cItemList* LibraryCategory() const {
    if (!library) return nullptr;
    auto it = library->categories.find(GetCurrentCategoryName());
    // The result points into the library, so it must not be used after the library or this
    // category is gone.
    return it == library->categories.end() ? nullptr : &it->second;
  }
  // Reads the file back into a scratch list and compares the number of presets alone. This notices
  // an unreadable file or a missing preset, but not changed contents. The set itself is not
  // touched.
  bool VerifyCategoryFile(const Container::cWideString& path) override {
    cItems read;
    return ReadFile(read, path) && read.size() == m_record.items.size();
  }
  // Reads into a scratch list first, so a wrong extension or a failed read leaves the present
  // items and path as they were. On success the old presets are destroyed.
  bool LoadCategoryFile(const Container::cWideString& path) override {
    if (!PathEndsWithExtension(path)) return false;
    cItems read;
    if (!ReadFile(read, path)) return false;
    m_record.items = std::move(read);
    m_record.path = path;
    return true;
  }
  // Without a path there is no file to write, and that counts as success; false means that the
  // writing failed.
  bool SaveFile() override { return m_record.path.IsEmpty() || WriteFile(m_record.items, m_record.path); }

  // The set's own transfer object (tests); null takes the program's (PresetTransfers()).
  std::shared_ptr<tPresetTransfer<T>> transfer;
  // The kind's text-data library.
  std::unique_ptr<Lib> library;

 protected:
  bool PathEndsWithExtension(const Container::cWideString& path) const {
    return PathHasExtension(path.c_str(), Extension().c_str());
  }
  // The kind's binary category file (fileformats/native).
  virtual bool ReadFile(cItems& items, const Container::cWideString& path) = 0;
  // Has to accept an empty list, since brushes, gradations and shapes create their empty files
  // through it.
  virtual bool WriteFile(const cItems& items, const Container::cWideString& path) = 0;
  // Null means that the program has no transfer for this kind; the methods above then return
  // false. The object stays owned by PresetTransfers().
  virtual tPresetTransfer<T>* ProgramTransfer() const = 0;
  tPresetTransfer<T>* Transfer() const { return transfer ? transfer.get() : ProgramTransfer(); }
  cCategoryRecord m_record;
};

// Does not override ParallelPreviews, unlike styles, frames, paths and shapes: the previews take
// numbers from one random stream, so their order affects how they look.
class cBrushSetCore : public tPresetKindCore<Morlaven::cImageBrush, cBrushSet> {
 public:
  cBrushSetCore();
  Container::cWideString FolderName() const override { return u"Brushes"; }
  Container::cWideString Extension() const override { return u"mvb"; }
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  // With fontHeight 12 this is 240 x 48. DrawPreview derives the places of dab, stroke and caption
  // from it.
  cPoint PreviewSize() const override { return {20 * fontHeight, 4 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;
  // Brushes draw in order from one random stream seeded 0 per rebuild; the thread's
  // stream is given back afterwards.
  void BeginPreviews() override;
  void EndPreviews() override;

 protected:
  tPresetTransfer<Morlaven::cImageBrush>* ProgramTransfer() const override { return PresetTransfers().brush.get(); }
};

// Drawing a preview writes the host's colours and the end points for the thumbnail into the
// preset, so the items change when they are drawn.
class cGradationSetCore : public tPresetKindCore<Painter::cGradationFill, cGradationSet> {
 public:
  cGradationSetCore();
  Container::cWideString FolderName() const override { return u"Gradations"; }
  Container::cWideString Extension() const override { return u"mvg"; }
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  cPoint PreviewSize() const override { return {3 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;
  // Stops of type 1 take the foreground, type 2 the background colour; then RebuildList.
  void SetStopColors(Painter::Color foreground, Painter::Color background);

 protected:
  tPresetTransfer<Painter::cGradationFill>* ProgramTransfer() const override {
    return PresetTransfers().gradation.get();
  }
};

// A thumbnail lives inside its style, so clearing or reloading the set drops it together with the
// style.
class cStyleSetCore : public tPresetKindCore<Style::cStyle, cStyleSet> {
 public:
  cStyleSetCore();
  Container::cWideString FolderName() const override { return u"Styles"; }
  Container::cWideString Extension() const override { return u"mvs"; }
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  cPoint PreviewSize() const override { return {3 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;
  // Each style keeps its thumbnail in its preview picture.
  bool ParallelPreviews() const override { return true; }

 protected:
  tPresetTransfer<Style::cStyle>* ProgramTransfer() const override { return PresetTransfers().style.get(); }
};

class cFrameSetCore : public tPresetKindCore<Style::cStyle::cFrame, cFrameSet> {
 public:
  cFrameSetCore();
  Container::cWideString FolderName() const override { return u"Frames"; }
  Container::cWideString Extension() const override { return u"mvsf"; }
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  cPoint PreviewSize() const override { return {3 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;
  // DrawPreview changes its own copy of the frame and the given cell, so calls for different cells
  // do not write to the same data.
  bool ParallelPreviews() const override { return true; }

 protected:
  tPresetTransfer<Style::cStyle::cFrame>* ProgramTransfer() const override { return PresetTransfers().frame.get(); }
};

// The zoom a frame is drawn at in a cell of side `cell`: for a non-zero type whose
// extent (paddings x zoom / 100, each term apart) exceeds the cell, 50 x cell /
// horizontal extent limited to 10 ... 200; a zero horizontal extent keeps the zoom.
std::int32_t FramePreviewZoom(const Style::cStyle::cFrame& frame, std::int32_t cell);

// Paths and shapes share the file format and the record of shapes.
class cShapeKindCore : public tPresetKindCore<Morlaven::cMvShape, cPathSet> {
 public:
  // Serves both kinds; the category comes from the library that the derived constructor has
  // created.
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  // Both kinds use one extension, so their files are told apart by the folder, Paths or Shapes.
  Container::cWideString Extension() const override { return u"mvss"; }

 protected:
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;

 public:
  // A preview writes at most to its own item and its cell, so calls for different indexes do not
  // meet.
  bool ParallelPreviews() const override { return true; }
};

// The preview is a straight sample line in the item's stroke, not the item's outline, which suits
// a cell twice as wide as it is high.
class cPathSetCore : public cShapeKindCore {
 public:
  cPathSetCore();
  Container::cWideString FolderName() const override { return u"Paths"; }
  cPoint PreviewSize() const override { return {6 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;

 protected:
  tPresetTransfer<Morlaven::cMvShape>* ProgramTransfer() const override { return PresetTransfers().path.get(); }
};

// Shows the shape itself, and in doing so writes the preview colours into the item.
class cShapeSetCore : public cShapeKindCore {
 public:
  cShapeSetCore();
  Container::cWideString FolderName() const override { return u"Shapes"; }
  cPoint PreviewSize() const override { return {3 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;

 protected:
  tPresetTransfer<Morlaven::cMvShape>* ProgramTransfer() const override { return PresetTransfers().shape.get(); }
};

// The cell is wide, 240 x 36 with fontHeight 12, because the caption starts at the left edge and
// the sample text further right.
class cFontSetCore : public tPresetKindCore<cFontStyle, cFontSet> {
 public:
  cFontSetCore();
  Container::cWideString FolderName() const override { return u"Fonts"; }
  Container::cWideString Extension() const override { return u"mvpf"; }
  bool FillFromLibrary(const Container::cWideString& path) override;
  bool CreateEmptyFile(const Container::cWideString& path) override;
  bool ReadFile(cItems& items, const Container::cWideString& path) override;
  bool WriteFile(const cItems& items, const Container::cWideString& path) override;
  Container::cWideString ItemName(std::int64_t index) const override;
  cPoint PreviewSize() const override { return {20 * fontHeight, 3 * fontHeight}; }
  void DrawPreview(std::int64_t index, Painter::cPicture& cell) override;
  // The sample for an entry without a name (the product's name).
  Container::cWideString productName = u"Morlaven Pro";

 protected:
  tPresetTransfer<cFontStyle>* ProgramTransfer() const override { return PresetTransfers().font.get(); }
};
