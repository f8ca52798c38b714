// One fake view and one fake frame for the native tool tests: a 1:1 view of a
// real document that records what the tool asks of it, and a keyboard and
// frame the test sets and reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/tools/tool.h"

namespace EditorTest {

class cFakeToolView : public cToolView {
 public:
  struct cBar {
    bool exists = true;
    std::int32_t minimum = 0, maximum = 0, position = 0;
  };
  struct cScroll {
    bool vertical;
    std::uint32_t code;
    std::int32_t position;
    bool operator==(const cScroll&) const = default;
  };

  cMvDoc* GetToolDocument() override { return document; }
  cCoordMapping GetToolMapping() const override { return mapping; }
  cRect GetToolClientRect() override { return client; }
  cPoint GetToolWindowSize() override { return windowSize; }
  cPoint GetToolCursorPos() override { return cursor; }
  cPoint ClientToScreenPoint(cPoint p) override { return {p.x + screenOffset.x, p.y + screenOffset.y}; }
  void InvalidateToolWindow(const cRect* r, bool) override {
    windowInvalid.push_back(r ? *r : cRect{-9, -9, -9, -9});
  }
  void UpdateToolWindow() override { ++updates; }
  void InvalidateScene(const cRect& r) override { sceneInvalid.push_back(r); }
  bool GetToolBar(bool vertical, std::int32_t& mn, std::int32_t& mx, std::int32_t& pos) override {
    const cBar& bar = bars[vertical];
    mn = bar.minimum, mx = bar.maximum, pos = bar.position;
    return bar.exists;
  }
  void ToolScroll(bool vertical, std::uint32_t code, std::int32_t position) override {
    scrolls.push_back({vertical, code, position});
  }
  // A timer as id * 1000 + milliseconds.
  void SetToolTimer(std::uint32_t id, std::uint32_t ms) override { timers.push_back(int(id) * 1000 + int(ms)); }
  void KillToolTimer(std::uint32_t id) override { killed.push_back(int(id)); }
  cSnapSwitches GetToolSnapSwitches() override { return switches; }

  cMvDoc* document = nullptr;
  cCoordMapping mapping;  // identity 1:1
  cRect client{0, 0, 200, 100};
  cPoint windowSize{217, 117};
  cPoint cursor{0, 0};
  cPoint screenOffset{0, 0};
  cBar bars[2] = {{false}, {false}};
  std::vector<cRect> windowInvalid, sceneInvalid;
  std::vector<cScroll> scrolls;
  std::vector<int> timers, killed;
  int updates = 0;
  cSnapSwitches switches;  // snapping off
};

// Shift, Ctrl and Alt as set; tool changes, cursors and menus recorded.
class cFakeToolHost : public cToolHost {
 public:
  bool IsKeyDown(std::int32_t key) override { return key == 16 ? shift : key == 17 ? control : key == 18 && alt; }
  std::int32_t GetCurrentToolId() override { return toolId; }
  void ChangeTool(std::int32_t id) override {
    changes.push_back(id);
    log.push_back("change " + std::to_string(id));
  }
  void UpdateCommandUI() override { log.push_back("update ui"); }
  void SetCursor(std::int32_t id) override {
    cursor = id;
    cursors.push_back(id);
  }
  void ShowContextMenu(const cToolMenuChoice& menu, cPoint at) override {
    shown = menu;
    shownAt = at;
  }

  bool shift = false, control = false, alt = false;
  std::int32_t toolId = 0;
  std::vector<std::int32_t> changes;
  std::vector<std::string> log;
  std::int32_t cursor = 0;  // the last one set
  std::vector<std::int32_t> cursors;
  cToolMenuChoice shown;
  cPoint shownAt{-5, -5};
};

}  // namespace EditorTest
