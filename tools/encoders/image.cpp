/*
 * Holds two separate encoders that build their files in memory. EncodePng drives libpng, whose
 * output arrives piece by piece through the Write callback; EncodeJpeg lets libjpeg fill a buffer
 * of its own and copies it at the end. Both take tightly packed rows, top first.
 */
#include "encoders/image.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
// jpeglib.h needs the stdio declarations first.
#include <jpeglib.h>

namespace encoders {

namespace {

// The io pointer is the output vector that EncodePng registers with png_set_write_fn.
void Write(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its default, which
// treats the io pointer as a FILE.
void Flush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngLayout& layout) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero value, which is turned
    // into an exception here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png encoding failed");
    }
    png_set_write_fn(png, &out, Write, Flush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples are taken: 7 bytes give two colours and the last byte is ignored.
    for (std::size_t i = 0; i + 2 < layout.palette.size(); i += 3) {
        palette.push_back(png_color{layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!layout.trns.empty()) {
        // With a palette, each byte is the alpha of one entry. Otherwise the bytes name the single
        // colour that is transparent, and 2 bytes for grey or 6 for RGB must be present.
        if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, layout.trns.data(), static_cast<int>(layout.trns.size()), nullptr);
        } else {
            png_color_16 value{};
            auto at = [&](std::size_t i) {
                return static_cast<png_uint_16>(layout.trns[i] << 8 | layout.trns[i + 1]);
            };
            if (layout.colourType == PNG_COLOR_TYPE_GRAY) {
                value.gray = at(0);
            } else {
                value.red = at(0);
                value.green = at(2);
                value.blue = at(4);
            }
            png_set_tRNS(png, info, nullptr, 0, &value);
        }
    }
    png_write_info(png, info);
    // The row length follows from the data, which must hold equally long rows: 6 bytes over 3 rows
    // give 2 bytes each, enough for 10 pixels of 1 bit. Interlaced pictures use the same full
    // rows, as png_write_image picks out the passes itself.
    const std::size_t rowBytes = layout.rows.size() / static_cast<std::size_t>(layout.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < layout.height; ++y) rows.push_back(const_cast<png_bytep>(layout.rows.data() + y * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& pixels,
                                     int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Must follow the input colour space, from which it chooses the file's colour space, and
    // precede the quality and sampling settings, which it would overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so that small flat fixtures decode to their exact colours.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both ends the loop and finds the next
        // row.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg leaves the buffer
    // to the caller, hence the free after the copy.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

}  // namespace encoders
