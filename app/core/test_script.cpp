/*
 * Parses the text of a test script into cTestStep records; nothing is run here. ParseTestScript
 * cuts the text into rows, chooses a branch by the first word and lets the small helpers read the
 * arguments. The record's fields are shared between the kinds, so what value, x or height means
 * depends on kind, and the code that runs the steps has to agree with the branch that filled them.
 * Each branch reports through one flag tested at the end of the loop, so a step is appended only
 * after its arguments passed.
 */
#include "app/core/test_script.h"

#include <initializer_list>

namespace {

// Narrows the view without copying, so the result still points into the caller's text. The
// carriage return is cut only at the back, where a row of a CR LF file leaves it.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
  return s;
}

// Reads an unsigned decimal number and leaves value untouched on failure.
bool Number(std::u16string_view s, std::uint32_t& value) {
  s = Trim(s);
  // At most nine digits, leading zeros included: 999999999 fits 32 bits, so the sum below cannot
  // overflow.
  if (s.empty() || s.size() > 9) return false;
  std::uint32_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  value = v;
  return true;
}

// Takes the minus sign off and leaves the digits to Number, so a lone "-" fails there as empty.
// The limit of 100000 keeps the conversion and the negation well inside the signed range.
bool Signed(std::u16string_view s, std::int32_t& value) {
  s = Trim(s);
  const bool negative = !s.empty() && s.front() == u'-';
  std::uint32_t magnitude = 0;
  if (!Number(negative ? s.substr(1) : s, magnitude) || magnitude > 100000) return false;
  value = negative ? -std::int32_t(magnitude) : std::int32_t(magnitude);
  return true;
}

// Whitespace-separated signed numbers, exactly as many as asked for.
bool Numbers(std::u16string_view s, std::initializer_list<std::int32_t*> out) {
  // Takes one token for each target. For "3 -1" and two targets, the first pass stores 3 and
  // leaves "-1" for the second. Targets filled before a failure keep their new values, so callers
  // must go by the result.
  for (std::int32_t* value : out) {
    s = Trim(s);
    const std::size_t gap = s.find(u' ');
    if (s.empty() || !Signed(s.substr(0, gap), *value)) return false;
    s = gap == std::u16string_view::npos ? std::u16string_view() : s.substr(gap + 1);
  }
  // Anything left over is a failure, so a surplus argument is refused rather than ignored.
  return Trim(s).empty();
}

}  // namespace

