#pragma once
// The main frame's own command states: which of the frame's commands are enabled,
// checked or radio-marked, read from the frame through a small interface so the table
// is the same in the program and in the native tests.
#include <cstdint>

#include "frame/command_table.h"

// The kinds of MDI child the frame tells apart.
enum class ChildKind : std::int32_t { None, Home, Editing, View, Browse, Batch, Capture, Other };

// The modes of the tools that the state table shows; the tool objects fill them.
struct cToolModes {
  std::int32_t shapeKind = 0;        // 0 rectangle .. 5 arrow
  std::int32_t pathMode = 0;         // the path tool's mode (also the line tool's)
  std::int32_t measureMode = 0;      // 0 dropper, 1 ruler
  std::int32_t enhanceMode = 0;      // 0 blur .. 6 smudge
  std::int32_t restoreMode = 0;      // 0 red eye, 1 scratch
  std::int32_t regionShape = 0;      // 1 rectangle, 2 circle, 3 free, 4 polygon
  std::int32_t brushStrokeMode = 0;  // 0 draw, 1 line, 2 curve
  std::int32_t styleMode = 0;        // 0 style list, 1 frame
};

// The MDI children the window commands act on.
struct cChildCounts {
  std::int32_t all = 0;       // every child frame
  std::int32_t closable = 0;  // all but the home frame
  std::int32_t iconic = 0;    // minimised ones
  bool activeClosable = false;
};

class cFrameStateSource {
 public:
  virtual ~cFrameStateSource() = default;
  virtual std::int32_t CurrentToolId() const = 0;
  virtual cToolModes ToolModes() const = 0;
  // The tool attribute bar's page kind; -1 without the bar.
  virtual std::int32_t ToolAttrPageKind() const = 0;
  virtual bool HasActiveDocument() const = 0;
  virtual bool ActiveDocumentHasRegion() const = 0;
  virtual ChildKind ActiveChildKind() const = 0;
  virtual bool HasCaption() const = 0;
  virtual bool TabletMode() const = 0;
  virtual std::int64_t CurrentLayout() const = 0;
  virtual std::size_t StoredLayoutCount() const = 0;
  virtual bool UseSystemLanguage() const = 0;
  // The index of the chosen language file among the listed ones; -1 when none.
  virtual std::int32_t LanguageFileIndex() const = 0;
  // The browse frame's selected file is a picture the picture-file layer reads.
  virtual bool BrowsedFileIsPicture() const = 0;
  virtual cChildCounts ChildCounts() const = 0;
};

// Registers the state rows of the frame's own commands into the table (states only;
// the frame registers what they do beside them).
void RegisterFrameStates(cCommandTable& table, const cFrameStateSource& source);

// The tool commands that ExecuteCommand hands to the tool switch.
const std::uint32_t* ToolSwitchCommands(std::size_t& count);
