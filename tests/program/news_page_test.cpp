// The news page as the rich-text box gets it: text, line breaks and a little formatting, bounded
// however the page is built, with nothing left that names a resource or runs.
#include "app/program/news_page.h"

#include <gtest/gtest.h>

#include <string>

namespace qs::test {
namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Steps on by one character after a hit, so overlapping hits would count separately; the tag
// searched for here, "<b>", cannot overlap itself. The piece must not be empty.
std::size_t Count(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(NewsPage, KeepsTextBreaksAndPlainFormattingOnly) {
  struct Case {
    const char* what;
    std::string page;
    std::string reduced;
  };
  // The reduced text is compared exactly, so these rows also fix the output's form: lower-case tag
  // names, double quotes around attributes, b for strong and i for em. A paragraph leaves an empty
  // line after it, a div or a table row a single break, and cells of one row are joined by a
  // space. In the row of refused links each label is one letter, so "jfdrepuns" tells that nine
  // links lost their tag but kept their text.
  const Case cases[] = {
      {"plain text", "青梭新闻 log1", "青梭新闻 log1"},
      {"a whole document",
       "<!DOCTYPE html><html><head><title>标题</title><meta charset=gbk></head><body>正文</body></html>", "正文"},
      {"formatting", "<b>粗</b><strong>S</strong><i>斜</i><em>E</em><u>线</u>",
       "<b>粗</b><b>S</b><i>斜</i><i>E</i><u>线</u>"},
      {"line breaks and paragraphs", "<p>一</p><p>二<br>三</p><div>四</div>五", "一<br><br>二<br>三<br><br>四<br>五"},
      {"white space folds, no-break spaces stay", "  a \r\n\t b&nbsp;&nbsp;c  ",
       "a b\xC2\xA0\xC2\xA0"
       "c"},
      {"many breaks in a row make one empty line", "a<br><br><br><br>b", "a<br><br>b"},
      {"colours", "<font color=\"#f00\">r</font><font color='#00FF00'>g</font><font color=blue>b</font>",
       "<font color=\"#f00\">r</font><font color=\"#00FF00\">g</font><font color=\"blue\">b</font>"},
      {"a font without a plain colour is text",
       "<font color=\"red;background:url(x)\">x</font><font color=\"#12345\">y</font><font face=\"Arial\" "
       "size=7>z</font>",
       "xyz"},
      {"other attributes go", "<b onclick=\"alert(1)\" style=\"font-size:900px\" class=x>b</b>", "<b>b</b>"},
      {"web links", "<a href=\"https://news.example/a?b=1&amp;c=2\" target=_blank onclick=x>下载</a>",
       "<a href=\"https://news.example/a?b=1&amp;c=2\">下载</a>"},
      {"other links are text",
       "<a href=\"javascript:alert(1)\">j</a><a href=\"file:///etc/passwd\">f</a><a href=\"data:text/html,x\">d</a>"
       "<a href=\"/xinxi/a.htm\">r</a><a href=\"http://\">e</a><a href=\"http:///path\">p</a><a "
       "href=\"http://user@/\">u</a>"
       "<a name=\"top\">n</a><a href=\"java&#115;cript:x\">s</a>",
       "jfdrepuns"},
      {"a link's quote cannot leave its attribute", "<a href='http://news.example/\"onmouseover=x'>q</a>", "q"},
      {"a link in a link is text", "<a href=\"http://a.example\">1<a href=\"http://b.example\">2</a>3</a>",
       "<a href=\"http://a.example\">123</a>"},
      {"scripts and styles leave nothing",
       "a<script>document.write('<b>x</b>')</script>b<style>p{color:red}</style>c<SCRIPT type=x>y</ScRiPt >d", "abcd"},
      {"an unclosed script hides the rest", "a<script>if (1 < 2) {", "a"},
      {"comments leave nothing", "a<!-- <b>x</b> -->b<!-- never closed <i>", "ab"},
      {"pictures and embedded things leave nothing",
       "a<img src=\"/etc/passwd\">b<iframe src=\"http://x.example\">c</iframe>d<object "
       "data=x>e</object>f<svg><text>g</text></svg>h",
       "abdfh"},
      {"table cells become text", "<table><tr><td>1</td><td>2</td></tr><tr><th>3</th></tr></table>4", "1 2<br>3<br>4"},
      {"entities are decoded and written safely", "&lt;b&gt; &amp;amp; &#20013;&#x6587; &quot;q&quot; &unknown; & x",
       "&lt;b&gt; &amp;amp; 中文 &quot;q&quot; &amp;unknown; &amp; x"},
      {"broken numeric references", "&#0;&#xD800;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a '<' in text stays text", "1 < 2 <3 a<>b </ c", "1 &lt; 2 &lt;3 a&lt;&gt;b &lt;/ c"},
      {"a '>' in text is escaped", "a > b", "a &gt; b"},
      {"unclosed formatting is closed", "<b>a<i>b", "<b>a<i>b</i></b>"},
      {"a stray end tag changes nothing", "a</b></i>b</a>", "ab"},
      {"misnested formatting closes what it holds", "<b>a<i>b</b>c</i>", "<b>a<i>b</i></b>c"},
      {"a tag cut off by the page's end is dropped", "a<b class=\"x", "a"},
      {"upper-case tags", "<B>x</B><BR><A HREF=\"HTTP://news.example/\">y</A>",
       "<b>x</b><br><a href=\"HTTP://news.example/\">y</a>"},
      {"control characters show as nothing",
       "a\x01\x1B[31mb\x7F"
       "c",
       "a[31mbc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reduced = ReduceNewsPage(c.page);
    // An empty optional means the page is not to be shown at all, which differs from a page
    // reduced to an empty string. It has to stop the test here, because the next line dereferences
    // the result.
    ASSERT_TRUE(reduced.has_value());
    EXPECT_EQ(*reduced, c.reduced) << c.page;
  }
}

// A page built to keep a layout busy reduces to a few elements in one pass.
TEST(NewsPage, DeepNestingIsFlattened) {
  // Three elements per round make 51000 open elements in the table page, and four per round make
  // 68000 in the formatting page.
  const int depth = 17000;
  const std::string tables = Repeated("<table><tr><td>", depth) + "log1" + Repeated("</td></tr></table>", depth);
  const auto from_tables = ReduceNewsPage(tables);
  ASSERT_TRUE(from_tables.has_value());
  // The thousands of row and table ends after the text fold into one trailing break instead of
  // adding up.
  EXPECT_EQ(*from_tables, "log1<br>");

  const std::string formats =
      Repeated("<b><i><u><font color=red>", depth) + "x" + Repeated("</font></u></i></b>", depth);
  const auto from_formats = ReduceNewsPage(formats);
  ASSERT_TRUE(from_formats.has_value());
  // The first four elements use up kNewsPageDepth, so the later rounds add nothing and the text
  // sits directly inside the first font.
  EXPECT_EQ(*from_formats, "<b><i><u><font color=\"red\">x</font></u></i></b>");

  // Flattened elements' end tags do not end the kept ones early.
  const std::string bolds = Repeated("<b>", 10) + "x" + Repeated("</b>", 9) + "y</b>z";
  // Ten are opened and the outer four kept. The first six of the nine end tags belong to the
  // dropped ones, the next three close kept ones, so y is still inside the outermost b and z is
  // outside.
  const auto from_bolds = ReduceNewsPage(bolds);
  ASSERT_TRUE(from_bolds.has_value());
  EXPECT_EQ(Count(*from_bolds, "<b>"), kNewsPageDepth);
  EXPECT_EQ(*from_bolds, "<b><b><b><b>x</b></b></b>y</b>z");
}

TEST(NewsPage, APageThatStaysTooBigAfterReductionIsNotShown) {
  // One element over the limit; the same piece repeated exactly kNewsPageMaxElements times is
  // accepted further down, so the limit itself is still allowed.
  EXPECT_FALSE(ReduceNewsPage(Repeated("<b>x</b>", static_cast<int>(kNewsPageMaxElements) + 1)).has_value());
  // Line breaks count as elements too. The byte bound cannot be the cause here: pieces of eight
  // bytes fit at the full element count, and these have only five.
  EXPECT_FALSE(ReduceNewsPage(Repeated("a<br>", static_cast<int>(kNewsPageMaxElements) + 1)).has_value());
  // Each "<" is written as "&lt;", four bytes, so a page of about a quarter of the byte limit
  // already passes it. The bound applies to the output, not to the input.
  EXPECT_FALSE(ReduceNewsPage(Repeated("<", static_cast<int>(kNewsPageMaxBytes / 4) + 1)).has_value())
      << "escaping counts";
  const auto just_fits = ReduceNewsPage(Repeated("<b>x</b>", static_cast<int>(kNewsPageMaxElements)));
  ASSERT_TRUE(just_fits.has_value());
  EXPECT_EQ(Count(*just_fits, "<b>"), kNewsPageMaxElements);
}

// The end tags of elements the page leaves open are written last; they count towards the bound.
TEST(NewsPage, EndTagsWrittenAtThePagesEndCountTowardsTheByteBound) {
  // This is the opening part as it is written, with quotes around the colour. The page below
  // leaves them out and is two bytes shorter there, so the filler is measured against this text.
  const std::string opened = "<b><i><u><font color=\"red\">";
  const std::string page = "<b><i><u><font color=red>" + std::string(kNewsPageMaxBytes - opened.size(), 'a');
  // Opening tags and filler alone come to exactly kNewsPageMaxBytes; the four end tags then push
  // the result over it.
  const auto reduced = ReduceNewsPage(page);
  EXPECT_FALSE(reduced.has_value()) << "a page of " << reduced.value_or("").size() << " bytes";
  // Takes off as many letters as the end tags have bytes, 19, which makes the finished text
  // exactly as long as the limit.
  const auto fits = ReduceNewsPage(page.substr(0, page.size() - std::string("</font></u></i></b>").size()));
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->size(), kNewsPageMaxBytes);
}

}  // namespace
}  // namespace qs::test
