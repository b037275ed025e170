// The relative links of Markdown files and the anchors their headings make, as the hosting
// site's renderer makes them, and the links among a folder's Markdown files that lead nowhere.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace docs {

// The anchor of a heading's text: lower case, backticks and punctuation other than hyphens and
// underscores dropped, spaces turned into hyphens ("`uiset.ini`" gives "uisetini").
std::string HeadingAnchor(const std::string& heading);

// The anchors of a Markdown text's headings outside fenced code; a repeated heading gets
// "-1", "-2", ... as on the hosting site.
std::set<std::string> Anchors(const std::string& markdown);

struct Link {
  int line;
  std::string target;  // as written: "docs/x.md#anchor", "#anchor", "../README.md"
};

// The links "[text](target)" and "![alt](target)" outside fenced code and code spans, except
// those to http, https and mailto addresses.
std::vector<Link> RelativeLinks(const std::string& markdown);

// Every relative link in the Markdown files under root (build/ and .git/ skipped) whose file
// does not exist or, with an anchor, whose Markdown file has no such heading; one line each,
// "FILE:LINE: TARGET: WHY", FILE relative to root.
std::vector<std::string> BrokenLinks(const std::filesystem::path& root);

}  // namespace docs
