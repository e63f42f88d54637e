/*
 * Checks how text is cut at a separator and how a single piece is picked by number. An empty piece
 * between separators is kept, but a separator at the very end opens no further piece.
 */
#include "core/text_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

struct SplitCase {
  std::string text;
  std::string separator;
  std::vector<std::string> pieces;
};

TEST(TextSplit, SplitsAtEverySeparator) {
  // So "a:" gives one piece, "a::" gives two with the second empty, and empty text gives none.
  const std::vector<SplitCase> cases = {
      {"a:b:c", ":", {"a", "b", "c"}},
      {"a::b", ":", {"a", "", "b"}},
      {"a:", ":", {"a"}},
      {":a", ":", {"", "a"}},
      {"", ":", {}},
      {"a::", ":", {"a", ""}},
      {":", ":", {""}},
      {"abc", ":", {"abc"}},
      {"a<>b<><>c", "<>", {"a", "b", "", "c"}},
      {"移动：1：2", "：", {"移动", "1", "2"}},
      {"文本:时间:12", ":", {"文本", "时间", "12"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" at \"" + c.separator + "\"");
    EXPECT_EQ(SplitText(c.text, c.separator), c.pieces);
  }
}

TEST(TextSplit, PieceOfCountsFromOneAndMissingPiecesAreEmpty) {
  EXPECT_EQ(PieceOf("a:b:c", ":", 1), "a");
  EXPECT_EQ(PieceOf("a:b:c", ":", 3), "c");
  EXPECT_EQ(PieceOf("a:b:c", ":", 4), "");
  EXPECT_EQ(PieceOf("a:b:c", ":", 0), "");
  // An empty piece and a missing one look the same to the caller.
  EXPECT_EQ(PieceOf("a::b", ":", 2), "");
  EXPECT_EQ(PieceOf("a::b", ":", 3), "b");
  EXPECT_EQ(PieceOf("", ":", 1), "");
}

}  // namespace
}  // namespace qs
