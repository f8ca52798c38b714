/*
 * Test support that puts a real document between scripted collaborators and writes down what it
 * asks of them. DocFixture installs a text table and a recording host as globals, then opens a
 * blank document of 100 by 80; from there calls on the document reach the host, whose fields a
 * test sets beforehand or reads afterwards. The recording tool and view write to a log passed in
 * by reference, so handing them the host's log interleaves their entries with its own. Frame
 * titles, blend checks, status texts and counters sit in separate fields, so their order against
 * the log is not kept.
 */
#pragma once
// A document under test with a recording host: the active document, the current
// tool, the main window's notices, the frame titles and the blend-menu checks are
// all kept in one log so that tests can read the order of events. Scene objects
// are the real ones.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/shape.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/identifier_table.h"

namespace EditorTest {

using Morlaven::cMvBackground;
using Morlaven::cMvGroup;
using Morlaven::cMvImage;
using Morlaven::cMvObject;

// Null gives an empty string. Each UTF-16 unit from 128 up becomes one '?', so different non-ASCII
// names of equal length can compare equal.
inline std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
  return out;
}

// Holds the log by reference, so the log must outlive the tool.
class cRecordingTool : public cMvDocTool {
 public:
  explicit cRecordingTool(std::vector<std::string>& log) : log(log) {}
  bool IsCaptured() const override { return captured; }
  void DrawObject(Painter::cCanvas& canvas, cMvObject& object) override {
    // Logged before the draw, so the entry precedes anything the draw itself causes to be logged.
    log.push_back("tool draws " + Narrow(object.name.c_str()));
    object.Draw(canvas, cMatrix3::Identity());
  }
  std::vector<std::string>& log;
  bool captured = false;
};

class cRecordingView : public Pattern::cView {
 public:
  cRecordingView(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void OnUpdate(Pattern::cView*, std::uint32_t hints, void*) override {
    // The hints appear in decimal: 0x10 sent to a view named "a" gives "view a 16".
    log.push_back("view " + name + " " + std::to_string(hints));
  }
  std::vector<std::string>& log;
  std::string name;
};

class cRecordingHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return active; }
  cMvDocTool* GetCurrentTool() override { return tool; }
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints,
                        void* detail) override {
    log.push_back("main " + std::to_string(hints));
    lastSender = sender;
    // A bare pointer, good for comparing; what it points at may be gone once the notice returns.
    lastDetail = detail;
    // What the main window sees must already be rendered.
    dirtyAtNotice = document.GetDirtyRect();
  }
  void SetDocumentFrameTitles(const cMvDoc& document, const char16_t* title) override {
    // Only strings a test has already put under this document are overwritten; for an unlisted
    // document the lookup adds an empty entry and no title is recorded.
    for (std::u16string& frame : frames[&document]) frame = title;
  }
  void UpdateStatusForActiveChild() override { ++statusRefreshes; }
  void CheckBlendModeMenu(std::int32_t mode) override { blendChecks.push_back(mode); }
  std::uint64_t GetMaxUndoLevel() const override { return maxUndo; }
  cMvQuickMaskSettings GetQuickMaskSettings() const override { return quickMask; }
  void UseQuickMaskColors(bool on) override { log.push_back(on ? "quick-mask colours" : "normal colours"); }
  void SetCropToolRect(const cRect& rect) override { cropRect = rect; }
  void FocusMainWindow() override { log.push_back("focus main window"); }
  void ChangeTool(std::int32_t id) override { log.push_back("change tool " + std::to_string(id)); }
  // Balanced calls bring the depth back to 0; an end without a begin leaves it negative.
  void BeginWaitCursor() override { ++waitDepth; }
  void EndWaitCursor() override { --waitDepth; }
  void SetStatusText(const char16_t* text) override { statusTexts.push_back(Narrow(text)); }

  std::vector<std::string> log;
  // The fixture leaves this null, so a test that needs its document active must set it.
  cMvDoc* active = nullptr;
  cMvDocTool* tool = nullptr;
  std::map<const cMvDoc*, std::vector<std::u16string>> frames;
  Pattern::cView* lastSender = nullptr;
  void* lastDetail = nullptr;
  // The -1 values mark that no notice has come yet.
  cRect dirtyAtNotice{-1, -1, -1, -1};
  int statusRefreshes = 0;
  std::vector<std::int32_t> blendChecks;
  std::uint64_t maxUndo = 64;
  cMvQuickMaskSettings quickMask;
  cRect cropRect{-1, -1, -1, -1};
  int waitDepth = 0;
  std::vector<std::string> statusTexts;
};

// An opaque image of one colour, placed and named.
inline std::unique_ptr<cMvImage> MakeImage(const char16_t* name, cRect r, std::uint32_t color = 0xFFFF0000u) {
  auto image = std::make_unique<cMvImage>();
  // Right and bottom are exclusive: {10, 20, 40, 60} makes a 30 by 40 picture placed at (10, 20).
  image->CreatePicture({r.right - r.left, r.bottom - r.top}, name);
  image->picture.Fill(color);
  image->SetPosition(r.left, r.top);
  return image;
}

inline std::unique_ptr<cMvBackground> MakeBackground(cPoint size, std::uint32_t color = 0xFFFFFFFFu) {
  auto background = std::make_unique<cMvBackground>();
  background->CreatePicture(size, u"Background");
  background->picture.Fill(color);
  return background;
}

inline std::unique_ptr<cMvGroup> MakeGroup(const char16_t* name) {
  auto group = std::make_unique<cMvGroup>();
  group->name.Assign(name);
  return group;
}

// Adds the object to the group and answers it.
template <class T>
T* Add(cMvGroup& group, std::unique_ptr<T> object) {
  // Taken before the move, which empties the unique_ptr. The group owns the object afterwards, so
  // the pointer lasts only as long as the object does.
  T* raw = object.get();
  group.AddChild(std::move(object));
  return raw;
}

// The first object of that name at any depth under the holder, depth first; null when none.
inline cMvObject* FindNamed(cMvObject& holder, const std::string& name) {
  // The holder's own name is not tested. A child's whole subtree is searched before its next
  // sibling, so a "B" inside the first group wins over a later top-level "B".
  for (auto& child : holder.children) {
    if (Narrow(child->name.c_str()) == name) return child.get();
    if (cMvObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

class DocFixture : public ::testing::Test {
 protected:
  // The globals are set before NewBlank, so any notice it sends is already in the host's log when
  // the test body starts. If NewBlank fails, the fatal assertion keeps the body from running.
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    ASSERT_TRUE(doc.NewBlank({100, 80}));
  }
  // The members are destroyed after this, so the document's destructor runs with neither global
  // set.
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
  }
  Morlaven::cMvScene& Scene() { return doc.GetScene(); }
  cMvGroup& Root() { return doc.GetScene().root; }
  std::vector<cMvObject*> Selection() const { return doc.GetSelection(); }

  cLanguage language;
  cRecordingHost host;
  cMvDoc doc;
};

}  // namespace EditorTest
