#pragma once
// Tests start from the library the programs link, opened as a program opens it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "whirllib/linked_resources.h"

class LinkedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LWHIRL_WHIRLLIB");
    lwhirl::whirllib::OpenLinkedResources();
    ASSERT_TRUE(lwhirl::whirllib::LibraryLoaded());
  }
  void TearDown() override {
    ::unsetenv("LWHIRL_WHIRLLIB");
    lwhirl::whirllib::OpenLinkedResources();
  }
};
