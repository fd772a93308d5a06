/*
 * Turns PNG and JPEG bytes into tightly packed 32-bit images stored blue, green, red, alpha with
 * the top row first, and also reads their headers alone, writes such texels as PNG and rescales
 * them by area averaging. The leading bytes, not a file name, pick the decoder. A PNG passes
 * through open, header and pixel steps that share one reader object, while a JPEG goes through a
 * single function that stops after the header when no image is wanted. Library errors arrive as a
 * longjmp to the setjmp of the function making the calls, so the library state sits in reader and
 * writer objects owned by the caller, whose destructors free it on success and failure alike. The
 * public functions report failure as an empty optional or false and never hand out a partly
 * decoded image.
 */
#include "platform/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// clang-format off: jpeglib.h needs the stdio declarations first.
#include <jpeglib.h>
// clang-format on

#include "platform/files.h"

namespace platform::image {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Compares while the sizes are still unsigned, so a huge header value is rejected here and cannot
// turn negative in the later casts to int.
bool SizeOk(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= static_cast<std::uint32_t>(kMaxDimension) &&
           height <= static_cast<std::uint32_t>(kMaxDimension);
}

// ---- PNG -------------------------------------------------------------------------------------

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // pos never exceeds size, so the subtraction cannot wrap. With size 100 and pos 96, a request
    // for 8 bytes exceeds the 4 left and raises an error, which does not return.
    if (length > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// libpng requires that an error handler never returns. This one jumps to the setjmp most recently
// armed on the same png struct, so the function that armed it must still be running.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Everything the PNG reader touches across a longjmp lives here, outside the jumping frame.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    // Pointers into the texels of the image being decoded, not owned here. That vector must not be
    // resized while they are in use.
    std::vector<png_bytep> rows;

    ~PngReader() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

// Stores the address of r.source inside libpng, so the reader must stay where it is from here on.
// On false, whatever was already created is released by the reader's destructor.
bool PngOpen(PngReader& r, const std::uint8_t* data, std::size_t size) {
    r.source = PngSource{data, size, 0};
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (r.png == nullptr) return false;
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr) return false;
    png_set_read_fn(r.png, &r.source, PngRead);
    png_set_user_limits(r.png, kMaxDimension, kMaxDimension);
    return true;
}

// Reads the header into info; false on malformed data.
bool PngHeader(PngReader& r, Info& out) {
    // Each function that calls into libpng arms its own jump target, because one set by a function
    // that has returned is no longer valid.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    if (!SizeOk(width, height)) return false;
    const int colourType = png_get_color_type(r.png, r.info);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.format = FileFormat::Png;
    // Transparency can also come from a tRNS chunk, for example in a palette image, without an
    // alpha bit in the colour type. The flag tells that the file carries alpha data, not that some
    // pixel is transparent.
    out.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    return true;
}

// Needs PngHeader to have succeeded on the same reader and image.texels to hold width * height * 4
// bytes already. The transforms below bring each PNG colour type and bit depth to 8-bit blue,
// green, red, alpha.
bool PngPixels(PngReader& r, Image& image) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    const int colourType = png_get_color_type(r.png, r.info);
    const int bitDepth = png_get_bit_depth(r.png, r.info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(r.png);
    if (bitDepth == 16) png_set_strip_16(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    // Adds an opaque alpha byte only where the pixels have none; alpha from the file or from tRNS
    // is kept.
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(r.png);
    png_set_interlace_handling(r.png);
    // Updates info to describe the transformed rows, so the transforms must be requested before it
    // and the row size read after it.
    png_read_update_info(r.png, r.info);
    // The rows are written straight into the texels, so a row must be exactly four bytes per
    // pixel: 20 bytes for a width of 5. Any other size would run past the row's place.
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(image.width) * 4) return false;
    r.rows.resize(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        r.rows[static_cast<std::size_t>(y)] = image.texels.data() + static_cast<std::size_t>(y) * image.width * 4;
    }
    // Takes the pointers of all rows at once because an interlaced file fills the picture in
    // several passes.
    png_read_image(r.png, r.rows.data());
    return true;
}

// ---- JPEG ------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg keeps only a pointer to the manager, and JpegErrorExit
    // casts that pointer back to the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. It must not return to the
// library.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(error->jump, 1);
}

// Keeps libjpeg's messages off the standard error stream, where the default handler prints them.
void JpegOutputMessage(j_common_ptr) {}

