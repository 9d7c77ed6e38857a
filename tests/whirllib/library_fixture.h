#pragma once
// Tests start from the library the programs link, opened as a program opens it, with a
// folder of their own for files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_resources.h"

class LinkedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LWHIRL_WHIRLLIB");
    lwhirl::OpenProgramResources();
    ASSERT_TRUE(lwhirl::whirllib::LibraryLoaded());
    dir = std::filesystem::temp_directory_path() /
          ("whirllib-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ::unsetenv("LWHIRL_WHIRLLIB");
    lwhirl::OpenProgramResources();
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};
