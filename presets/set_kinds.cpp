/*
 * Supplies what differs between the preset kinds: reading and writing a category file, copying
 * presets out of the text-data library and painting one thumbnail. File access goes through a
 * short-lived cMvFile, and FillFromLibrary appends copies to m_record.items before it takes over
 * the path. DrawPreview looks its preset up by index without a range check and paints either
 * straight into the cell or into a work picture that is then put into the cell. Brush previews
 * need BeginPreviews before them and EndPreviews after them. Some previews write into the preset
 * itself, so drawing does not treat the presets as read-only.
 */
#include "presets/set_kinds.h"

#include <algorithm>
#include <string>

#include "document/path.h"
#include "fileformats/native/mv_file.h"
#include "filters/core/random.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "settings/brush_settings.h"

using Container::cWideString;

namespace {

// Blends a drawn picture into the cell: at (0, 0) when it has the cell's size, else
// scaled into the whole cell with smoothing.
void PutIntoCell(Painter::cPicture& cell, const Painter::cPicture& drawn) {
  // A rendering that gave nothing leaves the cell with what it held.
  if (drawn.IsEmpty()) return;
  Painter::cCanvas canvas(cell);
  const cRect all{0, 0, drawn.width, drawn.height};
  // Equal sizes skip the resampling, which would soften the pixels. Otherwise the whole cell is
  // filled without regard to proportions.
  if (drawn.width == cell.width && drawn.height == cell.height)
    canvas.BlendNormal({0, 0}, drawn, all, 255);
  else
    canvas.DrawPictureScaled({0, 0, cell.width, cell.height}, drawn, all, true);
}

std::u16string Digits(std::int64_t value) {
  // The digits and a minus sign are ASCII, so widening char by char gives valid UTF-16.
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// ---- text for the previews

namespace PresetPreview {
void DrawTextLine(cPresetSetCore& core, Painter::cPicture& picture, const cPresetSetCore::cTextRequest& r) {
  // A drawText hook takes over the whole request, line breaks included, and the canvas is not
  // used.
  if (core.drawText) {
    core.drawText(picture, r);
    return;
  }
  cFontStyle font;
  font.Typeface = r.face;
  font.Size = float(r.height);
  font.Width = float(r.width);
  font.Style = r.style;
  font.Kerning = r.kerning;
  font.Tracking = r.tracking;
  Painter::cCanvas canvas(picture);
  // The position names the bottom-left corner of the first line; further lines go below.
  std::u16string text(r.text.View());
  std::int32_t y = r.at.y;
  // At least 1, so that further lines still move down when the height is 0 or negative.
  const std::int32_t line = std::max(1, r.height);
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    const std::u16string part = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    // An empty part draws nothing but y still moves on, so two breaks in a row leave a blank line.
    if (!part.empty()) {
      // With the position (4, 16) and a height of 8 the first line takes y 8 to 16 and the second
      // 16 to 24.
      const cRect rect{r.at.x, y - line, picture.width + line, y};
      canvas.DrawText(part.c_str(), rect, font, r.color, 0);
    }
    // A text that ends in a break yields one more, empty part; substr accepts a start equal to the
    // length.
    if (end == std::u16string::npos) break;
    start = end + 1;
    y += line;
  }
}
}  // namespace PresetPreview

// ---- brushes

cBrushSetCore::cBrushSetCore() { library = std::make_unique<cBrushSet>(); }

bool cBrushSetCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadBrushSet(items, path.c_str());
}
bool cBrushSetCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveBrushSet(items, path.c_str());
}
// An empty list goes through the normal writer, so a new file has the same format as a filled one.
bool cBrushSetCore::CreateEmptyFile(const cWideString& path) { return WriteFile({}, path); }

// Appends to the items already held, so a caller that wants the library's presets alone clears the
// set first. An unknown category returns false and leaves items and path untouched.
bool cBrushSetCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  for (const auto& item : *list) {
    auto brush = std::make_unique<Morlaven::cImageBrush>();
    CopyBrushSettings(*brush, *item);
    // The new brush starts without pen state, whatever CopyBrushSettings carried over.
    brush->penState = nullptr;
    m_record.items.push_back(std::move(brush));
  }
  m_record.path = path;
  return true;
}

// The index must lie in 0 ... ItemCount() - 1; unlike ItemData, this does not check it.
cWideString cBrushSetCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->BrushName; }

namespace {
// One slot per thread: BeginPreviews and EndPreviews must run on the same thread and must not
// nest, as a second begin would overwrite the kept state.
thread_local std::uint32_t g_keptRandom = 0;
}

