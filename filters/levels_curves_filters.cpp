/*
 * Turns each channel record into a 256-entry integer table, from a gamma power for levels and from
 * a spline for curves, then folds a colour's table and the composite one into a single byte table
 * per colour. Both Apply methods follow that path: take a clamped copy of the parameters, fill the
 * member tables, build the three byte tables and pass them to RunChannelTables. Values may leave
 * 0..255 between the two records and are limited once, at the end. The curves filter also keeps
 * control points outside its parameter table, so setting, resetting and clamping are extended to
 * cover them.
 */
#include "filters/levels_curves_filters.h"

#include <algorithm>
#include <cmath>

#include "filters/core/pixel_rows.h"

namespace Morlaven {

// With input 50..200, output 0..255 and table[125] = 125, x = 125 gives 255 * 75 / 150 = 127. If
// inputBlack lies above inputWhite the table is never read: x below inputBlack gives outputBlack
// and the rest give outputWhite.
std::int32_t MapThroughRecord(std::int32_t x, std::int32_t inputBlack, std::int32_t inputWhite,
                              std::int32_t outputBlack, std::int32_t outputWhite,
                              const std::int32_t* table) {
  std::int32_t v;
  // The range test comes before the lookup because x may be the unclamped result of another
  // record; with input limits inside 0..255 the index stays inside the table.
  if (x < inputBlack)
    v = inputBlack;
  else if (x > inputWhite)
    v = inputWhite;
  else
    v = table[x];
  std::int32_t d = inputWhite - inputBlack;
  // Equal input limits would divide by zero.
  if (d == 0) d = 1;
  // 64 bits: a curve that overshoots far gives large products.
  return static_cast<std::int32_t>(outputBlack + std::int64_t{outputWhite - outputBlack} *
                                                     (v - inputBlack) / d);
}

namespace {

// Channel tables of the whole mapping: each byte through its record, then
// through the composite record (m).
template <class Channel>
void BuildChannelTables(cChannelTables& out, const Channel* channels,
                        const std::int32_t (*tables)[256]) {
  // The order matches the channel enum, so k picks the same colour in the records, the tables and
  // the output.
  std::uint8_t* byChannel[3] = {out.red, out.green, out.blue};
  const Channel& m = channels[kCompositeChannel];
  for (int k = 0; k < 3; ++k) {
    const Channel& c = channels[k];
    for (int x = 0; x < 256; ++x) {
      // x1 is passed on unclamped, so an overshoot meets the composite record's own input limits
      // rather than a cut at 0 or 255.
      const std::int32_t x1 = MapThroughRecord(x, c.inputBlack, c.inputWhite, c.outputBlack,
                                               c.outputWhite, tables[k]);
      const std::int32_t x2 = MapThroughRecord(x1, m.inputBlack, m.inputWhite, m.outputBlack,
                                               m.outputWhite, tables[kCompositeChannel]);
      byChannel[k][x] = ClampByte(x2);
    }
  }
}

}  // namespace

// --- levels ---

std::span<const cParam<cLevelFilter>> cLevelFilter::Parameters() {
  using F = cLevelFilter;
  // Each accessor takes the record number, so one row serves all four records. The lower gamma
  // limit of 0.01 keeps the division in Apply finite.
  static const cParam<F> table[] = {
      {"inputBlack", ParamKind::Int, [](F& f, int i) -> void* { return &f.channels[i].inputBlack; },
       0, 4, 0, 254, 0, 0, 0},
      {"gamma", ParamKind::Float, [](F& f, int i) -> void* { return &f.channels[i].gamma; }, 0, 4,
       0.01, 10, 1, 1, 1},
      {"inputWhite", ParamKind::Int, [](F& f, int i) -> void* { return &f.channels[i].inputWhite; },
       0, 4, 1, 255, 255, 255, 255},
      {"outputBlack", ParamKind::Int,
       [](F& f, int i) -> void* { return &f.channels[i].outputBlack; }, 0, 4, 0, 255, 0, 0, 0},
      {"outputWhite", ParamKind::Int,
       [](F& f, int i) -> void* { return &f.channels[i].outputWhite; }, 0, 4, 0, 255, 255, 255,
       255},
  };
  return table;
}

// The limits come from a clamped copy, but the tables are written into this object, so two runs at
// once on one object would overwrite each other's tables.
bool cLevelFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                         const cRect&, Pattern::cProgress& progress) {
  const cLevelFilter p = Clamped();
  for (int k = 0; k < 4; ++k) {
    // A gamma above 1 brightens: gamma 2 gives the exponent 0.5, and byte 64 becomes 128.
    const float e = 1.0f / p.channels[k].gamma;
    for (int i = 0; i < 256; ++i) {
      const float q = std::pow(static_cast<float>(i) / 255.0f, e);
      // The factor 255.99 leaves room for truncation: at gamma 1 every i comes back as itself, and
      // 255 does not reach 256.
      tables[k][i] = static_cast<std::int32_t>(static_cast<double>(q) * 255.99);
    }
  }
  cChannelTables map;
  BuildChannelTables(map, p.channels, tables);
  return RunChannelTables(target, source, progress, map);
}

