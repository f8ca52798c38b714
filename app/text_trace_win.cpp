/*
 * Builds a text object in the active document, types into the real view through window messages
 * and times each key with the performance counter. RunTextTrace leaves its figures in g_trace, and
 * DumpTextTrace formats them later without clearing them, so the run must come first. Without
 * MV_TEST_HOOK both functions are empty, and callers need no conditional of their own.
 */
#include <windows.h>

#include "app/text_trace.h"

#ifdef MV_TEST_HOOK

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/mainframe/main_frame.h"
#include "document/text/text.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/tools/text_tool.h"
#include "editor/view/scene_view.h"
#include "resources/resource_ids.h"

namespace {

struct cTraceTimes {
  // Keys after the first; the mean divides by this, while perKey also holds the first key.
  int keys = 0;
  double firstUs = 0, totalUs = 0, maxUs = 0;
  int length = 0, paragraphs = 0;
  // Each key's time in the view's character handling and in its repaint.
  std::vector<std::pair<double, double>> perKey;
};
cTraceTimes g_trace;

double Microseconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& frequency) {
  return double(b.QuadPart - a.QuadPart) * 1e6 / double(frequency.QuadPart);
}

}  // namespace

void RunTextTrace(int count) {
  // Clearing first means a run that gives up below leaves length 0, which the dump takes as
  // nothing to write.
  g_trace = cTraceTimes{};
  if (!g_mainFrame) return;
  auto* frame = dynamic_cast<cMvSceneFrame*>(g_mainFrame->GetActiveChild());
  cMvSceneView* view = frame ? frame->GetView() : nullptr;
  cMvDoc* doc = g_mainFrame->GetActiveDocument();
  if (!view || !view->GetHandle() || !doc) return;
  // 40 paragraphs of 50 characters: 2,000 characters.
  std::u16string body;
  for (int p = 0; p < 40; ++p) {
    if (p) body += u'\n';
    // Paragraph p starts p letters into the alphabet: p = 25 opens with z, p = 26 with a again.
    for (int c = 0; c < 50; ++c) body += char16_t(u'a' + (p + c) % 26);
  }
  auto text = std::make_unique<Morlaven::cMvText>();
  cFontStyle style;
  style.Size = style.Width = 12.0f;
  text->name.Assign(u"Trace");
  text->InsertText(0, body.c_str(), &style);
  text->SetPosition(8, 8);
  text->Invalidate();
  // Taken before the move below empties text; the object is still needed for the selection and the
  // counts.
  Morlaven::cMvText* raw = text.get();
  std::vector<std::unique_ptr<Morlaven::cMvObject>> objects;
  objects.push_back(std::move(text));
  doc->InsertObject(doc->GetCurrentObject(), std::move(objects), u"Trace", false);
  doc->SelectionVector() = {raw};
  doc->SetDirtyToCanvas();
  doc->UpdateAllViews(nullptr, 0x430, nullptr);
  g_trace.length = int(raw->GetLength());
  g_trace.paragraphs = int(raw->paragraphs.size());
  g_mainFrame->SelectTool(ID_TOOL_TEXT);
  SetFocus(view->GetHandle());
  if (cTextTool* tool = GetFrameTextTool()) tool->SetSelection(1000, 1000);
  // Paints what the set-up left pending, so that it isn't charged to the first key.
  UpdateWindow(view->GetHandle());
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  for (int i = 0; i < count; ++i) {
    LARGE_INTEGER start{}, handled{}, end{};
    QueryPerformanceCounter(&start);
    // SendMessageW returns only after the view has handled the character, so no queue wait is
    // counted.
    SendMessageW(view->GetHandle(), WM_CHAR, WPARAM(u'a' + i % 26), 1);
    QueryPerformanceCounter(&handled);
    UpdateWindow(view->GetHandle());
    QueryPerformanceCounter(&end);
    const double us = Microseconds(start, end, frequency);
    g_trace.perKey.emplace_back(Microseconds(start, handled, frequency), Microseconds(handled, end, frequency));
    if (i == 0) {
      g_trace.firstUs = us;
      continue;
    }
    g_trace.totalUs += us;
    if (us > g_trace.maxUs) g_trace.maxUs = us;
    ++g_trace.keys;
  }
}

void DumpTextTrace(Container::cWideString& log) {
  if (g_trace.length == 0) return;
  Container::cWideString line;
  // Adding 0.5 before the cast rounds to the nearest microsecond, 812.6 to 813. With no key after
  // the first, the mean is written as 0 instead of dividing by zero.
  line.Format(u"texttrace length %d paragraphs %d first-us %d keys %d mean-us %d max-us %d\r\n", g_trace.length,
              g_trace.paragraphs, int(g_trace.firstUs + 0.5), g_trace.keys,
              g_trace.keys ? int(g_trace.totalUs / g_trace.keys + 0.5) : 0, int(g_trace.maxUs + 0.5));
  log.Append(line);
  line = u"texttrace-keys";
  for (const auto& [handling, painting] : g_trace.perKey) {
    Container::cWideString one;
    one.Format(u" %d+%d", int(handling + 0.5), int(painting + 0.5));
    line.Append(one);
  }
  line.Append(u"\r\n");
  log.Append(line);
}

#else

void RunTextTrace(int) {}
void DumpTextTrace(Container::cWideString&) {}

#endif  // MV_TEST_HOOK
