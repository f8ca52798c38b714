#pragma once
// The path tool: draws free paths and edits them point by point. One object
// serves the Path command (select-point and add-point modes) and the Line
// command (line and curve modes); the mode is the frame's path mode in
// cToolVariants. Points are edited through the select tool's point editing;
// what this adds is making and extending paths, closing sub-paths and the
// point commands.
#include "editor/tools/select_tool.h"

class cPathTool : public cSelectTool {
 public:
  enum : std::int32_t { kSelectPoint = 0, kAddPoint = 1, kLine = 2, kCurve = 3 };

  cPathTool();
  ~cPathTool() override;

  void OnObjectRemoved(Morlaven::cMvObject* object) override;
  void Activate() override;
  void Deactivate() override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnContextMenu(void* window, cPoint screenPoint) override;
  void OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) override;
  bool PreTranslateMessage(void* message) override;
  void OnColorChanged(std::uint32_t argb, bool record, const void* sender, bool stroke) override;

  std::int32_t GetCommandId() const override;
  bool IsPathTool() const override { return true; }
  bool FinishAdding() override;
  void SelectAllPoints() override;
  void InvertPointSelection() override;
  void DeselectPoints() override;
  bool DeleteSelectedPoints() override;

  // 0 every selected point linear, 1 every one smooth, 2 mixed or nothing selected.
  std::int32_t GetSelectedPointKind();
  // 0 makes the selected points linear, 1 smooths them; one "Path" step.
  void SetSelectedPointKind(std::int32_t kind);
  // True when every selected point lies on a closed sub-path (and with nothing selected).
  bool AreSelectedSubPathsClosed();
  void SetSelectedSubPathsClosed(bool closed);

  std::int32_t GetMode() const;
  void SetMode(std::int32_t mode);
  bool GetRestartFlag() const { return m_restart != 0; }
  // The cursor for the pointer where it is now.
  void RefreshCursor();

 protected:
  bool PressForNewPoint(std::uint32_t keys, cPoint canvasPoint, const cPathHit& hit) override;
  void ReleaseNewPath(cPoint canvasPoint) override;

 private:
  Morlaven::cMvPath* CurrentPath() const;
  // The old area for a point command: the transformed bounds and the point bounds.
  void BeginPointCommand(Morlaven::cMvPath& path);
  void EndPointCommand(Morlaven::cMvPath& path);

  Morlaven::cMvPath* m_watched = nullptr;
  std::uint8_t m_restart = 0;
};

// Registers the path tool with the frame.
void InstallPathTool();
