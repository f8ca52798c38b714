#include "browser/jpeg_lossless.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "fileformats/pictures/picture_file.h"

namespace JpegLossless {

namespace {

// libjpeg jumps back here on errors; the functions holding setjmp keep only trivially
// destructible locals, so no destructor is skipped.
struct cErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<cErrorManager*>(cinfo->err)->jump, 1); }
void SilentMessage(j_common_ptr) {}

bool IsExifSegment(const jpeg_saved_marker_ptr m) {
  return m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0;
}

struct cJob {
  const std::uint8_t* data;
  std::size_t size;
  Turn turn;
  const ExifRewriter* exif;
  std::vector<std::uint8_t>* out;
  cCoefficients* read;  // ReadCoefficients only
  Result result;
  unsigned char* buffer;
  unsigned long bufferSize;
  std::vector<std::uint8_t> exifBlock, newExif;
  // The decoded samples of each component (rows of whole blocks), for the components
  // whose blocks do not land on the turned picture's block grid.
  std::vector<std::vector<std::uint8_t>> planes;
  std::vector<std::vector<JSAMPROW>> rows;
};

bool Transposes(Turn t) { return t == Turn::RotateRight || t == Turn::RotateLeft; }

// The source block of a destination block and the sign of coefficient (v, u).
void SourceOf(Turn t, JDIMENSION bx, JDIMENSION by, JDIMENSION srcW, JDIMENSION srcH, JDIMENSION& sx,
              JDIMENSION& sy) {
  switch (t) {
    case Turn::FlipHorizontal: sx = srcW - 1 - bx, sy = by; break;
    case Turn::FlipVertical: sx = bx, sy = srcH - 1 - by; break;
    case Turn::Rotate180: sx = srcW - 1 - bx, sy = srcH - 1 - by; break;
    case Turn::RotateRight: sx = by, sy = srcH - 1 - bx; break;  // transpose, then flip across
    case Turn::RotateLeft: sx = srcW - 1 - by, sy = bx; break;   // transpose, then flip down
  }
}

void TransformBlock(Turn t, const JCOEF* in, JCOEF* out) {
  for (int v = 0; v < DCTSIZE; ++v)
    for (int u = 0; u < DCTSIZE; ++u) {
      // Transposed turns read (u, v); a mirror negates the odd frequencies along it.
      int value = Transposes(t) ? in[u * DCTSIZE + v] : in[v * DCTSIZE + u];
      bool negate = false;
      switch (t) {
        case Turn::FlipHorizontal: negate = u & 1; break;
        case Turn::FlipVertical: negate = v & 1; break;
        case Turn::Rotate180: negate = (u + v) & 1; break;
        case Turn::RotateRight: negate = u & 1; break;
        case Turn::RotateLeft: negate = v & 1; break;
      }
      out[v * DCTSIZE + u] = JCOEF(negate ? -value : value);
    }
}

// The turns that move the right edge to the left (or the top): that edge must be whole
// blocks of a component for its blocks to be moved as they are.
bool MirrorsWidth(Turn t) { return t == Turn::FlipHorizontal || t == Turn::Rotate180 || t == Turn::RotateLeft; }
bool MirrorsHeight(Turn t) { return t == Turn::FlipVertical || t == Turn::Rotate180 || t == Turn::RotateRight; }

// The source sample of a turned sample, in one component's samples (w x h in the source).
void SampleSourceOf(Turn t, long x, long y, long w, long h, long& sx, long& sy) {
  switch (t) {
    case Turn::FlipHorizontal: sx = w - 1 - x, sy = y; break;
    case Turn::FlipVertical: sx = x, sy = h - 1 - y; break;
    case Turn::Rotate180: sx = w - 1 - x, sy = h - 1 - y; break;
    case Turn::RotateRight: sx = y, sy = h - 1 - x; break;
    case Turn::RotateLeft: sx = w - 1 - y, sy = x; break;
  }
}

