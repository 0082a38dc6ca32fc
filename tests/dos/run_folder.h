#pragma once
// A DOSBox test's own folder, to be drive C: made fresh for each case and
// kept, with its name printed, when the case fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "dosbox.h"

namespace dos_tests {

template <class Param> class InRunFolder : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override { folder_ = make_run_folder(); }
    void TearDown() override {
        if (this->HasFailure())
            std::cerr << "run folder kept: " << folder_.string() << '\n';
        else
            std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

}  // namespace dos_tests