// --- curves ---

std::span<const cParam<cCurvesFilter>> cCurvesFilter::Parameters() {
  using F = cCurvesFilter;
  // Only the four integers are listed here; the control points need the overrides below.
  static const cParam<F> table[] = {
      {"inputBlack", ParamKind::Int, [](F& f, int i) -> void* { return &f.channels[i].inputBlack; },
       0, 4, 0, 255, 0, 0, 0},
      {"inputWhite", ParamKind::Int, [](F& f, int i) -> void* { return &f.channels[i].inputWhite; },
       0, 4, 0, 255, 255, 255, 255},
      {"outputBlack", ParamKind::Int,
       [](F& f, int i) -> void* { return &f.channels[i].outputBlack; }, 0, 4, 0, 255, 0, 0, 0},
      {"outputWhite", ParamKind::Int,
       [](F& f, int i) -> void* { return &f.channels[i].outputWhite; }, 0, 4, 0, 255, 255, 255,
       255},
  };
  return table;
}

namespace {

const cPointF kIdentityCurve[] = {{0, 0}, {255, 255}};
const cPointF kSampleCurve[] = {{0, 0}, {89, 64}, {163, 191}, {255, 255}};

// The second derivatives belong to the old points and are dropped with them.
void SetPoints(cSpline& curve, std::span<const cPointF> points) {
  curve.Points.assign(points.begin(), points.end());
  curve.SecondDerivatives.clear();
}

// std::clamp would let a NaN through, and a NaN would break the ordering that the sort needs.
float ClampCoordinate(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 255.0f); }

}  // namespace

cCurvesFilter::cCurvesFilter() {
  WriteParameters(Preset::Constructed);
  for (auto& c : channels) {
    c.curve.Clamp = 1;
    SetPoints(c.curve, kIdentityCurve);
  }
}

// All four records get the same curve, so it acts twice on a colour byte: in its own record and
// again in the composite one.
void cCurvesFilter::SetSampleParameters() {
  WriteParameters(Preset::Sample);
  for (auto& c : channels) SetPoints(c.curve, kSampleCurve);
}

void cCurvesFilter::ResetParameters() {
  WriteParameters(Preset::Reset);
  for (auto& c : channels) SetPoints(c.curve, kIdentityCurve);
}

// A channel outside 0..3 is ignored.
void cCurvesFilter::ResetChannel(int channel) {
  if (channel < 0 || channel > 3) return;
  auto& c = channels[channel];
  c.inputBlack = 0;
  c.inputWhite = 255;
  c.outputBlack = 0;
  c.outputWhite = 255;
  SetPoints(c.curve, kIdentityCurve);
}

void cCurvesFilter::ClampParameters() {
  cTabledFilter::ClampParameters();
  for (auto& c : channels) {
    auto& pts = c.curve.Points;
    // Limiting comes before sorting because it can create equal x values: points at 255 and 300
    // both end at 255, and the one given first survives thanks to the stable sort.
    for (auto& pt : pts) {
      pt.x = ClampCoordinate(pt.x);
      pt.y = ClampCoordinate(pt.y);
    }
    // Equal x would divide by zero in the spline.
    std::stable_sort(pts.begin(), pts.end(),
                     [](const cPointF& a, const cPointF& b) { return a.x < b.x; });
    pts.erase(std::unique(pts.begin(), pts.end(),
                          [](const cPointF& a, const cPointF& b) { return a.x == b.x; }),
              pts.end());
    if (pts.empty()) SetPoints(c.curve, kIdentityCurve);
    // Points may have moved or gone, so derivatives worked out earlier no longer fit them.
    c.curve.SecondDerivatives.clear();
  }
}

bool cCurvesFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                          const cRect&, const cRect&, Pattern::cProgress& progress) {
  cCurvesFilter p = Clamped();
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 256; ++i) {
      // Points inside 0..255 keep the spline's overshoot far inside int.
      const float v = p.channels[k].curve.Evaluate(static_cast<float>(i));
      // Converting a NaN or a float beyond the int range is undefined, so both are caught first.
      // Entries may still lie outside 0..255.
      tables[k][i] = std::isnan(v) ? 0 : static_cast<std::int32_t>(std::clamp(v, -1.0e6f, 1.0e6f));
    }
  cChannelTables map;
  BuildChannelTables(map, p.channels, tables);
  return RunChannelTables(target, source, progress, map);
}

}  // namespace Morlaven
