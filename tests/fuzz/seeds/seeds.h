#pragma once
// Seed inputs for the fuzz targets, made from our own screens and art: well
// formed files of every kind, so that mutations start from deep inside the
// readers.

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace fuzz {

using Bytes = std::vector<u8>;

struct Seed {
    std::string name;
    Bytes bytes;
    bool taken = true;  // whether its target takes it the whole way
};

// The seeds of one target, in the layout of its input; none for a name that
// is not a target.
std::vector<Seed> seeds_for(std::string_view target);

// The files behind the seeds.
std::vector<Seed> screen_files();
std::vector<Seed> ansi_art();
std::vector<Seed> bin_art();
// 80 x 25, and one of a size that no screen has.
std::vector<Seed> raw_dumps();
Seed raw_dump(u16 columns, u16 rows);
std::vector<Seed> xbin_art();
std::vector<Seed> adf_art();
std::vector<Seed> pcboard_art();
std::vector<Seed> tundra_art();
std::vector<Seed> idf_art();
std::vector<Seed> png_images();
std::vector<Seed> psf_fonts();

}  // namespace fuzz
