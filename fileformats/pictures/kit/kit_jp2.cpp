// JPEG 2000 through OpenJPEG, read by content (JP2 boxes or a bare codestream,
// whatever the format number says): one component is grey, two grey and alpha, three
// colour, four colour and alpha; samples of any precision are scaled to 16 bits and then to 8.
// Written losslessly (reversible wavelet, one layer) as JP2 or as a codestream. The
// decoder runs in strict mode, so a cut codestream fails instead of leaving rows out.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

struct cStream {
  const std::uint8_t* data = nullptr;
  std::vector<std::uint8_t>* out = nullptr;
  std::uint64_t size = 0, at = 0;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<cStream*>(user);
  if (s->at >= s->size) return OPJ_SIZE_T(-1);
  const std::uint64_t take = std::min<std::uint64_t>(n, s->size - s->at);
  std::memcpy(buffer, s->data + s->at, std::size_t(take));
  s->at += take;
  return OPJ_SIZE_T(take);
}

OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<cStream*>(user);
  try {
    const std::uint64_t end = s->at + n;
    if (end > s->out->size()) s->out->resize(std::size_t(end));
    std::memcpy(s->out->data() + s->at, buffer, n);
    s->at = end;
  } catch (...) {
    return OPJ_SIZE_T(-1);
  }
  return n;
}

OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<cStream*>(user);
  const std::uint64_t limit = s->out ? (std::uint64_t(1) << 40) : s->size;
  if (n < 0) {
    if (std::uint64_t(-n) > s->at) return -1;
    s->at -= std::uint64_t(-n);
    return n;
  }
  const std::uint64_t to = std::min<std::uint64_t>(s->at + std::uint64_t(n), limit);
  const OPJ_OFF_T moved = OPJ_OFF_T(to - s->at);
  s->at = to;
  if (s->out && to > s->out->size()) {
    try {
      s->out->resize(std::size_t(to));
    } catch (...) {
      return -1;
    }
  }
  return moved;
}

OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
  auto* s = static_cast<cStream*>(user);
  if (to < 0) return OPJ_FALSE;
  if (!s->out && std::uint64_t(to) > s->size) return OPJ_FALSE;
  s->at = std::uint64_t(to);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

struct cOpj {
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  ~cOpj() {
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
  }
};

void QuietCodec(opj_codec_t* codec) {
  opj_set_info_handler(codec, Quiet, nullptr);
  opj_set_warning_handler(codec, Quiet, nullptr);
  opj_set_error_handler(codec, Quiet, nullptr);
}

const std::uint8_t kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};

// A sample scaled from its precision to 16 bits and then to 8, each step rounded.
std::uint8_t Scale(std::int64_t v, const opj_image_comp_t& c) {
  const std::int64_t max = (std::int64_t(1) << c.prec) - 1;
  if (c.sgnd) v += std::int64_t(1) << (c.prec - 1);
  v = std::clamp<std::int64_t>(v, 0, max);
  const std::int64_t sixteen = (v * 65535 * 2 + max) / (2 * max);
  return std::uint8_t((sixteen + 128) / 257);
}