struct JpegReader {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    // Set only once the decoder exists, so an error raised during its creation does not lead to
    // destroying it.
    bool created = false;
    std::vector<std::uint8_t> row;

    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// The decoder is made and given the bytes; then header (and pixels when image is given) are
// read. All jumps land in this one frame, whose locals do not change after setjmp.
bool JpegRun(JpegReader& r, const std::uint8_t* data, std::size_t size, Info& info, Image* image) {
    // jpeg_std_error fills in the whole table of handlers, so the two replacements have to follow
    // it.
    r.cinfo.err = jpeg_std_error(&r.error.manager);
    r.error.manager.error_exit = JpegErrorExit;
    r.error.manager.output_message = JpegOutputMessage;
    // Armed before the decoder is created, since creation can already report an error through
    // JpegErrorExit.
    if (setjmp(r.error.jump)) return false;
    jpeg_create_decompress(&r.cinfo);
    r.created = true;
    jpeg_mem_src(&r.cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&r.cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!SizeOk(r.cinfo.image_width, r.cinfo.image_height)) return false;
    info.width = static_cast<int>(r.cinfo.image_width);
    info.height = static_cast<int>(r.cinfo.image_height);
    info.format = FileFormat::Jpeg;
    info.hasAlpha = false;
    if (image == nullptr) return true;

    const bool cmyk = r.cinfo.jpeg_color_space == JCS_CMYK || r.cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but does not turn CMYK into RGB, so those files are taken as
    // four inks and converted below. The choice must come after the header is read, which sets the
    // defaults, and before decompression starts.
    r.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&r.cinfo);
    // Both output formats have four components. The check keeps every scanline within the buffers
    // sized from the header.
    if (r.cinfo.output_width != r.cinfo.image_width || r.cinfo.output_height != r.cinfo.image_height ||
        r.cinfo.output_components != 4) {
        return false;
    }
    image->width = info.width;
    image->height = info.height;
    image->texels.assign(static_cast<std::size_t>(info.width) * info.height * 4, 0);
    r.row.resize(static_cast<std::size_t>(info.width) * 4);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        std::uint8_t* out = image->texels.data() + static_cast<std::size_t>(r.cinfo.output_scanline) * info.width * 4;
        // Ink rows go to a scratch row because they still need converting; other rows are decoded
        // directly into their final place.
        JSAMPROW rowPointer = cmyk ? r.row.data() : out;
        if (jpeg_read_scanlines(&r.cinfo, &rowPointer, 1) != 1) return false;
        if (cmyk) {
            // Adobe's CMYK JPEGs store the inks inverted.
            for (int x = 0; x < info.width; ++x) {
                const std::uint8_t* in = r.row.data() + x * 4;
                // Stored inverted, 255 means no ink, so each value acts as a brightness scaled by
                // the black channel. A cyan byte of 128 with black 200 gives red 128 * 200 / 255 =
                // 100. Yellow gives blue and magenta gives green, hence the reversed indices.
                const unsigned k = in[3];
                out[x * 4 + 0] = static_cast<std::uint8_t>(in[2] * k / 255);
                out[x * 4 + 1] = static_cast<std::uint8_t>(in[1] * k / 255);
                out[x * 4 + 2] = static_cast<std::uint8_t>(in[0] * k / 255);
                out[x * 4 + 3] = 255;
            }
        }
    }
    for (std::size_t i = 3; i < image->texels.size(); i += 4) image->texels[i] = 255;
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

// ---- PNG writing -----------------------------------------------------------------------------

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the writer's output vector, which grows with each block libpng hands over.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> out;

    ~PngWriter() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
};

bool PngEncode(PngWriter& w, int width, int height) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w.out, PngWrite, PngFlush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    // The texels are blue first and PNG stores red first. This swaps them during writing, so it
    // has to be set before the image is written.
    png_set_bgr(w.png);
    png_write_image(w.png, w.rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

// Checks the size before looking at any byte, so short or empty input gives Unknown. A match says
// only how the data begins; the rest may still fail to decode.
FileFormat DetectFormat(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return FileFormat::Unknown;
    if (size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        return FileFormat::Png;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return FileFormat::Jpeg;
    return FileFormat::Unknown;
}

// Reads no pixels, so a file with an intact header but damaged image data still gives its size
// here and can fail in Decode.
std::optional<Info> GetInfo(const std::uint8_t* data, std::size_t size) {
    Info info;
    switch (DetectFormat(data, size)) {
        case FileFormat::Png: {
            PngReader r;
            if (!PngOpen(r, data, size) || !PngHeader(r, info)) return std::nullopt;
            return info;
        }
        case FileFormat::Jpeg: {
            JpegReader r;
            if (!JpegRun(r, data, size, info, nullptr)) return std::nullopt;
            return info;
        }
        case FileFormat::Unknown:
            break;
    }
    return std::nullopt;
}

// An empty file comes out as an unknown format and so gives no info, just like an unreadable one.
std::optional<Info> GetInfoFromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!files::ReadFile(path, bytes)) return std::nullopt;
    return GetInfo(bytes.data(), bytes.size());
}

std::optional<Image> Decode(const std::uint8_t* data, std::size_t size) {
    Info info;
    Image image;
    switch (DetectFormat(data, size)) {
        case FileFormat::Png: {
            PngReader r;
            if (!PngOpen(r, data, size) || !PngHeader(r, info)) return std::nullopt;
            image.width = info.width;
            image.height = info.height;
            // Sized from the checked header before PngPixels runs, because that function takes row
            // pointers into this buffer.
            image.texels.assign(static_cast<std::size_t>(info.width) * info.height * 4, 0);
            if (!PngPixels(r, image)) return std::nullopt;
            return image;
        }
        case FileFormat::Jpeg: {
            JpegReader r;
            if (!JpegRun(r, data, size, info, &image)) return std::nullopt;
            return image;
        }
        case FileFormat::Unknown:
            break;
    }
    return std::nullopt;
}