void cBrushSetCore::BeginPreviews() {
  // Saved before seeding; the other way round EndPreviews would give back the seeded state.
  g_keptRandom = Morlaven::GetRandomState();
  Morlaven::SeedRandom(0);
}

void cBrushSetCore::EndPreviews() { Morlaven::SetRandomState(g_keptRandom); }

// Shows one plain dab on the left, a stroke to its right and the diameter as text under the dab.
// The preset itself serves as the drawing brush, so its diameter and four switches are changed for
// a while and put back, with RebuildTips after each round of changes to bring the tips into line
// with the fields.
void cBrushSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  Morlaven::cImageBrush& brush = *m_record.items[std::size_t(index)];
  const cPoint size = PreviewSize();
  const std::int32_t w = size.x, h = size.y;
  Painter::cPicture work;
  // This return comes before the first change to the brush; a return further down would skip the
  // restoring.
  if (!work.Create32(w, h)) return;
  work.Fill(0);
  brush.Color = brush.ColorEnable ? 0xFFFF0000u : 0xFF000000u;
  const std::int32_t diameter = brush.Diameter;
  // Keeps 18 pixels of the height free: with fontHeight 12 the height is 48 and the diameter is
  // held to 30. The caption still names the full diameter saved above.
  if (brush.Diameter > h - 18) brush.Diameter = h - 18;
  brush.penState = nullptr;
  const std::uint8_t sizeOn = brush.SizeEnable, rotationOn = brush.RotationEnable, opacityOn = brush.OpacityEnable,
                     scatterOn = brush.ScatteringEnable;
  // The single dab shows the tip without these four effects; the stroke gets them back.
  brush.SizeEnable = brush.RotationEnable = brush.OpacityEnable = brush.ScatteringEnable = 0;
  brush.RebuildTips();
  {
    Painter::cCanvas canvas(work);
    brush.StampSegment(&canvas, {float(w / 9), float(h / 2)});
  }
  brush.SizeEnable = sizeOn;
  brush.RotationEnable = rotationOn;
  brush.OpacityEnable = opacityOn;
  brush.ScatteringEnable = scatterOn;
  brush.RebuildTips();
  const float spacingF = float(brush.Diameter) * brush.sizeFactor * float(brush.Distance) / 100.0f;
  // The step is diameter x sizeFactor x Distance percent, cut to whole pixels: 30 x 1 x 25 % = 7.5
  // gives 7. The minimum of 1 prevents a division by zero below, and the cap comes before the cast
  // because converting a float beyond the int range is undefined.
  const std::int32_t s = spacingF >= 1.0f ? (spacingF >= 2.0e9f ? 2000000000 : std::int32_t(spacingF)) : 1;
  const cPoint from{w / 4, h / 2}, to{8 * w / 9, h / 2};
  // In a picture 240 wide the line runs from 60 to 213, so a step of 7 gives 153 / 7 = 21.
  const std::int32_t n = std::abs(to.x - from.x) / s;
  // A step longer than the line gives n = 0, and 255 / n must not be formed. For n = 21 the fade
  // step is about 12.1.
  if (n != 0) {
    brush.lineDabCount = n;
    brush.lineFade = 0.0f;
    brush.lineFadeStep = 255.0f / float(n);
  }
  {
    Painter::cCanvas canvas(work);
    std::int32_t counter = 0;
    Painter::StepAlongLine(&canvas, from, to, brush, s, &counter, 1);
  }
  // The line fields and dabOpacity get fixed resting values, so that the next use of this brush
  // does not inherit the fade.
  brush.lineDabCount = 0;
  brush.lineFade = 0.0f;
  brush.lineFadeStep = 0.0f;
  brush.dabOpacity = 255;
  brush.Diameter = diameter;
  // The tips still belong to the limited diameter, so they are built once more for the full one.
  brush.RebuildTips();
  const std::u16string caption = Digits(diameter);
  cTextRequest r;
  r.text = caption.c_str();
  r.face = u"Arial";
  r.height = r.width = 12;
  r.color = textColor;
  // Shifts the text left by 3 pixels per digit to bring it roughly under the middle of the dab:
  // for a width of 240 and the caption 30, x is 26 - 6 = 20.
  r.at = {w / 9 - 3 * std::int32_t(caption.size()), h};
  PresetPreview::DrawTextLine(*this, work, r);
  PutIntoCell(cell, work);
}

// ---- gradations

cGradationSetCore::cGradationSetCore() { library = std::make_unique<cGradationSet>(); }