// The block of a component whose blocks do not land on the new grid, made again from the
// turned samples (the edge's last sample repeated past it) by the forward DCT and the
// component's own quantisation: the file's quality, not a new one.
void RecodeBlock(const cJob& job, int c, Turn t, JDIMENSION bx, JDIMENSION by, long srcW, long srcH,
                 const JQUANT_TBL& table, JCOEF* out) {
  static const struct cBasis {
    double c[8][8];  // c[x][u] = C(u) / 2 * cos((2x + 1) u pi / 16)
    cBasis() {
      const double pi = 3.14159265358979323846;
      for (int x = 0; x < 8; ++x)
        for (int u = 0; u < 8; ++u) c[x][u] = (u ? 0.5 : 0.5 / std::sqrt(2.0)) * std::cos((2 * x + 1) * u * pi / 16);
    }
  } basis;
  const std::vector<std::uint8_t>& plane = job.planes[std::size_t(c)];
  const long stride = long(job.rows[std::size_t(c)].empty() ? 0 : plane.size() / job.rows[std::size_t(c)].size());
  double samples[8][8], rowsDone[8][8];
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      long sx = 0, sy = 0;
      SampleSourceOf(t, long(bx) * 8 + u, long(by) * 8 + v, srcW, srcH, sx, sy);
      sx = std::clamp(sx, 0L, srcW - 1);
      sy = std::clamp(sy, 0L, srcH - 1);
      samples[v][u] = double(plane[std::size_t(sy * stride + sx)]) - 128.0;
    }
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int x = 0; x < 8; ++x) sum += samples[y][x] * basis.c[x][u];
      rowsDone[y][u] = sum;
    }
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int y = 0; y < 8; ++y) sum += rowsDone[y][u] * basis.c[y][v];
      const double q = table.quantval[v * DCTSIZE + u] ? double(table.quantval[v * DCTSIZE + u]) : 1.0;
      const double level = std::round(sum / q);
      out[v * DCTSIZE + u] = JCOEF(std::clamp(level, -32767.0, 32767.0));
    }
}