std::optional<Image> DecodeFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!files::ReadFile(path, bytes)) return std::nullopt;
    return Decode(bytes.data(), bytes.size());
}

// pitch is the distance in bytes between rows and may exceed width * 4; the padding is not
// written. The texels need to stay valid only during the call.
std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* texels, int width, int height, int pitch) {
    if (texels == nullptr || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        pitch < width * 4) {
        return std::nullopt;
    }
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (w.png == nullptr) return std::nullopt;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return std::nullopt;
    w.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The cast only satisfies libpng's parameter type. It copies each row before transforming
        // it, so the caller's texels keep their byte order.
        w.rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(texels + static_cast<std::size_t>(y) * pitch);
    }
    if (!PngEncode(w, width, height)) return std::nullopt;
    // A member of a local object is not moved implicitly, so without std::move the whole encoded
    // file would be copied.
    return std::move(w.out);
}

// The file is written only after encoding has fully succeeded, so bad arguments or an encoding
// error leave an existing file untouched.
bool SavePng(const std::string& path, const std::uint8_t* texels, int width, int height, int pitch) {
    std::optional<std::vector<std::uint8_t>> png = EncodePng(texels, width, height, pitch);
    return png && files::WriteFile(path, png->data(), png->size());
}

namespace {

// For each new texel along one axis, the source texels it covers and how much of each.
struct Span {
    // weights[k] belongs to source texel first + k.
    int first = 0;
    std::vector<double> weights;  // sums to 1
};

// Gives new texel i the source interval from i * step to (i + 1) * step and weights each source
// texel by its share of it. From 3 to 2 the step is 1.5: the first span takes texel 0 at 0.667 and
// texel 1 at 0.333, the second texel 1 at 0.333 and texel 2 at 0.667. When enlarging, a span can
// lie within one source texel, which is then simply repeated.
std::vector<Span> BoxSpans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = (i + 1) * step;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(begin);
        int last = static_cast<int>(end);
        // The last interval ends at from itself, one past the final source texel, so the index is
        // pulled back.
        if (last >= from) last = from - 1;
        for (int s = span.first; s <= last; ++s) {
            const double lo = s > begin ? s : begin;
            const double hi = s + 1 < end ? s + 1 : end;
            // An interval ending exactly on a texel boundary also visits the texel after it, which
            // gets weight 0. From 4 to 2, the first span is 0.5, 0.5, 0.
            span.weights.push_back(hi > lo ? (hi - lo) / step : 0.0);
        }
    }
    return spans;
}

}  // namespace

// Splits the area average into a horizontal and a vertical pass, which gives the same result as
// weighting the full rectangle with far fewer steps when shrinking. The four channels are averaged
// independently, so alpha does not weight the colours. The result is tightly packed whatever the
// source pitch.
std::optional<Image> ResampleBox(const std::uint8_t* texels, int width, int height, int pitch, int outWidth,
                                 int outHeight) {
    auto inRange = [](int v) { return v > 0 && v <= kMaxDimension; };
    if (texels == nullptr || !inRange(width) || !inRange(height) || !inRange(outWidth) || !inRange(outHeight) ||
        pitch < width * 4) {
        return std::nullopt;
    }
    const std::vector<Span> columns = BoxSpans(width, outWidth);
    const std::vector<Span> rows = BoxSpans(height, outHeight);
    // Across first, into one row of sums per source row; then down.
    std::vector<double> across(static_cast<std::size_t>(height) * outWidth * 4, 0.0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = texels + static_cast<std::size_t>(y) * pitch;
        double* dst = across.data() + static_cast<std::size_t>(y) * outWidth * 4;
        for (int x = 0; x < outWidth; ++x) {
            const Span& span = columns[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* texel = src + (static_cast<std::size_t>(span.first) + k) * 4;
                for (int c = 0; c < 4; ++c) dst[x * 4 + c] += texel[c] * span.weights[k];
            }
        }
    }
    Image out;
    out.width = outWidth;
    out.height = outHeight;
    out.texels.assign(static_cast<std::size_t>(outWidth) * outHeight * 4, 0);
    for (int y = 0; y < outHeight; ++y) {
        const Span& span = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < outWidth; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const double* texel =
                    across.data() + ((static_cast<std::size_t>(span.first) + k) * outWidth + x) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += texel[c] * span.weights[k];
            }
            std::uint8_t* dst = out.texels.data() + (static_cast<std::size_t>(y) * outWidth + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Rounding happens only here, as the sums between the passes stay in floating
                // point. An average of 127.5 becomes 128, and the clamp keeps full white at 255,
                // where adding the half gives 255.5.
                const double v = sum[c] + 0.5;
                dst[c] = static_cast<std::uint8_t>(v >= 255.0 ? 255 : v <= 0.0 ? 0 : static_cast<int>(v));
            }
        }
    }
    return out;
}

}  // namespace platform::image
