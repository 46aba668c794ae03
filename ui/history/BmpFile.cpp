/*
 * Converts between top-down RGB pixels in memory and the bytes of an uncompressed 24-bit BMP.
 * Encoding builds the whole file in memory before the disk is touched, and decoding works on bytes
 * already loaded. Both directions take the row length from one helper, reverse the row order and
 * swap red with blue.
 */
#include "ui/history/BmpFile.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Low byte first, as BMP requires; 0x4D42 therefore comes out as the letters B and M.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The caller must ensure that at + 3 lies inside the data. The top byte is widened first because
// shifting it by 24 as an int could reach the sign bit.
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at)
{
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Rounds up to a multiple of 4: width 5 needs 15 bytes and takes 16.
std::uint32_t RowBytes(int width)
{
    return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::uint8_t* rgb)
{
    const std::uint32_t row = RowBytes(width);
    const std::uint32_t imageSize = row * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    // BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the bits.
    Put16(out, 0x4D42);
    Put32(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
    Put32(out, 0);
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    // BITMAPINFOHEADER: no colour table at 24 bits, BI_RGB.
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The last picture row goes out first, since a positive height in the header means bottom-up
    // rows.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* line = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            out.push_back(line[x * 3 + 2]);
            out.push_back(line[x * 3 + 1]);
            out.push_back(line[x * 3 + 0]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < row; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteBmpFile(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& error)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp(width, height, rgb);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "Cannot create file";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed before either result is examined, so a failed write does not leak the handle. Closing
    // can fail on its own, because buffered bytes may be written only then.
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        error = "Cannot write to file";
        return false;
    }
    if (!closed) {
        error = "Cannot close file";
        return false;
    }
    return true;
}

bool DecodeBmp(const std::vector<std::uint8_t>& file, int& width, int& height, std::vector<std::uint8_t>& rgb)
{
    // The size test comes first because the fixed header offsets below are read without further
    // checks.
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::uint32_t offset = Get32(file, 10);
    const auto w = static_cast<std::int32_t>(Get32(file, 18));
    const auto h = static_cast<std::int32_t>(Get32(file, 22));
    const std::uint32_t bits = file[28] | (file[29] << 8);
    if (w <= 0 || h <= 0 || bits != 24 || Get32(file, 30) != 0)
        return false;
    const std::uint32_t row = RowBytes(w);
    // Computed in 64 bits, since row times height can exceed 32. The outputs are assigned only
    // after this test, so a false result leaves them unchanged.
    if (offset + static_cast<std::uint64_t>(row) * static_cast<std::uint32_t>(h) > file.size())
        return false;
    width = w;
    height = h;
    rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    for (int y = 0; y < h; ++y) {
        const std::size_t src = offset + static_cast<std::size_t>(h - 1 - y) * row;
        for (int x = 0; x < w; ++x) {
            const std::size_t d = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            rgb[d + 0] = file[src + static_cast<std::size_t>(x) * 3 + 2];
            rgb[d + 1] = file[src + static_cast<std::size_t>(x) * 3 + 1];
            rgb[d + 2] = file[src + static_cast<std::size_t>(x) * 3 + 0];
        }
    }
    return true;
}