bool cGradationSetCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadGradationSet(items, path.c_str());
}
bool cGradationSetCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveGradationSet(items, path.c_str());
}
bool cGradationSetCore::CreateEmptyFile(const cWideString& path) { return WriteFile({}, path); }

bool cGradationSetCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  for (const auto& item : *list) m_record.items.push_back(std::make_unique<Painter::cGradationFill>(*item));
  m_record.path = path;
  return true;
}

cWideString cGradationSetCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->Name; }

namespace {
// Recolours the stops bound to the foreground or background and leaves other types alone. The type
// stays, so a stop can be recoloured again later. The mask drops the top byte: 0xFF112233 is
// stored as 0x112233.
void TakeStopColors(Painter::cGradationFill& g, Painter::Color foreground, Painter::Color background) {
  for (auto& stop : g.gradation.ColorPoints) {
    if (stop.PointType == Painter::cGradation::Foreground) stop.Color = foreground & 0xFFFFFFu;
    if (stop.PointType == Painter::cGradation::Background) stop.Color = background & 0xFFFFFFu;
  }
}
}  // namespace

void cGradationSetCore::SetStopColors(Painter::Color foreground, Painter::Color background) {
  for (auto& g : m_record.items) TakeStopColors(*g, foreground, background);
  // The list is rebuilt after the stops have changed; DrawPreview itself takes its colours from
  // PresetHost().
  RebuildList();
}

void cGradationSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  Painter::cGradationFill& g = *m_record.items[std::size_t(index)];
  const cPresetHost& host = PresetHost();
  // Without the host's callbacks black and white are used. The stops are changed in the preset
  // itself, as are the end points below.
  TakeStopColors(g, host.foregroundColor ? host.foregroundColor() : 0xFF000000u,
                 host.backgroundColor ? host.backgroundColor() : 0xFFFFFFFFu);
  const std::int32_t side = 3 * fontHeight;
  // With fontHeight 12 the side is 36 and the gradation runs from (2, 2) to (34, 34), the corners
  // of the area copied below.
  g.BeginPoint = {2, 2};
  g.EndPoint = {side - 2, side - 2};
  Painter::cPicture work;
  if (!work.Create32(side, side)) return;
  work.Fill(0);
  g.FillPicture(work, 255);
  Painter::cCanvas canvas(cell);
  // Copies the middle to the same place, so the outer 2 pixels keep what the cell held.
  canvas.BlendNormal({2, 2}, work, {2, 2, side - 2, side - 2}, 255);
}

// ---- styles

cStyleSetCore::cStyleSetCore() { library = std::make_unique<cStyleSet>(); }

bool cStyleSetCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadStyleSet(items, path.c_str());
}
bool cStyleSetCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveStyleSet(items, path.c_str());
}
bool cStyleSetCore::CreateEmptyFile(const cWideString& path) { return WriteEmptySetFile(path, "mvs", 1); }

bool cStyleSetCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  for (const auto& item : *list) {
    auto style = std::make_unique<Style::cStyle>();
    style->Assign(*item);
    m_record.items.push_back(std::move(style));
  }
  m_record.path = path;
  return true;
}

cWideString cStyleSetCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->name; }

// The first call renders the style and keeps the result in previewPicture; later calls reuse it. A
// changed style therefore shows its new look only after previewPicture has been emptied.
void cStyleSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  Style::cStyle& style = *m_record.items[std::size_t(index)];
  if (style.previewPicture.IsEmpty()) {
    const std::int32_t side = 3 * fontHeight;
    Painter::cPicture sample;
    // Nothing is kept on failure, so the next call tries again.
    if (!sample.Create32(side, side)) return;
    sample.Fill(0);
    {
      Painter::cCanvas canvas(sample);
      Painter::cSolidFill grey(0xFF808080u);
      cRect r{0, 0, side, side};
      canvas.FillRoundRect(r, 8, &grey, nullptr);
    }
    Painter::cPicture rendered;
    style.Render(rendered, sample);
    PutIntoCell(cell, rendered);
    // Keeps the finished cell rather than the raw rendering, so a later cell of the same size gets
    // it without scaling.
    style.previewPicture = cell;
  } else {
    PutIntoCell(cell, style.previewPicture);
  }
}

// ---- frames

cFrameSetCore::cFrameSetCore() { library = std::make_unique<cFrameSet>(); }

bool cFrameSetCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadFrameSet(items, path.c_str());
}
bool cFrameSetCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveFrameSet(items, path.c_str());
}
bool cFrameSetCore::CreateEmptyFile(const cWideString& path) { return WriteEmptySetFile(path, "mvsf", 0); }

