// The relative links of the repository's Markdown files lead to files and headings that exist,
// with anchors made as the hosting site makes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "markdown_links.h"

namespace {

TEST(MarkdownLinksTest, HeadingsGiveTheHostingSitesAnchors) {
  const struct {
    const char* heading;
    const char* anchor;
  } cases[] = {
      {"`uiset.ini`", "uisetini"},
      {"Quillon.exe /silent", "quillonexe-silent"},
      {"Run safety: the machine stays up, the backup, the run log", "run-safety-the-machine-stays-up-the-backup-the-run-log"},
      {"Embedding a real port I/O library", "embedding-a-real-port-io-library"},
      {"Version, company and signing", "version-company-and-signing"},
      {"KF_PORT_LIBRARY and sim-only", "kf_port_library-and-sim-only"},
  };
  // The heading is printed on failure to tell which row broke.
  for (const auto& c : cases) EXPECT_EQ(docs::HeadingAnchor(c.heading), c.anchor) << c.heading;
}

TEST(MarkdownLinksTest, RepeatedHeadingsAndFencedCodeAreTakenAsTheSiteTakesThem) {
  // The fenced block holds a heading and a link that must both be ignored, yet its lines count,
  // which puts the last line at 8. Of the four links there, one sits in a code span and one is
  // external, leaving two.
  const std::string markdown =
      "# Guide\n## Notes\n```\n## Not a heading\n[x](gone.md)\n```\n## Notes\n"
      "See [a](other.md#notes-1), `[b](code.md)`, [c](https://example.com/x) and [d](#guide).\n";
  EXPECT_EQ(docs::Anchors(markdown), (std::set<std::string>{"guide", "notes", "notes-1"}));
  const std::vector<docs::Link> links = docs::RelativeLinks(markdown);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].line, 8);
  EXPECT_EQ(links[0].target, "other.md#notes-1");
  EXPECT_EQ(links[1].target, "#guide");
}

TEST(MarkdownLinksTest, LinksToMissingFilesAndHeadingsAreReported) {
  // The process id keeps test processes running at the same time out of each other's folder; the
  // removal below clears what an earlier process with the same id may have left.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kf-markdown-links-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "docs");
  std::filesystem::create_directories(root / "build");
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the links are checked.
  std::ofstream(root / "README.md") << "## Top\n[ok](docs/guide.md#part-one) [gone](docs/none.md) [bad](docs/guide.md#part-two)\n";
  std::ofstream(root / "docs" / "guide.md") << "## Part one\n[up](../README.md#top) [self](#top)\n";
  // This link leads nowhere too, but must not be reported because the build folder is skipped.
  std::ofstream(root / "build" / "ignored.md") << "[x](nowhere.md)\n";

  const std::vector<std::string> broken = docs::BrokenLinks(root);
  std::filesystem::remove_all(root);
  // Files come in sorted order, "README.md" before "docs/guide.md", and links in the order they
  // stand. "#top" fails because it is looked up in guide.md itself, while "../README.md#top" finds
  // its heading.
  EXPECT_EQ(broken, (std::vector<std::string>{"README.md:2: docs/none.md: no such file",
                                              "README.md:2: docs/guide.md#part-two: no such heading",
                                              "docs/guide.md:2: #top: no such heading"}));
}

TEST(MarkdownLinksTest, EveryRelativeLinkOfTheRepositoryLeadsSomewhere) {
  std::string report;
  // All broken links are joined into one text, so a single failure lists every one of them.
  for (const std::string& line : docs::BrokenLinks(KF_SOURCE_DIR)) report += line + "\n";
  EXPECT_EQ(report, "");
}

}  // namespace