std::uint32_t Be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The codestream's SIZ segment read before OpenJPEG sees it: it sets up every tile and
// component of the header at once, so sizes over the limit, more than four components,
// tiles of fewer than 1024 pixels on average and codestreams far too small for their
// picture are refused here, before it allocates.
bool CheckCodestream(const std::uint8_t* data, std::size_t size, bool jp2, cImage& image) {
  std::size_t at = 0;
  if (jp2) {  // the codestream box among the top-level boxes
    bool found = false;
    while (at + 8 <= size) {
      std::uint64_t length = Be32(data + at);
      std::size_t header = 8;
      if (length == 1) {
        if (at + 16 > size) return image.Fail(PictureError::BadFormat);
        length = std::uint64_t(Be32(data + at + 8)) << 32 | Be32(data + at + 12);
        header = 16;
      } else if (length == 0) {
        length = size - at;
      }
      if (std::memcmp(data + at + 4, "jp2c", 4) == 0) {
        at += header;
        found = true;
        break;
      }
      if (length < header || length > size - at) return image.Fail(PictureError::BadFormat);
      at += std::size_t(length);
    }
    if (!found) return image.Fail(PictureError::BadFormat);
  }
  // SOC, then SIZ: Lsiz Rsiz Xsiz Ysiz XOsiz YOsiz XTsiz YTsiz XTOsiz YTOsiz Csiz.
  if (size - at < 4 + 40 || data[at] != 0xFF || data[at + 1] != 0x4F || data[at + 2] != 0xFF || data[at + 3] != 0x51)
    return image.Fail(PictureError::BadFormat);
  const std::uint8_t* siz = data + at + 4;
  const std::uint64_t x = Be32(siz + 4), y = Be32(siz + 8), x0 = Be32(siz + 12), y0 = Be32(siz + 16);
  const std::uint64_t tw = Be32(siz + 20), th = Be32(siz + 24), tx0 = Be32(siz + 28), ty0 = Be32(siz + 32);
  const std::uint32_t components = std::uint32_t(siz[36]) << 8 | siz[37];
  if (x <= x0 || y <= y0 || tw == 0 || th == 0 || tx0 > x0 || ty0 > y0) return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(std::int64_t(x - x0), std::int64_t(y - y0))) return false;
  if (components < 1 || components > 4) return image.Fail(PictureError::Unsupported);
  // The coding has no bound on what a few bytes stand for (code blocks left out cost
  // nothing), but OpenJPEG sets up and fills every sample of a tile, four bytes each:
  // a codestream of less than a byte for every 65536 pixels is taken as cut short.
  if ((x - x0) * (y - y0) > (std::uint64_t(size) + 1) * 65536) return image.Fail(PictureError::CutShort);
  const std::uint64_t tiles = ((x - tx0 + tw - 1) / tw) * ((y - ty0 + th - 1) / th);
  if (tiles > 1 + (x - x0) * (y - y0) / 1024) return image.Fail(PictureError::Unsupported);
  return true;
}

}  // namespace

bool DecodeJp2(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  OPJ_CODEC_FORMAT kind;
  if (size >= 12 && std::memcmp(data, kJp2Signature, 12) == 0)
    kind = OPJ_CODEC_JP2;
  else if (size >= 4 && data[0] == 0xFF && data[1] == 0x4F && data[2] == 0xFF && data[3] == 0x51)
    kind = OPJ_CODEC_J2K;
  else
    return image.Fail(PictureError::BadFormat);
  if (!CheckCodestream(data, size, kind == OPJ_CODEC_JP2, image)) return false;
  cStream source;
  source.data = data;
  source.size = size;
  cOpj opj;
  opj.codec = opj_create_decompress(kind);
  opj.stream = opj_stream_create(1 << 16, OPJ_TRUE);
  if (!opj.codec || !opj.stream) return image.Fail(PictureError::OutOfMemory);
  QuietCodec(opj.codec);
  opj_stream_set_user_data(opj.stream, &source, nullptr);
  opj_stream_set_user_data_length(opj.stream, size);
  opj_stream_set_read_function(opj.stream, Read);
  opj_stream_set_skip_function(opj.stream, Skip);
  opj_stream_set_seek_function(opj.stream, Seek);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(opj.codec, &parameters)) return image.Fail(PictureError::BadFormat);
  opj_decoder_set_strict_mode(opj.codec, OPJ_TRUE);
  if (!opj_read_header(opj.stream, opj.codec, &opj.image) || !opj.image) return image.Fail(PictureError::BadFormat);

  const opj_image_t& header = *opj.image;
  if (header.x1 <= header.x0 || header.y1 <= header.y0) return image.Fail(PictureError::BadFormat);
  const std::int64_t w = std::int64_t(header.x1) - header.x0, h = std::int64_t(header.y1) - header.y0;
  if (!image.CheckSize(w, h)) return false;
  const std::uint32_t n = header.numcomps;
  if (n < 1 || n > 4) return image.Fail(PictureError::Unsupported);
  for (std::uint32_t i = 0; i < n; ++i) {
    const opj_image_comp_t& c = header.comps[i];
    if (c.prec < 1 || c.prec > 31 || c.dx < 1 || c.dy < 1) return image.Fail(PictureError::Unsupported);
  }
  const bool alpha = n == 2 || n == 4;
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = alpha;
    return true;
  }
  if (!opj_decode(opj.codec, opj.stream, opj.image) || !opj_end_decompress(opj.codec, opj.stream))
    return image.Fail(PictureError::BadFormat);
  const opj_image_t& decoded = *opj.image;
  for (std::uint32_t i = 0; i < n; ++i)
    if (!decoded.comps[i].data || decoded.comps[i].w < 1 || decoded.comps[i].h < 1)
      return image.Fail(PictureError::BadFormat);
  if (!image.Create(std::int32_t(w), std::int32_t(h), 24) || (alpha && !image.AddAlpha())) return false;
  // Components of their own (subsampled) size are read at the matching position.
  auto sample = [&](std::uint32_t ci, std::int64_t x, std::int64_t y) {
    const opj_image_comp_t& c = decoded.comps[ci];
    const std::int64_t cx = std::min<std::int64_t>(x * c.w / w, c.w - 1);
    const std::int64_t cy = std::min<std::int64_t>(y * c.h / h, c.h - 1);
    return Scale(c.data[cy * c.w + cx], c);
  };
  const std::uint32_t colour = n >= 3 ? 3 : 1;
  for (std::int64_t y = 0; y < h; ++y) {
    std::uint8_t* dst = image.Row(std::int32_t(h - 1 - y));
    std::uint8_t* a = alpha ? image.AlphaRow(std::int32_t(h - 1 - y)) : nullptr;
    for (std::int64_t x = 0; x < w; ++x, dst += 3) {
      if (colour == 3) {
        dst[2] = sample(0, x, y);
        dst[1] = sample(1, x, y);
        dst[0] = sample(2, x, y);
      } else {
        dst[0] = dst[1] = dst[2] = sample(0, x, y);
      }
      if (a) a[x] = sample(colour, x, y);
    }
  }
  return true;
}

