// Loading the settings file from any bytes: a file that reads is left as it is; a
// damaged one is moved aside to "<file>.bak" byte for byte. Whatever was loaded is then
// read through the settings accessor, saved, and loaded again: after one save the
// values stay what they are (reals are written with six decimals, so they settle on
// the first save).
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/asl.h"
#include "foundation/data_accessor.h"
#include "fuzz/fuzz_support.h"

namespace {

enum class Screen : std::int32_t { Home = 0 };

// A text up to a NUL: the accessor stores texts through C strings.
std::u16string_view Text(const Container::cWideString& s) {
  const std::u16string_view v = s.View();
  return v.substr(0, v.find(u'\0'));
}

struct cSettings {
  std::uint32_t showCmd = 1;
  cRect rect{0, 0, 1024, 768};
  std::int32_t thumbWidth = 96, thumbHeight = 96;
  cPoint position{5, 6};
  bool maximize = true;
  std::uint32_t gridColor = 0x808080;
  std::uint64_t maxUndo = 64;
  float zoom = 1.0f;
  cPointF origin{0.5f, 0.25f};
  std::uint8_t opacity = 255;
  std::int8_t offset = -1;
  std::int32_t count = 3;
  Screen screen = Screen::Home;
  Container::cWideString language{u"English"};
  Container::cWideString lastFolder{u"C:\\Pictures"};
  std::vector<std::int32_t> widths;

  bool operator==(const cSettings& o) const {
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    return showCmd == o.showCmd && rect == o.rect && thumbWidth == o.thumbWidth &&
           thumbHeight == o.thumbHeight && position == o.position && maximize == o.maximize &&
           gridColor == o.gridColor && maxUndo == o.maxUndo && same(zoom, o.zoom) &&
           same(origin.x, o.origin.x) && same(origin.y, o.origin.y) && opacity == o.opacity &&
           offset == o.offset && count == o.count && screen == o.screen &&
           Text(language) == Text(o.language) && Text(lastFolder) == Text(o.lastFolder) &&
           widths == o.widths;
  }
};

void Exchange(cDataAccessor::cNode* root, cSettings& s) {
  if (cDataAccessor::cNode* frame = root->GetChild(u"MainFrame")) {
    frame->ExchangeUInt(u"ShowCmd", s.showCmd);
    frame->ExchangeRect(u"Rect", s.rect);
    frame->ExchangeIntPair(u"ThumbnailSize", s.thumbWidth, s.thumbHeight);
    frame->ExchangePoint(u"Position", s.position);
    frame->ExchangeBool(u"MDIMaximize", s.maximize);
  }
  if (cDataAccessor::cNode* view = root->GetChild(u"View")) {
    view->ExchangeUInt(u"GridColor", s.gridColor);
    view->ExchangeLong(u"MaxUndo", s.maxUndo);
    view->ExchangeFloat(u"Zoom", s.zoom);
    view->ExchangePoint(u"Origin", s.origin);
    view->ExchangeByte(u"Opacity", s.opacity);
    view->ExchangeChar(u"Offset", s.offset);
    view->ExchangeInt(u"Count", s.count);
    view->ExchangeEnum(u"InitialScreen", s.screen);
  }
  root->ExchangeString(u"Language", s.language);
  root->ExchangeString(u"LastFolder", s.lastFolder);
  if (cDataAccessor::cNode* list = root->GetChild(u"Layouts")) {
    if (list->IsReading()) {
      std::vector<std::int32_t> widths;
      for (std::size_t i = 0; i < list->GetChildCount(); ++i) {
        std::int32_t width = 0;
        if (cDataAccessor::cNode* item = list->GetChildAt(i); item && item->ExchangeInt(u"Width", width))
          widths.push_back(width);
      }
      if (!widths.empty()) s.widths = widths;
    } else {
      for (std::int32_t width : s.widths)
        if (cDataAccessor::cNode* item = list->GetChildAt(0)) item->ExchangeInt(u"Width", width);
    }
  }
}

cSettings Read(AS::cLanguage& document) {
  cLanguageAccessor accessor;
  accessor.Bind(document);
  cSettings s;
  Exchange(accessor.GetRoot(), s);
  return s;
}

// Saves the settings as the program does and loads them back.
cSettings SaveAndLoad(cSettings s) {
  cFuzzFolder& folder = cFuzzFolder::Get();
  const std::u16string path = folder.Path("saved.asl");
  AS::cLanguage saved;
  saved.GetRoot().SetName(u"Settings");
  cLanguageAccessor writer;
  writer.SetMode(cDataAccessor::Write);
  writer.Bind(saved);
  Exchange(writer.GetRoot(), s);
  FUZZ_CHECK(saved.Save(path.c_str()));
  AS::cLanguage loaded;
  FUZZ_CHECK(LoadSettingsDocument(loaded, path.c_str()) == SettingsFileState::Loaded);
  return Read(loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Remove("settings.asl.bak");
  folder.Write("settings.asl", bytes);

  const std::u16string path = folder.Path("settings.asl");
  AS::cLanguage document;
  const SettingsFileState state = LoadSettingsDocument(document, path.c_str());
  switch (state) {
    case SettingsFileState::Loaded:
      FUZZ_CHECK(!document.HasError());
      FUZZ_CHECK(folder.Read("settings.asl") == bytes);
      FUZZ_CHECK(!folder.Exists("settings.asl.bak"));
      break;
    case SettingsFileState::Damaged:
      FUZZ_CHECK(document.HasError());
      FUZZ_CHECK(!folder.Exists("settings.asl"));
      FUZZ_CHECK(folder.Read("settings.asl.bak") == bytes);
      break;
    case SettingsFileState::Missing:
      FUZZ_CHECK(!"a file that is there counts as missing");
  }

  // A whole text as a real: what it takes, the C library takes whole as well, and to
  // the same finite float.
  const std::string start(bytes.substr(0, 64));
  float real = 0;
  if (ParseFloat(UnitsFromBytes(start), real)) {
    char* end = nullptr;
    const float expected = std::strtof(start.c_str(), &end);
    FUZZ_CHECK(std::isfinite(real) && start.find('\0') == std::string::npos);
    FUZZ_CHECK(end == start.c_str() + start.size());
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(real) == std::bit_cast<std::uint32_t>(expected));
  }

  const cSettings first = Read(document);
  const cSettings second = SaveAndLoad(first);
  const cSettings third = SaveAndLoad(second);
  FUZZ_CHECK(second == third);
  // Everything but the reals comes back from the first save already.
  cSettings withoutReals = second;
  withoutReals.zoom = first.zoom;
  withoutReals.origin = first.origin;
  FUZZ_CHECK(withoutReals == first);
  return 0;
}