bool ParseTestScript(std::u16string_view text, std::vector<cTestStep>& steps, int& badLine) {
  int line = 0;
  // The test on line lets an empty text through once; its single empty row then ends the loop, and
  // the parse succeeds without steps.
  while (!text.empty() || line == 0) {
    // Blank and comment rows are counted too, so a reported line matches the one in the script.
    ++line;
    const std::size_t end = text.find(u'\n');
    std::u16string_view row = Trim(text.substr(0, end));
    // Moves past the row before it is parsed, so the continue below cannot meet the same row
    // again.
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    // A '#' starts a comment only at the front of the row. After a step it belongs to the
    // arguments: "post 5 # x" is an error.
    if (row.empty() || row.front() == u'#') {
      if (text.empty()) break;
      continue;
    }
    // Only a space ends the word; a tab after it would become part of the word and match nothing.
    // The rest may still begin with spaces, which the branches trim.
    const std::size_t space = row.find(u' ');
    const std::u16string_view word = row.substr(0, space);
    const std::u16string_view rest = space == std::u16string_view::npos ? std::u16string_view() : row.substr(space + 1);
    cTestStep step{};
    step.kind = TestStep::Idle;
    bool ok = true;
    if (word == u"post") {
      step.kind = TestStep::Post;
      ok = Number(rest, step.value);
    } else if (word == u"key") {
      step.kind = TestStep::Key;
      ok = Number(rest, step.value) && step.value > 0 && step.value < 256;
    } else if (word == u"seams" || word == u"settle") {
      step.kind = word == u"seams" ? TestStep::Seams : TestStep::Settle;
      ok = Trim(rest).empty();
    } else if (word == u"dump" && Trim(rest) == u"state") {
      // Tested ahead of the plain words below, where "dump" allows nothing after it and "dump
      // state" would be refused.
      step.kind = TestStep::DumpState;
    } else if (word == u"idle" || word == u"dump" || word == u"quit" || word == u"menu" || word == u"cancel") {
      step.kind = word == u"idle"     ? TestStep::Idle
                  : word == u"dump"   ? TestStep::Dump
                  : word == u"menu"   ? TestStep::Menu
                  : word == u"cancel" ? TestStep::Cancel
                                      : TestStep::Quit;
      ok = Trim(rest).empty();
    } else if (word == u"open" || word == u"drop" || word == u"viewdrop" || word == u"viewopen") {
      step.kind = word == u"open"       ? TestStep::Open
                  : word == u"drop"     ? TestStep::Drop
                  : word == u"viewopen" ? TestStep::ViewOpen
                                        : TestStep::ViewDrop;
      // The whole rest of the row is the path, so spaces inside it are kept and quotes would be
      // part of it.
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"wheel" || word == u"scroll") {
      step.kind = word == u"wheel" ? TestStep::Wheel : TestStep::Scroll;
      const std::u16string_view number = Trim(rest);
      const bool negative = !number.empty() && number.front() == u'-';
      std::uint32_t magnitude = 0;
      // Keeps the delta within a signed 16-bit word, which is what a wheel message can carry.
      ok = Number(negative ? number.substr(1) : number, magnitude) && magnitude <= 0x7FFF;
      step.delta = negative ? -std::int32_t(magnitude) : std::int32_t(magnitude);
    } else if (word == u"texts") {
      step.kind = TestStep::Texts;
      ok = Trim(rest).empty();
    } else if (word == u"snap" || word == u"snapnext") {
      step.kind = word == u"snap" ? TestStep::Snap : TestStep::SnapNext;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"closewatch") {
      step.kind = TestStep::CloseWatch;
      step.path = std::u16string(Trim(rest));
    } else if (word == u"treedrop" || word == u"batchdrop") {
      step.kind = word == u"treedrop" ? TestStep::TreeDrop : TestStep::BatchDrop;
      step.path = std::u16string(Trim(rest));
      // The folder and the file stay together in path, and only the presence of the bar is checked
      // here. A batch drop has a single path and needs none.
      ok = !step.path.empty() && (step.kind == TestStep::BatchDrop || step.path.find(u'|') != std::u16string::npos);
    } else if (word == u"listfocus") {
      step.kind = TestStep::ListFocus;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"click") {
      step.kind = TestStep::Click;
      ok = Number(rest, step.value) && step.value > 0;
    } else if (word == u"dock") {
      step.kind = TestStep::Dock;
      std::int32_t bar = 0;
      // Numbers writes signed values, so the bar's id goes through a local and is tested as
      // positive before it counts as an unsigned value.
      ok = Numbers(rest, {&bar, &step.x}) && bar > 0 && step.x >= 1 && step.x <= 4;
      step.value = std::uint32_t(bar);
    } else if (word == u"reset") {
      step.kind = TestStep::Reset;
      step.path = std::u16string(Trim(rest));
    } else if (word == u"pump") {
      step.kind = TestStep::Pump;
      ok = Trim(rest).empty();
    } else if (word == u"ctrlkey" || word == u"shiftkey") {
      step.kind = word == u"ctrlkey" ? TestStep::CtrlKey : TestStep::ShiftKey;
      ok = Number(rest, step.value) && step.value > 0 && step.value < 256;
    } else if (word == u"press" || word == u"move" || word == u"release" || word == u"rclick" ||
               word == u"snapmove") {
      step.kind = word == u"press" ? TestStep::Press : word == u"move" ? TestStep::Move
                  : word == u"release" ? TestStep::Release : word == u"rclick" ? TestStep::RClick
                  : TestStep::SnapMove;
      const std::u16string_view both = Trim(rest);
      const std::size_t gap = both.find(u' ');
      // The gap has to be tested first: npos + 1 wraps to 0, so "press 5" would otherwise read the
      // 5 again as y.
      ok = gap != std::u16string_view::npos && Signed(both.substr(0, gap), step.x) &&
           Signed(Trim(both.substr(gap + 1)), step.y);
    } else if (word == u"clicktrace") {
      // <x> <y> [timed]
      step.kind = TestStep::ClickTrace;
      std::u16string_view args = Trim(rest);
      const std::size_t first = args.find(u' ');
      const std::u16string_view x = args.substr(0, first);
      // With only one argument this becomes empty, so y is empty as well and the step is refused.
      args = first == std::u16string_view::npos ? std::u16string_view() : Trim(args.substr(first + 1));
      const std::size_t second = args.find(u' ');
      const std::u16string_view y = args.substr(0, second);
      const std::u16string_view timed = second == std::u16string_view::npos ? u"" : Trim(args.substr(second + 1));
      // The flag goes into value because x and y hold the point. "clicktrace 10 20 timed" gives x
      // 10, y 20 and value 1; another third word leaves 0 and fails the check below.
      step.value = timed == u"timed" ? 1 : 0;
      ok = first != std::u16string_view::npos && Signed(x, step.x) && Signed(y, step.y) &&
           (timed.empty() || step.value == 1);
    } else if (word == u"posttrace") {
      // <command> [timed]
      step.kind = TestStep::PostTrace;
      const std::u16string_view args = Trim(rest);
      const std::size_t gap = args.find(u' ');
      const std::u16string_view timed = gap == std::u16string_view::npos ? u"" : Trim(args.substr(gap + 1));
      // Here value holds the command, so the flag goes into x, unlike in clicktrace.
      step.x = timed == u"timed" ? 1 : 0;
      ok = Number(args.substr(0, gap), step.value) && step.value > 0 && (timed.empty() || step.x == 1);
    } else if (word == u"view") {
      step.kind = TestStep::View;
      ok = Numbers(rest, {&step.x}) && step.x >= -1;
    } else if (word == u"testtool") {
      step.kind = TestStep::TestTool;
      ok = Number(rest, step.value) && step.value <= 1;
    } else if (word == u"keydown" || word == u"keyup") {
      step.kind = word == u"keydown" ? TestStep::KeyDown : TestStep::KeyUp;
      std::int32_t key = 0;
      ok = Numbers(rest, {&key, &step.x}) && key > 0 && key < 256 && step.x >= 0 && step.x < 256;
      step.value = std::uint32_t(key);
    } else if (word == u"send") {
      step.kind = TestStep::Send;
      std::int32_t message = 0;
      ok = Numbers(rest, {&message, &step.x, &step.y}) && message > 0;
      step.value = std::uint32_t(message);
    } else if (word == u"region") {
      step.kind = TestStep::Region;
      ok = Numbers(rest, {&step.x, &step.y, &step.width, &step.height}) && step.width > 0 && step.height > 0;
    } else if (word == u"filterdrag") {
      step.kind = TestStep::FilterDrag;
      // The fields are borrowed: x is the row, y the first value, width the last and height the
      // count. "filterdrag 1 0 100 50" types 50 values from 0 to 100 into row 1. The last value
      // may be below the first.
      ok = Numbers(rest, {&step.x, &step.y, &step.width, &step.height}) && step.x >= 0 && step.x < 4 &&
           step.height > 0 && step.height <= 10000;
    } else if (word == u"controldrag") {
      step.kind = TestStep::ControlDrag;
      std::int32_t id = 0;
      // The count sits in height, as for filterdrag.
      ok = Numbers(rest, {&id, &step.height}) && id > 0 && step.height > 0 && step.height <= 10000;
      step.value = std::uint32_t(id);
    } else if (word == u"texttrace") {
      step.kind = TestStep::TextTrace;
      ok = Numbers(rest, {&step.x}) && step.x > 0 && step.x <= 10000;
    } else if (word == u"optiontrace") {
      step.kind = TestStep::OptionTrace;
      ok = Numbers(rest, {&step.x}) && step.x >= 0 && step.x <= 2;
    } else if (word == u"answer") {
      // 0 stops answering: the windows after it are left to the test's own keys.
      step.kind = TestStep::Answer;
      ok = Numbers(rest, {&step.x}) && step.x >= 0;
    } else if (word == u"aim") {
      step.kind = TestStep::Aim;
      const std::u16string_view args = Trim(rest);
      const std::size_t gap = args.find(u' ');
      const std::u16string_view what = args.substr(0, gap);
      const std::u16string_view more = gap == std::u16string_view::npos ? std::u16string_view() : Trim(args.substr(gap + 1));
      // The kind of target is kept as a number in value: 0 view, 1 main, 2 class, 3 id, 4 button,
      // 5 bar.
      if (what == u"view" || what == u"main") {
        step.value = what == u"view" ? 0 : 1;
        ok = more.empty();
      } else if (what == u"class") {
        step.value = 2;
        const std::size_t next = more.find(u' ');
        step.path = std::u16string(more.substr(0, next));
        // The name ends at the first space and the index after it is optional, staying 0 when left
        // out. "aim class Edit 2" gives path "Edit" and width 2.
        ok = !step.path.empty() &&
             (next == std::u16string_view::npos || (Numbers(more.substr(next + 1), {&step.width}) && step.width >= 0));
      } else if (what == u"id" || what == u"button" || what == u"bar") {
        step.value = what == u"id" ? 3 : what == u"button" ? 4 : 5;
        // One number is tried first, and only "id" gets a second try with two. For "aim id 40 2"
        // the first try fails on the leftover 2, and the second gives x 40 and width 2.
        ok = (Numbers(more, {&step.x}) || (step.value == 3 && Numbers(more, {&step.x, &step.width}) && step.width >= 0)) &&
             step.x > 0;
      } else {
        ok = false;
      }
    } else if (word == u"mouse") {
      step.kind = TestStep::Mouse;
      const std::u16string_view args = Trim(rest);
      const std::size_t gap = args.find(u' ');
      const std::u16string_view action = args.substr(0, gap);
      // The position in this array is the code stored in value, "move" 0 to "dclick" 7. Reordering
      // it changes what a step means, and a new action also needs a higher bound in the loop
      // below.
      constexpr std::u16string_view kActions[] = {u"move", u"down", u"up", u"click", u"rdown", u"rup", u"rclick", u"dclick"};
      ok = false;
      for (std::uint32_t i = 0; i < 8; ++i)
        if (action == kActions[i]) step.value = i, ok = true;
      ok = ok && gap != std::u16string_view::npos && Numbers(args.substr(gap + 1), {&step.x, &step.y});
    } else if (word == u"wait") {
      step.kind = TestStep::Wait;
      ok = Number(rest, step.value) && step.value <= 60000;
    } else if (word == u"tap") {
      step.kind = TestStep::Tap;
      std::u16string_view args = Trim(rest);
      std::size_t gap = args.find(u' ');
      ok = Number(args.substr(0, gap), step.value) && step.value > 0 && step.value < 256;
      // Each further word adds one modifier bit to x, so "tap 65 ctrl shift" gives 2 | 1 = 3. A
      // repeated modifier changes nothing, and an unknown word has no bit and ends the loop as an
      // error.
      while (ok && gap != std::u16string_view::npos) {
        args = Trim(args.substr(gap + 1));
        gap = args.find(u' ');
        const std::u16string_view held = args.substr(0, gap);
        const std::int32_t bit = held == u"shift" ? 1 : held == u"ctrl" ? 2 : held == u"alt" ? 4 : 0;
        ok = bit != 0;
        step.x |= bit;
      }
    } else if (word == u"saveas") {
      step.kind = TestStep::SaveAs;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"hold") {
      step.kind = TestStep::Hold;
      const std::u16string_view args = Trim(rest);
      const std::size_t gap = args.find(u' ');
      const std::u16string_view state = gap == std::u16string_view::npos ? u"" : Trim(args.substr(gap + 1));
      // A missing or misspelt state gives 0 just as "down" does, so the check below compares the
      // word itself.
      step.x = state == u"up" ? 1 : 0;
      ok = Number(args.substr(0, gap), step.value) && step.value > 0 && step.value < 256 &&
           (state == u"down" || state == u"up");
    } else if (word == u"clock") {
      step.kind = TestStep::Clock;
      step.path = std::u16string(Trim(rest));
      ok = step.path.find(u' ') == std::u16string::npos;  // the label is optional
    } else if (word == u"switchtrace") {
      step.kind = TestStep::SwitchTrace;
      const std::u16string_view args = Trim(rest);
      const std::size_t gap = args.find(u' ');
      const std::u16string_view how = gap == std::u16string_view::npos ? u"" : Trim(args.substr(gap + 1));
      // An unknown word falls to 0 like the plain form; the check below tells them apart, since 0
      // is accepted only when no word was given.
      step.x = how == u"timed" ? 1 : how == u"bare" ? 2 : 0;
      ok = Number(args.substr(0, gap), step.value) && step.value > 0 && step.value <= 200 &&
           (how.empty() || step.x != 0);
    } else if (word == u"memory") {
      step.kind = TestStep::Memory;
      ok = Number(rest, step.value);
    } else if (word == u"type") {
      step.kind = TestStep::Type;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"shot") {
      step.kind = TestStep::Shot;
      step.path = std::u16string(Trim(rest));
      // A plain file name: it joins a folder path.
      ok = !step.path.empty() && step.path.size() <= 64;
      // No dot, slash or space passes, so the name can bring neither an extension nor a folder.
      // Combining with ok keeps the result of the length check.
      for (char16_t c : step.path)
        ok = ok && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                    c == u'_');
    } else if (word == u"textfit") {
      step.kind = TestStep::TextFit;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"tips") {
      step.kind = TestStep::Tips;
      ok = Trim(rest).empty();
    } else if (word == u"screen") {
      step.kind = TestStep::Screen;
      step.path = std::u16string(Trim(rest));
      ok = !step.path.empty();
    } else if (word == u"repaint") {
      step.kind = TestStep::Repaint;
      ok = Trim(rest).empty();
    } else if (word == u"where") {
      step.kind = TestStep::Where;
      ok = Trim(rest).empty();
    } else if (word == u"watch") {
      step.kind = TestStep::Watch;
      ok = Trim(rest).empty();
    } else {
      ok = false;
    }
    if (!ok) {
      badLine = line;
      return false;
    }
    steps.push_back(step);
    if (text.empty()) break;
  }
  // Lines count from 1, so 0 stands for no bad line. The steps were appended to whatever the
  // vector held before the call.
  badLine = 0;
  return true;
}
