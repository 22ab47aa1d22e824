// PackBits decoding of one row.
#pragma once

#include <cstdint>
#include <span>

// Decodes packed into row, which is exactly one row long. Output past the row is dropped, a
// packet cut short by the end of packed gives what it has, and bytes the data does not reach
// are 0.
void DecodePackBitsRow(std::span<const uint8_t> packed, std::span<uint8_t> row);
