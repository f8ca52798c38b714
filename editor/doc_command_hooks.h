#pragma once
// What the document's command table reaches outside the document: the
// application's filter records (by menu command id), the system clipboard's
// bitmap and the main frame's parts. The program fills the hooks; without them no
// id is a filter command, no bitmap is on the clipboard, and the commands that
// reach the hooks are grey.
#include <cstdint>

#include "foundation/rect.h"

class cMvDoc;
namespace Morlaven {
class cMvObject;
}

class cMvDocCommandHooks {
 public:
  virtual ~cMvDocCommandHooks() = default;
  // Whether the part behind a command that reaches these hooks is there (the
  // duplicate, view frame, file location, slide show, brightness selection, path
  // point, crop page, make brush and make clip commands); the command stays grey
  // while it is not.
  virtual bool CanRun(std::int32_t commandId) { return false; }
  // The position of the filter record whose menu command id is the id; -1 when none.
  virtual std::int32_t FindFilterRecord(std::int32_t commandId) { return -1; }
  // Shows the filter's page and runs it (its dialog or the current object).
  virtual void RunFilterCommand(std::int32_t index) {}
  // A CF_BITMAP is on the system clipboard.
  virtual bool ClipboardHasBitmap() { return false; }
  // The main frame's parts the table reaches.
  virtual void ShowFileInViewFrame(const char16_t* path) {}
  virtual void OpenFileLocation(const char16_t* path) {}
  virtual void RunSlideShow(const char16_t* path) {}
  virtual void DuplicateDocument(cMvDoc& document) {}
  virtual void SelectByBrightness() {}
  // The path tool's selected points: kind 0 linear, 1 smooth (-1 mixed).
  virtual std::int32_t GetSelectedPointKind() { return -1; }
  virtual void SetSelectedPointKind(std::int32_t kind) {}
  virtual bool AreSelectedSubPathsClosed() { return false; }
  virtual void SetSelectedSubPathsClosed(bool closed) {}
  // The crop page: reset, crop, crop to a new document; the crop tool's rectangle.
  virtual void CropPageCommand(std::int32_t commandId) {}
  virtual cRect GetCropRect() { return {}; }
  // The current tool is the batch frame's select tool.
  virtual bool IsBatchSelectTool() { return false; }
  // The style list panel shows the graphic; the tool panel is laid out again.
  virtual void ShowStyleListObject(Morlaven::cMvObject* object) {}
  virtual void UpdateToolPanel() {}
};

void SetDocCommandHooks(cMvDocCommandHooks* hooks);
cMvDocCommandHooks* GetDocCommandHooks();

// The blend command table in menu order.
struct cMvBlendCommand {
  std::int32_t mode;
  std::int32_t commandId;
  std::int32_t groupEnd;
};
extern const cMvBlendCommand kBlendCommandTable[23];
// The blend mode of a blending command (32782 gives 27); -1 for other ids.
std::int32_t BlendModeOfCommand(std::int32_t commandId);