void RunTransform(cJob* job) {
  jpeg_decompress_struct src;
  jpeg_compress_struct dst;
  // One error manager for both objects: an error of either jumps to the same place.
  cErrorManager err;
  src.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = SilentMessage;
  dst.err = &err.pub;
  jpeg_decompress_struct raw;
  raw.err = &err.pub;
  volatile bool dstMade = false, rawMade = false;
  jpeg_create_decompress(&src);
  if (setjmp(err.jump)) {
    if (dstMade) jpeg_destroy_compress(&dst);
    if (rawMade) jpeg_destroy_decompress(&raw);
    jpeg_destroy_decompress(&src);
    job->result = Result::Failed;
    return;
  }
  jpeg_mem_src(&src, job->data, static_cast<unsigned long>(job->size));
  jpeg_save_markers(&src, JPEG_COM, 0xFFFF);
  for (int i = 0; i < 16; ++i) jpeg_save_markers(&src, JPEG_APP0 + i, 0xFFFF);
  if (jpeg_read_header(&src, TRUE) != JPEG_HEADER_OK) ErrorExit(reinterpret_cast<j_common_ptr>(&src));
  // The coefficients take about two bytes a sample: a header that claims more than the
  // readers' decode limit is refused before anything is allocated for it.
  if (std::uint64_t(src.image_width) * src.image_height * std::uint64_t(src.num_components) * 2 >
      PictureFile::cPictureFile::decodeByteLimit)
    ErrorExit(reinterpret_cast<j_common_ptr>(&src));
  jvirt_barray_ptr* srcArrays = jpeg_read_coefficients(&src);
  if (!srcArrays) ErrorExit(reinterpret_cast<j_common_ptr>(&src));

  if (job->read) {
    cCoefficients& r = *job->read;
    r.width = src.image_width;
    r.height = src.image_height;
    r.components.resize(std::size_t(src.num_components));
    r.quantTables.resize(std::size_t(src.num_components));
    for (int c = 0; c < src.num_components; ++c) {
      jpeg_component_info* comp = &src.comp_info[c];
      auto& out = r.components[std::size_t(c)];
      out.widthInBlocks = comp->width_in_blocks;
      out.heightInBlocks = comp->height_in_blocks;
      out.blocks.resize(std::size_t(comp->width_in_blocks) * comp->height_in_blocks * DCTSIZE2);
      for (JDIMENSION y = 0; y < comp->height_in_blocks; ++y) {
        JBLOCKARRAY row = (*src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&src), srcArrays[c], y, 1, FALSE);
        std::memcpy(&out.blocks[std::size_t(y) * comp->width_in_blocks * DCTSIZE2], row[0],
                    std::size_t(comp->width_in_blocks) * sizeof(JBLOCK));
      }
      if (comp->quant_table) r.quantTables[std::size_t(c)].assign(comp->quant_table->quantval, comp->quant_table->quantval + DCTSIZE2);
    }
    jpeg_destroy_decompress(&src);
    job->result = Result::Done;
    return;
  }

  // Only the edge a turn moves to the start matters: partial blocks may stay at the right
  // and the bottom. A component whose moved edge is whole blocks keeps its coefficients;
  // another (the chroma of a 4000 x 3000 photo turned right: 1500 rows, not whole blocks
  // of 8) is coded again from its decoded samples with its own tables, so the file keeps
  // its quality and size and its luminance is untouched. A size whose chroma samples would
  // fall between the turned picture's (an odd width halved) takes the decoded road.
  const bool mirrorsW = MirrorsWidth(job->turn), mirrorsH = MirrorsHeight(job->turn);
  bool recode[MAX_COMPONENTS] = {};
  bool anyRecode = false;
  for (int c = 0; c < src.num_components; ++c) {
    const jpeg_component_info* comp = &src.comp_info[c];
    const bool sitedW = std::uint64_t(src.image_width) * comp->h_samp_factor % src.max_h_samp_factor == 0;
    const bool sitedH = std::uint64_t(src.image_height) * comp->v_samp_factor % src.max_v_samp_factor == 0;
    if ((mirrorsW && !sitedW) || (mirrorsH && !sitedH)) {
      jpeg_destroy_decompress(&src);
      job->result = Result::NotPerfect;
      return;
    }
    recode[c] = (mirrorsW && comp->downsampled_width % DCTSIZE != 0) || (mirrorsH && comp->downsampled_height % DCTSIZE != 0);
    anyRecode = anyRecode || recode[c];
  }

  if (anyRecode) {
    // The samples as the file decodes them, each component at its own resolution.
    jpeg_create_decompress(&raw);
    rawMade = true;
    jpeg_mem_src(&raw, job->data, static_cast<unsigned long>(job->size));
    if (jpeg_read_header(&raw, TRUE) != JPEG_HEADER_OK) ErrorExit(reinterpret_cast<j_common_ptr>(&raw));
    raw.raw_data_out = TRUE;
    if (!jpeg_start_decompress(&raw)) ErrorExit(reinterpret_cast<j_common_ptr>(&raw));
    const JDIMENSION imcuRows = (raw.output_height + JDIMENSION(raw.max_v_samp_factor * DCTSIZE) - 1) /
                                JDIMENSION(raw.max_v_samp_factor * DCTSIZE);
    job->planes.assign(std::size_t(raw.num_components), {});
    job->rows.assign(std::size_t(raw.num_components), {});
    for (int c = 0; c < raw.num_components; ++c) {
      const jpeg_component_info* comp = &raw.comp_info[c];
      const std::size_t stride = std::size_t(comp->width_in_blocks) * DCTSIZE;
      const std::size_t height = std::size_t(imcuRows) * std::size_t(comp->v_samp_factor) * DCTSIZE;
      job->planes[std::size_t(c)].assign(stride * height, 0);
      job->rows[std::size_t(c)].resize(height);
      for (std::size_t y = 0; y < height; ++y) job->rows[std::size_t(c)][y] = job->planes[std::size_t(c)].data() + y * stride;
    }
    for (JDIMENSION row = 0; row < imcuRows && raw.output_scanline < raw.output_height; ++row) {
      JSAMPARRAY bands[MAX_COMPONENTS] = {};
      for (int c = 0; c < raw.num_components; ++c)
        bands[c] = job->rows[std::size_t(c)].data() + std::size_t(row) * std::size_t(raw.comp_info[c].v_samp_factor) * DCTSIZE;
      if (jpeg_read_raw_data(&raw, bands, JDIMENSION(raw.max_v_samp_factor * DCTSIZE)) == 0)
        ErrorExit(reinterpret_cast<j_common_ptr>(&raw));
    }
    jpeg_abort_decompress(&raw);
    jpeg_destroy_decompress(&raw);
    rawMade = false;
  }
  const bool transpose = Transposes(job->turn);
  const JDIMENSION newW = transpose ? src.image_height : src.image_width;
  const JDIMENSION newH = transpose ? src.image_width : src.image_height;

  jpeg_create_compress(&dst);
  dstMade = true;
  jpeg_copy_critical_parameters(&src, &dst);
  dst.image_width = newW;
  dst.image_height = newH;
  if (transpose) {
    for (int c = 0; c < dst.num_components; ++c) {
      jpeg_component_info* comp = &dst.comp_info[c];
      const int h = comp->h_samp_factor;
      comp->h_samp_factor = comp->v_samp_factor;
      comp->v_samp_factor = h;
    }
    for (int q = 0; q < NUM_QUANT_TBLS; ++q) {
      JQUANT_TBL* table = dst.quant_tbl_ptrs[q];
      if (!table) continue;
      for (int v = 0; v < DCTSIZE; ++v)
        for (int u = v + 1; u < DCTSIZE; ++u) {
          const UINT16 t = table->quantval[v * DCTSIZE + u];
          table->quantval[v * DCTSIZE + u] = table->quantval[u * DCTSIZE + v];
          table->quantval[u * DCTSIZE + v] = t;
        }
    }
  }
  // Markers are copied as they were, so the library adds none of its own.
  dst.write_JFIF_header = FALSE;
  dst.write_Adobe_marker = FALSE;
  // Tables made for these coefficients, in the source's kind of scan: the size stays near
  // the source's.
  dst.optimize_coding = TRUE;
  if (src.progressive_mode) jpeg_simple_progression(&dst);

  jvirt_barray_ptr dstArrays[MAX_COMPONENTS] = {};
  JDIMENSION dstBlocksW[MAX_COMPONENTS] = {}, dstBlocksH[MAX_COMPONENTS] = {};
  const int maxH = transpose ? src.max_v_samp_factor : src.max_h_samp_factor;
  const int maxV = transpose ? src.max_h_samp_factor : src.max_v_samp_factor;
  for (int c = 0; c < dst.num_components; ++c) {
    jpeg_component_info* comp = &dst.comp_info[c];
    // The library's own count: samples rounded up, then blocks rounded up; the arrays hold
    // whole MCUs.
    const JDIMENSION samplesW = JDIMENSION((std::uint64_t(newW) * comp->h_samp_factor + JDIMENSION(maxH) - 1) / JDIMENSION(maxH));
    const JDIMENSION samplesH = JDIMENSION((std::uint64_t(newH) * comp->v_samp_factor + JDIMENSION(maxV) - 1) / JDIMENSION(maxV));
    dstBlocksW[c] = (samplesW + DCTSIZE - 1) / DCTSIZE;
    dstBlocksH[c] = (samplesH + DCTSIZE - 1) / DCTSIZE;
    const JDIMENSION h = JDIMENSION(comp->h_samp_factor), v = JDIMENSION(comp->v_samp_factor);
    // Zeroed: the rows of a last partial MCU row past the picture are read, never written.
    dstArrays[c] = (*dst.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&dst), JPOOL_IMAGE, TRUE,
                                                   (dstBlocksW[c] + h - 1) / h * h, (dstBlocksH[c] + v - 1) / v * v, v);
  }
  job->buffer = nullptr;
  job->bufferSize = 0;
  jpeg_mem_dest(&dst, &job->buffer, &job->bufferSize);
  jpeg_write_coefficients(&dst, dstArrays);

  for (int c = 0; c < dst.num_components; ++c) {
    const jpeg_component_info* sc = &src.comp_info[c];
    const jpeg_component_info* dc = &dst.comp_info[c];
    const JDIMENSION srcW = sc->width_in_blocks, srcH = sc->height_in_blocks;
    const JQUANT_TBL* table = dc->quant_tbl_no >= 0 && dc->quant_tbl_no < NUM_QUANT_TBLS ? dst.quant_tbl_ptrs[dc->quant_tbl_no] : nullptr;
    if (recode[c] && !table) ErrorExit(reinterpret_cast<j_common_ptr>(&dst));
    for (JDIMENSION by = 0; by < dstBlocksH[c]; ++by) {
      JBLOCKARRAY drow = (*dst.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&dst), dstArrays[c], by, 1, TRUE);
      for (JDIMENSION bx = 0; bx < dstBlocksW[c]; ++bx) {
        if (recode[c]) {
          RecodeBlock(*job, c, job->turn, bx, by, long(sc->downsampled_width), long(sc->downsampled_height), *table,
                      drow[0][bx]);
          continue;
        }
        JDIMENSION sx = 0, sy = 0;
        SourceOf(job->turn, bx, by, srcW, srcH, sx, sy);
        if (sx >= srcW || sy >= srcH) ErrorExit(reinterpret_cast<j_common_ptr>(&dst));
        JBLOCKARRAY srow = (*src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&src), srcArrays[c], sy, 1, FALSE);
        TransformBlock(job->turn, srow[0][sx], drow[0][bx]);
      }
    }
  }

  for (jpeg_saved_marker_ptr m = src.marker_list; m; m = m->next) {
    if (IsExifSegment(m)) {
      job->exifBlock.assign(m->data + 6, m->data + m->data_length);
      job->newExif.clear();
      if (!*job->exif || !(*job->exif)(job->exifBlock, newW, newH, job->newExif)) continue;
      job->newExif.insert(job->newExif.begin(), {'E', 'x', 'i', 'f', 0, 0});
      if (job->newExif.size() > 65533) continue;
      jpeg_write_marker(&dst, m->marker, job->newExif.data(), unsigned(job->newExif.size()));
      continue;
    }
    jpeg_write_marker(&dst, m->marker, m->data, m->data_length);
  }
  jpeg_finish_compress(&dst);
  job->out->assign(job->buffer, job->buffer + job->bufferSize);
  jpeg_destroy_compress(&dst);
  (void)jpeg_finish_decompress(&src);
  jpeg_destroy_decompress(&src);
  job->result = Result::Done;
}

}  // namespace

Result Transform(const std::uint8_t* data, std::size_t size, Turn turn, const ExifRewriter& exif,
                 std::vector<std::uint8_t>& out) {
  if (!data || size < 4) return Result::Failed;
  cJob job{data, size, turn, &exif, &out, nullptr, Result::Failed, nullptr, 0, {}, {}, {}, {}};
  RunTransform(&job);
  std::free(job.buffer);
  if (job.result != Result::Done) out.clear();
  return job.result;
}

bool ReadCoefficients(const std::uint8_t* data, std::size_t size, cCoefficients& out) {
  if (!data || size < 4) return false;
  std::vector<std::uint8_t> unused;
  const ExifRewriter none;
  cJob job{data, size, Turn::FlipHorizontal, &none, &unused, &out, Result::Failed, nullptr, 0, {}, {}, {}, {}};
  RunTransform(&job);
  std::free(job.buffer);
  return job.result == Result::Done;
}

}  // namespace JpegLossless
