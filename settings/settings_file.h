#pragma once
// Moving the settings record between memory and the settings file: one exchange
// routine serves both directions, block by block in the file's order.
#include <functional>

#include "foundation/asl.h"
#include "settings/program_settings.h"

class cDataAccessor;

// Hooks for values that live outside the record: the browser's folder tree, the
// desktop folder and the capture program path. Empty hooks do nothing.
struct cSettingsHooks {
  // Save: the folder selected in the browser's folder tree; the record's path when empty.
  std::function<Container::cWideString()> browserSelectedPath;
  // Load: whether a folder exists.
  std::function<bool(const Container::cWideString&)> folderExists;
  // Load: the desktop folder; false when it cannot be obtained.
  std::function<bool(Container::cWideString&)> desktopFolder;
  // Load: the system folder's "mspaint.exe" path when that file exists, else false.
  std::function<bool(Container::cWideString&)> systemPaintProgram;
};

// The settings and what the record cannot hold yet: the tool values (their tools are
// not part of the program yet) are kept as read and written back unchanged, as are
// blocks of the file this program does not know.
// The update check's remembered state (the Update block).
struct cUpdateState {
  std::int32_t lastUpdateDays = 0;
  bool isPossibleToUpdate = false;
  std::int32_t version[4] = {0, 0, 0, 0};
};

class cSettingsStore {
 public:
  cProgramSettings settings;
  cUpdateState update;
  cSettingsHooks hooks;

  // Reads the file into the record; a missing or damaged file leaves the defaults
  // (what a damaged file held before the damage is taken). Damaged values are brought
  // back into their ranges. False when the file was missing or damaged.
  bool Load(const char16_t* path);
  // Loads from a parsed document (tests and Load).
  void LoadFrom(const AS::cLanguage& document);
  // Builds the document the file is written from.
  void SaveTo(AS::cLanguage& document, const char16_t* rootName);
  // Creates the folder and writes the file atomically: a failed write keeps the old
  // file and returns false.
  bool Save(const char16_t* path, const char16_t* rootName);

  // The Tool block as read; its "Text"/"Font" sizes are already mended.
  const AS::cLanguage& GetKeptTools() const { return *m_tools; }
  // The same for a tool that writes its values back; a file without a Tool block
  // gets one (with its empty "Browse").
  AS::cLanguage& GetKeptToolsForUpdate();

 private:
  void Exchange(cDataAccessor& accessor);

  std::unique_ptr<AS::cLanguage> m_tools = std::make_unique<AS::cLanguage>();   // the Tool block, without "id"
  std::unique_ptr<AS::cLanguage> m_others = std::make_unique<AS::cLanguage>();  // blocks this program does not know
  bool m_haveTools = false;
};

// Deep copy of a text-data node's value and children into another node.
void CopyNode(const AS::cLanguage::cNode& from, AS::cLanguage::cNode& to);

// The text tool's font size rule: a negative height becomes 40, a missing or negative
// width becomes the height.
void MendFontSize(float& height, float& width, bool widthFound);

// Brings damaged values into range: "ShowCmd" other than 1 or 3 gives 1; a "Rect"
// without positive width and height is emptied; grid size and division, recent-file
// and undo counts at least 1; opacities 0-255.
void SanitizeSettings(cProgramSettings& settings);

// "AssociatedProgram": 0 or 1 empties the program path, 2 takes the system's paint
// program when there is one, else the user's program; other values keep the path.
void InitCaptureProgramPath(cCaptureSettings& capture,
                            const std::function<bool(Container::cWideString&)>& systemPaintProgram);
