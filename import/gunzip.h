#pragma once
// gzip-compressed bytes, expanded in memory.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace import {

bool is_gzip(std::span<const u8> bytes);

// Refuses data that expands beyond `limit` bytes or does not end properly;
// `what` names it in messages ("the PSF font").
std::vector<u8> gunzip(std::span<const u8> bytes, std::size_t limit, const std::string& what);

}  // namespace import
