/*
 * Reads a fixture file into a model, resolves it, and checks that writing the model gives back the
 * same text byte for byte.
 */
#include <gtest/gtest.h>

#include "model/vhm_reader.h"
#include "model/vhm_writer.h"
#include "platform/files.h"
#include "tests/support/fakes.h"
#include "weights/skin_select.h"

namespace kav {

TEST(WorkedExample, ReadsAndWritesBackByteForByte) {
  std::string text, error;
  ASSERT_TRUE(ReadWholeFile(KAV_FIXTURES "/worked_example.vhm", text, error)) << error;
  Model model;
  ReadVhmText(model, text, nullptr);
  ResolveModel(model);
  EXPECT_EQ(VhmText(model), text);
}

}  // namespace kav
