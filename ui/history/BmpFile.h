// Windows BMP files of the chart: 24 bits per pixel, bottom-up rows padded to 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file for an image of the size whose pixels are RGB triples, top row first.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::uint8_t* rgb);

// Writes the file; false with the reason ("Cannot create file", "Cannot write to file",
// "Cannot close file") in error. An existing file is overwritten.
bool WriteBmpFile(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& error);

// Reads back what EncodeBmp writes (24-bit, uncompressed); false for anything else.
bool DecodeBmp(const std::vector<std::uint8_t>& file, int& width, int& height, std::vector<std::uint8_t>& rgb);
