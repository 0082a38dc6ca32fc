#pragma once
// A DOSBox test's own folder, to be drive C: made fresh for each case and
// kept, with its name printed, when the case fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "dosbox.h"

namespace dos_tests {

template <class Fixture> class WithRunFolder : public Fixture {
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

template <class Param> using InRunFolder = WithRunFolder<::testing::TestWithParam<Param>>;
using InRunFolderOnly = WithRunFolder<::testing::Test>;

}  // namespace dos_tests
