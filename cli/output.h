#pragma once
// Where a command's file goes: a path, or standard output for "-".

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>

#include "files/whole_file.h"
#include "platform/types.h"

namespace cli {

bool is_standard_output(const std::string& path);

// A path is written whole or not at all, as files::write_file writes it.
void write_output(const std::string& path, std::span<const u8> bytes, files::Sync sync);

// Refuses an output that is one of the inputs, under any name: writing it
// would destroy what the command reads.
void refuse_output_onto_inputs(const std::string& output, std::initializer_list<std::string> inputs);

// Reports go to standard error when standard output carries the file.
std::FILE* report_stream(const std::string& output);

}  // namespace cli
