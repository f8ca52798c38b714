/*
 * Holds a struct of settings with defaults, a routine that passes each of them through an accessor
 * tree, and a second set of values that differs from the defaults. The routine hands every field
 * over by reference and lets the node decide whether it is read or written, so loading and saving
 * cannot drift apart. Only the list of layouts branches on the direction. A test can save
 * ChangedSettings(), load into a default TestSettings and compare both with operator==.
 */
#pragma once
// A block of settings of every kind and the one routine that loads and saves it,
// shared by the tests of both accessor back ends.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data_accessor.h"

enum class InitialScreen : std::int32_t { Home = 0, Browser = 1, Batch = 2 };

struct TestSettings {
  std::int32_t showCmd = 1;
  cRect rect{0, 0, 1024, 768};
  std::int32_t thumbW = 96, thumbH = 96;
  bool maximize = true;
  std::uint32_t gridColor = 0x808080;
  std::uint64_t maxUndo = 64;
  float zoom = 1.0f;
  cPointF origin{0.5f, 0.25f};
  std::uint8_t opacity = 255;
  std::int8_t offset = -1;
  InitialScreen screen = InitialScreen::Home;
  Container::cWideString language = u"English";
  Container::cWideString lastFolder = u"C:\\Pictures";
  std::vector<std::int32_t> layouts;  // a list: text back end only
  friend bool operator==(const TestSettings& a, const TestSettings& b) {
    return a.showCmd == b.showCmd && a.rect == b.rect && a.thumbW == b.thumbW && a.thumbH == b.thumbH &&
           a.maximize == b.maximize && a.gridColor == b.gridColor && a.maxUndo == b.maxUndo &&
           a.zoom == b.zoom && a.origin == b.origin && a.opacity == b.opacity && a.offset == b.offset &&
           a.screen == b.screen && a.language == b.language && a.lastFolder == b.lastFolder &&
           a.layouts == b.layouts;
  }
};

// Counts the settings that were exchanged.
inline int ExchangeTestSettings(cDataAccessor::cNode* root, TestSettings& s) {
  // If each call adds 1, a tree with both groups gives 4 + 7 + 2 = 13, plus one per layout. A null
  // root gives 0 and leaves s untouched.
  int done = 0;
  if (root == nullptr) return done;
  if (cDataAccessor::cNode* frame = root->GetChild(u"MainFrame")) {
    done += frame->ExchangeUInt(u"ShowCmd", reinterpret_cast<std::uint32_t&>(s.showCmd));
    done += frame->ExchangeRect(u"Rect", s.rect);
    done += frame->ExchangeIntPair(u"ThumbnailSize", s.thumbW, s.thumbH);
    done += frame->ExchangeBool(u"MDIMaximize", s.maximize);
  }
  if (cDataAccessor::cNode* view = root->GetChild(u"View")) {
    done += view->ExchangeUInt(u"GridColor", s.gridColor);
    done += view->ExchangeLong(u"MaxUndo", s.maxUndo);
    done += view->ExchangeFloat(u"Zoom", s.zoom);
    done += view->ExchangePoint(u"Origin", s.origin);
    done += view->ExchangeByte(u"Opacity", s.opacity);
    done += view->ExchangeChar(u"Offset", s.offset);
    done += view->ExchangeEnum(u"InitialScreen", s.screen);
  }
  done += root->ExchangeString(u"Language", s.language);
  done += root->ExchangeString(u"LastFolder", s.lastFolder);
  if (cDataAccessor::cNode* list = root->GetChild(u"Layouts")) {
    if (list->IsReading()) {
      const std::size_t count = list->GetChildCount();
      // A stored list replaces the one in s, but an empty one leaves it alone: {5, 6} stays {5, 6}
      // when count is 0.
      if (count != 0) s.layouts.clear();
      for (std::size_t i = 0; i < count; ++i) {
        std::int32_t width = 0;
        // An item that is null or yields no Width is skipped and not counted, so the list can end
        // up shorter than count.
        if (cDataAccessor::cNode* item = list->GetChildAt(i); item && item->ExchangeInt(u"Width", width)) {
          s.layouts.push_back(width);
          ++done;
        }
      }
    } else {
      for (std::int32_t width : s.layouts) {
        if (cDataAccessor::cNode* item = list->GetChildAt(0)) done += item->ExchangeInt(u"Width", width);
      }
    }
  }
  return done;
}

// Every field but layouts differs from its default, so a field lost on the way shows up in the
// comparison.
inline TestSettings ChangedSettings() {
  TestSettings s;
  s.showCmd = 3;
  s.rect = {10, 20, 300, 400};
  s.thumbW = 128;
  // Unlike the equal defaults, width and height differ here, so swapping them would be noticed.
  s.thumbH = 64;
  s.maximize = false;
  // The top bit is set, so the value does not fit a signed 32-bit integer.
  s.gridColor = 0xFF00FF00;
  s.maxUndo = 5;
  s.zoom = 2.5f;
  s.origin = {-1.5f, 3.0f};
  s.opacity = 200;
  s.offset = -100;
  s.screen = InitialScreen::Batch;
  s.language = u"\ud55c\uad6d\uc5b4";
  s.lastFolder = u"";  // cleared: must stick
  return s;
}
