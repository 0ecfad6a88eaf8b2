/*
 * Compresses an image's RGBA pixels with TurboJPEG at full colour resolution (4:4:4) and throws
 * std::runtime_error if the encoder fails.
 */
#include "paint/jpeg.h"

#include <memory>
#include <stdexcept>

#include <turbojpeg.h>

namespace kit {

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
  if (!encoder) throw std::runtime_error("cannot start the JPEG encoder");
  // Null asks the library to allocate the output, so tjFree releases it after the copy.
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  if (tjCompress2(encoder.get(), image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &bytes, &size, TJSAMP_444,
                  quality, TJFLAG_ACCURATEDCT) != 0)
    throw std::runtime_error(image.name + ": " + tjGetErrorStr2(encoder.get()));
  std::vector<std::uint8_t> out(bytes, bytes + size);
  tjFree(bytes);
  return out;
}

}  // namespace kit