bool EncodeJp2(cImage& image, bool codestream, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const bool alpha = image.HasAlpha();
  const std::uint32_t n = alpha ? 4 : 3;
  opj_image_cmptparm_t components[4];
  std::memset(components, 0, sizeof components);
  for (std::uint32_t i = 0; i < n; ++i) {
    components[i].dx = components[i].dy = 1;
    components[i].w = std::uint32_t(image.width);
    components[i].h = std::uint32_t(image.height);
    components[i].prec = 8;
    components[i].sgnd = 0;
  }
  cOpj opj;
  opj.image = opj_image_create(n, components, OPJ_CLRSPC_SRGB);
  if (!opj.image) return image.Fail(PictureError::OutOfMemory);
  opj.image->x0 = opj.image->y0 = 0;
  opj.image->x1 = std::uint32_t(image.width);
  opj.image->y1 = std::uint32_t(image.height);
  if (alpha) opj.image->comps[3].alpha = 1;
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.Row(image.height - 1 - y);
    const std::uint8_t* a = alpha ? image.AlphaRow(image.height - 1 - y) : nullptr;
    const std::size_t base = std::size_t(y) * std::size_t(image.width);
    for (std::int32_t x = 0; x < image.width; ++x, src += 3) {
      opj.image->comps[0].data[base + std::size_t(x)] = src[2];
      opj.image->comps[1].data[base + std::size_t(x)] = src[1];
      opj.image->comps[2].data[base + std::size_t(x)] = src[0];
      if (a) opj.image->comps[3].data[base + std::size_t(x)] = a[x];
    }
  }
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  parameters.tcp_rates[0] = 0;  // lossless
  parameters.cp_disto_alloc = 1;
  parameters.irreversible = 0;
  parameters.tcp_mct = 1;
  // Every resolution level must keep at least one sample.
  int levels = 1;
  while (levels < 6 && (1 << levels) <= std::min(image.width, image.height)) ++levels;
  parameters.numresolution = levels;
  opj.codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  if (!opj.codec) return image.Fail(PictureError::OutOfMemory);
  QuietCodec(opj.codec);
  if (!opj_setup_encoder(opj.codec, &parameters, opj.image)) return image.Fail(PictureError::WriteFailed);
  cStream sink;
  sink.out = &out;
  opj.stream = opj_stream_create(1 << 20, OPJ_FALSE);
  if (!opj.stream) return image.Fail(PictureError::OutOfMemory);
  opj_stream_set_user_data(opj.stream, &sink, nullptr);
  opj_stream_set_write_function(opj.stream, Write);
  opj_stream_set_skip_function(opj.stream, Skip);
  opj_stream_set_seek_function(opj.stream, Seek);
  if (!opj_start_compress(opj.codec, opj.image, opj.stream) || !opj_encode(opj.codec, opj.stream) ||
      !opj_end_compress(opj.codec, opj.stream))
    return image.Fail(PictureError::WriteFailed);
  // The stream's buffer is flushed when it is destroyed.
  opj_stream_destroy(opj.stream);
  opj.stream = nullptr;
  return true;
}

}  // namespace PictureFile::Kit