bool cFrameSetCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  for (const auto& item : *list) {
    auto frame = std::make_unique<Style::cStyle::cFrame>();
    frame->Assign(*item);
    m_record.items.push_back(std::move(frame));
  }
  m_record.path = path;
  return true;
}

cWideString cFrameSetCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->name; }

namespace {
// Each term is scaled and cut to whole pixels by itself: 15 and 15 at 50 % give 7 + 7 = 14, not
// 15. Kind 0 counts as having no extents. The 64-bit products keep large extents from overflowing.
void FrameExtents(const Style::cStyle::cFrame& f, std::int32_t zoom, std::int64_t& horizontal, std::int64_t& vertical) {
  horizontal = vertical = 0;
  if (f.frameKind == 0) return;
  horizontal = std::int64_t(f.extents[0]) * zoom / 100 + std::int64_t(f.extents[2]) * zoom / 100;
  vertical = std::int64_t(f.extents[1]) * zoom / 100 + std::int64_t(f.extents[3]) * zoom / 100;
}
}  // namespace

std::int32_t FramePreviewZoom(const Style::cStyle::cFrame& frame, std::int32_t cell) {
  std::int64_t h = 0, v = 0;
  FrameExtents(frame, frame.scale, h, v);
  if (cell >= h && cell >= v) return frame.scale;
  // Without a horizontal extent the rule has nothing to divide by: the zoom stays.
  if (h <= 0) return frame.scale;
  // At scale 100, extents of 30 and 30 make 60, too much for a cell of 36. The result is 50 x 36 /
  // 60 = 30, at which the frame takes 9 + 9 = 18, half the cell.
  return std::int32_t(std::clamp<std::int64_t>(50 * std::int64_t(cell) / h, 10, 200));
}

void cFrameSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  // Works on a copy, because fitting may change the scale and the preset has to keep its own.
  Style::cStyle::cFrame frame;
  frame.Assign(*m_record.items[std::size_t(index)]);
  const std::int32_t side = 3 * fontHeight;
  Painter::cPicture sample;
  if (!sample.Create32(side, side)) return;
  sample.Fill(0xFF808080u);
  const std::int32_t zoom = FramePreviewZoom(frame, side);
  if (zoom != frame.scale) {
    frame.scale = zoom;
    // The parts have to be built again for the new scale; an unchanged scale skips this work.
    frame.BuildParts();
  }
  Painter::cPicture drawn;
  frame.Render(drawn, sample);
  // Render decides the size of the drawn picture; it is scaled here when that differs from the
  // cell.
  PutIntoCell(cell, drawn);
}

// ---- paths and shapes

bool cShapeKindCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadShapeSet(items, path.c_str());
}
bool cShapeKindCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveShapeSet(items, path.c_str());
}
bool cShapeKindCore::CreateEmptyFile(const cWideString& path) { return WriteFile({}, path); }

bool cShapeKindCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  // Library entries come in as stock shapes, while the list holds the base type cMvShape. The
  // shape preview therefore tests the actual type of an item.
  for (const auto& item : *list) m_record.items.push_back(std::make_unique<Morlaven::cMvStockShape>(*item));
  m_record.path = path;
  return true;
}

cWideString cShapeKindCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->name; }

cPathSetCore::cPathSetCore() { library = std::make_unique<cPathSet>(); }

void cPathSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  const Morlaven::cMvShape& shape = *m_record.items[std::size_t(index)];
  const cPoint size = PreviewSize();
  // A copy of the stroke, so that the fixed colour and the width limit of 4 do not reach the
  // preset.
  Painter::cStrokeStyle stroke = shape.stroke;
  stroke.color = 0xFF333333u;
  if (stroke.width > 4.0f) stroke.width = 4.0f;
  // A fifteenth of the width stays free at both ends: in 72 x 36 the line runs from x 4 to 67 at y
  // 18.
  const cPoint points[2] = {{size.x / 15, size.y / 2}, {14 * size.x / 15, size.y / 2}};
  Painter::cCanvas canvas(cell);
  canvas.FillPolygon(points, 2, 0, nullptr, &stroke);
}

// The member is declared for cPathSet, the library type of cShapeKindCore, so cShapeSet has to
// convert to it.
cShapeSetCore::cShapeSetCore() { library = std::make_unique<cShapeSet>(); }

void cShapeSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  Morlaven::cMvShape& shape = *m_record.items[std::size_t(index)];
  const std::int32_t side = 3 * fontHeight;
  // A grey body lets the black outline of a stock shape stand out; without an outline the body
  // itself is black.
  const Painter::Color fill = shape.strokeEnabled ? 0xFF808080u : 0xFF000000u;
  if (auto* stock = dynamic_cast<Morlaven::cMvStockShape*>(&shape)) {
    // The two colours stay in the preset; size, place and outline width only for drawing.
    stock->stroke.color = 0xFF000000u;
    stock->fill.color = fill;
    const std::int32_t d = 4 * side / 5;
    // Copied after the colours are set, so that the copy carries them.
    Morlaven::cMvStockShape copy(*stock);
    copy.stroke.width = 2.0f;
    copy.SetSize(d, d);
    // With a side of 36, d is 28 and the place is 18 - 14 = 4, so the shape spans 4 to 32.
    copy.SetPosition(side / 2 - d / 2, side / 2 - d / 2);
    copy.RenderShape();
    Painter::cCanvas canvas(cell);
    copy.Draw(canvas, cMatrix3());
  } else if (auto* path = dynamic_cast<Morlaven::cMvPath*>(&shape)) {
    path->fill.color = fill;
    path->RenderShape();
    const cRect bounds = path->GetBounds(false);
    const std::int32_t bw = bounds.right - bounds.left, bh = bounds.bottom - bounds.top;
    // A path without width or height has nothing to stretch, and the cell stays as it is.
    if (bw <= 0 || bh <= 0) return;
    Painter::cPicture own;
    if (!own.Create32(bw, bh)) return;
    own.Fill(0);
    {
      Painter::cCanvas canvas(own);
      // Moves the top-left corner of the bounds to (0, 0): bounds that start at (120, 40) are
      // shifted by (-120, -40).
      path->Draw(canvas, cMatrix3::Translation(float(-bounds.left), float(-bounds.top)));
    }
    cell.StretchFrom({0, 0, cell.width, cell.height}, own, {0, 0, bw, bh}, 1);
  }
}

// ---- text formats

cFontSetCore::cFontSetCore() { library = std::make_unique<cFontSet>(); }

bool cFontSetCore::ReadFile(cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.LoadFontSet(items, path.c_str());
}
bool cFontSetCore::WriteFile(const cItems& items, const cWideString& path) {
  Morlaven::cMvFile file;
  return file.SaveFontSet(items, path.c_str());
}
bool cFontSetCore::CreateEmptyFile(const cWideString& path) { return WriteEmptySetFile(path, "mvpf", 0); }

bool cFontSetCore::FillFromLibrary(const cWideString& path) {
  const auto* list = LibraryCategory();
  if (!list) return false;
  for (const auto& item : *list) m_record.items.push_back(std::make_unique<cFontStyle>(*item));
  m_record.path = path;
  return true;
}

cWideString cFontSetCore::ItemName(std::int64_t index) const { return m_record.items[std::size_t(index)]->Name; }

void cFontSetCore::DrawPreview(std::int64_t index, Painter::cPicture& cell) {
  const cFontStyle& font = *m_record.items[std::size_t(index)];
  const std::int32_t F = fontHeight;
  cTextRequest sample;
  sample.text = font.Name.IsEmpty() ? productName : font.Name;
  sample.face = font.Typeface;
  std::int32_t height = std::int32_t(font.Size), width = std::int32_t(font.Width);
  // The limit tests Size alone but then sets both dimensions: with F = 12 a font of 40 by 20 is
  // drawn at 28 by 28.
  if (font.Size > float(3 * F - 8)) height = width = 3 * F - 8;
  sample.height = height;
  sample.width = width;
  sample.style = font.Style;
  sample.kerning = font.Kerning;
  sample.tracking = font.Tracking;
  sample.color = textColor;
  sample.at = {5 * F, 3 * F - 10};
  PresetPreview::DrawTextLine(*this, cell, sample);
  cTextRequest caption;
  // The first line is the typeface, the second size, width, kerning and tracking. These are the
  // preset's own values, not the limited ones, so the font above reads 40,20 and not 28,28.
  caption.text = (std::u16string(font.Typeface.View()) + u"\n" + Digits(std::int64_t(font.Size)) + u"," +
                  Digits(std::int64_t(font.Width)) + u"," + Digits(font.Kerning) + u"," + Digits(font.Tracking))
                     .c_str();
  caption.face = u"Arial";
  caption.height = caption.width = 2 * F / 3;
  caption.color = textColor;
  caption.at = {4, F + 4};
  PresetPreview::DrawTextLine(*this, cell, caption);
}
