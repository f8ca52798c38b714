#include "browser/jpeg_lossless.h"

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

void RunTransform(cJob* job) {
  jpeg_decompress_struct src;
  jpeg_compress_struct dst;
  // One error manager for both objects: an error of either jumps to the same place.
  cErrorManager err;
  src.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = SilentMessage;
  dst.err = &err.pub;
  volatile bool dstMade = false;
  jpeg_create_decompress(&src);
  if (setjmp(err.jump)) {
    if (dstMade) jpeg_destroy_compress(&dst);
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

  const int iMcuW = src.max_h_samp_factor * DCTSIZE, iMcuH = src.max_v_samp_factor * DCTSIZE;
  if (src.image_width % JDIMENSION(iMcuW) != 0 || src.image_height % JDIMENSION(iMcuH) != 0) {
    jpeg_destroy_decompress(&src);
    job->result = Result::NotPerfect;
    return;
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

  jvirt_barray_ptr dstArrays[MAX_COMPONENTS] = {};
  const int maxH = transpose ? src.max_v_samp_factor : src.max_h_samp_factor;
  const int maxV = transpose ? src.max_h_samp_factor : src.max_v_samp_factor;
  for (int c = 0; c < dst.num_components; ++c) {
    jpeg_component_info* comp = &dst.comp_info[c];
    const JDIMENSION wb = newW / JDIMENSION(maxH * DCTSIZE) * JDIMENSION(comp->h_samp_factor);
    const JDIMENSION hb = newH / JDIMENSION(maxV * DCTSIZE) * JDIMENSION(comp->v_samp_factor);
    dstArrays[c] = (*dst.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&dst), JPOOL_IMAGE, FALSE, wb, hb,
                                                   JDIMENSION(comp->v_samp_factor));
  }
  job->buffer = nullptr;
  job->bufferSize = 0;
  jpeg_mem_dest(&dst, &job->buffer, &job->bufferSize);
  jpeg_write_coefficients(&dst, dstArrays);

  for (int c = 0; c < dst.num_components; ++c) {
    const jpeg_component_info* sc = &src.comp_info[c];
    const jpeg_component_info* dc = &dst.comp_info[c];
    const JDIMENSION srcW = sc->width_in_blocks, srcH = sc->height_in_blocks;
    for (JDIMENSION by = 0; by < dc->height_in_blocks; ++by) {
      JBLOCKARRAY drow = (*dst.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&dst), dstArrays[c], by, 1, TRUE);
      for (JDIMENSION bx = 0; bx < dc->width_in_blocks; ++bx) {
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
  cJob job{data, size, turn, &exif, &out, nullptr, Result::Failed, nullptr, 0, {}, {}};
  RunTransform(&job);
  std::free(job.buffer);
  if (job.result != Result::Done) out.clear();
  return job.result;
}

bool ReadCoefficients(const std::uint8_t* data, std::size_t size, cCoefficients& out) {
  if (!data || size < 4) return false;
  std::vector<std::uint8_t> unused;
  const ExifRewriter none;
  cJob job{data, size, Turn::FlipHorizontal, &none, &unused, &out, Result::Failed, nullptr, 0, {}, {}};
  RunTransform(&job);
  std::free(job.buffer);
  return job.result == Result::Done;
}

}  // namespace JpegLossless
